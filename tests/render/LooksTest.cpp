// How the 3D modes paint a part by its look (a marker's own colour, solid or
// glowing over what lies behind; a water room's tint multiplied in), and
// the animated texture ranges stepping: the map of a step, and a face's
// texture changing on the picture after one step.
#include <gtest/gtest.h>

#include <vector>

#include "level/LevelReader.h"
#include "level/Textures.h"
#include "render/GeometryView.h"
#include "render/PaintOrder.h"
#include "render/Picking.h"
#include "render/TextureSteps.h"
#include "render/TexturedView.h"
#include "scene/SceneBuild.h"
#include "tests/support/RecordingCanvas.h"
#include "tools/TexturePieces.h"

namespace facetwell {
namespace {

constexpr ShapeBounds kArea{0, 0, 200, 200};
const ViewSettings kFacing{0, 0, 0, 256};

struct Rgb {
  int red, green, blue;
};
Rgb RgbOf(Pixel p) {
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
          static_cast<int>(p & 0xFF)};
}
void ExpectNear(Pixel pixel, Rgb want, int within) {
  const Rgb got = RgbOf(pixel);
  EXPECT_NEAR(got.red, want.red, within);
  EXPECT_NEAR(got.green, want.green, within);
  EXPECT_NEAR(got.blue, want.blue, within);
}

// A grey wall (part 0) behind three small squares side by side in front of
// it (parts 1 to 3), all in palette colour 5.
struct Wall {
  std::vector<ObjectVertex> vertices;
  std::vector<ObjectFace> faces;
  Wall() {
    auto square = [&](float x, float y, float z, float half, int32_t part) {
      const auto first = static_cast<int32_t>(vertices.size());
      vertices.insert(vertices.end(), {{x - half, y - half, z},
                                       {x + half, y - half, z},
                                       {x + half, y + half, z},
                                       {x - half, y + half, z}});
      ObjectFace face{kRect2, {first, first + 1, first + 2, first + 3}, 5, part, 1};
      face.twoSided = true;
      faces.push_back(face);
    };
    square(0, 0, 100, 1000, 0);
    for (int32_t k = 0; k < 3; ++k) square(-60.0f + 60.0f * static_cast<float>(k), 0, 0, 20, k + 1);
  }
  Geometry Of(std::span<const NodeLook> looks) const {
    Geometry geometry;
    geometry.name = "wall";
    geometry.vertices = vertices;
    geometry.faces = faces;
    geometry.looks = looks;
    geometry.order = &PaintOrderOf(DrawOrder::kDepthBuffer);
    return geometry;
  }
};

struct Drawn {
  std::vector<Pixel> pixels;
  std::vector<uint32_t> ids;
  [[nodiscard]] Pixel At(int x, int y) const {
    return pixels.at(static_cast<size_t>(y) * kArea.width + static_cast<size_t>(x));
  }
  [[nodiscard]] uint32_t IdAt(int x, int y) const {
    return ids.at(static_cast<size_t>(y) * kArea.width + static_cast<size_t>(x));
  }
};

Drawn Draw(const Geometry& geometry, ViewMode mode, const Palette& palette) {
  testing::RecordingCanvas canvas;
  canvas.pixelWidth = kArea.width;
  canvas.pixelHeight = kArea.height;
  FaceList faces;
  PictureRecord record;
  DrawSettings settings;
  settings.mode = mode;
  settings.view = kFacing;
  settings.palette = &palette;
  settings.marks.record = &record;
  DrawGeometry(geometry, settings, kArea, faces, canvas);
  return {canvas.pixels, record.ids.ids};
}

// The wall tinted like water, the squares a solid light's colour, a
// trigger's glow over the wall and one without a look: in "3D view" and
// "3D textured", each pixel as its look says, measured against the same
// picture without looks; the glow names its face at its pixels.
TEST(Looks, APartIsPaintedInItsColourGlowingOrTintedAsItsLookSays) {
  Palette palette{};
  palette[5] = {100, 100, 100};
  const Wall wall;
  NodeLook solid;
  solid.colour = 0xFF8000;
  NodeLook glow;
  glow.colour = 0x40FF40;
  glow.glow = true;
  const std::vector<NodeLook> looks = {NodeLook{kWaterTint, std::nullopt, false}, solid, glow,
                                       NodeLook{}};
  for (const ViewMode mode : {ViewMode::k3D, ViewMode::kTextured}) {
    SCOPED_TRACE(static_cast<int>(mode));
    const Drawn plain = Draw(wall.Of({}), mode, palette);
    const Drawn looked = Draw(wall.Of(looks), mode, palette);
    // The wall above the squares: its grey, tinted.
    const Rgb wallGrey = RgbOf(plain.At(100, 40));
    EXPECT_NEAR(wallGrey.red, 100, 2);
    ExpectNear(looked.At(100, 40),
               {static_cast<int>(static_cast<float>(wallGrey.red) * kWaterTint[0]),
                static_cast<int>(static_cast<float>(wallGrey.green) * kWaterTint[1]),
                static_cast<int>(static_cast<float>(wallGrey.blue) * kWaterTint[2])},
               2);
    // The solid square in its own colour, shaded as the grey one was.
    const double shade = RgbOf(plain.At(40, 100)).red / 100.0;
    ExpectNear(looked.At(40, 100),
               {static_cast<int>(255 * shade), static_cast<int>(128 * shade), 0}, 3);
    // The glowing square adds its colour to the tinted wall behind it.
    const Rgb behind = RgbOf(looked.At(100, 40));
    ExpectNear(looked.At(100, 100),
               {behind.red + 35, std::min(255, behind.green + 140), behind.blue + 35}, 3);
    EXPECT_EQ(looked.IdAt(100, 100), FaceIdentity(2));
    // The square without a look as it was.
    EXPECT_EQ(looked.At(160, 100), plain.At(160, 100));
  }
}

// Index k of a range of n shows index (k + step) mod n of it; an index of
// no range, or beyond the map, shows itself; the first range holding an
// index steps it.
TEST(TextureSteps, EachIndexOfARangeShowsTheOneStepsFurtherAlong) {
  const std::vector<std::vector<uint16_t>> ranges = {{3, 4, 5}, {7, 8}, {8, 2}};
  struct Case {
    int64_t step;
    std::vector<uint16_t> map;
  };
  for (const Case& c : {
           Case{0, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
           Case{1, {0, 1, 8, 4, 5, 3, 6, 8, 7}},
           Case{2, {0, 1, 2, 5, 3, 4, 6, 7, 8}},
           Case{3, {0, 1, 8, 3, 4, 5, 6, 8, 7}},
           Case{-1, {0, 1, 8, 5, 3, 4, 6, 8, 7}},
       }) {
    SCOPED_TRACE(c.step);
    const std::vector<uint16_t> map = TextureStepMap(ranges, c.step);
    EXPECT_EQ(map, c.map);
    EXPECT_EQ(ShownTexture(map, 9), 9);
  }
  EXPECT_TRUE(TextureStepMap({}, 5).empty());
  EXPECT_EQ(ShownTexture({}, 4), 4);
}

// A face of piece 0, in a range of pieces 0 and 1 (red and blue halves of
// a page): red as stored, blue after one step, red again after two.
TEST(TextureSteps, AFaceShowsTheNextPieceOfItsRangeAfterOneStep) {
  auto texel = [](int u, int) {
    return u < 64 ? build::Texel16(31, 0, 0) : build::Texel16(0, 0, 31);
  };
  const std::vector<uint8_t> bytes = build::BuildLevel(
      build::TexturedLevel(45, 1, {}, build::Page16(texel),
                           {build::Piece(0, 0, 0, 64, 64), build::Piece(0, 64, 0, 128, 64)},
                           std::vector<uint8_t>(24, 0), {0}));
  LevelRead read = ReadLevel("steps.tr2", std::make_shared<MemoryOrigin>(bytes),
                             [](const std::string&, int32_t) { return 0; });
  ASSERT_TRUE(read.Complete());
  const std::vector<ObjectVertex> vertices{{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}};
  ObjectFace face{kRect1, {0, 1, 2, 3}, 0, 0, 1};
  face.twoSided = true;
  const std::vector<ObjectFace> faces{face};
  Geometry geometry;
  geometry.name = "square";
  geometry.vertices = vertices;
  geometry.faces = faces;
  LevelTextures textures;
  const std::vector<std::vector<uint16_t>> ranges = {{0, 1}};
  for (const int64_t step : {0, 1, 2}) {
    SCOPED_TRACE(step);
    const std::vector<uint16_t> map = TextureStepMap(ranges, step);
    testing::RecordingCanvas canvas;
    canvas.pixelWidth = kArea.width;
    canvas.pixelHeight = kArea.height;
    FaceList list;
    DrawSettings settings;
    settings.mode = ViewMode::kTextured;
    settings.view = kFacing;
    settings.palette = &read.level.LevelPalette;
    settings.textures = &textures;
    settings.level = &read.level;
    settings.textureSteps = map;
    DrawGeometry(geometry, settings, kArea, list, canvas);
    const Rgb middle = RgbOf(canvas.pixels.at(size_t{100} * kArea.width + 100));
    const bool blue = step % 2 == 1;
    EXPECT_GT(blue ? middle.blue : middle.red, 200);
    EXPECT_LT(blue ? middle.red : middle.blue, 30);
  }
}

}  // namespace
}  // namespace facetwell
