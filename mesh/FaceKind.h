// The four kinds of face a mesh record holds, described once: the decoder,
// the info listing, both views and the export all take a kind's name, corner
// count and capacity from here; the bytes of a face in each version's record
// are its layout's (LevelLayout's meshRecords).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "level/LevelLayout.h"

namespace facetwell {

// In the order a record holds them, which is also the order every view walks them.
enum FaceKind : uint8_t {
  kRect1 = 0,  // textured quadrilaterals
  kTri1 = 1,   // textured triangles
  kRect2 = 2,  // coloured quadrilaterals
  kTri2 = 3,   // coloured triangles
};

inline constexpr int kMaxFaces = 420;  // face slots 1 to 420, per kind

struct FaceKindInfo {
  FaceKind kind;
  const char* name;          // "rect1", as messages name it
  std::string_view heading;  // the first piece of the info listing's heading line
  int corners;               // 4 or 3
  bool textured;             // the last word is a texture word; else a colour word
  int capacity;              // face slots of a mesh
};

inline constexpr std::array<FaceKindInfo, 4> kFaceKinds = {{
    {kRect1, "rect1", "# rect1: ", 4, true, kMaxFaces},
    {kTri1, "tri1", "tr1: ", 3, true, kMaxFaces},
    {kRect2, "rect2", "rect2: ", 4, false, kMaxFaces},
    {kTri2, "tri2", "tr2: ", 3, false, kMaxFaces},
}};

// The description of a kind. Kinds are always one of the four; the mask only
// keeps a stray value inside the table.
inline constexpr const FaceKindInfo& Describe(uint8_t kind) { return kFaceKinds[kind & 3]; }

// How a mesh record of `layout` holds faces of `info`'s kind: whether it
// holds the list at all, and the 16-bit words of one face (the corners, the
// surface word and, in TR4 and TRC records, an effects word).
inline constexpr bool HoldsFaces(const MeshRecordLayout& layout, const FaceKindInfo& info) {
  return layout.faceBytes[info.kind] > 0;
}
inline constexpr int FaceWords(const MeshRecordLayout& layout, const FaceKindInfo& info) {
  return layout.faceBytes[info.kind] / 2;
}
// Each face is its corners and its surface word, with an effects word where
// the record is longer.
static_assert(FaceWords(kClassicMeshRecords, kFaceKinds[kTri2]) == 3 + 1);
static_assert(FaceWords(kCompressedMeshRecords, kFaceKinds[kRect1]) == 4 + 2);

inline constexpr bool IsQuad(uint8_t kind) { return Describe(kind).corners == 4; }
inline constexpr bool IsTextured(uint8_t kind) { return Describe(kind).textured; }
inline constexpr int CornerCount(uint8_t kind) { return Describe(kind).corners; }
inline constexpr const char* KindName(uint8_t kind) { return Describe(kind).name; }

}  // namespace facetwell
