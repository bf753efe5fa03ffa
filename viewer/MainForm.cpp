#include "viewer/MainForm.h"

#include <algorithm>
#include <filesystem>

#include "base/Errors.h"
#include "export/SceneExport.h"
#include "level/Animations.h"
#include "level/LevelReader.h"
#include "level/ObjectNames.h"
#include "level/PaletteLocator.h"
#include "mesh/MeshSelection.h"
#include "mesh/MeshShape.h"
#include "mesh/ModelPose.h"
#include "mesh/ObjectListing.h"
#include "render/Fit.h"
#include "render/GeometryView.h"
#include "render/Scale.h"
#include "render/View3D.h"
#include "scene/Markers.h"
#include "scene/SceneBuild.h"
#include "viewer/Thumbnails.h"

namespace facetwell {

std::string MeshExportName(const std::string& levelFile, int index) {
  return Cat(std::filesystem::path(levelFile).stem().string(), "-mesh", index);
}

// Gives the name in the form used to look up a palette: "levels/a.phd" becomes "levels\a.phd". The
// file itself is still opened by the name the caller gave.
std::string TableFileName(const std::string& fileName) {
  std::string name = fileName;
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

template <class Use>
auto MainForm::WithShownGeometry(Use&& use) const {
  if (ObjectShown() || SceneShown()) return use(GeometryOf(state_.flat));
  // The mesh as the selection last decoded it, shown or not: its counts say
  // which slots the views read.
  const FlatScene mesh = Flatten(SceneOfMesh(state_.mesh, controls_.SelectedMeshItem()));
  return use(GeometryOf(mesh));
}

void MainForm::Show(Scene scene) {
  state_.picture.Invalidate();
  state_.scene = std::move(scene);
  state_.flat = Flatten(state_.scene, {alternates_});
}

void MainForm::OpenLevel(const std::string& fileName) {
  OpenLevel(fileName, std::make_shared<FileOrigin>(fileName));
}

void MainForm::OpenLevel(const std::string& fileName,
                         const std::shared_ptr<const ByteOrigin>& origin) {
  LevelRead read = ReadLevel(fileName, origin);
  if (read.error) Raise(*read.error);
  if (!KnownVersion(read.version)) throw FileError(UnknownVersionMessage(read));
  const Framing framing = FramingOfFirstMesh();
  ShowLevel(std::move(read));
  // A damaged object section never fails the open: the object list says why
  // it is empty (its note), and the mesh list works as before.
  ShowObjects();
  ShowSelectedMesh(framing);
}

Framing MainForm::FramingOfFirstMesh() const {
  // The controls framed an object, a room or the whole level: about the
  // origin at their distance a mesh would be a dot, or lie out of sight.
  return ObjectShown() || SceneShown() ? Framing::kFit : Framing::kAsSet;
}

LevelRead MainForm::ReadLevel(const std::string& fileName,
                              const std::shared_ptr<const ByteOrigin>& origin) {
  // Passed to the reader so that it can ask where a PHD or TUB palette lies; the answer may depend
  // on question_, which is why it captures this.
  auto locate = [this](const std::string& name, int32_t size) {
    return PhdTubPaletteOffset(TableFileName(name), size, question_);
  };
  return facetwell::ReadLevel(fileName, origin, locate);
}

void MainForm::ShowLevel(LevelRead&& read) {
  shown_ = Shown::kNothing;
  lacking_.reset();
  selection_ = -1;
  state_.picture.Invalidate();
  player_.Clear();
  controls_.ShowFileName(read.fileName);
  controls_.ClearMeshList();
  controls_.SetObjectItems({}, "");
  const bool known = KnownVersion(read.version);
  controls_.SetViewControlsEnabled(known);
  if (const auto caption = MeshDataCaption(read)) controls_.ShowMeshDataSize(*caption);
  if (const auto caption = PointerCaption(read)) controls_.ShowPointerCount(*caption);
  controls_.AddMeshItems(MeshItems(read));
  if (known) {
    state_.level = std::move(read.level);
    state_.textures.Reset();
    ++levelSerial_;
    state_.objects = LevelObjects{};
    state_.assembly.Clear();
    state_.rooms.reset();
    state_.logic.reset();
  }
  if (read.Complete()) controls_.SelectFirstMesh();
}

// The info list's first line for an object the catalogue names, "model 7:
// Wolf (Entity)"; none for one it does not name.
std::vector<std::string> TitleLines(const ObjectEntry& entry) {
  if (!entry.known) return {};
  const std::string_view category = entry.known->category;
  return {Cat(entry.Title(), category.empty() ? "" : Cat(" (", category, ")"))};
}

// Must give the same entries in the same order as ShowObjects appends after the objects, because
// Rooms() writes these labels over them by position.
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
  // The whole level and the rooms follow the objects, by the count the walk
  // found: the rooms themselves are read when first needed, which then marks
  // the damaged ones.
  roomItemsStart_ = items.size();
  if (KnownVersion(state_.level.version) && state_.level.roomCount > 0) {
    items.emplace_back("whole level");
    for (int32_t room = 0; room < state_.level.roomCount; ++room) {
      items.push_back(Cat("room ", room));
    }
  }
  controls_.SetObjectItems(items, problem ? problem->what() : "");
  return problem;
}

// Reads the rooms on the first call and gives the kept ones afterwards. If reading throws, nothing
// is kept and the next call tries again. The reference holds until a new level resets the rooms.
const LevelRooms& MainForm::Rooms() {
  if (!state_.rooms) {
    state_.rooms = ReadRooms(state_.level);
    controls_.RelabelObjectItems(roomItemsStart_, RoomItems(*state_.rooms));
  }
  return *state_.rooms;
}

const LevelLogic& MainForm::Logic() {
  if (!state_.logic) state_.logic = ReadLevelLogic(state_.level, Rooms());
  return *state_.logic;
}

namespace {

bool SameVertex(const ObjectVertex& a, const ObjectVertex& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

bool MainForm::ApplyFit() {
  const ViewFit fit = FitView();
  framedMode_ = controls_.ViewMode();
  bool changed = false;
  if (fit.centre) homeCentre_ = *fit.centre;
  if (fit.centre && !SameVertex(*fit.centre, centre_)) {
    centre_ = *fit.centre;
    changed = true;
  }
  if (fit.scaleIndex && *fit.scaleIndex != controls_.ScaleIndex()) {
    controls_.SetScaleIndexQuietly(*fit.scaleIndex);
    changed = true;
  }
  if (fit.zoom && *fit.zoom != controls_.Zoom()) {
    controls_.SetZoomQuietly(*fit.zoom);
    changed = true;
  }
  if (fit.distance && *fit.distance != controls_.Distance()) {
    controls_.SetDistanceQuietly(*fit.distance);
    changed = true;
  }
  RememberHome();
  return changed;
}

void MainForm::FrameChoice(Framing framing) {
  if (fitEachMesh_ || framing == Framing::kFit) {
    ApplyFit();
  } else {
    centre_ = homeCentre_ = {};
    RememberHome();
  }
}

bool MainForm::KeepFramed() {
  const ViewMode mode = controls_.ViewMode();
  // The 3D modes frame alike; "3 sides" centres the box, the 3D modes the picture.
  const bool sameFraming = UsesScale(mode) == UsesScale(framedMode_) &&
                           UsesViewControls(mode) == UsesViewControls(framedMode_);
  const bool framed = ObjectShown() || SceneShown() || (MeshShown() && fitEachMesh_);
  if (sameFraming || !framed) return false;
  return ApplyFit();
}

// Undoes panning alone. Gives false when the view was not moved, so the caller can skip the
// redraw.
bool MainForm::CentreAgain() {
  if (SameVertex(homeCentre_, centre_)) return false;
  centre_ = homeCentre_;
  return true;
}

// Moves the centre against the drag, so the picture follows the pointer by the same number of
// pixels.
void MainForm::PanView(int across, int down) {
  const ViewMode mode = controls_.ViewMode();
  if (UsesScale(mode)) {
    const SideScale scale = ScaleAt(controls_.ScaleIndex());
    if (scale.divisor == 0 || scale.multiplier == 0) return;
    // Model units per pixel: at a divisor of 4 and a multiplier of 1, a drag of 10 pixels moves
    // the centre by 40 units. The check above keeps a zero multiplier out of the division.
    const double units = static_cast<double>(scale.divisor) / scale.multiplier;
    centre_.x = static_cast<float>(centre_.x - across * units);
    centre_.y = static_cast<float>(centre_.y - down * units);
  } else if (UsesViewControls(mode)) {
    // A pixel at the centre's depth is depth / focal model units across.
    const ViewSettings settings = CurrentViewSettings();
    // At distance 2048 and a focal length of 512 a pixel is 4 units, so 10 pixels move the centre
    // by 40. The distance counts as at least 1, or a drag at 0 would do nothing.
    const double units = std::max(settings.distance, 1) / FocalLength(settings, controls_.Shape());
    // The drag is in the view's axes and the centre in the model's, so the offset is turned back
    // first; its depth of 0 keeps the move across the view.
    const ObjectVertex offset = ViewTurn(settings).Back(-across * units, -down * units, 0);
    centre_ = {centre_.x + offset.x, centre_.y + offset.y, centre_.z + offset.z};
  } else {
    return;
  }
  DrawCurrentView();
}

void MainForm::ShowSelectedMesh(Framing framing) {
  shown_ = Shown::kNothing;
  lacking_.reset();
  selection_ = -1;
  state_.picture.Invalidate();
  player_.Clear();
  controls_.ClearObjectSelection();
  SelectMesh(controls_.SelectedMeshItem(), state_.level, state_.mesh, controls_);
  shown_ = Shown::kMesh;
  FrameChoice(framing);
  DrawCurrentView();
}

void MainForm::ShowSelectedObject(Framing framing) {
  shown_ = Shown::kNothing;
  lacking_.reset();
  selection_ = -1;
  player_.Clear();
  controls_.SetInfoLines({});
  const int selected = controls_.SelectedObjectItem();
  const auto& list = state_.objects.list;
  // The whole level and the rooms come after the objects; choosing one reads
  // the rooms if they are not read yet.
  if (selected >= 0 && static_cast<size_t>(selected) >= roomItemsStart_ &&
      state_.level.roomCount > 0 &&
      static_cast<size_t>(selected) <= roomItemsStart_ + state_.level.roomCount) {
    Rooms();
    ShowSelectedRoom(selected - static_cast<int>(list.size()));
    return;
  }
  if (selected < 0 || static_cast<size_t>(selected) >= list.size()) {
    throw RangeError(Cat("the selected object index is ", selected,
                         selected == -1 ? " (no object is selected)" : "",
                         "; the object list holds ", list.size(), " objects"));
  }
  shownEntry_ = static_cast<size_t>(selected);
  const ObjectEntry& entry = list[shownEntry_];
  // Animations that cannot be read leave the model in its rest pose, shown.
  std::optional<RunError> unread;
  if (entry.kind == ObjectKind::kModel) {
    try {
      player_.Load(ReadAnimations(state_.level, state_.objects, entry));
    } catch (const RunError& error) {
      unread = error;
    }
  }
  Show(SceneOfShown());
  const AssembledObject& object = state_.flat.object;
  ObjectListing listing = ListObject(object, state_.level);
  objectLines_ = std::move(listing.lines);
  objectTitle_ = TitleLines(entry);
  partLines_.clear();
  for (size_t line = 0, part = 0; line < objectLines_.size() && part < object.parts.size();
       ++line) {
    if (objectLines_[line] == PartLine(object.parts[part], static_cast<int32_t>(part))) {
      partLines_.push_back(line);
      ++part;
    }
  }
  if (player_.Empty()) {
    std::vector<std::string> lines = objectTitle_;
    lines.insert(lines.end(), objectLines_.begin(), objectLines_.end());
    controls_.SetInfoLines(std::move(lines));
  } else {
    ListAnimationFrame();
  }
  const ObjectCounts& counts = listing.counts;
  controls_.SetCountLabel(0, counts.vertices);
  controls_.SetCountLabel(1, counts.normals);
  for (size_t kind = 0; kind < counts.faces.size(); ++kind) {
    controls_.SetCountLabel(2 + static_cast<int>(kind), counts.faces[kind]);
  }
  shown_ = Shown::kObject;
  if (turnChosenObjects_) {
    // From its front at three-quarters, as its thumbnail shows it.
    const ViewSettings front = ThumbnailView(GeometryOf(state_.flat), controls_.Shape());
    controls_.SetAnglesQuietly(front.angleX, front.angleY, front.angleZ);
  }
  FrameChoice(framing);
  try {
    DrawCurrentView();
  } catch (const RunError&) {
    // The damaged part's message comes first; the picture shows the parts before it.
    if (!object.error) throw;
  }
  lacking_ = object.error ? object.error : unread;
  if (lacking_) Raise(*lacking_);
}

Scene MainForm::SceneOfShown() {
  const ObjectEntry& entry = state_.objects.list.at(shownEntry_);
  std::optional<ObjectPose> pose;
  if (!player_.Empty() && !player_.ChosenAnimation().damage) {
    pose = PoseAt(player_.Model(), player_.At());
  }
  return SceneOfObject(state_.objects, entry, state_.level, pose ? &*pose : nullptr,
                       &state_.assembly);
}

void MainForm::ListAnimationFrame() {
  const Animation& animation = player_.ChosenAnimation();
  std::vector<std::string> lines = objectTitle_;
  lines.reserve(lines.size() + objectLines_.size() + 2);
  lines.push_back(AnimationRecordLine(animation));
  lines.push_back(animation.damage
                      ? Cat("frame ", player_.At().tick, ": the rest pose (damaged animation)")
                      : Cat("frame ", player_.At().tick));
  const size_t head = lines.size();
  lines.insert(lines.end(), objectLines_.begin(), objectLines_.end());
  const std::vector<ObjectPart>& parts = state_.flat.object.parts;
  for (size_t part = 0; part < partLines_.size() && part < parts.size(); ++part) {
    lines[head + partLines_[part]] = PartLine(parts[part], static_cast<int32_t>(part));
  }
  controls_.SetInfoLines(std::move(lines));
}

void MainForm::ShowAnimationFrame() {
  if (!ObjectShown() || player_.Empty()) return;
  const Animation& animation = player_.ChosenAnimation();
  if (animation.damage) player_.Pause();
  Show(SceneOfShown());
  lacking_ = state_.flat.object.error ? state_.flat.object.error : animation.damage;
  ListAnimationFrame();
  try {
    DrawCurrentView();
  } catch (const RunError&) {
    // A damaged part was told of when the model was chosen; its parts before it are drawn.
    if (!state_.flat.object.error) throw;
  }
  if (animation.damage) Raise(*animation.damage);
}

void MainForm::ListLevel() {
  const LevelRooms& rooms = Rooms();
  const DrawnCounts& counts = state_.flat.counts;
  controls_.SetInfoLines({
      Cat("the whole level: ", counts.rooms, " of ", rooms.rooms.size(), " rooms shown",
          alternates_ ? " (alternate rooms in place of their originals)" : ""),
      Cat(static_cast<int64_t>(state_.flat.object.vertices.size()) - counts.markerVertices,
          " vertices, ", static_cast<int64_t>(state_.flat.object.faces.size()) - counts.markerFaces,
          " faces"),
      Cat(rooms.items.size(), " items: ", counts.items, " models placed, ", counts.sprites,
          " sprites placed, ", counts.itemsOutside, " left out (outside every room)"),
  });
}

void MainForm::BuildScene(int entry) {
  const LevelRooms& rooms = Rooms();
  if (entry == 0) {
    Show(SceneOfLevel(rooms, state_.level, state_.objects));
    ListLevel();
    return;
  }
  const Room& room = rooms.rooms.at(static_cast<size_t>(entry - 1));
  Show(SceneOfRoom(rooms, room, state_.level));
  std::vector<std::string> lines{RoomSummary(room)};
  lines.push_back(Cat("from y ", room.yTop, " to ", room.yBottom, ", ", room.sectorsX, " × ",
                      room.sectorsZ, " sectors, flags ", room.flags,
                      room.alternate >= 0 ? Cat(", alternate room ", room.alternate) : ""));
  for (size_t i = 0; i < room.statics.size(); ++i) {
    const StaticInstance& s = room.statics[i];
    lines.push_back(Cat("instance ", i, ": static ", s.meshId, " at ", s.x, " ", s.y, " ", s.z,
                        ", turned ", s.rotation * 360 / 65536, " degrees"));
  }
  if (room.damage) lines.emplace_back(room.damage->what());
  controls_.SetInfoLines(std::move(lines));
}

void MainForm::ShowSelectedRoom(int entry) {
  shown_ = Shown::kNothing;
  lacking_.reset();
  selection_ = -1;
  const LevelRooms& rooms = Rooms();
  if (entry < 0 || static_cast<size_t>(entry) > rooms.rooms.size()) {
    throw RangeError(Cat("the room entry ", entry, " names no room; the level has ",
                         rooms.rooms.size(), " rooms"));
  }
  BuildScene(entry);
  sceneEntry_ = entry;
  std::optional<RunError> markersProblem;
  try {
    ShowMarkers();
  } catch (const RunError& error) {
    markersProblem = error;
  }
  const AssembledObject& drawn = state_.flat.object;
  std::array<int32_t, 4> kinds{};
  for (const ObjectFace& face : drawn.faces) {
    ++kinds[static_cast<size_t>(face.kind)];
  }
  controls_.SetCountLabel(0, static_cast<int32_t>(drawn.vertices.size()));
  controls_.SetCountLabel(1, 0);
  for (size_t kind = 0; kind < kinds.size(); ++kind) {
    controls_.SetCountLabel(2 + static_cast<int>(kind), kinds[kind]);
  }
  shown_ = Shown::kScene;
  // A room lies far from the level's origin, where a mesh's view starts:
  // every choice of one is framed; and each choice of the whole level starts
  // with its flying camera framing it from above at three-quarters.
  ApplyFit();
  if (Flying()) {
    camera_ = FrameFromAbove(drawn.vertices, controls_.Shape(), controls_.Zoom());
    flightSpeed_ = facetwell::FlightSpeed(drawn.vertices);
    RememberHome();
  }
  // One message for what the picture lacks; the picture shows what was read.
  // A room's own damage comes first, then the sections behind the mesh
  // pointers that cannot be read (before what their absence makes of the
  // instances), then the damaged rooms the whole level leaves out.
  std::optional<RunError> problem = drawn.error;
  if (entry == 0) {
    // The whole level leaves its damaged rooms out: the first is named, the others counted.
    const auto damaged = std::count_if(rooms.rooms.begin(), rooms.rooms.end(),
                                       [](const Room& room) { return room.damage.has_value(); });
    const auto first = std::find_if(rooms.rooms.begin(), rooms.rooms.end(),
                                    [](const Room& room) { return room.damage.has_value(); });
    if (first != rooms.rooms.end()) {
      problem = RunError(
          first->damage->kind(),
          Cat(first->damage->detail(), "; the whole level is shown without room ", first->index,
              damaged > 1 ? Cat(" and ", damaged - 1,
                                damaged == 2 ? " other damaged room" : " other damaged rooms")
                          : std::string()));
    }
  }
  if (rooms.tailError && !EndsAtMeshPointers(state_.level)) {
    problem = RunError(rooms.tailError->kind(),
                       Cat(rooms.tailError->detail(),
                           "; the rooms are shown without their static meshes and items"));
  }
  if (entry > 0 && rooms.rooms[static_cast<size_t>(entry - 1)].damage) {
    problem = rooms.rooms[static_cast<size_t>(entry - 1)].damage;
  }
  lacking_ = problem;
  // The markers' logic that cannot be read is said when nothing the picture lacks is.
  if (!problem) problem = markersProblem;
  try {
    DrawCurrentView();
  } catch (const RunError&) {
    if (!problem) throw;
  }
  if (problem) Raise(*problem);
}

void MainForm::FrameLevel() {
  if (!Flying()) return;
  camera_ = FrameFromAbove(state_.flat.object.vertices, controls_.Shape(), controls_.Zoom());
  RememberHome();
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
    // The scene holds every room: only what its picture draws changes.
    state_.flat = Flatten(state_.scene, {alternates_});
    ListLevel();
    DrawCurrentView();
  }
}

// Light matters to drawing alone, so the scene is not built again.
void MainForm::SetLevelLight(bool on) {
  levelLight_ = on;
  if (SceneShown()) DrawCurrentView();
}

void MainForm::ShowObjectPose(Scene posed) {
  Show(std::move(posed));
  shown_ = Shown::kObject;
  if (fitEachMesh_) ApplyFit();
  const std::optional<RunError> error = state_.flat.object.error;
  lacking_ = error;
  try {
    DrawCurrentView();
  } catch (const RunError&) {
    if (!error) throw;
  }
  if (error) Raise(*error);
}

void MainForm::DrawCurrentView() {
  const ViewMode mode = controls_.ViewMode();
  if (UsesViewControls(mode)) Draw3D();
  if (UsesScale(mode)) DrawThreeSides();
}

// Works out a fit without changing a control; ApplyFit puts it to use. With nothing shown or no
// positions drawn, all its parts are empty and the view stays.
ViewFit MainForm::FitView() const {
  if (!AnythingShown()) return {};
  return WithShownGeometry([&](const Geometry& geometry) {
    const std::vector<ObjectVertex> positions = DrawnPositions(geometry);
    ViewFit fit;
    if (positions.empty()) return fit;
    // The centre of the box; in the 3D modes moved across the view as far as
    // perspective needs to put the picture in the middle.
    fit.centre = BoxCentre(positions);
    // The scale is fitted around the box's centre, so this must come before the 3D fit below may
    // replace fit.centre.
    fit.scaleIndex = FitScaleIndex(positions, controls_.Shape(), kFitMargin, *fit.centre);
    if (const auto view = FitView3D(positions, CurrentViewSettings(), controls_.Shape())) {
      fit.zoom = view->zoom;
      fit.distance = view->distance;
      // Zoom and distance are given in the other modes too, but the centre shifted for perspective
      // is right for the 3D modes alone.
      if (UsesViewControls(controls_.ViewMode())) fit.centre = view->centre;
    }
    return fit;
  });
}

void MainForm::DrawThreeSides() {
  // Set before drawing, so a drawing that fails part-way also counts and RedrawQuietly will repeat
  // it.
  drawn_ = true;
  DrawShown(ViewMode::kThreeSides);
}

// The values are given by position, so their order must match the members of ViewSettings. The
// flying camera is not among them; DrawShown adds it.
ViewSettings MainForm::CurrentViewSettings() const {
  return {controls_.AngleX(),   controls_.AngleY(), controls_.AngleZ(),
          controls_.Distance(), controls_.Zoom(),   centre_};
}

void MainForm::Draw3D() {
  drawn_ = true;
  const ViewMode mode = controls_.ViewMode();
  // If the box holds no 3D mode, the call still goes through, with kNone.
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
  const std::vector<uint16_t> steps = TextureSteps(mode);
  settings.textureSteps = steps;
  if (Flying()) settings.view.camera = &camera_;
  settings.marks.record = &state_.picture;
  WithShownGeometry([&](const Geometry& geometry) {
    const Outline outline = SelectionOutline(geometry);
    if (!outline.parts.empty() || !outline.sprites.empty()) settings.marks.outline = &outline;
    DrawGeometry(geometry, settings, controls_.Shape(), state_.faces, controls_.Surface());
  });
}

Outline MainForm::SelectionOutline(const Geometry& geometry) const {
  Outline outline;
  if (selection_ < 0) return outline;
  // A mesh's scene is made anew for each picture: its one node.
  const Scene* scene = MeshShown() ? nullptr : &state_.scene;
  auto selected = [&](int32_t node) {
    if (node == selection_) return true;
    if (scene == nullptr || static_cast<size_t>(selection_) >= scene->nodes.size() ||
        scene->nodes[static_cast<size_t>(selection_)].kind != NodeKind::kItem) {
      return false;
    }
    // An item is outlined with its model's parts, which stand under it.
    for (int32_t at = node; at >= 0 && static_cast<size_t>(at) < scene->nodes.size();
         at = scene->nodes[static_cast<size_t>(at)].parent) {
      if (at == selection_) return true;
      if (scene->nodes[static_cast<size_t>(at)].parent >= at) break;
    }
    return false;
  };
  for (size_t p = 0; p < geometry.parts.size(); ++p) {
    if (selected(geometry.parts[p].node)) outline.parts.push_back(static_cast<int32_t>(p));
  }
  for (size_t s = 0; s < geometry.sprites.size(); ++s) {
    if (geometry.sprites[s].node == selection_) outline.sprites.push_back(static_cast<int32_t>(s));
  }
  return outline;
}

Picked MainForm::PickAt(int32_t x, int32_t y) const {
  if (!AnythingShown()) return {};
  std::optional<ObjectKind> shownObject;
  if (ObjectShown()) shownObject = state_.objects.list.at(shownEntry_).kind;
  if (MeshShown()) {
    const Scene mesh = SceneOfMesh(state_.mesh, controls_.SelectedMeshItem());
    const FlatScene flat = Flatten(mesh);
    const Geometry geometry = GeometryOf(flat);
    return PickedOf(HitAt(state_.picture, geometry, x, y),
                    {mesh, geometry, state_.level.version, shownObject});
  }
  const Geometry geometry = GeometryOf(state_.flat);
  return PickedOf(HitAt(state_.picture, geometry, x, y),
                  {state_.scene, geometry, state_.level.version, shownObject});
}

void MainForm::ExportShown(const std::string& path, const std::string& name, double scale) {
  if (!AnythingShown()) {
    throw RangeError("no mesh or object is shown, so there is nothing to export");
  }
  const ExportSource source{state_.level, state_.textures, scale};
  std::optional<MissingTextures> problem;
  std::optional<RunError> lacks = lacking_;
  if (MeshShown()) {
    problem = ExportScene(SceneOfMesh(state_.mesh, controls_.SelectedMeshItem()), name, source,
                          nullptr, path);
  } else {
    // What is shown, as it is shown: an object in the pose of the picture.
    const ModelAnimations* animations =
        ObjectShown() && !player_.Empty() ? &player_.Model() : nullptr;
    if (!lacks) lacks = AnimationsLeftOut(path, animations);
    // An object by its name where the catalogue has one: "model 7: Wolf".
    const std::string name =
        ObjectShown() ? state_.objects.list.at(shownEntry_).Title() : state_.scene.name;
    // The whole level's file carries what its items, lights and cameras say.
    ExportSource level = source;
    if (SceneShown() && !state_.scene.portalRooms.empty()) {
      level.rooms = &Rooms();
      level.logic = &Logic();
    }
    // The level's lights and cameras go into the file as what they are: the
    // markers that show them in the picture stay out of it.
    if (markers_.Any()) {
      Scene unmarked = state_.scene;
      RemoveMarkers(unmarked);
      problem = ExportScene(unmarked, name, level, animations, path);
    } else {
      problem = ExportScene(state_.scene, name, level, animations, path);
    }
  }
  // The file holds what the picture shows; what that lacks is said once it is written.
  if (const auto without = WrittenWithout(path, lacks, problem ? &problem->message : nullptr))
    Raise(*without);
}

// For repaints the user did not ask for. Before the first drawing the area is just repainted;
// later the view is drawn again and a RunError is swallowed, while other exceptions pass through.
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
