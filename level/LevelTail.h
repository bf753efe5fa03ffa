// The sections that follow the mesh pointers: animations, the mesh tree,
// frames, models, static meshes, object textures and so on, up to the PHD/TUB
// palette, in the order and sizes of the version's layout (LevelLayout).
// File/Open never reads them; the parts of the viewer that need one of them
// walk there, reading only the counts.
#pragma once

#include <array>
#include <cstdint>

#include "base/ByteReader.h"
#include "level/LevelLayout.h"

namespace facetwell {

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
