// The window's panels and ways about a level, in the real window: the Level
// and Info docks at the usual size and at a large one, a click in the Level
// tree, its search, Go › Item, Help › Keys and the status bar's words.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "app/DrawingArea.h"
#include "tests/support/WindowDriver.h"
#include "tests/support/WindowTest.h"
#include "tools/RoomLevel.h"
#include "tools/SampleLevel.h"
#include "viewer/Picking.h"

namespace facetwell {
namespace {

class PanelsWindowTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    // No layout kept by an earlier window.
    QSettings settings(QStringLiteral("Facetwell"), QStringLiteral("Facetwell"));
    settings.remove(QStringLiteral("window/panels"));
    settings.remove(QStringLiteral("window/lastWriteFolder"));
    settings.remove(QStringLiteral("window/panelsPlaced"));
    WindowTest::SetUp();
  }
  void OpenRooms() {
    Open(build::BuildRoomLevel(build::TwoRooms(45)), "rooms.tr2");
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  }
  QTreeWidgetItem* TreeEntry(const QString& label) {
    for (QTreeWidgetItemIterator it(Ui(form).levelTree); *it != nullptr; ++it) {
      if ((*it)->text(0) == label) return *it;
    }
    return nullptr;
  }
  QStringList SelectedLines() {
    QStringList lines;
    for (int row = 0; row < Ui(form).selectedDetails->count(); ++row) {
      lines.append(Ui(form).selectedDetails->item(row)->text());
    }
    return lines;
  }
};

TEST_F(PanelsWindowTest, PanelsStartClosedAtTheUsualSizeAndOpenInALargeWindow) {
  OpenRooms();
  const QRect usualPicture = Ui(form).Shape1->geometry();
  EXPECT_FALSE(Ui(form).levelDock->isVisible());
  EXPECT_FALSE(Ui(form).infoDock->isVisible());
  EXPECT_EQ(usualPicture.top(), 48);
  EXPECT_EQ(usualPicture.left(), 0);

  form->resize(1920, 1040);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Ui(form).infoDock->isVisible(); }));
  EXPECT_TRUE(Ui(form).levelDock->isVisible());
  QCoreApplication::processEvents();
  // The info list stands at the panel's full height, far more than three lines.
  const QListView* list = Ui(form).infoList;
  EXPECT_GT(list->height(), 20 * list->fontMetrics().height());
  const QString counts = Ui(form).shownCounts->text();
  for (const char* name : {"vertices", "normals", "textured quads", "textured triangles",
                           "coloured quads", "coloured triangles"}) {
    EXPECT_TRUE(counts.contains(QLatin1String(name))) << name << ": " << counts.toStdString();
  }
  EXPECT_TRUE(Ui(form).levelCounts->text().contains(QStringLiteral("2 rooms")));
  // Once shut, a panel stays shut as the window grows again.
  Ui(form).levelDock->close();
  form->resize(1920, 1000);
  QCoreApplication::processEvents();
  EXPECT_FALSE(Ui(form).levelDock->isVisible());
}

TEST_F(PanelsWindowTest, TheLayoutIsKeptAndALargeWindowStillOpensPanelsNeverPlaced) {
  // Closed at the usual size: the next window opens its panels once large.
  form->close();
  form = std::make_unique<TForm1>(&dialogs);
  form->show();
  form->resize(1920, 1040);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Ui(form).levelDock->isVisible(); }));
  // The Info panel shut there stays shut in the next window, large as it is.
  Ui(form).infoDock->close();
  form->close();
  form = std::make_unique<TForm1>(&dialogs);
  form->show();
  form->resize(1920, 1040);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Ui(form).levelDock->isVisible(); }));
  EXPECT_FALSE(Ui(form).infoDock->isVisible());
}

TEST_F(PanelsWindowTest, AClickInTheLevelTreeShowsTheEntryListsItAndTheNextKeyFlies) {
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  OpenRooms();
  Ui(form).levelDock->show();
  // The panels follow what the lists show: the first mesh at first.
  EXPECT_EQ(SelectedLines().value(0), QStringLiteral("mesh 0"));
  EXPECT_EQ(Ui(form).levelTree->currentItem()->text(0), QStringLiteral("mesh 0"));
  Ui(form).ComboBox3->setCurrentIndex(1);  // "3D view", as the box's choice would be
  ASSERT_TRUE(QTest::qWaitFor([&] { return Ui(form).levelTree->isVisible(); }));
  // Before the rooms are read the tree lists them by their count.
  QTreeWidgetItem* room = TreeEntry(QStringLiteral("room 0"));
  ASSERT_NE(room, nullptr);
  Ui(form).levelTree->scrollToItem(room);
  QTest::mouseClick(Ui(form).levelTree->viewport(), Qt::LeftButton, {},
                    Ui(form).levelTree->visualItemRect(room).center());
  EXPECT_EQ(form->form().ShownThing(), (LevelThing{ThingKind::kRoom, 0}));
  EXPECT_EQ(SelectedLines().value(0), QStringLiteral("room 0"));
  EXPECT_TRUE(Ui(form).pictureStatus->text().startsWith(QStringLiteral("room 0")))
      << Ui(form).pictureStatus->text().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == Ui(form).Shape1; }));
  const FlyCamera before = form->form().Camera();
  QTest::keyPress(Ui(form).Shape1, Qt::Key_W);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !(form->form().Camera() == before); }, 1000));
  QTest::keyRelease(Ui(form).Shape1, Qt::Key_W);

  // The rooms read, the search finds the items by what they place; Enter shows the first.
  // A text field keeps every key while it is typed in: F fits nothing, W flies nowhere.
  Ui(form).levelSearch->setFocus();
  QSignalSpy fits(Ui(form).fitAction, &QAction::triggered);
  QTest::keyClicks(Ui(form).levelSearch, QStringLiteral("fw"));
  EXPECT_EQ(Ui(form).levelSearch->text(), QStringLiteral("fw"));
  EXPECT_EQ(fits.count(), 0);
  Ui(form).levelSearch->clear();
  QTest::keyClicks(Ui(form).levelSearch, QStringLiteral("play"));
  EXPECT_NE(TreeEntry(QStringLiteral("item 0 (model 0: Player)")), nullptr);
  EXPECT_EQ(TreeEntry(QStringLiteral("room 0"))->childCount(), 1);
  QTest::keyClick(Ui(form).levelSearch, Qt::Key_Return);
  EXPECT_EQ(SelectedLines().value(0), QStringLiteral("item 0 (model 0: Player)"));
  EXPECT_EQ(form->form().ShownThing(), (LevelThing{ThingKind::kRoom, 0}));
  EXPECT_EQ(Ui(form).levelSearch->text(), QStringLiteral("play"));
}

TEST_F(PanelsWindowTest, GoItemReachesEveryItemAndListsIt) {
  OpenRooms();
  const size_t items = form->form().Rooms().items.size();
  ASSERT_EQ(items, 3u);
  for (int i = 0; i < static_cast<int>(items); ++i) {
    SCOPED_TRACE(i);
    dialogs.listChoices = {i};
    QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(dialogs.listTitle, QStringLiteral("Go to an item"));
    ASSERT_EQ(dialogs.listEntries.size(), 3);
    EXPECT_TRUE(SelectedLines().value(0).startsWith(QStringLiteral("item %1 ").arg(i)));
    EXPECT_TRUE(form->form().SceneShown());
  }
  EXPECT_EQ(dialogs.listEntries.value(2),
            QStringLiteral("item 2 (model 0: Player) outside every room"));
  // Go › Room: the whole level stays, and the room is listed.
  dialogs.listChoices = {1};
  form->GoClick(ThingKind::kRoom);
  EXPECT_EQ(dialogs.listTitle, QStringLiteral("Go to a room"));
  EXPECT_EQ(dialogs.listEntries.value(1), QStringLiteral("room 1 (0 static meshes, 1 items)"));
  EXPECT_EQ(SelectedLines().value(0), QStringLiteral("room 1"));
  EXPECT_EQ(form->form().ShownThing(), (LevelThing{ThingKind::kLevel, 0}));
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
}

TEST_F(PanelsWindowTest,
       AfterAWriteTheStatusBarNamesTheFileWithItsSizeAndTheNextDialogStartsThere) {
  Open(build::BuildSampleLevel(), "sample.tr2");
  form->ChooseMesh(2);
  const std::filesystem::path folder = dir.path() / "out";
  std::filesystem::create_directory(folder);
  auto sizeOf = [](const QString& file) {
    const qint64 size = QFileInfo(file).size();
    return size < 1024 ? QStringLiteral("%1 bytes").arg(size)
                       : QStringLiteral("%1 KB").arg(static_cast<double>(size) / 1024, 0, 'f', 1);
  };
  const QString picture = QString::fromStdString((folder / "shot.png").string());
  dialogs.saveNames = {picture};
  QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(form->statusBar()->currentMessage(),
            QStringLiteral("Saved the picture %1 (%2)").arg(picture, sizeOf(picture)));

  const QString model = QString::fromStdString((folder / "model.glb").string());
  dialogs.saveNames = {model};
  Ui(form).exportAction->trigger();
  ASSERT_EQ(dialogs.saveDialogs.size(), 2);
  EXPECT_EQ(QFileInfo(dialogs.saveDialogs[1].suggested).path(), QFileInfo(picture).path());
  EXPECT_EQ(form->statusBar()->currentMessage(),
            QStringLiteral("Exported %1 (%2)").arg(model, sizeOf(model)));
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();

  // The next run's window starts there too.
  form = std::make_unique<TForm1>(&dialogs);
  Open(build::BuildSampleLevel(), "sample.tr2");
  dialogs.saveNames = {};
  Ui(form).savePictureAction->trigger();
  ASSERT_EQ(dialogs.saveDialogs.size(), 3);
  EXPECT_EQ(QFileInfo(dialogs.saveDialogs[2].suggested).path(), QFileInfo(picture).path());
}

// Pointing at the whole level in each mode: hovering names the thing under
// the pointer without drawing again, a click selects it in the tree and the
// Info panel and outlines it, the background clears it, Enter goes there.
TEST_F(PanelsWindowTest, HoverNamesTheThingUnderThePointerAClickSelectsItAndEnterGoesThere) {
  OpenRooms();
  Ui(form).levelDock->show();
  Ui(form).infoDock->show();
  form->SelectThing(LevelThing{ThingKind::kLevel, 0});
  for (int mode : {0, 1}) {  // "3 sides", "3D view"
    SCOPED_TRACE(mode);
    testing::ChooseInTheList(Ui(form).ComboBox3, mode);
    QCoreApplication::processEvents();
    // The first pixel, row by row, where an item's model shows; and one of the background.
    const QSize area = Ui(form).Shape1->size();
    std::optional<QPoint> itemAt;
    std::optional<QPoint> nothingAt;
    for (int y = 0; y < area.height() && (!itemAt || !nothingAt); y += 3) {
      for (int x = 0; x < area.width() && (!itemAt || !nothingAt); x += 3) {
        const Picked picked = form->form().PickAt(x, y);
        if (!picked.hit && !nothingAt) nothingAt = QPoint(x, y);
        if (picked.item >= 0 && !itemAt) itemAt = QPoint(x, y);
      }
    }
    ASSERT_TRUE(itemAt && nothingAt);
    const Picked item = form->form().PickAt(itemAt->x(), itemAt->y());
    const QString words = QString::fromStdString(PickedDescription(item));
    ASSERT_TRUE(words.startsWith(QStringLiteral("item %1: ").arg(item.item)))
        << words.toStdString();
    const QString entry = QString::fromStdString(ItemLabel(form->form().Rooms(), item.item));

    QSignalSpy drawn(Ui(form).Shape1, &DrawingArea::pictureStarted);
    QTest::mouseMove(Ui(form).Shape1, *itemAt);
    EXPECT_EQ(Ui(form).pointedStatus->text(), words);
    EXPECT_EQ(drawn.count(), 0);
    QTest::mouseMove(Ui(form).Shape1, *nothingAt);
    EXPECT_EQ(Ui(form).pointedStatus->text(), QString());

    QTest::mouseClick(Ui(form).Shape1, Qt::LeftButton, {}, *itemAt);
    EXPECT_EQ(form->form().Selection(), item.selects);
    EXPECT_EQ(drawn.count(), 1);  // drawn again with the outline
    EXPECT_EQ(Ui(form).levelTree->currentItem()->text(0), entry);
    EXPECT_EQ(SelectedLines().value(0), words);
    EXPECT_EQ(SelectedLines().value(1), entry);
    EXPECT_EQ(form->form().ShownThing(), (LevelThing{ThingKind::kLevel, 0}));

    // Enter frames it: the view moves, the whole level stays, and so does the outline.
    const FlyCamera before = form->form().Camera();
    const int scale = Ui(form).ComboBox2->currentIndex();
    QTest::keyClick(Ui(form).Shape1, Qt::Key_Return);
    EXPECT_TRUE(!(form->form().Camera() == before) || Ui(form).ComboBox2->currentIndex() != scale);
    EXPECT_EQ(form->form().ShownThing(), (LevelThing{ThingKind::kLevel, 0}));
    EXPECT_EQ(form->form().Selection(), item.selects);

    // The background clears the selection.
    nothingAt.reset();
    for (int y = 0; y < area.height() && !nothingAt; y += 3) {
      for (int x = 0; x < area.width() && !nothingAt; x += 3) {
        if (!form->form().PickAt(x, y).hit) nothingAt = QPoint(x, y);
      }
    }
    ASSERT_TRUE(nothingAt);
    QTest::mouseClick(Ui(form).Shape1, Qt::LeftButton, {}, *nothingAt);
    EXPECT_EQ(form->form().Selection(), -1);
    form->SelectThing(LevelThing{ThingKind::kLevel, 0});
  }
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
}

TEST_F(PanelsWindowTest, HelpKeysShowsTheSheetOfKeys) {
  QTest::keyClick(form.get(), Qt::Key_F1);
  for (const char* words : {"W A S D", "Ctrl+G", "Ctrl+Shift+S", "Home", "F1"}) {
    EXPECT_TRUE(dialogs.keysSheet.contains(QLatin1String(words))) << words;
  }
}

}  // namespace
}  // namespace facetwell
