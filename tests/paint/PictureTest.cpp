// Both views drawn by the real paint code into the drawing area's picture,
// checked on its pixels: the three-side view's divider lines, origins, scale
// and colours, and the 3D view's culling, fills and far-to-near order.
#include <gtest/gtest.h>

#include <QImage>

#include "mesh/MeshShape.h"
#include "paint/PictureCanvas.h"
#include "render/ThreeSideView.h"
#include "render/View3D.h"
#include "tests/support/ImageCheck.h"
#include "tests/support/TestMesh.h"

namespace facetwell {
namespace {

using testing::AddFace;
using testing::AddVertex;
using testing::ClientPixelIs;
using testing::PixelIs;
using testing::SaveIfFailed;

constexpr ShapeBounds kUsualArea{0, 48, 689, 309};

// Draws into a picture of `area`, as the window's drawing area does.
class Picture {
 public:
  explicit Picture(const ShapeBounds& area = kUsualArea)
      : area_(area), canvas_([this] { return area_; }) {}

  const QImage& ThreeSides(const CurrentMesh& mesh, int scaleIndex = 0) {
    DrawThreeSides(GeometryOf(ShapeOfMesh(mesh, 0)), ScaleAt(scaleIndex), area_, faces_, canvas_);
    return canvas_.Picture();
  }
  const QImage& View3D(const CurrentMesh& mesh, const Palette& palette, int32_t distance = 200) {
    Draw3D(GeometryOf(ShapeOfMesh(mesh, 0)), palette, ViewSettings{0, 0, 0, distance}, area_,
           faces_, canvas_);
    return canvas_.Picture();
  }
  // The pixel at a point in client coordinates.
  ::testing::AssertionResult At(Point client, Color expected) {
    return ClientPixelIs(canvas_.Picture(), area_, client, expected);
  }

 private:
  ShapeBounds area_;
  PictureCanvas canvas_;
  FaceList faces_;
};

// ---- The three-side view ---------------------------------------------------

TEST(ThreeSidePicture, DividerLinesAcrossDownAndToTheLowerRightCorner) {
  Picture picture;
  const QImage& image = picture.ThreeSides(CurrentMesh{});
  ASSERT_EQ(image.size(), QSize(689, 309));
  EXPECT_TRUE(PixelIs(image, 0, 0, kBlack));  // the area's outline
  EXPECT_TRUE(PixelIs(image, 688, 308, kBlack));
  EXPECT_TRUE(picture.At({100, 202}, kBlack));  // across at half height
  EXPECT_TRUE(picture.At({600, 202}, kBlack));
  EXPECT_TRUE(picture.At({344, 100}, kBlack));  // down at half width
  EXPECT_TRUE(picture.At({344, 300}, kBlack));
  EXPECT_TRUE(picture.At({413, 233}, kBlack));  // (344, 202) + (69, 31), on the way to (689, 357)
  EXPECT_TRUE(picture.At({620, 326}, kBlack));  // (344, 202) + 4 * (69, 31)
  for (Point grey : {Point{100, 150}, Point{500, 150}, Point{100, 250}, Point{600, 250},
                     Point{450, 320}, Point{343, 100}, Point{100, 201}}) {
    EXPECT_TRUE(picture.At(grey, kShapeGrey));
  }
  SaveIfFailed(image);
}

TEST(ThreeSidePicture, VertexShowsInTheThreeViewsAroundTheirOrigins) {
  // A red outline from the origin out to (10, -20, 30) and back: the origins
  // A (172, 125), B (516, 125), C (172, 279) and the vertex's three places.
  CurrentMesh mesh;
  const int16_t origin = AddVertex(mesh, 0, 0, 0);
  const int16_t vertex = AddVertex(mesh, 10, -20, 30);
  AddFace(mesh, kTri2, {origin, vertex, vertex});
  Picture picture;
  const QImage& image = picture.ThreeSides(mesh);
  struct View {
    Point origin;
    Point vertex;
    Point mirrored;  // where a view with a flipped axis would put it
  } views[] = {
      {{172, 125}, {182, 105}, {182, 145}},
      {{516, 125}, {546, 105}, {486, 105}},
      {{172, 279}, {182, 309}, {182, 249}},
  };
  for (const View& view : views) {
    EXPECT_TRUE(picture.At(view.origin, kRed));
    EXPECT_TRUE(picture.At(view.vertex, kRed));
    EXPECT_TRUE(picture.At(view.mirrored, kShapeGrey));
  }
  SaveIfFailed(image);
}

TEST(ThreeSidePicture, ScaleTruncatesTowardZero) {
  struct Case {
    int scaleIndex;
    MeshVertex model;
    Point truncated;  // offset in view A (x across, y down)
    Point floored;    // where rounding down would put it
  } cases[] = {
      {2, {7, -7, 0}, {2, -2}, {2, -3}},  // "1:3"
      {2, {-7, 7, 0}, {-2, 2}, {-3, 2}},
      {1, {-1, -5, 0}, {0, -2}, {-1, -3}},  // "1:2"
  };
  for (const Case& c : cases) {
    CurrentMesh mesh;
    const int16_t origin = AddVertex(mesh, 0, 0, 0);
    const int16_t vertex = AddVertex(mesh, c.model.x, c.model.y, c.model.z);
    AddFace(mesh, kTri2, {origin, vertex, vertex});
    Picture picture;
    const QImage& image = picture.ThreeSides(mesh, c.scaleIndex);
    EXPECT_TRUE(picture.At({172 + c.truncated.x, 125 + c.truncated.y}, kRed));
    EXPECT_TRUE(picture.At({172 + c.floored.x, 125 + c.floored.y}, kShapeGrey));
    SaveIfFailed(image, "scale" + std::to_string(c.scaleIndex));
  }
}

TEST(ThreeSidePicture, ColouredOutlinesInRedCoverTexturedOnesInBlack) {
  // A textured and a coloured square on the same corners, and a textured
  // square alone: the shared edges show red, the lone square black.
  CurrentMesh mesh;
  auto square = [&](int16_t x) {
    const int16_t a = AddVertex(mesh, x, -20, 0);
    const int16_t b = AddVertex(mesh, static_cast<int16_t>(x + 40), -20, 0);
    const int16_t c = AddVertex(mesh, static_cast<int16_t>(x + 40), 20, 0);
    const int16_t d = AddVertex(mesh, x, 20, 0);
    return std::array<int16_t, 4>{a, b, c, d};
  };
  const auto shared = square(-60);
  const auto lone = square(20);
  AddFace(mesh, kRect2, {shared[0], shared[1], shared[2], shared[3]});
  AddFace(mesh, kRect1, {shared[0], shared[1], shared[2], shared[3]});
  AddFace(mesh, kRect1, {lone[0], lone[1], lone[2], lone[3]});
  Picture picture;
  const QImage& image = picture.ThreeSides(mesh);
  // View A: the squares' top edges at y = 125 - 20, their left edges.
  EXPECT_TRUE(picture.At({172 - 50, 105}, kRed));
  EXPECT_TRUE(picture.At({172 - 60, 125}, kRed));
  EXPECT_TRUE(picture.At({172 + 30, 105}, kBlack));
  EXPECT_TRUE(picture.At({172 + 60, 125}, kBlack));
  EXPECT_TRUE(picture.At({172 - 40, 125}, kShapeGrey));  // inside: outlines only
  SaveIfFailed(image);
}

TEST(ThreeSidePicture, NewScaleWipesThePreviousPicture) {
  CurrentMesh mesh;
  const int16_t origin = AddVertex(mesh, 0, 0, 0);
  const int16_t vertex = AddVertex(mesh, 60, 0, 0);
  AddFace(mesh, kTri2, {origin, vertex, vertex});
  Picture picture;
  picture.ThreeSides(mesh, 0);
  ASSERT_TRUE(picture.At({172 + 50, 125}, kRed));
  const QImage& image = picture.ThreeSides(mesh, 1);  // "1:2": the line ends at 30
  EXPECT_TRUE(picture.At({172 + 30, 125}, kRed));
  EXPECT_TRUE(picture.At({172 + 50, 125}, kShapeGrey));
  SaveIfFailed(image);
}

// ---- The 3D view -----------------------------------------------------------

// A square of side 100 at depth 200 projects to 128 x 128 pixels right of and
// below the centre (344, 202); corners 1, 2, 3 run clockwise.
CurrentMesh Square(FaceKind kind, int16_t surface, bool clockwise = true) {
  CurrentMesh mesh;
  const int16_t a = AddVertex(mesh, 0, 0, 0);
  const int16_t b = AddVertex(mesh, 100, 0, 0);
  const int16_t c = AddVertex(mesh, 100, 100, 0);
  const int16_t d = AddVertex(mesh, 0, 100, 0);
  if (clockwise) {
    AddFace(mesh, kind, {a, b, c, d}, surface);
  } else {
    AddFace(mesh, kind, {d, c, b, a}, surface);
  }
  return mesh;
}

TEST(View3DPicture, FacingSquareIsFilledAndOutlinedAndOneTurnedAwayIsNotPainted) {
  Palette palette{};
  Picture picture;
  const QImage& image = picture.View3D(Square(kRect1, 0), palette);
  EXPECT_TRUE(picture.At({344 + 64, 202 + 64}, kWhite));  // inside
  EXPECT_TRUE(picture.At({344 + 64, 202}, kBlack));       // top edge
  EXPECT_TRUE(picture.At({344, 202 + 64}, kBlack));       // left edge
  EXPECT_TRUE(picture.At({344 - 5, 202 + 64}, kShapeGrey));
  EXPECT_TRUE(picture.At({344 + 64, 202 + 140}, kShapeGrey));
  SaveIfFailed(image, "facing");

  Picture away;
  const QImage& blank = away.View3D(Square(kRect1, 0, false), palette);
  EXPECT_TRUE(away.At({344 + 64, 202 + 64}, kShapeGrey));
  EXPECT_TRUE(away.At({344 + 64, 202}, kShapeGrey));
  SaveIfFailed(blank, "away");
}

TEST(View3DPicture, ColouredFaceIsFilledWithThePaletteEntryOfTheLowByteOfItsSurface) {
  Palette palette{};
  palette[0x34] = {0x20, 0x80, 0xC0};
  palette[0x12] = {0xFF, 0x00, 0x00};
  Picture picture;
  const QImage& image = picture.View3D(Square(kRect2, 0x1234), palette);
  EXPECT_TRUE(picture.At({344 + 64, 202 + 64}, PackColor(0x20, 0x80, 0xC0)));
  EXPECT_TRUE(picture.At({344 + 10, 202 + 100}, PackColor(0x20, 0x80, 0xC0)));
  EXPECT_TRUE(picture.At({344 + 128, 202 + 64}, kBlack));  // right edge
  SaveIfFailed(image);
}

TEST(View3DPicture, NearerFaceCoversAFartherOneWhateverTheirOrderInTheMesh) {
  // The near square comes first in the mesh; the far one, larger on screen
  // round the same spot, is painted first because it is farther.
  for (bool nearFirst : {true, false}) {
    CurrentMesh mesh;
    auto square = [&](int16_t half, int16_t z, int16_t surface) {
      const int16_t a =
          AddVertex(mesh, static_cast<int16_t>(-half), static_cast<int16_t>(-half), z);
      const int16_t b = AddVertex(mesh, half, static_cast<int16_t>(-half), z);
      const int16_t c = AddVertex(mesh, half, half, z);
      const int16_t d = AddVertex(mesh, static_cast<int16_t>(-half), half, z);
      AddFace(mesh, kRect2, {a, b, c, d}, surface);
    };
    if (nearFirst) {
      square(20, 0, 1);
      square(100, 100, 2);
    } else {
      square(100, 100, 2);
      square(20, 0, 1);
    }
    Palette palette{};
    palette[1] = {0, 0, 255};
    palette[2] = {0, 255, 0};
    Picture picture;
    const QImage& image = picture.View3D(mesh, palette);
    EXPECT_TRUE(picture.At({344, 202}, PackColor(0, 0, 255))) << nearFirst;  // the near one
    EXPECT_TRUE(picture.At({344 + 50, 202}, PackColor(0, 255, 0))) << nearFirst;
    SaveIfFailed(image, nearFirst ? "near-first" : "far-first");
  }
}

TEST(View3DPicture, FaceReachingFarBeyondTheAreaFillsIt) {
  // At distance 1 a vertex 30000 units out projects some 7.7 million pixels
  // from the centre: the fill must still cover the whole area.
  CurrentMesh mesh;
  const int16_t a = AddVertex(mesh, -30000, -30000, 0);
  const int16_t b = AddVertex(mesh, 30000, -30000, 0);
  const int16_t c = AddVertex(mesh, 30000, 30000, 0);
  const int16_t d = AddVertex(mesh, -30000, 30000, 0);
  AddFace(mesh, kRect2, {a, b, c, d}, 7);
  Palette palette{};
  palette[7] = {0x12, 0x34, 0x56};
  Picture picture;
  const QImage& image = picture.View3D(mesh, palette, 1);
  const Color fill = PackColor(0x12, 0x34, 0x56);
  for (Point corner :
       {Point{1, 1}, Point{687, 1}, Point{1, 307}, Point{687, 307}, Point{344, 154}}) {
    EXPECT_TRUE(PixelIs(image, corner.x, corner.y, fill));
  }
  SaveIfFailed(image);
}

}  // namespace
}  // namespace facetwell
