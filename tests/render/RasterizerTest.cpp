// The rasterizer's sharing of a picture between painters: the rows each
// painter owns, together, paint the very picture one painter paints alone,
// whatever the triangles cross (stripes, the picture's edges) and with the
// depth test.
#include "render/Rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace facetwell {
namespace {

struct Picture {
  static constexpr int32_t kWidth = 300, kHeight = 200;
  std::vector<Pixel> pixels =
      std::vector<Pixel>(static_cast<size_t>(kWidth) * kHeight, 0xFF000000u);
  DepthBuffer depth;
  IdentityBuffer ids;
  Picture() {
    depth.Reset(kWidth, kHeight);
    ids.Reset(kWidth, kHeight);
  }
  PixelView View() { return {pixels.data(), kWidth, kHeight, kWidth, 1.0}; }
};

RasterCorner At(double x, double y, double depth) {
  RasterCorner corner;
  corner.x = x;
  corner.y = y;
  corner.depth = depth;
  // The texture position follows the picture position, so the corner at (60, 10) gets u 15 and v
  // 2.5.
  corner.u = x / 4;
  corner.v = y / 4;
  return corner;
}

TEST(Rasterizer, PaintersSharingTheRowsPaintWhatOnePaints) {
  std::vector<Texel> page(kPageTexels);
  for (size_t i = 0; i < page.size(); ++i)
    page[i] = 0xFF000000u | static_cast<Texel>(i * 2654435761u);
  struct Case {
    const char* what;
    std::array<RasterCorner, 3> corners;
  } cases[] = {
      {"within one stripe", {At(10, 3, 5), At(60, 10, 5), At(20, 28, 5)}},
      {"within another stripe", {At(100, 40, 5), At(160, 45, 5), At(120, 60, 5)}},
      {"across every stripe", {At(5, 1, 2), At(290, 100, 9), At(40, 199, 4)}},
      {"on a stripe's edge", {At(0, 31.5, 3), At(300, 32.5, 3), At(150, 64, 3)}},
      {"past the picture's edges", {At(-80, -50, 6), At(400, 90, 1), At(120, 320, 3)}},
      {"crossing the one before", {At(0, 200, 1.5), At(300, 0, 12), At(290, 190, 1.5)}},
  };
  Picture alone, shared;
  RasterPaint paint;
  paint.page = page.data();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Each triangle writes its own identity beside its pixels.
    paint.identity = FaceIdentity(i);
    FillTriangle(alone.View(), c.corners, paint, &alone.depth, {}, &alone.ids);
    for (const int32_t count : {2, 3}) {
      // Painted twice more with three painters: the depth test keeps the first.
      for (int32_t index = 0; index < count; ++index) {
        FillTriangle(shared.View(), c.corners, paint, &shared.depth, {index, count}, &shared.ids);
      }
    }
    ASSERT_EQ(alone.pixels, shared.pixels) << c.what;
    ASSERT_EQ(alone.depth.nearness, shared.depth.nearness) << c.what;
    ASSERT_EQ(alone.ids.ids, shared.ids.ids) << c.what;
  }
  // The last triangle crossed the one before: both are seen.
  EXPECT_NE(std::count(alone.ids.ids.begin(), alone.ids.ids.end(), FaceIdentity(4)), 0);
  EXPECT_NE(std::count(alone.ids.ids.begin(), alone.ids.ids.end(), FaceIdentity(5)), 0);
  int painted = 0;
  for (const Pixel pixel : alone.pixels) painted += pixel != 0xFF000000u ? 1 : 0;
  EXPECT_GT(painted, Picture::kWidth * Picture::kHeight / 2);
}

TEST(Rasterizer, APainterPaintsOnlyItsOwnStripes) {
  Picture picture;
  RasterPaint paint;
  paint.colour = 0xFFFFFFFFu;
  // The triangle reaches past the left edge from above the top to below the bottom, so column 0 is
  // covered in every row. A black pixel there can only come from the row share.
  FillTriangle(picture.View(), {At(-10, -10, 1), At(400, -10, 1), At(-10, 500, 1)}, paint, nullptr,
               {1, 2});
  for (int32_t y = 0; y < Picture::kHeight; ++y) {
    const bool owned = (y / RowShare::kStripeRows) % 2 == 1;
    EXPECT_EQ(picture.pixels[static_cast<size_t>(y * Picture::kWidth)],
              owned ? 0xFFFFFFFFu : 0xFF000000u)
        << "row " << y;
  }
}

}  // namespace
}  // namespace facetwell
