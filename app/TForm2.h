// The question dialog: asks which edition a title file of the first game comes
// from, the full version or the demo. Created once at start and hidden between
// uses; it keeps its selection, and the selection is the answer. Its texts
// show in full at any font: its usual sizes grow where they need to.
#pragma once

#include <QDialog>
#include <cstdint>

#include "level/PaletteLocator.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace facetwell {

class TForm2 : public QDialog, public TitleQuestion {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* fullVersion = nullptr;  // item 0
  QRadioButton* demoVersion = nullptr;  // item 1
  QPushButton* Button1 = nullptr;

  void Button1Click();
  void RadioGroup1Click();

  // Shows the dialog modally, centred on the screen, until it is closed by
  // "Continue" or by its close box; the answer is the item then selected.
  uint8_t Ask() override;

  // Places the controls: at their usual places and sizes, grown so that
  // every text shows in full at the dialog's font. Runs again on a change of font.
  void LayOut();

  // The index of the chosen item: 0 "from the full version", 1 "from
  // Vilcabamba demo version". Written only by RadioGroup1Click.
  uint8_t TitleVariant = 0;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  QButtonGroup* items_ = nullptr;
};

}  // namespace facetwell
