// The glTF writer: a scene written as .glb and read back by tinygltf holds
// the same geometry, texture coordinates, images, materials and node tree.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cstring>

#include "base/Errors.h"
#include "export/Gltf.h"
#include "tests/export/AccessorValues.h"
#include "tests/export/Validator.h"
#include "tests/support/TempFile.h"

namespace facetwell {
namespace {

// A 2 × 2 image: red, green / blue, a transparent texel.
SceneImage Checker() {
  return {"page-0", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0}, nullptr};
}

// A triangle and a quad (two triangles) in two materials.
Scene TwoPartScene() {
  Scene scene;
  scene.name = "test";
  scene.images = {Checker()};
  scene.materials = {{"page-0-transparent", 0, {1, 1, 1, 1}, SceneAlpha::kMask},
                     {"palette-7", -1, {0.5f, 0.25f, 0, 1}, SceneAlpha::kOpaque},
                     {"page-0-additive", 0, {1, 1, 1, 1}, SceneAlpha::kBlend}};
  ScenePrimitive textured;
  textured.material = 0;
  textured.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  textured.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  textured.uvs = {{0, 0}, {1, 0}, {0, 1}};
  textured.indices = {0, 1, 2};
  ScenePrimitive coloured;
  coloured.material = 1;
  coloured.positions = {{0, 0, -2}, {3, 0, -2}, {3, 4, -2}, {0, 4, -2}};
  coloured.normals.assign(4, {0, 0, 1});
  coloured.indices = {0, 1, 2, 0, 2, 3};
  scene.meshes = {{"torso", {textured, coloured}}, {"empty", {ScenePrimitive{}}}};
  SceneNode root{"model-7", 0, -1};
  SceneNode arm{"part-1", 0, 0};
  arm.matrix[12] = 10;             // moved 10 along x from its parent
  SceneNode group{"group", 1, 0};  // its mesh is empty: a node without a mesh
  scene.nodes = {root, arm, group};
  return scene;
}

tinygltf::Model ReadBack(const std::vector<uint8_t>& glb) {
  tinygltf::TinyGLTF reader;
  tinygltf::Model model;
  std::string error, warning;
  EXPECT_TRUE(reader.LoadBinaryFromMemory(&model, &error, &warning, glb.data(),
                                          static_cast<unsigned int>(glb.size())))
      << error << warning;
  return model;
}

using testing::AccessorValues;

TEST(Gltf, AWrittenSceneReadsBackWhole) {
  const std::vector<uint8_t> glb = GlbBytes(TwoPartScene());
  ASSERT_GE(glb.size(), 12u);
  EXPECT_EQ(std::string(glb.begin(), glb.begin() + 4), "glTF");
  const tinygltf::Model model = ReadBack(glb);
  EXPECT_EQ(model.asset.version, "2.0");

  ASSERT_EQ(model.meshes.size(), 1u);  // the empty mesh is left out
  const auto& primitives = model.meshes[0].primitives;
  ASSERT_EQ(primitives.size(), 2u);
  EXPECT_EQ(AccessorValues<float>(model, primitives[0].attributes.at("POSITION")),
            (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
  EXPECT_EQ(AccessorValues<float>(model, primitives[0].attributes.at("TEXCOORD_0")),
            (std::vector<float>{0, 0, 1, 0, 0, 1}));
  EXPECT_EQ(AccessorValues<uint32_t>(model, primitives[1].indices),
            (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(primitives[1].attributes.count("TEXCOORD_0"), 0u);
  const tinygltf::Accessor& corners =
      model.accessors[static_cast<size_t>(primitives[1].attributes.at("POSITION"))];
  EXPECT_EQ(corners.minValues, (std::vector<double>{0, 0, -2}));
  EXPECT_EQ(corners.maxValues, (std::vector<double>{3, 4, -2}));

  ASSERT_EQ(model.materials.size(), 3u);
  EXPECT_EQ(model.materials[0].alphaMode, "MASK");
  EXPECT_EQ(model.materials[1].alphaMode, "OPAQUE");
  EXPECT_EQ(model.materials[2].alphaMode, "BLEND");
  EXPECT_EQ(model.materials[1].pbrMetallicRoughness.baseColorFactor,
            (std::vector<double>{0.5, 0.25, 0, 1}));
  EXPECT_EQ(model.materials[0].pbrMetallicRoughness.baseColorTexture.index, 0);
  EXPECT_EQ(model.materials[1].pbrMetallicRoughness.baseColorTexture.index, -1);
  ASSERT_EQ(model.samplers.size(), 1u);
  EXPECT_EQ(model.samplers[0].magFilter, TINYGLTF_TEXTURE_FILTER_NEAREST);
  EXPECT_EQ(model.samplers[0].minFilter, TINYGLTF_TEXTURE_FILTER_NEAREST);

  ASSERT_EQ(model.images.size(), 1u);
  EXPECT_EQ(model.images[0].mimeType, "image/png");
  EXPECT_GE(model.images[0].bufferView, 0);
  EXPECT_EQ(model.images[0].image, Checker().rgba);  // decoded by the reader

  ASSERT_EQ(model.nodes.size(), 3u);
  ASSERT_EQ(model.scenes.size(), 1u);
  EXPECT_EQ(model.scenes[0].nodes, (std::vector<int>{0}));
  EXPECT_EQ(model.nodes[0].children, (std::vector<int>{1, 2}));
  EXPECT_TRUE(model.nodes[0].matrix.empty());  // identity
  ASSERT_EQ(model.nodes[1].matrix.size(), 16u);
  EXPECT_EQ(model.nodes[1].matrix[12], 10);
  EXPECT_EQ(model.nodes[2].mesh, -1);
}

TEST(Gltf, TheKhronosValidatorFindsNoErrors) {
  if (!testing::HaveGltfValidator()) GTEST_SKIP() << "no glTF validator (scripts/test installs it)";
  testing::TempDir dir;
  const std::string path = dir.Write("scene.glb", GlbBytes(TwoPartScene()));
  EXPECT_TRUE(testing::ValidatorAccepts({path}));
}

TEST(Gltf, AFileThatCannotBeWrittenIsAFileErrorNamingIt) {
  const std::string path = "/nonexistent-folder/out.glb";
  try {
    WriteBytes(path, GlbBytes(TwoPartScene()));
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("cannot write " + path), std::string::npos);
  }
}

}  // namespace
}  // namespace facetwell
