// A room as the plain data of an assembled object: its own faces as part 0,
// each static instance's mesh placed by (x, y, z) + Ry(a) as a part of its own,
// a light per vertex.
#include "mesh/RoomGeometry.h"

#include <gtest/gtest.h>

#include <memory>

#include "level/LevelReader.h"
#include "level/Objects.h"
#include "tools/RoomLevel.h"

namespace facetwell {
namespace {

// Builds small levels in memory, reads them back through the real reader and checks the geometry
// assembled from them. Each test but the one on turns starts from a plan, passes it through Open,
// and hands the resulting level and rooms to the builder. The vertices, lights, faces and parts of
// the result are parallel or index into one another, so the tests check their sizes before their
// contents. The turn test calls InstanceMatrix directly, with no level at all.
struct Opened {
  LevelData level;
  LevelRooms rooms;
};

Opened Open(const build::RoomLevel& plan) {
  LevelRead read =
      ReadLevel("rooms.lvl", std::make_shared<MemoryOrigin>(build::BuildRoomLevel(plan)),
                [](const std::string&, int32_t) { return 0; });
  EXPECT_TRUE(read.Complete());
  // The level is moved out first and the rooms are read from its new home, since read.level is
  // moved-from after this line.
  Opened opened{std::move(read.level), {}};
  opened.rooms = ReadRooms(opened.level);
  return opened;
}

// The tolerance is needed because a quarter turn in floating point leaves tiny remainders where
// exact arithmetic gives 0.
void ExpectAt(const ObjectVertex& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-3);
  EXPECT_NEAR(v.y, y, 1e-3);
  EXPECT_NEAR(v.z, z, 1e-3);
}

TEST(RoomGeometry, TheRoomsFacesThenEachInstancePlacedAndTurnedInEveryKind) {
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    const Opened opened = Open(build::TwoRooms(kind));
    const RoomGeometry geometry =
        BuildRoomGeometry(opened.rooms, opened.rooms.rooms.at(0), opened.level);
    const AssembledObject& object = geometry.object;
    ASSERT_TRUE(object.Complete()) << object.error->what();
    ASSERT_EQ(object.parts.size(), 2u);
    EXPECT_EQ(object.parts[0].meshNumber, -1);
    EXPECT_EQ(object.parts[0].room, 0);  // how messages name its faces' part
    EXPECT_EQ(object.parts[1].meshNumber, 0);
    EXPECT_EQ(object.parts[1].room, -1);
    // Four vertices of the room's own, then two of the instance's mesh, which therefore start at
    // index 4.
    ASSERT_EQ(object.vertices.size(), 6u);
    ASSERT_EQ(geometry.light.size(), object.vertices.size());
    ASSERT_EQ(geometry.doubleSided.size(), object.faces.size());
    ExpectAt(object.vertices[1], 2048, 0, 2048);
    // The marker (100, 0, 0) turned a quarter about y lies at (0, 0, -100)
    // from the instance's place (1536, -256, 2560); the origin at the place.
    ExpectAt(object.vertices[4], 1536, -256, 2460);
    ExpectAt(object.vertices[5], 1536, -256, 2560);
    // A vertex of the instance takes the light stored with the instance.
    EXPECT_EQ(geometry.light[4], opened.rooms.rooms[0].statics[0].light);

    ASSERT_EQ(object.faces.size(), 3u);
    EXPECT_EQ(object.faces[0].kind, kRect1);
    EXPECT_EQ(object.faces[0].surface, 5);
    EXPECT_EQ(object.faces[1].kind, kTri1);
    EXPECT_EQ(object.faces[1].surface, 3);
    EXPECT_EQ(object.faces[2].part, 1);
    // The mesh's own corners 1, 0, 1 are shifted by the four room vertices before them: 1 + 4, 0 +
    // 4, 1 + 4.
    EXPECT_EQ((std::array<int32_t, 3>{object.faces[2].corner[0], object.faces[2].corner[1],
                                      object.faces[2].corner[2]}),
              (std::array<int32_t, 3>{5, 4, 5}));
  }
}

TEST(RoomGeometry, TheWholeLevelStandsSpritesAtRoomVerticesAndAtTheirItemsPlaces) {
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    const Opened opened = Open(build::TwoRooms(kind));
    const LevelObjects objects = ReadObjects(opened.level);
    const LevelGeometry whole = BuildLevelGeometry(opened.rooms, opened.level, objects, false);
    const RoomGeometry& geometry = whole.geometry;
    ASSERT_TRUE(geometry.object.Complete()) << geometry.object.error->what();
    // Stays 1 even where the list below holds two, so the room's own sprite isn't counted here.
    EXPECT_EQ(whole.sprites, 1);
    EXPECT_EQ(whole.itemsOutside, 1);
    // Room 0's own sprite (none in a TRC room) at its vertex 3, then the
    // item's, at a vertex of its own at the item's place, lit as it is.
    const size_t own = kind == build::kTrcRooms ? 0 : 1;
    ASSERT_EQ(geometry.sprites.size(), own + 1);
    if (own == 1) ExpectAt(geometry.object.vertices[3], 1024, -512, 3072);
    const PlacedSprite& item = geometry.sprites.back();
    // The cast turns a negative index into a huge one, so this one check guards both ends before
    // the index is used.
    ASSERT_LT(static_cast<size_t>(item.vertex), geometry.object.vertices.size());
    ExpectAt(geometry.object.vertices[static_cast<size_t>(item.vertex)], 2048, 0, 3072);
    EXPECT_EQ(geometry.light.size(), geometry.object.vertices.size());
    for (const PlacedSprite& sprite : geometry.sprites) {
      // The rectangle is centred across its vertex, 128 to either side, with its bottom edge level
      // with it.
      EXPECT_EQ((std::array<int, 4>{sprite.texture.left, sprite.texture.top, sprite.texture.right,
                                    sprite.texture.bottom}),
                (std::array<int, 4>{-128, -256, 128, 0}));
    }
  }
}

TEST(RoomGeometry, InstanceTurnsFollowTheVerticalAxisInSixtyFiveThousandthsOfATurn) {
  struct Case {
    uint16_t rotation;
    float x, z;  // where (100, 0, 0) goes
  };
  // A full turn is 65536, so 16384 is a quarter; 8192 is an eighth, giving 100 * cos 45° = 70.7107
  // on both axes.
  const Case cases[] = {{0, 100, 0},
                        {16384, 0, -100},
                        {32768, -100, 0},
                        {49152, 0, 100},
                        {8192, 70.7107f, -70.7107f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    StaticInstance instance;
    instance.x = 10;
    instance.y = 20;
    instance.z = 30;
    instance.rotation = c.rotation;
    const PartMatrix m = InstanceMatrix(instance);
    // With y and z of the point at 0, only column 0 and the translation in column 3 contribute.
    EXPECT_NEAR(m[0][0] * 100 + m[0][3], 10 + c.x, 1e-3);
    EXPECT_NEAR(m[1][0] * 100 + m[1][3], 20, 1e-3);
    EXPECT_NEAR(m[2][0] * 100 + m[2][3], 30 + c.z, 1e-3);
  }
}

TEST(RoomGeometry, AnInstanceWhoseMeshCannotBeDecodedKeepsWhatCameBefore) {
  build::RoomLevel plan = build::TwoRooms(45);
  // Open still expects a complete read: the bad reference comes to light only when the geometry is
  // built.
  plan.staticMeshes[0].mesh = 40;  // no such mesh pointer
  const Opened opened = Open(plan);
  const RoomGeometry geometry =
      BuildRoomGeometry(opened.rooms, opened.rooms.rooms.at(0), opened.level);
  // Must stop the test on failure, as the next line dereferences the error.
  ASSERT_FALSE(geometry.object.Complete());
  const std::string message = geometry.object.error->what();
  EXPECT_NE(message.find("rooms.lvl: room 0, static instance 0 (static mesh 7)"), std::string::npos)
      << message;
  EXPECT_NE(message.find("its mesh 40 lies past the mesh pointers (1)"), std::string::npos)
      << message;
  // Only the room's part remains, with its four vertices and their lights; the failed instance
  // leaves no partial entries behind.
  EXPECT_EQ(geometry.object.parts.size(), 1u);
  EXPECT_EQ(geometry.object.vertices.size(), 4u);
  EXPECT_EQ(geometry.light.size(), 4u);
}

}  // namespace
}  // namespace facetwell
