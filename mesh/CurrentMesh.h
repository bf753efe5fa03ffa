// The decoded form of the selected mesh. One instance lives as long as the
// program, all zero at start; only the mesh selection writes it, and nothing
// is cleared between decodes: the counts alone tell which slots are valid.
#pragma once

#include <array>
#include <cstdint>

namespace facetwell {

inline constexpr int kMaxVertices = 251;  // vertex slots 0 to 250
inline constexpr int kMaxNormals = 251;   // normal slots 0 to 250
inline constexpr int kMaxFaces = 420;     // face slots 1 to 420, per kind

struct MeshVertex {
  int16_t x = 0;
  int16_t y = 0;
  int16_t z = 0;
  bool operator==(const MeshVertex&) const = default;
};

// A quadrilateral: the vertex indices of corners 1 to 4 and the texture word
// (rect1) or colour word (rect2).
struct QuadFace {
  int16_t vertice1 = 0;
  int16_t vertice2 = 0;
  int16_t vertice3 = 0;
  int16_t vertice4 = 0;
  int16_t surface = 0;
  bool operator==(const QuadFace&) const = default;
};

// A triangle: the vertex indices of corners 1 to 3 and the texture word
// (tri1) or colour word (tri2).
struct TriFace {
  int16_t vertice1 = 0;
  int16_t vertice2 = 0;
  int16_t vertice3 = 0;
  int16_t surface = 0;
  bool operator==(const TriFace&) const = default;
};

// Faces are numbered from 1: face k of a list lives at index k, index 0 is never used.
template <class Face>
using FaceSlots = std::array<Face, kMaxFaces + 1>;

struct CurrentMesh {
  int16_t vertexCount = 0;  // as read, negative values included
  std::array<MeshVertex, kMaxVertices> vertices{};
  int16_t normalCount = 0;  // N as read, or -N for a record with N < 0
  std::array<MeshVertex, kMaxNormals> normals{};
  int16_t rect1Count = 0;  // textured quadrilaterals
  FaceSlots<QuadFace> rect1{};
  int16_t tri1Count = 0;  // textured triangles
  FaceSlots<TriFace> tri1{};
  int16_t rect2Count = 0;  // coloured quadrilaterals
  FaceSlots<QuadFace> rect2{};
  int16_t tri2Count = 0;  // coloured triangles
  FaceSlots<TriFace> tri2{};
};

}  // namespace facetwell
