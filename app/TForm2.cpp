#include "app/TForm2.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/DesignFont.h"

namespace facetwell {

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(QStringLiteral("one question..."));
  UseDesignFont(*this);
  setFixedSize(193, 104);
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
  items_ = new QButtonGroup(this);
  items_->addButton(fullVersion, 0);
  items_->addButton(demoVersion, 1);
  fullVersion->setChecked(true);

  Button1 = new QPushButton(QStringLiteral("Continue"), this);
  Button1->setGeometry(56, 72, 75, 25);
  Button1->setDefault(true);

  connect(items_, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TForm2::RadioGroup1Click() { TitleVariant = static_cast<uint8_t>(items_->checkedId()); }

void TForm2::Button1Click() { close(); }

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
