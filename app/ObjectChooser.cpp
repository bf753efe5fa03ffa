#include "app/ObjectChooser.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QToolBar>

#include "app/ComboPopup.h"

namespace facetwell {

namespace {

// As wide as the mesh list below it, and wide enough for "model 12345: 20
// meshes"; a longer name shows whole in the list it opens.
constexpr int kObjectListWidth = 153;

QString UsualTip() { return QStringLiteral("The level's models and static meshes, shown whole"); }

}  // namespace

ObjectChooser::ObjectChooser(QToolBar* toolBar) {
  // The control band keeps the window's first controls where they are and has no
  // room for another; the tool bar holds it, at its left, above the mesh list.
  objectList = new QComboBox(toolBar);
  objectList->setFixedWidth(kObjectListWidth);
  objectList->setPlaceholderText(QStringLiteral("Objects"));
  objectList->setEnabled(false);
  objectList->setToolTip(UsualTip());
  toolBar->insertWidget(toolBar->actions().value(0), objectList);
  toolBar->insertSeparator(toolBar->actions().value(1));
  connect(objectList, &QComboBox::activated, this, &ObjectChooser::chosen);
}

void ObjectChooser::SetItems(std::span<const std::string> items, const std::string& note) {
  const QSignalBlocker blocker(objectList);
  objectList->clear();
  for (const std::string& item : items) objectList->addItem(QString::fromStdString(item));
  // The box keeps its width; its list opens wide enough for the longest name.
  FitPopupToEntries(*objectList);
  objectList->setCurrentIndex(-1);
  objectList->setEnabled(!items.empty());
  objectList->setPlaceholderText(items.empty() ? QStringLiteral("No objects")
                                               : QStringLiteral("Objects"));
  objectList->setToolTip(note.empty() ? UsualTip() : QString::fromStdString(note));
}

void ObjectChooser::Relabel(size_t first, std::span<const std::string> labels) {
  for (size_t i = 0; i < labels.size(); ++i) {
    const auto index = static_cast<int>(first + i);
    if (index >= objectList->count()) break;
    objectList->setItemText(index, QString::fromStdString(labels[i]));
  }
}

int ObjectChooser::Selected() const { return objectList->currentIndex(); }

void ObjectChooser::ClearSelection() {
  const QSignalBlocker blocker(objectList);
  objectList->setCurrentIndex(-1);
}

bool ObjectChooser::Select(int index) {
  if (!objectList->isEnabled() || index < 0 || index >= objectList->count()) return false;
  objectList->setCurrentIndex(index);
  return true;
}

}  // namespace facetwell
