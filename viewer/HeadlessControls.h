// The main window's controls as plain fields, starting from their design-time
// state: what the command-line tool and tests drive the handler chain with
// when there is no window.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "viewer/FormControls.h"

namespace facetwell {

class HeadlessControls : public FormControls {
 public:
  explicit HeadlessControls(Canvas& canvas) : canvas_(canvas) {}

  std::string label3 = "Filename";
  std::string label1 = "Meshdata";
  std::string label2 = "Meshpointer";
  // `Label4` to `Label9`.
  std::array<std::string, 6> countLabels = {"vertex", "normal", "rect1", "tri1", "rect2", "tri2"};
  std::vector<std::string> meshItems;  // `ComboBox1`
  int meshSelected = -1;
  std::vector<std::string> objectItems;  // `ComboBox4`
  int objectSelected = -1;
  std::string objectNote;
  bool viewControlsEnabled = false;
  std::vector<std::string> infoLines;                               // `ListBox2`
  facetwell::ViewMode viewMode = facetwell::ViewMode::kThreeSides;  // `ComboBox3`
  int scaleIndex = 0;                                               // `ComboBox2`
  std::array<int32_t, 4> spins = {0, 0, 0, 200};
  ShapeBounds shape;

  void ClearMeshList() override {
    meshItems.clear();
    meshSelected = -1;
  }
  void SetViewControlsEnabled(bool enabled) override { viewControlsEnabled = enabled; }
  void SetLabel1(const std::string& caption) override { label1 = caption; }
  void SetLabel2(const std::string& caption) override { label2 = caption; }
  void AddMeshItems(std::span<const std::string> items) override {
    meshItems.insert(meshItems.end(), items.begin(), items.end());
  }
  void SelectFirstMesh() override { meshSelected = meshItems.empty() ? -1 : 0; }
  void SetObjectItems(std::span<const std::string> items, const std::string& note) override {
    objectItems.assign(items.begin(), items.end());
    objectSelected = -1;
    objectNote = note;
  }
  int SelectedObjectItem() const override { return objectSelected; }
  void ClearObjectSelection() override { objectSelected = -1; }
  void SetInfoLines(std::vector<std::string> lines) override { infoLines = std::move(lines); }
  void SetCountLabel(int section, int32_t count) override {
    countLabels[section] = std::to_string(count);
  }
  void SetLabel3(const std::string& caption) override { label3 = caption; }
  int SelectedMeshItem() const override { return meshSelected; }
  bool MeshListEnabled() const override { return viewControlsEnabled; }
  facetwell::ViewMode ViewMode() const override { return viewMode; }
  int ScaleIndex() const override { return scaleIndex; }
  int32_t SpinValue(int which) const override { return spins[which - 1]; }
  void SetScaleIndexQuietly(int index) override { scaleIndex = index; }
  void SetDistanceQuietly(int32_t distance) override { spins[3] = distance; }
  ShapeBounds Shape() const override { return shape; }
  Canvas& Surface() override { return canvas_; }

 private:
  Canvas& canvas_;
};

}  // namespace facetwell
