// The main window's controls as plain fields, starting from the state the
// window opens with: what the command-line tool and tests drive the handler chain with
// when there is no window.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "viewer/FormControls.h"

namespace facetwell {

// Keeps what the handlers write to the window in public fields and answers their questions from
// the same fields, so a caller can set a choice, run a handler and read the outcome. Setting a
// field or calling a setter runs no handler: whoever drives the controls calls the handlers
// itself. The mesh list is filled in the order clear, add, select, since selecting the first entry
// of an empty list leaves -1.
class HeadlessControls : public FormControls {
 public:
  // The canvas is borrowed, not owned, and must outlive this object.
  explicit HeadlessControls(Canvas& canvas) : canvas_(canvas) {}

  std::string fileName = "Filename";
  std::string meshDataSize = "Meshdata";
  std::string pointerCount = "Meshpointer";
  // The count labels: vertices, normals and the four kinds of face.
  std::array<std::string, 6> countLabels = {"vertex", "normal", "rect1", "tri1", "rect2", "tri2"};
  std::vector<std::string> meshItems;
  int meshSelected = -1;
  std::vector<std::string> objectItems;
  int objectSelected = -1;
  std::string objectNote;
  bool viewControlsEnabled = false;
  std::vector<std::string> infoLines;                               // the info list
  // The type is written with its namespace because inside this class ViewMode also names the
  // method below.
  facetwell::ViewMode viewMode = facetwell::ViewMode::kThreeSides;  // the view-mode box
  int scaleIndex = 0;                                               // the scale box
  std::array<int32_t, 3> angles = {0, 0, 0};                        // about x, y and z
  int32_t distance = 200;
  int32_t zoom = 100;
  ShapeBounds shape;

  void ClearMeshList() override {
    meshItems.clear();
    // An index kept from the old list could point past the end of the new one.
    meshSelected = -1;
  }
  void SetViewControlsEnabled(bool enabled) override { viewControlsEnabled = enabled; }
  void ShowMeshDataSize(const std::string& caption) override { meshDataSize = caption; }
  void ShowPointerCount(const std::string& caption) override { pointerCount = caption; }
  void AddMeshItems(std::span<const std::string> items) override {
    meshItems.insert(meshItems.end(), items.begin(), items.end());
  }
  void SelectFirstMesh() override { meshSelected = meshItems.empty() ? -1 : 0; }
  void SetObjectItems(std::span<const std::string> items, const std::string& note) override {
    objectItems.assign(items.begin(), items.end());
    objectSelected = -1;
    objectNote = note;
  }
  void RelabelObjectItems(size_t first, std::span<const std::string> labels) override {
    // Labels that would run past the list are dropped: with five items and `first` 4, three labels
    // change item 4 alone. The list never grows here, so the selected index stays valid.
    for (size_t i = 0; i < labels.size() && first + i < objectItems.size(); ++i) {
      objectItems[first + i] = labels[i];
    }
  }
  int SelectedObjectItem() const override { return objectSelected; }
  void ClearObjectSelection() override { objectSelected = -1; }
  // The index is stored unchecked, so the caller must pass an existing entry or -1.
  void SelectMeshItem(int index) override { meshSelected = index; }
  void SelectObjectItem(int index) override { objectSelected = index; }
  void SetInfoLines(std::vector<std::string> lines) override { infoLines = std::move(lines); }
  void SetCountLabel(int section, int32_t count) override {
    // `section` must be 0 to 5, as the array does not check it; the number replaces the label's
    // opening word.
    countLabels[section] = std::to_string(count);
  }
  void ShowFileName(const std::string& caption) override { fileName = caption; }
  int SelectedMeshItem() const override { return meshSelected; }
  // One flag stands for all the view controls, the mesh list among them, so SetViewControlsEnabled
  // also decides this answer.
  bool MeshListEnabled() const override { return viewControlsEnabled; }
  facetwell::ViewMode ViewMode() const override { return viewMode; }
  int ScaleIndex() const override { return scaleIndex; }
  int32_t AngleX() const override { return angles[0]; }
  int32_t AngleY() const override { return angles[1]; }
  int32_t AngleZ() const override { return angles[2]; }
  int32_t Distance() const override { return distance; }
  void SetScaleIndexQuietly(int index) override { scaleIndex = index; }
  void SetDistanceQuietly(int32_t value) override { distance = value; }
  int32_t Zoom() const override { return zoom; }
  void SetZoomQuietly(int32_t value) override { zoom = value; }
  void SetAnglesQuietly(int32_t x, int32_t y, int32_t z) override { angles = {x, y, z}; }
  ShapeBounds Shape() const override { return shape; }
  Canvas& Surface() override { return canvas_; }

 private:
  Canvas& canvas_;
};

}  // namespace facetwell
