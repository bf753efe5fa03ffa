// "3D textured" in the real window, headless: the third item of the view-mode
// box, drawn with the 3D view's controls, turned by the mouse and saved as
// shown; the two other modes draw as they did.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/TForm1.h"
#include "mesh/MeshShape.h"
#include "paint/PictureCanvas.h"
#include "render/TexturedView.h"
#include "render/View3D.h"
#include "tests/support/ImageCheck.h"
#include "tests/support/TestMesh.h"
#include "tests/support/WindowDriver.h"
#include "tests/support/WindowTest.h"
#include "tools/TexturePieces.h"

namespace facetwell {
namespace {

using testing::AddFace;
using testing::AddVertex;
using testing::Choose;
using testing::ClientPixelIs;
using testing::SaveIfFailed;

const uint16_t kYellow = build::Texel16(31, 31, 0);
const uint16_t kBlue = build::Texel16(0, 0, 31);

// A TR2 level of one page, a checkerboard of 2 × 2 texels, and one mesh: a
// textured square of 80 model units in front of the eye showing it, its top
// left texel yellow, and a coloured triangle off to the lower right.
std::vector<uint8_t> CheckerLevel() {
  CurrentMesh mesh;
  const int16_t a = AddVertex(mesh, -40, -40, 0);
  const int16_t b = AddVertex(mesh, 40, -40, 0);
  const int16_t c = AddVertex(mesh, 40, 40, 0);
  const int16_t d = AddVertex(mesh, -40, 40, 0);
  AddFace(mesh, kRect1, {a, b, c, d}, 0);
  const int16_t e = AddVertex(mesh, 100, 60, 0);
  const int16_t f = AddVertex(mesh, 140, 60, 0);
  const int16_t g = AddVertex(mesh, 100, 100, 0);
  AddFace(mesh, kTri2, {e, f, g}, 5);
  std::vector<int32_t> pointers;
  std::vector<uint8_t> data =
      build::JoinRecords({build::BuildRecord(testing::RecordOf(mesh))}, &pointers);
  return build::BuildLevel(build::TexturedLevel(
      45, 1, {}, build::Page16([](int u, int v) { return (u + v) % 2 ? kBlue : kYellow; }),
      {build::Piece(0, 0, 0, 2, 2)}, std::move(data), std::move(pointers)));
}

Color ColorOf(uint16_t texel) {
  const Texel t = ConvertPage16(std::vector<uint8_t>{static_cast<uint8_t>(texel & 0xFF),
                                                     static_cast<uint8_t>(texel >> 8)})[0];
  return PackColor(static_cast<uint8_t>(t >> 16), static_cast<uint8_t>(t >> 8),
                   static_cast<uint8_t>(t));
}

class TexturedWindow : public testing::WindowTest {
 protected:
  void OpenChecker() {
    Open(CheckerLevel());
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  }
  Point Centre() const {
    const ShapeBounds area = form->Shape();
    return {area.left + area.width / 2, area.top + area.height / 2};
  }
  ::testing::AssertionResult At(Point offset, Color expected) {
    const Point centre = Centre();
    return ClientPixelIs(Picture(), form->Shape(), {centre.x + offset.x, centre.y + offset.y},
                         expected);
  }
  // The textured view drawn straight into a picture of the same area, with
  // the window's angles and distance.
  QImage Expected() {
    const ShapeBounds area = form->Shape();
    PictureCanvas canvas([area] { return area; });
    FaceList faces;
    const MeshShape shape = ShapeOfMesh(form->state().mesh, 0);
    const TexturedScene scene{GeometryOf(shape), form->state().level.LevelPalette,
                              form->state().textures};
    const ViewSettings settings{form->AngleX(), form->AngleY(), form->AngleZ(), form->Distance()};
    DrawTextured(scene, settings, area, faces, canvas);
    return canvas.Picture();
  }
};

TEST_F(TexturedWindow, TheThirdViewIsTexturedAndUsesThe3DViewsControls) {
  ASSERT_EQ(Ui(form).ComboBox3->count(), 3);
  EXPECT_EQ(Ui(form).ComboBox3->itemText(0), "3 sides");
  EXPECT_EQ(Ui(form).ComboBox3->itemText(1), "3D view");
  EXPECT_EQ(Ui(form).ComboBox3->itemText(2), "3D textured");
  OpenChecker();
  // The 3D view as before: the textured face white with a black outline.
  Choose(Ui(form).ComboBox3, 1);
  EXPECT_TRUE(At({-25, -25}, kWhite));
  EXPECT_TRUE(At({-51, 0}, kBlack));
  SaveIfFailed(Picture(), "3d");

  QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
  Choose(Ui(form).ComboBox3, 2);
  EXPECT_EQ(form->ViewMode(), ViewMode::kTextured);
  EXPECT_EQ(pictures.count(), 1);
  EXPECT_FALSE(Ui(form).ComboBox2->isVisible());
  for (QWidget* control :
       std::initializer_list<QWidget*>{Ui(form).SpinEdit1, Ui(form).SpinEdit2, Ui(form).SpinEdit3,
                                       Ui(form).SpinEdit4, Ui(form).Button1}) {
    EXPECT_TRUE(control->isVisible());
  }
  // At distance 200 the square spans ±51 pixels: its quarters show the
  // checkerboard, top left yellow; no outline runs round it.
  EXPECT_TRUE(At({-25, -25}, ColorOf(kYellow)));
  EXPECT_TRUE(At({25, -25}, ColorOf(kBlue)));
  EXPECT_TRUE(At({25, 25}, ColorOf(kYellow)));
  EXPECT_TRUE(At({-51, 0}, ColorOf(kBlue)));
  EXPECT_TRUE(At({-52, 0}, kShapeGrey));
  EXPECT_EQ(Picture(), Expected());
  SaveIfFailed(Picture(), "textured");

  Choose(Ui(form).ComboBox3, 0);
  EXPECT_TRUE(Ui(form).ComboBox2->isVisible());
  EXPECT_FALSE(Ui(form).SpinEdit1->isVisible());
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
}

TEST_F(TexturedWindow, TheMouseAndTheFieldsTurnItAsThe3DView) {
  OpenChecker();
  Choose(Ui(form).ComboBox3, 2);
  // Input waits for the picture on the screen.
  auto settle = [&] {
    Ui(form).Shape1->repaint();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Ui(form).Shape1->InputPending(); }));
    Ui(form).Shape1->repaint();
  };
  settle();
  QTest::mousePress(Ui(form).Shape1, Qt::LeftButton, {}, {200, 150});
  QTest::mouseMove(Ui(form).Shape1, {230, 140});
  QTest::mouseRelease(Ui(form).Shape1, Qt::LeftButton, {}, {230, 140});
  settle();
  EXPECT_EQ(Ui(form).SpinEdit2->value(), 330);
  EXPECT_EQ(Ui(form).SpinEdit1->value(), 350);
  EXPECT_EQ(Picture(), Expected());
  QWheelEvent wheel(QPointF(100, 100), Ui(form).Shape1->mapToGlobal(QPointF(100, 100)), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Ui(form).Shape1, &wheel);
  EXPECT_EQ(Ui(form).SpinEdit4->value(), 210);
  EXPECT_EQ(Picture(), Expected());
  Ui(form).SpinEdit3->setValue(90);
  EXPECT_EQ(Picture(), Expected());
  QTest::mouseClick(Ui(form).Button1, Qt::LeftButton);
  EXPECT_EQ(Ui(form).SpinEdit1->value(), 0);
  EXPECT_EQ(Picture(), Expected());
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  SaveIfFailed(Picture());
}

TEST_F(TexturedWindow, SavePictureSavesTheTexturedPictureAsShown) {
  OpenChecker();
  Choose(Ui(form).ComboBox3, 2);
  const QString path = QString::fromStdString((dir.path() / "shot.png").string());
  dialogs.saveNames = {path};
  Ui(form).savePictureAction->trigger();
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  const QImage saved(path);
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
            Picture().convertToFormat(QImage::Format_RGB32));
  const Point centre = Centre();
  EXPECT_TRUE(
      ClientPixelIs(saved, form->Shape(), {centre.x - 25, centre.y - 25}, ColorOf(kYellow)));
}

}  // namespace
}  // namespace facetwell
