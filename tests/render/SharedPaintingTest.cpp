// The textured view of faces covering enough pixels to be painted by the
// painting threads (PaintThreads): the picture painted whole, every stripe
// of rows, and the same when several threads draw at once, each its own
// picture of the same scene, with and without the depth buffer; and beside
// each picture which face drew each pixel, the same whoever painted it.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "level/LevelReader.h"
#include "level/Textures.h"
#include "render/FaceList.h"
#include "render/Geometry.h"
#include "render/PaintOrder.h"
#include "render/PaintThreads.h"
#include "render/Picking.h"
#include "render/TexturedView.h"
#include "tests/support/RecordingCanvas.h"
#include "tools/TexturePieces.h"

namespace facetwell {
namespace {

// A full-HD-like picture: 921,600 pixels, well past what one thread paints.
constexpr ShapeBounds kArea{0, 48, 1280, 720};

// A TR2 level of one 16-bit page of many colours, none of them the area's
// grey, and one piece of 64 × 64 texels on it.
struct PageLevel {
  PageLevel() {
    auto texel = [](int u, int v) { return build::Texel16(u % 32, v % 32, (u / 32 + v) % 32); };
    const std::vector<uint8_t> bytes = build::BuildLevel(
        build::TexturedLevel(45, 1, {}, build::Page16(texel), {build::Piece(0, 0, 0, 64, 64)},
                             std::vector<uint8_t>(24, 0), {0}));
    LevelRead read = ReadLevel("page.tr2", std::make_shared<MemoryOrigin>(bytes),
                               [](const std::string&, int32_t) { return 0; });
    EXPECT_TRUE(read.Complete());
    data = std::move(read.level);
    const std::vector<uint16_t> pieces{0};
    textures.Load(data, pieces);
  }
  LevelData data;
  LevelTextures textures;
};

// A textured square far wider than the picture at distance 256, and in
// front of it a smaller square in a palette colour.
struct Wall {
  std::vector<ObjectVertex> vertices{{-2000, -2000, 0}, {2000, -2000, 0},  {2000, 2000, 0},
                                     {-2000, 2000, 0},  {-100, -100, -50}, {100, -100, -50},
                                     {100, 100, -50},   {-100, 100, -50}};
  std::vector<ObjectFace> faces{{kRect1, {0, 1, 2, 3}, 0, 0, 1}, {kRect2, {4, 5, 6, 7}, 9, 0, 1}};
  Geometry Of(bool scene) const {
    Geometry geometry;
    geometry.name = "wall";
    geometry.vertices = vertices;
    geometry.faces = faces;
    geometry.order = &PaintOrderOf(scene ? DrawOrder::kDepthBuffer : DrawOrder::kFarToNear);
    return geometry;
  }
};

// The picture, and beside it which face drew each pixel.
struct Drawn {
  std::vector<Pixel> pixels;
  std::vector<uint32_t> ids;
  bool operator==(const Drawn&) const = default;
};

Drawn Draw(const TexturedScene& scene) {
  testing::RecordingCanvas canvas;
  canvas.pixelWidth = kArea.width;
  canvas.pixelHeight = kArea.height;
  FaceList faces;
  PictureRecord record;
  const PictureMarks marks{&record};
  DrawTextured(scene, ViewSettings{0, 0, 0, 256}, kArea, faces, canvas, &marks);
  return {canvas.pixels, record.ids.ids};
}

TEST(SharedPainting, APictureOfManyPixelsIsPaintedWholeAndTheSameByCallersAtOnce) {
  const PageLevel level;
  const Wall wall;
  for (const bool depth : {false, true}) {
    SCOPED_TRACE(depth ? "through the depth buffer" : "far to near");
    const Geometry geometry = wall.Of(depth);
    const TexturedScene scene{geometry, level.data.LevelPalette, level.textures};
    const Drawn drawn = Draw(scene);
    const std::vector<Pixel>& alone = drawn.pixels;
    ASSERT_EQ(alone.size(), static_cast<size_t>(kArea.width) * kArea.height);
    ASSERT_EQ(drawn.ids.size(), alone.size());
    // Every row of every painter's stripes painted: no grey is left.
    for (int32_t y = 0; y < kArea.height; ++y) {
      const Pixel* row = alone.data() + static_cast<ptrdiff_t>(y) * kArea.width;
      const auto grey = std::count(row, row + kArea.width, PixelOf(kShapeGrey));
      ASSERT_EQ(grey, 0) << "row " << y;
    }
    // The front square in its colour in the middle, the page's texels around it.
    const PaletteEntry& nine = level.data.LevelPalette[9];
    const Pixel front = PixelOf(PackColor(nine.red, nine.green, nine.blue));
    EXPECT_EQ(alone[static_cast<size_t>(kArea.height / 2 * kArea.width + kArea.width / 2)], front);
    EXPECT_NE(alone[static_cast<size_t>(10 * kArea.width + 10)], front);
    // Beside them the front square's identity and the wall's, every pixel one of the two.
    EXPECT_EQ(drawn.ids[static_cast<size_t>(kArea.height / 2 * kArea.width + kArea.width / 2)],
              FaceIdentity(1));
    EXPECT_EQ(std::count(drawn.ids.begin(), drawn.ids.end(), FaceIdentity(0)) +
                  std::count(drawn.ids.begin(), drawn.ids.end(), FaceIdentity(1)),
              static_cast<std::ptrdiff_t>(alone.size()));
    if (PaintThreads::Cores() > 1) {
      EXPECT_GE(PaintThreads::Shared().Started(), 1);
    }

    // Three callers drawing at once, each its own picture, share the painting threads.
    constexpr int kCallers = 3, kRedraws = 3;
    std::vector<int> same(kCallers, 0);
    std::vector<std::thread> callers;
    for (int caller = 0; caller < kCallers; ++caller) {
      callers.emplace_back([&, caller] {
        for (int redraw = 0; redraw < kRedraws; ++redraw) {
          same[static_cast<size_t>(caller)] += Draw(scene) == drawn ? 1 : 0;
        }
      });
    }
    for (std::thread& caller : callers) caller.join();
    EXPECT_EQ(same, std::vector<int>(kCallers, kRedraws));
  }
}

}  // namespace
}  // namespace facetwell
