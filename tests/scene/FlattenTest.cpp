// What the views draw of a scene: the nodes drawn with the options of the
// view (a room or its alternate, the items standing in a room drawn),
// placed, lit and counted, each part keeping the node it came from.
#include "scene/Flatten.h"

#include <gtest/gtest.h>

#include <memory>

#include "level/LevelReader.h"
#include "level/Objects.h"
#include "scene/SceneBuild.h"
#include "tests/scene/OpenedRooms.h"
#include "tools/RoomLevel.h"

namespace facetwell {
namespace {

using Opened = testing::OpenedRooms;
using testing::ExpectAt;

Opened Open(const build::RoomLevel& plan) { return testing::OpenRooms(plan); }

// Room 1 stands in for room 0. Drawn with the originals: room 0, its
// sprite, its instance, the model and the sprite of the items inside it;
// with the alternates: room 1 in its place, the items inside it still.
TEST(Flatten, TheWholeLevelDrawsARoomOrItsAlternateAndTheItemsStandingInWhatIsDrawn) {
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    const Opened opened = Open(build::TwoRooms(kind));
    const Scene scene = SceneOfLevel(opened.rooms, opened.level, opened.objects);
    struct Case {
      bool alternates;
      int32_t room;  // the room drawn
      size_t parts;  // the room's own, the instance's (room 0 only), the item's model
      size_t roomVertices;
    };
    for (const Case& c : {Case{false, 0, 3, 4}, Case{true, 1, 2, 3}}) {
      SCOPED_TRACE(c.alternates);
      const FlatScene flat = Flatten(scene, {c.alternates});
      const AssembledObject& object = flat.object;
      ASSERT_TRUE(object.Complete()) << object.error->what();
      EXPECT_EQ(flat.order, DrawOrder::kDepthBuffer);
      EXPECT_EQ(flat.counts.rooms, 1);
      EXPECT_EQ(flat.counts.items, 1);
      EXPECT_EQ(flat.counts.sprites, 1);
      EXPECT_EQ(flat.counts.itemsOutside, 1);
      ASSERT_EQ(object.parts.size(), c.parts);
      EXPECT_EQ(object.parts[0].room, c.room);
      EXPECT_EQ(object.parts[0].vertexCount, static_cast<int32_t>(c.roomVertices));
      // The item's model, lit by the item, where the item stands.
      const ObjectPart& model = object.parts.back();
      EXPECT_EQ(scene.nodes.at(static_cast<size_t>(model.node)).kind, NodeKind::kPart);
      ExpectAt(object.vertices.at(static_cast<size_t>(model.firstVertex) + 1), 1536, -256, 2560);
      ASSERT_EQ(flat.light.size(), object.vertices.size());
      EXPECT_EQ(flat.light.at(static_cast<size_t>(model.firstVertex)), (RoomLight{1, 1, 1}));
      // Room 0's own sprite at its vertex 3 (not in TRC levels), then the
      // item's at a vertex of its own at the item's place.
      const bool roomSprite = !c.alternates && kind != build::kTrcRooms;
      ASSERT_EQ(flat.sprites.size(), roomSprite ? 2u : 1u);
      if (roomSprite) {
        EXPECT_EQ(flat.sprites[0].vertex, 3);
      }
      const PlacedSprite& item = flat.sprites.back();
      ExpectAt(object.vertices.at(static_cast<size_t>(item.vertex)), 2048, 0, 3072);
      EXPECT_EQ(item.vertex, static_cast<int32_t>(object.vertices.size()) - 1);
      // Every face's part names a node that draws; every node drawn is one
      // the options show.
      for (const ObjectFace& face : object.faces) {
        const ObjectPart& part = object.parts.at(static_cast<size_t>(face.part));
        const SceneNode& node = scene.nodes.at(static_cast<size_t>(part.node));
        EXPECT_GE(node.shape, 0);
        EXPECT_TRUE(node.drawn[c.alternates ? 1 : 0]);
      }
    }
  }
}

// A room alone is drawn whatever it is: an alternate, or damaged as far as
// it was read; a damaged room is left out of the whole level.
TEST(Flatten, ARoomAloneIsDrawnAsItIsADamagedOneLeftOutOfTheWholeLevel) {
  const Opened opened = Open(build::TwoRooms(45));
  const FlatScene alternate =
      Flatten(SceneOfRoom(opened.rooms, opened.rooms.rooms.at(1), opened.level));
  ASSERT_EQ(alternate.object.parts.size(), 1u);
  EXPECT_EQ(alternate.object.parts[0].room, 1);

  LevelRooms damaged = opened.rooms;
  damaged.rooms[0].damage = RangeError("room 0 is damaged");
  const Scene level = SceneOfLevel(damaged, opened.level, opened.objects);
  const FlatScene whole = Flatten(level);
  EXPECT_EQ(whole.counts.rooms, 0);
  EXPECT_TRUE(whole.object.parts.empty());
  EXPECT_EQ(whole.counts.itemsOutside, 3);  // room 1 is drawn only in room 0's place
  EXPECT_EQ(Flatten(SceneOfRoom(damaged, damaged.rooms[0], opened.level)).object.parts.size(), 2u);
}

}  // namespace
}  // namespace facetwell
