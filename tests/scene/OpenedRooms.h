// A builder-made level with rooms, read as the window reads it before it
// builds a room's or the whole level's scene: the level, its rooms and items,
// its objects.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/ByteSource.h"
#include "level/LevelReader.h"
#include "level/Objects.h"
#include "level/Rooms.h"
#include "mesh/ObjectAssembly.h"
#include "tools/RoomLevel.h"

namespace facetwell::testing {

struct OpenedRooms {
  LevelData level;
  LevelRooms rooms;
  LevelObjects objects;
};

inline OpenedRooms OpenRooms(const build::RoomLevel& plan) {
  LevelRead read =
      ReadLevel("rooms.lvl", std::make_shared<MemoryOrigin>(build::BuildRoomLevel(plan)),
                [](const std::string&, int32_t) { return 0; });
  EXPECT_TRUE(read.Complete());
  OpenedRooms opened{std::move(read.level), {}, {}};
  opened.rooms = ReadRooms(opened.level);
  opened.objects = ReadObjects(opened.level);
  return opened;
}

inline void ExpectAt(const ObjectVertex& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-3);
  EXPECT_NEAR(v.y, y, 1e-3);
  EXPECT_NEAR(v.z, z, 1e-3);
}

}  // namespace facetwell::testing
