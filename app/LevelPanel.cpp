/*
 * Builds a dock with a search box above a tree of the level's things, and reports which one the
 * user picks. Fill stores the whole tree in tree_; ShowFiltered rebuilds the widget from the part
 * of it that matches the search text, so the widget's items are thrown away at each keystroke.
 * What outlives a rebuild is the LevelThing that each entry carries in its data roles. Picks leave
 * through `chosen`, while Select only moves the highlight.
 */
#include "app/LevelPanel.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace facetwell {

namespace {

// Where an entry keeps its thing.
constexpr int kKindRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;
constexpr int kRoomRole = Qt::UserRole + 2;

// AddEntries writes the three roles together or not at all, so the kind alone tells a thing from a
// group heading, which gives none.
std::optional<LevelThing> ThingOf(const QTreeWidgetItem* item) {
  if (item == nullptr || !item->data(0, kKindRole).isValid()) return std::nullopt;
  return LevelThing{static_cast<ThingKind>(item->data(0, kKindRole).toInt()),
                    item->data(0, kIndexRole).toInt(), item->data(0, kRoomRole).toInt()};
}

}  // namespace

LevelPanel::LevelPanel(QMainWindow& window) {
  levelDock = new QDockWidget(QStringLiteral("Level"), &window);
  levelDock->setObjectName(QStringLiteral("levelDock"));
  auto* contents = new QWidget(levelDock);
  auto* layout = new QVBoxLayout(contents);
  layout->setContentsMargins(2, 2, 2, 2);
  levelSearch = new QLineEdit(contents);
  levelSearch->setPlaceholderText(QStringLiteral("Search: name, ID or room"));
  levelSearch->setClearButtonEnabled(true);
  levelTree = new QTreeWidget(contents);
  levelTree->setHeaderHidden(true);
  levelTree->setUniformRowHeights(true);
  layout->addWidget(levelSearch);
  layout->addWidget(levelTree);
  levelDock->setWidget(contents);
  window.addDockWidget(Qt::LeftDockWidgetArea, levelDock);
  levelDock->hide();

  // textEdited comes from typing, not from setText. `searched` goes out first: a directly
  // connected handler that calls Fill has replaced tree_ before it is filtered.
  connect(levelSearch, &QLineEdit::textEdited, this, [this] {
    emit searched();
    ShowFiltered();
  });
  connect(levelSearch, &QLineEdit::returnPressed, this, [this] {
    if (const std::optional<LevelThing> first =
            FirstMatch(tree_, levelSearch->text().toStdString())) {
      Select(*first);
      emit chosen(*first);
    }
  });
  connect(levelTree, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { Choose(item); });
  connect(levelTree, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { Choose(item); });
}

void LevelPanel::Choose(QTreeWidgetItem* item) {
  if (const std::optional<LevelThing> thing = ThingOf(item)) emit chosen(*thing);
}

void LevelPanel::Fill(std::vector<TreeEntry> tree) {
  tree_ = std::move(tree);
  ShowFiltered();
}

void LevelPanel::AddEntries(QTreeWidgetItem* parent, const std::vector<TreeEntry>& entries) {
  for (const TreeEntry& entry : entries) {
    auto* item = new QTreeWidgetItem(parent, {QString::fromStdString(entry.label)});
    if (entry.thing) {
      item->setData(0, kKindRole, static_cast<int>(entry.thing->kind));
      item->setData(0, kIndexRole, entry.thing->index);
      item->setData(0, kRoomRole, entry.thing->room);
    }
    AddEntries(item, entry.children);
  }
}

// The selection is kept as a value, since clear() deletes every item, and is looked up again among
// the new ones.
void LevelPanel::ShowFiltered() {
  const std::optional<LevelThing> selected = Selected();
  const QSignalBlocker blocker(levelTree);
  levelTree->clear();
  const QString text = levelSearch->text();
  const std::vector<TreeEntry> shown = FilterTree(tree_, text.toStdString());
  auto* root = levelTree->invisibleRootItem();
  AddEntries(root, shown);
  // The whole level stays open; a search opens every entry it kept.
  if (text.trimmed().isEmpty()) {
    if (levelTree->topLevelItemCount() > 0 && ThingOf(levelTree->topLevelItem(0))) {
      levelTree->topLevelItem(0)->setExpanded(true);
    }
  } else {
    levelTree->expandAll();
  }
  if (selected) Select(*selected);
}

// Takes the first entry in tree order that holds `thing`. A group's empty optional never equals
// it, and scrollToItem opens the closed parents above the match.
void LevelPanel::Select(const LevelThing& thing) {
  const QSignalBlocker blocker(levelTree);
  for (QTreeWidgetItemIterator it(levelTree); *it != nullptr; ++it) {
    if (ThingOf(*it) == thing) {
      levelTree->setCurrentItem(*it);
      levelTree->scrollToItem(*it);
      return;
    }
  }
  levelTree->clearSelection();
}

std::optional<LevelThing> LevelPanel::Selected() const { return ThingOf(levelTree->currentItem()); }

}  // namespace facetwell
