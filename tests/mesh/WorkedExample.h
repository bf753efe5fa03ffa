// The reference mesh record of the info listing: two triangles over three
// vertices, with a negative normal count, and the 27 lines it lists. Its
// record sits at offset 40 of the mesh data and mesh pointer slot 3 points at it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace facetwell::testing {

inline constexpr int32_t kWorkedExampleOffset = 40;
inline constexpr int kWorkedExampleMesh = 3;

inline constexpr std::array<uint8_t, 62> kWorkedExampleRecord = {
    0x00, 0x00, 0xF6, 0xFF, 0x00, 0x00, 0x20, 0x03, 0x00, 0x00,  // 40: header
    0x03, 0x00,                                                  // 50: V = 3
    0x9C, 0xFF, 0x00, 0x00, 0x00, 0x00,                          // 52: vertex 0 (-100, 0, 0)
    0x64, 0x00, 0x00, 0x00, 0x00, 0x00,                          // 58: vertex 1 (100, 0, 0)
    0x00, 0x00, 0x38, 0xFF, 0x32, 0x00,                          // 64: vertex 2 (0, -200, 50)
    0xFD, 0xFF,                                                  // 70: N = -3
    0x58, 0x02, 0xBC, 0x02, 0x20, 0x03,                          // 72: values 600, 700, 800
    0x00, 0x00,                                                  // 78: rect1 count 0
    0x01, 0x00,                                                  // 80: tri1 count 1
    0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x11, 0x00,  // 82: tri1 face 1 (0, 1, 2), texture 17
    0x00, 0x00,                                      // 90: rect2 count 0
    0x01, 0x00,                                      // 92: tri2 count 1
    0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0xB4, 0x00,  // 94: tri2 face 1 (2, 1, 0), colour 0x00B4
};

// Mesh data of `size` bytes (at least 102): an empty record at offset 0
// (ten header bytes and six zero counts), zeros up to offset 40, the worked
// example at 40, zeros behind it.
inline std::vector<uint8_t> WorkedExampleMeshData(size_t size = 102) {
  std::vector<uint8_t> data(size, 0);
  std::copy(kWorkedExampleRecord.begin(), kWorkedExampleRecord.end(),
            data.begin() + kWorkedExampleOffset);
  return data;
}

inline const std::vector<std::string> kWorkedExampleLines = {
    "Meshinfo: 0x0000F6FF000020030000",
    "# Vertex: 3      offset: 50",
    "0 x -100",
    "0 y 0",
    "0 z 0",
    "1 x 100",
    "1 y 0",
    "1 z 0",
    "2 x 0",
    "2 y -200",
    "2 z 50",
    "# normal: -3      offset: 70",
    "0 ? 600",
    "1 ? 700",
    "2 ? 800",
    "# rect1: 0      offset: 78",
    "tr1: 1      offset: 80",
    "1: vertice1: 0",
    "1: vertice2: 1",
    "1: vertice3: 2",
    "1: texture: 17",
    "rect2: 0      offset: 90",
    "tr2: 1      offset: 92",
    "1: vertice1: 2",
    "1: vertice2: 1",
    "1: vertice3: 0",
    "1: color: 00B4",
};

// The captions of `Label4` to `Label9` after the worked example.
inline const std::array<std::string, 6> kWorkedExampleCaptions = {"3", "-3", "0", "1", "0", "1"};

}  // namespace facetwell::testing
