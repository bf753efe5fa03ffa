// Scenes of many meshes (a room, the whole level) drawn by the real paint
// code, checked on their pixels: a depth buffer settles which of two crossing
// faces shows where, and "3D textured" shades by each vertex's own light when
// asked to.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "base/ByteSource.h"
#include "level/LevelReader.h"
#include "paint/PictureCanvas.h"
#include "render/GeometryView.h"
#include "render/PaintOrder.h"
#include "render/TexturedView.h"
#include "tests/support/ImageCheck.h"
#include "tools/TexturePieces.h"

namespace facetwell {
namespace {

using testing::PixelColor;
using testing::SaveIfFailed;

constexpr ShapeBounds kArea{0, 48, 689, 309};
constexpr int kCentreX = 344, kCentreY = 154;

Palette RedAndBlue() {
  Palette palette{};
  palette[1] = {255, 0, 0};
  palette[2] = {0, 0, 255};
  palette[3] = {255, 255, 255};
  return palette;
}

int Red(Color c) { return static_cast<int>(c & 0xFF); }
int Green(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

// Square A (red) in the plane z = 0; square B (blue) leaning so that it
// crosses A along x = 20: nearer the eye left of that line, farther right of
// it, and nearer on average, so that a far-to-near order paints it last.
struct Crossing {
  std::vector<ObjectVertex> vertices{{-40, -40, 0},   {40, -40, 0},  {40, 40, 0},  {-40, 40, 0},
                                     {-40, -40, -60}, {40, -40, 20}, {40, 40, 20}, {-40, 40, -60}};
  std::vector<ObjectFace> faces{{kRect2, {0, 1, 2, 3}, 1, 0, 1}, {kRect2, {4, 5, 6, 7}, 2, 0, 2}};
  Geometry Of(bool scene) const {
    Geometry geometry;
    geometry.name = "crossing";
    geometry.vertices = vertices;
    geometry.faces = faces;
    geometry.order = &PaintOrderOf(scene ? DrawOrder::kDepthBuffer : DrawOrder::kFarToNear);
    return geometry;
  }
};

TEST(ScenePicture, ADepthBufferShowsEachOfTwoCrossingFacesWhereItIsNearer) {
  const Crossing crossing;
  const Palette palette = RedAndBlue();
  for (const ViewMode mode : {ViewMode::k3D, ViewMode::kTextured}) {
    for (const bool scene : {true, false}) {
      SCOPED_TRACE(::testing::Message() << (mode == ViewMode::k3D ? "3D" : "textured")
                                        << (scene ? ", a scene" : ", an object"));
      PictureCanvas canvas([] { return kArea; });
      FaceList faces;
      DrawSettings settings;
      settings.mode = mode;
      settings.view = {0, 0, 0, 256};
      settings.palette = &palette;
      DrawGeometry(crossing.Of(scene), settings, kArea, faces, canvas);
      const QImage& image = canvas.Picture();
      const Color left = PixelColor(image, kCentreX - 20, kCentreY);
      const Color right = PixelColor(image, kCentreX + 35, kCentreY);
      EXPECT_GT(Blue(left), Red(left));
      // Without the depth buffer the face painted last covers the other.
      if (scene) {
        EXPECT_GT(Red(right), Blue(right));
      } else {
        EXPECT_GT(Blue(right), Red(right));
      }
      SaveIfFailed(image);
    }
  }
}

TEST(ScenePicture, TheLevelLightShadesEachVertexInItsOwnColour) {
  // A white square facing the eye, its left corners dark and its right ones
  // lit red with half blue: with the level's light the colour runs from
  // black to (255, 0, 128); without it the light at the eye keeps it white.
  const std::vector<ObjectVertex> vertices{{-40, -40, 0}, {40, -40, 0}, {40, 40, 0}, {-40, 40, 0}};
  const std::vector<ObjectFace> faces{{kRect2, {0, 1, 2, 3}, 3, 0, 1}};
  const std::vector<RoomLight> light{{0, 0, 0}, {1, 0, 0.5f}, {1, 0, 0.5f}, {0, 0, 0}};
  Geometry geometry;
  geometry.name = "lit square";
  geometry.vertices = vertices;
  geometry.faces = faces;
  geometry.light = light;
  geometry.order = &PaintOrderOf(DrawOrder::kDepthBuffer);
  const Palette palette = RedAndBlue();
  const LevelTextures textures;
  for (const bool levelLight : {true, false}) {
    SCOPED_TRACE(levelLight ? "level light" : "light at the eye");
    PictureCanvas canvas([] { return kArea; });
    FaceList faceList;
    DrawTextured({geometry, palette, textures, levelLight}, {0, 0, 0, 256}, kArea, faceList,
                 canvas);
    const QImage& image = canvas.Picture();
    const Color nearLeft = PixelColor(image, kCentreX - 38, kCentreY);
    const Color nearRight = PixelColor(image, kCentreX + 38, kCentreY);
    if (levelLight) {
      EXPECT_LE(Red(nearLeft), 16);
      EXPECT_GE(Red(nearRight), 240);
      EXPECT_LE(Green(nearRight), 2);
      EXPECT_NEAR(Blue(nearRight), 124, 6);
    } else {
      EXPECT_EQ(nearLeft, kWhite);
      EXPECT_EQ(nearRight, kWhite);
    }
    SaveIfFailed(image);
  }
}

TEST(ScenePicture, AFloorReachingUnderTheFlyingEyeIsCutThereNotLeftOut) {
  // A red floor 100 units below the eye, from 500 units behind it to 5000
  // ahead, seen looking along it: its near corners lie behind the eye, so
  // the floor shows cut at the near depth, filling the picture below the
  // horizon to its bottom edge; above the horizon the area stays grey.
  const std::vector<ObjectVertex> vertices{
      {-3000, 100, -500}, {3000, 100, -500}, {3000, 100, 5000}, {-3000, 100, 5000}};
  const std::vector<ObjectFace> faces{{kRect2, {0, 1, 2, 3}, 1, 0, 1, /*twoSided=*/true}};
  Geometry geometry;
  geometry.name = "floor";
  geometry.vertices = vertices;
  geometry.faces = faces;
  geometry.order = &PaintOrderOf(DrawOrder::kDepthBuffer);
  const Palette palette = RedAndBlue();
  const FlyCamera camera;  // at the origin, looking along +z
  for (const ViewMode mode : {ViewMode::k3D, ViewMode::kTextured}) {
    SCOPED_TRACE(mode == ViewMode::k3D ? "3D" : "textured");
    PictureCanvas canvas([] { return kArea; });
    FaceList faceList;
    DrawSettings settings;
    settings.mode = mode;
    settings.view.camera = &camera;
    settings.palette = &palette;
    DrawGeometry(geometry, settings, kArea, faceList, canvas);
    const QImage& image = canvas.Picture();
    for (const int y : {kCentreY + 20, kCentreY + 100, kArea.height - 3}) {
      for (const int x : {3, kCentreX, kArea.width - 4}) {
        const Color below = PixelColor(image, x, y);
        EXPECT_GT(Red(below), 100) << x << ", " << y;
        EXPECT_EQ(Blue(below), 0) << x << ", " << y;
      }
    }
    EXPECT_EQ(PixelColor(image, kCentreX, kCentreY - 20), kShapeGrey);
    SaveIfFailed(image);
  }
}

// The box of the pixels that differ from the drawing area's grey.
struct Painted {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  [[nodiscard]] int Width() const { return right - left + 1; }
  [[nodiscard]] int Height() const { return bottom - top + 1; }
};
Painted PaintedBox(const QImage& image) {
  Painted box;
  for (int y = 1; y < image.height() - 1; ++y) {
    for (int x = 1; x < image.width() - 1; ++x) {
      if (PixelColor(image, x, y) == kShapeGrey) continue;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// A scene of one sprite standing on the origin: texels (0, 0) to (16, 32) of
// page 0, its edges 50 units to each side and 200 up.
struct OneSprite {
  OneSprite() {
    SpriteTexture texture;
    texture.width = 16 * 256 + 255;
    texture.height = 32 * 256 + 255;
    texture.left = -50;
    texture.top = -200;
    texture.right = 50;
    texture.bottom = 0;
    sprites = {{0, texture}};
    geometry.name = "sprite";
    geometry.vertices = vertices;
    geometry.sprites = sprites;
    geometry.order = &PaintOrderOf(DrawOrder::kDepthBuffer);
  }
  OneSprite(const OneSprite&) = delete;
  OneSprite& operator=(const OneSprite&) = delete;
  std::vector<ObjectVertex> vertices{{0, 0, 0}};
  std::vector<PlacedSprite> sprites;
  Geometry geometry;
};

TEST(ScenePicture, ASpriteStandsUprightTurnedToTheEyeFromEverySide) {
  // A sprite 100 units wide and 200 high standing on the origin, seen from
  // 1000 units: 25.6 × 51.2 pixels at the usual focal length, the same
  // width from every side; looking down on it, it stays as wide and upright,
  // only shorter (its top leaning away: 153 units high at depth 1129).
  const OneSprite sprite;
  const Geometry& geometry = sprite.geometry;
  const Palette palette = RedAndBlue();
  struct Case {
    int32_t angleX, angleY;
    double height;
  } cases[] = {{0, 0, 51.2}, {0, 60, 51.2}, {0, 90, 51.2}, {0, 200, 51.2}, {-40, 0, 34.8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "turned " << c.angleX << ", " << c.angleY);
    PictureCanvas canvas([] { return kArea; });
    FaceList faceList;
    DrawSettings settings;
    settings.mode = ViewMode::k3D;
    settings.view = {c.angleX, c.angleY, 0, 1000};
    settings.palette = &palette;
    DrawGeometry(geometry, settings, kArea, faceList, canvas);
    const Painted box = PaintedBox(canvas.Picture());
    EXPECT_NEAR(box.Width(), 25.6, 1.5);
    EXPECT_NEAR(box.Height(), c.height, 2.5);
    // It stands on its place, which lies at the area's centre.
    EXPECT_NEAR((box.left + box.right) / 2.0, kCentreX, 1.5);
    EXPECT_EQ(PixelColor(canvas.Picture(), kCentreX, box.bottom - 2), kWhite);
    SaveIfFailed(canvas.Picture());
  }
}

TEST(ScenePicture, ASpriteShowsItsPieceOfItsPageUprightItsTransparentTexelsSeeThrough) {
  // Page 0: rows 0 to 7 blue; below them columns 0 to 7 red and the others
  // transparent. The sprite shows texels (0, 0) to (16, 32) over 100 × 200
  // units; from 400 units it is 64 × 128 pixels, its top quarter blue, below
  // that its left half red and its right half showing the grey behind.
  const std::vector<uint8_t> bytes = build::BuildLevel(build::TexturedLevel(
      45, 1, {}, build::Page16([](int u, int v) {
        if (v < 8) return build::Texel16(0, 0, 31);
        return u < 8 ? build::Texel16(31, 0, 0) : build::Texel16(0, 31, 0, false);
      }),
      {build::Piece(0, 0, 0, 8, 8)}, std::vector<uint8_t>(24, 0), {0}));
  const LevelRead read = ReadLevel("sprites.tr2", std::make_shared<MemoryOrigin>(bytes),
                                   [](const std::string&, int32_t) { return 0; });
  ASSERT_TRUE(read.Complete());
  const OneSprite sprite;
  const Geometry& geometry = sprite.geometry;
  LevelTextures textures;
  // The sprite's page is read with the faces' pieces, of which it has none.
  textures.Load(read.level, TextureIndices(geometry), SpritePages(geometry));
  ASSERT_NE(textures.Page(0), nullptr);
  PictureCanvas canvas([] { return kArea; });
  FaceList faces;
  DrawTextured({geometry, read.level.LevelPalette, textures, false}, {0, 0, 0, 400}, kArea, faces,
               canvas);
  const QImage& image = canvas.Picture();
  const Color top = PixelColor(image, kCentreX - 16, kCentreY - 112);
  const Color lowLeft = PixelColor(image, kCentreX - 16, kCentreY - 40);
  EXPECT_GT(Blue(top), 200);
  EXPECT_EQ(Red(top), 0);
  EXPECT_GT(Red(lowLeft), 200);
  EXPECT_EQ(Blue(lowLeft), 0);
  EXPECT_EQ(PixelColor(image, kCentreX + 16, kCentreY - 40), kShapeGrey);
  EXPECT_EQ(PixelColor(image, kCentreX, kCentreY - 140), kShapeGrey);  // above its top
  SaveIfFailed(image);
}

}  // namespace
}  // namespace facetwell
