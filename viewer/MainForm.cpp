#include "viewer/MainForm.h"

#include <algorithm>

#include "base/Errors.h"
#include "export/ExportFiles.h"
#include "level/LevelReader.h"
#include "level/PaletteLocator.h"
#include "mesh/MeshSelection.h"
#include "render/Fit.h"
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
  meshShown_ = false;
  controls_.SetLabel3(read.fileName);
  controls_.ClearMeshList();
  const bool known = read.version != LevelVersion::Unknown;
  controls_.SetViewControlsEnabled(known);
  if (const auto caption = MeshDataCaption(read)) controls_.SetLabel1(*caption);
  if (const auto caption = PointerCaption(read)) controls_.SetLabel2(*caption);
  controls_.AddMeshItems(MeshItems(read));
  if (known) {
    state_.level = std::move(read.level);
    state_.textures.Reset();
    ++levelSerial_;
  }
  if (read.Complete()) controls_.SelectFirstMesh();
}

void MainForm::ComboBox1Change() {
  meshShown_ = false;
  SelectMesh(controls_.SelectedMeshItem(), state_.level, state_.mesh, controls_);
  meshShown_ = true;
  if (fitEachMesh_) {
    const ViewFit fit = FitView();
    if (fit.scaleIndex) controls_.SetScaleIndexQuietly(*fit.scaleIndex);
    if (fit.distance) controls_.SetDistanceQuietly(*fit.distance);
  }
  DrawCurrentView();
}

void MainForm::DrawCurrentView() {
  if (UsesViewControls(controls_.ViewMode())) SpinEdit1Change();
  if (controls_.ViewMode() == kThreeSidesMode) ComboBox2Change();
}

ViewFit MainForm::FitView() const {
  if (!meshShown_) return {};
  const std::vector<MeshVertex> positions = DrawnPositions(state_.mesh);
  return {FitScaleIndex(positions, controls_.Shape()),
          FitDistance(positions, CurrentViewSettings(), controls_.Shape())};
}

void MainForm::ComboBox2Change() {
  drawn_ = true;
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
  if (settings.viewMode == kTexturedMode) {
    DrawTextured(settings);
    return;
  }
  DrawView3D(state_.mesh, state_.level.LevelPalette, settings, controls_.Shape(), state_.faces,
             controls_.Surface());
}

void MainForm::DrawTextured(const ViewSettings& settings) {
  try {
    state_.textures.Load(state_.level, TextureIndices(state_.mesh));
  } catch (const RunError&) {
    // The textures cannot be had: the picture is the 3D view's, and the
    // message says why.
    ViewSettings asView3D = settings;
    asView3D.viewMode = k3DViewMode;
    try {
      DrawView3D(state_.mesh, state_.level.LevelPalette, asView3D, controls_.Shape(), state_.faces,
                 controls_.Surface());
    } catch (const RunError&) {
      // The 3D view's own error would be shown there; the file's comes first.
    }
    throw;
  }
  const TexturedScene scene{state_.mesh, controls_.SelectedMeshItem(), state_.level.LevelPalette,
                            state_.textures};
  DrawTexturedView(scene, settings, controls_.Shape(), state_.faces, controls_.Surface());
}

void MainForm::ExportShown(const std::string& path, const std::string& name) {
  if (!meshShown_) throw RangeError("no mesh is shown, so there is nothing to export");
  const ExportModel model = MeshModel(state_.mesh, controls_.SelectedMeshItem(), name,
                                      {state_.level, state_.textures});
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
