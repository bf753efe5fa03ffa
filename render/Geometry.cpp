/*
 * Fills a Geometry with spans and pointers into a scene, an object or a mesh, and answers the
 * views' questions about it. Nothing is copied, so the source must outlive the Geometry and keep
 * its arrays in place. Naming, walking and the drawable count are passed to the rules found by
 * RulesOf, which, like OrderOf, puts a default in place of a null pointer.
 */
#include "render/Geometry.h"

#include <algorithm>
#include <cmath>

#include "base/Errors.h"
#include "render/DrawRules.h"
#include "render/PaintOrder.h"

namespace facetwell {

Geometry GeometryOf(const FlatScene& scene) {
  Geometry geometry = GeometryOf(scene.object);
  geometry.light = scene.light;
  geometry.sprites = scene.sprites;
  geometry.looks = scene.looks;
  // An empty graph is left as null, so a pointer set here leads to at least one room.
  if (!scene.rooms.rooms.empty()) geometry.rooms = &scene.rooms;
  geometry.limits = scene.mesh;
  // The same optional sets the limits and picks the rules, so MeshRules is not chosen here without
  // the counts it reads.
  geometry.rules = scene.mesh ? &MeshRules() : &WholeRules();
  geometry.order = &PaintOrderOf(scene.order);
  return geometry;
}

Geometry GeometryOf(const AssembledObject& object) {
  Geometry geometry;
  geometry.name = object.name;
  geometry.vertices = object.vertices;
  geometry.faces = object.faces;
  geometry.parts = object.parts;
  return geometry;
}

Geometry GeometryOf(const MeshShape& shape) {
  Geometry geometry;
  geometry.name = shape.name;
  geometry.vertices = shape.vertices;
  geometry.faces = shape.faces;
  geometry.parts = shape.parts;
  geometry.limits = shape.limits;
  geometry.rules = &MeshRules();
  return geometry;
}

const DrawRules& RulesOf(const Geometry& geometry) {
  return geometry.rules != nullptr ? *geometry.rules : WholeRules();
}

const PaintOrder& OrderOf(const Geometry& geometry) {
  return geometry.order != nullptr ? *geometry.order : PaintOrderOf(DrawOrder::kFarToNear);
}

std::string PartName(const Geometry& geometry, int32_t part) {
  std::string name = Cat("part ", part);
  if (part >= 0 && static_cast<size_t>(part) < geometry.parts.size()) {
    const ObjectPart& placed = geometry.parts[static_cast<size_t>(part)];
    // A room number of 0 or more marks a room's part; a negative one falls back to the mesh
    // number.
    name += placed.room >= 0 ? Cat(" (room ", placed.room, ")")
                             : Cat(" (mesh ", placed.meshNumber, ")");
  }
  return name;
}

std::string FaceName(const Geometry& geometry, const ObjectFace& face) {
  return RulesOf(geometry).FaceName(geometry, face);
}

std::string ViewFaceName(const Geometry& geometry, const ObjectFace& face) {
  return RulesOf(geometry).ViewFaceName(geometry, face);
}

void CheckGeometry(const Geometry& geometry) {
  const auto count = static_cast<int64_t>(geometry.vertices.size());
  // Checks all vertices, even those no face names, before the first corner is looked at.
  for (size_t i = 0; i < geometry.vertices.size(); ++i) {
    const ObjectVertex& v = geometry.vertices[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      throw RangeError(Cat(geometry.name, ": vertex ", i, " is no finite position"));
    }
  }
  for (const ObjectFace& face : geometry.faces) {
    for (int k = 0; k < face.corners(); ++k) {
      const int32_t corner = face.corner[static_cast<size_t>(k)];
      if (corner < 0 || corner >= count) {
        throw RangeError(Cat(FaceName(geometry, face), ": corner ", k + 1, " names vertex ", corner,
                             "; the object has ", count, " vertices"));
      }
    }
  }
}

int64_t WholeUnits(float coordinate) {
  // Assembled positions stay far inside this; the clamp keeps any other
  // finite value's rounding defined.
  constexpr double kFarthest = 1e15;
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  return std::llround(std::clamp(static_cast<double>(coordinate), -kFarthest, kFarthest));
}

size_t DrawableVertices(const Geometry& geometry) { return RulesOf(geometry).Drawable(geometry); }

FaceWalk WalkOf(const Geometry& geometry) { return RulesOf(geometry).Walk(geometry); }

std::vector<ObjectVertex> DrawnPositions(const Geometry& geometry) {
  // One flag per drawable vertex; the loop below indexes the vertices by it, so the rules' count
  // must not exceed them. Corners 5, 2, 5, 0 give positions 0, 2, 5.
  std::vector<bool> used(DrawableVertices(geometry));
  for (const ObjectFace& face : geometry.faces) {
    for (int k = 0; k < face.corners(); ++k) {
      const int32_t corner = face.corner[static_cast<size_t>(k)];
      if (corner >= 0 && static_cast<size_t>(corner) < used.size()) {
        used[static_cast<size_t>(corner)] = true;
      }
    }
  }
  std::vector<ObjectVertex> positions;
  for (size_t i = 0; i < used.size(); ++i) {
    if (used[i]) positions.push_back(geometry.vertices[i]);
  }
  return positions;
}

}  // namespace facetwell
