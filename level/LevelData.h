// The level data that File/Open leaves behind: the palette, the mesh data and
// the mesh pointers. One instance lives as long as the program; all zero at start.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace facetwell {

struct PaletteEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const PaletteEntry&) const = default;
};

using Palette = std::array<PaletteEntry, 256>;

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
  // Slot i: byte offset into MeshDataBuffer of mesh i's record. Slots from
  // MeshPointerCount on keep what an earlier level put there.
  std::array<int32_t, kMeshPointerSlots> MeshPointerTable{};

  // Releases the mesh data block, if any.
  void FreeMeshData() {
    std::vector<uint8_t>().swap(MeshDataBuffer);
    MeshDataAllocated = false;
  }
};

}  // namespace facetwell
