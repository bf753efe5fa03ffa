// The main window's object list: a second drop-down on the tool bar, right
// above the mesh list, listing the level's models and static meshes. Choosing
// one shows it whole in the view mode and with the controls in use; choosing
// a mesh in the mesh list goes back to single meshes.
#include <QComboBox>
#include <QSignalBlocker>
#include <QToolBar>

#include "app/TForm1.h"

namespace facetwell {

namespace {

// As wide as the mesh list below it, and wide enough for "model 12345: 20 meshes".
constexpr int kObjectListWidth = 153;

}  // namespace

void TForm1::CreateObjectList() {
  // The control band keeps the window's first controls where they are and has no
  // room for another; the tool bar holds it, at its left, above the mesh list.
  objectList = new QComboBox(toolBar);
  objectList->setFixedWidth(kObjectListWidth);
  objectList->setPlaceholderText(QStringLiteral("Objects"));
  objectList->setEnabled(false);
  objectList->setToolTip(QStringLiteral("The level's models and static meshes, shown whole"));
  toolBar->insertWidget(toolBar->actions().value(0), objectList);
  toolBar->insertSeparator(toolBar->actions().value(1));
  connect(objectList, &QComboBox::activated, this,
          [this] { Guard([this] { ObjectListChange(); }); });
}

// An object chosen is shown fitted, whatever "Fit each mesh" says.
void TForm1::ObjectListChange() { form_.ShowSelectedObject(Framing::kFit); }

void TForm1::SetObjectItems(std::span<const std::string> items, const std::string& note) {
  const QSignalBlocker blocker(objectList);
  objectList->clear();
  for (const std::string& item : items) objectList->addItem(QString::fromStdString(item));
  objectList->setCurrentIndex(-1);
  objectList->setEnabled(!items.empty());
  objectList->setPlaceholderText(items.empty() ? QStringLiteral("No objects")
                                               : QStringLiteral("Objects"));
  objectList->setToolTip(note.empty()
                             ? QStringLiteral("The level's models and static meshes, shown whole")
                             : QString::fromStdString(note));
}

void TForm1::RelabelObjectItems(size_t first, std::span<const std::string> labels) {
  for (size_t i = 0; i < labels.size(); ++i) {
    const auto index = static_cast<int>(first + i);
    if (index >= objectList->count()) break;
    objectList->setItemText(index, QString::fromStdString(labels[i]));
  }
}

int TForm1::SelectedObjectItem() const { return objectList->currentIndex(); }

void TForm1::ClearObjectSelection() {
  const QSignalBlocker blocker(objectList);
  objectList->setCurrentIndex(-1);
}

}  // namespace facetwell
