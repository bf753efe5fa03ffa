#include "mesh/RoomGeometry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>

#include "mesh/CurrentMesh.h"
#include "mesh/MeshSelection.h"

namespace facetwell {

namespace {

void AddRoomPart(const Room& room, RoomGeometry& geometry) {
  AssembledObject& object = geometry.object;
  ObjectPart part;
  part.meshNumber = -1;
  part.meshOffset = -1;
  part.vertexCount = static_cast<int32_t>(room.vertices.size());
  for (const RoomVertex& v : room.vertices) {
    object.vertices.push_back({v.x, v.y, v.z});
    geometry.light.push_back(v.light);
  }
  for (const auto* list : {&room.quads, &room.triangles}) {
    int32_t number = 0;
    for (const RoomFace& face : *list) {
      ObjectFace placed{
          face.quad ? kRect1 : kTri1, {}, static_cast<int16_t>(face.texture), 0, ++number};
      placed.corner = face.corner;
      if (!face.quad) placed.corner[3] = 0;
      object.faces.push_back(placed);
      geometry.doubleSided.push_back(face.doubleSided ? 1 : 0);
    }
  }
  part.faceCount = static_cast<int32_t>(object.faces.size());
  object.parts.push_back(part);
}

// Adds the static mesh of `instance`, decoded into `mesh`, as the next part.
void AddInstancePart(const LevelRooms& rooms, const Room& room, size_t index,
                     const LevelData& level, CurrentMesh& mesh, RoomGeometry& geometry) {
  const StaticInstance& instance = room.statics[index];
  const std::string where = Cat(rooms.fileName, ": room ", room.index, ", static instance ", index,
                                " (static mesh ", instance.meshId, "): ");
  const auto found = std::find_if(rooms.staticMeshes.begin(), rooms.staticMeshes.end(),
                                  [&](const StaticMeshRef& s) { return s.id == instance.meshId; });
  if (found == rooms.staticMeshes.end()) {
    throw RangeError(Cat(where, "the level has no such static mesh"));
  }
  const int32_t pointers = std::clamp(level.MeshPointerCount, 0, kMeshPointerSlots);
  if (found->mesh >= pointers) {
    throw RangeError(
        Cat(where, "its mesh ", found->mesh, " lies past the mesh pointers (", pointers, ")"));
  }
  try {
    DecodeMesh(found->mesh, level, mesh);
  } catch (const RunError& error) {
    Raise(RunError(error.kind(), where + error.detail()));
  }
  AssembledObject& object = geometry.object;
  ObjectPart part;
  part.meshNumber = found->mesh;
  part.meshOffset = level.MeshPointerTable[found->mesh];
  part.offset = {instance.x, instance.y, instance.z};
  part.angles = {0, static_cast<int32_t>(instance.rotation / 16), 0};
  part.matrix = InstanceMatrix(instance);
  part.firstVertex = static_cast<int32_t>(object.vertices.size());
  part.firstFace = static_cast<int32_t>(object.faces.size());
  part.vertexCount = std::max<int32_t>(0, mesh.vertexCount);
  const auto partIndex = static_cast<int32_t>(object.parts.size());
  std::vector<ObjectVertex> vertices;
  for (int32_t i = 0; i < part.vertexCount; ++i) {
    const MeshVertex& v = mesh.vertices[static_cast<size_t>(i)];
    const PartMatrix& m = part.matrix;
    std::array<float, 3> p{};
    for (size_t r = 0; r < 3; ++r) {
      p[r] = static_cast<float>(m[r][0] * v.x + m[r][1] * v.y + m[r][2] * v.z + m[r][3]);
    }
    vertices.push_back({p[0], p[1], p[2]});
  }
  std::vector<ObjectFace> faces;
  ForEachFace(mesh, [&](const MeshFace& face) {
    ObjectFace placed{face.kind, {}, face.surface, partIndex, face.number};
    for (int k = 0; k < face.corners(); ++k) {
      const int16_t vertex = face.vertex[static_cast<size_t>(k)];
      if (vertex < 0 || vertex >= part.vertexCount) {
        throw RangeError(Cat(where, KindName(face.kind), " face ", face.number, " of mesh ",
                             part.meshNumber, " names vertex ", vertex, "; the mesh has ",
                             part.vertexCount, " vertices"));
      }
      placed.corner[static_cast<size_t>(k)] = part.firstVertex + vertex;
    }
    faces.push_back(placed);
  });
  // The part joins only when whole.
  object.vertices.insert(object.vertices.end(), vertices.begin(), vertices.end());
  geometry.light.insert(geometry.light.end(), vertices.size(), instance.light);
  object.faces.insert(object.faces.end(), faces.begin(), faces.end());
  geometry.doubleSided.insert(geometry.doubleSided.end(), faces.size(), 0);
  part.faceCount = static_cast<int32_t>(faces.size());
  object.parts.push_back(part);
}

}  // namespace

PartMatrix InstanceMatrix(const StaticInstance& instance) {
  const double a = instance.rotation * (2 * std::numbers::pi / 65536);
  const double c = std::cos(a);
  const double s = std::sin(a);
  return {{{c, 0, s, static_cast<double>(instance.x)},
           {0, 1, 0, static_cast<double>(instance.y)},
           {-s, 0, c, static_cast<double>(instance.z)}}};
}

RoomGeometry BuildRoomGeometry(const LevelRooms& rooms, const Room& room, const LevelData& level) {
  RoomGeometry geometry;
  geometry.object.name = Cat("room ", room.index);
  try {
    AddRoomPart(room, geometry);
    const auto mesh = std::make_unique<CurrentMesh>();
    for (size_t i = 0; i < room.statics.size(); ++i) {
      AddInstancePart(rooms, room, i, level, *mesh, geometry);
    }
  } catch (const RunError& error) {
    geometry.object.error = error;
  } catch (const std::bad_alloc&) {
    geometry.object.error = OutOfMemoryError(
        Cat("the viewer ran out of memory building room ", room.index, " of ", rooms.fileName));
  }
  return geometry;
}

}  // namespace facetwell
