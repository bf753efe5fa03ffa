// The picture canvas draws the lines of one colour together and tells the
// window of a change once until the picture is taken. Neither may change a
// pixel: a picture drawn that way must equal one taken after every call, at
// ratio 1 and at ratio 2, with lines of no length, colour changes and
// polygons in between; and every new picture is told of again.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "mesh/MeshShape.h"
#include "paint/PictureCanvas.h"
#include "render/ThreeSideView.h"
#include "render/View3D.h"
#include "tests/support/ImageCheck.h"
#include "tests/support/TestMesh.h"

namespace facetwell {
namespace {

constexpr ShapeBounds kArea{0, 48, 689, 309};

// Some calls of the drawing surface: a walk of lines through the area and
// beyond it, with lines of no length, colour changes, a repeated colour and
// polygons among them.
void Scribble(Canvas& canvas, const std::function<void()>& afterEach) {
  canvas.RepaintShape();
  afterEach();
  uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) % static_cast<uint32_t>(range));
  };
  const Color colours[] = {kBlack, kRed, kBlack, PackColor(10, 200, 30)};
  for (int stroke = 0; stroke < 60; ++stroke) {
    canvas.SetPenColor(colours[stroke % 4]);
    canvas.MoveTo(next(760) - 40, next(400));
    afterEach();
    for (int k = 0; k < 6; ++k) {
      if (k == 3) {
        canvas.LineTo(next(2) == 0 ? 100 : 120, 120);  // the same point, now and then
        canvas.LineTo(next(2) == 0 ? 100 : 120, 120);
      } else {
        canvas.LineTo(next(760) - 40, next(400));
      }
      afterEach();
    }
    if (stroke % 7 == 0) {
      canvas.SetBrushColor(colours[(stroke / 7) % 4]);
      const int32_t x = next(600), y = 48 + next(250);
      const Point corners[] = {{x, y}, {x + 40, y + 5}, {x + 30, y + 50}, {x - 5, y + 30}};
      canvas.Polygon(corners);
      afterEach();
    }
  }
}

TEST(PictureCanvas, LinesDrawnTogetherCoverTheSamePixelsAsLinesDrawnOneByOne) {
  for (qreal ratio : {1.0, 2.0}) {
    SCOPED_TRACE(::testing::Message() << "device pixel ratio " << ratio);
    PictureCanvas together([] { return kArea; }, ratio);
    Scribble(together, [] {});
    PictureCanvas oneByOne([] { return kArea; }, ratio);
    Scribble(oneByOne, [&] { oneByOne.Picture(); });
    const QImage& expected = oneByOne.Picture();
    const QImage& actual = together.Picture();
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_TRUE(actual == expected);
    testing::SaveIfFailed(actual, ratio == 1.0 ? "batched-lines" : "batched-lines-ratio2");
  }
}

TEST(PictureCanvas, BothViewsOfA500FaceMeshDrawTheSamePixelsAsLineByLine) {
  CurrentMesh mesh;
  for (int j = 0; j < 10; ++j) {
    for (int i = 0; i < 25; ++i) {
      testing::AddVertex(mesh, static_cast<int16_t>(-72 + 6 * i), static_cast<int16_t>(-36 + 8 * j),
                         static_cast<int16_t>((i * 7 + j * 3) % 23 - 11));
    }
  }
  for (int cell = 0; cell < 216; ++cell) {
    const auto i = static_cast<int16_t>(cell % 24), j = static_cast<int16_t>(cell / 24);
    const auto tl = static_cast<int16_t>(j * 25 + i);
    const auto tr = static_cast<int16_t>(tl + 1), bl = static_cast<int16_t>(tl + 25),
               br = static_cast<int16_t>(tl + 26);
    testing::AddFace(mesh, cell % 2 ? kRect2 : kRect1, {tl, tr, br, bl},
                     static_cast<int16_t>(cell));
    if (cell < 142) {
      testing::AddFace(mesh, kTri1, {tl, tr, br}, static_cast<int16_t>(cell));
      testing::AddFace(mesh, kTri2, {tl, br, bl}, static_cast<int16_t>(cell * 3));
    }
  }
  Palette palette;
  for (int i = 0; i < 256; ++i) {
    palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 90};
  }
  // The canvas's own calls, each followed by taking the picture.
  class EachCallShown : public Canvas {
   public:
    explicit EachCallShown(PictureCanvas& inner) : inner_(inner) {}
    void RepaintShape() override {
      inner_.RepaintShape();
      inner_.Picture();
    }
    void SetPenColor(Color color) override { inner_.SetPenColor(color); }
    void SetBrushColor(Color color) override { inner_.SetBrushColor(color); }
    void MoveTo(int32_t x, int32_t y) override { inner_.MoveTo(x, y); }
    void LineTo(int32_t x, int32_t y) override {
      inner_.LineTo(x, y);
      inner_.Picture();
    }
    void Polygon(std::span<const Point> points) override {
      inner_.Polygon(points);
      inner_.Picture();
    }
    PixelView Pixels() override { return inner_.Pixels(); }

   private:
    PictureCanvas& inner_;
  };
  for (int view = 0; view < 2; ++view) {
    SCOPED_TRACE(view == 0 ? "three sides" : "3D view");
    FaceList faces;
    PictureCanvas together([] { return kArea; });
    PictureCanvas oneByOne([] { return kArea; });
    EachCallShown shown(oneByOne);
    if (view == 0) {
      DrawThreeSides(GeometryOf(ShapeOfMesh(mesh, 0)), ScaleAt(0), kArea, faces, together);
      DrawThreeSides(GeometryOf(ShapeOfMesh(mesh, 0)), ScaleAt(0), kArea, faces, shown);
    } else {
      const ViewSettings settings{20, 35, 0, 200};
      Draw3D(GeometryOf(ShapeOfMesh(mesh, 0)), palette, settings, kArea, faces, together);
      Draw3D(GeometryOf(ShapeOfMesh(mesh, 0)), palette, settings, kArea, faces, shown);
    }
    EXPECT_TRUE(together.Picture() == oneByOne.Picture());
  }
}

TEST(PictureCanvas, TellsOfAChangeOnceUntilThePictureIsTakenAndOfEveryNewPicture) {
  PictureCanvas canvas([] { return kArea; });
  int told = 0;
  canvas.SetChangedHandler([&told] { ++told; });
  canvas.RepaintShape();
  EXPECT_EQ(told, 1);
  canvas.MoveTo(10, 60);
  for (int k = 0; k < 100; ++k) canvas.LineTo(10 + k, 60 + k % 30);
  const Point corners[] = {{200, 100}, {240, 100}, {240, 140}};
  canvas.Polygon(corners);
  EXPECT_EQ(told, 1);  // the window has a repaint pending already
  canvas.Picture();
  canvas.LineTo(300, 200);
  EXPECT_EQ(told, 2);
  canvas.RepaintShape();  // a new picture, whether or not the last was taken
  EXPECT_EQ(told, 3);
  canvas.Polygon(corners);
  EXPECT_EQ(told, 3);
}

}  // namespace
}  // namespace facetwell
