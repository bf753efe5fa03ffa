/*
 * Fills six docks with lists of a level's items, triggers, rooms, lights, cameras and sounds, and
 * keeps them in step with what is picked elsewhere. Fill stores pointers to the level's data, and
 * the Show methods build rows from them, each row carrying its LogicTarget in data roles. A click
 * on a row sends that target out through `chosen`, and activating it sends `flown`; the Follow
 * methods bring a pick from outside back to its row. Changes made from code block the list's
 * signals, so they don't set off the handlers meant for the user. The handlers that build rows run
 * through guard_.
 */
#include "app/LogicPanels.h"

#include <QComboBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/SectorMapView.h"
#include "scene/Scene.h"

namespace facetwell {

namespace {

// Where a row keeps what it leads to.
constexpr int kKindRole = Qt::UserRole;
// Each value of a target needs a role number of its own; with a shared number, one setData would
// overwrite the other.
constexpr int kIndexRole = Qt::UserRole + 1;
constexpr int kXRole = Qt::UserRole + 2;
constexpr int kYRole = Qt::UserRole + 3;
constexpr int kZRole = Qt::UserRole + 4;
constexpr int kRoomRole = Qt::UserRole + 5;
// A trigger's row: its index in LevelLogic::floors.
constexpr int kFloorRole = Qt::UserRole + 6;

// The item needs its text before this call, because the tooltip is copied from it.
void SetTarget(QListWidgetItem* item, const LogicTarget& target) {
  item->setData(kKindRole, static_cast<int>(target.kind));
  item->setData(kIndexRole, target.index);
  item->setData(kXRole, target.place[0]);
  item->setData(kYRole, target.place[1]);
  item->setData(kZRole, target.place[2]);
  item->setData(kRoomRole, target.room);
  // A row cut off at the panel's width is read whole in its tooltip.
  item->setToolTip(item->text());
}

// A null item, as when a list loses its current row, or one without a kind gives a default target.
// SetTarget writes all the roles together, so checking the kind covers the rest.
LogicTarget TargetOf(const QListWidgetItem* item) {
  if (item == nullptr || !item->data(kKindRole).isValid()) return {};
  return {static_cast<LogicTarget::Kind>(item->data(kKindRole).toInt()),
          item->data(kIndexRole).toInt(),
          {item->data(kXRole).toInt(), item->data(kYRole).toInt(), item->data(kZRole).toInt()},
          item->data(kRoomRole).toInt()};
}

// A line of a list of details that leads somewhere reads as a link.
void MarkLink(QListWidgetItem* item) {
  if (TargetOf(item).kind == LogicTarget::Kind::kNone) return;
  QFont font = item->font();
  font.setUnderline(true);
  item->setFont(font);
}

// The widgets share the row's width equally, each with stretch 1. The layout makes them children
// of the row, whatever parent they were created with.
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget : widgets) layout->addWidget(widget, 1);
  return row;
}

// The filter boxes store -1 for their "all" entry, which becomes no value. An empty box has no
// data, which toInt reads as 0, the same as room 0, so the callers return early while no level is
// loaded.
std::optional<int32_t> ChosenNumber(const QComboBox* box) {
  const int value = box->currentData().toInt();
  if (value < 0) return std::nullopt;
  return value;
}

// The Lights row of light `light` of room `room` (LightRows: each room's
// lights, then its fog bulbs); -1 for none.
int LightRowOf(const LevelLogic& logic, int32_t room, int32_t light) {
  // `light` counts a room's lights alone, without its fog bulbs, so a number past the lights is
  // refused rather than landing on a fog row.
  if (room < 0 || static_cast<size_t>(room) >= logic.rooms.size() || light < 0 ||
      static_cast<size_t>(light) >= logic.rooms[room].lights.size()) {
    return -1;
  }
  // Rows of all earlier rooms come first. With 2 lights and 1 fog bulb in room 0, and 3 lights and
  // no fog in room 1, light 1 of room 2 is at row 1 + 3 + 3 = 7.
  auto row = static_cast<size_t>(light);
  for (size_t r = 0; r < static_cast<size_t>(room); ++r) {
    row += logic.rooms[r].lights.size() + logic.rooms[r].fog.size();
  }
  return static_cast<int>(row);
}

// The Cameras row of flyby camera `flyby` (CameraRows: the cameras, then the
// flyby cameras by sequence and index, the file's order among equals); -1
// for none.
int FlybyRowOf(const LevelLogic& logic, int32_t flyby) {
  // Counts the flybys that sort before this one instead of sorting them. With 4 cameras and flybys
  // (1,1), (0,2), (1,0), (1,1) as sequence and index, flyby 3 follows the other three, the equal
  // first one included because it stands earlier in the file, so its row is 4 + 3 = 7. CameraRows
  // must keep the same order.
  if (flyby < 0 || static_cast<size_t>(flyby) >= logic.flybys.size()) return -1;
  const FlybyCamera& camera = logic.flybys[flyby];
  const auto key = std::pair(camera.sequence, camera.index);
  size_t row = logic.cameras.size();
  for (size_t f = 0; f < logic.flybys.size(); ++f) {
    const auto other = std::pair(logic.flybys[f].sequence, logic.flybys[f].index);
    if (other < key || (other == key && f < static_cast<size_t>(flyby))) ++row;
  }
  return static_cast<int>(row);
}

}  // namespace

// The filters listen to `activated` and `textEdited`, which answer to the user, so Fill can refill
// the boxes without a rebuild for each change. The lists listen to currentItemChanged, which the
// arrow keys set off as well as the mouse.
LogicPanels::LogicPanels(QMainWindow& window, QDockWidget* levelDock, Guard guard)
    : guard_(std::move(guard)) {
  // Items.
  itemsDock = NewDock(window, QStringLiteral("Items"), QStringLiteral("itemsDock"));
  auto* items = new QWidget(itemsDock);
  itemRoomFilter = new QComboBox(items);
  itemRoomFilter->setObjectName(QStringLiteral("itemRoomFilter"));
  itemKindFilter = new QComboBox(items);
  itemKindFilter->setObjectName(QStringLiteral("itemKindFilter"));
  itemKindFilter->addItem(QStringLiteral("models and sprites"), -1);
  itemKindFilter->addItem(QStringLiteral("models"), 0);
  itemKindFilter->addItem(QStringLiteral("sprites"), 1);
  itemNameFilter = new QLineEdit(items);
  itemNameFilter->setObjectName(QStringLiteral("itemNameFilter"));
  itemNameFilter->setPlaceholderText(QStringLiteral("Filter: name or ID"));
  itemNameFilter->setClearButtonEnabled(true);
  itemList = NewList(items, QStringLiteral("itemList"));
  itemDetails = NewList(items, QStringLiteral("itemDetails"));
  auto* itemLayout = new QVBoxLayout(items);
  itemLayout->setContentsMargins(2, 2, 2, 2);
  itemLayout->addWidget(Row(items, {itemRoomFilter, itemKindFilter}));
  itemLayout->addWidget(itemNameFilter);
  itemLayout->addWidget(itemList, 3);
  itemLayout->addWidget(itemDetails, 2);
  itemsDock->setWidget(items);
  connect(itemRoomFilter, &QComboBox::activated, this, [this] { guard_([this] { ShowItems(); }); });
  connect(itemKindFilter, &QComboBox::activated, this, [this] { guard_([this] { ShowItems(); }); });
  connect(itemNameFilter, &QLineEdit::textEdited, this,
          [this] { guard_([this] { ShowItems(); }); });
  // The lambda holds `item` by reference, so guard_ has to run it before returning; the same goes
  // for the other [&] lambdas here.
  connect(itemList, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem* item) { guard_([&] { ShowItem(TargetOf(item).index); }); });

  // Triggers.
  triggersDock = NewDock(window, QStringLiteral("Triggers"), QStringLiteral("triggersDock"));
  auto* triggers = new QWidget(triggersDock);
  triggerRoomFilter = new QComboBox(triggers);
  triggerRoomFilter->setObjectName(QStringLiteral("triggerRoomFilter"));
  triggerTypeFilter = new QComboBox(triggers);
  triggerTypeFilter->setObjectName(QStringLiteral("triggerTypeFilter"));
  triggerList = NewList(triggers, QStringLiteral("triggerList"));
  triggerActions = NewList(triggers, QStringLiteral("triggerActions"));
  auto* triggerLayout = new QVBoxLayout(triggers);
  triggerLayout->setContentsMargins(2, 2, 2, 2);
  triggerLayout->addWidget(Row(triggers, {triggerRoomFilter, triggerTypeFilter}));
  triggerLayout->addWidget(triggerList, 3);
  triggerLayout->addWidget(triggerActions, 2);
  triggersDock->setWidget(triggers);
  connect(triggerRoomFilter, &QComboBox::activated, this,
          [this] { guard_([this] { ShowTriggers(); }); });
  connect(triggerTypeFilter, &QComboBox::activated, this,
          [this] { guard_([this] { ShowTriggers(); }); });
  connect(triggerList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    // Unlike TargetOf, this reads the item directly, so the null that comes when the list has no
    // current row is turned away first.
    if (item != nullptr) guard_([&] { ShowTrigger(item->data(kFloorRole).toULongLong()); });
  });

  // Rooms.
  roomsDock = NewDock(window, QStringLiteral("Rooms"), QStringLiteral("roomsDock"));
  auto* roomsPanel = new QWidget(roomsDock);
  roomList = NewList(roomsPanel, QStringLiteral("roomList"));
  roomDetails = NewList(roomsPanel, QStringLiteral("roomDetails"));
  sectorMap = new SectorMapView(roomsPanel);
  sectorLegend = new QLabel(SectorLegendHtml(), roomsPanel);
  sectorLegend->setObjectName(QStringLiteral("sectorLegend"));
  sectorLegend->setWordWrap(true);
  sectorDetails = NewList(roomsPanel, QStringLiteral("sectorDetails"));
  auto* roomLayout = new QVBoxLayout(roomsPanel);
  roomLayout->setContentsMargins(2, 2, 2, 2);
  roomLayout->addWidget(roomList, 2);
  roomLayout->addWidget(roomDetails, 2);
  roomLayout->addWidget(sectorMap, 3);
  roomLayout->addWidget(sectorLegend);
  roomLayout->addWidget(sectorDetails, 2);
  roomsDock->setWidget(roomsPanel);
  connect(roomList, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem* item) { guard_([&] { ShowRoom(TargetOf(item).index); }); });
  connect(sectorMap, &SectorMapView::sectorClicked, this,
          [this](int32_t x, int32_t z) { guard_([&] { ShowSector(x, z); }); });

  // Lights, cameras, sounds.
  lightsDock = NewDock(window, QStringLiteral("Lights"), QStringLiteral("lightsDock"));
  lightList = NewList(lightsDock, QStringLiteral("lightList"));
  lightsDock->setWidget(lightList);
  camerasDock = NewDock(window, QStringLiteral("Cameras"), QStringLiteral("camerasDock"));
  cameraList = NewList(camerasDock, QStringLiteral("cameraList"));
  camerasDock->setWidget(cameraList);
  soundsDock = NewDock(window, QStringLiteral("Sounds"), QStringLiteral("soundsDock"));
  soundList = NewList(soundsDock, QStringLiteral("soundList"));
  soundsDock->setWidget(soundList);

  // Beside the Level tree, as tabs of its dock.
  QDockWidget* before = levelDock;
  // Each dock is tabbed onto the one before it, so the tabs follow the order of Docks().
  // tabifyDockWidget needs docks already in the window, which NewDock saw to.
  for (QDockWidget* dock : Docks()) {
    window.tabifyDockWidget(before, dock);
    before = dock;
    dock->hide();
  }
}

// QMainWindow tells docks apart by object name when it saves or restores their layout, so `name`
// must be unique and stay the same. visibilityChanged also comes when the user switches to the
// dock's tab, so `shown` can be sent many times.
QDockWidget* LogicPanels::NewDock(QMainWindow& window, const QString& title, const QString& name) {
  auto* dock = new QDockWidget(title, &window);
  dock->setObjectName(name);
  window.addDockWidget(Qt::LeftDockWidgetArea, dock);
  connect(dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible) emit shown();
  });
  return dock;
}

QListWidget* LogicPanels::NewList(QWidget* parent, const QString& name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  // Uniform sizes let the view measure one row and use its height for the rest, which holds only
  // while no row wraps.
  list->setUniformItemSizes(true);
  list->setWordWrap(false);
  connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // A copy, because ShowRoom below refills roomDetails and clears sectorDetails, deleting the
    // clicked item if it lies in one of them. `item` must not be used after that call.
    const LogicTarget target = TargetOf(item);
    if (target.kind == LogicTarget::Kind::kNone) return;
    // A room's neighbour leads the Rooms panel there too.
    if (target.kind == LogicTarget::Kind::kRoom && item->listWidget() != roomList) {
      // Rows of roomList itself are left out, since their own currentItemChanged handler already
      // calls ShowRoom.
      guard_([&] { ShowRoom(target.index); });
    }
    emit chosen(target);
  });
  connect(list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    const LogicTarget target = TargetOf(item);
    if (target.kind != LogicTarget::Kind::kNone) emit flown(target);
  });
  return list;
}

std::vector<QDockWidget*> LogicPanels::Docks() const {
  return {itemsDock, triggersDock, roomsDock, lightsDock, camerasDock, soundsDock};
}

bool LogicPanels::AnyVisible() const {
  for (const QDockWidget* dock : Docks()) {
    if (dock->isVisible()) return true;
  }
  return false;
}

void LogicPanels::ShowRows(QListWidget* list, const std::vector<LogicRow>& rows) {
  // Without this, clear() would report the loss of the current row and run the list's handler
  // halfway through the refill. Only the widget is silenced, not its model, so the view still
  // updates.
  const QSignalBlocker blocker(list);
  list->clear();
  for (const LogicRow& row : rows) {
    auto* item = new QListWidgetItem(QString::fromStdString(row.text), list);
    SetTarget(item, row.target);
    // These four lists show details, where some lines lead somewhere and others don't. MarkLink
    // reads the target, so it comes after SetTarget.
    if (list == itemDetails || list == triggerActions || list == roomDetails ||
        list == sectorDetails) {
      MarkLink(item);
    }
  }
}

void LogicPanels::FillRoomFilter(QComboBox* box) {
  box->clear();
  box->addItem(QStringLiteral("all rooms"), -1);
  for (size_t r = 0; r < rooms_->rooms.size(); ++r) {
    // The room's number is stored as the entry's data, so ChosenNumber doesn't depend on the "all
    // rooms" entry shifting every room down by one.
    box->addItem(QStringLiteral("room %1").arg(r), static_cast<int>(r));
  }
}

// Only the addresses of `rooms` and `logic` are kept, so both must stay alive and in place until
// Clear or the next Fill. They are set first because FillRoomFilter and the Show methods read
// them. Both are set and reset together, which is why the other methods check just one for null.
void LogicPanels::Fill(const LevelRooms& rooms, const LevelLogic& logic) {
  rooms_ = &rooms;
  logic_ = &logic;
  items_ = ItemRows(rooms);
  triggers_ = TriggerRows(logic);
  FillRoomFilter(itemRoomFilter);
  FillRoomFilter(triggerRoomFilter);
  triggerTypeFilter->clear();
  triggerTypeFilter->addItem(QStringLiteral("all types"), -1);
  for (const uint8_t type : TriggerTypesOf(triggers_)) {
    triggerTypeFilter->addItem(QString::fromStdString(TriggerTypeName(type)), type);
  }
  itemNameFilter->clear();
  itemKindFilter->setCurrentIndex(0);
  ShowItems();
  ShowTriggers();
  ShowRows(roomList, RoomRows(rooms));
  ShowRoom(rooms.rooms.empty() ? -1 : 0);
  ShowRows(lightList, LightRows(logic));
  ShowRows(cameraList, CameraRows(logic));
  ShowRows(soundList, SoundRows(rooms, logic));
}

// The pointers go first: clearing a list with a current row can run its handler, and the Show
// methods then return at their null check. itemKindFilter keeps its entries, which are fixed in
// the constructor and don't depend on the level.
void LogicPanels::Clear() {
  rooms_ = nullptr;
  logic_ = nullptr;
  items_.clear();
  triggers_.clear();
  room_ = -1;
  for (QListWidget* list : {itemList, itemDetails, triggerList, triggerActions, roomList,
                            roomDetails, sectorDetails, lightList, cameraList, soundList}) {
    list->clear();
  }
  for (QComboBox* box : {itemRoomFilter, triggerRoomFilter, triggerTypeFilter}) box->clear();
  sectorMap->SetMap({});
}

void LogicPanels::ShowItems() {
  if (rooms_ == nullptr) return;
  // The kind box holds -1, 0 or 1: -1 leaves the kind open, 0 becomes false (models) and 1 becomes
  // true (sprites).
  const ItemFilter filter{ChosenNumber(itemRoomFilter), itemNameFilter->text().toStdString(),
                          itemKindFilter->currentData().toInt() < 0
                              ? std::nullopt
                              : std::optional<bool>(itemKindFilter->currentData().toInt() == 1)};
  // Read before ShowRows deletes the items. The item is remembered by its index, not its row,
  // since a new filter moves the rows.
  const int32_t shown = TargetOf(itemList->currentItem()).index;
  std::vector<LogicRow> rows;
  for (const ItemRow& row : items_) {
    if (ItemPasses(row, filter)) {
      rows.push_back({row.text, {LogicTarget::Kind::kItem, row.index, {}, -1}});
    }
  }
  ShowRows(itemList, rows);
  for (int r = 0; r < itemList->count(); ++r) {
    if (TargetOf(itemList->item(r)).index == shown) {
      // The item is the one that was current before, so making it current again needn't run
      // ShowItem.
      const QSignalBlocker blocker(itemList);
      itemList->setCurrentRow(r);
    }
  }
}

// For a pick made outside these panels. The row is found by the item's index because the filters
// may have left rows out; when the item's own row is hidden, ShowItem still lists its details.
void LogicPanels::Follow(const LogicTarget& target) {
  if (rooms_ == nullptr) return;
  if (target.kind == LogicTarget::Kind::kRoom) ShowRoom(target.index);
  if (target.kind != LogicTarget::Kind::kItem) return;
  const QSignalBlocker blocker(itemList);
  itemList->clearSelection();
  for (int r = 0; r < itemList->count(); ++r) {
    if (TargetOf(itemList->item(r)).index == target.index) {
      itemList->setCurrentRow(r);
      itemList->scrollToItem(itemList->item(r));
    }
  }
  ShowItem(target.index);
}

// Moves the highlight without running the list's handler, so a caller that wants the details shown
// must ask for them itself. A row out of range, such as the -1 of LightRowOf and FlybyRowOf,
// leaves no current row.
void LogicPanels::ChooseRow(QListWidget* list, int row) {
  const QSignalBlocker blocker(list);
  list->clearSelection();
  if (row < 0 || row >= list->count()) {
    list->setCurrentRow(-1);
    return;
  }
  list->setCurrentRow(row);
  list->scrollToItem(list->item(row));
}

void LogicPanels::Follow(const Marker& marker) {
  if (logic_ == nullptr) return;
  QDockWidget* dock = nullptr;
  switch (marker.kind) {
    case MarkerKind::kLight:
      ChooseRow(lightList, LightRowOf(*logic_, marker.room, marker.index));
      dock = lightsDock;
      break;
    case MarkerKind::kCamera:
    case MarkerKind::kSink:
      // Cameras and sinks use their index as the row directly, which works because they fill the
      // top of the list, ahead of the flybys, and this list has no filter.
      ChooseRow(cameraList, marker.index);
      dock = camerasDock;
      break;
    case MarkerKind::kFlyby:
      ChooseRow(cameraList, FlybyRowOf(*logic_, marker.index));
      dock = camerasDock;
      break;
    case MarkerKind::kSound:
      ChooseRow(soundList, marker.index);
      dock = soundsDock;
      break;
    case MarkerKind::kTrigger: {
      int row = -1;
      for (int r = 0; r < triggerList->count(); ++r) {
        // Matched by the floor's index, since the filters change the row numbers. It is read as
        // signed to compare with marker.index, so a negative index matches no row.
        if (triggerList->item(r)->data(kFloorRole).toLongLong() == marker.index) row = r;
      }
      ChooseRow(triggerList, row);
      triggerActions->clear();
      // ChooseRow kept the list's handler quiet, so the actions are filled here, even for a
      // trigger that the filters hide.
      if (marker.index >= 0) ShowTrigger(static_cast<size_t>(marker.index));
      dock = triggersDock;
      break;
    }
    case MarkerKind::kPortal:
      ShowRoom(marker.room);
      dock = roomsDock;
      break;
  }
  // An open panel, perhaps behind another's tab, comes to the front.
  if (dock != nullptr && !dock->isHidden()) dock->raise();
}

void LogicPanels::ShowItem(int32_t index) {
  if (rooms_ == nullptr || index < 0) return;
  ShowRows(itemDetails, ItemDetails(*rooms_, *logic_, index));
}

void LogicPanels::ShowTriggers() {
  if (logic_ == nullptr) return;
  TriggerFilter filter{ChosenNumber(triggerRoomFilter), {}};
  if (const std::optional<int32_t> type = ChosenNumber(triggerTypeFilter)) {
    // The box's values came from uint8_t types in Fill, so the cast loses nothing.
    filter.type = static_cast<uint8_t>(*type);
  }
  // The rebuilt list has no current row, so the actions of the old one are cleared along with it.
  const QSignalBlocker blocker(triggerList);
  triggerList->clear();
  triggerActions->clear();
  for (const TriggerRow& row : triggers_) {
    if (!TriggerPasses(row, filter)) continue;
    auto* item = new QListWidgetItem(QString::fromStdString(row.text), triggerList);
    // Flying to a trigger goes to the middle of its sector, on its floor.
    const SectorFloor& floor = logic_->floors[row.floor];
    const LogicTarget target = SectorPlace(*rooms_, *logic_, floor.room, floor.x, floor.z);
    SetTarget(item, target);
    item->setData(kFloorRole, static_cast<qulonglong>(row.floor));
  }
}

void LogicPanels::ShowTrigger(size_t floor) {
  if (logic_ == nullptr || floor >= logic_->floors.size()) return;
  ShowRows(triggerActions, TriggerDetails(*rooms_, *logic_, logic_->floors[floor]));
}

// Reached from the room list, a link in the details, a portal marker and Fill. A negative index,
// as Fill passes for a level without rooms, changes nothing.
void LogicPanels::ShowRoom(int32_t index) {
  if (rooms_ == nullptr || index < 0) return;
  room_ = index;
  {
    // setCurrentRow would otherwise call ShowRoom again through the list's handler. The room's
    // index doubles as its row, so RoomRows has to give one row per room, in order.
    const QSignalBlocker blocker(roomList);
    if (index < roomList->count()) {
      roomList->setCurrentRow(index);
      roomList->scrollToItem(roomList->item(index));
    }
  }
  ShowRows(roomDetails, RoomDetails(*rooms_, *logic_, index));
  sectorMap->SetMap(SectorMapOf(*rooms_, *logic_, index));
  // The sector listed belonged to the room shown before; a click on the new map fills the list
  // again.
  sectorDetails->clear();
}

// x and z come from a click on the map, which shows room_, so ShowRoom must keep room_ and the map
// on the same room.
void LogicPanels::ShowSector(int32_t x, int32_t z) {
  if (rooms_ == nullptr || room_ < 0) return;
  ShowRows(sectorDetails, SectorDetails(*rooms_, *logic_, room_, x, z));
}

}  // namespace facetwell
