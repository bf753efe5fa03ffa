/*
 * Lends objects, rooms and single meshes to the views as one Geometry, then names its faces,
 * checks its data and picks out the vertices that are drawn. The conversions fill views and small
 * values rather than copying arrays, so the source must outlive the result. Whether the mesh
 * limits are set decides how a face is named and how many vertices count as drawable.
 */
#include "render/Geometry.h"

#include <algorithm>
#include <cmath>

#include "base/Errors.h"

namespace facetwell {

Geometry GeometryOf(const AssembledObject& object) {
  Geometry geometry;
  geometry.name = object.name;
  geometry.vertices = object.vertices;
  geometry.faces = object.faces;
  geometry.parts = object.parts;
  return geometry;
}

Geometry GeometryOf(const RoomGeometry& room) {
  // The mesh limits stay empty here, so a room's faces are named by part like an object's.
  Geometry geometry = GeometryOf(room.object);
  geometry.light = room.light;
  geometry.doubleSided = room.doubleSided;
  geometry.sprites = room.sprites;
  geometry.scene = true;
  return geometry;
}

Geometry GeometryOf(const MeshShape& shape) {
  Geometry geometry;
  geometry.name = shape.name;
  geometry.vertices = shape.vertices;
  geometry.faces = shape.faces;
  geometry.parts = shape.parts;
  geometry.mesh = shape.limits;
  return geometry;
}

std::string FaceName(const Geometry& geometry, const ObjectFace& face) {
  if (geometry.mesh) return Cat(geometry.name, ", ", KindName(face.kind), " face ", face.number);
  std::string name = Cat(geometry.name, ", part ", face.part);
  if (face.part >= 0 && static_cast<size_t>(face.part) < geometry.parts.size()) {
    const ObjectPart& part = geometry.parts[static_cast<size_t>(face.part)];
    // A room number of 0 or more wins over the mesh number: part 2 with room 5 reads "part 2 (room
    // 5)".
    name += part.room >= 0 ? Cat(" (room ", part.room, ")") : Cat(" (mesh ", part.meshNumber, ")");
  }
  return Cat(name, ", ", KindName(face.kind), " face ", face.number);
}

std::string ViewFaceName(const Geometry& geometry, const ObjectFace& face) {
  if (geometry.mesh) return Cat(KindName(face.kind), " face ", face.number);
  return FaceName(geometry, face);
}

void CheckGeometry(const Geometry& geometry) {
  const auto count = static_cast<int64_t>(geometry.vertices.size());
  for (size_t i = 0; i < geometry.vertices.size(); ++i) {
    const ObjectVertex& v = geometry.vertices[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      throw RangeError(Cat(geometry.name, ": vertex ", i, " is no finite position"));
    }
  }
  for (const ObjectFace& face : geometry.faces) {
    for (int k = 0; k < face.corners(); ++k) {
      const int32_t corner = face.corner[static_cast<size_t>(k)];
      // With 8 vertices the last valid corner is 7, so 8 is refused. The message counts corners
      // from 1 but vertices from 0.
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

size_t DrawableVertices(const Geometry& geometry) {
  if (!geometry.mesh) return geometry.vertices.size();
  // The count is raised to 0 before the cast, since a negative one would become a huge size_t.
  // With 8 vertices held, a count of -1 gives 0 and a count of 10 gives 8.
  return std::min(geometry.vertices.size(),
                  static_cast<size_t>(std::max<int>(0, geometry.mesh->vertexCount)));
}

std::vector<ObjectVertex> DrawnPositions(const Geometry& geometry) {
  // One flag per drawable vertex removes duplicates: faces 4, 2, 0 and 2, 4, 6 yield positions 0,
  // 2, 4, 6.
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
