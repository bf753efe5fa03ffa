// The kinds of level file the viewer knows, told apart by the version word
// in their first four bytes, never by their name.
#pragma once

#include <cstdint>

namespace facetwell {

enum class LevelVersion { Tr2, PhdTub, Tr3, Unknown };

// Recognises the version word, testing 45, then 32, then a lowest byte of 0x38.
LevelVersion RecognizeVersion(int32_t version);

// The label File/Open shows for a version ("TR2 Level", "PHD/TUB Level",
// "TR3 Level", "no TR2 Level").
const char* VersionLabel(LevelVersion version);

}  // namespace facetwell
