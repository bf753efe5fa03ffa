// The Level panel: a dock holding a tree of the level (the whole level with
// its rooms, each with the static meshes placed in it and its items; the
// models; the static meshes; the meshes), each entry named as the object
// list names it, and a search box above it that narrows the tree by name,
// ID or room. A click on an entry, or Enter on it, reports it chosen; Enter
// in the search box reports the first match.
#pragma once

#include <QObject>
#include <optional>
#include <vector>

#include "viewer/LevelTree.h"

class QDockWidget;
class QLineEdit;
class QMainWindow;
class QTreeWidget;
class QTreeWidgetItem;

namespace facetwell {

class LevelPanel : public QObject {
  Q_OBJECT

 public:
  // The dock, hidden, at the left of `window`.
  explicit LevelPanel(QMainWindow& window);

  QDockWidget* Dock() const { return levelDock; }
  // The tree shown is `tree` as the search box narrows it.
  void Fill(std::vector<TreeEntry> tree);
  // Selects `thing`'s entry from code (nothing is reported); none when the
  // tree shown lacks it.
  void Select(const LevelThing& thing);
  // The thing of the entry selected; none when a group or nothing is.
  std::optional<LevelThing> Selected() const;

  // The test kit's way to the widgets (tests/support/WindowWidgets.h).
  struct TestAccess;

 signals:
  void chosen(facetwell::LevelThing thing);
  // The search box was typed in (its first change asks for the rooms).
  void searched();

 private:
  void ShowFiltered();
  void AddEntries(QTreeWidgetItem* parent, const std::vector<TreeEntry>& entries);
  void Choose(QTreeWidgetItem* item);

  QDockWidget* levelDock = nullptr;
  QLineEdit* levelSearch = nullptr;
  QTreeWidget* levelTree = nullptr;
  std::vector<TreeEntry> tree_;
};

}  // namespace facetwell
