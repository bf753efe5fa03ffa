// The glTF writer: a scene written as .glb and read back by tinygltf holds
// the same geometry, texture coordinates, images, materials and node tree.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>

#include "base/Errors.h"
#include "export/Gltf.h"
#include "tests/export/AccessorValues.h"
#include "tests/export/Validator.h"
#include "tests/support/TempFile.h"

namespace facetwell {
namespace {

// A 2 × 2 image: red, green / blue, a transparent texel.
FileImage Checker() {
  return {"page-0", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0}, nullptr};
}

// A triangle and a quad (two triangles) in two materials.
FileScene TwoPartScene() {
  FileScene scene;
  scene.name = "test";
  scene.images = {Checker()};
  scene.materials = {{"page-0-transparent", 0, {1, 1, 1, 1}, FileAlpha::kMask},
                     {"palette-7", -1, {0.5f, 0.25f, 0, 1}, FileAlpha::kOpaque},
                     {"page-0-additive", 0, {1, 1, 1, 1}, FileAlpha::kBlend}};
  FilePrimitive textured;
  textured.material = 0;
  textured.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  textured.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  textured.uvs = {{0, 0}, {1, 0}, {0, 1}};
  textured.indices = {0, 1, 2};
  FilePrimitive coloured;
  coloured.material = 1;
  coloured.positions = {{0, 0, -2}, {3, 0, -2}, {3, 4, -2}, {0, 4, -2}};
  coloured.normals.assign(4, {0, 0, 1});
  coloured.indices = {0, 1, 2, 0, 2, 3};
  scene.meshes = {{"torso", {textured, coloured}}, {"empty", {FilePrimitive{}}}};
  FileNode root{"model-7", 0, -1};
  FileNode arm{"part-1", 0, 0};
  arm.matrix[12] = 10;            // moved 10 along x from its parent
  FileNode group{"group", 1, 0};  // its mesh is empty: a node without a mesh
  scene.nodes = {root, arm, group};
  return scene;
}

// EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. After a failed
// load the caller still gets a model, so the tests assert the sizes of its lists before they index
// them.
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

// The values of `attribute` at each corner a primitive's indices name.
template <size_t Components>
std::vector<float> Corners(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                           const std::string& attribute) {
  const std::vector<float> values =
      AccessorValues<float>(model, primitive.attributes.at(attribute));
  std::vector<float> corners;
  for (const uint32_t index : testing::IndexValues(model, primitive.indices)) {
    for (size_t c = 0; c < Components; ++c) corners.push_back(values.at(index * Components + c));
  }
  return corners;
}

TEST(Gltf, AWrittenSceneReadsBackWhole) {
  const std::vector<uint8_t> glb = GlbBytes(TwoPartScene());
  // A .glb file opens with a 12-byte header whose first four bytes are the magic word; the check
  // also makes the four-byte read below valid.
  ASSERT_GE(glb.size(), 12u);
  EXPECT_EQ(std::string(glb.begin(), glb.begin() + 4), "glTF");
  const tinygltf::Model model = ReadBack(glb);
  EXPECT_EQ(model.asset.version, "2.0");

  ASSERT_EQ(model.meshes.size(), 1u);  // the empty mesh is left out
  const auto& primitives = model.meshes[0].primitives;
  ASSERT_EQ(primitives.size(), 2u);
  // The primitives share the mesh's vertex arrays; each is its run of indices.
  EXPECT_EQ(Corners<3>(model, primitives[0], "POSITION"),
            (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
  EXPECT_EQ(Corners<2>(model, primitives[0], "TEXCOORD_0"), (std::vector<float>{0, 0, 1, 0, 0, 1}));
  EXPECT_EQ(Corners<3>(model, primitives[1], "POSITION"),
            (std::vector<float>{0, 0, -2, 3, 0, -2, 3, 4, -2, 0, 0, -2, 3, 4, -2, 0, 4, -2}));
  // Sharing the vertex arrays must not give the coloured primitive texture coordinates it never
  // had.
  EXPECT_EQ(primitives[1].attributes.count("TEXCOORD_0"), 0u);
  EXPECT_EQ(primitives[0].attributes.at("POSITION"), primitives[1].attributes.at("POSITION"));
  // The bounds belong to the shared accessor and so span both primitives: z runs from -2 (the
  // quad) to 0 (the triangle), though each primitive is flat.
  const tinygltf::Accessor& corners =
      model.accessors[static_cast<size_t>(primitives[1].attributes.at("POSITION"))];
  EXPECT_EQ(corners.minValues, (std::vector<double>{0, 0, -2}));
  EXPECT_EQ(corners.maxValues, (std::vector<double>{3, 4, 0}));

  ASSERT_EQ(model.materials.size(), 3u);
  EXPECT_EQ(model.materials[0].alphaMode, "MASK");
  EXPECT_EQ(model.materials[1].alphaMode, "OPAQUE");
  EXPECT_EQ(model.materials[2].alphaMode, "BLEND");
  // 0.5 and 0.25 are exact in binary, so float values can be compared with doubles without a
  // tolerance.
  EXPECT_EQ(model.materials[1].pbrMetallicRoughness.baseColorFactor,
            (std::vector<double>{0.5, 0.25, 0, 1}));
  EXPECT_EQ(model.materials[0].pbrMetallicRoughness.baseColorTexture.index, 0);
  EXPECT_EQ(model.materials[1].pbrMetallicRoughness.baseColorTexture.index, -1);
  ASSERT_EQ(model.samplers.size(), 1u);
  EXPECT_EQ(model.samplers[0].magFilter, TINYGLTF_TEXTURE_FILTER_NEAREST);
  EXPECT_EQ(model.samplers[0].minFilter, TINYGLTF_TEXTURE_FILTER_NEAREST);

  ASSERT_EQ(model.images.size(), 1u);
  EXPECT_EQ(model.images[0].mimeType, "image/png");
  // A buffer view means that the image lies inside the .glb itself and not in a file beside it.
  EXPECT_GE(model.images[0].bufferView, 0);
  EXPECT_EQ(model.images[0].image, Checker().rgba);  // decoded by the reader

  ASSERT_EQ(model.nodes.size(), 3u);
  ASSERT_EQ(model.scenes.size(), 1u);
  // Only the root is listed in the scene; the other two nodes are reached as its children.
  EXPECT_EQ(model.scenes[0].nodes, (std::vector<int>{0}));
  EXPECT_EQ(model.nodes[0].children, (std::vector<int>{1, 2}));
  EXPECT_TRUE(model.nodes[0].matrix.empty());  // identity
  ASSERT_EQ(model.nodes[1].matrix.size(), 16u);
  EXPECT_EQ(model.nodes[1].matrix[12], 10);
  // The node whose mesh was left out stays in the tree without one, so the numbering of the nodes
  // does not shift.
  EXPECT_EQ(model.nodes[2].mesh, -1);
}

// Each form the PNG writer chooses (indexed with the transparency of its
// entries, red-green-blue, red-green-blue-alpha), at sizes whose rows end
// unevenly, reads back texel for texel.
TEST(Gltf, ImagesReadBackTexelForTexelInEachFormOfPng) {
  auto image = [](int width, int height, int colours, bool opaque) {
    FileImage made{"atlas", width, height, {}, nullptr};
    for (int i = 0; i < width * height; ++i) {
      const int c = (i * 7919) % colours;
      made.rgba.insert(made.rgba.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                                         static_cast<uint8_t>(255 - c),
                                         static_cast<uint8_t>(opaque || i % 3 ? 255 : c % 128)});
    }
    return made;
  };
  const struct {
    FileImage image;
    uint8_t colourType;  // byte 25 of the file: 3 indexed, 2 red-green-blue, 6 with alpha
  } cases[] = {
      {Checker(), 3},
      {image(1, 1, 1, true), 3},
      {image(17, 5, 200, false), 3},
      {image(33, 31, 1000, true), 2},
      {image(40, 29, 1000, false), 6},
  };
  for (const auto& [want, colourType] : cases) {
    SCOPED_TRACE(Cat(want.width, " x ", want.height));
    const std::vector<uint8_t> png = PngBytes(want);
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[25], colourType);
    FileScene scene = TwoPartScene();
    scene.images = {want};
    const tinygltf::Model model = ReadBack(GlbBytes(scene));
    ASSERT_EQ(model.images.size(), 1u);
    EXPECT_EQ(model.images[0].width, want.width);
    EXPECT_EQ(model.images[0].height, want.height);
    EXPECT_EQ(model.images[0].image, want.rgba);
  }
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
    WriteGlb(TwoPartScene(), path);
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("cannot write " + path), std::string::npos);
  }
}

// A file replaced is the same file to whoever named it: a link still links
// to it, and it keeps its permissions.
TEST(Gltf, AFileReplacedKeepsItsLinkAndItsPermissions) {
  namespace fs = std::filesystem;
  testing::TempDir dir;
  const std::string target = dir.Write("scene.glb", std::vector<uint8_t>{'o', 'l', 'd'});
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  const fs::path link = dir.path() / "link.glb";
  fs::create_symlink(target, link);
  WriteGlb(TwoPartScene(), link.string());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::file_size(target), GlbBytes(TwoPartScene()).size());
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace facetwell
