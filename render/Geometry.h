// What the views draw: a flattened scene's positions and faces, lent without
// copying (GeometryOf a FlatScene), with the two policies its scene chose:
// the rules by which its faces are walked, checked and named (DrawRules: a
// single mesh as read, or anything else) and the order in which they are
// painted (PaintOrder: far to near, or through a depth buffer). How a face
// is drawn is its material (its kind and surface word, ObjectFace::twoSided);
// the light of the level and the sprites are optional channels. No view asks
// what the geometry is.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mesh/MeshShape.h"
#include "mesh/ObjectAssembly.h"
#include "scene/Flatten.h"

namespace facetwell {

class DrawRules;
class PaintOrder;

struct Geometry {
  std::string_view name;                   // how messages name it, e.g. "model 7"
  std::span<const ObjectVertex> vertices;  // model units, y pointing down
  std::span<const ObjectFace> faces;       // their corners index `vertices`
  // What the faces' `part` names, for messages (a face whose part is not
  // listed is named by its part number alone).
  std::span<const ObjectPart> parts;
  // The level's own light, one colour per vertex: "3D textured" shades by
  // it, when asked to, in place of the light at the eye. Empty: the light at
  // the eye.
  std::span<const RoomLight> light;
  // Sprites the 3D modes stand upright at their vertices and turn to the eye.
  std::span<const PlacedSprite> sprites;
  // How the 3D modes paint each part's faces beside their material (a tint,
  // a colour of their own), by part; empty: by their material alone.
  std::span<const NodeLook> looks;
  // A single mesh's counts as read, which its rules read (MeshRules).
  std::optional<MeshLimits> limits;
  // The whole level's rooms and portals, which the flying camera walks to
  // leave out the rooms it cannot see (PortalCull.h); none for anything else.
  const RoomGraph* rooms = nullptr;
  const DrawRules* rules = nullptr;   // none: WholeRules
  const PaintOrder* order = nullptr;  // none: far to near
};

// The geometry of a flattened scene: its rules a single mesh's when it has
// its counts, else the whole's; its order as its scene chose.
Geometry GeometryOf(const FlatScene& scene);
// The geometry of an assembled object, far to near.
Geometry GeometryOf(const AssembledObject& object);
// The geometry of a decoded mesh, drawn by a mesh's rules, far to near.
Geometry GeometryOf(const MeshShape& shape);

// The rules and the order of `geometry`, with their defaults.
const DrawRules& RulesOf(const Geometry& geometry);
const PaintOrder& OrderOf(const Geometry& geometry);

// Raises the range error, naming the geometry, the face and the value, for a
// corner that names no vertex or a vertex that is not a finite position.
// The whole's rules check a geometry so before anything of it is drawn.
void CheckGeometry(const Geometry& geometry);

// Where a position lies in whole model units, as the three-side view and its
// framing take it: rounded to the nearest.
int64_t WholeUnits(float coordinate);

// The vertices a face's corner may name (DrawRules::Drawable).
size_t DrawableVertices(const Geometry& geometry);

// The positions the views draw of `geometry`: each drawable vertex that a
// face's corner names, once, in vertex order; corners naming no drawable
// vertex are left out (the views report those as errors). Raises nothing.
std::vector<ObjectVertex> DrawnPositions(const Geometry& geometry);

// The faces the views walk and what stops them (DrawRules::Walk).
FaceWalk WalkOf(const Geometry& geometry);

// Calls `visit(face)` for every face the views walk, in order; then raises
// what stops the walk, if anything does (a mesh's count beyond its slots).
template <class Visit>
void ForEachWalkedFace(const Geometry& geometry, Visit&& visit) {
  const FaceWalk walk = WalkOf(geometry);
  for (const ObjectFace& face : geometry.faces.first(std::min(walk.faces, geometry.faces.size()))) {
    visit(face);
  }
  if (walk.stop) throw *walk.stop;
}

// How messages name face `face` of the geometry: "model 7, part 2 (mesh 14),
// rect1 face 3", or "mesh 5, rect1 face 3" for a single mesh.
std::string FaceName(const Geometry& geometry, const ObjectFace& face);
// How the views' messages name it: a mesh's face by kind and number alone
// ("rect1 face 3"), anything else's as FaceName.
std::string ViewFaceName(const Geometry& geometry, const ObjectFace& face);

// The name a face's part gives it in messages: "part 2 (mesh 14)" or
// "part 0 (room 3)".
std::string PartName(const Geometry& geometry, int32_t part);

}  // namespace facetwell
