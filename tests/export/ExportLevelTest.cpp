// Exporting builder-made levels of all three versions, with texture pages,
// object textures, models and static meshes, as facetwell-cli export does:
// the Khronos validator passes every file; a file read back holds what the
// views draw, its pieces in an atlas of its own; the command's files, names,
// shared and empty meshes, --scale, --force and failures.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "cli/ExportCommand.h"
#include "export/ExportModel.h"
#include "export/SceneExport.h"
#include "level/LevelReader.h"
#include "level/Objects.h"
#include "mesh/MeshSelection.h"
#include "mesh/MeshShape.h"
#include "render/TexturedView.h"
#include "scene/SceneBuild.h"
#include "tests/export/AccessorValues.h"
#include "tests/export/Validator.h"
#include "tests/support/ObjectLevel.h"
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
  // Model 7's one animation: its first frame, one tick long.
  build::Animation first;
  first.frameSize = version == 32 ? 0 : static_cast<uint8_t>(tail.frames.size());
  tail.animationRecords = {first};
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
  // A model's line ends with its name in the catalogue of the level's kind;
  // static 12's has none, as the catalogue's 12 is an entity's ID.
  struct Case {
    int32_t version;
    std::vector<std::string> names;  // of models 7 and 9
  };
  const std::vector<Case> cases = {
      {32, {"Wolf", "Bat"}},
      {45, {"Player: grenade launcher animation", "Player: flare animation"}},
      {0x38, {"Player: rocket launcher animation", "Player: harpoon gun animation"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string level =
        dir.Write(Cat("level-", c.version), build::BuildLevel(ExportLevel(c.version)));
    const fs::path folder = dir.path() / Cat("all-", c.version);
    const Exported run = Export(level, {0, {}, {}, true, folder.string(), false});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> names = {"mesh-0000.glb", "mesh-0001.glb", "model-0007.glb",
                                            "model-0009.glb", "static-0012.glb"};
    std::vector<std::string> written;
    written.reserve(names.size());
    for (const std::string& name : names) written.push_back((folder / name).string());
    std::vector<std::string> expected = written;
    for (size_t i = 0; i < c.names.size(); ++i) expected[2 + i] += Cat(" \"", c.names[i], "\"");
    EXPECT_EQ(Lines(run.out), expected);
    files.insert(files.end(), written.begin(), written.end());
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
  // Model 7's one animation: its first frame, one tick long.
  build::Animation first;
  first.frameSize = static_cast<uint8_t>(tail.frames.size());
  tail.animationRecords = {first};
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
    std::vector<std::string> written;
    for (const char* name : {"mesh-0000.glb", "model-0007.glb", "static-0012.glb"}) {
      written.push_back((folder / name).string());
    }
    // Both mesh pointers lead to the block: one file. Model 7 has a name
    // in a TRC level, none in a TR4 level; static 12 in neither.
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{written[0], "meshes 0, 1 are the same mesh: mesh-0000.glb",
                                        written[1] + (trc ? " \"Player: flare animation\"" : ""),
                                        written[2]}));
    EXPECT_FALSE(fs::exists(folder / "mesh-0001.glb"));
    files.insert(files.end(), written.begin(), written.end());
  }
  EXPECT_TRUE(testing::ValidatorAccepts(files));
}

tinygltf::Model ReadGlb(const std::string& path) {
  tinygltf::TinyGLTF reader;
  tinygltf::Model model;
  std::string error, warning;
  EXPECT_TRUE(reader.LoadBinaryFromFile(&model, &error, &warning, path)) << error;
  return model;
}

// A texel as 0xAARRGGBB, as the pages hold them.
Texel AtlasTexel(const tinygltf::Image& atlas, int x, int y) {
  EXPECT_TRUE(x >= 0 && y >= 0 && x < atlas.width && y < atlas.height) << x << ", " << y;
  const size_t at =
      (static_cast<size_t>(y) * static_cast<size_t>(atlas.width) + static_cast<size_t>(x)) * 4;
  const auto& c = atlas.image;
  return Texel{c.at(at + 3)} << 24 | Texel{c.at(at)} << 16 | Texel{c.at(at + 1)} << 8 |
         c.at(at + 2);
}

// A mesh read back holds, face by face, the corners the views draw (upright,
// counter-clockwise); inside each textured triangle, the texel its texture
// coordinates reach in the file's one image is the texel the textured view
// takes from the page at the same point, opaque on a face of an opaque piece
// (which shows it in its colour).
TEST(ExportLevel, AMeshReadBackHoldsTheFacesTheViewsDrawWithTheirTexelsInOneAtlas) {
  TempDir dir;
  const std::string level = dir.Write("level.tr2", build::BuildLevel(ExportLevel(45)));
  const std::string glb = (dir.path() / "block.glb").string();
  ASSERT_EQ(Export(level, {0, {}, {}, false, glb, false}).status, 0);
  const tinygltf::Model model = ReadGlb(glb);

  const LevelRead read = ReadLevelFile(level, {});
  CurrentMesh mesh;
  DecodeMesh(0, read.level, mesh, nullptr);
  LevelTextures textures;
  textures.Load(read.level, TextureIndices(GeometryOf(ShapeOfMesh(mesh, 0))));

  // Every triangle the views draw, by its corners' positions: its page's
  // texels and its corners' places on the page, in texels.
  struct PageTriangle {
    const Texel* page = nullptr;  // none for a coloured face
    std::array<std::array<double, 2>, 3> uv{};
    bool opaque = false;  // the face's piece is
  };
  std::map<std::vector<float>, PageTriangle> expected;
  ForEachFace(mesh, [&](const MeshFace& face) {
    const TextureLookup lookup =
        IsTextured(face.kind) ? textures.Find(TextureIndex(face.surface)) : TextureLookup{};
    // The views' triangles 1-2-3 (and 1-3-4), reversed.
    for (size_t t = 1; t + 1 < static_cast<size_t>(face.corners()); ++t) {
      std::vector<float> positions;
      PageTriangle triangle{lookup.page, {}, lookup.found() && lookup.texture->attribute == 0};
      size_t n = 0;
      for (const size_t k : {size_t{0}, t + 1, t}) {
        const MeshVertex& v = mesh.vertices[static_cast<size_t>(face.vertex[k])];
        // Upright (half a turn about z) and in metres, as written by default.
        positions.insert(positions.end(), {float(-(double(v.x) * kExportMetres)),
                                           float(-(double(v.y) * kExportMetres)),
                                           float(double(v.z) * kExportMetres)});
        if (lookup.found()) {
          triangle.uv[n] = {TexelEdge(lookup.texture->corners[k].u),
                            TexelEdge(lookup.texture->corners[k].v)};
        }
        ++n;
      }
      ASSERT_TRUE(expected.emplace(positions, triangle).second);
    }
  });

  ASSERT_EQ(model.images.size(), 1u);  // both pages' pieces in one image
  EXPECT_EQ(model.textures.size(), 1u);
  EXPECT_EQ(model.samplers.size(), 1u);
  const tinygltf::Image& atlas = model.images[0];
  ASSERT_EQ(atlas.component, 4);
  // Points inside a triangle, by their weights of its corners.
  const double weights[][3] = {
      {0.34, 0.33, 0.33}, {0.61, 0.23, 0.16}, {0.17, 0.59, 0.24}, {0.22, 0.13, 0.65}};
  size_t triangles = 0, sampled = 0;
  ASSERT_EQ(model.meshes.size(), 1u);
  for (const tinygltf::Primitive& primitive : model.meshes[0].primitives) {
    const auto positions =
        testing::AccessorValues<float>(model, primitive.attributes.at("POSITION"));
    const bool textured = primitive.attributes.count("TEXCOORD_0") != 0;
    const auto uvs =
        textured ? testing::AccessorValues<float>(model, primitive.attributes.at("TEXCOORD_0"))
                 : std::vector<float>();
    const auto indices = testing::IndexValues(model, primitive.indices);
    for (size_t i = 0; i + 2 < indices.size(); i += 3, ++triangles) {
      std::vector<float> corners;
      for (size_t k = 0; k < 3; ++k) {
        const auto first = positions.begin() + 3 * static_cast<std::ptrdiff_t>(indices[i + k]);
        corners.insert(corners.end(), first, first + 3);
      }
      const auto found = expected.find(corners);
      ASSERT_NE(found, expected.end()) << "a triangle the views do not draw";
      const PageTriangle& want = found->second;
      ASSERT_EQ(textured, want.page != nullptr);
      if (!textured) continue;
      for (const auto& w : weights) {
        double pageU = 0, pageV = 0, atlasU = 0, atlasV = 0;
        for (size_t k = 0; k < 3; ++k) {
          pageU += w[k] * want.uv[k][0];
          pageV += w[k] * want.uv[k][1];
          atlasU += w[k] * uvs[2 * static_cast<size_t>(indices[i + k])];
          atlasV += w[k] * uvs[2 * indices[i + k] + 1];
        }
        const Texel page =
            want.page[static_cast<int>(pageV) * kPageSide + static_cast<int>(pageU)] |
            (want.opaque ? kOpaque : 0);
        EXPECT_EQ(AtlasTexel(atlas, static_cast<int>(atlasU * atlas.width),
                             static_cast<int>(atlasV * atlas.height)),
                  page)
            << "triangle " << triangles << " at page texel " << pageU << ", " << pageV;
        ++sampled;
      }
    }
  }
  EXPECT_EQ(triangles, expected.size());
  EXPECT_GT(sampled, 0u);
}

// A page whose neighbouring texels always differ, on every side.
std::vector<uint8_t> DistinctPage16(int page) {
  return build::Page16([page](int u, int v) {
    return build::Texel16(u & 31, v & 31, ((u >> 5) + 3 * (v >> 5) + 11 * page) & 31);
  });
}

// A one-mesh TR2 level whose faces show, on two pages: piece 0 twice, piece
// 1 (the same texels, see-through), piece 2 overlapping piece 0 on the page,
// a triangle's piece 3 on the other page at its far corner, and piece 4, a
// piece without width.
std::vector<build::ObjectTexture> AtlasPieces() {
  std::vector<build::ObjectTexture> pieces = {
      build::Piece(0, 10, 20, 42, 36, 0), build::Piece(0, 10, 20, 42, 36, 1),
      build::Piece(0, 40, 30, 60, 50, 0), build::Piece(1, 250, 250, 256, 256, 0),
      build::Piece(0, 100, 100, 101, 120, 2)};
  pieces[3].corners[3] = {};
  return pieces;
}

build::Level AtlasLevel() {
  build::Record record;
  record.vertices = {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}};
  record.rect1 = {
      {0, 1, 2, 3, 0}, {3, 2, 1, 0, 0}, {0, 1, 2, 3, 1}, {0, 1, 2, 3, 2}, {0, 1, 2, 3, 4}};
  record.tri1 = {{0, 1, 2, 3}};
  std::vector<int32_t> pointers;
  std::vector<uint8_t> data = build::JoinRecords({build::BuildRecord(record)}, &pointers);
  std::vector<uint8_t> pages16 = DistinctPage16(0);
  const std::vector<uint8_t> second = DistinctPage16(1);
  pages16.insert(pages16.end(), second.begin(), second.end());
  std::vector<uint8_t> pages8(2 * static_cast<size_t>(kPage8Bytes), 1);
  return build::TexturedLevel(45, 2, pages8, pages16, AtlasPieces(), data, pointers);
}

// The atlas holds each piece the faces show once, however many faces show
// it; every texel of a piece as on its page, the texel of padding around it
// the piece's own edge, no two pieces with their padding overlapping; every
// face's texture coordinates inside its piece, so that nearest sampling never
// reaches a neighbour.
TEST(ExportLevel, TheAtlasHoldsEachPieceOnceInsideAPaddingOfItsOwnEdge) {
  TempDir dir;
  const LevelRead read = ReadLevelFile(dir.Write("atlas.tr2", build::BuildLevel(AtlasLevel())), {});
  ASSERT_TRUE(read.Complete());
  CurrentMesh mesh;
  DecodeMesh(0, read.level, mesh, nullptr);
  LevelTextures textures;
  const ExportModel model = ExportModelOf(SceneOfMesh(mesh, 0), "atlas", {read.level, textures});
  ASSERT_FALSE(model.textureProblem);
  ASSERT_EQ(model.images.size(), 1u);
  const FileImage& atlas = model.images[0];
  ASSERT_EQ(atlas.rgba.size(), static_cast<size_t>(atlas.width * atlas.height) * 4);
  auto texel = [&](int x, int y) {
    const size_t at =
        (static_cast<size_t>(y) * static_cast<size_t>(atlas.width) + static_cast<size_t>(x)) * 4;
    const auto& c = atlas.rgba;
    return Texel{c[at + 3]} << 24 | Texel{c[at]} << 16 | Texel{c[at + 1]} << 8 | c[at + 2];
  };

  // Pieces 0 and 1 are one piece of the atlas; 2, 3 and 4 one each.
  ASSERT_EQ(model.pieces.size(), 4u);
  std::vector<std::array<int, 5>> placed;
  for (const AtlasPiece& piece : model.pieces) {
    placed.push_back({piece.page, piece.left, piece.top, piece.width, piece.height});
  }
  std::sort(placed.begin(), placed.end());
  EXPECT_EQ(
      placed,
      (std::vector<std::array<int, 5>>{
          {0, 10, 20, 32, 16}, {0, 40, 30, 20, 20}, {0, 100, 100, 1, 20}, {1, 250, 250, 6, 6}}));

  for (size_t i = 0; i < model.pieces.size(); ++i) {
    const AtlasPiece& piece = model.pieces[i];
    SCOPED_TRACE(Cat("piece on page ", piece.page, " at ", piece.left, ", ", piece.top));
    ASSERT_GE(piece.x, 1);
    ASSERT_GE(piece.y, 1);
    ASSERT_LE(piece.x + piece.width + 1, atlas.width);
    ASSERT_LE(piece.y + piece.height + 1, atlas.height);
    const Texel* page = textures.Page(piece.page);
    ASSERT_NE(page, nullptr);
    for (int dy = -1; dy <= piece.height; ++dy) {
      for (int dx = -1; dx <= piece.width; ++dx) {
        // Inside: the piece's own texel; on the padding: the nearest of its edge.
        const int u = piece.left + std::clamp(dx, 0, piece.width - 1);
        const int v = piece.top + std::clamp(dy, 0, piece.height - 1);
        ASSERT_EQ(texel(piece.x + dx, piece.y + dy), page[v * kPageSide + u])
            << "atlas texel " << dx << ", " << dy << " of the piece";
      }
    }
    for (size_t j = 0; j < i; ++j) {
      const AtlasPiece& other = model.pieces[j];
      const bool apart =
          piece.x + piece.width + 1 <= other.x - 1 || other.x + other.width + 1 <= piece.x - 1 ||
          piece.y + piece.height + 1 <= other.y - 1 || other.y + other.height + 1 <= piece.y - 1;
      EXPECT_TRUE(apart) << "overlaps the piece on page " << other.page << " at " << other.left
                         << ", " << other.top;
    }
  }

  // Each textured face's corners lie within the piece its object texture names.
  const std::array<size_t, 6> textureOfFace = {0, 0, 1, 2, 4, 3};  // rect1 faces, then tri1
  ASSERT_EQ(model.parts.size(), 1u);
  const std::vector<ExportFace>& faces = model.parts[0].faces;
  ASSERT_EQ(faces.size(), textureOfFace.size());
  for (size_t f = 0; f < faces.size(); ++f) {
    SCOPED_TRACE(Cat("face ", f));
    ASSERT_TRUE(faces[f].textured);
    const AtlasPiece* holder = nullptr;
    for (const AtlasPiece& piece : model.pieces) {
      bool inside = true;
      for (int k = 0; k < CornerCount(faces[f].kind); ++k) {
        const double x = faces[f].uv[static_cast<size_t>(k)][0] * static_cast<double>(atlas.width);
        const double y = faces[f].uv[static_cast<size_t>(k)][1] * static_cast<double>(atlas.height);
        inside = inside && x >= piece.x - 1e-3 && x <= piece.x + piece.width + 1e-3 &&
                 y >= piece.y - 1e-3 && y <= piece.y + piece.height + 1e-3;
      }
      if (inside) holder = &piece;
    }
    ASSERT_NE(holder, nullptr) << "texture coordinates outside every piece";
    const build::ObjectTexture want = AtlasPieces()[textureOfFace[f]];
    EXPECT_EQ(holder->page, want.page & 0x7FFF);
    EXPECT_EQ(holder->left, static_cast<int>(TexelEdge(want.corners[0][0])));
    EXPECT_EQ(holder->top, static_cast<int>(TexelEdge(want.corners[0][1])));
  }
}

// A TR4 or TRC level whose one 32-bit page is all alpha 0 (as level tools
// write some opaque pieces), each texel's colour its own: three squares show
// piece 0 (opaque), piece 1 (see-through) and piece 2 (see-through, the
// rectangle of piece 0).
std::vector<uint8_t> ClearPageLevel(bool trc) {
  build::CompressedRecord record;
  record.vertices = {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}};
  record.rect1 = {{0, 1, 2, 3, 0, 0}, {0, 1, 2, 3, 1, 0}, {0, 1, 2, 3, 2, 0}};
  build::CompressedLevel level;
  level.trc = trc;
  for (int v = 0; v < kPageSide; ++v) {
    for (int u = 0; u < kPageSide; ++u) {
      level.pages32.insert(level.pages32.end(), {static_cast<uint8_t>(u), static_cast<uint8_t>(v),
                                                 0x40, 0});  // B, G, R, A
    }
  }
  build::CompressedTail tail;
  tail.objectTextures = {build::Piece(0, 0, 0, 8, 8, 0), build::Piece(0, 16, 0, 24, 8, 1),
                         build::Piece(0, 0, 0, 8, 8, 1)};
  return testing::OneMeshCompressedLevel(std::move(level), record, tail);
}

// The game shows every texel of an opaque face in its colour, whatever its
// alpha: the atlas holds an opaque piece's texels with alpha 255, and a
// see-through piece's as the page stores them, twice where the two share a
// rectangle of the page.
TEST(ExportLevel, AnOpaquePiecesTexelsAreOpaqueInTheAtlasWhateverTheirAlpha) {
  for (const bool trc : {false, true}) {
    SCOPED_TRACE(trc ? "TRC" : "TR4");
    const LevelRead read = ReadLevel(trc ? "level.trc" : "level.tr4",
                                     std::make_shared<MemoryOrigin>(ClearPageLevel(trc)), {});
    ASSERT_TRUE(read.Complete());
    CurrentMesh mesh;
    DecodeMesh(0, read.level, mesh, nullptr);
    LevelTextures textures;
    const ExportModel model = ExportModelOf(SceneOfMesh(mesh, 0), "clear", {read.level, textures});
    ASSERT_FALSE(model.textureProblem);
    ASSERT_EQ(model.images.size(), 1u);
    const FileImage& atlas = model.images[0];
    EXPECT_EQ(model.pieces.size(), 3u);
    ASSERT_EQ(model.parts.size(), 1u);
    const std::vector<ExportFace>& faces = model.parts[0].faces;
    ASSERT_EQ(faces.size(), 3u);
    for (size_t f = 0; f < faces.size(); ++f) {
      SCOPED_TRACE(Cat("face ", f));
      const bool opaque = f == 0;
      EXPECT_EQ(model.materials[static_cast<size_t>(faces[f].material)].alpha,
                opaque ? FileAlpha::kOpaque : FileAlpha::kMask);
      // The piece its texture coordinates' middle lies in.
      const double x = (double{faces[f].uv[0][0]} + faces[f].uv[2][0]) / 2 * atlas.width;
      const double y = (double{faces[f].uv[0][1]} + faces[f].uv[2][1]) / 2 * atlas.height;
      const auto holder = std::find_if(model.pieces.begin(), model.pieces.end(), [&](auto& p) {
        return x > p.x && x < p.x + p.width && y > p.y && y < p.y + p.height;
      });
      ASSERT_NE(holder, model.pieces.end());
      EXPECT_EQ(holder->opaque, opaque);
      for (int dy = 0; dy < holder->height; ++dy) {
        for (int dx = 0; dx < holder->width; ++dx) {
          const size_t at =
              (static_cast<size_t>(holder->y + dy) * static_cast<size_t>(atlas.width) +
               static_cast<size_t>(holder->x + dx)) *
              4;
          const std::array<uint8_t, 4> rgba = {0x40, static_cast<uint8_t>(holder->top + dy),
                                               static_cast<uint8_t>(holder->left + dx),
                                               static_cast<uint8_t>(opaque ? 255 : 0)};
          ASSERT_TRUE(std::equal(rgba.begin(), rgba.end(), atlas.rgba.begin() + at))
              << "texel " << dx << ", " << dy << " of the piece at " << holder->left << ", "
              << holder->top;
        }
      }
    }
  }
}

// The export level with model 7's one animation damaged (a rate of 0): the
// model's file holds its rest pose and no animation, and says so.
std::string RestPoseLevel(const TempDir& dir) {
  build::Level level = ExportLevel(45);
  level.tail->animationRecords.at(0).rate = 0;
  return dir.Write("level.tr2", build::BuildLevel(level));
}

// Model 7 of the rest pose level, exported to `path`: it exits 1 naming the
// animation left out.
void ExportRestPose(const std::string& level, ExportRequest request) {
  const Exported run = Export(level, request);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(request.output + " is written, but without what cannot be read: "),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("animation 0"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("the file holds none of the model's animations"), std::string::npos)
      << run.err;
}

TEST(ExportLevel, AnObjectIsATreeOfPartsEachPlacedByItsRestPose) {
  TempDir dir;
  const std::string level = RestPoseLevel(dir);
  const std::string glb = (dir.path() / "model.glb").string();
  ExportRestPose(level, {0, 7u, {}, false, glb, false});
  tinygltf::TinyGLTF reader;
  tinygltf::Model model;
  std::string error, warning;
  ASSERT_TRUE(reader.LoadBinaryFromFile(&model, &error, &warning, glb)) << error;
  ASSERT_EQ(model.nodes.size(), 2u);
  EXPECT_EQ(model.scenes[0].nodes, (std::vector<int>{0}));
  EXPECT_EQ(model.scenes[0].name, "model 7: Player: grenade launcher animation");
  EXPECT_EQ(model.nodes[0].children, (std::vector<int>{1}));
  // The root: moved by the frame's offset (5, -10, 0), upright (-5, 10, 0),
  // in metres; turned a quarter turn about y.
  ASSERT_EQ(model.nodes[0].matrix.size(), 16u);
  const std::vector<double> root = model.nodes[0].matrix;
  EXPECT_NEAR(root[12], -5 * kExportMetres, 1e-7);
  EXPECT_NEAR(root[13], 10 * kExportMetres, 1e-7);
  EXPECT_NEAR(root[14], 0, 1e-7);
  // In the level a quarter turn about y takes z to x and x to -z; upright,
  // with the signs of x and y changed, it takes z to -x and x to z.
  EXPECT_NEAR(root[8], -1, 1e-5);
  EXPECT_NEAR(root[2], 1, 1e-5);
  // The second part, relative to the root: moved by the tree's (0, -60, 10).
  const std::vector<double> arm = model.nodes[1].matrix;
  ASSERT_EQ(arm.size(), 16u);
  EXPECT_NEAR(arm[12], 0, 1e-7);
  EXPECT_NEAR(arm[13], 60 * kExportMetres, 1e-7);
  EXPECT_NEAR(arm[14], 10 * kExportMetres, 1e-7);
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

// The OBJ file's faces show the same atlas as the glTF file's: one PNG
// beside it, the same image, the same texture coordinates (v turned up).
TEST(ExportLevel, ObjGetsTheAtlasOfTheGltfFileAsOnePngBesideIt) {
  TempDir dir;
  const std::string level = dir.Write("level.phd", build::BuildLevel(ExportLevel(32)));
  const std::string obj = (dir.path() / "block.obj").string();
  const std::string glb = (dir.path() / "block.glb").string();
  ASSERT_EQ(Export(level, {0, {}, {}, false, obj, false}).status, 0);
  ASSERT_EQ(Export(level, {0, {}, {}, false, glb, false}).status, 0);
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    files.insert(entry.path().filename().string());
  }
  EXPECT_EQ(files, (std::set<std::string>{"level.phd", "block.obj", "block.mtl", "block_atlas.png",
                                          "block.glb"}));

  const tinygltf::Model model = ReadGlb(glb);
  ASSERT_EQ(model.images.size(), 1u);
  const tinygltf::BufferView& view =
      model.bufferViews.at(static_cast<size_t>(model.images[0].bufferView));
  const auto first = model.buffers[0].data.begin() + static_cast<std::ptrdiff_t>(view.byteOffset);
  const std::vector<unsigned char> embedded(first,
                                            first + static_cast<std::ptrdiff_t>(view.byteLength));
  std::ifstream png(dir.path() / "block_atlas.png", std::ios::binary);
  const std::vector<unsigned char> beside((std::istreambuf_iterator<char>(png)),
                                          std::istreambuf_iterator<char>());
  EXPECT_EQ(beside, embedded);

  std::ifstream mtl(dir.path() / "block.mtl");
  const std::string text((std::istreambuf_iterator<char>(mtl)), std::istreambuf_iterator<char>());
  for (const char* line :
       {"newmtl atlas\n", "newmtl atlas_see_through\n", "newmtl atlas_additive\n",
        "map_Kd block_atlas.png\n", "map_d block_atlas.png\n", "newmtl palette_9\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }

  // The texture coordinates of both files, (u, v) with v from the top.
  std::multiset<std::pair<long, long>> fromGlb, fromObj;
  for (const tinygltf::Primitive& primitive : model.meshes.at(0).primitives) {
    if (primitive.attributes.count("TEXCOORD_0") == 0) continue;
    const auto uvs = testing::AccessorValues<float>(model, primitive.attributes.at("TEXCOORD_0"));
    for (const uint32_t i : testing::IndexValues(model, primitive.indices)) {
      fromGlb.insert({std::lround(uvs[2 * static_cast<size_t>(i)] * 1e5),
                      std::lround(uvs[2 * static_cast<size_t>(i) + 1] * 1e5)});
    }
  }
  std::ifstream objText(obj);
  std::vector<std::pair<double, double>> vt;
  for (std::string line; std::getline(objText, line);) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "vt") {
      double u = 0, v = 0;
      words >> u >> v;
      vt.emplace_back(u, 1 - v);
    } else if (word == "f") {
      // The triangles of the glTF file: corners 1, k + 1, k of the face as written.
      std::vector<size_t> uv;
      while (words >> word) {
        if (word.find('/') != std::string::npos)
          uv.push_back(std::stoul(word.substr(word.find('/') + 1)));
      }
      for (size_t k = 1; k + 1 < uv.size(); ++k) {
        for (const size_t c : {uv[0], uv[k], uv[k + 1]}) {
          fromObj.insert(
              {std::lround(vt.at(c - 1).first * 1e5), std::lround(vt.at(c - 1).second * 1e5)});
        }
      }
    }
  }
  EXPECT_FALSE(fromObj.empty());
  EXPECT_EQ(fromObj, fromGlb);
}

// Mesh pointers that lead to one record give one file and a line naming them
// all; a mesh without faces gives none, and a line on the error stream, and
// the export goes on and succeeds.
TEST(ExportLevel, AllWritesASharedMeshOnceAndNoMeshWithoutFaces) {
  build::Level level = ExportLevel(45);
  build::Record block = {}, empty = {};
  block.vertices = {{0, 0, 0}, {50, 0, 0}, {0, 50, 0}};
  block.tri2 = {{0, 1, 2, 5}};
  empty.vertices = {{0, 0, 0}, {10, 0, 0}};
  std::vector<int32_t> pointers;
  level.meshData = build::JoinRecords(
      {build::BuildRecord(block), build::BuildRecord(block), build::BuildRecord(empty)}, &pointers);
  // Mesh 1 is a record of its own with the same bytes: a mesh of its own.
  level.pointers = {pointers[0], pointers[1], pointers[0], pointers[2], pointers[0], pointers[2]};
  TempDir dir;
  const std::string file = dir.Write("shared.tr2", build::BuildLevel(level));
  const fs::path folder = dir.path() / "all";
  const Exported run = Export(file, {0, {}, {}, true, folder.string(), false});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_GE(lines.size(), 3u) << run.out;
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{(folder / "mesh-0000.glb").string(),
                                      "meshes 0, 2, 4 are the same mesh: mesh-0000.glb",
                                      (folder / "mesh-0001.glb").string()}));
  EXPECT_EQ(run.err,
            "facetwell-cli: mesh 3 has no faces: not written\n"
            "facetwell-cli: mesh 5 has no faces: not written\n");
  for (const char* name : {"mesh-0002.glb", "mesh-0003.glb", "mesh-0004.glb", "mesh-0005.glb"}) {
    EXPECT_FALSE(fs::exists(folder / name)) << name;
  }
}

TEST(ExportLevel, AScaleIsANumberOrAFractionAboveZero) {
  const std::pair<const char*, double> taken[] = {
      {"1", 1}, {"0.5", 0.5}, {"1/1024", 1.0 / 1024}, {"0.0009765625", 1.0 / 1024}, {"2e1", 20}};
  for (const auto& [text, scale] : taken) EXPECT_EQ(ScaleOfText(text), scale) << text;
  for (const char* text : {"", "0", "-1", "abc", "1/0", "1/", "/2", "inf", "nan", "1:1024", "2x"}) {
    EXPECT_EQ(ScaleOfText(text), std::nullopt) << text;
  }
}

// --scale multiplies every position a file holds, read back with tinygltf:
// the vertices and where each part is placed; the rest (turns, the image)
// stays.
TEST(ExportLevel, ScaleMultipliesEveryPositionAndPlacement) {
  TempDir dir;
  const std::string level = RestPoseLevel(dir);
  auto exported = [&](double scale) {
    ExportRequest request{0,    7u, {}, false, (dir.path() / Cat("model-", scale, ".glb")).string(),
                          false};
    request.scale = scale;
    ExportRestPose(level, request);
    return ReadGlb(request.output);
  };
  const tinygltf::Model unit = exported(1);
  ASSERT_EQ(unit.nodes.size(), 2u);
  for (const double scale : {1.0 / 1024, 0.5, 3.0}) {
    SCOPED_TRACE(scale);
    const tinygltf::Model scaled = exported(scale);
    ASSERT_EQ(scaled.nodes.size(), unit.nodes.size());
    for (size_t n = 0; n < unit.nodes.size(); ++n) {
      ASSERT_EQ(scaled.nodes[n].matrix.size(), 16u);
      for (size_t i = 0; i < 16; ++i) {
        const double want = unit.nodes[n].matrix[i] * (i >= 12 && i < 15 ? scale : 1);
        EXPECT_NEAR(scaled.nodes[n].matrix[i], want, 1e-6) << "node " << n << " [" << i << "]";
      }
    }
    ASSERT_EQ(scaled.meshes.size(), unit.meshes.size());
    for (size_t m = 0; m < unit.meshes.size(); ++m) {
      const int accessor = unit.meshes[m].primitives.at(0).attributes.at("POSITION");
      const auto want = testing::AccessorValues<float>(unit, accessor);
      const auto got = testing::AccessorValues<float>(
          scaled, scaled.meshes[m].primitives.at(0).attributes.at("POSITION"));
      ASSERT_EQ(got.size(), want.size());
      for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i], want[i] * scale, 1e-4 * scale) << "mesh " << m << " value " << i;
      }
      const tinygltf::Accessor& bounds = scaled.accessors[static_cast<size_t>(
          scaled.meshes[m].primitives.at(0).attributes.at("POSITION"))];
      EXPECT_NEAR(bounds.maxValues.at(0),
                  unit.accessors[static_cast<size_t>(accessor)].maxValues.at(0) * scale, 1e-4);
    }
    EXPECT_EQ(scaled.images.at(0).image, unit.images.at(0).image);
  }
}

// One bad value that every file meets (an object texture naming a page far
// past the level's pages) is said once, with the first file, and then
// counted, not said again for each file; the files hold no more than the
// whole level's, the faces of the bad piece white.
TEST(ExportLevel, AProblemEveryFileMeetsIsSaidOnceWithACount) {
  build::Level level = ExportLevel(45);
  build::Record block;
  block.vertices = {{0, 0, 0}, {50, 0, 0}, {50, 50, 0}, {0, 50, 0}};
  block.rect1 = {{0, 1, 2, 3, 1}, {3, 2, 1, 0, 0}};
  level.pointers.clear();
  level.meshData = build::JoinRecords(
      {build::BuildRecord(block), build::BuildRecord(block), build::BuildRecord(block)},
      &level.pointers);
  TempDir dir;
  auto bytesWritten = [](const fs::path& folder) {
    uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) bytes += fs::file_size(entry.path());
    return bytes;
  };
  const fs::path whole = dir.path() / "whole";
  ASSERT_EQ(Export(dir.Write("whole.tr2", build::BuildLevel(level)),
                   {0, {}, {}, true, whole.string(), false})
                .status,
            0);
  level.tail->objectTextures[1].page = 19917;
  const std::string file = dir.Write("bad-page.tr2", build::BuildLevel(level));
  const fs::path folder = dir.path() / "all";
  const Exported run = Export(file, {0, {}, {}, true, folder.string(), false});
  EXPECT_EQ(run.status, 1);
  EXPECT_LE(bytesWritten(folder), bytesWritten(whole));
  const std::string problem =
      "object texture 1 uses texture page 19917, but " + file + " has 2 texture pages (0 to 1)";
  // Meshes 0 to 2, model 7 (meshes 0 and 1), model 9 and static mesh 12 (mesh 1).
  const std::vector<std::string> err = Lines(run.err);
  EXPECT_EQ(std::count_if(err.begin(), err.end(),
                          [&](const std::string& line) { return line.ends_with(problem); }),
            2)
      << run.err;
  EXPECT_NE(run.err.find("facetwell-cli: Range error: " + (folder / "mesh-0000.glb").string() +
                         " is written, but without what cannot be read: " + problem + "\n"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(
      run.err.ends_with("facetwell-cli: … and 5 more files: Range error: " + problem + "\n"))
      << run.err;
  EXPECT_EQ(Lines(run.out).size(), 6u) << run.out;
}

}  // namespace
}  // namespace facetwell
