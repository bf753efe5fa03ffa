// The level data that File/Open leaves behind: the palette, the mesh data and
// the mesh pointers, and what the parts of the viewer that read more of the
// level later need to find their way back into the file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ByteSource.h"
#include "level/LevelVersion.h"
#include "level/Palette.h"

namespace facetwell {

inline constexpr int kMeshPointerSlots = 1001;  // slots 0 to 1000

struct LevelData {
  // Entry i is the colour of palette index i.
  Palette LevelPalette{};
  // Number of 16-bit words of mesh data, as the file gives it.
  int32_t MeshWordCount = 0;
  // The level's mesh data, byte for byte as in the file.
  std::vector<uint8_t> MeshDataBuffer;
  bool MeshDataAllocated = false;
  // Number of mesh pointers the file declares.
  int32_t MeshPointerCount = 0;
  // Slot i: byte offset into MeshDataBuffer of mesh i's record.
  std::array<int32_t, kMeshPointerSlots> MeshPointerTable{};

  // Where the level came from and what File/Open passed by, for the parts
  // read when first needed (texture pages, object textures, objects).
  LevelVersion version = LevelVersion::Unknown;
  std::string fileName;
  int64_t fileSize = 0;
  std::shared_ptr<const ByteOrigin> origin;
  // The unpacked level data of a TR4 or TRC level, which the mesh data, the
  // mesh pointers and the sections after them lie in; none for the other
  // versions, whose file itself holds them.
  std::shared_ptr<const ByteOrigin> dataOrigin;
  int32_t pageCount = 0;  // the texture pages' count
  // The first 8-bit texture page; in a TR4 or TRC level the header of the
  // 32-bit page chunk.
  int64_t pagesOffset = 0;
  int64_t tailOffset = 0;  // the first byte after the mesh pointers, in dataOrigin's bytes
  // The room section, which File/Open passes by: where its count lies (in
  // dataOrigin's bytes, as tailOffset), the rooms it counts and its end.
  int64_t roomsOffset = 0;
  int32_t roomCount = 0;
  int64_t roomsEnd = 0;  // the first byte after the last room

  // Releases the mesh data block, if any.
  void FreeMeshData() {
    std::vector<uint8_t>().swap(MeshDataBuffer);
    MeshDataAllocated = false;
  }
};

}  // namespace facetwell
