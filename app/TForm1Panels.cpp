// The main window's panels and ways about a level: the Level and Info
// docks (opened at larger window sizes, their layout kept in the settings),
// the status bar's words on the picture, Go › Room... and Item..., selecting
// a thing of the level from code, Help › Keys and the words after a write.
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QSettings>
#include <QStatusBar>
#include <QToolTip>

#include "app/DrawingArea.h"
#include "app/InfoDock.h"
#include "app/InfoPanel.h"
#include "app/KeyboardRoute.h"
#include "app/LevelPanel.h"
#include "app/MainMenus.h"
#include "app/TForm1.h"
#include "viewer/KeySheet.h"
#include "viewer/Picking.h"
#include "viewer/Places.h"
#include "viewer/StatusTexts.h"

namespace facetwell {

namespace {

// A window this wide or wider opens the panels (when no layout is kept).
constexpr int kPanelsWidth = 1200;
// The panels' widths as they open: the tree's names, and the info list's lines.
constexpr int kLevelPanelWidth = 300;
constexpr int kInfoPanelWidth = 460;
// How long the status bar names the files a write made.
constexpr int kWrittenMessageMs = 20000;

QSettings WindowSettings() {
  return QSettings(QStringLiteral("Facetwell"), QStringLiteral("Facetwell"));
}
const QString kDockLayoutKey = QStringLiteral("window/panels");
const QString kPanelsPlacedKey = QStringLiteral("window/panelsPlaced");
const QString kLastWriteFolderKey = QStringLiteral("window/lastWriteFolder");

}  // namespace

void TForm1::CreatePanels() {
  levelPanel_ = std::make_unique<LevelPanel>(*this);
  infoDock_ = std::make_unique<InfoDock>(*this, infoPanel_->LineSource());
  menus_->PanelsMenu()->addAction(levelPanel_->Dock()->toggleViewAction());
  menus_->PanelsMenu()->addAction(infoDock_->Dock()->toggleViewAction());
  CreateLogicPanels();
  pictureStatus = new QLabel(statusBar());
  statusBar()->addWidget(pictureStatus, 1);
  pointedStatus = new QLabel(statusBar());
  pointedStatus->setObjectName(QStringLiteral("pointedStatus"));
  statusBar()->addPermanentWidget(pointedStatus);
  // The layout kept; the panels open in a large window unless they were
  // placed before (opened there, or opened or closed from View › Panels).
  const QSettings settings = WindowSettings();
  // Save picture and Export start where the last run wrote, while that folder is there.
  const QString folder = settings.value(kLastWriteFolderKey).toString();
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) lastWriteFolder_ = folder;
  const QByteArray kept = settings.value(kDockLayoutKey).toByteArray();
  if (!kept.isEmpty() && restoreState(kept)) {
    panelsPlaced_ = settings.value(kPanelsPlacedKey, false).toBool();
  }
  for (QDockWidget* dock : {levelPanel_->Dock(), infoDock_->Dock()}) {
    connect(dock->toggleViewAction(), &QAction::triggered, this, [this] { panelsPlaced_ = true; });
  }
}

void TForm1::ConnectPanels() {
  connect(levelPanel_.get(), &LevelPanel::chosen, this, [this](const LevelThing& thing) {
    Guard([&] { SelectThing(thing); });
    keyboardRoute_->GiveToPictureLater();
  });
  // Searching the tree looks among the items: the rooms are read for it.
  connect(levelPanel_.get(), &LevelPanel::searched, this, [this] {
    Guard([this] {
      if (form_.state().level.roomCount > 0 && !form_.state().rooms) form_.Rooms();
    });
  });
  connect(menus_.get(), &MainMenus::goRoomChosen, this,
          [this] { Guard([this] { GoClick(ThingKind::kRoom); }); });
  connect(menus_.get(), &MainMenus::goItemChosen, this,
          [this] { Guard([this] { GoClick(ThingKind::kItem); }); });
  connect(menus_.get(), &MainMenus::keysChosen, this, [this] { Guard([this] { KeysClick(); }); });
  ConnectPicking();
  ConnectLogicPanels();
}

void TForm1::ConnectPicking() {
  connect(Shape1, &DrawingArea::pointedAt, this,
          [this](QPoint pixel) { Guard([&] { PointAt(pixel); }); });
  connect(Shape1, &DrawingArea::pointerLeft, this, [this] {
    pointedStatus->clear();
    QToolTip::hideText();
  });
  connect(Shape1, &DrawingArea::clicked, this,
          [this](QPoint pixel) { Guard([&] { PickClick(pixel); }); });
  connect(Shape1, &DrawingArea::doubleClicked, this, [this](QPoint pixel) {
    Guard([&] {
      PickClick(pixel);
      GoToSelection();
    });
  });
  connect(Shape1, &DrawingArea::enterKey, this, [this] { Guard([this] { GoToSelection(); }); });
}

QString TForm1::PointAt(QPoint pixel) {
  const QString text =
      QString::fromStdString(PickedDescription(form_.PickAt(pixel.x(), pixel.y())));
  pointedStatus->setText(text);
  if (text.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(QCursor::pos(), text, Shape1);
  }
  return text;
}

void TForm1::PickClick(QPoint pixel) {
  const Picked picked = form_.PickAt(pixel.x(), pixel.y());
  const int32_t selection = picked.hit ? picked.selects : -1;
  selectedThing_ = picked.hit ? ThingOfPicked(picked, form_.state().objects) : std::nullopt;
  if (selectedThing_) ListSelected(*selectedThing_, PickedDescription(picked));
  if (selection != form_.Selection()) {
    form_.SetSelection(selection);
    // The outline drawn or taken away; a problem of the picture was told when it was first drawn.
    form_.RedrawQuietly();
  }
}

void TForm1::GoToSelection() {
  // Showing something else since the click ended its selection.
  if (!selectedThing_ || form_.Selection() < 0) return;
  const LevelThing thing = *selectedThing_;
  form_.GoTo(thing);
  ListSelected(thing);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // A larger window than the usual opens the panels, once.
  if (!panelsPlaced_ && event->size().width() >= kPanelsWidth) {
    panelsPlaced_ = true;
    levelPanel_->Dock()->show();
    infoDock_->Dock()->show();
    resizeDocks({levelPanel_->Dock(), infoDock_->Dock()}, {kLevelPanelWidth, kInfoPanelWidth},
                Qt::Horizontal);
  }
}

void TForm1::KeepPanelLayout() {
  QSettings settings = WindowSettings();
  settings.setValue(kDockLayoutKey, saveState());
  settings.setValue(kPanelsPlacedKey, panelsPlaced_);
}

void TForm1::UpdatePanels() {
  if (!levelPanel_) return;
  const ProgramState& state = form_.state();
  const int32_t meshCount = ComboBox1->count();
  const QString level = QStringLiteral("%1|%2|%3|%4")
                            .arg(infoPanel_->FileName())
                            .arg(meshCount)
                            .arg(state.objects.list.size())
                            .arg(state.level.roomCount);
  const QString key = QStringLiteral("%1|%2").arg(level).arg(state.rooms.has_value());
  if (key != levelTreeKey_) {
    // Another level: nothing of it is selected yet.
    if (!levelTreeKey_.startsWith(level + QLatin1Char('|'))) infoDock_->SetSelected({});
    levelTreeKey_ = key;
    // The rooms' part holds what they hold once they are read (a room or
    // the whole level shown, Go, or a search), their count before.
    levelPanel_->Fill(LevelTree(state.objects, meshCount, state.level.roomCount,
                                state.rooms ? &*state.rooms : nullptr));
  }
  infoDock_->SetLevelCounts(form_.AnythingShown() || meshCount > 0 ? LevelCounts(state, meshCount)
                                                                   : std::vector<CountLine>{});
  // The tree and the Info panel follow a choice made elsewhere (the lists,
  // the browser); what they chose themselves stays selected.
  const std::optional<LevelThing> shown = form_.ShownThing();
  if (shown != lastShown_) {
    lastShown_ = shown;
    if (shown) ListSelected(*shown);
  }
  FollowLogicPanels();
  infoPanel_->SetMeshCaptionsShown(!form_.SceneShown());
  pictureStatus->setText(QString::fromStdString(form_.PictureText()));
}

void TForm1::SelectThing(const LevelThing& thing) {
  form_.ShowThing(thing);
  ListSelected(thing);
}

void TForm1::ListSelected(const LevelThing& thing, const std::string& first) {
  const ProgramState& state = form_.state();
  lastShown_ = form_.ShownThing();
  levelPanel_->Select(thing);
  FollowInLogicPanels(thing);
  std::vector<std::string> lines =
      ThingLines(state.level, state.objects, state.rooms ? &*state.rooms : nullptr, thing);
  if (!first.empty()) lines.insert(lines.begin(), first);
  infoDock_->SetSelected(lines);
}

void TForm1::GoClick(ThingKind kind) {
  if (form_.state().level.roomCount <= 0) return;
  const LevelRooms& rooms = form_.Rooms();
  const std::vector<TreeEntry> places =
      kind == ThingKind::kRoom ? RoomPlaces(rooms) : ItemPlaces(rooms);
  QStringList entries;
  for (const TreeEntry& place : places) entries.append(QString::fromStdString(place.label));
  const int chosen = dialogs_->ChooseFromList(
      this,
      kind == ThingKind::kRoom ? QStringLiteral("Go to a room") : QStringLiteral("Go to an item"),
      entries);
  if (chosen < 0 || static_cast<size_t>(chosen) >= places.size()) return;
  const LevelThing thing = *places[static_cast<size_t>(chosen)].thing;
  keyboardRoute_->GiveToPictureLater();
  form_.GoTo(thing);
  ListSelected(thing);
}

void TForm1::KeysClick() { dialogs_->ShowKeys(this, QString::fromStdString(KeySheetHtml())); }

void TForm1::ShowWritten(const QString& what, const std::vector<std::string>& files) {
  if (!files.empty()) {
    lastWriteFolder_ = QFileInfo(QString::fromStdString(files.front())).path();
    WindowSettings().setValue(kLastWriteFolderKey, lastWriteFolder_);
  }
  statusBar()->showMessage(QString::fromStdString(WrittenText(what.toStdString(), files)),
                           kWrittenMessageMs);
}

}  // namespace facetwell
