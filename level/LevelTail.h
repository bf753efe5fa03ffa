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
// textures after its animated textures instead.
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
  kSoundSources,
  kBoxes,
  kOverlaps,
  kZones,             // no count of its own: sized by the boxes
  kAnimatedTextures,  // counted in 16-bit words
  kEntities,
  kLightMap,  // no count: 8192 bytes
  kPalette,   // PHD/TUB only, no count: 768 bytes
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

// Walks the sections of a level of `version` (PhdTub, Tr2 or Tr3) from
// `start`, the first byte after the mesh pointers, up to and with `last`,
// reading only the counts (without moving the reader's position). Raises the
// range error for a negative count, and the file error for a count or a
// section that runs past the end of the file; both name the file, the
// section, its count and the offset of the count. `last` may not be the
// palette for a TR2 or TR3 level, which has none there.
LevelTail WalkTail(const ByteReader& file, LevelVersion version, int64_t start, TailPart last);

}  // namespace facetwell
