// The kinds of level file the viewer knows, told apart by the version word
// in their first four bytes, never by their name.
#pragma once

#include <cstdint>

namespace facetwell {

enum class LevelVersion {
  Tr2,     // version 45
  PhdTub,  // version 32
  Tr3,     // lowest byte 0x38
  Tr4,     // the bytes "TR4" and a zero (or "c"): files ending .TR4...
  Trc,     // ...or, told by the size of their third page chunk, .TRC
  Unknown,
};

// Recognises the version word, testing 45, then 32, then a lowest byte of
// 0x38, then 0x00345254 and 0x63345254 (Tr4: the reader tells TRC levels
// apart by what follows).
LevelVersion RecognizeVersion(int32_t version);

// Whether `version` is one of the kinds the viewer reads: false only for
// Unknown. Ask this rather than comparing with a version.
bool KnownVersion(LevelVersion version);

// Levels whose pages and level data are compressed (TR4, TRC), as their
// layout (LevelLayout) says.
bool IsCompressedFormat(LevelVersion version);

// The label File/Open shows for a version ("TR2 Level", "PHD/TUB Level",
// "TR3 Level", "TR4 Level", "TRC Level", "no TR2 Level").
const char* VersionLabel(LevelVersion version);

}  // namespace facetwell
