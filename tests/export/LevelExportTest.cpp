// The rooms and the whole level written as binary glTF by `export --room`
// and `export --level`, read back with tinygltf: a node per room with its
// triangles (two per quadrilateral) and its light as COLOR_0, its static
// instances as child nodes sharing one mesh, alternate rooms marked and in
// a second scene, items as node trees, everything in the level's light and
// unlit; each room's texels from the level's one atlas; and the Khronos
// validator's verdict.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "cli/Cli.h"
#include "export/ExportModel.h"
#include "level/LevelReader.h"
#include "level/Textures.h"
#include "tests/export/AccessorValues.h"
#include "tests/export/GlbFile.h"
#include "tests/export/Validator.h"
#include "tests/support/TempFile.h"
#include "tools/RoomLevel.h"
#include "tools/TexturePieces.h"

namespace facetwell {
namespace {

using testing::ReadGlb;

const tinygltf::Node* NodeNamed(const tinygltf::Model& model, const std::string& name) {
  for (const tinygltf::Node& node : model.nodes) {
    if (node.name == name) return &node;
  }
  return nullptr;
}

size_t Triangles(const tinygltf::Model& model, const tinygltf::Node& node) {
  size_t corners = 0;
  for (const tinygltf::Primitive& primitive :
       model.meshes.at(static_cast<size_t>(node.mesh)).primitives) {
    corners += model.accessors.at(static_cast<size_t>(primitive.indices)).count;
  }
  return corners / 3;
}

// TwoRooms with a second instance of static mesh 7 in room 0, its textures found.
build::RoomLevel TwoInstances(int32_t kind) {
  build::RoomLevel plan = build::Textured(build::TwoRooms(kind));
  build::StaticInstance second = plan.rooms[0].content->statics.at(0);
  second.x += 256;
  plan.rooms[0].content->statics.push_back(second);
  return plan;
}

int Export(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunCli(args, out, err);
  EXPECT_EQ(err.str(), "");
  return status;
}

// What the catalogue of each kind of room level (build::kRoomKinds) calls
// object `id`, after a colon; nothing where it has no name.
std::string NamedAs(int32_t kind, int32_t id) {
  const std::map<std::pair<int32_t, int32_t>, std::string> names = {
      {{32, 7}, "Wolf"},
      {{45, 7}, "Player: grenade launcher animation"},
      {{static_cast<int32_t>(0xFF180038), 7}, "Player: rocket launcher animation"},
      {{build::kTrcRooms, 7}, "Player: flare animation"},
      {{32, 200}, "Bag 1"},
      {{45, 200}, "Key 4"},
      {{static_cast<int32_t>(0xFF180038), 200}, "Grenade Launcher Ammo"},
      {{build::kTr4Rooms, 200}, "Puzzle 7 Combo 2"},
      {{build::kTrcRooms, 200}, "Key 5"},
  };
  const auto found = names.find({kind, id});
  return found == names.end() ? "" : ": " + found->second;
}

TEST(LevelExport, EachRoomIsANodeWithItsTrianglesLightAndSharedStaticInstances) {
  testing::TempDir dir;
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    const std::string level =
        dir.Write("rooms" + std::to_string(kind), build::BuildRoomLevel(TwoInstances(kind)));
    const std::string glb = (dir.path() / ("level" + std::to_string(kind) + ".glb")).string();
    ASSERT_EQ(Export({"export", level, "--level", "-o", glb}), kCliOk);
    const tinygltf::Model model = ReadGlb(glb);
    const tinygltf::Node* room0 = NodeNamed(model, "room 0");
    const tinygltf::Node* room1 = NodeNamed(model, "room 1");
    ASSERT_TRUE(room0 != nullptr && room1 != nullptr);
    EXPECT_EQ(Triangles(model, *room0), 2u * 1 + 1);  // a quadrilateral and a triangle
    EXPECT_EQ(Triangles(model, *room1), 1u);
    for (const tinygltf::Primitive& primitive :
         model.meshes.at(static_cast<size_t>(room0->mesh)).primitives) {
      EXPECT_TRUE(primitive.attributes.count("COLOR_0"));
    }
    // Room 1 stands in for room 0.
    ASSERT_TRUE(room1->extras.Has("alternateOf"));
    EXPECT_EQ(room1->extras.Get("alternateOf").GetNumberAsInt(), 0);
    EXPECT_FALSE(room0->extras.Has("alternateOf"));
    // Both instances of static mesh 7: children of room 0 sharing one mesh.
    ASSERT_EQ(room0->children.size(), 2u);
    const tinygltf::Node& first = model.nodes.at(static_cast<size_t>(room0->children[0]));
    const tinygltf::Node& second = model.nodes.at(static_cast<size_t>(room0->children[1]));
    // By the static's ID alone, in every kind: the catalogue's 7 is an entity.
    EXPECT_EQ(first.name, "static 7");
    EXPECT_EQ(second.name, first.name);
    EXPECT_GE(first.mesh, 0);
    EXPECT_EQ(first.mesh, second.mesh);
    EXPECT_NE(first.matrix, second.matrix);

    if (testing::HaveGltfValidator()) {
      EXPECT_TRUE(testing::ValidatorAccepts({glb}));
    }
  }
}

// The colours of every corner a node's mesh draws, as normalised bytes
// (red, green, blue), checked to be written so.
std::vector<std::array<uint8_t, 3>> ColoursOf(const tinygltf::Model& model,
                                              const tinygltf::Node& node) {
  std::vector<std::array<uint8_t, 3>> colours;
  for (const tinygltf::Primitive& primitive :
       model.meshes.at(static_cast<size_t>(node.mesh)).primitives) {
    const auto found = primitive.attributes.find("COLOR_0");
    if (found == primitive.attributes.end()) {
      ADD_FAILURE() << node.name << " has no COLOR_0";
      continue;
    }
    const tinygltf::Accessor& accessor = model.accessors.at(static_cast<size_t>(found->second));
    EXPECT_EQ(accessor.componentType, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) << node.name;
    EXPECT_TRUE(accessor.normalized) << node.name;
    const std::vector<uint8_t> bytes = testing::AccessorValues<uint8_t>(model, found->second);
    for (const size_t i : testing::IndexValues(model, primitive.indices)) {
      colours.push_back({bytes.at(4 * i), bytes.at(4 * i + 1), bytes.at(4 * i + 2)});
    }
  }
  return colours;
}

// The whole level as the game lights it: rooms, each static instance in its
// own light and the items' models carry their light as byte colours, every
// material is unlit; the first scene is the level as it starts, the second
// ("alternate rooms") shows the alternate in place of the room it stands in
// for.
TEST(LevelExport, TheLevelIsLitAsTheGameLightsItAndItsAlternatesAreASceneOfTheirOwn) {
  testing::TempDir dir;
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    build::RoomLevel plan = TwoInstances(kind);
    plan.rooms[0].content->statics[1].light = 0x0FFF;
    const std::string level = dir.Write("lit" + std::to_string(kind), build::BuildRoomLevel(plan));
    const std::string glb = (dir.path() / ("lit" + std::to_string(kind) + ".glb")).string();
    ASSERT_EQ(Export({"export", level, "--level", "-o", glb}), kCliOk);
    const tinygltf::Model model = ReadGlb(glb);

    const tinygltf::Node* room0 = NodeNamed(model, "room 0");
    ASSERT_TRUE(room0 != nullptr);
    EXPECT_FALSE(ColoursOf(model, *room0).empty());
    // Each static instance in one light of its own, the two in lights apart.
    ASSERT_EQ(room0->children.size(), 2u);
    std::array<std::array<uint8_t, 3>, 2> instanceLight{};
    for (size_t k = 0; k < 2; ++k) {
      const tinygltf::Node& instance = model.nodes.at(static_cast<size_t>(room0->children[k]));
      const auto colours = ColoursOf(model, instance);
      ASSERT_FALSE(colours.empty());
      EXPECT_TRUE(std::all_of(colours.begin(), colours.end(),
                              [&](const auto& c) { return c == colours.front(); }));
      instanceLight[k] = colours.front();
    }
    EXPECT_NE(instanceLight[0], instanceLight[1]);
    // The player's parts under its item, in the item's light.
    const tinygltf::Node* item = NodeNamed(model, "item 0 (model 0: Player)");
    ASSERT_TRUE(item != nullptr);
    ASSERT_FALSE(item->children.empty());
    EXPECT_FALSE(
        ColoursOf(model, model.nodes.at(static_cast<size_t>(item->children.front()))).empty());

    // Baked light: no material is lit again.
    ASSERT_FALSE(model.materials.empty());
    for (const tinygltf::Material& material : model.materials) {
      EXPECT_TRUE(material.extensions.count("KHR_materials_unlit")) << material.name;
    }
    EXPECT_NE(
        std::find(model.extensionsUsed.begin(), model.extensionsUsed.end(), "KHR_materials_unlit"),
        model.extensionsUsed.end());

    // Room 0 in the first scene, room 1 (its alternate) in the second, the
    // items in both.
    ASSERT_EQ(model.scenes.size(), 2u);
    EXPECT_EQ(model.defaultScene, 0);
    EXPECT_EQ(model.scenes[1].name, "alternate rooms");
    std::array<std::vector<std::string>, 2> roots;
    for (size_t s = 0; s < 2; ++s) {
      for (const int node : model.scenes[s].nodes) {
        roots[s].push_back(model.nodes.at(static_cast<size_t>(node)).name);
      }
    }
    auto holds = [](const std::vector<std::string>& names, const std::string& name) {
      return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_TRUE(holds(roots[0], "room 0") && !holds(roots[0], "room 1"));
    EXPECT_TRUE(holds(roots[1], "room 1") && !holds(roots[1], "room 0"));
    EXPECT_TRUE(holds(roots[0], item->name) && holds(roots[1], item->name));
    if (testing::HaveGltfValidator()) {
      EXPECT_TRUE(testing::ValidatorAccepts({glb}));
    }
  }
}

TEST(LevelExport, OneRoomAloneAndTheErrorsOfAChoiceThatCannotBeWritten) {
  testing::TempDir dir;
  const std::string level = dir.Write("rooms.tr2", build::BuildRoomLevel(TwoInstances(45)));
  const std::string glb = (dir.path() / "room1.glb").string();
  ASSERT_EQ(Export({"export", level, "--room", "1", "-o", glb}), kCliOk);
  const tinygltf::Model model = ReadGlb(glb);
  ASSERT_EQ(model.nodes.size(), 1u);
  EXPECT_EQ(model.nodes[0].name, "room 1");

  std::ostringstream out, err;
  EXPECT_EQ(
      RunCli({"export", level, "--room", "5", "-o", (dir.path() / "x.glb").string()}, out, err),
      kCliError);
  EXPECT_NE(err.str().find("has no room 5"), std::string::npos) << err.str();
  EXPECT_EQ(RunCli({"export", level, "--level", "-o", "x.obj"}, out, err), kCliUsage);
}

// Two rooms of one quadrilateral each, side by side, room r showing piece r,
// which lies on page r; page 0 is red and page 1 blue, every texel alike.
build::Level TwoRoomsOnTwoPages() {
  std::vector<uint8_t> pages8, pages16;
  for (int page = 0; page < 2; ++page) {
    const auto eight = build::Page8([page](int, int) { return static_cast<uint8_t>(10 + page); });
    const auto sixteen = build::Page16([page](int, int) {
      return page == 0 ? build::Texel16(31, 0, 0) : build::Texel16(0, 0, 31);
    });
    pages8.insert(pages8.end(), eight.begin(), eight.end());
    pages16.insert(pages16.end(), sixteen.begin(), sixteen.end());
  }
  build::Record triangle;
  triangle.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
  triangle.tri2 = {{0, 1, 2, 5}};
  std::vector<int32_t> pointers;
  std::vector<uint8_t> data = build::JoinRecords({build::BuildRecord(triangle)}, &pointers);
  build::Level level =
      build::TexturedLevel(45, 2, std::move(pages8), std::move(pages16),
                           {build::Piece(0, 0, 0, 64, 64), build::Piece(1, 64, 64, 128, 128)},
                           std::move(data), std::move(pointers));
  level.tail->entities = 0;
  level.rooms.clear();
  for (uint16_t r = 0; r < 2; ++r) {
    build::RoomContent c;
    c.x = 2048 * r;
    c.yTop = -1024;
    c.vertices = {build::DimVertex(45, 0, 0, 0), build::DimVertex(45, 1024, 0, 0),
                  build::DimVertex(45, 1024, 0, 1024), build::DimVertex(45, 0, 0, 1024)};
    c.quads = {{0, 1, 2, 3, r}};
    build::Room room;
    room.sectorsX = 1;
    room.sectorsZ = 1;
    room.content = c;
    level.rooms.push_back(room);
  }
  return level;
}

// The texel, as 0xAARRGGBB, at the middle of the first triangle of the first
// primitive of `node`, in the image its material's texture names.
Texel TexelInTheMiddle(const tinygltf::Model& model, const tinygltf::Node& node) {
  const tinygltf::Primitive& primitive =
      model.meshes.at(static_cast<size_t>(node.mesh)).primitives.at(0);
  const auto uv = testing::AccessorValues<float>(model, primitive.attributes.at("TEXCOORD_0"));
  const auto indices = testing::IndexValues(model, primitive.indices);
  const tinygltf::Material& material = model.materials.at(static_cast<size_t>(primitive.material));
  const int texture = material.pbrMetallicRoughness.baseColorTexture.index;
  const tinygltf::Image& image =
      model.images.at(static_cast<size_t>(model.textures.at(static_cast<size_t>(texture)).source));
  double u = 0, v = 0;
  for (size_t k = 0; k < 3; ++k) {
    u += uv.at(size_t{2} * indices.at(k)) / 3.0;
    v += uv.at(size_t{2} * indices.at(k) + 1) / 3.0;
  }
  const auto x = static_cast<size_t>(u * image.width), y = static_cast<size_t>(v * image.height);
  const size_t at = (y * static_cast<size_t>(image.width) + x) * 4;
  const auto& c = image.image;
  return Texel{c.at(at + 3)} << 24 | Texel{c.at(at)} << 16 | Texel{c.at(at + 1)} << 8 |
         c.at(at + 2);
}

// The level's one atlas holds the pieces of each room at the places its
// texture coordinates reach.
TEST(LevelExport, EachRoomsTexturesComeFromTheLevelsOneAtlas) {
  testing::TempDir dir;
  const std::string level = dir.Write("pages.tr2", build::BuildLevel(TwoRoomsOnTwoPages()));
  const std::string glb = (dir.path() / "level.glb").string();
  ASSERT_EQ(Export({"export", level, "--level", "-o", glb}), kCliOk);
  const tinygltf::Model model = ReadGlb(glb);

  const LevelRead read = ReadLevelFile(level, {});
  LevelTextures textures;
  textures.Load(read.level, std::array<uint16_t, 2>{0, 1});
  const std::array<Texel, 2> pageTexel{textures.Page(0)[0], textures.Page(1)[0]};
  ASSERT_NE(pageTexel[0], pageTexel[1]);
  EXPECT_EQ(model.images.size(), 1u);
  for (size_t r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    const tinygltf::Node* room = NodeNamed(model, "room " + std::to_string(r));
    ASSERT_TRUE(room != nullptr);
    EXPECT_EQ(TexelInTheMiddle(model, *room), pageTexel[r]);
  }
  if (testing::HaveGltfValidator()) {
    EXPECT_TRUE(testing::ValidatorAccepts({glb}));
  }
}

// The first texel of page 0 of `level`, as the textured view reads it.
Texel ReadPage0Texel(const std::string& level) {
  const LevelRead read = ReadLevelFile(level, {});
  LevelTextures textures;
  textures.Load(read.level, {}, std::array<int, 1>{0});
  return textures.Page(0) != nullptr ? textures.Page(0)[0] : 0;
}

// A sprite is written as an upright quad of its sprite texture's edges about
// its place, facing +Z, showing its piece see-through, marked in its
// extras; the room's sprite and the item's share one mesh.
TEST(LevelExport, EachSpriteIsAnUprightQuadFacingTheFrontMarkedAsASprite) {
  testing::TempDir dir;
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    const std::string level =
        dir.Write("sprites" + std::to_string(kind),
                  build::BuildRoomLevel(build::Textured(build::TwoRooms(kind))));
    const std::string glb = (dir.path() / ("sprites" + std::to_string(kind) + ".glb")).string();
    ASSERT_EQ(Export({"export", level, "--level", "-o", glb}), kCliOk);
    const tinygltf::Model model = ReadGlb(glb);
    std::vector<const tinygltf::Node*> sprites;
    for (const tinygltf::Node& node : model.nodes) {
      if (node.extras.Has("sprite")) sprites.push_back(&node);
    }
    // Room 0's own sprite (TRC rooms hold none) and the item's.
    ASSERT_EQ(sprites.size(), kind == build::kTrcRooms ? 1u : 2u);
    EXPECT_EQ(sprites.front()->mesh, sprites.back()->mesh);
    const tinygltf::Node& item = *sprites.back();
    EXPECT_EQ(item.name, "item 1 (sprite sequence 200" + NamedAs(kind, 200) + ")");
    // An item of a model, named as the model is: model 0 is the player in every kind.
    EXPECT_NE(NodeNamed(model, "item 0 (model 0: Player)"), nullptr);
    ASSERT_EQ(item.matrix.size(), 16u);
    // At (2048, 0, 3072) in the level: upright and in metres.
    EXPECT_NEAR(item.matrix[12], -2048 * kExportMetres, 1e-6);
    EXPECT_NEAR(item.matrix[13], 0, 1e-6);
    EXPECT_NEAR(item.matrix[14], 3072 * kExportMetres, 1e-6);
    const tinygltf::Primitive& quad =
        model.meshes.at(static_cast<size_t>(item.mesh)).primitives.at(0);
    const auto positions = testing::AccessorValues<float>(model, quad.attributes.at("POSITION"));
    // Drawn unlit, in the level's light: no normals, so its facing is its
    // triangles' winding (counter-clockwise seen from +Z).
    EXPECT_EQ(quad.attributes.count("NORMAL"), 0u);
    ASSERT_EQ(positions.size(), 12u);  // four corners
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (size_t c = 0; c < 4; ++c) {
      left = std::min(left, positions[3 * c]), right = std::max(right, positions[3 * c]);
      bottom = std::min(bottom, positions[3 * c + 1]), top = std::max(top, positions[3 * c + 1]);
      EXPECT_EQ(positions[3 * c + 2], 0);
    }
    const std::vector<uint32_t> corners = testing::IndexValues(model, quad.indices);
    for (size_t t = 0; t + 2 < corners.size(); t += 3) {
      auto at = [&](size_t k) { return &positions.at(3 * size_t{corners[t + k]}); };
      const float z = (at(1)[0] - at(0)[0]) * (at(2)[1] - at(0)[1]) -
                      (at(1)[1] - at(0)[1]) * (at(2)[0] - at(0)[0]);
      EXPECT_GT(z, 0) << "triangle " << t / 3;
    }
    // Its edges stand 128 units to each side and 256 up.
    EXPECT_NEAR(left, -128 * kExportMetres, 1e-6);
    EXPECT_NEAR(right, 128 * kExportMetres, 1e-6);
    EXPECT_NEAR(bottom, 0, 1e-6);
    EXPECT_NEAR(top, 256 * kExportMetres, 1e-6);
    EXPECT_EQ(testing::IndexValues(model, quad.indices).size(), 6u);
    if (testing::HaveGltfValidator()) {
      EXPECT_TRUE(testing::ValidatorAccepts({glb}));
    }
  }
  // On a level with its page, the quad shows its piece of it, see-through.
  build::Level paged = TwoRoomsOnTwoPages();
  paged.rooms[0].content->sprites = {{2, 0}};
  paged.tail->sprites = {{0, 32, 64, 16 * 256 + 255, 32 * 256 + 255, {-128, -256, 128, 0}}};
  const std::string level = dir.Write("paged.tr2", build::BuildLevel(paged));
  const std::string glb = (dir.path() / "paged.glb").string();
  ASSERT_EQ(Export({"export", level, "--level", "-o", glb}), kCliOk);
  const tinygltf::Model model = ReadGlb(glb);
  const tinygltf::Node* sprite = NodeNamed(model, "room 0 sprite 0");
  ASSERT_TRUE(sprite != nullptr);
  EXPECT_TRUE(sprite->extras.Has("sprite"));
  const tinygltf::Primitive& quad =
      model.meshes.at(static_cast<size_t>(sprite->mesh)).primitives.at(0);
  const tinygltf::Material& material = model.materials.at(static_cast<size_t>(quad.material));
  EXPECT_EQ(material.alphaMode, "MASK");
  EXPECT_GE(material.pbrMetallicRoughness.baseColorTexture.index, 0);
  EXPECT_EQ(TexelInTheMiddle(model, *sprite), ReadPage0Texel(level));
}

}  // namespace
}  // namespace facetwell
