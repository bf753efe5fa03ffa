// The docks of the level's logic, beside the Level panel: Items (filtered
// by room, name and kind; the item chosen with its fields and triggers),
// Triggers (filtered by room and type; each action a link to what it names),
// Rooms (flags, neighbours as links, lights, ambient, and the sector map
// with the functions of the sector clicked), Lights, Cameras and Sounds.
// Their words come from viewer/LogicTexts. They hold nothing until the
// window fills them, which it does when one is first shown. A click on a
// row or a link reports its target chosen; a double click or Enter reports
// it to be flown to. A marker picked in the picture chooses its row.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "level/LevelLogic.h"
#include "level/Rooms.h"
#include "viewer/LogicTexts.h"

class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMainWindow;

namespace facetwell {

class SectorMapView;
struct Marker;

class LogicPanels : public QObject {
  Q_OBJECT

 public:
  // Runs a handler of the panels' own (a filter, a row shown) as the
  // window runs its slots, telling what it raises.
  using Guard = std::function<void(const std::function<void()>&)>;
  // The docks, hidden, tabified with `levelDock` in `window`.
  LogicPanels(QMainWindow& window, QDockWidget* levelDock, Guard guard);

  // Items, Triggers, Rooms, Lights, Cameras, Sounds.
  std::vector<QDockWidget*> Docks() const;
  bool AnyVisible() const;
  // The panels show `rooms` and `logic` (kept until the next Fill or Clear).
  void Fill(const LevelRooms& rooms, const LevelLogic& logic);
  void Clear();
  bool Filled() const { return rooms_ != nullptr; }
  // Chooses the row of an item (Items) or a room (Rooms) selected elsewhere
  // and shows it, reporting nothing; an item the filter hides stays unchosen.
  void Follow(const LogicTarget& target);
  // Chooses the row of a marker picked in the picture, reporting nothing: a
  // light's in Lights, a camera's, a sink's or a flyby camera's in Cameras,
  // a sound source's in Sounds, a trigger's in Triggers (its actions shown;
  // one the filters hide stays unchosen), a portal's room in Rooms; and
  // brings that panel to the front if it is open.
  void Follow(const Marker& marker);

  // The test kit's way to the widgets (tests/support/WindowWidgets.h).
  struct TestAccess;

 signals:
  // A panel was shown (it may want filling).
  void shown();
  void chosen(facetwell::LogicTarget target);
  void flown(facetwell::LogicTarget target);

 private:
  QDockWidget* NewDock(QMainWindow& window, const QString& title, const QString& name);
  // A list whose rows lead somewhere: a click chooses, activation flies.
  QListWidget* NewList(QWidget* parent, const QString& name);
  void ShowRows(QListWidget* list, const std::vector<LogicRow>& rows);
  void ShowItems();
  void ShowItem(int32_t index);
  void ShowTriggers();
  void ShowTrigger(size_t floor);
  void ShowRoom(int32_t index);
  void ShowSector(int32_t x, int32_t z);
  void FillRoomFilter(QComboBox* box);
  // Makes `row` of `list` current (none when it is out of range) and scrolls to it.
  static void ChooseRow(QListWidget* list, int row);

  QDockWidget* itemsDock = nullptr;
  QComboBox* itemRoomFilter = nullptr;
  QLineEdit* itemNameFilter = nullptr;
  QComboBox* itemKindFilter = nullptr;
  QListWidget* itemList = nullptr;
  QListWidget* itemDetails = nullptr;

  QDockWidget* triggersDock = nullptr;
  QComboBox* triggerRoomFilter = nullptr;
  QComboBox* triggerTypeFilter = nullptr;
  QListWidget* triggerList = nullptr;
  QListWidget* triggerActions = nullptr;

  QDockWidget* roomsDock = nullptr;
  QListWidget* roomList = nullptr;
  QListWidget* roomDetails = nullptr;
  SectorMapView* sectorMap = nullptr;
  QLabel* sectorLegend = nullptr;
  QListWidget* sectorDetails = nullptr;

  QDockWidget* lightsDock = nullptr;
  QListWidget* lightList = nullptr;
  QDockWidget* camerasDock = nullptr;
  QListWidget* cameraList = nullptr;
  QDockWidget* soundsDock = nullptr;
  QListWidget* soundList = nullptr;

  Guard guard_;
  const LevelRooms* rooms_ = nullptr;
  const LevelLogic* logic_ = nullptr;
  std::vector<ItemRow> items_;
  std::vector<TriggerRow> triggers_;
  int32_t room_ = -1;  // the room the map shows
};

}  // namespace facetwell
