// The main window's panels of the level's logic: created beside the Level
// panel, filled when one is first shown (the logic is read then, once per
// level), their rows and links selecting or flying to what they name, and
// the markers picked in the picture choosing their rows.
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMetaObject>
#include <QStringList>

#include "app/KeyboardRoute.h"
#include "app/LevelPanel.h"
#include "app/LogicPanels.h"
#include "app/MainMenus.h"
#include "app/TForm1.h"

namespace facetwell {

void TForm1::CreateLogicPanels() {
  logicPanels_ = std::make_unique<LogicPanels>(
      *this, levelPanel_->Dock(), [this](const std::function<void()>& handler) { Guard(handler); });
  for (QDockWidget* dock : logicPanels_->Docks()) {
    menus_->PanelsMenu()->addAction(dock->toggleViewAction());
  }
}

void TForm1::ConnectLogicPanels() {
  connect(logicPanels_.get(), &LogicPanels::shown, this,
          [this] { Guard([this] { FillLogicPanels(); }); });
  connect(logicPanels_.get(), &LogicPanels::chosen, this,
          [this](const LogicTarget& target) { Guard([&] { ChooseLogicTarget(target, false); }); });
  connect(logicPanels_.get(), &LogicPanels::flown, this,
          [this](const LogicTarget& target) { Guard([&] { ChooseLogicTarget(target, true); }); });
  // A marker clicked in the picture is chosen in its panel, once the panels were filled.
  connect(this, &TForm1::markerPicked, this,
          [this](const Marker& marker) { Guard([&] { logicPanels_->Follow(marker); }); });
}

void TForm1::FillLogicPanels() {
  const uint64_t level = form_.LevelSerial();
  // Read once per level: a read that failed was told and is not tried again.
  if (logicLevel_ == level) return;
  logicLevel_ = level;
  logicPanels_->Clear();
  if (form_.state().level.roomCount <= 0) return;
  const LevelRooms& rooms = form_.Rooms();
  const LevelLogic& logic = form_.Logic();
  logicPanels_->Fill(rooms, logic);
  // What the reader found wrong is told once, in one message; the rest shows.
  if (!logic.damage.empty()) {
    QStringList damage;
    for (const RunError& error : logic.damage) damage.append(QString::fromStdString(error.what()));
    ShowError(damage.join(QLatin1Char('\n')));
  }
}

void TForm1::FollowLogicPanels() {
  if (!logicPanels_ || logicLevel_ == form_.LevelSerial()) return;
  // Another level: what the panels held was the last one's.
  logicPanels_->Clear();
  logicLevel_ = 0;
  if (logicPanels_->AnyVisible()) {
    QMetaObject::invokeMethod(
        this, [this] { Guard([this] { FillLogicPanels(); }); }, Qt::QueuedConnection);
  }
}

void TForm1::FollowInLogicPanels(const LevelThing& thing) {
  if (!logicPanels_) return;
  if (thing.kind == ThingKind::kItem) logicPanels_->Follow({LogicTarget::Kind::kItem, thing.index});
  if (thing.kind == ThingKind::kRoom) logicPanels_->Follow({LogicTarget::Kind::kRoom, thing.index});
}

void TForm1::OutlineThing(const LevelThing& thing) {
  int32_t node = -1;
  if (form_.SceneShown()) {
    const std::vector<SceneNode>& nodes = form_.state().scene.nodes;
    for (size_t n = 0; n < nodes.size() && node < 0; ++n) {
      const SceneNode& candidate = nodes[n];
      const bool match =
          thing.kind == ThingKind::kItem
              ? candidate.item == thing.index &&
                    (candidate.kind == NodeKind::kItem || candidate.kind == NodeKind::kSprite)
              : candidate.kind == NodeKind::kRoom && candidate.index == thing.index;
      if (match) node = static_cast<int32_t>(n);
    }
  }
  if (node != form_.Selection()) {
    form_.SetSelection(node);
    form_.RedrawQuietly();
  }
}

void TForm1::ChooseLogicTarget(const LogicTarget& target, bool fly) {
  keyboardRoute_->GiveToPictureLater();
  if (target.kind == LogicTarget::Kind::kPlace) {
    form_.GoToPoint(target.place[0], target.place[1], target.place[2], target.room);
    return;
  }
  if (target.kind != LogicTarget::Kind::kItem && target.kind != LogicTarget::Kind::kRoom) return;
  const LevelThing thing{
      target.kind == LogicTarget::Kind::kItem ? ThingKind::kItem : ThingKind::kRoom, target.index};
  if (fly) form_.GoTo(thing);
  selectedThing_ = thing;
  OutlineThing(thing);
  ListSelected(thing);
}

}  // namespace facetwell
