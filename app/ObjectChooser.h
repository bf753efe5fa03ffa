// The object list: a drop-down at the left of the tool bar, right above the
// mesh list, listing the level's models and static meshes ("model 7: Wolf"
// by the object catalogue, else "model ID: N meshes", "static ID: mesh M"),
// its rooms and the whole level, in file order; none selected while a mesh
// is shown. Its list opens as wide as its longest entry. Its tooltip says
// why it is empty when the level's objects could not be read.
#pragma once

#include <QObject>
#include <cstddef>
#include <span>
#include <string>

class QComboBox;
class QToolBar;

namespace facetwell {

class ObjectChooser : public QObject {
  Q_OBJECT

 public:
  // The list at the left of `toolBar`, a separator after it; disabled and empty.
  explicit ObjectChooser(QToolBar* toolBar);

  // The items replaced by `items`, none selected, usable when there are any;
  // `note` ("" for none) becomes the tooltip.
  void SetItems(std::span<const std::string> items, const std::string& note);
  // Items `first` onward get the texts `labels`; the selection stays.
  void Relabel(size_t first, std::span<const std::string> labels);
  // The selected index, -1 for none.
  int Selected() const;
  // None selected, from code: no choice is reported.
  void ClearSelection();
  // Selects entry `index` from code, as the user's choice would before it is
  // reported; false, and nothing changes, when the list is disabled or has
  // no such entry.
  bool Select(int index);

  // The test kit's way to the list (tests/support/WindowWidgets.h).
  struct TestAccess;

 signals:
  // The user chose an entry (the one selected now).
  void chosen();

 private:
  QComboBox* objectList = nullptr;
};

}  // namespace facetwell
