// The logic panels in the real window: the sector map's pixels as its paint
// code draws them, and (on a builder level with triggers, cameras, lights
// and sound) the panels filling once one is shown, a filter narrowing, and
// a link selecting what it names, and a marker picked in the picture
// choosing its row.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>

#include "app/SectorMapView.h"
#include "scene/Scene.h"
#include "tests/support/ImageCheck.h"
#include "tests/support/WindowDriver.h"
#include "tests/support/WindowTest.h"
#include "tools/LogicLevel.h"
#include "tools/RoomLevel.h"

namespace facetwell {
namespace {

Color PackedOf(SectorCell cell) {
  const uint32_t rgb = SectorCellColour(cell);
  return PackColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                   static_cast<uint8_t>(rgb));
}

TEST(SectorMapWindow, EachCellIsPaintedInTheColourOfWhatItHoldsAndAClickNamesItsSector) {
  using enum SectorCell;
  // Three sectors across, two along: x to the right, z downwards.
  const SectorMap map{3, 2, {kWall, kPortal, kFloor, kTrigger, kSecret, kWall}};
  SectorMapView view;
  view.resize(3 * 20 + 1, 2 * 20 + 1);
  view.SetMap(map);
  QImage image(view.size(), QImage::Format_RGB32);
  image.fill(Qt::magenta);
  view.render(&image);
  for (int32_t x = 0; x < 3; ++x) {
    for (int32_t z = 0; z < 2; ++z) {
      SCOPED_TRACE(::testing::Message() << "sector " << x << " " << z);
      const QPoint centre = view.CellRect(x, z).center();
      EXPECT_TRUE(testing::PixelIs(image, centre.x(), centre.y(), PackedOf(map.At(x, z))));
    }
  }
  EXPECT_EQ(view.CellRect(1, 0), QRect(20, 0, 20, 20));
  testing::SaveIfFailed(image, "sector-map");

  QSignalSpy clicked(&view, &SectorMapView::sectorClicked);
  QTest::mouseClick(&view, Qt::LeftButton, {}, view.CellRect(2, 1).center());
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
  EXPECT_EQ(clicked.at(0).at(1).toInt(), 1);
  // Below the grid is no sector.
  QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 2 * 20 + 0));
  EXPECT_EQ(clicked.count(), 1);
}

class LogicPanelsWindowTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    // No layout kept by an earlier window.
    QSettings settings(QStringLiteral("Facetwell"), QStringLiteral("Facetwell"));
    settings.remove(QStringLiteral("window/panels"));
    settings.remove(QStringLiteral("window/panelsPlaced"));
    WindowTest::SetUp();
  }
  // View › Panels › the dock's entry.
  static void ShowPanel(QDockWidget* dock) {
    const QList<QObject*> holders = dock->toggleViewAction()->associatedObjects();
    ASSERT_TRUE(std::any_of(holders.begin(), holders.end(), [](QObject* holder) {
      const auto* menu = qobject_cast<QMenu*>(holder);
      return menu != nullptr && menu->title() == QStringLiteral("&Panels");
    })) << dock->windowTitle().toStdString();
    dock->toggleViewAction()->trigger();
    dock->raise();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dock->isVisible(); }));
  }
  static QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int row = 0; row < list->count(); ++row) rows.append(list->item(row)->text());
    return rows;
  }
  static void ClickRow(QListWidget* list, int row) {
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
  }
  // Whether `dock`'s tab is the current one of its tab bar.
  bool InFront(const QDockWidget* dock) const {
    for (const QTabBar* bar : form->findChildren<QTabBar*>()) {
      if (bar->tabText(bar->currentIndex()) == dock->windowTitle()) return true;
    }
    return false;
  }
  QStringList SelectedLines() { return Rows(Ui(form).selectedDetails); }
  void ExpectNoErrors() {
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  }
};

TEST_F(LogicPanelsWindowTest, ThePanelsReadTheLevelWhenOneIsFirstShownAndTheFiltersNarrowThem) {
  Open(build::BuildRoomLevel(build::LogicLevel(45)), "logic.tr2");
  ExpectNoErrors();
  // Open, and the Level panel, leave the rooms unread.
  Ui(form).levelDock->show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->state().rooms.has_value());
  EXPECT_EQ(Ui(form).itemList->count(), 0);

  ShowPanel(Ui(form).itemsDock);
  ExpectNoErrors();
  EXPECT_TRUE(form->state().rooms.has_value());
  EXPECT_EQ(Rows(Ui(form).itemList),
            (QStringList{QStringLiteral("item 0: model 0 \"Player\" in room 0"),
                         QStringLiteral("item 1: model 0 \"Player\" in room 0"),
                         QStringLiteral("item 2: sprite 200 \"Key 4\" in room 1")}));
  struct Case {
    int room;  // in the room box: 0 all rooms, else room + 1
    QString words;
    int kind;  // 0 both, 1 models, 2 sprites
    QList<int> rows;
  };
  const std::vector<Case> cases = {
      {1, QString(), 0, {0, 1}},
      {0, QStringLiteral("play"), 0, {0, 1}},
      {2, QString(), 0, {2}},
      {0, QString(), 2, {2}},
      {0, QStringLiteral("key 4"), 0, {2}},
      {2, QStringLiteral("key"), 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.toStdString() + " in room box entry " + std::to_string(c.room));
    Ui(form).itemNameFilter->clear();  // from code: the boxes' choices then show it
    testing::ChooseInTheList(Ui(form).itemRoomFilter, c.room);
    testing::ChooseInTheList(Ui(form).itemKindFilter, c.kind);
    QTest::keyClicks(Ui(form).itemNameFilter, c.words);
    QStringList expected;
    for (const int row : c.rows) {
      expected.append(QStringLiteral("item %1: ").arg(row));
    }
    QStringList shown;
    for (const QString& row : Rows(Ui(form).itemList))
      shown.append(row.section(QLatin1Char(' '), 0, 1) + QLatin1Char(' '));
    EXPECT_EQ(shown, expected);
  }
  ExpectNoErrors();
}

TEST_F(LogicPanelsWindowTest, ARowSelectsItsItemAsAClickInThePictureDoesAndEnterFliesThere) {
  Open(build::BuildRoomLevel(build::LogicLevel(45)), "logic.tr2");
  form->SelectThing(LevelThing{ThingKind::kLevel, 0});
  Ui(form).infoDock->show();
  ShowPanel(Ui(form).itemsDock);
  ClickRow(Ui(form).itemList, 0);
  ExpectNoErrors();
  // Listed in the Info panel, chosen in the Level tree, outlined in the picture.
  EXPECT_EQ(SelectedLines().value(0), QStringLiteral("item 0 (model 0: Player)"));
  EXPECT_EQ(Ui(form).levelTree->currentItem()->text(0), QStringLiteral("item 0 (model 0: Player)"));
  const int32_t node = form->form().Selection();
  ASSERT_GE(node, 0);
  EXPECT_EQ(form->state().scene.nodes.at(static_cast<size_t>(node)).item, 0);
  // Its fields below the list.
  EXPECT_EQ(Rows(Ui(form).itemDetails).value(3),
            QStringLiteral("flags 0x3E00: activation mask 31"));

  const FlyCamera before = form->form().Camera();
  Ui(form).itemList->setFocus();
  QTest::keyClick(Ui(form).itemList, Qt::Key_Return);
  EXPECT_FALSE(form->form().Camera() == before);
  EXPECT_EQ(form->form().ShownThing(), (LevelThing{ThingKind::kLevel, 0}));
  EXPECT_EQ(form->form().Selection(), node);

  // The Rooms panel's links lead from room to room.
  ShowPanel(Ui(form).roomsDock);
  const QStringList lines = Rows(Ui(form).roomDetails);
  const int neighbour = static_cast<int>(lines.indexOf(QStringLiteral("portal to room 1")));
  ASSERT_GE(neighbour, 0) << lines.join(QLatin1Char('\n')).toStdString();
  ClickRow(Ui(form).roomDetails, neighbour);
  EXPECT_EQ(Ui(form).roomList->currentRow(), 1);
  EXPECT_EQ(SelectedLines().value(0), QStringLiteral("room 1"));
  EXPECT_EQ(Ui(form).levelTree->currentItem()->text(0), QStringLiteral("room 1"));
  EXPECT_TRUE(Rows(Ui(form).roomDetails).contains(QStringLiteral("portal to room 0")));
  ExpectNoErrors();
}

// The builder's level of triggers, cameras, lights and sound (LogicLevel):
// the panels fill from what its logic says, a type narrows the triggers, a
// trigger's action leads to its item, the sector map shows the room's
// triggers, secret and portal, and a camera's row flies there.
TEST_F(LogicPanelsWindowTest, TheLogicOfABuilderLevelFillsThePanelsAndTheirLinksLeadToItsThings) {
  Open(build::BuildRoomLevel(build::LogicLevel(45)), "logic.tr2");
  form->SelectThing(LevelThing{ThingKind::kLevel, 0});
  Ui(form).infoDock->show();
  ShowPanel(Ui(form).triggersDock);
  ExpectNoErrors();
  const QStringList triggers = Rows(Ui(form).triggerList);
  ASSERT_EQ(triggers.size(), 5) << triggers.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(triggers[0], QStringLiteral("room 0 sector 0 0: trigger, timer 5, once 1, mask 31"));

  const int switches = Ui(form).triggerTypeFilter->findText(QStringLiteral("switch"));
  ASSERT_GT(switches, 0);
  testing::ChooseInTheList(Ui(form).triggerTypeFilter, switches);
  ASSERT_EQ(Rows(Ui(form).triggerList),
            (QStringList{
                QStringLiteral("room 0 sector 0 1: switch (item 0), timer 0, once 0, mask 31")}));
  ClickRow(Ui(form).triggerList, 0);
  const QStringList actions = Rows(Ui(form).triggerActions);
  EXPECT_EQ(actions.mid(1),
            (QStringList{QStringLiteral("item word: item 0: model 0 \"Player\" in room 0"),
                         QStringLiteral("object 1: item 1: model 0 \"Player\" in room 0"),
                         QStringLiteral("soundtrack 5")}));
  // The object action's link selects its item as a click in the picture does.
  ClickRow(Ui(form).triggerActions, 2);
  EXPECT_EQ(SelectedLines().value(0), QStringLiteral("item 1 (model 0: Player)"));
  EXPECT_EQ(Ui(form).levelTree->currentItem()->text(0), QStringLiteral("item 1 (model 0: Player)"));
  ASSERT_GE(form->form().Selection(), 0);
  EXPECT_EQ(form->state().scene.nodes.at(static_cast<size_t>(form->form().Selection())).item, 1);

  // The Items panel follows the choice, listing the item's triggers.
  ShowPanel(Ui(form).itemsDock);
  EXPECT_EQ(Ui(form).itemList->currentRow(), 1);
  const QStringList item = Rows(Ui(form).itemDetails);
  for (const char* line :
       {"triggered by room 0 sector 0 0 (trigger)", "triggered by room 0 sector 0 1 (switch)",
        "triggered by room 0 sector 1 1 (key)"}) {
    EXPECT_TRUE(item.contains(QLatin1String(line))) << line << "\n"
                                                    << item.join(QLatin1Char('\n')).toStdString();
  }
  EXPECT_TRUE(item.contains(QStringLiteral("flags 0x0100: activation mask 0, invisible")))
      << item.join(QLatin1Char('\n')).toStdString();

  // Room 0's map, as its paint code draws it.
  ShowPanel(Ui(form).roomsDock);
  SectorMapView* map = Ui(form).sectorMap;
  ASSERT_EQ(map->Map().xCount, 3);
  QImage image(map->size(), QImage::Format_RGB32);
  map->render(&image);
  struct Cell {
    int32_t x, z;
    SectorCell cell;
  };
  for (const Cell& c : {Cell{0, 0, SectorCell::kTrigger}, Cell{0, 2, SectorCell::kSecret},
                        Cell{1, 0, SectorCell::kFloor}, Cell{2, 1, SectorCell::kPortal}}) {
    SCOPED_TRACE(::testing::Message() << "sector " << c.x << " " << c.z);
    const QPoint centre = map->CellRect(c.x, c.z).center();
    EXPECT_TRUE(testing::PixelIs(image, centre.x(), centre.y(), PackedOf(c.cell)));
  }
  testing::SaveIfFailed(image, "room-0-map");
  QTest::mouseClick(map, Qt::LeftButton, {}, map->CellRect(2, 1).center());
  const QStringList sector = Rows(Ui(form).sectorDetails);
  EXPECT_TRUE(sector.contains(QStringLiteral("portal to room 1")))
      << sector.join(QLatin1Char('\n')).toStdString();

  // A camera's row flies to it.
  ShowPanel(Ui(form).camerasDock);
  ASSERT_EQ(Ui(form).cameraList->count(), 2);
  EXPECT_TRUE(
      Rows(Ui(form).cameraList).value(1).startsWith(QStringLiteral("sink 1 at 4608 -512 1536")));
  const FlyCamera before = form->form().Camera();
  ClickRow(Ui(form).cameraList, 0);
  EXPECT_FALSE(form->form().Camera() == before);
  EXPECT_EQ(form->form().ShownThing(), (LevelThing{ThingKind::kLevel, 0}));
  ExpectNoErrors();
}

TEST_F(LogicPanelsWindowTest, DamagedLogicIsToldOnceAndTheRestShows) {
  build::RoomLevel level = build::LogicLevel(45);
  level.cameras.clear();  // the camera and sink actions name cameras the level lacks
  Open(build::BuildRoomLevel(level), "damaged.tr2");
  ExpectNoErrors();
  ShowPanel(Ui(form).triggersDock);
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("camera")))
      << dialogs.errors[0].toStdString();
  ASSERT_EQ(Ui(form).triggerList->count(), 5);
  ClickRow(Ui(form).triggerList, 0);
  EXPECT_EQ(Rows(Ui(form).triggerActions).value(2),
            QStringLiteral("camera 0 (timer 3, once 1, move 2): no such camera in the level"));
  // Another panel shows the same logic: nothing is read or told again.
  ShowPanel(Ui(form).itemsDock);
  EXPECT_EQ(Ui(form).itemList->count(), 3);
  EXPECT_EQ(dialogs.errors.size(), 1);
}

// A marker picked in the picture chooses its row in its panel and brings an
// open panel to the front, reporting nothing back; before any panel was
// shown it reads nothing. The flyby cameras are listed by sequence, not in
// file order: file's flyby 0 is sequence 1's, listed last.
TEST_F(LogicPanelsWindowTest, AMarkerPickedInThePictureChoosesItsRowInItsPanel) {
  Open(build::BuildRoomLevel(build::LogicLevel(build::kTr4Rooms)), "logic.tr4");
  using enum MarkerKind;
  emit form->markerPicked(Marker{.kind = kLight, .index = 0, .room = 0});
  EXPECT_FALSE(form->state().rooms.has_value());
  EXPECT_EQ(Ui(form).lightList->count(), 0);

  // All open but Sounds, tabs of one dock.
  for (QDockWidget* dock :
       {Ui(form).triggersDock, Ui(form).roomsDock, Ui(form).lightsDock, Ui(form).camerasDock}) {
    ShowPanel(dock);
  }
  ExpectNoErrors();
  const std::vector<SectorFloor>& floors = form->form().Logic().floors;
  const auto key = std::find_if(floors.begin(), floors.end(), [](const SectorFloor& floor) {
    return floor.room == 0 && floor.x == 1 && floor.z == 1;
  });
  ASSERT_NE(key, floors.end());
  const int32_t selection = form->form().Selection();
  const FlyCamera camera = form->form().Camera();
  struct Case {
    Marker marker;
    QListWidget* list;
    QString row;  // how the chosen row begins
    QDockWidget* dock;
  };
  const std::vector<Case> cases = {
      {{.kind = kLight, .index = 2, .room = 0},
       Ui(form).lightList,
       "sun in room 0 at",
       Ui(form).lightsDock},
      {{.kind = kSink, .index = 1}, Ui(form).cameraList, "sink 1 at", Ui(form).camerasDock},
      {{.kind = kTrigger, .index = static_cast<int32_t>(key - floors.begin()), .room = 0},
       Ui(form).triggerList,
       "room 0 sector 1 1: key (item 1)",
       Ui(form).triggersDock},
      {{.kind = kCamera, .index = 0, .room = 0},
       Ui(form).cameraList,
       "camera 0 in room 0",
       Ui(form).camerasDock},
      {{.kind = kFlyby, .index = 0, .room = 0},
       Ui(form).cameraList,
       "flyby 1 camera 0",
       Ui(form).camerasDock},
      {{.kind = kPortal, .index = 0, .room = 1, .type = 0},
       Ui(form).roomList,
       "room 1",
       Ui(form).roomsDock},
      {{.kind = kSound, .index = 1},
       Ui(form).soundList,
       "sound source 1: sound 3",
       Ui(form).soundsDock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.toStdString());
    emit form->markerPicked(c.marker);
    ASSERT_NE(c.list->currentItem(), nullptr);
    EXPECT_TRUE(c.list->currentItem()->text().startsWith(c.row))
        << c.list->currentItem()->text().toStdString();
    if (c.dock == Ui(form).soundsDock) {
      EXPECT_TRUE(c.dock->isHidden());
    } else {
      EXPECT_TRUE(QTest::qWaitFor([&] { return InFront(c.dock); }));
    }
  }
  ExpectNoErrors();
  // Nothing was chosen or flown to.
  EXPECT_EQ(form->form().Selection(), selection);
  EXPECT_TRUE(form->form().Camera() == camera);
  // The portal's room's details below its row.
  EXPECT_TRUE(Rows(Ui(form).roomDetails).contains(QStringLiteral("portal to room 0")));
  // The trigger's actions, as a click on its row lists them.
  emit form->markerPicked(cases[2].marker);
  const QStringList actions = Rows(Ui(form).triggerActions);
  ClickRow(Ui(form).triggerList, Ui(form).triggerList->currentRow());
  EXPECT_FALSE(actions.isEmpty());
  EXPECT_EQ(actions, Rows(Ui(form).triggerActions));
}

TEST_F(LogicPanelsWindowTest, AShownPanelIsKeptForTheNextWindowAndFollowsEachLevelOpened) {
  Open(build::BuildRoomLevel(build::LogicLevel(45)), "logic.tr2");
  ShowPanel(Ui(form).triggersDock);
  ASSERT_EQ(Ui(form).triggerList->count(), 5);
  form->close();
  form = std::make_unique<TForm1>(&dialogs);
  form->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Ui(form).triggersDock->isVisible(); }));
  EXPECT_EQ(Ui(form).triggerList->count(), 0);
  // Each level opened fills it again, the last level's rows gone.
  Open(build::BuildRoomLevel(build::LogicLevel(45)), "logic.tr2");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Ui(form).triggerList->count() == 5; }));
  EXPECT_EQ(Ui(form).lightList->count(), 1);
  Open(build::BuildRoomLevel(build::LogicLevel(32)), "logic.phd");
  EXPECT_EQ(Ui(form).lightList->count(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Ui(form).lightList->count() == 2; }));
  EXPECT_TRUE(
      Rows(Ui(form).lightList).value(1).endsWith(QStringLiteral("intensity -4095, fade 1024")))
      << Rows(Ui(form).lightList).join(QLatin1Char('\n')).toStdString();
  ExpectNoErrors();
}

}  // namespace
}  // namespace facetwell
