// A decoded mesh as the views draw it: one part, its positions and faces as
// plain data like an assembled object's, with the slots and counts as read
// that give a single mesh its own checks, messages and order of drawing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "mesh/CurrentMesh.h"
#include "mesh/ObjectAssembly.h"

namespace facetwell {

// What a single mesh adds to its positions and faces: the counts as read.
// The views check its corners face by face as they walk them, against its
// vertex slots and count; its face list holds 500 entries, sorted by the
// exchange sort; its faces are named by kind and number alone.
struct MeshLimits {
  int meshIndex = 0;                                    // the mesh list's index, for messages
  int16_t vertexCount = 0;                              // as read, negative values included
  std::array<int16_t, kFaceKinds.size()> faceCounts{};  // as read, by FaceKind
};

struct MeshShape {
  std::string name;  // "mesh 12"
  MeshLimits limits;
  std::vector<ObjectVertex> vertices;  // every vertex slot, 0 to 250, whatever the count
  // Each kind's faces up to its slots, in the order the views walk them, all of part 0.
  std::vector<ObjectFace> faces;
  std::vector<ObjectPart> parts;  // one: the mesh itself, at the origin
};

// The mesh `mesh`, numbered `meshIndex` in the mesh list. Raises nothing.
MeshShape ShapeOfMesh(const CurrentMesh& mesh, int meshIndex);

// How many of the faces of a mesh with these counts the views walk before a
// count beyond the slots stops them, and the range error it stops them with
// (as ForEachFace's); every face and no error when the counts fit.
struct FaceWalk {
  size_t faces = 0;
  std::optional<RangeError> stop;
};
FaceWalk WalkOfFaces(const MeshLimits& limits);

}  // namespace facetwell
