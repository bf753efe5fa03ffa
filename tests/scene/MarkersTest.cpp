// The markers of what a level says beside its geometry, as scene nodes: which
// of them each choice adds, under which room's node, where they stand and in
// which colour; taken away again whole; and the looks (a marker's colour, a
// water room's tint) the flattening gives each part.
#include "scene/Markers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scene/Flatten.h"
#include "scene/SceneBuild.h"

namespace facetwell {
namespace {

// Two rooms side by side along x: room 0 (3 × 2 sectors, its floor 512
// above the origin) with a portal into room 1 (2 × 2 sectors, under water).
struct Level {
  Level() {
    Room first;
    first.index = 0;
    first.sectorsX = 3;
    first.sectorsZ = 2;
    first.yTop = -2048;
    first.yBottom = 0;
    RoomPortal portal;
    portal.room = 1;
    portal.normal = {-1, 0, 0};
    portal.corners = {{{3072, -1024, 0}, {3072, -1024, 2048}, {3072, 0, 2048}, {3072, 0, 0}}};
    first.portals.push_back(portal);
    Room second;
    second.index = 1;
    second.x = 3072;
    second.sectorsX = 2;
    second.sectorsZ = 2;
    second.yTop = -2048;
    second.yBottom = 512;
    second.flags = kWaterRoomFlag;
    rooms.rooms = {first, second};

    logic.rooms.resize(2);
    Sector raised;
    raised.floor = -2;
    logic.rooms[0].sectors.assign(6, raised);
    logic.rooms[1].sectors.assign(4, Sector{});
    RoomLightSource point;
    point.x = 512, point.y = -1024, point.z = 512;
    point.colour = {1.0f, 0.5f, 0.0f};
    RoomLightSource spot = point;
    spot.kind = LightKind::kSpot;
    spot.x = 1536;
    spot.direction = {0, 1, 0};
    RoomLightSource sun;
    sun.kind = LightKind::kSun;
    sun.x = 3500, sun.y = -1500, sun.z = 1000;
    logic.rooms[0].lights = {point, spot};
    logic.rooms[1].lights = {sun};

    Trigger onSwitch;
    onSwitch.type = static_cast<uint8_t>(TriggerType::kSwitch);
    onSwitch.item = 3;
    onSwitch.steps = {TriggerStep{}};
    Trigger secret;
    secret.steps = {TriggerStep{}, TriggerStep{static_cast<uint8_t>(TriggerAction::kSecret), 2}};
    FloorList slanted;
    slanted.floorSlant = std::array<int8_t, 2>{2, 0};
    slanted.trigger = secret;
    FloorList plain;
    plain.trigger = onSwitch;
    FloorList portalOnly;
    portalOnly.portalRoom = 1;
    logic.floors = {{0, 1, 1, plain}, {0, 2, 0, portalOnly}, {1, 0, 1, slanted}};

    logic.cameras = {Camera{1024, -512, 1024, 0}, Camera{3500, -100, 500, 8}};
    logic.cameras[1].sink = true;  // its room word is the current's strength
    logic.sounds = {SoundSource{4000, -200, 1000, 15}, SoundSource{-5000, 0, 0, 3}};
    FlybyCamera later;
    later.position = {2000, -800, 1500};
    later.index = 1;
    FlybyCamera first_;
    first_.position = {500, -800, 1500};
    first_.target = {500, -800, 5000};
    logic.flybys = {later, first_};

    // The scene's own nodes: the two rooms.
    for (int32_t r = 0; r < 2; ++r) {
      SceneNode node;
      node.kind = NodeKind::kRoom;
      node.name = Cat("room ", r);
      node.room = node.index = r;
      scene.Add(node);
    }
  }
  LevelRooms rooms;
  LevelLogic logic;
  Scene scene;
};

std::vector<std::string> MarkerNames(const Scene& scene) {
  std::vector<std::string> names;
  for (const SceneNode& node : scene.nodes) {
    if (node.kind == NodeKind::kMarker) names.push_back(node.name);
  }
  return names;
}

const SceneNode& Named(const Scene& scene, const std::string& name) {
  const auto found = std::find_if(scene.nodes.begin(), scene.nodes.end(),
                                  [&](const SceneNode& n) { return n.name == name; });
  EXPECT_NE(found, scene.nodes.end()) << name;
  return *found;
}

// The placed vertices of a node's shape.
std::vector<ObjectVertex> Placed(const Scene& scene, const SceneNode& node) {
  std::vector<ObjectVertex> placed;
  for (const ObjectVertex& v : scene.shapes.at(static_cast<size_t>(node.shape)).vertices) {
    const PartMatrix& m = node.placement;
    placed.push_back({static_cast<float>(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3]),
                      static_cast<float>(m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3]),
                      static_cast<float>(m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3])});
  }
  return placed;
}

// Each choice adds its own markers, each under its room's node (a sink in
// the room it stands in, its room word being its strength; a sound source
// in no room a root), for the whole level or one room.
TEST(Markers, EachChoiceAddsItsMarkersUnderTheirRooms) {
  struct Case {
    const char* what;
    MarkerChoice choice;
    int32_t onlyRoom;
    std::vector<std::string> names;
    std::vector<int32_t> rooms;  // the room each stands under; -1 a root
  };
  const std::vector<Case> cases = {
      {"lights",
       {.lights = true},
       -1,
       {"light 0 in room 0", "light 1 in room 0", "light 0 in room 1"},
       {0, 0, 1}},
      {"cameras", {.cameras = true}, -1, {"camera 0", "sink 1"}, {0, 1}},
      {"sounds", {.sounds = true}, -1, {"sound source 0", "sound source 1"}, {1, -1}},
      {"flybys in index order",
       {.flybys = true},
       -1,
       {"flyby 0.0", "flyby 0.0 path", "flyby 0.1"},
       {0, 0, 0}},
      {"triggers, not the sector with a portal only",
       {.triggers = true},
       -1,
       {"trigger in room 0 sector 1 1", "trigger in room 1 sector 0 1"},
       {0, 1}},
      {"portals", {.portals = true}, -1, {"portal of room 0 to room 1"}, {0}},
      {"everything of room 1",
       {true, true, true, true, true, true},
       1,
       {"trigger in room 1 sector 0 1", "light 0 in room 1", "sink 1", "sound source 0"},
       {1, 1, 1, 1}},
      {"nothing", {}, -1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level level;
    AddMarkers(level.scene, level.rooms, level.logic, c.choice, c.onlyRoom);
    EXPECT_EQ(MarkerNames(level.scene), c.names);
    size_t k = 0;
    for (const SceneNode& node : level.scene.nodes) {
      if (node.kind != NodeKind::kMarker) continue;
      ASSERT_LT(k, c.rooms.size());
      const int32_t room = c.rooms[k++];
      EXPECT_EQ(node.parent, room) << node.name;  // room r's node is node r
      ASSERT_TRUE(node.marker.has_value());
      EXPECT_EQ(node.marker->room, room) << node.name;
      ASSERT_TRUE(node.look && node.look->colour) << node.name;
      EXPECT_GE(node.shape, 0);
    }
  }
}

// Where the markers stand and in which colour: a light at its place in its
// own colour, a spot reaching toward its direction, a trigger's quad a
// little above its sector's floor (inset from its edges, a slanted floor
// followed), glowing in its type's colour or the secrets' own, a flyby
// camera's frustum toward its target.
TEST(Markers, StandWhereTheLevelSaysInTheirColours) {
  Level level;
  AddMarkers(level.scene, level.rooms, level.logic, {true, true, true, true, true, true});
  const Scene& scene = level.scene;

  const SceneNode& light = Named(scene, "light 0 in room 0");
  EXPECT_EQ(light.placement[0][3], 512);
  EXPECT_EQ(light.placement[1][3], -1024);
  EXPECT_EQ(light.placement[2][3], 512);
  EXPECT_EQ(light.look->colour, 0xFF8000u);
  EXPECT_FALSE(light.look->glow);
  EXPECT_EQ(light.marker->at, (std::array<int64_t, 3>{512, -1024, 512}));
  EXPECT_EQ(light.marker->type, static_cast<int32_t>(LightKind::kPoint));

  const std::vector<ObjectVertex> spot = Placed(scene, Named(scene, "light 1 in room 0"));
  const auto [low, high] =
      std::minmax_element(spot.begin(), spot.end(),
                          [](const ObjectVertex& a, const ObjectVertex& b) { return a.y < b.y; });
  EXPECT_NEAR(low->y, -1024, 1.5);  // its tip at the light
  EXPECT_NEAR(high->y, -1024 + 320, 1.5);

  struct Quad {
    const char* name;
    float xLow, xHigh;
    float yAtXLow, yAtXHigh;
    uint32_t colour;
  };
  for (const Quad& q : {
           // Room 0's sector 1 1: its floor 512 up, the quad 24 above it.
           Quad{"trigger in room 0 sector 1 1", 1024 + 32, 2048 - 32, -536, -536,
                TriggerColour(static_cast<uint8_t>(TriggerType::kSwitch), false)},
           // Room 1's sector 0 1, x slope 2: its x = 0 edge 512 lower.
           Quad{"trigger in room 1 sector 0 1", 3072 + 32, 4096 - 32,
                256 * 2 * (1 - 32.0f / 1024) - 24, 256 * 2 * (32.0f / 1024) - 24,
                TriggerColour(0, true)},
       }) {
    SCOPED_TRACE(q.name);
    const SceneNode& node = Named(scene, q.name);
    EXPECT_EQ(node.look->colour, q.colour);
    EXPECT_TRUE(node.look->glow);
    for (const ObjectVertex& v : Placed(scene, node)) {
      ASSERT_TRUE(v.x == q.xLow || v.x == q.xHigh) << v.x;
      EXPECT_NEAR(v.y, v.x == q.xLow ? q.yAtXLow : q.yAtXHigh, 0.01);
    }
  }
  // A secret's colour is none of the types'; the types' differ.
  for (uint8_t type = 0; type <= static_cast<uint8_t>(TriggerType::kClimb); ++type) {
    EXPECT_NE(TriggerColour(type, false), TriggerColour(type, true)) << int{type};
    for (uint8_t other = 0; other < type; ++other) {
      EXPECT_NE(TriggerColour(type, false), TriggerColour(other, false)) << int{type};
    }
  }

  // Flyby 0.0 looks from z 1500 toward z 5000: its frustum reaches +z.
  const std::vector<ObjectVertex> flyby = Placed(scene, Named(scene, "flyby 0.0"));
  for (const ObjectVertex& v : flyby) EXPECT_GE(v.z, 1500 - 0.01) << v.z;
  EXPECT_EQ(Named(scene, "flyby 0.0").look->colour, kFlybyColour);
  EXPECT_EQ(Named(scene, "sink 1").look->colour, kSinkColour);
  EXPECT_EQ(Named(scene, "camera 0").look->colour, kCameraColour);
  // The portal's outline stands a little into room 0, along its normal.
  for (const ObjectVertex& v : Placed(scene, Named(scene, "portal of room 0 to room 1"))) {
    EXPECT_FLOAT_EQ(v.x, 3072 - 8);
  }
}

// Markers taken away leave the scene as it was, so that another choice
// builds on the scene alone.
TEST(Markers, TakenAwayLeaveTheSceneAsItWas) {
  Level level;
  Scene& scene = level.scene;
  scene.shapes.emplace_back();
  scene.groups = {"room 0"};
  const Scene before = scene;
  AddMarkers(scene, level.rooms, level.logic, {true, true, true, true, true, true});
  ASSERT_GT(scene.nodes.size(), before.nodes.size());
  RemoveMarkers(scene);
  EXPECT_EQ(scene.nodes.size(), before.nodes.size());
  EXPECT_EQ(scene.shapes.size(), before.shapes.size());
  EXPECT_EQ(scene.groups, before.groups);
  AddMarkers(scene, level.rooms, level.logic, {.lights = true});
  EXPECT_EQ(MarkerNames(scene).size(), 3u);
}

// Flattened, each part takes its node's look or its nearest parent's: a
// water room's tint for its own faces and its instance's, a marker's own
// colour; a scene without looks gives none.
TEST(Markers, FlatteningGivesEachPartItsLook) {
  Level level;
  Scene& scene = level.scene;
  SceneShape square;
  square.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  square.vertexCount = 4;
  square.faces = {ObjectFace{kRect2, {0, 1, 2, 3}, 5, 0, 1}};
  scene.shapes = {square};
  for (SceneNode& room : scene.nodes) room.shape = 0;
  SceneNode instance;
  instance.kind = NodeKind::kStaticInstance;
  instance.parent = 1;
  instance.shape = 0;
  scene.Add(instance);
  EXPECT_TRUE(Flatten(scene).looks.empty());
  // A room under water is built with the water's tint, a dry room with none.
  const LevelData noMeshes;
  EXPECT_EQ(SceneOfRoom(level.rooms, level.rooms.rooms[1], noMeshes).nodes.at(0).look,
            (NodeLook{kWaterTint, std::nullopt, false}));
  EXPECT_FALSE(SceneOfRoom(level.rooms, level.rooms.rooms[0], noMeshes).nodes.at(0).look);

  scene.nodes[1].look = NodeLook{kWaterTint, std::nullopt, false};
  AddMarkers(scene, level.rooms, level.logic, {.lights = true});
  const FlatScene flat = Flatten(scene);
  ASSERT_EQ(flat.looks.size(), flat.object.parts.size());
  ASSERT_EQ(flat.object.parts.size(), 6u);  // two rooms, the instance, three lights
  EXPECT_EQ(flat.looks[0], NodeLook{});
  EXPECT_EQ(flat.looks[1].tint, kWaterTint);
  EXPECT_EQ(flat.looks[2].tint, kWaterTint);  // the instance in room 1
  EXPECT_EQ(flat.looks[3].colour, 0xFF8000u);
  // Room 1's light: its own colour, not its room's tint.
  EXPECT_EQ(flat.looks[5].colour, 0xFFFFFFu);
  EXPECT_EQ(flat.looks[5].tint, NodeLook{}.tint);
}

}  // namespace
}  // namespace facetwell
