// The sections that follow the mesh pointers of PHD/TUB, TR2 and TR3 levels:
// animations, the mesh tree, frames, models, static meshes, object textures
// and so on, up to the PHD/TUB palette. File/Open never reads them; the parts
// of the viewer that need one of them walk there, reading only the counts.
#pragma once

#include <array>
#include <cstdint>

#include "base/ByteReader.h"
#include "level/LevelVersion.h"

namespace facetwell {

// In the order of a PHD/TUB or TR2 level; a TR3 level holds its object
// textures after its animated textures instead, and so do TR4 and TRC
// levels, whose sections also differ in size and are marked by the bytes
// "SPR" and "TEX".
enum class TailPart {
  kAnimations,
  kStateChanges,
  kAnimationDispatches,
  kAnimationCommands,
  kMeshTree,  // signed 32-bit words
  kFrames,    // signed 16-bit words
  kModels,
  kStaticMeshes,
  kObjectTextures,
  kSpriteTextures,
  kSpriteSequences,
  kCameras,
  kFlybyCameras,  // TR4 and TRC only
  kSoundSources,
  kBoxes,
  kOverlaps,
  kZones,             // no count of its own: sized by the boxes
  kAnimatedTextures,  // counted in 16-bit words
  kEntities,
  kAiObjects,  // TR4 and TRC only
  kLightMap,   // PHD/TUB, TR2, TR3: no count, 8192 bytes
  kPalette,    // PHD/TUB only, no count: 768 bytes
};
inline constexpr int kTailParts = static_cast<int>(TailPart::kPalette) + 1;

// The name of a section, as messages give it ("the models").
const char* TailPartName(TailPart part);

// Where one section's records lie.
struct TailSection {
  bool walked = false;       // the walk reached this section
  int64_t countOffset = -1;  // where its count lies; -1 for sections without one
  int64_t offset = 0;        // its first record
  int64_t count = 0;         // its records (for a section without a count, 1)
  int32_t recordSize = 0;    // bytes per record
  int64_t End() const { return offset + count * recordSize; }
};

struct LevelTail {
  std::array<TailSection, kTailParts> sections{};
  const TailSection& operator[](TailPart part) const { return sections[static_cast<size_t>(part)]; }
};

// Walks the sections of a level of `version` from `start`, the first byte
// after the mesh pointers (in the level data of a TR4 or TRC level), up to
// and with `last`, reading only the counts and marks (without moving the
// reader's position). Raises the range error for a negative count or a part
// the version does not hold, and the file error for a count or a section
// that runs past the end of the file or a mark that is not there; they name
// the file, the section, its count and the offset of the count.
LevelTail WalkTail(const ByteReader& file, LevelVersion version, int64_t start, TailPart last);

}  // namespace facetwell
