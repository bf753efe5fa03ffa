// The window fits the user: "Fit" and "Fit each mesh" on the picture's
// pixels, the keys over the drawing area, the minimum size, the splitter
// that enlarges the info list, the title and the tooltips, and stepping to
// the next and previous level of the folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "app/BrowserWindow.h"
#include "app/WindowPlacement.h"
#include "tests/support/ImageCheck.h"
#include "tests/support/ObjectLevel.h"
#include "tests/support/WindowDriver.h"
#include "tests/support/WindowTest.h"

namespace facetwell {
namespace {

using testing::AddFace;
using testing::AddVertex;
using testing::Choose;
using testing::PixelColor;
using testing::SaveIfFailed;

constexpr int16_t kSurface = 5;

// A box from -(x, y, z) to (x, y, z) of six coloured quadrilaterals, each
// seen from outside with its corners clockwise.
CurrentMesh Box(int16_t x, int16_t y, int16_t z) {
  CurrentMesh mesh;
  for (const int sx : {-1, 1}) {
    for (const int sy : {-1, 1}) {
      for (const int sz : {-1, 1}) {
        AddVertex(mesh, static_cast<int16_t>(sx * x), static_cast<int16_t>(sy * y),
                  static_cast<int16_t>(sz * z));
      }
    }
  }
  // Vertex index: 4 * (x > 0) + 2 * (y > 0) + (z > 0).
  for (const auto& corners : {std::initializer_list<int16_t>{0, 4, 6, 2},
                              {1, 3, 7, 5},
                              {0, 1, 5, 4},
                              {2, 6, 7, 3},
                              {0, 2, 3, 1},
                              {4, 5, 7, 6}}) {
    AddFace(mesh, kRect2, corners, kSurface);
  }
  return mesh;
}

class Framing : public testing::WindowTest {
 protected:
  // The box of the pixels that are neither the area's grey nor its outline,
  // in picture coordinates; in "3 sides" only the red outlines count (the
  // dividers are black).
  QRect Drawn(Color only = 0xFFFFFFFF) {
    const QImage& image = Picture();
    QRect box;
    for (int row = 1; row + 1 < image.height(); ++row) {
      for (int column = 1; column + 1 < image.width(); ++column) {
        const Color colour = PixelColor(image, column, row);
        if (only != 0xFFFFFFFF ? colour != only : colour == kShapeGrey) continue;
        box |= QRect(column, row, 1, 1);
      }
    }
    return box;
  }

  // Whether the three-side picture shows the whole mesh: red in every view,
  // none on the area's edge or a divider or in the lower right quarter, and
  // (unless the mesh is too small for the largest scale) spanning a third
  // of a quarter at least.
  ::testing::AssertionResult ThreeSidesFramed(bool fills = true) {
    const QImage& image = Picture();
    const int cx = image.width() >> 1, cy = image.height() >> 1;
    const std::array<QRect, 4> quarters = {
        QRect(2, 2, cx - 3, cy - 3), QRect(cx + 2, 2, image.width() - cx - 4, cy - 3),
        QRect(2, cy + 2, cx - 3, image.height() - cy - 4),
        QRect(cx + 2, cy + 2, image.width() - cx - 4, image.height() - cy - 4)};
    std::array<QRect, 4> red;
    for (int row = 0; row < image.height(); ++row) {
      for (int column = 0; column < image.width(); ++column) {
        if (PixelColor(image, column, row) != kRed) continue;
        const auto quarter = std::find_if(quarters.begin(), quarters.end(),
                                          [&](const QRect& q) { return q.contains(column, row); });
        if (quarter == quarters.end() || quarter == quarters.end() - 1) {
          return ::testing::AssertionFailure()
                 << "red at (" << column << ", " << row << "): on an edge, a divider or beyond";
        }
        red[static_cast<size_t>(quarter - quarters.begin())] |= QRect(column, row, 1, 1);
      }
    }
    for (size_t view = 0; view < 3; ++view) {
      if (red[view].isEmpty())
        return ::testing::AssertionFailure() << "view " << view << " is empty";
      if (fills && 3 * red[view].width() < quarters[view].width() &&
          3 * red[view].height() < quarters[view].height()) {
        return ::testing::AssertionFailure()
               << "view " << view << " is tiny or empty: " << red[view].width() << " x "
               << red[view].height();
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Whether the 3D picture lies inside the area, off its edges, and fills
  // half of its width or height at least.
  ::testing::AssertionResult View3DFramed() {
    const QRect box = Drawn();
    const QImage& image = Picture();
    if (box.isEmpty()) return ::testing::AssertionFailure() << "nothing painted";
    if (box.left() < 2 || box.top() < 2 || box.right() > image.width() - 3 ||
        box.bottom() > image.height() - 3) {
      return ::testing::AssertionFailure() << "runs to the edge: " << box.x() << "," << box.y()
                                           << " " << box.width() << "x" << box.height();
    }
    if (2 * box.width() < image.width() && 2 * box.height() < image.height()) {
      return ::testing::AssertionFailure() << "small: " << box.width() << "x" << box.height();
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(Framing, FitBringsAMeshFarLargerThanTheAreaWholeIntoViewInEachMode) {
  OpenLevelWith({Box(9000, 5000, 7000)});
  EXPECT_FALSE(ThreeSidesFramed());  // at "1:1" it runs past every edge
  QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
  QTest::mouseClick(Ui(form).fitButton, Qt::LeftButton);
  EXPECT_EQ(pictures.count(), 1);
  EXPECT_EQ(Ui(form).ComboBox2->currentText(), "1:100");
  EXPECT_TRUE(ThreeSidesFramed());
  SaveIfFailed(Picture(), "sides");
  Ui(form).fitButton->click();  // fitted already: nothing to do
  EXPECT_EQ(pictures.count(), 1);

  // The 3D view, turned, framed by the key F.
  Choose(Ui(form).ComboBox3, 1);
  Ui(form).SpinEdit1->setValue(20);
  Ui(form).SpinEdit2->setValue(35);
  EXPECT_FALSE(View3DFramed());
  pictures.clear();
  QTest::keyClick(form.get(), Qt::Key_F);
  EXPECT_EQ(pictures.count(), 1);
  EXPECT_GT(Ui(form).SpinEdit4->value(), 5000);
  EXPECT_TRUE(View3DFramed());
  SaveIfFailed(Picture(), "3d");
  EXPECT_EQ(Ui(form).ComboBox2->currentText(), "1:100");  // the other mode's control stays
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
}

TEST_F(Framing, FitEachMeshFramesEveryChosenMeshInBothModesAndStartsOff) {
  OpenLevelWith({Box(9000, 5000, 7000), Box(3, 3, 3), Box(60, 30, 30)});
  EXPECT_FALSE(Ui(form).fitEachMeshAction->isChecked());
  Choose(Ui(form).ComboBox1, 1);
  EXPECT_EQ(Ui(form).ComboBox2->currentText(), "1:1");  // off: the scale stays as it was

  QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
  Ui(form).fitEachMeshAction->trigger();  // on: frames the mesh shown, once
  EXPECT_EQ(pictures.count(), 1);
  EXPECT_EQ(Ui(form).ComboBox2->currentText(), "8:1");
  EXPECT_TRUE(ThreeSidesFramed(false));  // a box of 6 is small even at "8:1"
  const struct {
    int mesh;
    const char* scale;
  } steps[] = {{0, "1:100"}, {1, "8:1"}, {2, "2:1"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.mesh);
    pictures.clear();
    Choose(Ui(form).ComboBox1, step.mesh);
    EXPECT_EQ(pictures.count(), 1);
    EXPECT_EQ(Ui(form).ComboBox2->currentText(), step.scale);
    EXPECT_TRUE(ThreeSidesFramed(step.mesh != 1));
  }
  // The distance was framed with the scale: the 3D view shows it whole at once.
  Choose(Ui(form).ComboBox1, 0);
  Choose(Ui(form).ComboBox3, 1);
  EXPECT_TRUE(View3DFramed());
  SaveIfFailed(Picture());
  Ui(form).fitEachMeshAction->trigger();  // off again: the controls stay as they are
  Choose(Ui(form).ComboBox1, 1);
  EXPECT_EQ(Ui(form).ComboBox2->currentText(), "1:100");
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
}

TEST_F(Framing, ChoosingAnObjectOrABrowserCellFitsItAndTheMeshListKeepsFitEachMesh) {
  Open(testing::FarBoxLevel(), "far.tr2");  // a box far from its origin, as mesh 0 and static 4
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  Choose(Ui(form).ComboBox3, 1);
  Ui(form).SpinEdit1->setValue(20);
  Ui(form).SpinEdit2->setValue(35);
  auto centred = [&] {
    const QPointF off = QRectF(Drawn()).center() - QRectF(Picture().rect()).center();
    return std::abs(off.x()) <= 3 && std::abs(off.y()) <= 3;
  };
  EXPECT_FALSE(View3DFramed());  // about its origin the box is out of sight

  Choose(Ui(form).objectList, 0);
  EXPECT_TRUE(View3DFramed());
  EXPECT_TRUE(centred());
  SaveIfFailed(Picture(), "object");

  emit Ui(form).ComboBox1->activated(0);  // "Fit each mesh" is off: about the origin again
  EXPECT_FALSE(View3DFramed());

  Ui(form).browserAction->trigger();
  ASSERT_NE(form->Browser(), nullptr);
  emit form->Browser()->meshChosen(0);
  EXPECT_TRUE(View3DFramed());
  EXPECT_TRUE(centred());
  SaveIfFailed(Picture(), "browser");
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
}

TEST_F(Framing, AnObjectStaysFramedAcrossViewModesAndTheNextLevelOpensFramed) {
  Open(testing::FarBoxLevel(), "far.tr2");  // a box far from its origin, as mesh 0 and static 4
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  Choose(Ui(form).objectList, 0);  // in "3 sides"
  EXPECT_TRUE(ThreeSidesFramed(false));
  Choose(Ui(form).ComboBox3, 1);
  EXPECT_TRUE(View3DFramed());
  SaveIfFailed(Picture(), "3d");
  Choose(Ui(form).ComboBox3, 0);
  EXPECT_TRUE(ThreeSidesFramed(false));
  Choose(Ui(form).ComboBox3, 1);
  // The level opened again, as Next level would: its first mesh framed
  // rather than a dot about its origin.
  Open(testing::FarBoxLevel(), "far.tr2");
  EXPECT_TRUE(View3DFramed());
  SaveIfFailed(Picture(), "opened");
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
}

TEST_F(Framing, FitWaitsForAMesh) {
  EXPECT_FALSE(Ui(form).fitAction->isEnabled());
  QTest::keyClick(form.get(), Qt::Key_F);
  EXPECT_EQ(Ui(form).ComboBox2->currentText(), "1:1");
  OpenLevelWith({Box(10, 10, 10)});
  EXPECT_TRUE(Ui(form).fitAction->isEnabled());
  EXPECT_TRUE(Ui(form).fitButton->isEnabled());
}

TEST_F(Framing, ClickingTheDrawingAreaGivesItTheKeys) {
  OpenLevelWith({Box(40, 40, 40)});
  QTest::mouseClick(Ui(form).Shape1, Qt::LeftButton, {}, QPoint(50, 50));
  ASSERT_TRUE(Ui(form).Shape1->hasFocus());
  // "3 sides": + and - step the scale; the arrows do nothing.
  QTest::keyClick(Ui(form).Shape1, Qt::Key_Plus);
  EXPECT_EQ(Ui(form).ComboBox2->currentText(), "2:1");
  QTest::keyClick(Ui(form).Shape1, Qt::Key_Minus);
  QTest::keyClick(Ui(form).Shape1, Qt::Key_Minus);
  EXPECT_EQ(Ui(form).ComboBox2->currentText(), "1:2");
  QTest::keyClick(Ui(form).Shape1, Qt::Key_Left);
  EXPECT_EQ(Ui(form).SpinEdit2->value(), 0);

  Choose(Ui(form).ComboBox3, 1);
  QTest::mouseClick(Ui(form).Shape1, Qt::LeftButton, {}, QPoint(50, 50));
  ASSERT_TRUE(Ui(form).Shape1->hasFocus());
  struct Key {
    Qt::Key key;
    std::array<int32_t, 4> want;  // SpinEdit1 to SpinEdit4 after it
  } keys[] = {
      {Qt::Key_Right, {0, 355, 0, 200}},   {Qt::Key_Right, {0, 350, 0, 200}},
      {Qt::Key_Left, {0, 355, 0, 200}},    {Qt::Key_Down, {5, 355, 0, 200}},
      {Qt::Key_Up, {0, 355, 0, 200}},      {Qt::Key_Up, {355, 355, 0, 200}},
      {Qt::Key_Plus, {355, 355, 0, 190}},  {Qt::Key_Minus, {355, 355, 0, 200}},
      {Qt::Key_Minus, {355, 355, 0, 210}},
  };
  for (const Key& k : keys) {
    QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
    QTest::keyClick(Ui(form).Shape1, k.key);
    EXPECT_EQ(pictures.count(), 1) << k.key;
    EXPECT_EQ(
        (std::array<int32_t, 4>{form->AngleX(), form->AngleY(), form->AngleZ(), form->Distance()}),
        k.want)
        << k.key;
  }
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(Framing, TheWindowCannotShrinkTheDrawingAreaIntoErrors) {
  OpenLevelWith({Box(100, 100, 100)});
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    Choose(Ui(form).ComboBox3, mode);
    form->resize(300, 60);
    QTest::qWait(1);
    const ShapeBounds area = form->Shape();
    EXPECT_GE(area.width, 320);
    EXPECT_GE(area.height, 160);
    EXPECT_EQ(Ui(form).Shape1->height(), area.height);
    Ui(form).fitButton->click();
    EXPECT_TRUE(mode == 0 ? ThreeSidesFramed() : View3DFramed());
    SaveIfFailed(Picture());
  }
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
}

TEST_F(Framing, TheSplitterEnlargesTheInfoListAndEachMeshStartsAtItsFirstLine) {
  OpenLevelWith({Box(100, 100, 100), Box(10, 10, 10)});
  EXPECT_EQ(form->Shape().top, 48);
  EXPECT_EQ(Ui(form).ListBox2->height(), 41);
  form->resize(763, 700);
  QTest::qWait(1);
  Ui(form).splitter->setSizes({246, Ui(form).splitter->height() - 248});
  QTest::qWait(1);
  EXPECT_EQ(Ui(form).ListBox2->height(), 241);
  EXPECT_EQ(Ui(form).ListBox2->geometry().topLeft(),
            QPoint(std::max(288, Ui(form).Button1->geometry().right() + 4), 0));
  EXPECT_EQ(form->Shape().top, 248);
  EXPECT_EQ(Ui(form).Shape1->geometry().top(), 248);
  EXPECT_EQ(form->Shape().height, form->centralWidget()->height() - 248);
  EXPECT_EQ(Picture().height(), form->Shape().height);  // drawn anew for its new size
  EXPECT_FALSE(Drawn(kRed).isEmpty());

  QScrollBar* bar = Ui(form).ListBox2->verticalScrollBar();
  bar->setValue(bar->maximum());
  ASSERT_GT(bar->value(), 0);
  Choose(Ui(form).ComboBox1, 1);
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(Framing, TheTitleNamesTheFileAndTheCountLabelsSayWhatTheyCount) {
  OpenLevelWith({Box(10, 10, 10)});
  EXPECT_EQ(form->windowTitle(), "Facetwell! beta 3 - level.tr2");
  const QLabel* labels[] = {Ui(form).Label4, Ui(form).Label5, Ui(form).Label6,
                            Ui(form).Label7, Ui(form).Label8, Ui(form).Label9};
  const char* names[] = {"Vertices", "Normals", "rect1", "tri1", "rect2", "tri2"};
  for (size_t i = 0; i < std::size(labels); ++i) {
    EXPECT_TRUE(labels[i]->toolTip().contains(names[i])) << labels[i]->toolTip().toStdString();
  }
  // Menus carry mnemonics: Alt+F opens File, Alt+V View.
  EXPECT_EQ(Ui(form).me1->title(), "&File");
  EXPECT_EQ(Ui(form).viewMenu->title(), "&View");
}

TEST_F(Framing, NextAndPreviousLevelStepThroughTheFolderPassingDamagedLevelsBy) {
  auto level = [](const CurrentMesh& mesh) {
    std::vector<int32_t> pointers;
    const std::vector<uint8_t> data =
        build::JoinRecords({build::BuildRecord(testing::RecordOf(mesh))}, &pointers);
    return build::BuildLevel(testing::WindowTestLevel(data, pointers));
  };
  std::vector<uint8_t> damaged = level(Box(1, 1, 1));
  damaged.resize(damaged.size() - 3);  // the mesh pointers cut short
  dir.Write("1.tr2", level(Box(10, 10, 10)));
  dir.Write("2-readme.txt", std::vector<uint8_t>{'h', 'i'});
  dir.Write("3.tr2", damaged);
  dir.Write("4.phd", std::vector<uint8_t>{7, 0, 0, 0, 1, 2});
  dir.Write("5.TR2", level(Box(20, 20, 20)));
  EXPECT_FALSE(Ui(form).nextLevelAction->isEnabled());

  Open((dir.path() / "1.tr2").string());
  ASSERT_TRUE(dialogs.errors.isEmpty());
  EXPECT_EQ(Ui(form).nextLevelAction->shortcut(), QKeySequence("Ctrl+PgDown"));
  EXPECT_EQ(Ui(form).previousLevelAction->shortcut(), QKeySequence("Ctrl+PgUp"));
  auto shown = [&] {
    return std::filesystem::path(Ui(form).Label3->text().toStdString()).filename();
  };
  auto status = [&] { return form->statusBar()->currentMessage().toStdString(); };
  const std::string skipped3 =
      "Skipped 3.tr2: File error: " + (dir.path() / "3.tr2").string() + " is cut short";

  QTest::keyClick(form.get(), Qt::Key_PageDown, Qt::ControlModifier);  // 3.tr2 passed by
  EXPECT_EQ(shown(), "5.TR2");
  EXPECT_EQ(status().rfind(skipped3, 0), 0u) << status();
  EXPECT_EQ(Ui(form).Label4->text(), "8");
  EXPECT_EQ(form->windowTitle(), "Facetwell! beta 3 - 5.TR2");
  Ui(form).nextLevelAction->trigger();
  EXPECT_EQ(shown(), "5.TR2");
  EXPECT_EQ(status(), "This is the last level of the folder");
  Ui(form).previousLevelAction->trigger();  // 3.tr2 passed by on the way back too
  EXPECT_EQ(shown(), "1.tr2");
  EXPECT_EQ(status().rfind(skipped3, 0), 0u) << status();
  Ui(form).previousLevelAction->trigger();
  EXPECT_EQ(shown(), "1.tr2");
  EXPECT_EQ(status(), "This is the first level of the folder");

  // Only damaged levels beyond: the end is said with what was passed by.
  dir.Write("6.tr2", damaged);
  Open((dir.path() / "5.TR2").string());
  Ui(form).nextLevelAction->trigger();
  EXPECT_EQ(shown(), "5.TR2");
  EXPECT_EQ(status().rfind("This is the last level of the folder; Skipped 6.tr2: ", 0), 0u)
      << status();
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  EXPECT_EQ(dialogs.openDialogs, 2);
}

TEST(WindowPlacement, TheWindowIsMovedAndShrunkIntoTheScreen) {
  const QRect screen(0, 0, 1280, 800);
  const QSize minimum(340, 280);
  struct Case {
    QRect wanted;
    QRect available;
    QRect want;
  } cases[] = {
      {{15, 148, 779, 415}, screen, {15, 148, 779, 415}},          // fits as it is
      {{15, 148, 779, 415}, {0, 0, 640, 450}, {0, 35, 640, 415}},  // a screen at scale factor 2
      {{15, 148, 779, 415}, {0, 0, 400, 300}, {0, 0, 400, 300}},
      {{15, 148, 779, 415}, {0, 0, 300, 200}, {0, 0, 340, 280}},  // never below the minimum
      {{15, 148, 779, 415}, {1280, 30, 1024, 738}, {1280, 148, 779, 415}},  // a second screen
      {{1000, 700, 779, 415}, screen, {501, 385, 779, 415}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceInside(c.wanted, c.available, minimum), c.want) << c.available.width();
  }
}

TEST_F(Framing, TheWindowStartsInsideTheScreen) {
  const QRect available = form->screen()->availableGeometry();
  EXPECT_TRUE(available.contains(form->geometry())) << form->geometry().width();
  EXPECT_GE(form->minimumSizeHint().height(), form->Shape().top + 160);
}

}  // namespace
}  // namespace facetwell
