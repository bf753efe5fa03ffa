// A room as the views and the exports take an object: its own vertices and
// faces as part 0, then each static mesh instance's mesh placed where the
// room puts it, in the plain data of an assembled object, with each vertex's
// light beside it.
#pragma once

#include <cstdint>
#include <vector>

#include "level/LevelData.h"
#include "level/Objects.h"
#include "level/Rooms.h"
#include "mesh/ObjectAssembly.h"

namespace facetwell {

// A sprite of a room or an item: the views stand it upright at one of the
// geometry's vertices and turn it to the eye, showing its sprite texture.
struct PlacedSprite {
  int32_t vertex = 0;  // an index into the geometry's vertices
  SpriteTexture texture;
};

struct RoomGeometry {
  // Part 0 is the room's own geometry (its mesh number -1: no mesh pointer);
  // part i + 1 the static instance i, its matrix (x, y, z) + Ry(a). Room
  // faces are textured (rect1, tri1) with the object texture index as their
  // surface word.
  AssembledObject object;
  std::vector<RoomLight> light;      // one per vertex of `object`
  std::vector<uint8_t> doubleSided;  // one per face of `object`: 1 drawn from both sides
  // The room's sprites (and, for the whole level, the items of sprite
  // sequences), each at a vertex of `object` that no face needs to name.
  std::vector<PlacedSprite> sprites;
};

// The placement of a static instance: (x, y, z) + Ry(a) · v, a being
// rotation × 360 / 65536 degrees.
PartMatrix InstanceMatrix(const StaticInstance& instance);

// Turns `room` of `rooms` into geometry, decoding each instance's static mesh
// from `level`. Raises nothing of ours: an instance whose mesh cannot be
// decoded or whose faces name vertices it lacks ends the geometry there,
// with the error (naming the file, the room and the instance) in
// `object.error` and what came before kept whole.
RoomGeometry BuildRoomGeometry(const LevelRooms& rooms, const Room& room, const LevelData& level);

// The whole level as one geometry: the rooms ShownRooms gives (each with its
// static instances, as BuildRoomGeometry builds it), then every item with a
// model that stands in a shown room, its model in its rest pose placed at
// the item's place and turned about the vertical axis by its angle, and
// every item of a sprite sequence standing in a shown room as its first
// sprite, at a vertex of its own. Items standing in no room are left out, as
// are sprites whose sprite texture the level lacks. A room
// or a model that stopped part way joins with what was built; the first such
// error is kept in `object.error`.
struct LevelGeometry {
  RoomGeometry geometry;
  int32_t rooms = 0;         // rooms shown
  int32_t items = 0;         // items placed
  int32_t itemsOutside = 0;  // items standing in no room, left out
  int32_t sprites = 0;       // items of sprite sequences shown as their first sprite
};
LevelGeometry BuildLevelGeometry(const LevelRooms& rooms, const LevelData& level,
                                 const LevelObjects& objects, bool alternates);

// Adds `object` to `into`, each of its vertices placed by `matrix` and lit by
// `light`; its parts follow those already there.
void AppendPlaced(const AssembledObject& object, const PartMatrix& matrix, const RoomLight& light,
                  RoomGeometry& into);

}  // namespace facetwell
