// The browser beside the real main window, headless: its cells and their
// captions, a click choosing in the main window, a damaged mesh's error kept
// in its cell, the filter, and following File/Open; and beside any widget,
// what it reports of a chosen cell.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/BrowserGrid.h"
#include "app/BrowserWindow.h"
#include "base/ByteSource.h"
#include "render/ViewMode.h"
#include "tests/support/ObjectLevel.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/WindowTest.h"
#include "tools/SampleLevel.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"

namespace facetwell {
namespace {

using testing::MarkerMesh;
using testing::ObjectLevelBytes;
using testing::RecordingCanvas;

class BrowserWindowTest : public testing::WindowTest {
 protected:
  // Opens the browser by View › Browser and waits until the cells in sight
  // are drawn.
  BrowserWindow& OpenBrowser() {
    Ui(form).browserAction->trigger();
    BrowserWindow* browser = form->Browser();
    EXPECT_NE(browser, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(browser));
    Settle(*browser);
    return *browser;
  }
  static void Settle(const BrowserWindow& browser) {
    QTRY_VERIFY_WITH_TIMEOUT(!browser.Pending(), 10000);
  }

  // Each shown cell: its caption, then its counts ("mesh 0 2 v, 1 f").
  static std::vector<std::string> Shown(const BrowserWindow& browser) {
    std::vector<std::string> cells;
    const QAbstractItemModel& model = *browser.Grid->model();
    for (int row = 0; row < model.rowCount(); ++row) {
      const QModelIndex index = model.index(row, 0);
      QString text = index.data(Qt::DisplayRole).toString();
      const QString counts = index.data(BrowserModel::kCountsRole).toString();
      if (!counts.isEmpty()) text += QStringLiteral(" ") + counts;
      cells.push_back(text.toStdString());
    }
    return cells;
  }

  // The level of the object tests: meshes 0 to 2, models 0 and 7 (model 5
  // has no meshes), statics 10 and 11.
  void OpenObjectLevel(int32_t version = 45) {
    Open(ObjectLevelBytes(version, testing::PoseMeshes(), testing::PoseTail(version)),
         "objects.tr2");
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  }
};

TEST_F(BrowserWindowTest, ShowsACellForEveryMeshAndObjectWithItsCaptionAndCounts) {
  // The models' captions name them as the catalogue of the level's kind does;
  // static meshes are numbered apart from it and keep their IDs alone.
  struct Case {
    int32_t version;
    std::vector<std::string> objects;
  };
  const std::vector<Case> cases = {
      {32,
       {"model 0: Player 6 v, 3 f", "model 7: Wolf 4 v, 2 f", "static 10 2 v, 1 f",
        "static 11 2 v, 1 f"}},
      {45,
       {"model 0: Player 6 v, 3 f", "model 7: Player: grenade launcher animation 4 v, 2 f",
        "static 10 2 v, 1 f", "static 11 2 v, 1 f"}},
      {0x38,
       {"model 0: Player 6 v, 3 f", "model 7: Player: rocket launcher animation 4 v, 2 f",
        "static 10 2 v, 1 f", "static 11 2 v, 1 f"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    OpenObjectLevel(c.version);
    BrowserWindow& browser = OpenBrowser();
    // Model 7's one tree node pops an empty stack: its second part is still
    // placed, from the model's origin. The builder's one room is a filler
    // whose data reads as nothing.
    std::vector<std::string> expected = {"mesh 0 2 v, 1 f", "mesh 1 2 v, 1 f", "mesh 2 2 v, 1 f"};
    expected.insert(expected.end(), c.objects.begin(), c.objects.end());
    expected.emplace_back("room 0 0 v, 0 f");
    EXPECT_EQ(Shown(browser), expected);
    // Every thumbnail was drawn, and draws something besides the background.
    for (int row = 0; row < browser.Cells().rowCount(); ++row) {
      const QImage thumbnail = browser.Cells().at(row).thumbnail;
      ASSERT_FALSE(thumbnail.isNull()) << row;
      const QRgb background = thumbnail.pixel(0, 0);
      bool drawn = false;
      for (int y = 0; y < thumbnail.height() && !drawn; ++y) {
        for (int x = 0; x < thumbnail.width() && !drawn; ++x) {
          drawn = thumbnail.pixel(x, y) != background;
        }
      }
      EXPECT_TRUE(drawn) << Shown(browser)[static_cast<size_t>(row)];
    }
  }
}

TEST_F(BrowserWindowTest, ThumbnailsAreDrawnAgainInTheMainWindowsViewMode) {
  Open(build::BuildSampleLevel(), "demo.tr2");
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  BrowserWindow& browser = OpenBrowser();
  // Mesh 1 of the sample level is textured: each mode draws it its own way.
  std::vector<QImage> pictures;
  for (const int mode : {0, 1, 2}) {
    Ui(form).ComboBox3->setCurrentIndex(mode);
    Settle(browser);
    pictures.push_back(browser.Cells().at(1).thumbnail);
    ASSERT_FALSE(pictures.back().isNull()) << mode;
    EXPECT_TRUE(browser.Cells().at(1).errorKind.isEmpty()) << mode;
  }
  EXPECT_NE(pictures[0], pictures[1]);
  EXPECT_NE(pictures[1], pictures[2]);
  EXPECT_NE(pictures[0], pictures[2]);
}

TEST_F(BrowserWindowTest, AClickOrEnterOnAMeshShowsItInTheMainWindow) {
  OpenObjectLevel();
  BrowserWindow& browser = OpenBrowser();
  ASSERT_EQ(Ui(form).ComboBox1->currentIndex(), 0);
  const QModelIndex mesh2 = browser.Grid->model()->index(2, 0);
  QTest::mouseClick(browser.Grid->viewport(), Qt::LeftButton, {},
                    browser.Grid->visualRect(mesh2).center());
  EXPECT_EQ(Ui(form).ComboBox1->currentIndex(), 2);
  EXPECT_EQ(form->state().mesh.vertices[0].x, 5);  // mesh 2's marker

  browser.Grid->setCurrentIndex(browser.Grid->model()->index(1, 0));
  QTest::keyClick(browser.Grid, Qt::Key_Return);
  EXPECT_EQ(Ui(form).ComboBox1->currentIndex(), 1);
  EXPECT_EQ(form->state().mesh.vertices[0].z, 10);  // mesh 1's marker

  // An object's cell shows the object, as choosing it from the object list does.
  const QModelIndex model0 = browser.Grid->model()->index(3, 0);
  QTest::mouseClick(browser.Grid->viewport(), Qt::LeftButton, {},
                    browser.Grid->visualRect(model0).center());
  EXPECT_EQ(Ui(form).objectList->currentIndex(), 0);
  EXPECT_TRUE(form->form().ObjectShown());
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
}

// The browser knows the main window only as a widget to stand beside and a
// MainForm. Beside a plain widget, a chosen cell is reported by its mesh
// number or object entry, not by its row in the filtered grid, and nothing
// is chosen in the form: answering is the main window's part.
TEST(BrowserBesideAnyWidget, ReportsTheChosenCellsMeshOrObjectAndChoosesNothingItself) {
  RecordingCanvas canvas;
  HeadlessControls controls(canvas);
  MainForm form(controls);
  form.OpenLevel("objects.tr2", std::make_shared<MemoryOrigin>(ObjectLevelBytes(
                                    45, testing::PoseMeshes(), testing::PoseTail(45))));
  QWidget beside;
  beside.show();
  BrowserWindow browser(beside, form, ViewMode::k3D);
  QSignalSpy meshes(&browser, &BrowserWindow::meshChosen);
  QSignalSpy objects(&browser, &BrowserWindow::objectChosen);
  browser.ShowBeside();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));

  struct Case {
    const char* filter;
    int mesh;            // the mesh reported, or -1 for none
    const char* object;  // the start of the reported object's label, or "" for none
  };
  const std::vector<Case> cases = {
      {"mesh 2", 2, ""},
      {"model 7", -1, "model 7"},
      {"static 11", -1, "static 11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    meshes.clear();
    objects.clear();
    browser.Filter->setText(QString::fromUtf8(c.filter));
    browser.Grid->setCurrentIndex(browser.Grid->model()->index(0, 0));
    QTest::keyClick(browser.Grid, Qt::Key_Return);
    if (c.mesh >= 0) {
      ASSERT_EQ(meshes.count(), 1);
      EXPECT_EQ(meshes.first().first().toInt(), c.mesh);
      EXPECT_EQ(objects.count(), 0);
    } else {
      ASSERT_EQ(objects.count(), 1);
      EXPECT_EQ(meshes.count(), 0);
      const int entry = objects.first().first().toInt();
      const auto& list = form.state().objects.list;
      ASSERT_GE(entry, 0);
      ASSERT_LT(static_cast<size_t>(entry), list.size());
      EXPECT_EQ(list[static_cast<size_t>(entry)].label.rfind(c.object, 0), 0u)
          << list[static_cast<size_t>(entry)].label;
    }
  }
  EXPECT_EQ(controls.meshSelected, 0);  // the first mesh, as File/Open left it
  EXPECT_EQ(controls.objectSelected, -1);
  EXPECT_TRUE(form.MeshShown());
}

TEST_F(BrowserWindowTest, ADamagedMeshShowsItsErrorInItsCell) {
  build::Record damaged = MarkerMesh(5, 5, 5);
  damaged.vertexCount = 30000;  // far more than the mesh data holds
  std::vector<std::vector<uint8_t>> records = {build::BuildRecord(MarkerMesh(10, 0, 0)),
                                               build::BuildRecord(damaged)};
  std::vector<int32_t> pointers;
  std::vector<uint8_t> data = build::JoinRecords(records, &pointers);
  Open(build::BuildLevel(testing::WindowTestLevel(data, pointers)));
  dialogs.errors.clear();
  BrowserWindow& browser = OpenBrowser();

  EXPECT_TRUE(dialogs.errors.isEmpty()) << "no message box for a thumbnail";
  const QModelIndex good = browser.Grid->model()->index(0, 0);
  const QModelIndex bad = browser.Grid->model()->index(1, 0);
  EXPECT_TRUE(good.data(BrowserModel::kErrorKindRole).toString().isEmpty());
  EXPECT_FALSE(bad.data(BrowserModel::kErrorKindRole).toString().isEmpty());
  const QString detail = bad.data(BrowserModel::kErrorRole).toString();
  EXPECT_FALSE(detail.isEmpty());
  EXPECT_TRUE(bad.data(Qt::ToolTipRole).toString().contains(detail));
}

TEST_F(BrowserWindowTest, TheFilterNarrowsTheGrid) {
  OpenObjectLevel(32);
  BrowserWindow& browser = OpenBrowser();
  struct Case {
    const char* text;
    std::vector<std::string> captions;
  };
  const std::vector<Case> cases = {
      {"",
       {"mesh 0", "mesh 1", "mesh 2", "model 0: Player", "model 7: Wolf", "static 10", "static 11",
        "room 0"}},
      {"0", {"mesh 0", "model 0: Player", "room 0"}},
      {"rooms", {"room 0"}},
      {"mesh 1-2", {"mesh 1", "mesh 2"}},
      {"static", {"static 10", "static 11"}},
      {"model 7, static 11", {"model 7: Wolf", "static 11"}},
      // By name, in any case and by any part of it.
      {"wolf", {"model 7: Wolf"}},
      {"WOLF", {"model 7: Wolf"}},
      {"static wolf", {}},  // a kind narrows the name to that kind
      {"play", {"model 0: Player"}},
      {"wolf, static 11", {"model 7: Wolf", "static 11"}},
      {"model 7: Wolf", {"model 7: Wolf"}},  // a caption finds its own cell
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    browser.Filter->setText(QString::fromUtf8(c.text));
    std::vector<std::string> captions;
    const QAbstractItemModel& model = *browser.Grid->model();
    for (int row = 0; row < model.rowCount(); ++row) {
      captions.push_back(model.index(row, 0).data(Qt::DisplayRole).toString().toStdString());
    }
    EXPECT_EQ(captions, c.captions);
  }
}

TEST_F(BrowserWindowTest, FollowsAFileOpenThatSucceedsAndNotOneThatFails) {
  OpenObjectLevel();
  BrowserWindow& browser = OpenBrowser();
  ASSERT_EQ(browser.Cells().rowCount(), 8);  // 3 meshes, 4 objects, 1 room

  Open(std::vector<uint8_t>{1, 2, 3}, "broken.tr2");
  ASSERT_FALSE(dialogs.errors.isEmpty());
  EXPECT_EQ(browser.Cells().rowCount(), 8);
  EXPECT_EQ(Shown(browser)[3], "model 0: Player 6 v, 3 f");

  dialogs.errors.clear();
  std::vector<int32_t> pointers;
  const std::vector<uint8_t> data = build::JoinRecords(
      {build::BuildRecord(MarkerMesh(1, 2, 3)), build::BuildRecord(MarkerMesh(4, 5, 6))},
      &pointers);
  Open(build::BuildLevel(testing::WindowTestLevel(data, pointers)));
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  Settle(browser);
  EXPECT_EQ(Shown(browser),
            (std::vector<std::string>{"mesh 0 2 v, 1 f", "mesh 1 2 v, 1 f", "room 0 0 v, 0 f"}));
  EXPECT_TRUE(browser.windowTitle().contains(QStringLiteral("level.tr2")));

  // Closing the browser changes nothing in the main window.
  const int chosen = Ui(form).ComboBox1->currentIndex();
  browser.close();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(Ui(form).ComboBox1->currentIndex(), chosen);
}

}  // namespace
}  // namespace facetwell
