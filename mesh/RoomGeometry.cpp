/*
 * Builds drawable geometry for one room or for all the shown rooms with their items. A room
 * becomes part 0 of its geometry and its static meshes the parts after it; for the whole level
 * these results are joined one behind another, with indices shifted by what is already there, and
 * the items follow. Two lists run beside the object's own and must grow with them: one light for
 * each vertex and one double-sided flag for each face. Failures are kept in the object's error,
 * and what was built before them stays.
 */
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

// Must run first on an empty geometry: the room's vertices start at 0, so its faces' corners are
// copied unshifted, and the face count is simply the size of the whole list. The part keeps the
// identity matrix, as the vertices go in unmoved.
void AddRoomPart(const Room& room, RoomGeometry& geometry) {
  AssembledObject& object = geometry.object;
  ObjectPart part;
  part.meshNumber = -1;
  part.meshOffset = -1;
  part.room = room.index;
  part.vertexCount = static_cast<int32_t>(room.vertices.size());
  for (const RoomVertex& v : room.vertices) {
    object.vertices.push_back({v.x, v.y, v.z});
    geometry.light.push_back(v.light);
  }
  for (const auto* list : {&room.quads, &room.triangles}) {
    // Numbers start from 1 again in each list, so quad 1 and triangle 1 both exist and the face's
    // kind tells them apart.
    int32_t number = 0;
    for (const RoomFace& face : *list) {
      ObjectFace placed{
          face.quad ? kRect1 : kTri1, {}, static_cast<int16_t>(face.texture), 0, ++number};
      placed.corner = face.corner;
      // The fourth corner of a triangle is unused; zeroing it keeps a stray value from the room's
      // data out of the object.
      if (!face.quad) placed.corner[3] = 0;
      object.faces.push_back(placed);
      geometry.doubleSided.push_back(face.doubleSided ? 1 : 0);
    }
  }
  part.faceCount = static_cast<int32_t>(object.faces.size());
  object.parts.push_back(part);
}

// The room's own sprites whose sprite textures the level has (the reader
// checked their vertices).
void AddRoomSprites(const LevelRooms& rooms, const Room& room, RoomGeometry& geometry) {
  for (const RoomSprite& sprite : room.sprites) {
    // A sprite whose texture number is past the list is left out without an error. The vertex
    // index needs no shift because the room's vertices come first.
    if (sprite.texture < rooms.spriteTextures.size()) {
      geometry.sprites.push_back({sprite.vertex, rooms.spriteTextures[sprite.texture]});
    }
  }
}

// Adds the static mesh of `instance`, decoded into `mesh`, as the next part.
void AddInstancePart(const LevelRooms& rooms, const Room& room, size_t index,
                     const LevelData& level, CurrentMesh& mesh, RoomGeometry& geometry) {
  const StaticInstance& instance = room.statics[index];
  const std::string where = Cat(rooms.fileName, ": room ", room.index, ", static instance ", index,
                                " (static mesh ", instance.meshId, "): ");
  // When several static meshes share an id, the first in the list is taken.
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
    // `mesh` is scratch that each call overwrites, so everything needed from it is copied out
    // before returning.
    DecodeMesh(found->mesh, level, mesh);
  } catch (const RunError& error) {
    Raise(RunError(error.kind(), where + error.detail()));
  }
  AssembledObject& object = geometry.object;
  ObjectPart part;
  part.meshNumber = found->mesh;
  part.meshOffset = level.MeshPointerTable[found->mesh];
  part.offset = {instance.x, instance.y, instance.z};
  // The instance turns in 65536ths of a turn and a part's angles are in 4096ths, so 16384 becomes
  // 1024, a quarter turn. The division drops what is left over, 100 giving 6, but the matrix below
  // uses the full rotation.
  part.angles = {0, static_cast<int32_t>(instance.rotation / 16), 0};
  part.matrix = InstanceMatrix(instance);
  // Taken before anything is appended: the corners below are shifted by this start, which holds
  // only if the vertices then go in at exactly that place.
  part.firstVertex = static_cast<int32_t>(object.vertices.size());
  part.firstFace = static_cast<int32_t>(object.faces.size());
  part.vertexCount = std::max<int32_t>(0, mesh.vertexCount);
  const auto partIndex = static_cast<int32_t>(object.parts.size());
  // Gathered apart from the object, so a face that names a bad vertex leaves the geometry as it
  // was.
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
  // The instance has one light, repeated for each of its vertices, and none of its faces is
  // double-sided; both lists stay as long as the vertices and faces.
  geometry.light.insert(geometry.light.end(), vertices.size(), instance.light);
  object.faces.insert(object.faces.end(), faces.begin(), faces.end());
  geometry.doubleSided.insert(geometry.doubleSided.end(), faces.size(), 0);
  part.faceCount = static_cast<int32_t>(faces.size());
  object.parts.push_back(part);
}

}  // namespace

// Turns about the vertical axis first and then moves. A rotation of 16384 gives cosine 0 and sine
// 1, which takes (1, 0, 0) to (0, 0, -1) from the instance's position.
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
    // The room and its sprites go in before the static meshes, so a damaged mesh cannot cost them.
    // The first instance that fails ends the loop: if instance 2 is bad, 0 and 1 stay and 3 is not
    // tried.
    AddRoomPart(room, geometry);
    AddRoomSprites(rooms, room, geometry);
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

// `object` must not be the one inside `into`, whose lists grow while `object` is read. The parts'
// offsets and angles stay those of the object; only their matrices take in the new placement.
void AppendPlaced(const AssembledObject& object, const PartMatrix& matrix, const RoomLight& light,
                  RoomGeometry& into) {
  AssembledObject& out = into.object;
  const auto firstVertex = static_cast<int32_t>(out.vertices.size());
  const auto firstFace = static_cast<int32_t>(out.faces.size());
  const auto firstPart = static_cast<int32_t>(out.parts.size());
  for (ObjectPart part : object.parts) {
    part.matrix = Compose(matrix, part.matrix);
    part.firstVertex += firstVertex;
    part.firstFace += firstFace;
    // A root keeps its -1. With 7 parts already there, parent 2 becomes 9.
    if (part.parent >= 0) part.parent += firstPart;
    out.parts.push_back(part);
  }
  for (const ObjectVertex& v : object.vertices) {
    std::array<float, 3> p{};
    for (size_t r = 0; r < 3; ++r) {
      // The vertices are already in object coordinates, so only the outer matrix is applied; the
      // part's matrix would place them twice.
      p[r] = static_cast<float>(matrix[r][0] * v.x + matrix[r][1] * v.y + matrix[r][2] * v.z +
                                matrix[r][3]);
    }
    out.vertices.push_back({p[0], p[1], p[2]});
  }
  into.light.insert(into.light.end(), object.vertices.size(), light);
  for (ObjectFace face : object.faces) {
    for (int k = 0; k < face.corners(); ++k) face.corner[static_cast<size_t>(k)] += firstVertex;
    face.part += firstPart;
    out.faces.push_back(face);
  }
  into.doubleSided.insert(into.doubleSided.end(), object.faces.size(), 0);
}

LevelGeometry BuildLevelGeometry(const LevelRooms& rooms, const LevelData& level,
                                 const LevelObjects& objects, bool alternates) {
  LevelGeometry scene;
  RoomGeometry& whole = scene.geometry;
  whole.object.name = "the whole level";
  // Only the first error is kept, and building goes on, so one damaged room or model does not hide
  // the rest.
  auto keep = [&](const std::optional<RunError>& error) {
    if (error && !whole.object.error) whole.object.error = error;
  };
  try {
    const std::vector<int32_t> shown = ShownRooms(rooms, alternates);
    std::vector<uint8_t> isShown(rooms.rooms.size(), 0);
    for (const int32_t index : shown) {
      const Room& room = rooms.rooms[static_cast<size_t>(index)];
      isShown[static_cast<size_t>(index)] = 1;
      const RoomGeometry built = BuildRoomGeometry(rooms, room, level);
      const auto firstVertex = static_cast<int32_t>(whole.object.vertices.size());
      const auto firstFace = static_cast<int32_t>(whole.object.faces.size());
      const auto firstPart = static_cast<int32_t>(whole.object.parts.size());
      // Room geometry is joined without a matrix. Parents are not shifted here, unlike in
      // AppendPlaced, because the parts BuildRoomGeometry makes are all roots with parent -1.
      for (ObjectPart part : built.object.parts) {
        part.firstVertex += firstVertex;
        part.firstFace += firstFace;
        whole.object.parts.push_back(part);
      }
      whole.object.vertices.insert(whole.object.vertices.end(), built.object.vertices.begin(),
                                   built.object.vertices.end());
      for (ObjectFace face : built.object.faces) {
        for (int k = 0; k < face.corners(); ++k) face.corner[static_cast<size_t>(k)] += firstVertex;
        face.part += firstPart;
        whole.object.faces.push_back(face);
      }
      whole.light.insert(whole.light.end(), built.light.begin(), built.light.end());
      whole.doubleSided.insert(whole.doubleSided.end(), built.doubleSided.begin(),
                               built.doubleSided.end());
      for (PlacedSprite sprite : built.sprites) {
        // Follows its vertex to the new place: vertex 4 of a room that starts at 1000 becomes
        // 1004.
        sprite.vertex += firstVertex;
        whole.sprites.push_back(sprite);
      }
      keep(built.object.error);
      ++scene.rooms;
    }
    for (const Item& item : rooms.items) {
      // An item is drawn only when it lies in a room that is shown; the others are just counted.
      const bool inside = std::any_of(shown.begin(), shown.end(), [&](int32_t index) {
        return InRoom(rooms.rooms[static_cast<size_t>(index)], item);
      });
      if (!inside) {
        ++scene.itemsOutside;
        continue;
      }
      // A negative light means the item has none of its own, and it is drawn at full brightness.
      const RoomLight light = item.light >= 0 ? GreyLight(item.light) : RoomLight{1, 1, 1};
      if (item.sprite) {
        if (item.spriteTexture < 0 ||
            static_cast<size_t>(item.spriteTexture) >= rooms.spriteTextures.size()) {
          continue;
        }
        // A sprite item gets one vertex that belongs to no part or face, together with its light
        // so that the two lists stay level.
        const auto vertex = static_cast<int32_t>(whole.object.vertices.size());
        whole.object.vertices.push_back(
            {static_cast<float>(item.x), static_cast<float>(item.y), static_cast<float>(item.z)});
        whole.light.push_back(light);
        whole.sprites.push_back(
            {vertex, rooms.spriteTextures[static_cast<size_t>(item.spriteTexture)]});
        ++scene.sprites;
        continue;
      }
      const auto entry =
          std::find_if(objects.list.begin(), objects.list.end(), [&](const ObjectEntry& e) {
            return e.kind == ObjectKind::kModel && e.id == static_cast<uint32_t>(item.modelId);
          });
      // An item whose model is not in the list is passed over without an error and without being
      // counted.
      if (entry == objects.list.end()) continue;
      // No pose is given, so the item stands in its rest pose. If assembly stopped early, the
      // parts finished before that are still placed and the item is counted.
      const AssembledObject model = AssembleObject(objects, *entry, level);
      keep(model.error);
      StaticInstance place;
      place.x = item.x;
      place.y = item.y;
      place.z = item.z;
      // The item's angle is in the same 65536ths of a turn as an instance's rotation, so
      // InstanceMatrix serves both.
      place.rotation = item.angle;
      AppendPlaced(model, InstanceMatrix(place), light, whole);
      ++scene.items;
    }
  } catch (const std::bad_alloc&) {
    // Replaces an error kept earlier, since running out of memory ends the build while the others
    // did not.
    whole.object.error = OutOfMemoryError(
        Cat("the viewer ran out of memory building the whole level of ", rooms.fileName));
  }
  return scene;
}

}  // namespace facetwell
