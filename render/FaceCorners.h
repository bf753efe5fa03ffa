// What the two views share about faces: the names and corner counts of the
// four kinds, the face slots of the mesh, and corner k (1 to 4) of a face
// record and of a face-list entry.
#pragma once

#include <cstdint>
#include <type_traits>

#include "base/Errors.h"
#include "mesh/CurrentMesh.h"
#include "render/FaceList.h"

namespace facetwell {

// Textured faces (rect1, tri1) against coloured ones (rect2, tri2).
inline constexpr bool IsTextured(uint8_t kind) { return kind == kRect1 || kind == kTri1; }

inline constexpr int CornerCount(uint8_t kind) { return IsQuad(kind) ? 4 : 3; }

inline constexpr const char* KindName(uint8_t kind) {
  constexpr const char* kNames[] = {"rect1", "tri1", "rect2", "tri2"};
  return kind < 4 ? kNames[kind] : "unknown";
}

// A face count above the 420 slots of a list, which only a failed decode
// leaves, is a range error once the walk reaches face 421.
inline void CheckFaceSlot(uint8_t kind, int number, int16_t count) {
  if (number > kMaxFaces) {
    throw RangeError(Cat(KindName(kind), " face ", number, " lies beyond the ", kMaxFaces,
                         " face slots of the mesh (its ", KindName(kind), " count is ", count,
                         ")"));
  }
}

// The number of corners of a face record type.
template <class Face>
inline constexpr int kCornersOf = std::is_same_v<Face, QuadFace> ? 4 : 3;

// The vertex index of corner k of a face record.
inline int16_t VertexIndex(const QuadFace& face, int k) {
  constexpr int16_t QuadFace::*kFields[] = {&QuadFace::vertice1, &QuadFace::vertice2,
                                            &QuadFace::vertice3, &QuadFace::vertice4};
  return face.*kFields[k - 1];
}

inline int16_t VertexIndex(const TriFace& face, int k) {
  constexpr int16_t TriFace::*kFields[] = {&TriFace::vertice1, &TriFace::vertice2,
                                           &TriFace::vertice3};
  return face.*kFields[k - 1];
}

// The coordinate fields of corner k of a face-list entry.
inline constexpr int32_t FaceEntry::*kCornerX[] = {&FaceEntry::x1, &FaceEntry::x2, &FaceEntry::x3,
                                                   &FaceEntry::x4};
inline constexpr int32_t FaceEntry::*kCornerY[] = {&FaceEntry::y1, &FaceEntry::y2, &FaceEntry::y3,
                                                   &FaceEntry::y4};
inline constexpr int32_t FaceEntry::*kCornerZ[] = {&FaceEntry::z1, &FaceEntry::z2, &FaceEntry::z3,
                                                   &FaceEntry::z4};

inline int32_t& CornerX(FaceEntry& entry, int k) { return entry.*kCornerX[k - 1]; }
inline int32_t& CornerY(FaceEntry& entry, int k) { return entry.*kCornerY[k - 1]; }
inline int32_t& CornerZ(FaceEntry& entry, int k) { return entry.*kCornerZ[k - 1]; }
inline int32_t CornerX(const FaceEntry& entry, int k) { return entry.*kCornerX[k - 1]; }
inline int32_t CornerY(const FaceEntry& entry, int k) { return entry.*kCornerY[k - 1]; }
inline int32_t CornerZ(const FaceEntry& entry, int k) { return entry.*kCornerZ[k - 1]; }

}  // namespace facetwell
