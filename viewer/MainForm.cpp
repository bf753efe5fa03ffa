#include "viewer/MainForm.h"

#include <algorithm>

#include "base/Errors.h"
#include "level/LevelReader.h"
#include "mesh/MeshSelection.h"
#include "render/ThreeSideView.h"
#include "render/View3D.h"

namespace facetwell {

std::string DesignFileName(const std::string& fileName) {
  std::string name = fileName;
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

void MainForm::OpenLevel(const std::string& fileName) {
  LoadLevel(fileName);
  if (controls_.MeshListEnabled()) ComboBox1Change();
}

void MainForm::OpenLevel(const std::string& fileName, ByteSource& source) {
  controls_.SetLabel3(fileName);
  ReadFrom(fileName, source);
  if (controls_.MeshListEnabled()) ComboBox1Change();
}

LevelVersion MainForm::LoadLevel(const std::string& fileName) {
  controls_.SetLabel3(fileName);
  FileByteSource source(fileName);
  return ReadFrom(fileName, source);
}

LevelVersion MainForm::ReadFrom(const std::string& fileName, ByteSource& source) {
  meshShown_ = false;
  auto locate = [this](const std::string& name, int32_t size) {
    return PhdTubPaletteOffset(DesignFileName(name), size, state_.TitleVariant, question_);
  };
  return ReadLevel(source, fileName, state_.level, controls_, locate);
}

void MainForm::ComboBox1Change() {
  meshShown_ = false;
  SelectMesh(controls_.SelectedMeshItem(), state_.level, state_.mesh, controls_);
  meshShown_ = true;
  if (controls_.ViewMode() == 1) SpinEdit1Change();
  if (controls_.ViewMode() == 0) ComboBox2Change();
}

void MainForm::ComboBox2Change() {
  drawn_ = true;
  DrawThreeSideView(state_.mesh, controls_.ScaleIndex(), controls_.Shape(), state_.faces,
                    controls_.Surface());
}

void MainForm::SpinEdit1Change() {
  drawn_ = true;
  const ViewSettings settings{controls_.SpinValue(1), controls_.SpinValue(2),
                              controls_.SpinValue(3), controls_.SpinValue(4), controls_.ViewMode()};
  DrawView3D(state_.mesh, state_.level.LevelPalette, settings, controls_.Shape(), state_.faces,
             controls_.Surface());
}

void MainForm::RedrawQuietly() {
  if (!drawn_) {
    controls_.Surface().RepaintShape();
    return;
  }
  try {
    if (controls_.ViewMode() == 1) SpinEdit1Change();
    if (controls_.ViewMode() == 0) ComboBox2Change();
  } catch (const RunError&) {
    // Shown when it first arose; the area keeps what was drawn up to the error.
  }
}

}  // namespace facetwell
