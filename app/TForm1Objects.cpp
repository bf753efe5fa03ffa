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
  // The control band keeps the design's controls where they are and has no
  // room for another; the tool bar holds it, at its left, above the mesh list.
  ComboBox4 = new QComboBox(ToolBar1);
  ComboBox4->setFixedWidth(kObjectListWidth);
  ComboBox4->setPlaceholderText(QStringLiteral("Objects"));
  ComboBox4->setEnabled(false);
  ComboBox4->setToolTip(QStringLiteral("The level's models and static meshes, shown whole"));
  ToolBar1->insertWidget(ToolBar1->actions().value(0), ComboBox4);
  ToolBar1->insertSeparator(ToolBar1->actions().value(1));
  connect(ComboBox4, &QComboBox::activated, this, [this] { Guard([this] { ComboBox4Change(); }); });
}

void TForm1::ComboBox4Change() { form_.ComboBox4Change(); }

void TForm1::SetObjectItems(std::span<const std::string> items, const std::string& note) {
  const QSignalBlocker blocker(ComboBox4);
  ComboBox4->clear();
  for (const std::string& item : items) ComboBox4->addItem(QString::fromStdString(item));
  ComboBox4->setCurrentIndex(-1);
  ComboBox4->setEnabled(!items.empty());
  ComboBox4->setPlaceholderText(items.empty() ? QStringLiteral("No objects")
                                              : QStringLiteral("Objects"));
  ComboBox4->setToolTip(note.empty()
                            ? QStringLiteral("The level's models and static meshes, shown whole")
                            : QString::fromStdString(note));
}

int TForm1::SelectedObjectItem() const { return ComboBox4->currentIndex(); }

void TForm1::ClearObjectSelection() {
  const QSignalBlocker blocker(ComboBox4);
  ComboBox4->setCurrentIndex(-1);
}

}  // namespace facetwell
