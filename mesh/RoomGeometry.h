// A room as the views and the exports take an object: its own vertices and
// faces as part 0, then each static mesh instance's mesh placed where the
// room puts it, in the plain data of an assembled object, with each vertex's
// light beside it.
#pragma once

#include <cstdint>
#include <vector>

#include "level/LevelData.h"
#include "level/Rooms.h"
#include "mesh/ObjectAssembly.h"

namespace facetwell {

struct RoomGeometry {
  // Part 0 is the room's own geometry (its mesh number -1: no mesh pointer);
  // part i + 1 the static instance i, its matrix (x, y, z) + Ry(a). Room
  // faces are textured (rect1, tri1) with the object texture index as their
  // surface word.
  AssembledObject object;
  std::vector<RoomLight> light;      // one per vertex of `object`
  std::vector<uint8_t> doubleSided;  // one per face of `object`: 1 drawn from both sides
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

}  // namespace facetwell
