#include "viewer/MainForm.h"

#include <algorithm>

#include "base/Errors.h"
#include "export/ExportFiles.h"
#include "level/LevelReader.h"
#include "level/PaletteLocator.h"
#include "mesh/MeshSelection.h"
#include "mesh/ObjectListing.h"
#include "render/Fit.h"
#include "render/ObjectView.h"
#include "render/Scale.h"
#include "render/TexturedView.h"
#include "render/ThreeSideView.h"
#include "render/View3D.h"
#include "viewer/ViewModes.h"

namespace facetwell {

std::string DesignFileName(const std::string& fileName) {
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
  ComboBox1Change();
}

LevelRead MainForm::ReadLevel(const std::string& fileName,
                              const std::shared_ptr<const ByteOrigin>& origin) {
  auto locate = [this](const std::string& name, int32_t size) {
    return PhdTubPaletteOffset(DesignFileName(name), size, question_);
  };
  return facetwell::ReadLevel(fileName, origin, locate);
}

void MainForm::ShowLevel(LevelRead&& read) {
  shown_ = Shown::kNothing;
  controls_.SetLabel3(read.fileName);
  controls_.ClearMeshList();
  controls_.SetObjectItems({}, "");
  const bool known = read.version != LevelVersion::Unknown;
  controls_.SetViewControlsEnabled(known);
  if (const auto caption = MeshDataCaption(read)) controls_.SetLabel1(*caption);
  if (const auto caption = PointerCaption(read)) controls_.SetLabel2(*caption);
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

void MainForm::ComboBox1Change() {
  shown_ = Shown::kNothing;
  controls_.ClearObjectSelection();
  SelectMesh(controls_.SelectedMeshItem(), state_.level, state_.mesh, controls_);
  shown_ = Shown::kMesh;
  if (fitEachMesh_) ApplyFit();
  DrawCurrentView();
}

void MainForm::ComboBox4Change() {
  shown_ = Shown::kNothing;
  controls_.SetInfoLines({});
  const int selected = controls_.SelectedObjectItem();
  const auto& list = state_.objects.list;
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

void MainForm::DrawCurrentView() {
  if (UsesViewControls(controls_.ViewMode())) SpinEdit1Change();
  if (controls_.ViewMode() == kThreeSidesMode) ComboBox2Change();
}

ViewFit MainForm::FitView() const {
  if (ObjectShown()) {
    const std::vector<ObjectVertex> positions = DrawnPositions(GeometryOf(state_.object));
    return {FitObjectScaleIndex(positions, controls_.Shape()),
            FitObjectDistance(positions, CurrentViewSettings(), controls_.Shape())};
  }
  if (!MeshShown()) return {};
  const std::vector<MeshVertex> positions = DrawnPositions(state_.mesh);
  return {FitScaleIndex(positions, controls_.Shape()),
          FitDistance(positions, CurrentViewSettings(), controls_.Shape())};
}

void MainForm::ComboBox2Change() {
  drawn_ = true;
  if (ObjectShown()) {
    DrawObject(kThreeSidesMode);
    return;
  }
  DrawThreeSideView(state_.mesh, ScaleAt(controls_.ScaleIndex()), controls_.Shape(), state_.faces,
                    controls_.Surface());
}

ViewSettings MainForm::CurrentViewSettings() const {
  return {controls_.SpinValue(1), controls_.SpinValue(2), controls_.SpinValue(3),
          controls_.SpinValue(4), controls_.ViewMode()};
}

void MainForm::SpinEdit1Change() {
  drawn_ = true;
  const ViewSettings settings = CurrentViewSettings();
  if (ObjectShown()) {
    DrawObject(settings.viewMode);
    return;
  }
  if (settings.viewMode == kTexturedMode) {
    DrawTextured(settings);
    return;
  }
  DrawView3D(state_.mesh, state_.level.LevelPalette, settings, controls_.Shape(), state_.faces,
             controls_.Surface());
}

void MainForm::DrawTextured(const ViewSettings& settings) {
  LoadTexturesOrDrawAs3DView(state_.textures, state_.level, TextureIndices(state_.mesh), [&] {
    ViewSettings asView3D = settings;
    asView3D.viewMode = k3DViewMode;
    DrawView3D(state_.mesh, state_.level.LevelPalette, asView3D, controls_.Shape(), state_.faces,
               controls_.Surface());
  });
  const TexturedScene scene{state_.mesh, controls_.SelectedMeshItem(), state_.level.LevelPalette,
                            state_.textures};
  DrawTexturedView(scene, settings, controls_.Shape(), state_.faces, controls_.Surface());
}

void MainForm::DrawObject(int viewMode) {
  const Geometry geometry = GeometryOf(state_.object);
  ObjectViewSettings settings;
  settings.viewMode = viewMode;
  settings.scale = ScaleAt(controls_.ScaleIndex());
  settings.view = CurrentViewSettings();
  settings.palette = &state_.level.LevelPalette;
  settings.textures = &state_.textures;
  if (viewMode == kTexturedMode) {
    LoadTexturesOrDrawAs3DView(state_.textures, state_.level, TextureIndices(geometry), [&] {
      ObjectViewSettings asView3D = settings;
      asView3D.viewMode = k3DViewMode;
      DrawObjectView(geometry, asView3D, controls_.Shape(), state_.faces, controls_.Surface());
    });
  }
  DrawObjectView(geometry, settings, controls_.Shape(), state_.faces, controls_.Surface());
}

void MainForm::ExportShown(const std::string& path, const std::string& name) {
  if (!MeshShown() && !ObjectShown()) {
    throw RangeError("no mesh or object is shown, so there is nothing to export");
  }
  const ExportSource source{state_.level, state_.textures};
  // An object is written with the parts it was assembled from, as it is shown.
  const ExportModel model =
      ObjectShown() ? ObjectModel(state_.object, source)
                    : MeshModel(state_.mesh, controls_.SelectedMeshItem(), name, source);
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
