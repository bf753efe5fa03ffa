// The main window as its handlers see it: the captions, lists and values of
// its controls and its drawing surface. The window implements it over real
// widgets; the command-line tool and tests implement it over plain fields.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "mesh/MeshSelection.h"
#include "render/Canvas.h"
#include "render/ViewMode.h"

namespace facetwell {

class FormControls : public MeshListingView {
 public:
  // The captions of the file's name, the mesh data size (or the version's
  // label) and the mesh pointer count.
  virtual void ShowFileName(const std::string& caption) = 0;
  virtual void ShowMeshDataSize(const std::string& caption) = 0;
  virtual void ShowPointerCount(const std::string& caption) = 0;
  // The mesh list: emptied, then items appended in order; its
  // first item selected from code (no change handler runs); its selected
  // index (-1 for none) and whether it is enabled.
  virtual void ClearMeshList() = 0;
  virtual void AddMeshItems(std::span<const std::string> items) = 0;
  virtual void SelectFirstMesh() = 0;
  virtual int SelectedMeshItem() const = 0;
  virtual bool MeshListEnabled() const = 0;
  // The object list: its items replaced by `items`, none
  // selected, usable when it has any; `note` says why it is empty when the
  // level's objects could not be read ("" otherwise). Its selected index
  // (-1 for none), and the selection cleared from code (no handler runs)
  // when a mesh is chosen.
  virtual void SetObjectItems(std::span<const std::string> items, const std::string& note) = 0;
  // Gives items `first` onward of the object list the texts `labels`,
  // keeping the selection (the rooms, once read, mark the damaged ones).
  virtual void RelabelObjectItems(size_t first, std::span<const std::string> labels) = 0;
  virtual int SelectedObjectItem() const = 0;
  virtual void ClearObjectSelection() = 0;
  // Entry `index` of the mesh list, or of the object list, selected from
  // code as a choice would select it before it is shown (no handler runs).
  virtual void SelectMeshItem(int index) = 0;
  virtual void SelectObjectItem(int index) = 0;
  // The view controls: the mesh list, the scale and view-mode boxes,
  // the angle, distance and zoom fields and "0,0,0".
  virtual void SetViewControlsEnabled(bool enabled) = 0;
  // The view-mode box's choice; kNone when nothing is chosen.
  virtual facetwell::ViewMode ViewMode() const = 0;
  // The scale box's selected index, 0 for "1:1", -1 for none.
  virtual int ScaleIndex() const = 0;
  // The 3D view's turns about x, y and z, in degrees, and its distance.
  virtual int32_t AngleX() const = 0;
  virtual int32_t AngleY() const = 0;
  virtual int32_t AngleZ() const = 0;
  virtual int32_t Distance() const = 0;
  // The 3D view's zoom, in percent of the area's own focal length.
  virtual int32_t Zoom() const = 0;
  // Framing sets the scale box to an entry, the distance or the zoom,
  // without running their change handlers: the caller draws afterwards.
  virtual void SetScaleIndexQuietly(int index) = 0;
  virtual void SetDistanceQuietly(int32_t distance) = 0;
  virtual void SetZoomQuietly(int32_t zoom) = 0;
  // A chosen object is turned to face the user: the three angles, set the
  // same way.
  virtual void SetAnglesQuietly(int32_t x, int32_t y, int32_t z) = 0;
  // The drawing area, and the surface the views paint on.
  virtual ShapeBounds Shape() const = 0;
  virtual Canvas& Surface() = 0;
};

}  // namespace facetwell
