#include "viewer/MainForm.h"

#include <algorithm>

#include "base/Errors.h"
#include "export/ExportFiles.h"
#include "level/LevelReader.h"
#include "level/PaletteLocator.h"
#include "mesh/MeshSelection.h"
#include "mesh/MeshShape.h"
#include "mesh/ObjectListing.h"
#include "render/Fit.h"
#include "render/GeometryView.h"
#include "render/Scale.h"
#include "render/View3D.h"

namespace facetwell {

std::string TableFileName(const std::string& fileName) {
  std::string name = fileName;
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

void MainForm::OpenLevel(const std::string& fileName) {
  OpenLevel(fileName, std::make_shared<FileOrigin>(fileName));
}

void MainForm::OpenLevel(const std::string& fileName,
                         const std::shared_ptr<const ByteOrigin>& origin) {
  LevelRead read = ReadLevel(fileName, origin);
  if (read.error) Raise(*read.error);
  if (read.version == LevelVersion::Unknown) throw FileError(UnknownVersionMessage(read));
  ShowLevel(std::move(read));
  // A damaged object section never fails the open: the object list says why
  // it is empty (its note), and the mesh list works as before.
  ShowObjects();
  ShowSelectedMesh();
}

LevelRead MainForm::ReadLevel(const std::string& fileName,
                              const std::shared_ptr<const ByteOrigin>& origin) {
  auto locate = [this](const std::string& name, int32_t size) {
    return PhdTubPaletteOffset(TableFileName(name), size, question_);
  };
  return facetwell::ReadLevel(fileName, origin, locate);
}

void MainForm::ShowLevel(LevelRead&& read) {
  shown_ = Shown::kNothing;
  controls_.ShowFileName(read.fileName);
  controls_.ClearMeshList();
  controls_.SetObjectItems({}, "");
  const bool known = read.version != LevelVersion::Unknown;
  controls_.SetViewControlsEnabled(known);
  if (const auto caption = MeshDataCaption(read)) controls_.ShowMeshDataSize(*caption);
  if (const auto caption = PointerCaption(read)) controls_.ShowPointerCount(*caption);
  controls_.AddMeshItems(MeshItems(read));
  if (known) {
    state_.level = std::move(read.level);
    state_.textures.Reset();
    ++levelSerial_;
    state_.objects = LevelObjects{};
    state_.rooms.reset();
  }
  if (read.Complete()) controls_.SelectFirstMesh();
}

std::vector<std::string> RoomItems(const LevelRooms& rooms) {
  std::vector<std::string> items;
  items.reserve(rooms.rooms.size() + 1);
  items.emplace_back("whole level");
  for (const Room& room : rooms.rooms) {
    items.push_back(Cat("room ", room.index, room.damage ? ": damaged" : ""));
  }
  return items;
}

std::optional<RunError> MainForm::ShowObjects() {
  state_.objects = LevelObjects{};
  std::optional<RunError> problem;
  try {
    state_.objects = ReadObjects(state_.level);
  } catch (const RunError& error) {
    if (!EndsAtMeshPointers(state_.level)) {
      problem = RunError(error.kind(), Cat("the object list stays empty: ", error.detail()));
    }
  }
  std::vector<std::string> items;
  items.reserve(state_.objects.list.size());
  for (const ObjectEntry& entry : state_.objects.list) items.push_back(entry.label);
  // The rooms follow the objects; a level whose rooms cannot be read lists none.
  try {
    if (state_.level.version != LevelVersion::Unknown && state_.level.roomCount > 0) {
      const std::vector<std::string> rooms = RoomItems(Rooms());
      items.insert(items.end(), rooms.begin(), rooms.end());
    }
  } catch (const RunError&) {
    state_.rooms.reset();
  }
  controls_.SetObjectItems(items, problem ? problem->what() : "");
  return problem;
}

const LevelRooms& MainForm::Rooms() {
  if (!state_.rooms) state_.rooms = ReadRooms(state_.level);
  return *state_.rooms;
}

void MainForm::ApplyFit() {
  const ViewFit fit = FitView();
  if (fit.scaleIndex) controls_.SetScaleIndexQuietly(*fit.scaleIndex);
  if (fit.distance) controls_.SetDistanceQuietly(*fit.distance);
}

void MainForm::ShowSelectedMesh() {
  shown_ = Shown::kNothing;
  controls_.ClearObjectSelection();
  SelectMesh(controls_.SelectedMeshItem(), state_.level, state_.mesh, controls_);
  shown_ = Shown::kMesh;
  if (fitEachMesh_) ApplyFit();
  DrawCurrentView();
}

void MainForm::ShowSelectedObject() {
  shown_ = Shown::kNothing;
  controls_.SetInfoLines({});
  const int selected = controls_.SelectedObjectItem();
  const auto& list = state_.objects.list;
  if (selected >= 0 && static_cast<size_t>(selected) >= list.size() && state_.rooms &&
      static_cast<size_t>(selected) <= list.size() + state_.rooms->rooms.size()) {
    ShowSelectedRoom(selected - static_cast<int>(list.size()));
    return;
  }
  if (selected < 0 || static_cast<size_t>(selected) >= list.size()) {
    throw RangeError(Cat("the selected object index is ", selected,
                         selected == -1 ? " (no object is selected)" : "",
                         "; the object list holds ", list.size(), " objects"));
  }
  state_.object = AssembleObject(state_.objects, list[static_cast<size_t>(selected)], state_.level);
  ObjectListing listing = ListObject(state_.object, state_.level);
  controls_.SetInfoLines(std::move(listing.lines));
  const ObjectCounts& counts = listing.counts;
  controls_.SetCountLabel(0, counts.vertices);
  controls_.SetCountLabel(1, counts.normals);
  for (size_t kind = 0; kind < counts.faces.size(); ++kind) {
    controls_.SetCountLabel(2 + static_cast<int>(kind), counts.faces[kind]);
  }
  shown_ = Shown::kObject;
  if (fitEachMesh_) ApplyFit();
  try {
    DrawCurrentView();
  } catch (const RunError&) {
    // The damaged part's message comes first; the picture shows the parts before it.
    if (!state_.object.error) throw;
  }
  if (state_.object.error) Raise(*state_.object.error);
}

void MainForm::BuildScene(int entry) {
  const LevelRooms& rooms = Rooms();
  if (entry == 0) {
    LevelGeometry whole = BuildLevelGeometry(rooms, state_.level, state_.objects, alternates_);
    state_.scene = std::move(whole.geometry);
    size_t faces = state_.scene.object.faces.size();
    controls_.SetInfoLines({
        Cat("the whole level: ", whole.rooms, " of ", rooms.rooms.size(), " rooms shown",
            alternates_ ? " (alternate rooms in place of their originals)" : ""),
        Cat(state_.scene.object.vertices.size(), " vertices, ", faces, " faces"),
        Cat(rooms.items.size(), " items: ", whole.items, " placed, ", whole.itemsOutside,
            " left out (outside every room), ", whole.sprites, " sprites left out"),
    });
    return;
  }
  const Room& room = rooms.rooms.at(static_cast<size_t>(entry - 1));
  state_.scene = BuildRoomGeometry(rooms, room, state_.level);
  std::vector<std::string> lines{RoomSummary(room)};
  lines.push_back(Cat("from y ", room.yTop, " to ", room.yBottom, ", ", room.sectorsX, " × ",
                      room.sectorsZ, " sectors, flags ", room.flags,
                      room.alternate >= 0 ? Cat(", alternate room ", room.alternate) : ""));
  for (size_t i = 0; i < room.statics.size(); ++i) {
    const StaticInstance& s = room.statics[i];
    lines.push_back(Cat("instance ", i, ": static ", s.meshId, " at ", s.x, " ", s.y, " ", s.z,
                        ", turned ", s.rotation * 360 / 65536, " degrees"));
  }
  if (room.damage) lines.push_back(room.damage->what());
  controls_.SetInfoLines(std::move(lines));
}

void MainForm::ShowSelectedRoom(int entry) {
  shown_ = Shown::kNothing;
  const LevelRooms& rooms = Rooms();
  if (entry < 0 || static_cast<size_t>(entry) > rooms.rooms.size()) {
    throw RangeError(Cat("the room entry ", entry, " names no room; the level has ",
                         rooms.rooms.size(), " rooms"));
  }
  BuildScene(entry);
  sceneEntry_ = entry;
  // Each choice of the whole level starts framed from above at three-quarters.
  if (entry == 0) camera_ = FrameFromAbove(state_.scene.object.vertices, controls_.Shape());
  std::array<int32_t, 4> kinds{};
  for (const ObjectFace& face : state_.scene.object.faces) {
    ++kinds[static_cast<size_t>(face.kind)];
  }
  controls_.SetCountLabel(0, static_cast<int32_t>(state_.scene.object.vertices.size()));
  controls_.SetCountLabel(1, 0);
  for (size_t kind = 0; kind < kinds.size(); ++kind) {
    controls_.SetCountLabel(2 + static_cast<int>(kind), kinds[kind]);
  }
  shown_ = Shown::kScene;
  if (fitEachMesh_) ApplyFit();
  // A damaged room gives its one message; the picture shows what was read.
  const std::optional<RunError> problem =
      entry > 0 && rooms.rooms[static_cast<size_t>(entry - 1)].damage
          ? rooms.rooms[static_cast<size_t>(entry - 1)].damage
          : state_.scene.object.error;
  try {
    DrawCurrentView();
  } catch (const RunError&) {
    if (!problem) throw;
  }
  if (problem) Raise(*problem);
}

void MainForm::FrameLevel() {
  if (!Flying()) return;
  camera_ = FrameFromAbove(state_.scene.object.vertices, controls_.Shape());
  DrawCurrentView();
}

void MainForm::Fly(double forward, double right, double up) {
  if (!Flying()) return;
  FlyBy(camera_, forward, right, up);
  DrawCurrentView();
}

void MainForm::TurnFlight(double yaw, double pitch) {
  if (!Flying()) return;
  TurnCamera(camera_, yaw, pitch);
  DrawCurrentView();
}

void MainForm::SetShowAlternates(bool on) {
  alternates_ = on;
  if (SceneShown() && sceneEntry_ == 0) {
    BuildScene(0);
    DrawCurrentView();
  }
}

void MainForm::SetLevelLight(bool on) {
  levelLight_ = on;
  if (SceneShown()) DrawCurrentView();
}

void MainForm::ShowObjectPose(AssembledObject posed) {
  state_.object = std::move(posed);
  shown_ = Shown::kObject;
  if (fitEachMesh_) ApplyFit();
  try {
    DrawCurrentView();
  } catch (const RunError&) {
    if (!state_.object.error) throw;
  }
  if (state_.object.error) Raise(*state_.object.error);
}

void MainForm::DrawCurrentView() {
  const ViewMode mode = controls_.ViewMode();
  if (UsesViewControls(mode)) Draw3D();
  if (UsesScale(mode)) DrawThreeSides();
}

template <class Use>
auto MainForm::WithShownGeometry(Use&& use) const {
  if (ObjectShown()) return use(GeometryOf(state_.object));
  if (SceneShown()) return use(GeometryOf(state_.scene));
  // The mesh as the selection last decoded it, shown or not: its counts say
  // which slots the views read.
  const MeshShape shape = ShapeOfMesh(state_.mesh, controls_.SelectedMeshItem());
  return use(GeometryOf(shape));
}

ViewFit MainForm::FitView() const {
  if (!AnythingShown()) return {};
  return WithShownGeometry([&](const Geometry& geometry) {
    const std::vector<ObjectVertex> positions = DrawnPositions(geometry);
    return ViewFit{FitScaleIndex(positions, controls_.Shape()),
                   FitDistance(positions, CurrentViewSettings(), controls_.Shape())};
  });
}

void MainForm::DrawThreeSides() {
  drawn_ = true;
  DrawShown(ViewMode::kThreeSides);
}

ViewSettings MainForm::CurrentViewSettings() const {
  return {controls_.AngleX(), controls_.AngleY(), controls_.AngleZ(), controls_.Distance()};
}

void MainForm::Draw3D() {
  drawn_ = true;
  const ViewMode mode = controls_.ViewMode();
  DrawShown(UsesViewControls(mode) ? mode : ViewMode::kNone);
}

void MainForm::DrawShown(ViewMode mode) {
  DrawSettings settings;
  settings.mode = mode;
  settings.scale = ScaleAt(controls_.ScaleIndex());
  settings.view = CurrentViewSettings();
  settings.palette = &state_.level.LevelPalette;
  settings.textures = &state_.textures;
  settings.level = &state_.level;
  settings.levelLight = levelLight_;
  if (Flying()) settings.view.camera = &camera_;
  WithShownGeometry([&](const Geometry& geometry) {
    DrawGeometry(geometry, settings, controls_.Shape(), state_.faces, controls_.Surface());
  });
}

void MainForm::ExportShown(const std::string& path, const std::string& name) {
  if (!AnythingShown()) {
    throw RangeError("no mesh or object is shown, so there is nothing to export");
  }
  const ExportSource source{state_.level, state_.textures};
  // An object is written with the parts it was assembled from, as it is shown.
  const ExportModel model = WithShownGeometry([&](const Geometry& geometry) {
    return ExportModelOf(geometry,
                         ObjectShown()  ? state_.object.name
                         : SceneShown() ? state_.scene.object.name
                                        : name,
                         source);
  });
  ExportFile(model, path);
  if (model.textureProblem) Raise(*model.textureProblem);
}

void MainForm::RedrawQuietly() {
  if (!drawn_) {
    controls_.Surface().RepaintShape();
    return;
  }
  try {
    DrawCurrentView();
  } catch (const RunError&) {
    // Shown when it first arose; the area keeps what was drawn up to the error.
  }
}

}  // namespace facetwell
