// The handler chain's ways of finding one's way in a level: what the
// picture shows in words, where the flying eye is, going to a thing of the
// level, and Home.
#include "render/Fit.h"
#include "viewer/MainForm.h"
#include "viewer/Places.h"
#include "viewer/StatusTexts.h"

namespace facetwell {

// Entry 0 of the rooms is the whole level, so sceneEntry_ 4 gives room 3. An object is told by the
// entry last shown, not by what the list has selected now.
std::optional<LevelThing> MainForm::ShownThing() const {
  if (MeshShown()) return LevelThing{ThingKind::kMesh, controls_.SelectedMeshItem()};
  if (ObjectShown()) {
    const bool model = state_.objects.list.at(shownEntry_).kind == ObjectKind::kModel;
    return LevelThing{model ? ThingKind::kModel : ThingKind::kStaticMesh,
                      static_cast<int32_t>(shownEntry_)};
  }
  if (SceneShown()) {
    return sceneEntry_ == 0 ? LevelThing{ThingKind::kLevel, 0}
                            : LevelThing{ThingKind::kRoom, sceneEntry_ - 1};
  }
  return std::nullopt;
}

std::string MainForm::PictureText() const {
  std::string shown;
  if (MeshShown()) shown = Cat("mesh ", controls_.SelectedMeshItem());
  if (ObjectShown()) shown = state_.objects.list.at(shownEntry_).Title();
  if (SceneShown()) shown = sceneEntry_ == 0 ? "the whole level" : Cat("room ", sceneEntry_ - 1);
  // The eye's place is added only where the flying camera makes the picture; "3 sides" does not
  // use it.
  if (Flying() && UsesViewControls(controls_.ViewMode())) {
    shown += Cat("; ", EyeText(camera_, EyeRoom()));
  }
  return shown;
}

std::optional<int32_t> MainForm::EyeRoom() const {
  // Being const, this does not read the rooms itself: until Rooms has kept them there is no
  // answer.
  if (!Flying() || !state_.rooms) return std::nullopt;
  return RoomOfPoint(*state_.rooms, camera_.x, camera_.y, camera_.z, alternates_);
}

// Items and static instances go on to GoTo, which in turn sends meshes, models and static meshes
// back here. No kind may be passed on by both, or the two would call each other without end.
void MainForm::ShowThing(const LevelThing& thing) {
  switch (thing.kind) {
    case ThingKind::kMesh:
      controls_.SelectMeshItem(thing.index);
      ShowSelectedMesh(Framing::kFit);
      return;
    case ThingKind::kModel:
    case ThingKind::kStaticMesh:
      controls_.SelectObjectItem(thing.index);
      ShowSelectedObject(Framing::kFit);
      return;
    case ThingKind::kLevel:
    case ThingKind::kRoom:
      // With roomItemsStart_ at 40, the whole level is entry 40 and room 3 is entry 44.
      controls_.SelectObjectItem(static_cast<int>(roomItemsStart_) +
                                 (thing.kind == ThingKind::kRoom ? 1 + thing.index : 0));
      ShowSelectedObject(Framing::kFit);
      return;
    case ThingKind::kItem:
    case ThingKind::kStaticInstance:
      GoTo(thing);
      return;
  }
}

// The whole level holds everything. A single room holds itself, its static instances and its
// items; any other kind makes the caller show the whole level.
bool MainForm::PictureHolds(const LevelThing& thing) {
  if (!SceneShown()) return false;
  if (sceneEntry_ == 0) return true;
  const int32_t shownRoom = sceneEntry_ - 1;
  switch (thing.kind) {
    case ThingKind::kRoom:
      return thing.index == shownRoom;
    case ThingKind::kStaticInstance:
      return thing.room == shownRoom;
    case ThingKind::kItem: {
      const LevelRooms& rooms = Rooms();
      // An index outside the item list counts as held, so a bad item does not replace the picture.
      if (thing.index < 0 || static_cast<size_t>(thing.index) >= rooms.items.size()) return true;
      const Item& item = rooms.items[static_cast<size_t>(thing.index)];
      // Either the room the item names or the one RoomOfItem finds is enough.
      return item.room == shownRoom || RoomOfItem(rooms, item) == shownRoom;
    }
    default:
      return false;
  }
}

void MainForm::GoTo(const LevelThing& thing) {
  if (thing.kind == ThingKind::kMesh || thing.kind == ThingKind::kModel ||
      thing.kind == ThingKind::kStaticMesh) {
    ShowThing(thing);
    return;
  }
  // The positions are worked out inside the callback because GoToPositions may replace the scene
  // first; computed here, they could come from the old one.
  GoToPositions(thing, [&] { return PositionsOf(Rooms(), state_.scene, state_.flat, thing); });
}

void MainForm::GoToPoint(int32_t x, int32_t y, int32_t z, int32_t room) {
  const LevelRooms& rooms = Rooms();
  // A negative room asks for a search by position, which follows the alternate rooms setting.
  if (room < 0) room = RoomOfPoint(rooms, x, y, z, alternates_).value_or(-1);
  // Outside every room the whole level holds it.
  const LevelThing holder = room >= 0 ? LevelThing{ThingKind::kRoom, room} : LevelThing{};
  GoToPositions(holder, [&] {
    return PositionsAround(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  });
}

// The order matters: show a picture that holds the target, ask for its positions, set camera,
// centre and scale, remember them as home, then draw. An error from a scene that still got shown
// waits until the end.
void MainForm::GoToPositions(const LevelThing& holder,
                             const std::function<std::vector<ObjectVertex>()>& positionsOf) {
  // Reading the rooms first lets their error come out before the selection or the view has
  // changed.
  Rooms();
  // A damaged room, or a static mesh that fails, is told of once the view is there.
  std::optional<RunError> problem;
  if (!PictureHolds(holder)) {
    controls_.SelectObjectItem(static_cast<int>(roomItemsStart_));
    try {
      ShowSelectedObject(Framing::kFit);
    } catch (const RunError& error) {
      // With no scene on show there is nothing to frame, so the error leaves at once.
      if (!SceneShown()) throw;
      problem = error;
    }
  }
  const std::vector<ObjectVertex> positions = positionsOf();
  // Without positions the camera, centre and home stay as they were, and nothing is redrawn here.
  if (!positions.empty()) {
    camera_ = FrameFromAbove(positions, controls_.Shape(), controls_.Zoom());
    centre_ = BoxCentre(positions);
    // When no scale fits, the control keeps its present one.
    if (const std::optional<int> scale =
            FitScaleIndex(positions, controls_.Shape(), kFitMargin, centre_)) {
      controls_.SetScaleIndexQuietly(*scale);
    }
    RememberHome();
    // What the picture lacks was told when it was shown: going somewhere in
    // it does not tell it again.
    RedrawQuietly();
  }
  if (problem) Raise(*problem);
}

// Both the flying eye and the controls' values are kept, so Home works in whichever view mode is
// current when it is called.
void MainForm::RememberHome() {
  home_ = ViewHome{camera_,
                   centre_,
                   controls_.ScaleIndex(),
                   {controls_.AngleX(), controls_.AngleY(), controls_.AngleZ()},
                   controls_.Distance(),
                   controls_.Zoom()};
}

void MainForm::GoHome() {
  if (!home_ || !AnythingShown()) return;
  camera_ = home_->camera;
  centre_ = home_->centre;
  // The quiet setters put all the values back before the single redraw at the end.
  controls_.SetScaleIndexQuietly(home_->scaleIndex);
  controls_.SetAnglesQuietly(home_->angles[0], home_->angles[1], home_->angles[2]);
  controls_.SetDistanceQuietly(home_->distance);
  controls_.SetZoomQuietly(home_->zoom);
  RedrawQuietly();
}

}  // namespace facetwell
