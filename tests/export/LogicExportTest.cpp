// The whole level's logic in its glTF file, read back with tinygltf: the
// items' extras with the triggers naming them, the rooms' lights as
// KHR_lights_punctual lights where the level places them and pointing where
// they shine, the cameras and the sink, the flyby sequences as node trees in
// index order; and the Khronos validator's verdict. The logic is filled in
// by hand beside a builder-made level of each kind.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "export/ExportModel.h"
#include "export/Gltf.h"
#include "export/SceneExport.h"
#include "level/LevelLogic.h"
#include "level/Textures.h"
#include "scene/SceneBuild.h"
#include "tests/export/GlbFile.h"
#include "tests/export/Validator.h"
#include "tests/scene/OpenedRooms.h"
#include "tests/support/TempFile.h"
#include "tools/LogicLevel.h"
#include "tools/RoomLevel.h"

namespace facetwell {
namespace {

using Vec = std::array<double, 3>;
using Matrix = std::array<double, 16>;  // column-major, as glTF's

constexpr double kScale = kExportMetres;

bool Colourful(int32_t kind) { return kind != 32 && kind != 45; }  // TR3 and later
bool Spots(int32_t kind) { return kind == build::kTr4Rooms || kind == build::kTrcRooms; }

RoomLightSource LightAt(LightKind kind, int32_t x, int32_t y, int32_t z) {
  RoomLightSource light;
  light.kind = kind;
  light.x = x;
  light.y = y;
  light.z = z;
  return light;
}

// The lights each kind's records hold: a light in every kind (orange from
// TR3 on), a sun from TR3 on, a spot, a shadow and a fog bulb in TR4 and TRC.
std::vector<RoomLightSource> LightsOf(int32_t kind) {
  std::vector<RoomLightSource> lights;
  RoomLightSource& point = lights.emplace_back(LightAt(LightKind::kPoint, 1536, -512, 2560));
  point.intensity = 4096;
  point.fade = 2048;
  point.outer = 2048;
  if (Colourful(kind)) point.colour = {1.0f, 0.5f, 0.0f};
  if (kind == build::kTrcRooms) point.intensity = 0;  // TRC keeps it in the colour
  if (!Colourful(kind)) return lights;
  RoomLightSource& sun = lights.emplace_back(LightAt(LightKind::kSun, 1100, -900, 2100));
  sun.direction = {0, 1, 1};  // down and along +z
  sun.intensity = 8191;
  if (!Spots(kind)) return lights;
  RoomLightSource& spot = lights.emplace_back(LightAt(LightKind::kSpot, 2000, -1000, 3000));
  spot.direction = {1, 0, 0};
  spot.intensity = 8191;
  // Cosines of 20° and 25° (TR4), the whole cones of 40° and 50° (TRC).
  spot.inner = 0.9396926f;
  spot.outer = 0.9063078f;
  spot.innerAngle = 0.6981317f;
  spot.outerAngle = 0.8726646f;
  spot.length = spot.range = 4096;
  lights.push_back(LightAt(LightKind::kShadow, 1200, -100, 2200));
  if (kind == build::kTr4Rooms) lights.push_back(LightAt(LightKind::kFogBulb, 1300, -100, 2300));
  return lights;
}

// A trigger of `type` in room 0's sector (x, z) with `steps` (action,
// argument), the item word `item` where it has one.
SectorFloor TriggerAt(int32_t x, int32_t z, TriggerType type,
                      const std::vector<std::pair<TriggerAction, uint16_t>>& steps,
                      std::optional<uint16_t> item = std::nullopt) {
  SectorFloor floor;
  floor.x = x;
  floor.z = z;
  Trigger& trigger = floor.list.trigger.emplace();
  trigger.type = static_cast<uint8_t>(type);
  trigger.item = item;
  for (const auto& [action, argument] : steps) {
    TriggerStep& step = trigger.steps.emplace_back();
    step.action = static_cast<uint8_t>(action);
    step.argument = argument;
  }
  return floor;
}

FlybyCamera Flyby(uint8_t index, std::array<int32_t, 3> at, std::array<int32_t, 3> target) {
  FlybyCamera flyby;
  flyby.index = index;
  flyby.position = at;
  flyby.target = target;
  flyby.fieldOfView = 8192;  // 45°
  flyby.speed = 655;
  flyby.timer = 3;
  flyby.roll = -100;
  return flyby;
}

// The logic of TwoRooms(kind): room 0's lights (and a TRC fog record), a
// camera and a sink, a flyby sequence listed out of its order, and triggers
// naming item 0 (a switch whose item word is item 1, with a camera action;
// a pad), the sink and the flyby.
LevelLogic LogicOf(int32_t kind, const LevelRooms& rooms) {
  LevelLogic logic;
  logic.version = rooms.version;
  logic.rooms.resize(rooms.rooms.size());
  logic.rooms[0].lights = LightsOf(kind);
  if (kind == build::kTrcRooms) {
    FogBulb& fog = logic.rooms[0].fog.emplace_back();
    fog.position = {1400, -200, 2400};
    fog.radius = 512;
  }
  logic.cameras.resize(2);
  logic.cameras[0] = {1200, -700, 2200, 0, 0, false, 0};
  logic.cameras[1] = {1800, -300, 2800, 8, 255, true, 0};
  if (Spots(kind)) {
    logic.flybys = {Flyby(2, {3000, -1000, 2000}, {1500, -500, 2500}),
                    Flyby(0, {1000, -1000, 2000}, {1500, -500, 2500}),
                    Flyby(1, {2000, -1000, 2000}, {2000, 0, 2000})};
  }
  logic.items.resize(rooms.items.size());
  ItemLogic& item0 = logic.items[0];
  item0.flags = 0xBE00;
  item0.mask = 31;
  item0.invisible = false;
  item0.clearBody = true;
  item0.light = 4096;
  if (Spots(kind)) {
    item0.hasParameter = true;
    item0.parameter = -3;
  }
  logic.floors = {
      TriggerAt(1, 0, TriggerType::kSwitch,
                {{TriggerAction::kObject, 0}, {TriggerAction::kCamera, 0}}, 1),
      TriggerAt(1, 1, TriggerType::kPad, {{TriggerAction::kObject, 0}}),
      TriggerAt(0, 1, TriggerType::kTrigger,
                {{TriggerAction::kSink, 1}, {TriggerAction::kFlyby, 0}}),
  };
  return logic;
}

using testing::ReadGlb;

int NodeNamed(const tinygltf::Model& model, const std::string& name) {
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    if (model.nodes[i].name == name) return static_cast<int>(i);
  }
  ADD_FAILURE() << "no node " << name;
  return -1;
}

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix out{};
  for (size_t column = 0; column < 4; ++column) {
    for (size_t row = 0; row < 4; ++row) {
      for (size_t k = 0; k < 4; ++k) out[column * 4 + row] += a[k * 4 + row] * b[column * 4 + k];
    }
  }
  return out;
}

// Where node `index` stands in the file: its parents' matrices and its own.
Matrix WorldOf(const tinygltf::Model& model, int index) {
  std::map<int, int> parentOf;
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    for (const int child : model.nodes[i].children) parentOf[child] = static_cast<int>(i);
  }
  Matrix world = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int at = index; at >= 0;) {
    const tinygltf::Node& node = model.nodes.at(static_cast<size_t>(at));
    EXPECT_TRUE(node.translation.empty() && node.rotation.empty()) << node.name;
    if (node.matrix.size() == 16) {
      Matrix own{};
      std::copy(node.matrix.begin(), node.matrix.end(), own.begin());
      world = Multiply(own, world);
    }
    const auto parent = parentOf.find(at);
    at = parent == parentOf.end() ? -1 : parent->second;
  }
  return world;
}

// A level position (x, y, z) in the export's axes and scale.
Vec Exported(double x, double y, double z) { return {-x * kScale, -y * kScale, z * kScale}; }

void ExpectPlacedAt(const Matrix& world, const Vec& at) {
  for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(world[12 + c], at[c], 1e-5) << "axis " << c;
}

// The node's -Z and +Y in the file: the way a light or camera points, its up.
void ExpectPointing(const Matrix& world, Vec along) {
  const double length = std::sqrt(along[0] * along[0] + along[1] * along[1] + along[2] * along[2]);
  for (size_t c = 0; c < 3; ++c)
    EXPECT_NEAR(-world[8 + c], along[c] / length, 1e-5) << "axis " << c;
  EXPECT_GT(world[5], 0) << "its up has turned down";
}

const tinygltf::Value& Extra(const tinygltf::Node& node, const std::string& name) {
  EXPECT_TRUE(node.extras.Has(name)) << node.name << " has no " << name;
  return node.extras.Get(name);
}

int LightOf(const tinygltf::Node& node) {
  const auto found = node.extensions.find("KHR_lights_punctual");
  if (found == node.extensions.end()) return -1;
  return found->second.Get("light").GetNumberAsInt();
}

// Each trigger listed in `triggers` as "room R sector X Z TYPE".
std::vector<std::string> TriggerLines(const tinygltf::Value& triggers) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < triggers.ArrayLen(); ++i) {
    const tinygltf::Value& t = triggers.Get(static_cast<int>(i));
    lines.push_back("room " + std::to_string(t.Get("room").GetNumberAsInt()) + " sector " +
                    std::to_string(t.Get("x").GetNumberAsInt()) + " " +
                    std::to_string(t.Get("z").GetNumberAsInt()) + " " +
                    t.Get("type").Get<std::string>());
  }
  return lines;
}

struct WrittenLevel {
  tinygltf::Model model;
  std::string path;
};

WrittenLevel ExportLevel(testing::TempDir& dir, int32_t kind) {
  const testing::OpenedRooms opened = testing::OpenRooms(build::TwoRooms(kind));
  const LevelLogic logic = LogicOf(kind, opened.rooms);
  const Scene scene = SceneOfLevel(opened.rooms, opened.level, opened.objects);
  LevelTextures textures;
  const ExportSource source{opened.level, textures, kScale, &opened.rooms, &logic};
  const std::string path = (dir.path() / ("logic" + std::to_string(kind) + ".glb")).string();
  WriteGlb(GltfSceneOf(scene, "the whole level", source), path);
  return {ReadGlb(path), path};
}

TEST(LogicExport, RoomLightsArePunctualLightsWherePlacedPointingWhereTheyShine) {
  testing::TempDir dir;
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    const WrittenLevel file = ExportLevel(dir, kind);
    const tinygltf::Model& model = file.model;
    const std::vector<RoomLightSource> lights = LightsOf(kind);
    // Shadows and fog bulbs are no glTF lights.
    const size_t shining = Spots(kind) ? 3 : Colourful(kind) ? 2 : 1;
    ASSERT_EQ(model.lights.size(), shining);
    EXPECT_NE(
        std::find(model.extensionsUsed.begin(), model.extensionsUsed.end(), "KHR_lights_punctual"),
        model.extensionsUsed.end());
    const int room0 = NodeNamed(model, "room 0");
    for (size_t k = 0; k < lights.size(); ++k) {
      SCOPED_TRACE(k);
      const RoomLightSource& stored = lights[k];
      const int index = NodeNamed(model, "room 0 light " + std::to_string(k));
      ASSERT_GE(index, 0);
      const tinygltf::Node& node = model.nodes[static_cast<size_t>(index)];
      const auto& children = model.nodes.at(static_cast<size_t>(room0)).children;
      EXPECT_NE(std::find(children.begin(), children.end(), index), children.end())
          << "not a child of its room";
      EXPECT_EQ(Extra(node, "room").GetNumberAsInt(), 0);
      const Matrix world = WorldOf(model, index);
      ExpectPlacedAt(world, Exported(stored.x, stored.y, stored.z));
      const int light = LightOf(node);
      if (stored.kind == LightKind::kShadow || stored.kind == LightKind::kFogBulb) {
        EXPECT_EQ(light, -1);
        EXPECT_EQ(Extra(node, "kind").Get<std::string>(),
                  stored.kind == LightKind::kShadow ? "shadow" : "fog bulb");
        continue;
      }
      ASSERT_GE(light, 0);
      const tinygltf::Light& gltf = model.lights.at(static_cast<size_t>(light));
      const std::vector<double> white = {1, 1, 1};
      const std::vector<double> colour = {stored.colour[0], stored.colour[1], stored.colour[2]};
      EXPECT_EQ(gltf.color, Colourful(kind) ? colour : white);
      const Vec direction = Exported(stored.direction[0], stored.direction[1], stored.direction[2]);
      switch (stored.kind) {
        case LightKind::kPoint: {
          EXPECT_EQ(gltf.type, "point");
          // Half the brightness at its reach, 2048 units; TRC's in its colour.
          EXPECT_NEAR(gltf.range, 2048 * kScale, 1e-6);
          const double brightness = kind == build::kTrcRooms ? 1.0 : 4096.0 / 8191;
          EXPECT_NEAR(gltf.intensity, brightness * gltf.range * gltf.range, 1e-6);
          break;
        }
        case LightKind::kSun:
          EXPECT_EQ(gltf.type, "directional");
          EXPECT_NEAR(gltf.intensity, 1, 1e-6);
          ExpectPointing(world, direction);
          break;
        case LightKind::kSpot:
          EXPECT_EQ(gltf.type, "spot");
          EXPECT_NEAR(gltf.spot.innerConeAngle, 20 * std::numbers::pi / 180, 1e-5);
          EXPECT_NEAR(gltf.spot.outerConeAngle, 25 * std::numbers::pi / 180, 1e-5);
          EXPECT_NEAR(gltf.range, 4096 * kScale, 1e-6);
          ExpectPointing(world, direction);
          break;
        default:
          ADD_FAILURE() << "an unexpected light";
      }
    }
    if (kind == build::kTrcRooms) {
      const int fog = NodeNamed(model, "room 0 fog 0");
      ASSERT_GE(fog, 0);
      EXPECT_EQ(LightOf(model.nodes[static_cast<size_t>(fog)]), -1);
      ExpectPlacedAt(WorldOf(model, fog), Exported(1400, -200, 2400));
    }
    // The file holds the cameras, the sink and the flyby sequence as well.
    if (testing::HaveGltfValidator()) {
      EXPECT_TRUE(testing::ValidatorAccepts({file.path}));
    }
  }
}

// A spot's cone as the stored numbers give it, kept to what glTF allows:
// outer at most a quarter turn, inner below outer.
TEST(LogicExport, SpotConesStayWithinWhatGltfAllows) {
  struct Case {
    int32_t kind;
    float inner, outer, innerAngle, outerAngle;
    double expectInner, expectOuter;
  };
  const double pi = std::numbers::pi;
  const Case cases[] = {
      // TR4: arc cosines; a cosine below 0 is wider than a quarter turn.
      {build::kTr4Rooms, 0.5f, -0.5f, 0, 0, pi / 3, pi / 2},
      // Inner wider than outer: just inside it.
      {build::kTr4Rooms, 0.5f, 0.8660254f, 0, 0, pi / 6, pi / 6},
      // TRC: half the stored angles, the whole cone wider than half a turn.
      {build::kTrcRooms, 0, 0, 1.0f, 4.0f, 0.5, pi / 2},
      // No cone at all.
      {build::kTrcRooms, 0, 0, 0, 0, 0, pi / 4},
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(k);
    const Case& c = cases[k];
    const testing::OpenedRooms opened = testing::OpenRooms(build::TwoRooms(c.kind));
    LevelLogic logic;
    logic.version = opened.rooms.version;
    logic.rooms.resize(opened.rooms.rooms.size());
    RoomLightSource& spot =
        logic.rooms[0].lights.emplace_back(LightAt(LightKind::kSpot, 1500, -500, 2500));
    spot.inner = c.inner;
    spot.outer = c.outer;
    spot.innerAngle = c.innerAngle;
    spot.outerAngle = c.outerAngle;
    const Scene scene = SceneOfLevel(opened.rooms, opened.level, opened.objects);
    LevelTextures textures;
    const ExportSource source{opened.level, textures, kScale, &opened.rooms, &logic};
    const FileScene out = GltfSceneOf(scene, "the whole level", source);
    ASSERT_EQ(out.lights.size(), 1u);
    EXPECT_NEAR(out.lights[0].outerCone, c.expectOuter, 1e-5);
    EXPECT_LT(out.lights[0].innerCone, out.lights[0].outerCone);
    EXPECT_GE(out.lights[0].innerCone, 0);
    EXPECT_NEAR(out.lights[0].innerCone, c.expectInner, 1e-5);
  }
}

TEST(LogicExport, CamerasAreGltfCamerasAndTheSinkANodeWithItsStrength) {
  testing::TempDir dir;
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    const tinygltf::Model model = ExportLevel(dir, kind).model;
    // The fixed camera and, in TR4 and TRC, the three flyby cameras.
    ASSERT_EQ(model.cameras.size(), Spots(kind) ? 4u : 1u);
    const int camera = NodeNamed(model, "camera 0");
    const int sink = NodeNamed(model, "sink 1");
    ASSERT_TRUE(camera >= 0 && sink >= 0);
    const tinygltf::Node& cameraNode = model.nodes[static_cast<size_t>(camera)];
    ASSERT_GE(cameraNode.camera, 0);
    const tinygltf::Camera& gltf = model.cameras[static_cast<size_t>(cameraNode.camera)];
    EXPECT_EQ(gltf.type, "perspective");
    EXPECT_NEAR(gltf.perspective.yfov, 80 * std::numbers::pi / 180, 1e-6);
    EXPECT_GT(gltf.perspective.znear, 0);
    ExpectPlacedAt(WorldOf(model, camera), Exported(1200, -700, 2200));
    EXPECT_EQ(TriggerLines(Extra(cameraNode, "triggers")),
              std::vector<std::string>{"room 0 sector 1 0 switch"});

    const tinygltf::Node& sinkNode = model.nodes[static_cast<size_t>(sink)];
    EXPECT_EQ(sinkNode.camera, -1) << "a sink is no viewpoint";
    EXPECT_TRUE(Extra(sinkNode, "sink").Get<bool>());
    EXPECT_EQ(Extra(sinkNode, "strength").GetNumberAsInt(), 8);
    EXPECT_EQ(TriggerLines(Extra(sinkNode, "triggers")),
              std::vector<std::string>{"room 0 sector 0 1 trigger"});
    ExpectPlacedAt(WorldOf(model, sink), Exported(1800, -300, 2800));

    // Room 1 stands in for room 0: the cameras are in both scenes.
    ASSERT_EQ(model.scenes.size(), 2u);
    const int cameras = NodeNamed(model, "cameras");
    for (const tinygltf::Scene& scene : model.scenes) {
      EXPECT_NE(std::find(scene.nodes.begin(), scene.nodes.end(), cameras), scene.nodes.end())
          << scene.name;
    }
  }
}

TEST(LogicExport, AFlybySequenceIsANodeHoldingItsCamerasInIndexOrderEachLookingAtItsTarget) {
  testing::TempDir dir;
  for (const int32_t kind : {build::kTr4Rooms, build::kTrcRooms}) {
    SCOPED_TRACE(kind);
    const tinygltf::Model model = ExportLevel(dir, kind).model;
    const int sequence = NodeNamed(model, "flyby sequence 0");
    ASSERT_GE(sequence, 0);
    const tinygltf::Node& group = model.nodes[static_cast<size_t>(sequence)];
    EXPECT_EQ(TriggerLines(Extra(group, "triggers")),
              std::vector<std::string>{"room 0 sector 0 1 trigger"});
    std::vector<std::string> names;
    for (const int child : group.children) names.push_back(model.nodes.at(child).name);
    EXPECT_EQ(names, (std::vector<std::string>{"flyby 0 camera 0", "flyby 0 camera 1",
                                               "flyby 0 camera 2"}));
    // As LogicOf lists them: camera 2, 0, 1.
    const std::map<std::string, std::pair<Vec, Vec>> placed = {
        {"flyby 0 camera 0", {{1000, -1000, 2000}, {1500, -500, 2500}}},
        {"flyby 0 camera 1", {{2000, -1000, 2000}, {2000, 0, 2000}}},  // straight down
        {"flyby 0 camera 2", {{3000, -1000, 2000}, {1500, -500, 2500}}},
    };
    for (const int child : group.children) {
      const tinygltf::Node& node = model.nodes.at(child);
      SCOPED_TRACE(node.name);
      const auto& [at, target] = placed.at(node.name);
      const Matrix world = WorldOf(model, child);
      ExpectPlacedAt(world, Exported(at[0], at[1], at[2]));
      const Vec from = Exported(at[0], at[1], at[2]);
      const Vec to = Exported(target[0], target[1], target[2]);
      const Vec along = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
      const double length =
          std::sqrt(along[0] * along[0] + along[1] * along[1] + along[2] * along[2]);
      for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(-world[8 + c], along[c] / length, 1e-5);
      ASSERT_GE(node.camera, 0);
      EXPECT_NEAR(model.cameras.at(node.camera).perspective.yfov, std::numbers::pi / 4, 1e-6);
      EXPECT_EQ(Extra(node, "speed").GetNumberAsInt(), 655);
      EXPECT_EQ(Extra(node, "timer").GetNumberAsInt(), 3);
      EXPECT_EQ(Extra(node, "roll").GetNumberAsInt(), -100);
      EXPECT_EQ(Extra(node, "fieldOfView").GetNumberAsInt(), 8192);
    }
  }
}

TEST(LogicExport, AnItemsExtrasNameItsObjectFlagsAndTheTriggersNamingIt) {
  testing::TempDir dir;
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    const tinygltf::Model model = ExportLevel(dir, kind).model;
    std::map<int, const tinygltf::Node*> items;
    for (const tinygltf::Node& node : model.nodes) {
      if (node.extras.Has("item")) items[node.extras.Get("item").GetNumberAsInt()] = &node;
    }
    // The player, the sprite sequence's item; the third stands in no room
    // but is written too.
    ASSERT_EQ(items.size(), 3u);
    const tinygltf::Node& player = *items.at(0);
    EXPECT_EQ(player.name, "item 0 (model 0: Player)");
    EXPECT_EQ(Extra(player, "objectId").GetNumberAsInt(), 0);
    EXPECT_EQ(Extra(player, "name").Get<std::string>(), "Player");
    EXPECT_EQ(Extra(player, "room").GetNumberAsInt(), 0);
    EXPECT_EQ(Extra(player, "flags").GetNumberAsInt(), 0xBE00);
    EXPECT_EQ(Extra(player, "activationMask").GetNumberAsInt(), 31);
    EXPECT_FALSE(Extra(player, "invisible").Get<bool>());
    EXPECT_TRUE(Extra(player, "clearBody").Get<bool>());
    EXPECT_EQ(player.extras.Has("parameter"), Spots(kind));
    if (Spots(kind)) {
      EXPECT_EQ(Extra(player, "parameter").GetNumberAsInt(), -3);
    }
    EXPECT_EQ(TriggerLines(Extra(player, "triggers")),
              (std::vector<std::string>{"room 0 sector 1 0 switch", "room 0 sector 1 1 pad"}));
    // The switch names item 1 by its item word alone; the sprite keeps its mark.
    const tinygltf::Node& sprite = *items.at(1);
    EXPECT_TRUE(Extra(sprite, "sprite").Get<bool>());
    EXPECT_EQ(Extra(sprite, "objectId").GetNumberAsInt(), 200);
    EXPECT_EQ(TriggerLines(Extra(sprite, "triggers")),
              std::vector<std::string>{"room 0 sector 1 0 switch"});
    EXPECT_FALSE(items.at(2)->extras.Has("triggers"));
  }
}

// `export --level` of a builder level that says what it does: the level's
// own lights, cameras, flyby sequences and triggers read from the file reach
// the glTF file, as the window's export of the whole level writes them.
// Its faces find their textures: the file is whole, and the export says nothing.
TEST(LogicExport, ExportLevelWritesWhatTheLevelFileSays) {
  testing::TempDir dir;
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    const std::string level =
        dir.Write("says" + std::to_string(kind),
                  build::BuildRoomLevel(build::Textured(build::LogicLevel(kind))));
    const std::string glb = (dir.path() / ("says" + std::to_string(kind) + ".glb")).string();
    std::ostringstream out, err;
    ASSERT_EQ(RunCli({"export", level, "--level", "-o", glb}, out, err), kCliOk) << err.str();
    EXPECT_EQ(err.str(), "");
    const tinygltf::Model model = ReadGlb(glb);

    // PHD/TUB two lights, TR2 one, TR3 a light and a sun, TR4 a light, a
    // spot and a sun, TRC a light and a spot (and its fog record, no light).
    const std::map<int32_t, size_t> lights = {{32, 2},
                                              {45, 1},
                                              {static_cast<int32_t>(0xFF180038), 2},
                                              {build::kTr4Rooms, 3},
                                              {build::kTrcRooms, 2}};
    EXPECT_EQ(model.lights.size(), lights.at(kind));
    const int light = NodeNamed(model, "room 0 light 0");
    ASSERT_GE(light, 0);
    ExpectPlacedAt(WorldOf(model, light), Exported(1536, -1024, 1536));
    const int made = LightOf(model.nodes[static_cast<size_t>(light)]);
    ASSERT_GE(made, 0);
    const std::vector<double> orange = {1, 129.0 / 255, 0};
    const std::vector<double> colour = model.lights.at(static_cast<size_t>(made)).color;
    ASSERT_EQ(colour.size(), 3u);
    for (size_t c = 0; c < 3; ++c) {
      EXPECT_NEAR(colour[c], Colourful(kind) ? orange[c] : 1.0, 1e-3) << "channel " << c;
    }

    // Item 1: stepped on at (0, 0), by the switch of item 0, and the
    // keyhole of the key trigger that also targets it.
    std::map<int, const tinygltf::Node*> items;
    for (const tinygltf::Node& node : model.nodes) {
      if (node.extras.Has("item")) items[node.extras.Get("item").GetNumberAsInt()] = &node;
    }
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(TriggerLines(Extra(*items.at(1), "triggers")),
              (std::vector<std::string>{"room 0 sector 0 0 trigger", "room 0 sector 0 1 switch",
                                        "room 0 sector 1 1 key"}));
    EXPECT_EQ(TriggerLines(Extra(*items.at(2), "triggers")),
              std::vector<std::string>{"room 0 sector 0 2 pickup"});
    EXPECT_EQ(Extra(*items.at(0), "flags").GetNumberAsInt(), 0x3E00);
    EXPECT_EQ(Extra(*items.at(0), "activationMask").GetNumberAsInt(), 31);

    const int sink = NodeNamed(model, "sink 1");
    ASSERT_GE(sink, 0);
    EXPECT_EQ(Extra(model.nodes[static_cast<size_t>(sink)], "strength").GetNumberAsInt(), 8);
    EXPECT_EQ(model.nodes[static_cast<size_t>(sink)].camera, -1);
    // The fixed camera, and the flyby cameras of sequences 0 (two) and 1.
    EXPECT_EQ(model.cameras.size(), Spots(kind) ? 4u : 1u);
    if (Spots(kind)) {
      const int sequence = NodeNamed(model, "flyby sequence 0");
      ASSERT_GE(sequence, 0);
      std::vector<std::string> names;
      for (const int child : model.nodes[static_cast<size_t>(sequence)].children) {
        names.push_back(model.nodes.at(static_cast<size_t>(child)).name);
      }
      EXPECT_EQ(names, (std::vector<std::string>{"flyby 0 camera 0", "flyby 0 camera 1"}));
      const int played = NodeNamed(model, "flyby sequence 1");
      ASSERT_GE(played, 0);
      EXPECT_EQ(TriggerLines(Extra(model.nodes[static_cast<size_t>(played)], "triggers")),
                std::vector<std::string>{"room 0 sector 2 0 antipad"});
    }
    if (testing::HaveGltfValidator()) {
      EXPECT_TRUE(testing::ValidatorAccepts({glb}));
    }
  }
}

}  // namespace
}  // namespace facetwell
