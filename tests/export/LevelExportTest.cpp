// The rooms and the whole level written as binary glTF by `export --room`
// and `export --level`, read back with tinygltf: a node per room with its
// triangles (two per quadrilateral) and its light as COLOR_0, its static
// instances as child nodes sharing one mesh, alternate rooms marked, items
// as node trees; and the Khronos validator's verdict.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <sstream>

#include "cli/Cli.h"
#include "tests/export/Validator.h"
#include "tests/support/TempFile.h"
#include "tools/RoomLevel.h"

namespace facetwell {
namespace {

tinygltf::Model ReadGlb(const std::string& path) {
  tinygltf::TinyGLTF reader;
  tinygltf::Model model;
  std::string error, warning;
  EXPECT_TRUE(reader.LoadBinaryFromFile(&model, &error, &warning, path)) << error << warning;
  return model;
}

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

// TwoRooms with a second instance of static mesh 7 in room 0.
build::RoomLevel TwoInstances(int32_t kind) {
  build::RoomLevel plan = build::TwoRooms(kind);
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
    EXPECT_EQ(first.name, "static 7");
    EXPECT_EQ(second.name, "static 7");
    EXPECT_GE(first.mesh, 0);
    EXPECT_EQ(first.mesh, second.mesh);
    EXPECT_NE(first.matrix, second.matrix);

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

}  // namespace
}  // namespace facetwell
