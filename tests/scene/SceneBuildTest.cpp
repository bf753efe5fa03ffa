// The scenes the views draw and the exports write: a room as its own node
// with its sprites and its instances placed and turned, the whole level with
// every room (alternates marked) and every item, each static mesh and model
// made once and shared, a mesh and an object flattened to exactly what the
// views drew of them before there was a scene.
#include "scene/SceneBuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "level/LevelLayout.h"
#include "level/LevelReader.h"
#include "level/Objects.h"
#include "mesh/MeshSelection.h"
#include "mesh/MeshShape.h"
#include "scene/Flatten.h"
#include "tests/scene/OpenedRooms.h"
#include "tests/support/ObjectLevel.h"
#include "tests/support/PlayerLevel.h"
#include "tools/RoomLevel.h"

namespace facetwell {
namespace {

using Opened = testing::OpenedRooms;
using testing::ExpectAt;

Opened Open(const build::RoomLevel& plan) { return testing::OpenRooms(plan); }

TEST(SceneBuild, ARoomIsItsFacesThenEachInstancePlacedAndTurnedInEveryKind) {
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    const Opened opened = Open(build::TwoRooms(kind));
    const Scene scene = SceneOfRoom(opened.rooms, opened.rooms.rooms.at(0), opened.level);
    EXPECT_EQ(scene.order, DrawOrder::kDepthBuffer);
    const FlatScene geometry = Flatten(scene);
    const AssembledObject& object = geometry.object;
    ASSERT_TRUE(object.Complete()) << object.error->what();
    ASSERT_EQ(object.parts.size(), 2u);
    EXPECT_EQ(object.parts[0].meshNumber, -1);
    EXPECT_EQ(object.parts[0].room, 0);  // how messages name its faces' part
    EXPECT_EQ(object.parts[1].meshNumber, 0);
    EXPECT_EQ(object.parts[1].room, -1);
    ASSERT_EQ(object.vertices.size(), 6u);
    ASSERT_EQ(geometry.light.size(), object.vertices.size());
    ExpectAt(object.vertices[1], 2048, 0, 2048);
    // The marker (100, 0, 0) turned a quarter about y lies at (0, 0, -100)
    // from the instance's place (1536, -256, 2560); the origin at the place.
    ExpectAt(object.vertices[4], 1536, -256, 2460);
    ExpectAt(object.vertices[5], 1536, -256, 2560);
    EXPECT_EQ(geometry.light[4], opened.rooms.rooms[0].statics[0].light);

    ASSERT_EQ(object.faces.size(), 3u);
    EXPECT_EQ(object.faces[0].kind, kRect1);
    EXPECT_EQ(object.faces[0].surface, 5);
    EXPECT_EQ(object.faces[1].kind, kTri1);
    EXPECT_EQ(object.faces[1].surface, 3);
    EXPECT_EQ(object.faces[2].part, 1);
    EXPECT_FALSE(object.faces[2].twoSided);  // a mesh's faces have one side
    EXPECT_EQ((std::array<int32_t, 3>{object.faces[2].corner[0], object.faces[2].corner[1],
                                      object.faces[2].corner[2]}),
              (std::array<int32_t, 3>{5, 4, 5}));
    // Each part and sprite keeps the node it was drawn from.
    EXPECT_EQ(scene.nodes.at(static_cast<size_t>(object.parts[0].node)).kind, NodeKind::kRoom);
    EXPECT_EQ(scene.nodes.at(static_cast<size_t>(object.parts[1].node)).kind,
              NodeKind::kStaticInstance);
    for (const PlacedSprite& sprite : geometry.sprites) {
      EXPECT_EQ(scene.nodes.at(static_cast<size_t>(sprite.node)).kind, NodeKind::kSprite);
    }
  }
}

TEST(SceneBuild, TheWholeLevelHoldsEveryRoomAndItemAndSharesWhatItPlacesMoreThanOnce) {
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    build::RoomLevel plan = build::TwoRooms(kind);
    // A second instance of static mesh 7 in room 0.
    build::StaticInstance second = plan.rooms[0].content->statics.at(0);
    second.x += 256;
    plan.rooms[0].content->statics.push_back(second);
    const Opened opened = Open(plan);
    const Scene scene = SceneOfLevel(opened.rooms, opened.level, opened.objects);
    ASSERT_FALSE(scene.error) << scene.error->what();
    std::vector<const SceneNode*> rooms, instances, items, sprites;
    for (const SceneNode& node : scene.nodes) {
      if (node.kind == NodeKind::kRoom || node.kind == NodeKind::kAlternateRoom) {
        rooms.push_back(&node);
      }
      if (node.kind == NodeKind::kStaticInstance) instances.push_back(&node);
      if (node.item >= 0) items.push_back(&node);
      if (node.kind == NodeKind::kSprite) sprites.push_back(&node);
    }
    // Both rooms, the second marked as the first one's alternate.
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0]->kind, NodeKind::kRoom);
    EXPECT_EQ(rooms[0]->alternate, 1);
    EXPECT_EQ(rooms[1]->kind, NodeKind::kAlternateRoom);
    EXPECT_EQ(rooms[1]->alternateOf, 0);
    EXPECT_EQ(rooms[0]->drawn, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(rooms[1]->drawn, (std::array<bool, 2>{false, true}));
    // The two instances share one shape, children of room 0.
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_EQ(instances[0]->shape, instances[1]->shape);
    EXPECT_EQ(scene.nodes.at(static_cast<size_t>(instances[0]->parent)).name, "room 0");
    EXPECT_EQ(instances[0]->room, 0);
    // Every item, the one outside every room too; both items of model 0
    // place the parts of one shape.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->name, "item 0 (model 0)");
    EXPECT_EQ(items[0]->standsIn, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(items[1]->kind, NodeKind::kSprite);
    EXPECT_TRUE(items[1]->sprite.has_value());
    EXPECT_TRUE(items[2]->standsIn.empty());
    std::set<int32_t> itemShapes;
    for (const SceneNode& node : scene.nodes) {
      if (node.kind == NodeKind::kPart) itemShapes.insert(node.shape);
    }
    EXPECT_EQ(itemShapes.size(), 1u);
    // Room 0's sprite (none in a TRC room) stands at its vertex 3.
    const size_t own = kind == build::kTrcRooms ? 0 : 1;
    ASSERT_EQ(sprites.size(), own + 1);
    if (own == 1) {
      EXPECT_EQ(sprites[0]->anchor, 3);
      EXPECT_EQ(sprites[0]->room, 0);
      EXPECT_EQ(sprites[0]->drawn, rooms[0]->drawn);
    }
    // A part of an item stands where the item places the model: model 0 is
    // one part at its origin, item 0 at (1536, -256, 2560).
    for (const SceneNode& node : scene.nodes) {
      if (node.kind != NodeKind::kPart ||
          scene.nodes.at(static_cast<size_t>(node.parent)).item != 0) {
        continue;
      }
      EXPECT_NEAR(node.placement[0][3], 1536, 1e-6);
      EXPECT_NEAR(node.placement[1][3], -256, 1e-6);
      EXPECT_NEAR(node.placement[2][3], 2560, 1e-6);
    }
  }
}

TEST(SceneBuild, InstanceTurnsFollowTheVerticalAxisInSixtyFiveThousandthsOfATurn) {
  struct Case {
    uint16_t rotation;
    float x, z;  // where (100, 0, 0) goes
  };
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
    EXPECT_NEAR(m[0][0] * 100 + m[0][3], 10 + c.x, 1e-3);
    EXPECT_NEAR(m[1][0] * 100 + m[1][3], 20, 1e-3);
    EXPECT_NEAR(m[2][0] * 100 + m[2][3], 30 + c.z, 1e-3);
  }
}

TEST(SceneBuild, AnInstanceWhoseMeshCannotBeDecodedKeepsWhatCameBefore) {
  build::RoomLevel plan = build::TwoRooms(45);
  plan.staticMeshes[0].mesh = 40;  // no such mesh pointer
  const Opened opened = Open(plan);
  const FlatScene geometry =
      Flatten(SceneOfRoom(opened.rooms, opened.rooms.rooms.at(0), opened.level));
  ASSERT_FALSE(geometry.object.Complete());
  const std::string message = geometry.object.error->what();
  EXPECT_NE(message.find("rooms.lvl: room 0, static instance 0 (static mesh 7)"), std::string::npos)
      << message;
  EXPECT_NE(message.find("its mesh 40 lies past the mesh pointers (1)"), std::string::npos)
      << message;
  EXPECT_EQ(geometry.object.parts.size(), 1u);
  EXPECT_EQ(geometry.object.vertices.size(), 4u);
  EXPECT_EQ(geometry.light.size(), 4u);
}

void ExpectSameObject(const AssembledObject& flat, const AssembledObject& assembled) {
  ASSERT_EQ(flat.vertices.size(), assembled.vertices.size());
  for (size_t v = 0; v < flat.vertices.size(); ++v) {
    // Exactly: the pictures are drawn from these.
    EXPECT_EQ(flat.vertices[v].x, assembled.vertices[v].x) << v;
    EXPECT_EQ(flat.vertices[v].y, assembled.vertices[v].y) << v;
    EXPECT_EQ(flat.vertices[v].z, assembled.vertices[v].z) << v;
  }
  ASSERT_EQ(flat.faces.size(), assembled.faces.size());
  for (size_t f = 0; f < flat.faces.size(); ++f) {
    EXPECT_EQ(flat.faces[f].kind, assembled.faces[f].kind);
    EXPECT_EQ(flat.faces[f].corner, assembled.faces[f].corner);
    EXPECT_EQ(flat.faces[f].surface, assembled.faces[f].surface);
    EXPECT_EQ(flat.faces[f].part, assembled.faces[f].part);
    EXPECT_EQ(flat.faces[f].number, assembled.faces[f].number);
  }
  ASSERT_EQ(flat.parts.size(), assembled.parts.size());
  for (size_t p = 0; p < flat.parts.size(); ++p) {
    const ObjectPart& a = flat.parts[p];
    const ObjectPart& b = assembled.parts[p];
    EXPECT_EQ(a.meshNumber, b.meshNumber);
    EXPECT_EQ(a.meshOffset, b.meshOffset);
    EXPECT_EQ(a.parent, b.parent);
    EXPECT_EQ(a.offset, b.offset);
    EXPECT_EQ(a.angles, b.angles);
    EXPECT_EQ(a.matrix, b.matrix);
    EXPECT_EQ(a.firstVertex, b.firstVertex);
    EXPECT_EQ(a.vertexCount, b.vertexCount);
    EXPECT_EQ(a.firstFace, b.firstFace);
    EXPECT_EQ(a.faceCount, b.faceCount);
    EXPECT_EQ(a.role, b.role);
    EXPECT_EQ(a.roleIndex, b.roleIndex);
    EXPECT_EQ(a.fromModel, b.fromModel);
    EXPECT_EQ(a.welded, b.welded);
    EXPECT_EQ(a.node, static_cast<int32_t>(p));
  }
  EXPECT_EQ(flat.error.has_value(), assembled.error.has_value());
  if (flat.error && assembled.error) {
    EXPECT_EQ(std::string(flat.error->what()), assembled.error->what());
  }
}

// An object flattened is the object assembled, to the bit, in its rest pose
// and posed, damaged or whole; a mesh flattened is its decoded shape.
TEST(SceneBuild, AnObjectOrAMeshFlattenedIsWhatTheViewsDrewOfItBefore) {
  for (const int32_t version : {32, 45, static_cast<int32_t>(0xFF180038)}) {
    SCOPED_TRACE(version);
    const LevelRead read = testing::ReadBuiltLevel(
        testing::ObjectLevelBytes(version, testing::PoseMeshes(), testing::PoseTail(version)));
    ASSERT_TRUE(read.Complete());
    const LevelData& level = read.level;
    const LevelObjects objects = ReadObjects(level);
    ASSERT_FALSE(objects.list.empty());
    ObjectPose pose;
    pose.rootOffset = {10.5, -20, 7};
    pose.rotations = {PoseMatrix({0, 0, 0}, {1024, 0, 0}), PoseMatrix({0, 0, 0}, {0, 512, 99})};
    pose.angles = {{1024, 0, 0}, {0, 512, 99}};
    for (const ObjectEntry& entry : objects.list) {
      SCOPED_TRACE(entry.label);
      const Scene scene = SceneOfObject(objects, entry, level);
      EXPECT_EQ(scene.order, DrawOrder::kFarToNear);
      ExpectSameObject(Flatten(scene).object, AssembleObject(objects, entry, level));
      ExpectSameObject(Flatten(SceneOfObject(objects, entry, level, &pose)).object,
                       AssembleObject(objects, entry, level, &pose));
    }
    for (int i = 0; i < level.MeshPointerCount; ++i) {
      CurrentMesh mesh;
      try {
        DecodeMesh(i, level, mesh);
      } catch (const RunError&) {
        continue;
      }
      const MeshShape shape = ShapeOfMesh(mesh, i);
      const FlatScene flat = Flatten(SceneOfMesh(mesh, i));
      ASSERT_TRUE(flat.mesh.has_value());
      EXPECT_EQ(flat.mesh->vertexCount, shape.limits.vertexCount);
      EXPECT_EQ(flat.mesh->faceCounts, shape.limits.faceCounts);
      EXPECT_EQ(flat.object.vertices.size(), shape.vertices.size());  // every slot
      ASSERT_EQ(flat.object.faces.size(), shape.faces.size());
      ASSERT_EQ(flat.object.parts.size(), 1u);
      EXPECT_EQ(flat.object.parts[0].vertexCount, shape.parts[0].vertexCount);
      EXPECT_TRUE(flat.light.empty());
    }
  }
}

// The player's scene, its joints welded and its hair hanging, flattened is
// the player assembled, at rest and with a knee bent; its joint and hair
// nodes say what they are; with every welded vertex put into its own node's
// frame (as a file of one frame per mesh needs it) it draws the same.
TEST(SceneBuild, ThePlayersSceneIsThePlayerAssembledAndItsJointsKeepTheirPlaceInOneFrame) {
  for (const testing::PlayerKind& kind : testing::PlayerKinds()) {
    SCOPED_TRACE(kind.name);
    const LevelRead read = testing::ReadBuiltLevel(testing::PlayerLevelBytes(kind));
    ASSERT_TRUE(read.Complete());
    const LevelObjects objects = ReadObjects(read.level);
    const ObjectEntry& player = *FindObject(objects, ObjectKind::kModel, 0);
    ObjectPose bent;
    bent.rotations.assign(testing::kPlayerParts, IdentityMatrix());
    bent.angles.assign(testing::kPlayerParts, {0, 0, 0});
    bent.rotations[2] = PoseMatrix({0, 0, 0}, {1024, 0, 0});
    const std::array<const ObjectPose*, 2> poses = {nullptr, &bent};
    for (const ObjectPose* pose : poses) {
      const Scene scene = SceneOfObject(objects, player, read.level, pose);
      const FlatScene flat = Flatten(scene);
      ExpectSameObject(flat.object, AssembleObject(objects, player, read.level, pose));
      const FlatScene inPlace = Flatten(WithFollowersInPlace(scene));
      ASSERT_EQ(inPlace.object.vertices.size(), flat.object.vertices.size());
      for (size_t v = 0; v < flat.object.vertices.size(); ++v) {
        ExpectAt(inPlace.object.vertices[v], flat.object.vertices[v].x, flat.object.vertices[v].y,
                 flat.object.vertices[v].z);
      }
    }
    const Scene scene = SceneOfObject(objects, player, read.level);
    const auto count = [&](NodeKind kind) {
      return std::count_if(scene.nodes.begin(), scene.nodes.end(),
                           [&](const SceneNode& n) { return n.kind == kind; });
    };
    const PlayerLayout layout = LayoutOf(kind.level).player;
    EXPECT_EQ(count(NodeKind::kPart), testing::kPlayerParts);
    EXPECT_EQ(count(NodeKind::kJoint), layout.jointModel >= 0 ? testing::kPlayerParts - 1 : 0);
    EXPECT_EQ(count(NodeKind::kHair), layout.hairModel >= 0 ? testing::kHairMeshes : 0);
  }
}

// A player item of the whole level is drawn as the player is: its joints
// follow the parts of that item.
TEST(SceneBuild, APlayerItemInTheWholeLevelIsDrawnAsThePlayer) {
  const testing::PlayerKind& kind = testing::PlayerKinds().at(3);  // F4
  const LevelRead read = testing::ReadBuiltLevel(testing::PlayerLevelBytes(kind));
  ASSERT_TRUE(read.Complete());
  const LevelObjects objects = ReadObjects(read.level);
  LevelRooms rooms;
  rooms.version = read.level.version;
  Room room;
  room.x = 0;
  room.z = 0;
  room.yTop = -1024;
  room.yBottom = 4096;
  room.sectorsX = room.sectorsZ = 4;
  rooms.rooms = {room};
  Item item;
  item.modelId = 0;
  item.x = item.z = 2048;
  item.angle = 16384;
  rooms.items = {item};
  const FlatScene level = Flatten(SceneOfLevel(rooms, read.level, objects));
  ASSERT_TRUE(level.object.Complete()) << level.object.error->what();
  EXPECT_EQ(level.counts.items, 1);
  const AssembledObject alone =
      AssembleObject(objects, *FindObject(objects, ObjectKind::kModel, 0), read.level);
  // The room's own part (no vertices), then the player's parts, joints and hair.
  ASSERT_EQ(level.object.parts.size(), 1 + alone.parts.size());
  ASSERT_EQ(level.object.vertices.size(), alone.vertices.size());
  const PartMatrix place = InstanceMatrix({2048, 0, 2048, 16384});
  for (size_t v = 0; v < alone.vertices.size(); ++v) {
    const ObjectVertex want = PlacedVertex(place, alone.vertices[v]);
    ExpectAt(level.object.vertices[v], want.x, want.y, want.z);
  }
}

}  // namespace
}  // namespace facetwell
