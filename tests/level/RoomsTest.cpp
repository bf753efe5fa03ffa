// The room reader over builder-made levels of every kind: the rooms, their
// vertex light, static instances and items; damaged rooms marked while the
// others read; File/Open never reading a room's geometry.
#include "level/Rooms.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "level/LevelReader.h"
#include "tests/support/CountingOrigin.h"
#include "tools/RoomLevel.h"

namespace facetwell {
namespace {

using build::kTrcRooms;

// Reads a level from memory, with a callback that answers 0 to whatever it is asked. An incomplete
// read is recorded as a failure, yet the level is still returned and the calling test goes on. The
// default name is the one the damage messages are searched for.
LevelData Open(std::vector<uint8_t> bytes, const std::string& name = "rooms.lvl") {
  LevelRead read = ReadLevel(name, std::make_shared<MemoryOrigin>(std::move(bytes)),
                             [](const std::string&, int32_t) { return 0; });
  EXPECT_TRUE(read.Complete()) << (read.error ? read.error->what() : "");
  return std::move(read.level);
}

// Takes a plan the whole way: built to bytes, opened, then read for its rooms. The opened level
// ends with this call, so a test that also needs the level or its origin has to open it itself.
LevelRooms RoomsOf(const build::RoomLevel& plan) {
  return ReadRooms(Open(build::BuildRoomLevel(plan)));
}

// Empty, as it only carries the version word or builder constant that each run of the test below
// gets as its parameter.
class EveryKind : public ::testing::TestWithParam<int32_t> {};

// The same two-room plan must read alike whatever format it was written in. The one difference
// allowed below is that TRC rooms have no sprites.
TEST_P(EveryKind, ReadsTheRoomsTheirInstancesAndTheItems) {
  const LevelRooms level = RoomsOf(build::TwoRooms(GetParam()));
  ASSERT_FALSE(level.tailError) << level.tailError->what();
  ASSERT_EQ(level.rooms.size(), 2u);
  const Room& room = level.rooms[0];
  EXPECT_FALSE(room.damage) << room.damage->what();
  // The box gives the low and high value of x, then of y, then of z, in level coordinates: here x
  // runs from 1024 to 2048, y from -512 to 0 and z from 2048 to 3072.
  EXPECT_EQ(RoomSummary(room),
            "room 0: at 1024 2048, 4 vertices, 1 quads, 1 triangles, 1 static meshes, box 1024 "
            "2048 -512 0 2048 3072");
  EXPECT_EQ(RoomSummary(level.rooms[1]),
            "room 1: at 1024 2048, 3 vertices, 0 quads, 1 triangles, 0 static meshes, box 1024 "
            "3072 0 0 2048 4096");
  // The link goes one way: room 0 names room 1 as its alternate, while room 1 holds -1 for none.
  EXPECT_EQ(room.alternate, 1);
  EXPECT_EQ(level.rooms[1].alternate, -1);
  EXPECT_EQ(room.yTop, -1024);
  EXPECT_EQ(room.sectorsX, 2);
  EXPECT_EQ((std::array<int32_t, 4>{0, 1, 2, 3}), room.quads[0].corner);
  EXPECT_EQ(room.quads[0].texture, 5);
  EXPECT_EQ(room.triangles[0].texture, 3);
  EXPECT_EQ(level.rooms[1].triangles[0].texture, 9);

  ASSERT_EQ(room.statics.size(), 1u);
  const StaticInstance& instance = room.statics[0];
  // The position is in level coordinates, not relative to the room: 1536 and 2560 lie inside the
  // room's box of 1024 to 2048 by 2048 to 3072.
  EXPECT_EQ((std::array<int32_t, 3>{instance.x, instance.y, instance.z}),
            (std::array<int32_t, 3>{1536, -256, 2560}));
  EXPECT_EQ(instance.rotation, 16384);
  EXPECT_EQ(instance.meshId, 7);

  ASSERT_EQ(level.items.size(), 3u);
  EXPECT_FALSE(level.items[0].sprite);
  EXPECT_EQ(level.items[0].angle, 16384);
  EXPECT_EQ(level.items[0].flags, 0x3E00);  // the last word: at 20 in PHD/TUB, else at 22
  EXPECT_EQ(level.items[1].flags, 0);
  EXPECT_TRUE(level.items[1].sprite);
  EXPECT_EQ(level.items[1].spriteTexture, 3);
  // This item lies far beyond both rooms, whose boxes end at x 2048. It stays in the list and is
  // only counted as outside.
  EXPECT_EQ(level.items[2].x, 524288);
  EXPECT_EQ(level.itemsOutside, 1);

  // The sprite textures with where their edges stand, and room 0's sprite.
  ASSERT_EQ(level.spriteTextures.size(), 4u);
  const SpriteTexture& sprite = level.spriteTextures[3];
  EXPECT_EQ((std::array<int, 6>{sprite.x, sprite.y, sprite.Columns(), sprite.Rows(), sprite.left,
                                sprite.top}),
            (std::array<int, 6>{32, 64, 16, 32, -128, -256}));
  EXPECT_EQ((std::array<int, 2>{sprite.right, sprite.bottom}), (std::array<int, 2>{128, 0}));
  if (GetParam() == kTrcRooms) {
    // Only the room's own sprites are missing in this kind; the sprite textures checked above are
    // read all the same.
    EXPECT_TRUE(room.sprites.empty());
  } else {
    ASSERT_EQ(room.sprites.size(), 1u);
    EXPECT_EQ(room.sprites[0].vertex, 3);
    EXPECT_EQ(room.sprites[0].texture, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, ::testing::ValuesIn(build::kRoomKinds));

void ExpectLight(const RoomLight& actual, const RoomLight& expected) {
  for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 0.002) << "channel " << c;
}

// Light comes out as three channels from 0 to 1, however the kind stores it. The test looks at a
// dim vertex, a vivid one and the static instance of room 0.
TEST(Rooms, VertexLightIsOneNormalisedColourInEveryKind) {
  constexpr float kDim = 0.129f;  // 7136 of 8191 dark; 4 of 31
  struct Case {
    int32_t kind;
    RoomLight dim;       // vertex 0
    RoomLight vivid;     // vertex 1
    RoomLight instance;  // the static instance
  };
  // Kinds 32 and 45 give one shade, so their three channels are equal, while the others give a
  // colour. The TRC vertex values, 0.125 and 128 of 255, differ from 4 of 31 and 15 of 31 by more
  // than the tolerance, so reading them in the coarser steps would fail; its static instance does
  // keep 4 of 31.
  const Case cases[] = {
      {32, {kDim, kDim, kDim}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}},
      // The second light counts; -1 there falls back to the first (0: bright).
      {45, {kDim, kDim, kDim}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}},
      {static_cast<int32_t>(0xFF180038),
       {kDim, kDim, kDim},
       {1, 0, 15 / 31.0f},
       {kDim, kDim, kDim}},
      {build::kTr4Rooms, {kDim, kDim, kDim}, {1, 0, 15 / 31.0f}, {kDim, kDim, kDim}},
      {kTrcRooms, {0.125f, 0.125f, 0.125f}, {1, 0, 128 / 255.0f}, {kDim, kDim, kDim}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const LevelRooms level = RoomsOf(build::TwoRooms(c.kind));
    // `at` throws where an index would read past the end, so a missing room or vertex fails the
    // test cleanly.
    const Room& room = level.rooms.at(0);
    ExpectLight(room.vertices.at(0).light, c.dim);
    ExpectLight(room.vertices.at(1).light, c.vivid);
    ExpectLight(room.statics.at(0).light, c.instance);
  }
}

// Writes one surface word, 0xC005, into every kind and checks how it is split. It has the top two
// bits set: kinds 32 and 45 keep both in the texture index, the next two take off the top bit and
// leave 0x4005, and TRC takes off both and leaves 5. Where the top bit is taken off, it means the
// face shows both sides.
TEST(Rooms, TextureIndexAndBothSidesFlagByTheVersionsMask) {
  struct Case {
    int32_t kind;
    uint16_t texture;
    bool doubleSided;
  };
  const Case cases[] = {{32, 0xC005, false},
                        {45, 0xC005, false},
                        {static_cast<int32_t>(0xFF180038), 0x4005, true},
                        {build::kTr4Rooms, 0x4005, true},
                        {kTrcRooms, 0x0005, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    build::RoomLevel plan = build::TwoRooms(c.kind);
    // A planned quadrilateral is four corners followed by its surface word, hence index 4.
    plan.rooms[0].content->quads[0][4] = 0xC005;
    const LevelRooms rooms = RoomsOf(plan);
    const RoomFace& quad = rooms.rooms.at(0).quads.at(0);
    // The word as stored is kept beside its parts, whatever the mask.
    EXPECT_EQ(quad.surface, 0xC005);
    EXPECT_EQ(quad.texture, c.texture);
    EXPECT_EQ(quad.doubleSided, c.doubleSided);
  }
}

// Splits one room into two layers of three vertices and one triangle each, and checks that the
// room comes out as a single list of 6 vertices and 2 triangles.
TEST(Rooms, TrcLayersAddUpAndTheirCornersCountWithinTheLayer) {
  build::RoomLevel plan = build::TwoRooms(kTrcRooms);
  build::RoomContent& c = *plan.rooms[0].content;
  // The first three vertices belong to the first layer at y 0, the rest to the second at y -256.
  // The box can reach from -256 to 0 only if both layers were read.
  c.vertices = {
      build::DimVertex(kTrcRooms, 0, 0, 0),       build::DimVertex(kTrcRooms, 1024, 0, 0),
      build::DimVertex(kTrcRooms, 0, 0, 1024),    build::DimVertex(kTrcRooms, 0, -256, 0),
      build::DimVertex(kTrcRooms, 1024, -256, 0), build::DimVertex(kTrcRooms, 0, -256, 1024)};
  c.quads.clear();
  c.triangles = {{0, 1, 2, 3}, {2, 1, 0, 4}};
  // Each layer lists its vertices, quadrilaterals and triangles, in that order.
  c.layers = {{3, 0, 1}, {3, 0, 1}};
  const Room room = RoomsOf(plan).rooms.at(0);
  ASSERT_FALSE(room.damage) << room.damage->what();
  EXPECT_EQ(room.layers, 2);
  EXPECT_EQ(RoomSummary(room),
            "room 0: at 1024 2048, 6 vertices, 0 quads, 2 triangles, 1 static meshes, box 1024 "
            "2048 -256 0 2048 3072");
  // Corners 2, 1, 0 of the second layer become 5, 4, 3, because three vertices come before it. The
  // fourth corner of a triangle stays 0.
  EXPECT_EQ((std::array<int32_t, 4>{5, 4, 3, 0}), room.triangles[1].corner);
}

// Runs each kind of damage on room 0 in every format. The reader must not throw: it stores the
// error in the room, goes on to room 1 and the items, and keeps nothing in the damaged room that
// points outside it.
TEST(Rooms, ADamagedRoomIsMarkedWithWhatAndWhereAndTheOthersRead) {
  struct Case {
    const char* name;
    std::function<void(build::RoomContent&, bool trc)> damage;
    std::vector<std::string> message;  // pieces the message holds
  };
  const std::vector<Case> cases = {
      {"vertex count past the data",
       [](build::RoomContent& c, bool trc) {
         // In TRC these counts are given by layer, so the damage has to go there instead of into
         // the room's own count.
         if (trc) {
           c.layers = {{400, 1, 1}};
         } else {
           c.vertexCount = 400;
         }
       },
       {"room 0 at offset ", "400 vertices", "run past its data"}},
      {"quadrilateral count past the data",
       [](build::RoomContent& c, bool trc) {
         if (trc) {
           c.layers = {{4, 900, 1}};
         } else {
           c.quadCount = 900;
         }
       },
       {"room 0 at offset ", "run past its data"}},
      {"negative triangle count",
       [](build::RoomContent& c, bool) { c.triangleCount = -3; },
       {"room 0 at offset ", "count of triangles at offset ", "is -3"}},
      {"face naming a vertex the room lacks",
       [](build::RoomContent& c, bool) {
         // Corners 0, 1, 2 and 9, then texture 5; with four vertices the last valid corner is 3.
         c.quads[0] = {0, 1, 2, 9, 5};
       },
       {"room 0 at offset ", "quadrilateral 0 at offset ", "names vertex 9; the room has 4"}},
      {"sprite standing at a vertex the room lacks",
       [](build::RoomContent& c, bool) {
         // The first sprite is sound and the second stands at a missing vertex, so the message has
         // to name sprite 1, counting from 0.
         c.sprites = {{3, 3}, {7, 3}};
       },
       {"room 0 at offset ", "sprite 1 at offset ", "stands at vertex 7; the room has 4"}},
      {"instance of a static mesh the level lacks",
       [](build::RoomContent& c, bool) { c.statics[0].meshId = 99; },
       {"room 0 at offset ", "static mesh instance 0 at offset ", "names static mesh 99"}},
      {"portal opening into a room the level lacks",
       [](build::RoomContent& c, bool) {
         // Portal 0 opens into room 1, which exists; portal 1 opens into room 2, one past the
         // last. This also lets the check below tell a kept portal from a dropped one.
         c.portals = {{1, {1, 0, 0}, {}}, {2, {-1, 0, 0}, {}}};
       },
       {"room 0 at offset ", "its portal 1 at offset ",
        "opens into room 2; the level has 2 rooms"}},
  };
  for (const int32_t kind : build::kRoomKinds) {
    for (const Case& c : cases) {
      const bool trc = kind == kTrcRooms;
      // TRC counts are 16-bit, and its rooms hold no sprites.
      if (trc && (std::string(c.name) == "negative triangle count" ||
                  std::string(c.name).starts_with("sprite"))) {
        // The cases are skipped by the text of their names, so renaming one means changing the
        // condition too.
        continue;
      }
      SCOPED_TRACE(::testing::Message() << kind << ": " << c.name);
      // A fresh plan for each case, since the damage is written into it.
      build::RoomLevel plan = build::TwoRooms(kind);
      c.damage(*plan.rooms[0].content, trc);
      const LevelRooms level = RoomsOf(plan);
      ASSERT_EQ(level.rooms.size(), 2u);
      ASSERT_TRUE(level.rooms[0].damage);
      EXPECT_EQ(level.rooms[0].damage->kind(), ErrorKind::Range);
      const std::string message = level.rooms[0].damage->what();
      EXPECT_NE(message.find("rooms.lvl"), std::string::npos) << message;
      // The message is searched in pieces because the offsets between them differ from kind to
      // kind.
      for (const std::string& piece : c.message) {
        EXPECT_NE(message.find(piece), std::string::npos) << message;
      }
      // Room 1 comes after the damaged room, so a wrong count in room 0 must not shift where
      // reading goes on. Its three vertices are the same as in the undamaged plan.
      EXPECT_FALSE(level.rooms[1].damage);
      EXPECT_EQ(level.rooms[1].vertices.size(), 3u);
      // The portals before a damaged one are kept, and only those.
      for (const RoomPortal& portal : level.rooms[0].portals) EXPECT_LT(portal.room, 2);
      EXPECT_EQ(level.items.size(), 3u);
      // What the damaged room keeps is whole: every corner names a vertex it has.
      for (const auto* faces : {&level.rooms[0].quads, &level.rooms[0].triangles}) {
        for (const RoomFace& face : *faces) {
          // Goes only as far as the face's own corner count, so the unused fourth corner of a
          // triangle is not judged.
          for (int k = 0; k < face.corners(); ++k) {
            EXPECT_LT(face.corner[static_cast<size_t>(k)],
                      static_cast<int32_t>(level.rooms[0].vertices.size()));
          }
        }
      }
    }
  }
}

// Instances naming missing meshes among good ones are dropped together, the
// good ones kept in their order, and the room names the first that was dropped.
TEST(Rooms, InstancesOfMissingMeshesAreDroppedKeepingTheOthersInOrder) {
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    build::RoomLevel plan = build::TwoRooms(kind);
    std::vector<build::StaticInstance>& statics = plan.rooms[0].content->statics;
    const build::StaticInstance good = statics[0];
    statics.clear();
    // Good and missing meshes alternate, with 99 twice, so that both the order of the kept ones
    // and the count of the dropped ones are put to the test.
    for (const uint16_t id : {7, 99, 7, 98, 99, 7}) {
      statics.push_back(good);
      statics.back().meshId = id;
      // The new instance is already counted in size(), so x moves by 100 for the first and 600 for
      // the sixth. That marks each one's place and shows later which were kept.
      statics.back().x = good.x + 100 * static_cast<int32_t>(statics.size());
    }
    const LevelRooms level = RoomsOf(plan);
    const Room& room = level.rooms.at(0);
    ASSERT_EQ(room.statics.size(), 3u);
    const int32_t kept[] = {1, 3, 6};  // the places of the good ones, from 1
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(room.statics[i].meshId, 7);
      EXPECT_EQ(room.statics[i].x, good.x + 100 * kept[i]);
    }
    ASSERT_TRUE(room.damage);
    EXPECT_NE(std::string(room.damage->what()).find("static mesh instance 1 at offset "),
              std::string::npos)
        << room.damage->what();
    // Three instances are dropped, 99, 98 and 99 again: the first is named and the other two are
    // counted as instances, not as different IDs.
    EXPECT_NE(std::string(room.damage->what())
                  .find("names static mesh 99, which the level lacks, and 2 more instances name "
                        "static meshes it lacks"),
              std::string::npos)
        << room.damage->what();
  }
}

// The level has rooms but nothing built after its mesh pointers. Opening it still succeeds, and
// the missing part shows up only when the rooms are read.
TEST(Rooms, ALevelThatEndsAtItsPointersHasRoomsWithoutItems) {
  build::Level level;
  level.version = 45;
  level.palette = build::GradientPalette();
  level.rooms = build::TwoRooms(45).rooms;
  const LevelRooms rooms = ReadRooms(Open(build::BuildLevel(level)));
  EXPECT_EQ(rooms.rooms.size(), 2u);
  // The missing tail is an error of the level, kept apart from the damage of a single room, so the
  // rooms stay usable.
  EXPECT_TRUE(rooms.tailError);
  EXPECT_TRUE(rooms.items.empty());
  EXPECT_FALSE(rooms.rooms[0].damage);
}

TEST(Rooms, FileOpenReadsNoByteOfTheRoomsGeometry) {
  for (const int32_t kind : {32, 45, static_cast<int32_t>(0xFF180038)}) {
    SCOPED_TRACE(kind);
    // The same level with its rooms' geometry and instances left out: File/Open
    // reads the same bytes of both, and the rooms are read only when asked for.
    const build::RoomLevel full = build::TwoRooms(kind);
    build::RoomLevel bare = full;
    // The rooms themselves remain, so both files have the same number of them and differ only in
    // what the rooms contain.
    for (build::Room& room : bare.rooms) room.content.reset();
    // Hands back the counting origin along with the level, which reads through it, so bytes taken
    // later can be counted as well.
    auto opened = [](const build::RoomLevel& plan) {
      auto origin = std::make_shared<testing::CountingOrigin>(
          std::make_shared<MemoryOrigin>(build::BuildRoomLevel(plan)));
      LevelRead read =
          ReadLevel("rooms.lvl", origin, [](const std::string&, int32_t) { return 0; });
      EXPECT_TRUE(read.Complete());
      return std::make_pair(origin, std::move(read.level));
    };
    const auto [fullOrigin, fullLevel] = opened(full);
    const auto [bareOrigin, bareLevel] = opened(bare);
    // The files differ in size, so equal counts mean that opening skipped what the rooms contain.
    EXPECT_EQ(fullOrigin->count().bytes, bareOrigin->count().bytes);
    EXPECT_EQ(fullLevel.roomCount, 2);
    // Clears what opening had counted, so the check below sees only the bytes ReadRooms takes.
    fullOrigin->Reset();
    EXPECT_EQ(ReadRooms(fullLevel).rooms.at(0).vertices.size(), 4u);
    // Shows that the counter does notice room reads; without this, the equal counts above could
    // come from a counter that misses them.
    EXPECT_GT(fullOrigin->count().bytes, 0);
  }
}

}  // namespace
}  // namespace facetwell
