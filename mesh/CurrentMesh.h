// The decoded form of the selected mesh. One instance lives as long as the
// program, all zero at start; only the mesh selection writes it, and nothing
// is cleared between decodes: the counts alone tell which slots are valid.
#pragma once

#include <array>
#include <cstdint>

#include "base/Errors.h"
#include "mesh/FaceKind.h"

namespace facetwell {

inline constexpr int kMaxVertices = 251;  // vertex slots 0 to 250
inline constexpr int kMaxNormals = 251;   // normal slots 0 to 250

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
  uint16_t effects = 0;  // TR4 and TRC records only
  bool operator==(const QuadFace&) const = default;
};

// A triangle: the vertex indices of corners 1 to 3 and the texture word
// (tri1) or colour word (tri2).
struct TriFace {
  int16_t vertice1 = 0;
  int16_t vertice2 = 0;
  int16_t vertice3 = 0;
  int16_t surface = 0;
  uint16_t effects = 0;  // TR4 and TRC records only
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

// One face of any kind, as the views and the export walk it.
struct MeshFace {
  FaceKind kind = kRect1;
  int number = 0;                   // from 1
  std::array<int16_t, 4> vertex{};  // corner k's vertex index at k - 1; [3] unused for triangles
  int16_t surface = 0;              // the texture or colour word
  uint16_t effects = 0;             // TR4 and TRC records only
  int corners() const { return CornerCount(kind); }
};

// The count of a kind's list, as read (negative values included).
inline int16_t FaceCount(const CurrentMesh& mesh, FaceKind kind) {
  constexpr int16_t CurrentMesh::*kCounts[] = {&CurrentMesh::rect1Count, &CurrentMesh::tri1Count,
                                               &CurrentMesh::rect2Count, &CurrentMesh::tri2Count};
  return mesh.*kCounts[kind];
}

// Face `number` (1 to 420) of a kind's list.
inline MeshFace FaceAt(const CurrentMesh& mesh, FaceKind kind, int number) {
  const auto slot = static_cast<size_t>(number);
  switch (kind) {
    case kRect1:
    case kRect2: {
      const QuadFace& f = (kind == kRect1 ? mesh.rect1 : mesh.rect2)[slot];
      return {kind, number, {f.vertice1, f.vertice2, f.vertice3, f.vertice4}, f.surface, f.effects};
    }
    case kTri1:
    case kTri2: {
      const TriFace& f = (kind == kTri1 ? mesh.tri1 : mesh.tri2)[slot];
      return {kind, number, {f.vertice1, f.vertice2, f.vertice3, 0}, f.surface, f.effects};
    }
  }
  return {};
}

// Stores word `word` of face `number` of a kind's list: the corner indices
// 0 to corners - 1, then the surface word, then the effects word.
inline void StoreFaceWord(CurrentMesh& mesh, FaceKind kind, int number, int word, uint16_t value) {
  const auto slot = static_cast<size_t>(number);
  const auto signedValue = static_cast<int16_t>(value);
  if (IsQuad(kind)) {
    QuadFace& f = (kind == kRect1 ? mesh.rect1 : mesh.rect2)[slot];
    int16_t* const fields[] = {&f.vertice1, &f.vertice2, &f.vertice3, &f.vertice4, &f.surface};
    if (word < 5) *fields[word] = signedValue;
    if (word == 5) f.effects = value;
  } else {
    TriFace& f = (kind == kTri1 ? mesh.tri1 : mesh.tri2)[slot];
    int16_t* const fields[] = {&f.vertice1, &f.vertice2, &f.vertice3, &f.surface};
    if (word < 4) *fields[word] = signedValue;
    if (word == 4) f.effects = value;
  }
}

inline void SetFaceCount(CurrentMesh& mesh, FaceKind kind, int16_t count) {
  constexpr int16_t CurrentMesh::*kCounts[] = {&CurrentMesh::rect1Count, &CurrentMesh::tri1Count,
                                               &CurrentMesh::rect2Count, &CurrentMesh::tri2Count};
  mesh.*kCounts[kind] = count;
}

// The error of a walk that reaches the face after the last slot of a kind
// whose count, as read, is `count`.
inline RangeError FaceBeyondSlots(const FaceKindInfo& info, int16_t count) {
  return RangeError(Cat(info.name, " face ", info.capacity + 1, " lies beyond the ", info.capacity,
                        " face slots of the mesh (its ", info.name, " count is ", count, ")"));
}

// Calls `visit(face)` for every face of the mesh in the order the views draw
// them: rect1 from face 1 to its count, then tri1, rect2 and tri2. A count
// above the slots, which only a failed decode leaves, is the range error once
// the walk reaches the face beyond the last slot.
template <class Visit>
void ForEachFace(const CurrentMesh& mesh, Visit&& visit) {
  for (const FaceKindInfo& info : kFaceKinds) {
    const int16_t count = FaceCount(mesh, info.kind);
    for (int number = 1; number <= count; ++number) {
      if (number > info.capacity) throw FaceBeyondSlots(info, count);
      visit(FaceAt(mesh, info.kind, number));
    }
  }
}

}  // namespace facetwell
