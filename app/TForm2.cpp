/*
 * Asks a question with two radio buttons and returns the number of the one chosen. A click on
 * either copies its id from items_ to TitleVariant, and Ask returns that value once exec ends,
 * however the dialog was closed. LayOut does the sizing, at construction and again when the font
 * changes.
 */
#include "app/TForm2.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "app/InterfaceFont.h"

namespace facetwell {

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(QStringLiteral("one question..."));
  UseInterfaceFont(*this);
  setModal(true);

  RadioGroup1 = new QGroupBox(QStringLiteral("Which TITLE.PHD?"), this);
  RadioGroup1->setGeometry(8, 8, 177, 57);
  fullVersion = new QRadioButton(QStringLiteral("from the full version"), RadioGroup1);
  demoVersion = new QRadioButton(QStringLiteral("from Vilcabamba demo version"), RadioGroup1);
  auto* layout = new QVBoxLayout(RadioGroup1);
  layout->setContentsMargins(8, 2, 4, 2);
  layout->setSpacing(0);
  layout->addWidget(fullVersion);
  layout->addWidget(demoVersion);
  // The ids given here are the values that end up in TitleVariant.
  items_ = new QButtonGroup(this);
  items_->addButton(fullVersion, 0);
  items_->addButton(demoVersion, 1);
  // Checking a button from code emits no idClicked, so this relies on TitleVariant starting at 0
  // as well.
  fullVersion->setChecked(true);

  Button1 = new QPushButton(QStringLiteral("Continue"), this);
  Button1->setDefault(true);
  LayOut();

  connect(items_, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TForm2::LayOut() {
  // The usual places and sizes, grown where the font needs more room:
  // the group box at (8, 8), 177 x 57, "Continue" at (56, 72), 75 x 25, in a
  // dialog of 193 x 104, the button staying centred as the dialog widens.
  RadioGroup1->layout()->invalidate();
  const QSize group = QSize(177, 57).expandedTo(RadioGroup1->minimumSizeHint());
  // The style's preferred button is wider than the usual 75; the text decides.
  const QFontMetrics metrics = Button1->fontMetrics();
  const QSize button = QSize(75, 25).expandedTo(
      QSize(metrics.horizontalAdvance(Button1->text()) + 20, metrics.height() + 10));
  const int width = std::max({193, group.width() + 16, button.width() + 16});
  RadioGroup1->setGeometry(8, 8, width - 16, group.height());
  const int buttonTop = 8 + group.height() + 7;
  // Half the dialog's growth is added and half the button's taken off. A dialog 24 wider with a 75
  // button moves its left edge from 56 to 68.
  Button1->setGeometry(56 + (width - 193 - (button.width() - 75)) / 2, buttonTop, button.width(),
                       button.height());
  setFixedSize(width, buttonTop + button.height() + 7);
}

void TForm2::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // A font change can arrive while the constructor is still running, before the controls exist;
  // Button1 is the last one made.
  if (event->type() == QEvent::FontChange && Button1 != nullptr) LayOut();
}

void TForm2::RadioGroup1Click() { TitleVariant = static_cast<uint8_t>(items_->checkedId()); }

void TForm2::Button1Click() { close(); }

// TitleVariant is not reset, so an earlier answer stands until another button is clicked.
uint8_t TForm2::Ask() {
  if (const QScreen* screen = this->screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  exec();
  return TitleVariant;
}

}  // namespace facetwell
