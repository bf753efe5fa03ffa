// What a user of a desktop viewer expects beyond the controls, in the real
// window on the offscreen platform: the mouse over the drawing area (dragging
// turns the mesh, the wheel changes the distance or the scale), the keyboard
// (Ctrl+O, Ctrl+Q, stepping through the mesh list) and the File menu's
// "Save picture..." and "Export...".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>

#include "app/TForm1.h"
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
using testing::PixelColor;
using testing::SaveIfFailed;

// The faces of the test meshes carry this number, Fill() looks up its colour to find the mesh in
// the picture, and the OBJ test expects the material name palette_5 from it. Changing it means
// changing that text too.
constexpr int16_t kSurface = 5;

// A coloured square in front of the model's origin (z = -60), facing the eye:
// turning the mesh with the mouse moves it the way the mouse goes.
CurrentMesh NearSquare() {
  // The export tests depend on these exact corners and their order: corner a (-20, -20, -60) is
  // expected in the OBJ file as "v -20 20 60", and the face a, b, c, d as "f 1 4 3 2".
  CurrentMesh mesh;
  const int16_t a = AddVertex(mesh, -20, -20, -60);
  const int16_t b = AddVertex(mesh, 20, -20, -60);
  const int16_t c = AddVertex(mesh, 20, 20, -60);
  const int16_t d = AddVertex(mesh, -20, 20, -60);
  AddFace(mesh, kRect2, {a, b, c, d}, kSurface);
  return mesh;
}

// `count` meshes; mesh i has 3 + i vertices and one triangle.
std::vector<CurrentMesh> CountedMeshes(int count) {
  std::vector<CurrentMesh> meshes;
  for (int i = 0; i < count; ++i) {
    CurrentMesh mesh;
    // All the vertices lie on the x axis, so the triangle has no area. That is enough here,
    // because the test using these meshes reads vertex counts and the number of pictures, not
    // pixels. The differing counts tell the meshes apart.
    for (int v = 0; v < 3 + i; ++v) AddVertex(mesh, static_cast<int16_t>(v * 10), 0, 0);
    AddFace(mesh, kTri2, {0, 1, 2}, kSurface);
    meshes.push_back(mesh);
  }
  return meshes;
}

// Fixture for the tests below. Its helpers send events straight to the drawing area, Shape1, and
// read results back from the controls or from the pixels of Picture(). Input that arrives before
// the last picture was shown is held back, so tests call Settle() before they count pictures or
// compare positions.
class ViewerInput : public testing::WindowTest {
 protected:
  // Shows the picture drawn so far and lets the area report what waited for it.
  void Settle() {
    // The first repaint shows the current picture, which lets held-back input go on. The wait runs
    // the event loop until none is pending, and the second repaint shows what that input drew.
    // Without it the next drag or wheel turn could be held back and the checks right after it
    // would see old values.
    Ui(form).Shape1->repaint();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Ui(form).Shape1->InputPending(); }));
    Ui(form).Shape1->repaint();
  }

  // One press, one move and one release, so the whole distance arrives as a single step. The
  // release is at the point of the move and adds no distance of its own.
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(Ui(form).Shape1, Qt::LeftButton, {}, from);
    QTest::mouseMove(Ui(form).Shape1, to);
    QTest::mouseRelease(Ui(form).Shape1, Qt::LeftButton, {}, to);
  }

  void Wheel(int angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The position only has to lie inside the area; the tests vary the angle and the modifiers.
    // The pixel delta stays empty, so the turn is carried by the angle delta alone, where 120 is
    // one notch.
    const QPointF at(100, 100);
    QWheelEvent event(at, Ui(form).Shape1->mapToGlobal(at), QPoint(), QPoint(0, angle),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns, so a test can check the controls on the next
    // line.
    QApplication::sendEvent(Ui(form).Shape1, &event);
  }

  // The middle of the pixels of `color` in the picture.
  QPointF Middle(Color color) {
    // Averages the positions of the pixels that match the colour exactly. This works as a measure
    // of movement because the test meshes have a single face in one flat colour.
    const QImage& image = Picture();
    double x = 0, y = 0;
    int count = 0;
    for (int row = 0; row < image.height(); ++row) {
      for (int column = 0; column < image.width(); ++column) {
        if (PixelColor(image, column, row) != color) continue;
        x += column;
        y += row;
        ++count;
      }
    }
    // A fatal ASSERT cannot be used in a function that returns a value, so a missing colour is
    // recorded as a failure and the point (0, 0) is returned instead of dividing by zero.
    EXPECT_GT(count, 0) << "no pixel of the colour";
    return count > 0 ? QPointF(x / count, y / count) : QPointF();
  }

  Color Fill() const { return PaletteColour(kSurface); }
};

// ---- The mouse ---------------------------------------------------------------

TEST_F(ViewerInput, DraggingTurnsTheMeshWithTheMouse) {
  OpenLevelWith({NearSquare()});
  // Entry 1 of this list is a 3D view, in which dragging turns the mesh. Entry 0 is the three
  // sides, where a drag does nothing and the wheel changes the scale instead of the distance.
  Choose(Ui(form).ComboBox3, 1);
  Settle();
  const QPointF before = Middle(Fill());
  // 30 pixels to the right turn the mesh by 30 degrees. The square's centre, 60 units from the
  // origin, moves 60 * sin 30 = 30 units sideways, and the check asks for more than 20 pixels.
  Drag({200, 150}, {230, 150});
  Settle();
  const QPointF right = Middle(Fill());
  EXPECT_GT(right.x(), before.x() + 20);
  EXPECT_NEAR(right.y(), before.y(), 3);
  // Puts the angles back to 0. The second drag is compared with the same starting point, so a turn
  // left over from the first would spoil the check that x stays.
  Ui(form).Button1->click();
  Settle();
  Drag({200, 150}, {200, 180});
  Settle();
  const QPointF down = Middle(Fill());
  EXPECT_GT(down.y(), before.y() + 20);
  EXPECT_NEAR(down.x(), before.x(), 3);
  EXPECT_TRUE(dialogs.errors.isEmpty());
  SaveIfFailed(Picture());
}

TEST_F(ViewerInput, ADragStepSetsBothAnglesWithOneRedrawAndWrapsThem) {
  OpenLevelWith({NearSquare()});
  Choose(Ui(form).ComboBox3, 1);
  // One pixel is one degree: the first angle grows by the movement down, the second shrinks by the
  // movement to the right, and the result is brought into 0 to 359. For 200 and a movement of -725
  // that is 200 + 725 = 925, less two turns of 360, so 205.
  struct Case {
    int32_t angleX, angleY;  // SpinEdit1, SpinEdit2 before
    QPoint movement;
    int32_t wantX, wantY;
  } cases[] = {
      {0, 0, {30, 0}, 0, 330},        // right: about y
      {0, 0, {0, 20}, 20, 0},         // down: about x
      {0, 0, {-15, -25}, 335, 15},    // up and left, both at once
      {350, 5, {-20, 15}, 5, 25},     // past 359 and back to the start
      {10, 200, {-725, 0}, 10, 205},  // more than two turns
      {400, -90, {0, 0}, 400, -90},   // no movement: typed values stay
      {400, -90, {3, 0}, 400, 267},   // only the angle that moves wraps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.angleX << "," << c.angleY << " moved by "
                                      << c.movement.x() << "," << c.movement.y());
    Ui(form).SpinEdit1->setValue(c.angleX);
    Ui(form).SpinEdit2->setValue(c.angleY);
    // Setting the two fields may draw as well. Settling before the spy is made keeps those
    // pictures out of the count and leaves nothing pending that would hold the drag back.
    Settle();
    QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
    // The long case ends at x = 300 - 725 = -425, outside the area, and its full distance still
    // has to count.
    Drag({300, 150}, QPoint(300, 150) + c.movement);
    EXPECT_EQ(Ui(form).SpinEdit1->value(), c.wantX);
    EXPECT_EQ(Ui(form).SpinEdit2->value(), c.wantY);
    // A drag that changes both angles must still draw once, not once for each field. Without
    // movement there is nothing to draw.
    EXPECT_EQ(pictures.count(), c.movement.isNull() ? 0 : 1);
  }
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(ViewerInput, AFastDragDrawsOncePerShownPicture) {
  OpenLevelWith({NearSquare()});
  Choose(Ui(form).ComboBox3, 1);
  Settle();
  QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
  QTest::mousePress(Ui(form).Shape1, Qt::LeftButton, {}, {100, 100});
  // Twenty moves before the screen could show anything: the first is drawn,
  // the rest add up and wait for that picture to be shown.
  for (int i = 1; i <= 20; ++i) QTest::mouseMove(Ui(form).Shape1, {100 + 2 * i, 100 + i});
  QTest::mouseRelease(Ui(form).Shape1, Qt::LeftButton, {}, {140, 120});
  // Only the first move has taken effect, giving 0 + 1 = 1 and 0 - 2 = -2, which wraps to 358.
  // Releasing the button neither applies nor drops the other nineteen.
  EXPECT_EQ(pictures.count(), 1);
  EXPECT_EQ(Ui(form).SpinEdit1->value(), 1);
  EXPECT_EQ(Ui(form).SpinEdit2->value(), 358);
  Settle();
  // Once the first picture is shown, the waiting moves are applied together in one more picture:
  // 20 down gives 20, and 40 to the right gives -40, which wraps to 320.
  EXPECT_EQ(pictures.count(), 2);
  EXPECT_EQ(Ui(form).SpinEdit1->value(), 20);
  EXPECT_EQ(Ui(form).SpinEdit2->value(), 320);
  // Settling again must draw nothing, which shows that the waiting movement was used up and is not
  // applied twice.
  Settle();
  EXPECT_EQ(pictures.count(), 2);
}

TEST_F(ViewerInput, TheWheelChangesTheDistanceByItsStepWithinItsRange) {
  OpenLevelWith({NearSquare()});
  Choose(Ui(form).ComboBox3, 1);
  // A notch is worth 10, and the result is held between 0 and kLargestDistance: 5 less 10 gives 0.
  // A distance set 1000 above the limit comes back to the limit on the next turn, even though that
  // turn would increase it.
  struct Case {
    int32_t distance;
    int angle;  // 120 to a notch, positive away from the user
    int32_t want;
  } cases[] = {
      {200, 120, 190},
      {200, -120, 210},
      {200, -240, 220},
      {5, 120, 0},
      {0, 120, 0},
      {kLargestDistance, -120, kLargestDistance},
      {kLargestDistance + 1000, -120, kLargestDistance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.distance << " turned by " << c.angle);
    Ui(form).SpinEdit4->setValue(c.distance);
    Settle();
    QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
    Wheel(c.angle);
    EXPECT_EQ(Ui(form).SpinEdit4->value(), c.want);
    // At either end of the range the value stays as it was, and then no picture may be drawn.
    EXPECT_EQ(pictures.count(), c.want == c.distance ? 0 : 1);
  }
  // Fractions of a notch add up.
  Ui(form).SpinEdit4->setValue(200);
  Settle();
  // Half a notch changes nothing yet but is remembered; the second half completes 60 + 60 = 120,
  // and the distance goes from 200 to 190.
  Wheel(60);
  EXPECT_EQ(Ui(form).SpinEdit4->value(), 200);
  Wheel(60);
  EXPECT_EQ(Ui(form).SpinEdit4->value(), 190);
}

// A coloured square of 40 units around the model's origin, facing the eye.
CurrentMesh SquareAtTheOrigin() {
  // With z = 0 the square lies at the depth of the origin itself. There the pan test expects one
  // pixel of movement for each pixel of the mouse, and the zoom test a width in proportion to the
  // zoom.
  CurrentMesh mesh;
  const int16_t a = AddVertex(mesh, -20, -20, 0);
  const int16_t b = AddVertex(mesh, 20, -20, 0);
  const int16_t c = AddVertex(mesh, 20, 20, 0);
  const int16_t d = AddVertex(mesh, -20, 20, 0);
  AddFace(mesh, kRect2, {a, b, c, d}, kSurface);
  return mesh;
}

TEST_F(ViewerInput, ShiftOrTheMiddleButtonPansAndZeroZeroZeroCentresAgain) {
  OpenLevelWith({SquareAtTheOrigin()});
  Choose(Ui(form).ComboBox3, 1);
  Settle();
  const QPointF start = Middle(Fill());
  // Both ways of panning must give the same result. The second case starts from the same picture
  // as the first because the click on Button1 ends each round by undoing the pan.
  struct Case {
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
  } cases[] = {{Qt::LeftButton, Qt::ShiftModifier}, {Qt::MiddleButton, Qt::NoModifier}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
    QTest::mousePress(Ui(form).Shape1, c.button, c.modifiers, {100, 100});
    QTest::mouseMove(Ui(form).Shape1, {140, 120});
    QTest::mouseRelease(Ui(form).Shape1, c.button, c.modifiers, {140, 120});
    Settle();
    EXPECT_EQ(pictures.count(), 1);
    // The mouse goes from (100, 100) to (140, 120), so the square's middle has to move by 40 and
    // 20. The tolerance of one pixel allows for rounding at the edges.
    const QPointF moved = Middle(Fill()) - start;
    EXPECT_NEAR(moved.x(), 40, 1);  // the picture follows the mouse
    EXPECT_NEAR(moved.y(), 20, 1);
    EXPECT_EQ((std::array<int32_t, 2>{form->AngleX(), form->AngleY()}),
              (std::array<int32_t, 2>{0, 0}));  // no turn

    pictures.clear();
    // Everything is shown at this point, so the click draws at once and the picture can be
    // measured without another Settle().
    QTest::mouseClick(Ui(form).Button1, Qt::LeftButton);
    EXPECT_EQ(pictures.count(), 1);
    const QPointF back = Middle(Fill()) - start;
    EXPECT_NEAR(back.x(), 0, 0.5);
    EXPECT_NEAR(back.y(), 0, 0.5);
  }
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
}

TEST_F(ViewerInput, CtrlAndTheWheelZoomTheThreeDViewsAndStepTheScaleInThreeSides) {
  OpenLevelWith({SquareAtTheOrigin()});
  Choose(Ui(form).ComboBox3, 1);
  Settle();
  EXPECT_EQ(Ui(form).zoomField->value(), 100);
  // Measures the square's width as the number of its pixels in the middle row, which crosses it
  // because the view is centred on the origin.
  auto width = [&] {
    const QImage& image = Picture();
    int columns = 0;
    for (int column = 0; column < image.width(); ++column) {
      columns += PixelColor(image, column, image.height() / 2) == Fill() ? 1 : 0;
    }
    return columns;
  };
  const int unzoomed = width();
  // The cases build on each other at 10 percent a notch: 100, 110, 130, back to 100, then 90.
  struct Case {
    int angle;
    int32_t zoom;
  } cases[] = {{120, 110}, {240, 130}, {-360, 100}, {-120, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
    Wheel(c.angle, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(pictures.count(), 1);
    EXPECT_EQ(Ui(form).zoomField->value(), c.zoom);
    EXPECT_EQ(Ui(form).SpinEdit4->value(), 200);  // the distance stays
    // The width follows the zoom, so at 110 it is 1.1 times the first measurement. Two pixels are
    // allowed for rounding at both edges.
    EXPECT_NEAR(width(), unzoomed * c.zoom / 100.0, 2);
  }
  // In the three sides the same gesture moves the scale list by one step, from 1:1 to 2:1.
  Choose(Ui(form).ComboBox3, 0);
  Settle();
  Wheel(120, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(Ui(form).ComboBox2->currentText(), "2:1");
}

TEST_F(ViewerInput, TheWheelStepsThroughTheScalesAsAChoiceDoes) {
  OpenLevelWith({NearSquare()});
  // By the size of the picture, not by the order of the list.
  struct Step {
    int angle;
    const char* want;
    int pictures;
  } steps[] = {
      {120, "2:1", 1},    {360, "8:1", 1},     {120, "8:1", 0},  // the largest scale already
      {-360, "1:1", 1},   {-120, "1:2", 1},    {-360, "1:5", 1},
      {120, "1:4", 1},    {-2520, "1:25", 1},  {-120, "1:50", 1},
      {-360, "1:500", 1}, {-840, "1:5000", 1}, {-120, "1:5000", 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.want);
    Settle();
    QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
    Wheel(step.angle);
    EXPECT_EQ(Ui(form).ComboBox2->currentText(), step.want);
    // The scale in use is kept as an index into the list, whose order differs from the order of
    // sizes, so the index is looked up by text.
    EXPECT_EQ(form->ScaleIndex(), Ui(form).ComboBox2->findText(step.want));
    EXPECT_EQ(pictures.count(), step.pictures);
  }
  // A typed text that names no scale leaves the scale in use, and the wheel goes on from it.
  Choose(Ui(form).ComboBox2, 24);
  // Selecting everything first makes the typed text replace the old one instead of being added to
  // it.
  Ui(form).ComboBox2->lineEdit()->selectAll();
  QTest::keyClicks(Ui(form).ComboBox2->lineEdit(), "1:26");
  QTest::keyClick(Ui(form).ComboBox2->lineEdit(), Qt::Key_Return);
  ASSERT_EQ(Ui(form).ComboBox2->currentText(), "1:25");
  Settle();
  // One notch away from the user goes to the next larger scale, from 1:25 to 1:24, so the rejected
  // 1:26 has left no trace.
  Wheel(120);
  EXPECT_EQ(Ui(form).ComboBox2->currentText(), "1:24");
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(ViewerInput, TheMouseDoesNothingBeforeALevelNorDragsInThreeSides) {
  QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
  // With no level open, neither the drag nor the two notches may draw or change a control. The
  // defaults checked below are scale 1:1 and distance 200.
  Drag({100, 100}, {150, 140});
  Wheel(-240);
  Settle();
  EXPECT_EQ(pictures.count(), 0);
  EXPECT_EQ(Ui(form).ComboBox2->currentText(), "1:1");
  EXPECT_EQ(Ui(form).SpinEdit4->value(), 200);

  OpenLevelWith({NearSquare()});
  Settle();
  // Opening the level draws, so the count starts again before the drag in the three sides, the
  // view a new window begins with.
  pictures.clear();
  Drag({100, 100}, {150, 140});
  Settle();
  EXPECT_EQ(pictures.count(), 0);
  EXPECT_EQ(Ui(form).SpinEdit1->value(), 0);
  EXPECT_EQ(Ui(form).SpinEdit2->value(), 0);
}

// ---- The keyboard --------------------------------------------------------------

TEST_F(ViewerInput, CtrlOOpensAndCtrlQExits) {
  // Qt delivers window shortcuts only while their window is active, so the keys below would do
  // nothing without this wait.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  // The level file is put together here, with one mesh at offset 0, because this test has to go
  // through the Open dialog that Ctrl+O brings up.
  build::Level level;
  level.rooms = {build::Room{2, 1, 1, 1, 1, 1}};
  level.meshData = build::BuildRecord(testing::RecordOf(NearSquare()));
  level.pointers = {0};
  dialogs.fileNames = {QString::fromStdString(dir.Write("keys.tr2", build::BuildLevel(level)))};
  QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(dialogs.openDialogs, 1);
  EXPECT_EQ(Ui(form).ComboBox1->count(), 1);
  EXPECT_TRUE(form->state().level.MeshDataAllocated);
  // Exit must both close the window and release the level's mesh data. The form object itself
  // lives on, so its state can still be read.
  QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->state().level.MeshDataAllocated);
}

TEST_F(ViewerInput, KeysInTheMeshListStepThroughTheMeshesAsChoicesDo) {
  OpenLevelWith(CountedMeshes(25));
  Ui(form).ComboBox1->setFocus();
  // A page is 10 entries and movement stops at the ends of the list, 0 and 24: from 21 a page down
  // would reach 31 and stops at 24, and from 4 a page up stops at 0.
  struct Step {
    Qt::Key key;
    int want;
  } steps[] = {
      {Qt::Key_Down, 1},      {Qt::Key_Down, 2},      {Qt::Key_Up, 1},
      {Qt::Key_PageDown, 11}, {Qt::Key_PageDown, 21}, {Qt::Key_PageDown, 24},
      {Qt::Key_PageDown, 24}, {Qt::Key_Down, 24},     {Qt::Key_PageUp, 14},
      {Qt::Key_PageUp, 4},    {Qt::Key_PageUp, 0},    {Qt::Key_Up, 0},
      {Qt::Key_End, 24},      {Qt::Key_Home, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << "key " << step.key << " to " << step.want);
    const int before = Ui(form).ComboBox1->currentIndex();
    QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
    QTest::keyClick(Ui(form).ComboBox1, step.key);
    EXPECT_EQ(Ui(form).ComboBox1->currentIndex(), step.want);
    // Decoded, listed and drawn once, as a choice from the list is.
    EXPECT_EQ(Ui(form).Label4->text(), QString::number(3 + step.want));
    EXPECT_EQ(form->state().mesh.vertexCount, 3 + step.want);
    // A key that leaves the choice where it was, such as Down on the last mesh, must not draw
    // again.
    EXPECT_EQ(pictures.count(), step.want == before ? 0 : 1);
  }
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

// ---- Save picture and Export ----------------------------------------------------

TEST_F(ViewerInput, TheFileMenuOffersSaveAndExportBetweenOpenAndExit) {
  QStringList texts;
  for (const QAction* action : Ui(form).me1->actions()) {
    // Separators and the & that marks an access key are left out, so the comparison covers only
    // the wording and the order of the entries.
    if (!action->isSeparator()) texts.append(action->text().remove('&'));
  }
  EXPECT_EQ(texts, (QStringList{"Open", "Recent levels", "Save picture...", "Export...",
                                "Next level", "Previous level", "Exit"}));
  EXPECT_EQ(Ui(form).me1p1->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(Ui(form).exportAction->shortcut(), QKeySequence("Ctrl+E"));
  EXPECT_EQ(Ui(form).me1p2->shortcut(), QKeySequence("Ctrl+Q"));
}

TEST_F(ViewerInput, SaveAndExportAreThereOnceAMeshIsShown) {
  // Both actions must be available under the same conditions. Each call checks that they agree and
  // then returns the state they share.
  auto enabled = [&] {
    EXPECT_EQ(Ui(form).savePictureAction->isEnabled(), Ui(form).exportAction->isEnabled());
    return Ui(form).savePictureAction->isEnabled();
  };
  EXPECT_FALSE(enabled());
  // Mesh 1's pointer lies past the mesh data: its decode fails.
  OpenLevelWith({NearSquare()}, {100000});
  EXPECT_TRUE(enabled());
  Choose(Ui(form).ComboBox1, 1);
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].startsWith("Range error")) << dialogs.errors[0].toStdString();
  EXPECT_FALSE(enabled());
  // Going back to a mesh that can be decoded enables the actions again, so one failure does not
  // block them for the rest of the level.
  Choose(Ui(form).ComboBox1, 0);
  EXPECT_TRUE(enabled());
  // A file that is no level opens nothing: the mesh shown stays.
  dialogs.fileNames = {
      QString::fromStdString(dir.Write("notes.txt", std::vector<uint8_t>(8, 'x')))};
  Ui(form).me1p1->trigger();
  // The list of errors is not cleared in this test, so 2 means exactly one new error since the
  // failed decode.
  ASSERT_EQ(dialogs.errors.size(), 2);
  EXPECT_TRUE(enabled());
}

TEST_F(ViewerInput, SavePictureWritesTheDrawingAreaAsShown) {
  OpenLevelWith({NearSquare()});
  Choose(Ui(form).ComboBox3, 1);
  const QString path = QString::fromStdString((dir.path() / "shot.png").string());
  // Each save dialog takes the next name from this list. The second trigger further down finds it
  // used up, which counts as cancelling.
  dialogs.saveNames = {path};
  Ui(form).savePictureAction->trigger();
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  ASSERT_EQ(dialogs.saveDialogs.size(), 1);
  // The suggested name is made of the level file's name and the mesh's index, and points to the
  // folder the level came from.
  EXPECT_EQ(dialogs.saveDialogs[0].suggested,
            QString::fromStdString((dir.path() / "level-mesh0.png").string()));
  EXPECT_TRUE(dialogs.saveDialogs[0].filter.contains("*.png"));
  QImage saved(path);
  ASSERT_FALSE(saved.isNull());
  // Both images are brought to one pixel format first, since images in different formats compare
  // as unequal even when they look the same.
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
            Picture().convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(saved.size(), Ui(form).Shape1->size());

  // Cancelled: nothing written, nothing said.
  Ui(form).savePictureAction->trigger();
  EXPECT_EQ(dialogs.saveDialogs.size(), 2);
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(ViewerInput, ExportWritesGltfOrObjByTheChosenFileType) {
  OpenLevelWith({NearSquare()});
  const QString glb = QString::fromStdString((dir.path() / "square.glb").string());
  const QString path = QString::fromStdString((dir.path() / "square.obj").string());
  // One name for each of the two exports below. Mesh and level are the same for both, so the
  // format follows from the file type alone.
  dialogs.saveNames = {glb, path};
  Ui(form).exportAction->trigger();
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  ASSERT_EQ(dialogs.saveDialogs.size(), 1);
  EXPECT_EQ(dialogs.saveDialogs[0].suggested,
            QString::fromStdString((dir.path() / "level-mesh0.glb").string()));
  EXPECT_TRUE(dialogs.saveDialogs[0].filter.contains("(*.glb);;"));
  EXPECT_TRUE(dialogs.saveDialogs[0].filter.contains("(*.obj)"));
  QFile binary(glb);
  ASSERT_TRUE(binary.open(QIODevice::ReadOnly));
  // A binary glTF file begins with these four bytes.
  EXPECT_EQ(binary.read(4), QByteArray("glTF"));

  // The second export goes through the shortcut, so the key is tested as well as the menu entry.
  QTest::keyClick(form.get(), Qt::Key_E, Qt::ControlModifier);
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  ASSERT_EQ(dialogs.saveDialogs.size(), 2);
  QFile obj(path);
  ASSERT_TRUE(obj.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(obj.readAll());
  EXPECT_TRUE(text.contains("mtllib square.mtl\n"));
  EXPECT_TRUE(text.contains("o level-mesh0\n"));
  // The first corner, (-20, -20, -60), is written with y and z negated.
  EXPECT_TRUE(text.contains("v -20 20 60\n"));
  // OBJ counts vertices from 1, so the corners a, b, c, d are 1 to 4. They are written in the
  // opposite direction, starting from the same corner.
  EXPECT_TRUE(text.contains("usemtl palette_5\nf 1 4 3 2\n"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "square.mtl"));
}

// The Export dialog's Scale field multiplies every position; what is no
// number above 0 is an error naming it, and nothing is written.
TEST_F(ViewerInput, ExportMultipliesThePositionsByTheScaleField) {
  OpenLevelWith({NearSquare()});
  const std::filesystem::path quarter = dir.path() / "quarter.obj";
  const std::filesystem::path wrong = dir.path() / "wrong.obj";
  dialogs.saveNames = {QString::fromStdString(quarter.string()),
                       QString::fromStdString(wrong.string())};
  // The texts typed into the Scale field, one for each dialog. "1/4" shows that a fraction is
  // accepted as a number.
  dialogs.exportScales = {"1/4", "a quarter"};
  Ui(form).exportAction->trigger();
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  QFile obj(QString::fromStdString(quarter.string()));
  ASSERT_TRUE(obj.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(obj.readAll()).contains("v -5 5 15\n"));  // -20 20 60 at 1

  // This export takes the second name and the second scale. The error has to come before any file
  // is created.
  Ui(form).exportAction->trigger();
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].contains("the scale \"a quarter\" is no number above 0"))
      << dialogs.errors[0].toStdString();
  EXPECT_FALSE(std::filesystem::exists(wrong));
}

TEST_F(ViewerInput, AFailedWriteIsReportedNamingTheFile) {
  OpenLevelWith({NearSquare()});
  // This folder is not created, so every write into it has to fail.
  const std::filesystem::path missing = dir.path() / "missing";
  struct Case {
    QAction* action;
    std::string file;
    const char* start;
  } cases[] = {
      {Ui(form).savePictureAction, (missing / "shot.png").string(),
       "File error: cannot write the picture to "},
      {Ui(form).exportAction, (missing / "mesh.obj").string(), "File error: cannot write "},
  };
  for (const Case& c : cases) {
    // Clearing the list lets each case expect exactly one error of its own.
    dialogs.errors.clear();
    dialogs.saveNames = {QString::fromStdString(c.file)};
    c.action->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1) << c.file;
    EXPECT_TRUE(
        dialogs.errors[0].startsWith(QString::fromLatin1(c.start) + QString::fromStdString(c.file)))
        << dialogs.errors[0].toStdString();
    EXPECT_TRUE(c.action->isEnabled());  // the mesh is still shown
  }
  // A failed write must not create the folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace facetwell
