// Whole objects: a model's meshes placed by the mesh tree and turned by its
// first frame (its rest pose), or a static mesh at the origin, assembled into
// one list of vertices and faces with no fixed limit. The result is plain
// data that a view draws from: float positions, faces with their kind,
// corners as vertex indices, surface word and the part each came from.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/Errors.h"
#include "level/Animations.h"
#include "level/LevelData.h"
#include "level/Objects.h"
#include "mesh/FaceKind.h"

namespace facetwell {

// A placement: rows of a 3 × 4 matrix, the rotation in columns 0 to 2 and
// the translation in column 3. A point p is placed at rotation · p + translation.
using PartMatrix = std::array<std::array<double, 4>, 3>;

// The placement that leaves every point where it is.
PartMatrix IdentityMatrix();
// Translate(offset) · Ry · Rx · Rz of the angles (x, y, z in 4096ths of a turn).
PartMatrix PoseMatrix(const std::array<int32_t, 3>& offset, const std::array<int32_t, 3>& angles);
// a · b: b's placement followed by a's.
PartMatrix Compose(const PartMatrix& a, const PartMatrix& b);
// The placement that undoes `m`, a turn and a move.
PartMatrix InversePlacement(const PartMatrix& m);

// What a part of an object is: a mesh of its own tree, or, for a player
// drawn as its version draws it, a joint filling the gap between a part and
// the part it hangs from, or one mesh of the hair hanging from the head.
enum class PartRole : uint8_t { kTree, kJoint, kHair };

// One mesh of an object and where it went.
struct ObjectPart {
  int32_t meshNumber = 0;  // an index into the mesh pointers
  int32_t meshOffset = 0;  // its record's offset in the mesh data
  int32_t parent = -1;     // the part whose placement this one builds on; -1 for the root
  // Where the tree puts it: the root's offset from the frame for part 0, the
  // tree node's dx, dy, dz for the others; and its rest-pose angles about x, y, z
  // (posed: the root's offset rounded, and the angles the pose gives).
  std::array<int32_t, 3> offset{};
  std::array<int32_t, 3> angles{};
  PartMatrix matrix = IdentityMatrix();  // mesh coordinates to object coordinates
  int32_t firstVertex = 0;               // its vertices and faces in the object's lists
  int32_t vertexCount = 0;
  int32_t firstFace = 0;
  int32_t faceCount = 0;
  int32_t room = -1;  // a room's own geometry (meshNumber -1): the room's index
  int32_t node = -1;  // the scene node it was drawn from (Scene::nodes), once in a scene
  PartRole role = PartRole::kTree;
  // The model whose mesh it draws where that is not the object's own (the
  // player's body, joints and hair), its ID; -1 for the object's own.
  int32_t fromModel = -1;
  // Its number in its role: the part's, the joint's (the part it fills), the
  // hair mesh's, from 0.
  int32_t roleIndex = 0;
  int32_t welded = 0;  // a joint: its vertices that follow a vertex of the body
};

struct ObjectVertex {
  float x = 0;
  float y = 0;  // pointing down, as in the level
  float z = 0;
};

struct ObjectFace {
  FaceKind kind = kRect1;
  std::array<int32_t, 4> corner{};  // indices into the object's vertices; [3] unused for triangles
  int16_t surface = 0;              // the texture or colour word
  int32_t part = 0;                 // the part it came from
  int32_t number = 0;               // its number in its kind's list of the part's mesh, from 1
  // Seen from both sides: no facing test leaves it out (a room's face whose
  // surface word says so). Every mesh face has one side.
  bool twoSided = false;
  int corners() const { return CornerCount(kind); }
};

struct AssembledObject {
  std::string name;  // "model ID" or "static ID"
  std::vector<ObjectPart> parts;
  std::vector<ObjectVertex> vertices;
  std::vector<ObjectFace> faces;  // each part's faces in the order the views walk a mesh
  // What stopped the assembly, with the parts before it kept whole; none when
  // every part was assembled.
  std::optional<RunError> error;
  bool Complete() const { return !error; }
};

// One part's mesh in its own coordinates, as decoded: its vertices (the
// mesh's whole units) and its faces, whose corners index those vertices.
// A joint's vertex welded to a vertex of the body follows the body's part:
// it holds that vertex's coordinates in that part's frame, and `follows`
// names the part (-1, or none at all: the part's own frame).
struct PartShape {
  std::vector<ObjectVertex> vertices;
  std::vector<ObjectFace> faces;  // `part` names the part
  std::vector<int16_t> follows;   // one per vertex, or none
};

// An object's parts with their placements and their meshes unplaced: what a
// scene places once per node (AssembleParts). `parts` and `shapes` go
// together; each part's first vertex and face are where they lie once placed
// (AssembleObject).
struct AssembledParts {
  std::string name;
  std::vector<ObjectPart> parts;
  std::vector<PartShape> shapes;
  std::optional<RunError> error;  // as AssembledObject's
};

// A mesh decoded for an assembly: its shape in its own coordinates (its
// faces' `part` 0), the vertices its count names, or why it cannot be part
// of an object (worded without the part it is told of).
struct DecodedPart {
  PartShape shape;
  int32_t vertexCount = 0;
  std::optional<RunError> problem;
};

// What the assemblies of one level's objects decode, kept for the next
// assembly: each mesh once, and each of the player's joints welded once. A
// model played tick by tick then decodes its meshes on its first tick only.
// It belongs to one level: Clear it when another is shown. Not to be shared
// between threads.
class AssemblyCache {
 public:
  void Clear() {
    meshes_.clear();
    welds_.clear();
  }
  [[nodiscard]] const DecodedPart* Mesh(int32_t meshNumber) const {
    const auto found = meshes_.find(meshNumber);
    return found != meshes_.end() ? &found->second : nullptr;
  }
  const DecodedPart& KeepMesh(int32_t meshNumber, DecodedPart part) {
    return meshes_.insert_or_assign(meshNumber, std::move(part)).first->second;
  }
  // The shape of the joint of mesh `meshNumber` filling part `part` of the
  // model of record `record` (whose tree places the body it is welded to),
  // welded.
  [[nodiscard]] const PartShape* Weld(int32_t record, int32_t part, int32_t meshNumber) const {
    const auto found = welds_.find({record, part, meshNumber});
    return found != welds_.end() ? &found->second : nullptr;
  }
  void KeepWeld(int32_t record, int32_t part, int32_t meshNumber, PartShape shape) {
    welds_.insert_or_assign({record, part, meshNumber}, std::move(shape));
  }

 private:
  std::map<int32_t, DecodedPart> meshes_;
  std::map<std::tuple<int32_t, int32_t, int32_t>, PartShape> welds_;
};

// A pose of a model other than its rest pose: the root's offset and each
// part's rotation (a placement whose translation is unused), and the angles
// its parts show (ObjectPart::angles). A part past the rotations is not turned.
struct ObjectPose {
  std::array<double, 3> rootOffset{};
  std::vector<PartMatrix> rotations;
  std::vector<std::array<int32_t, 3>> angles;
};

// Assembles `entry` of `objects`, decoding each part's mesh from `level`,
// in its rest pose or, for a model, in `pose` when one is given.
// The player (model 0) is assembled as its version draws it (PlayerLayout):
// its tree and pose are its own, part p drawn with mesh p of the body model
// where the version has one; then the joints (mesh p of the joint model
// filling part p, each of its vertices within 1 unit on every axis of a
// vertex of the body's part p or of the part p hangs from, with every part
// placed by the tree's offsets alone, welded to that vertex: it follows that
// body part in every pose; the others follow part p); then the hair (the
// hair model's meshes hanging from the head, the first at the version's
// offset in the head's frame, each next from the one before by the hair
// model's tree), turned with the head. A model the level lacks is left out.
// Raises nothing of ours: a failure is kept in the result's `error`, a range
// error naming the file, the object, the part and the value for a mesh index
// past the pointer count, a tree index past the mesh tree, a frame that runs
// past the frames or a face whose corner names no vertex of its mesh; a
// part's mesh that fails to decode gives the decoder's error behind the same
// names. Calm cases take no rotation and no offset from the frame (a model
// without animation, a frame offset at the end of the frames) or the previous
// part as parent (a pop on an empty stack).
AssembledObject AssembleObject(const LevelObjects& objects, const ObjectEntry& entry,
                               const LevelData& level, const ObjectPose* pose = nullptr,
                               AssemblyCache* cache = nullptr);

// The same parts, placements and errors, each part's mesh left in its own
// coordinates (PartShape) for a scene to place. Raises nothing of ours.
// With a cache (of this level), the meshes and welds it keeps are taken from
// it and those decoded are kept in it.
AssembledParts AssembleParts(const LevelObjects& objects, const ObjectEntry& entry,
                             const LevelData& level, const ObjectPose* pose = nullptr,
                             AssemblyCache* cache = nullptr);

// `v` placed by `m` (rotation · v + translation), rounded to single precision.
ObjectVertex PlacedVertex(const PartMatrix& m, const ObjectVertex& v);

// Each part's vertices placed by its matrix (rotation · p + translation,
// rounded to single precision), the faces' corners moved to match: the
// object AssembleObject gives.
AssembledObject PlaceParts(const AssembledParts& parts);

// The bounds of the vertices, each rounded to a whole unit: min x, max x,
// min y, max y, min z, max z. None for an object without vertices.
std::optional<std::array<int64_t, 6>> RoundedBox(const AssembledObject& object);

// The line facetwell-cli prints for an object: "model ID: N meshes from mesh
// FIRST, box MINX MAXX MINY MAXY MINZ MAXZ" or "static ID: mesh M, box ...",
// the box being "empty" for an object without vertices, and the object's
// name after it when the catalogue knows it (`... box 0 5 0 0 0 20 "Wolf"`).
std::string ObjectSummary(const LevelObjects& objects, const ObjectEntry& entry,
                          const AssembledObject& object);

}  // namespace facetwell
