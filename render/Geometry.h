// What the views draw: positions and faces, plain data lent without copying
// by an assembled object, a decoded mesh's shape (MeshShape) or anything
// else that holds positions and faces, such as a browser of thumbnails.
// Every view, the framing, the texture lookup and the export take it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "level/Rooms.h"
#include "mesh/MeshShape.h"
#include "mesh/ObjectAssembly.h"
#include "mesh/RoomGeometry.h"

namespace facetwell {

struct Geometry {
  std::string_view name;                   // how messages name it, e.g. "model 7"
  std::span<const ObjectVertex> vertices;  // model units, y pointing down
  std::span<const ObjectFace> faces;       // their corners index `vertices`
  // What the faces' `part` names, for messages (a face whose part is not
  // listed is named by its part number alone).
  std::span<const ObjectPart> parts;
  // A single mesh's counts as read, and with them its own drawing rules
  // (MeshLimits); none for an object, whose faces are checked whole before
  // anything is drawn and whose face list grows as its faces need.
  std::optional<MeshLimits> mesh;
  // The level's own light, one colour per vertex (a room's vertices, a
  // placed mesh's instance): "3D textured" shades by it, when asked to, in
  // place of the light at the eye. Empty: the light at the eye.
  std::span<const RoomLight> light;
  // One per face, nonzero for a face seen from both sides (no facing test);
  // empty: every face has one side.
  std::span<const uint8_t> doubleSided;
  // A scene of many meshes (a room, the whole level): the 3D modes draw it
  // with a depth buffer, since faces of different meshes cross and a far to
  // near order alone cannot settle which shows. Single meshes and objects
  // keep the painter's order.
  bool scene = false;
  // Sprites the 3D modes stand upright at their vertices and turn to the eye
  // (scenes only).
  std::span<const PlacedSprite> sprites;
};

// The geometry of an assembled object: the parts it holds (those before a
// damaged part, when one stopped the assembly).
Geometry GeometryOf(const AssembledObject& object);
// The geometry of a room or the whole level: a scene, with the level's light
// and the faces seen from both sides.
Geometry GeometryOf(const RoomGeometry& room);
// The geometry of a decoded mesh, drawn by a mesh's rules.
Geometry GeometryOf(const MeshShape& shape);

// Raises the range error, naming the geometry, the face and the value, for a
// corner that names no vertex or a vertex that is not a finite position. The
// views check an object's geometry so before they draw anything of it; a
// mesh's corners are checked as its faces are walked.
void CheckGeometry(const Geometry& geometry);

// Where a position lies in whole model units, as the three-side view and its
// framing take it: rounded to the nearest.
int64_t WholeUnits(float coordinate);

// The vertices a face's corner may name: a mesh's first ones up to its count
// (none for a negative count), every vertex of an object.
size_t DrawableVertices(const Geometry& geometry);

// The positions the views draw of `geometry`: each drawable vertex that a
// face's corner names, once, in vertex order; corners naming no drawable
// vertex are left out (the views report those as errors). Raises nothing.
std::vector<ObjectVertex> DrawnPositions(const Geometry& geometry);

// Calls `visit(face)` for every face the views walk, in order: all of an
// object's; a mesh's up to a count beyond its slots, whose range error is
// raised once the faces before it are visited (WalkOfFaces).
template <class Visit>
void ForEachWalkedFace(const Geometry& geometry, Visit&& visit) {
  if (!geometry.mesh) {
    for (const ObjectFace& face : geometry.faces) visit(face);
    return;
  }
  const FaceWalk walk = WalkOfFaces(*geometry.mesh);
  for (const ObjectFace& face : geometry.faces.first(std::min(walk.faces, geometry.faces.size()))) {
    visit(face);
  }
  if (walk.stop) throw *walk.stop;
}

// How messages name face `face` of the geometry: "model 7, part 2 (mesh 14),
// rect1 face 3", or "mesh 5, rect1 face 3" for a single mesh.
std::string FaceName(const Geometry& geometry, const ObjectFace& face);
// How the views' messages name it: a mesh's face by kind and number alone
// ("rect1 face 3"), an object's as FaceName.
std::string ViewFaceName(const Geometry& geometry, const ObjectFace& face);

}  // namespace facetwell
