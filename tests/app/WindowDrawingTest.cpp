// Both views in the real window, headless: a builder-made level is opened and
// its mesh drawn; the picture is checked on the drawing area's pixels, also
// after the window was hidden and shown or resized, and the controls of each
// view are driven as a user drives them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/TForm1.h"
#include "mesh/MeshShape.h"
#include "paint/PictureCanvas.h"
#include "render/View3D.h"
#include "tests/support/ImageCheck.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestMesh.h"
#include "tests/support/WindowDriver.h"
#include "tests/support/WindowTest.h"
#include "tools/LevelBuilder.h"

namespace facetwell {
namespace {

using testing::Choose;

using testing::AddFace;
using testing::AddVertex;
using testing::ClientPixelIs;
using testing::PixelColor;
using testing::SaveIfFailed;

constexpr int16_t kSurface = 5;

// One coloured triangle in the plane z = 0, corners running clockwise on the
// screen: in the three-side view a red outline from each origin 100 pixels to
// the right and 100 down; in the 3D view at distance 200 a filled triangle
// from the centre 128 pixels to the right and 128 down.
CurrentMesh Triangle(int16_t size = 100) {
  CurrentMesh mesh;
  const int16_t a = AddVertex(mesh, 0, 0, 0);
  const int16_t b = AddVertex(mesh, size, 0, 0);
  const int16_t c = AddVertex(mesh, 0, size, 0);
  AddFace(mesh, kTri2, {a, b, c}, kSurface);
  return mesh;
}

class WindowDrawing : public testing::WindowTest {
 protected:
  // File/Open of a TR2 level whose two mesh pointers both lead to `mesh`.
  void OpenLevelWith(const CurrentMesh& mesh) {
    WindowTest::OpenLevelWith({mesh}, {0});
    ASSERT_EQ(form->state().mesh.tri2Count, mesh.tri2Count);
  }

  void Resize(int width, int height) {
    form->resize(width, height);
    QTest::qWait(1);
  }

  ::testing::AssertionResult At(Point client, Color expected) {
    return ClientPixelIs(Picture(), form->Shape(), client, expected);
  }
  // The origin of view A of the three-side view and the 3D view's centre.
  Point OriginA() const {
    const ShapeBounds area = form->Shape();
    return {area.left + area.width / 4, area.top + area.height / 4};
  }
  Point Centre() const {
    const ShapeBounds area = form->Shape();
    return {area.left + area.width / 2, area.top + area.height / 2};
  }
  Color Fill() const { return PaletteColour(kSurface); }
  // Whether any pixel of `image` has `color`.
  static bool Shows(const QImage& image, Color color) {
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (PixelColor(image, x, y) == color) return true;
      }
    }
    return false;
  }
};

// ---- The three-side view -----------------------------------------------------

TEST_F(WindowDrawing, OpeningDrawsTheThreeSidesAndEachScaleRedrawsThem) {
  OpenLevelWith(Triangle());
  const Point a = OriginA();
  EXPECT_TRUE(At({a.x + 100, a.y}, kRed));
  EXPECT_TRUE(At({a.x, a.y + 100}, kRed));
  Choose(Ui(form).ComboBox2, 3);  // "1:4"
  ASSERT_EQ(form->ScaleIndex(), 3);
  EXPECT_TRUE(At({a.x + 25, a.y}, kRed));
  EXPECT_TRUE(At({a.x + 100, a.y}, kShapeGrey));
  EXPECT_TRUE(dialogs.errors.isEmpty());
  SaveIfFailed(Picture());
}

TEST_F(WindowDrawing, PictureSurvivesHidingAndShowingTheWindow) {
  OpenLevelWith(Triangle());
  const QImage before = Ui(form).Shape1->grab().toImage().convertToFormat(QImage::Format_RGB32);
  form->hide();
  QTest::qWait(1);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  const QImage after = Ui(form).Shape1->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(after, before);
  EXPECT_EQ(after, Picture().convertToFormat(QImage::Format_RGB32));
  const Point a = OriginA();
  const ShapeBounds area = form->Shape();
  EXPECT_TRUE(ClientPixelIs(after, area, {a.x + 100, a.y}, kRed));
  SaveIfFailed(after);
}

TEST_F(WindowDrawing, PictureFollowsAResize) {
  OpenLevelWith(Triangle());
  const Point oldA = OriginA();
  Resize(560, 420);
  const ShapeBounds area = form->Shape();
  ASSERT_NE(area.width / 4, oldA.x);
  EXPECT_EQ(Picture().size(), QSize(area.width, area.height));
  const Point a = OriginA();
  EXPECT_TRUE(At({a.x + 100, a.y}, kRed));
  EXPECT_TRUE(At({oldA.x + 100, oldA.y}, kShapeGrey));
  EXPECT_TRUE(At({area.width / 2, area.top + 10}, kBlack));  // the divider down the middle
  const QImage shown = Ui(form).Shape1->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown, Picture().convertToFormat(QImage::Format_RGB32));
  EXPECT_TRUE(dialogs.errors.isEmpty());
  SaveIfFailed(Picture());
}

TEST_F(WindowDrawing, RedrawAfterAResizeShowsNoErrorAndTheNextSizeDrawsAgain) {
  OpenLevelWith(Triangle());
  form->centralWidget()->setMinimumSize(0, 0);
  form->setMinimumSize(0, 0);
  Resize(300, form->menuBar()->height() + 30);
  if (form->Shape().height < 0) {
    // The three-side view fails on the negative height; the user is not told again.
    EXPECT_TRUE(Picture().isNull());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  }
  Resize(600, 400);
  const Point a = OriginA();
  EXPECT_TRUE(At({a.x + 100, a.y}, kRed));
  EXPECT_TRUE(dialogs.errors.isEmpty());
  SaveIfFailed(Picture());
}

TEST_F(WindowDrawing, NothingIsDrawnOutsideTheDrawingArea) {
  // A mesh far too large for the scale: its red lines run out of every view.
  CurrentMesh mesh;
  const int16_t a = AddVertex(mesh, -30000, -30000, -30000);
  const int16_t b = AddVertex(mesh, 30000, -30000, 30000);
  const int16_t c = AddVertex(mesh, 0, 30000, -30000);
  AddFace(mesh, kTri2, {a, b, c});
  OpenLevelWith(mesh);
  const QImage client =
      form->centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const ShapeBounds area = form->Shape();
  EXPECT_TRUE(Shows(Picture(), kRed));
  EXPECT_FALSE(Shows(client.copy(0, 0, client.width(), area.top), kRed));
  SaveIfFailed(client, "client");
}

TEST_F(WindowDrawing, TypedScaleThatNamesNoItemKeepsThePictureAndShowsNoError) {
  OpenLevelWith(Triangle());
  QLineEdit* edit = Ui(form).ComboBox2->lineEdit();
  for (const char* typed : {"7x", "0", "1:0"}) {
    SCOPED_TRACE(typed);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(form->ScaleIndex(), 0);
    EXPECT_EQ(Ui(form).ComboBox2->currentText(), "1:1");
  }
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  const Point a = OriginA();
  EXPECT_TRUE(At({a.x + 100, a.y}, kRed));  // the triangle at 1:1, still shown
  SaveIfFailed(Picture());
}

// ---- The 3D view -----------------------------------------------------------

TEST_F(WindowDrawing, SwitchingViewModeDrawsTheChosenView) {
  OpenLevelWith(Triangle());
  Choose(Ui(form).ComboBox3, 1);
  const Point centre = Centre();
  EXPECT_TRUE(At({centre.x + 20, centre.y + 20}, Fill()));
  EXPECT_TRUE(At({centre.x - 20, centre.y + 20}, kShapeGrey));
  EXPECT_FALSE(Shows(Picture(), kRed));
  Choose(Ui(form).ComboBox3, 0);
  const Point a = OriginA();
  EXPECT_TRUE(At({a.x + 100, a.y}, kRed));
  EXPECT_TRUE(dialogs.errors.isEmpty());
  SaveIfFailed(Picture());
}

TEST_F(WindowDrawing, EveryControlOfThe3DViewRedrawsIt) {
  OpenLevelWith(Triangle());
  Choose(Ui(form).ComboBox3, 1);
  const Point centre = Centre();
  struct Case {
    const char* name;
    SpinEdit* spin;
    int32_t value;
    Point filled;  // offset from the centre inside the triangle
    Point grey;    // offset where the triangle no longer lies
  } cases[] = {
      // Half a turn about x or y shows the triangle's back: it is left out.
      {"about x", Ui(form).SpinEdit1, 180, {}, {20, 20}},
      {"about y", Ui(form).SpinEdit2, 180, {}, {20, 20}},
      // A quarter turn about z swings it to the lower left.
      {"about z", Ui(form).SpinEdit3, 90, {-20, 20}, {20, 20}},
      // Twice as far away it is half as large.
      {"distance", Ui(form).SpinEdit4, 400, {20, 20}, {100, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t old = c.spin->value();
    QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
    c.spin->setValue(c.value);
    EXPECT_EQ(pictures.count(), 1);
    if (c.filled != Point{}) {
      EXPECT_TRUE(At({centre.x + c.filled.x, centre.y + c.filled.y}, Fill()));
    } else {
      EXPECT_FALSE(Shows(Picture(), Fill()));
    }
    EXPECT_TRUE(At({centre.x + c.grey.x, centre.y + c.grey.y}, kShapeGrey));
    SaveIfFailed(Picture(), c.name);
    c.spin->setValue(old);
    EXPECT_TRUE(At({centre.x + 100, centre.y + 10}, Fill()));
  }
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(WindowDrawing, ResetButtonRedrawsOncePerAngleThatReallyChangesAndKeepsTheDistance) {
  OpenLevelWith(Triangle());
  Choose(Ui(form).ComboBox3, 1);
  Ui(form).SpinEdit4->setValue(450);
  struct Case {
    int32_t a, b, c;
    int redraws;
  } cases[] = {{30, 0, 90, 2}, {5, 5, 5, 3}, {0, 355, 0, 1}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    Ui(form).SpinEdit1->setValue(c.a);
    Ui(form).SpinEdit2->setValue(c.b);
    Ui(form).SpinEdit3->setValue(c.c);
    QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
    QTest::mouseClick(Ui(form).Button1, Qt::LeftButton);
    EXPECT_EQ(pictures.count(), c.redraws) << c.a << "/" << c.b << "/" << c.c;
    EXPECT_EQ(Ui(form).SpinEdit1->value(), 0);
    EXPECT_EQ(Ui(form).SpinEdit2->value(), 0);
    EXPECT_EQ(Ui(form).SpinEdit3->value(), 0);
    EXPECT_EQ(Ui(form).SpinEdit4->value(), 450);
  }
  // The picture is the mesh unturned at distance 450.
  const ShapeBounds area = form->Shape();
  PictureCanvas expected([area] { return area; });
  FaceList faces;
  Draw3D(GeometryOf(ShapeOfMesh(form->state().mesh, 0)), form->state().level.LevelPalette,
         ViewSettings{0, 0, 0, 450}, area, faces, expected);
  EXPECT_EQ(Picture(), expected.Picture());
  const Point centre = Centre();
  EXPECT_TRUE(At({centre.x + 20, centre.y + 20}, Fill()));
  SaveIfFailed(Picture());
}

TEST_F(WindowDrawing, ChoosingAMeshIn3DViewDrawsThe3DView) {
  OpenLevelWith(Triangle());
  Choose(Ui(form).ComboBox3, 1);
  QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
  Choose(Ui(form).ComboBox1, 1);
  EXPECT_EQ(pictures.count(), 1);
  const Point centre = Centre();
  EXPECT_TRUE(At({centre.x + 20, centre.y + 20}, Fill()));
  EXPECT_TRUE(At({centre.x, form->Shape().top + 10}, kShapeGrey));  // no divider line
  EXPECT_TRUE(dialogs.errors.isEmpty());
  SaveIfFailed(Picture());
}

}  // namespace
}  // namespace facetwell
