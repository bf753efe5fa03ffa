// The main window at a device pixel ratio of 2 (the whole program scaled by
// QT_SCALE_FACTOR=2, set before the application starts): the layout stays in
// the same logical pixels, the picture is made at the device's resolution, its
// lines stay one logical pixel wide and cover the same pixels as at ratio 1
// (two by two device pixels), a saved picture keeps every device pixel, and
// the picture is made anew when the ratio changes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "app/TForm1.h"
#include "tests/support/ImageCheck.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestMesh.h"
#include "tests/support/WindowDriver.h"
#include "tests/support/WindowTest.h"
#include "tools/LevelBuilder.h"

namespace facetwell {
namespace {

using testing::Choose;

// Before the test main creates the application, which reads it.
[[maybe_unused]] const bool kScaledByTwo = [] {
  qputenv("QT_SCALE_FACTOR", "2");
  return true;
}();

using testing::AddFace;
using testing::AddVertex;
using testing::PixelIs;
using testing::SaveIfFailed;

constexpr int16_t kSurface = 5;

// One coloured triangle, corners clockwise on the screen: in "3 sides" a red
// outline from each view's origin 100 pixels right and 100 down; in "3D view"
// at distance 200 a filled triangle from the centre 128 right and 128 down.
CurrentMesh Triangle() {
  CurrentMesh mesh;
  const int16_t a = AddVertex(mesh, 0, 0, 0);
  const int16_t b = AddVertex(mesh, 100, 0, 0);
  const int16_t c = AddVertex(mesh, 0, 100, 0);
  AddFace(mesh, kTri2, {a, b, c}, kSurface);
  return mesh;
}

class HighDpi : public testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(form->devicePixelRatioF(), 2.0) << "QT_SCALE_FACTOR=2 did not take";
  }

  void OpenMesh(const CurrentMesh& mesh = Triangle()) { OpenLevelWith({mesh}); }

  // The device pixel (dx, dy) of the logical client point `client`:
  // (0, 0) is its top left device pixel, (1, 1) its bottom right one.
  ::testing::AssertionResult At(Point client, int dx, int dy, Color expected) {
    const ShapeBounds area = form->Shape();
    return PixelIs(Picture(), 2 * (client.x - area.left) + dx, 2 * (client.y - area.top) + dy,
                   expected)
           << " (client point " << client.x << ", " << client.y << ")";
  }
  // A line one logical pixel wide through `client`, across (horizontal) or
  // down (vertical): both device pixels of it in `line`, the ones beside it not.
  ::testing::AssertionResult LineAt(Point client, bool horizontal, Color line, Color before,
                                    Color after) {
    const int across = horizontal ? 0 : 1, down = horizontal ? 1 : 0;
    for (const auto& result :
         {At(client, 0, 0, line), At(client, across, down, line),
          At(client, -across, -down, before), At(client, 2 * across, 2 * down, after)}) {
      if (!result) return result;
    }
    return ::testing::AssertionSuccess();
  }

  Color Fill() const { return PaletteColour(kSurface); }
};

TEST_F(HighDpi, TheWindowStartsInsideTheScaledScreen) {
  // The screen's logical size is halved; the window moves and shrinks to lie inside it.
  const QRect available = form->screen()->availableGeometry();
  EXPECT_TRUE(available.contains(form->geometry()))
      << available.width() << "x" << available.height() << " holds no " << form->width() << "x"
      << form->height() << " at " << form->x() << "," << form->y();
  EXPECT_GE(form->Shape().height, 160);
  EXPECT_EQ(form->Shape().top, 48);
}

TEST_F(HighDpi, TheLayoutStaysAndThePictureHasTheDevicesPixels) {
  EXPECT_EQ(Ui(form).ComboBox1->geometry(), QRect(0, 0, 153, 21));
  EXPECT_EQ(Ui(form).ComboBox2->geometry(), QRect(0, 24, 81, 21));
  EXPECT_EQ(Ui(form).SpinEdit4->geometry(), QRect(216, 24, 65, 22));
  const QWidget* client = form->centralWidget();
  EXPECT_EQ(Ui(form).Shape1->geometry(), QRect(0, 48, client->width(), client->height() - 48));
  EXPECT_EQ(Ui(form).Shape1->devicePixelRatioF(), 2.0);
  EXPECT_EQ(Picture().devicePixelRatio(), 2.0);
  EXPECT_EQ(Picture().size(), Ui(form).Shape1->size() * 2);
  const QPixmap window = form->grab();
  EXPECT_EQ(window.devicePixelRatio(), 2.0);
  EXPECT_EQ(window.size(), form->size() * 2);
}

TEST_F(HighDpi, LinesStayOneLogicalPixelWideOnTheirPixels) {
  OpenMesh();
  const ShapeBounds area = form->Shape();
  const int cx = area.left + area.width / 2, cy = area.top + area.height / 2;
  // The area's outline, the dividers of "3 sides" and a red edge in view A.
  EXPECT_TRUE(At({area.left, area.top + 10}, 0, 0, kBlack));
  EXPECT_TRUE(At({area.left, area.top + 10}, 1, 0, kBlack));
  EXPECT_TRUE(At({area.left, area.top + 10}, 2, 0, kShapeGrey));
  EXPECT_TRUE(LineAt({area.left + 40, cy}, true, kBlack, kShapeGrey, kShapeGrey));
  EXPECT_TRUE(LineAt({cx, area.top + 20}, false, kBlack, kShapeGrey, kShapeGrey));
  const Point a{area.left + area.width / 4, area.top + area.height / 4};
  EXPECT_TRUE(LineAt({a.x + 50, a.y}, true, kRed, kShapeGrey, kShapeGrey));
  EXPECT_TRUE(LineAt({a.x, a.y + 50}, false, kRed, kShapeGrey, kShapeGrey));
  SaveIfFailed(Picture(), "sides");

  // "3D view": the outline one logical pixel wide, the fill inside it.
  Choose(Ui(form).ComboBox3, 1);
  EXPECT_TRUE(LineAt({cx + 40, cy}, true, kBlack, kShapeGrey, Fill()));
  EXPECT_TRUE(LineAt({cx, cy + 40}, false, kBlack, kShapeGrey, Fill()));
  EXPECT_TRUE(At({cx + 20, cy + 20}, 0, 0, Fill()));
  EXPECT_TRUE(dialogs.errors.isEmpty());
  SaveIfFailed(Picture(), "3d");
}

TEST_F(HighDpi, AnEdgeOnFaceIsALineWithoutBlobs) {
  // A square in the plane z = 30: seen from the side (view B) its outline runs
  // up and down one line, with edges of no length at both ends.
  CurrentMesh mesh;
  const int16_t a = AddVertex(mesh, -20, -20, 30);
  const int16_t b = AddVertex(mesh, 20, -20, 30);
  const int16_t c = AddVertex(mesh, 20, 20, 30);
  const int16_t d = AddVertex(mesh, -20, 20, 30);
  AddFace(mesh, kRect2, {a, b, c, d}, kSurface);
  OpenMesh(mesh);
  const ShapeBounds area = form->Shape();
  const Point viewB{area.left + 3 * (area.width / 4), area.top + area.height / 4};
  for (int y : {-20, 0, 20}) {
    EXPECT_TRUE(LineAt({viewB.x + 30, viewB.y + y}, false, kRed, kShapeGrey, kShapeGrey)) << y;
  }
  EXPECT_TRUE(At({viewB.x + 30, viewB.y - 21}, 0, 1, kShapeGrey));
  EXPECT_TRUE(At({viewB.x + 30, viewB.y + 21}, 0, 0, kShapeGrey));
  SaveIfFailed(Picture());
}

TEST_F(HighDpi, TheTexturedViewIsPaintedOnTheDevicesPixels) {
  // The triangle's top and left edges run along logical pixel edges; its
  // long edge, x + y = 128 from the centre, cuts logical pixels in two: the
  // device pixel above it is painted, the one below it is not.
  OpenMesh();
  Choose(Ui(form).ComboBox3, 2);
  const ShapeBounds area = form->Shape();
  const Point centre{area.left + area.width / 2, area.top + area.height / 2};
  auto painted = [&](Point client, int dx, int dy) {
    const int x = 2 * (client.x - area.left) + dx, y = 2 * (client.y - area.top) + dy;
    return testing::PixelColor(Picture(), x, y) != kShapeGrey;
  };
  EXPECT_TRUE(painted({centre.x + 20, centre.y}, 0, 0));
  EXPECT_FALSE(painted({centre.x + 20, centre.y - 1}, 1, 1));
  EXPECT_TRUE(painted({centre.x, centre.y + 20}, 0, 0));
  EXPECT_FALSE(painted({centre.x - 1, centre.y + 20}, 1, 1));
  EXPECT_TRUE(painted({centre.x + 64, centre.y + 63}, 0, 0));
  EXPECT_FALSE(painted({centre.x + 64, centre.y + 63}, 1, 1));
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  SaveIfFailed(Picture());
}

TEST_F(HighDpi, ASavedPictureKeepsEveryDevicePixelAndSaysItsResolution) {
  OpenMesh();
  const std::string path = (dir.path() / "shot.png").string();
  dialogs.saveNames = {QString::fromStdString(path)};
  Ui(form).savePictureAction->trigger();
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  const QImage saved(QString::fromStdString(path));
  ASSERT_EQ(saved.size(), Ui(form).Shape1->size() * 2);
  EXPECT_NEAR(saved.dotsPerMeterX(), 192 / 0.0254, 1);  // 192 dots per inch
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
            Picture().convertToFormat(QImage::Format_RGB32));
}

TEST_F(HighDpi, ThePictureIsMadeAnewWhenTheRatioChanges) {
  OpenMesh();
  const ShapeBounds area = form->Shape();
  const Point a{area.left + area.width / 4, area.top + area.height / 4};
  // As if the picture had been made on a screen of ratio 1.
  auto madeAtRatioOne = [&] {
    Ui(form).Shape1->canvas().SetDevicePixelRatio(1.0);
    form->form().DrawThreeSides();
    ASSERT_EQ(Picture().devicePixelRatio(), 1.0);
  };

  madeAtRatioOne();
  QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
  QEvent moved(QEvent::ScreenChangeInternal);
  QApplication::sendEvent(Ui(form).Shape1, &moved);
  EXPECT_EQ(pictures.count(), 1);
  EXPECT_EQ(Picture().devicePixelRatio(), 2.0);
  EXPECT_TRUE(LineAt({a.x + 50, a.y}, true, kRed, kShapeGrey, kShapeGrey));

  // Any other change shows at the next paint.
  madeAtRatioOne();
  Ui(form).Shape1->repaint();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Picture().devicePixelRatio() == 2.0; }));
  EXPECT_TRUE(LineAt({a.x + 50, a.y}, true, kRed, kShapeGrey, kShapeGrey));
  EXPECT_TRUE(dialogs.errors.isEmpty());
  SaveIfFailed(Picture());
}

}  // namespace
}  // namespace facetwell
