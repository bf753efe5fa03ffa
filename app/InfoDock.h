// The Info panel: a dock holding, from the top, the lines of the thing
// selected in the Level panel (its place, counts, flags...), the six counts
// of what is shown with their names ("vertices", "normals", "textured
// quads", ...), the level's own counts (meshes, models, static meshes,
// rooms and, once read, items), and the info list at the panel's full height.
#pragma once

#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

#include "viewer/StatusTexts.h"

class QAbstractItemModel;
class QDockWidget;
class QLabel;
class QListView;
class QListWidget;
class QMainWindow;

namespace facetwell {

class InfoDock : public QObject {
  Q_OBJECT

 public:
  // The dock, hidden, at the right of `window`; its list shows `infoLines`.
  InfoDock(QMainWindow& window, QAbstractItemModel* infoLines);

  QDockWidget* Dock() const { return infoDock; }
  // Count `section` (0 vertices, 1 normals, 2 textured quads, 3 textured
  // triangles, 4 coloured quads, 5 coloured triangles).
  void SetCount(int section, int32_t count);
  void SetLevelCounts(const std::vector<CountLine>& counts);
  // The lines of the thing selected ("" for none).
  void SetSelected(const std::vector<std::string>& lines);

  // The test kit's way to the widgets (tests/support/WindowWidgets.h).
  struct TestAccess;

 private:
  QDockWidget* infoDock = nullptr;
  QListWidget* selectedDetails = nullptr;  // the thing selected in the Level panel
  QLabel* shownCounts = nullptr;           // the six counts of what is shown, named
  QLabel* levelCounts = nullptr;           // the level's counts
  QListView* infoList = nullptr;           // the info list, full height
  std::vector<int32_t> counts_ = std::vector<int32_t>(6, 0);
  void ShowCounts();
};

}  // namespace facetwell
