// The four kinds of face a mesh record holds, described once: the decoder,
// the info listing, both views and the export all take a kind's name, corner
// count, record size and capacity from here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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
  int recordBytes;           // bytes per face in a PHD/TUB, TR2 or TR3 record
  int capacity;              // face slots of a mesh
};

inline constexpr std::array<FaceKindInfo, 4> kFaceKinds = {{
    {kRect1, "rect1", "# rect1: ", 4, true, 10, kMaxFaces},
    {kTri1, "tri1", "tr1: ", 3, true, 8, kMaxFaces},
    {kRect2, "rect2", "rect2: ", 4, false, 10, kMaxFaces},
    {kTri2, "tri2", "tr2: ", 3, false, 8, kMaxFaces},
}};

// The description of a kind. Kinds are always one of the four; the mask only
// keeps a stray value inside the table.
inline constexpr const FaceKindInfo& Describe(uint8_t kind) { return kFaceKinds[kind & 3]; }

// How the mesh records of a level's version lay out their faces. PHD/TUB,
// TR2 and TR3 records hold all four lists, each face its corners and its
// surface word; TR4 and TRC records hold only the textured lists, each face
// with an effects word after its surface, and use the surface's high bits as
// flags.
struct MeshRecordFormat {
  bool colouredLists = true;  // the record holds the rect2 and tri2 lists
  bool effects = false;       // textured faces carry an effects word
  bool surfaceFlags = false;  // the surface word's high bits are flags, not a limit

  // Words per face of `info`'s kind: the corners, the surface, the effects word.
  int Words(const FaceKindInfo& info) const { return info.corners + 1 + (effects ? 1 : 0); }
  int RecordBytes(const FaceKindInfo& info) const { return 2 * Words(info); }
  bool Holds(const FaceKindInfo& info) const { return info.textured || colouredLists; }
};

inline constexpr MeshRecordFormat kClassicRecords{};
inline constexpr MeshRecordFormat kCompressedFormatRecords{false, true, true};

inline constexpr bool IsQuad(uint8_t kind) { return Describe(kind).corners == 4; }
inline constexpr bool IsTextured(uint8_t kind) { return Describe(kind).textured; }
inline constexpr int CornerCount(uint8_t kind) { return Describe(kind).corners; }
inline constexpr const char* KindName(uint8_t kind) { return Describe(kind).name; }

}  // namespace facetwell
