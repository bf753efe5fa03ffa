// Exporting builder-made levels of all three versions, with texture pages,
// object textures, models and static meshes, as facetwell-cli export does:
// the Khronos validator passes every file; a file read back holds what the
// views draw; the command's files, names, --force and failures.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "cli/ExportCommand.h"
#include "level/LevelReader.h"
#include "level/Objects.h"
#include "mesh/MeshSelection.h"
#include "mesh/MeshShape.h"
#include "render/TexturedView.h"
#include "tests/export/AccessorValues.h"
#include "tests/export/Validator.h"
#include "tests/support/TempFile.h"
#include "tools/CompressedLevelBuilder.h"
#include "tools/ObjectBuilder.h"
#include "tools/TexturePieces.h"

namespace facetwell {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Two meshes: a textured cube-ish block (quads of pieces 0 to 2, a triangle
// of piece 3) and a coloured wedge; pieces of every attribute on two pages.
build::Level ExportLevel(int32_t version) {
  build::Record block;
  block.vertices = {{-30, -30, -30}, {30, -30, -30}, {30, 30, -30}, {-30, 30, -30}, {0, 0, 40}};
  block.rect1 = {{0, 1, 2, 3, 0}, {3, 2, 1, 0, 1}};
  block.tri1 = {{0, 1, 4, 2}, {1, 2, 4, 3}};
  block.tri2 = {{2, 3, 4, 9}};
  build::Record wedge;
  wedge.vertices = {{0, 0, 0}, {50, 0, 0}, {0, 50, 0}, {0, 0, 50}};
  wedge.tri2 = {{0, 1, 2, 5}, {0, 2, 3, 0x0107}};
  wedge.rect2 = {{0, 1, 3, 3, 12}};
  std::vector<int32_t> pointers;
  std::vector<uint8_t> data =
      build::JoinRecords({build::BuildRecord(block), build::BuildRecord(wedge)}, &pointers);
  const int pages = 2;
  std::vector<uint8_t> pages8, pages16;
  for (int p = 0; p < pages; ++p) {
    const auto eight = build::Page8([p](int u, int v) { return static_cast<uint8_t>(u ^ v ^ p); });
    pages8.insert(pages8.end(), eight.begin(), eight.end());
    const auto sixteen = build::Page16(
        [p](int u, int v) { return build::Texel16(u / 8, v / 8, 31 * p, (u + v) % 5 != 0); });
    pages16.insert(pages16.end(), sixteen.begin(), sixteen.end());
  }
  if (version == 32) pages16.clear();
  std::vector<build::ObjectTexture> pieces = {
      build::Piece(0, 0, 0, 64, 64, 0), build::Piece(1, 64, 0, 128, 32, 1),
      build::Piece(0, 16, 128, 48, 160, 2), build::Piece(1, 200, 200, 256, 256, 0)};
  pieces[3].corners[3] = {};  // a triangle's piece: its fourth corner is zero
  build::Level level =
      build::TexturedLevel(version, pages, pages8, pages16, pieces, data, pointers);
  // A two-part model (the wedge on the block), a one-part model and a static mesh.
  build::Tail& tail = *level.tail;
  const auto node = build::TreeNode(0, 0, -60, 10);
  tail.meshTree.assign(node.begin(), node.end());
  using R = build::FrameRotation;
  tail.frames = build::FrameWords(version, {-60, 60, -60, 60, -60, 60}, {5, -10, 0},
                                  {R{0, 256, 0}, R{100, 0, 300}});
  // Model 7's first animation, of filler: damaged, so the file holds none.
  tail.animations = 1;
  tail.models = {{7, 2, 0, 0, 0, 0}, {9, 1, 1, 0, 0, 0xFFFF}};
  tail.staticMeshes = {{12, 1, {}, 0}};
  return level;
}

struct Exported {
  int status;
  std::string out;
  std::string err;
};

Exported Export(const std::string& levelPath, const ExportRequest& request) {
  const LevelRead read = ReadLevelFile(levelPath, {});
  EXPECT_TRUE(read.Complete()) << (read.error ? read.error->what() : "unknown");
  LevelTextures textures;
  std::ostringstream out, err;
  const int status = RunExport(read.level, read.pointersRead, textures, request, out, err);
  return {status, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ExportLevel, EveryMeshAndObjectOfEachVersionPassesTheValidator) {
  if (!testing::HaveGltfValidator()) GTEST_SKIP() << "no glTF validator (scripts/test installs it)";
  TempDir dir;
  std::vector<std::string> files;
  for (const int32_t version : {32, 45, 0x38}) {
    SCOPED_TRACE(version);
    const std::string level =
        dir.Write(Cat("level-", version), build::BuildLevel(ExportLevel(version)));
    const fs::path folder = dir.path() / Cat("all-", version);
    const Exported run = Export(level, {0, {}, {}, true, folder.string(), false});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> names = {"mesh-0000.glb", "mesh-0001.glb", "model-0007.glb",
                                            "model-0009.glb", "static-0012.glb"};
    std::vector<std::string> expected;
    expected.reserve(names.size());
    for (const std::string& name : names) expected.push_back((folder / name).string());
    EXPECT_EQ(Lines(run.out), expected);
    files.insert(files.end(), expected.begin(), expected.end());
  }
  EXPECT_TRUE(testing::ValidatorAccepts(files));
}

// A TR4 or TRC level: a textured block (see-through and opaque pieces on
// two 32-bit pages), a two-part model of it posed by both rotation forms, and
// a static mesh.
std::vector<uint8_t> CompressedExportLevel(bool trc) {
  build::CompressedRecord block;
  block.vertices = {{-30, -30, -30}, {30, -30, -30}, {30, 30, -30}, {-30, 30, -30}, {0, 0, 40}};
  block.rect1 = {{0, 1, 2, 3, 0, 0}, {3, 2, 1, 0, 1, 0}};
  block.tri1 = {{0, 1, 4, 2, 0}, {1, 2, 4, static_cast<uint16_t>(trc ? 0x4003 : 0x8003), 0}};
  build::CompressedLevel level;
  level.trc = trc;
  level.pageCounts = {1, 1, 0};
  for (int p = 0; p < 2; ++p) {
    for (int v = 0; v < kPageSide; ++v) {
      for (int u = 0; u < kPageSide; ++u) {
        const auto shade = static_cast<uint8_t>(u ^ v);
        const uint8_t alpha = (u + v) % 5 != 0 ? 0xFF : 0;
        level.pages32.insert(level.pages32.end(),
                             {shade, static_cast<uint8_t>(80 * p), static_cast<uint8_t>(v), alpha});
      }
    }
  }
  if (trc) {
    level.xelaRoomSizes = {8};
  } else {
    level.rooms = {build::Room{1, 1, 1, 1, 1, 1}};
  }
  level.meshData = build::BuildCompressedRecord(block);
  level.pointers = {0, 0};
  build::CompressedTail tail;
  tail.objectTextures = {build::Piece(0, 0, 0, 64, 64, 0), build::Piece(1, 64, 0, 128, 32, 1),
                         build::Piece(0, 16, 128, 48, 160, 2), build::Piece(1, 200, 200, 256, 256)};
  tail.objectTextures[3].corners[3] = {};
  tail.objectTextures[3].page |= 0x8000;  // a TR4 triangle's piece
  const auto node = build::TreeNode(0, 0, -60, 10);
  tail.meshTree.assign(node.begin(), node.end());
  tail.frames = {-60, 60, -60, 60, -60, 60, 5, -10, 0, static_cast<int16_t>(0x8000 | 1024)};
  const auto twoWords = build::FrameWords(45, {}, {0, 0, 0}, {build::FrameRotation{100, 0, 300}});
  tail.frames.insert(tail.frames.end(), twoWords.begin() + 9, twoWords.end());
  // Model 7's first animation, of filler: damaged, so the file holds none.
  tail.animations = 1;
  tail.models = {{7, 2, 0, 0, 0, 0}};
  tail.staticMeshes = {{12, 1, {}, 0}};
  level.tail = build::BuildCompressedTail(trc, tail);
  return build::BuildCompressedLevel(level);
}

TEST(ExportLevel, EveryMeshAndObjectOfTr4AndTrcLevelsPassesTheValidator) {
  if (!testing::HaveGltfValidator()) GTEST_SKIP() << "no glTF validator (scripts/test installs it)";
  TempDir dir;
  std::vector<std::string> files;
  for (const bool trc : {false, true}) {
    SCOPED_TRACE(trc ? "TRC" : "TR4");
    const std::string level =
        dir.Write(trc ? "level.trc" : "level.tr4", CompressedExportLevel(trc));
    const fs::path folder = dir.path() / (trc ? "trc" : "tr4");
    const Exported run = Export(level, {0, {}, {}, true, folder.string(), false});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> expected;
    for (const char* name :
         {"mesh-0000.glb", "mesh-0001.glb", "model-0007.glb", "static-0012.glb"}) {
      expected.push_back((folder / name).string());
    }
    EXPECT_EQ(Lines(run.out), expected);
    files.insert(files.end(), expected.begin(), expected.end());
  }
  EXPECT_TRUE(testing::ValidatorAccepts(files));
}

// A mesh read back holds, face by face, the corners the views draw (upright,
// counter-clockwise) and the texture coordinates of the face's piece.
TEST(ExportLevel, AMeshReadBackHoldsTheFacesAndTextureCoordinatesTheViewsDraw) {
  TempDir dir;
  const std::string level = dir.Write("level.tr2", build::BuildLevel(ExportLevel(45)));
  const std::string glb = (dir.path() / "block.glb").string();
  ASSERT_EQ(Export(level, {0, {}, {}, false, glb, false}).status, 0);
  tinygltf::TinyGLTF reader;
  tinygltf::Model model;
  std::string error, warning;
  ASSERT_TRUE(reader.LoadBinaryFromFile(&model, &error, &warning, glb)) << error;

  const LevelRead read = ReadLevelFile(level, {});
  CurrentMesh mesh;
  DecodeMesh(0, read.level, mesh, nullptr);
  LevelTextures textures;
  textures.Load(read.level, TextureIndices(GeometryOf(ShapeOfMesh(mesh, 0))));

  // Every face the views draw, as the triangles the file should hold.
  struct Corner {
    std::array<float, 3> position;
    std::array<float, 2> uv;
  };
  std::multiset<std::vector<float>> expected, found;
  ForEachFace(mesh, [&](const MeshFace& face) {
    std::vector<Corner> corners;
    for (int k = 0; k < face.corners(); ++k) {
      const MeshVertex& v = mesh.vertices[static_cast<size_t>(face.vertex[static_cast<size_t>(k)])];
      Corner corner{{float(v.x), float(-v.y), float(-v.z)}, {-1, -1}};
      if (IsTextured(face.kind)) {
        const TextureCorner& t =
            textures.Find(TextureIndex(face.surface)).texture->corners[static_cast<size_t>(k)];
        corner.uv = {float(TexelEdge(t.u) / 256), float(TexelEdge(t.v) / 256)};
      }
      corners.push_back(corner);
    }
    // The views' triangles 1-2-3 (and 1-3-4), reversed.
    for (size_t t = 1; t + 1 < corners.size(); ++t) {
      std::vector<float> triangle;
      for (size_t k : {size_t{0}, t + 1, t}) {
        triangle.insert(triangle.end(), corners[k].position.begin(), corners[k].position.end());
        triangle.insert(triangle.end(), corners[k].uv.begin(), corners[k].uv.end());
      }
      expected.insert(triangle);
    }
  });
  ASSERT_EQ(model.meshes.size(), 1u);
  for (const tinygltf::Primitive& primitive : model.meshes[0].primitives) {
    const auto positions =
        testing::AccessorValues<float>(model, primitive.attributes.at("POSITION"));
    const bool textured = primitive.attributes.count("TEXCOORD_0") != 0;
    const auto uvs =
        textured ? testing::AccessorValues<float>(model, primitive.attributes.at("TEXCOORD_0"))
                 : std::vector<float>();
    const auto indices = testing::AccessorValues<uint32_t>(model, primitive.indices);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      std::vector<float> triangle;
      for (size_t k = 0; k < 3; ++k) {
        const size_t at = indices[i + k];
        const auto first = positions.begin() + static_cast<std::ptrdiff_t>(3 * at);
        triangle.insert(triangle.end(), first, first + 3);
        triangle.push_back(textured ? uvs[2 * at] : -1);
        triangle.push_back(textured ? uvs[2 * at + 1] : -1);
      }
      found.insert(triangle);
    }
  }
  EXPECT_EQ(found, expected);
  EXPECT_EQ(model.images.size(), 2u);  // both pages: the block's pieces lie on both
}

TEST(ExportLevel, AnObjectIsATreeOfPartsEachPlacedByItsRestPose) {
  TempDir dir;
  const std::string level = dir.Write("level.tr2", build::BuildLevel(ExportLevel(45)));
  const std::string glb = (dir.path() / "model.glb").string();
  ASSERT_EQ(Export(level, {0, 7u, {}, false, glb, false}).status, 0);
  tinygltf::TinyGLTF reader;
  tinygltf::Model model;
  std::string error, warning;
  ASSERT_TRUE(reader.LoadBinaryFromFile(&model, &error, &warning, glb)) << error;
  ASSERT_EQ(model.nodes.size(), 2u);
  EXPECT_EQ(model.scenes[0].nodes, (std::vector<int>{0}));
  EXPECT_EQ(model.nodes[0].children, (std::vector<int>{1}));
  // The root: moved by the frame's offset (5, -10, 0), turned a quarter turn
  // about y.
  ASSERT_EQ(model.nodes[0].matrix.size(), 16u);
  const std::vector<double> root = model.nodes[0].matrix;
  EXPECT_NEAR(root[12], 5, 1e-5);
  EXPECT_NEAR(root[13], 10, 1e-5);
  EXPECT_NEAR(root[14], 0, 1e-5);
  // In the level a quarter turn about y takes z to x and x to -z; upright,
  // with z's sign changed, it takes z to -x and x to z.
  EXPECT_NEAR(root[8], -1, 1e-5);
  EXPECT_NEAR(root[2], 1, 1e-5);
  // The second part, relative to the root: moved by the tree's (0, -60, 10).
  const std::vector<double> arm = model.nodes[1].matrix;
  ASSERT_EQ(arm.size(), 16u);
  EXPECT_NEAR(arm[12], 0, 1e-5);
  EXPECT_NEAR(arm[13], 60, 1e-5);
  EXPECT_NEAR(arm[14], -10, 1e-5);
}

TEST(ExportLevel, FilesThatExistAreReplacedOnlyWithForce) {
  TempDir dir;
  const std::string level = dir.Write("level.tr2", build::BuildLevel(ExportLevel(0x38)));
  const fs::path folder = dir.path() / "out";
  ASSERT_EQ(Export(level, {0, {}, {}, true, folder.string(), false}).status, 0);
  const Exported again = Export(level, {0, {}, {}, true, folder.string(), false});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.out, "");
  EXPECT_NE(again.err.find((folder / "mesh-0000.glb").string() + " exists; --force replaces it"),
            std::string::npos)
      << again.err;
  const Exported forced = Export(level, {0, {}, {}, true, folder.string(), true});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(Lines(forced.out).size(), 5u);
}

TEST(ExportLevel, AnUnwritablePlaceEndsTheExportKeepingWhatWasWritten) {
  TempDir dir;
  const std::string level = dir.Write("level.tr2", build::BuildLevel(ExportLevel(45)));
  const fs::path folder = dir.path() / "out";
  fs::create_directories(folder);
  // A folder where the model's file should go.
  fs::create_directories(folder / "model-0007.glb");
  const Exported run = Export(level, {0, {}, {}, true, folder.string(), true});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Lines(run.out), (std::vector<std::string>{(folder / "mesh-0000.glb").string(),
                                                      (folder / "mesh-0001.glb").string()}));
  EXPECT_NE(run.err.find("File error: cannot write " + (folder / "model-0007.glb").string()),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(fs::exists(folder / "mesh-0001.glb"));
  EXPECT_FALSE(fs::exists(folder / "static-0012.glb"));

  const Exported missing =
      Export(level, {0, {}, 99u, false, (dir.path() / "x.glb").string(), false});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("the level has no static 99"), std::string::npos) << missing.err;
}

TEST(ExportLevel, ObjGetsItsMaterialsAndOnePngPerPageBesideIt) {
  TempDir dir;
  const std::string level = dir.Write("level.phd", build::BuildLevel(ExportLevel(32)));
  const std::string obj = (dir.path() / "block.obj").string();
  ASSERT_EQ(Export(level, {0, {}, {}, false, obj, false}).status, 0);
  for (const char* name : {"block.obj", "block.mtl", "block_page_0.png", "block_page_1.png"}) {
    EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
  }
  std::ifstream mtl(dir.path() / "block.mtl");
  const std::string text((std::istreambuf_iterator<char>(mtl)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("newmtl page_0\n"), std::string::npos);
  EXPECT_NE(text.find("newmtl page_1_see_through\n"), std::string::npos);
  EXPECT_NE(text.find("map_d block_page_1.png\n"), std::string::npos);
  EXPECT_NE(text.find("newmtl page_0_additive\n"), std::string::npos);
  EXPECT_NE(text.find("newmtl palette_9\n"), std::string::npos);
}

}  // namespace
}  // namespace facetwell
