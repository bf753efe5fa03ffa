/*
 * Builds the control band's boxes, number fields and button, and passes their Qt signals on as
 * signals of its own. The constructor creates the controls disabled and connects them last, so
 * filling them reports nothing. After that the widgets themselves hold the state: the getters read
 * them and no copy of a value is kept. Setters marked quiet block the widget's signals while they
 * write, whereas the stepping and reset methods for angles, distance and zoom write openly. Scale
 * changes made from code emit no scaleChosen, so StepScale tells its caller by its result.
 */
#include "app/ViewControls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <initializer_list>
#include <optional>

#include "app/SpinEdit.h"
#include "render/Scale.h"
#include "render/View3D.h"

namespace facetwell {

namespace {

// An angle moved by `degrees`, wrapped into 0 to 359.
int32_t TurnAngle(int32_t angle, int degrees) {
  // The sum is taken in 64 bits so it cannot overflow. The remainder keeps the sign in C++: 5
  // turned by -10 gives -5, which the next line lifts to 355, while 355 turned by 10 gives 5.
  const int64_t turned = (int64_t{angle} + degrees) % 360;
  return static_cast<int32_t>(turned < 0 ? turned + 360 : turned);
}

// Sets a spin edit without its change signal; returns whether its text changed.
bool SetQuietly(SpinEdit* spin, int32_t value) {
  // Signals stay blocked until the function returns. The caller learns of a change only from the
  // comparison of the text before and after.
  const QSignalBlocker blocker(spin);
  const QString before = spin->text();
  spin->setValue(value);
  return spin->text() != before;
}

QComboBox* MakeComboBox(QWidget* parent, QRect geometry) {
  auto* box = new QComboBox(parent);
  box->setGeometry(geometry);
  box->setEnabled(false);
  return box;
}

}  // namespace

ViewControls::ViewControls(QWidget* band) {
  ComboBox3 = MakeComboBox(band, {160, 0, 81, 21});
  ComboBox3->addItems(
      {QStringLiteral("3 sides"), QStringLiteral("3D view"), QStringLiteral("3D textured")});
  Button1 = new QPushButton(QStringLiteral("0,0,0"), band);
  Button1->setGeometry(244, 0, 41, 25);
  Button1->setEnabled(false);
  Button1->hide();

  ComboBox2 = MakeComboBox(band, {0, 24, 81, 21});
  // Typed text is handled by CommitScaleText alone: NoInsert keeps Enter from adding it to the
  // list, and without a completer the box does not finish it to another entry.
  ComboBox2->setEditable(true);
  ComboBox2->setInsertPolicy(QComboBox::NoInsert);
  ComboBox2->setCompleter(nullptr);
  for (const ScaleEntry& entry : ScaleEntries()) {
    ComboBox2->addItem(
        QString::fromLatin1(entry.text.data(), static_cast<qsizetype>(entry.text.size())));
  }
  {
    // Filling an empty combo box selects its first entry, so the choice is taken back and
    // ScaleIndex() gives -1 until one is made. The text is set afterwards because clearing the
    // index also clears the edit field.
    const QSignalBlocker blocker(ComboBox2);
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setEditText(QStringLiteral("ComboBox2"));
  }

  // The angle fields leave room for the zoom between them and the distance.
  SpinEdit1 = new SpinEdit(0, 359, 5, 0, band);
  SpinEdit1->setGeometry(0, 24, 50, 22);
  SpinEdit2 = new SpinEdit(0, 359, 5, 0, band);
  SpinEdit2->setGeometry(52, 24, 50, 22);
  SpinEdit3 = new SpinEdit(0, 359, 5, 0, band);
  SpinEdit3->setGeometry(104, 24, 50, 22);
  zoomField = new SpinEdit(1, 1000, 10, 100, band);
  zoomField->setGeometry(158, 24, 54, 22);
  zoomField->setToolTip(QStringLiteral("Zoom in percent (Ctrl+wheel)"));
  SpinEdit4 = new SpinEdit(0, kLargestDistance, 10, 200, band);
  SpinEdit4->setGeometry(216, 24, 65, 22);
  SpinEdit4->setToolTip(QStringLiteral("Distance (wheel)"));
  // The scale box stays visible, matching "3 sides", which filling the view-mode box has made
  // current.
  for (SpinEdit* spin : {SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4, zoomField}) {
    spin->setEnabled(false);
    spin->hide();
  }

  // The box shows "3D textured" whole; "0,0,0" keeps its place unless the
  // box needs more room.
  constexpr int kGap = 3;
  ComboBox3->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  const int width = std::max(81, ComboBox3->sizeHint().width());
  ComboBox3->resize(width, ComboBox3->height());
  // QRect's right() is the last pixel inside, hence the + 1. At width 81 the box ends at 240 and
  // the button stays at 244; at width 100 it ends at 259 and the button moves to 263.
  Button1->move(std::max(244, ComboBox3->geometry().right() + 1 + kGap), Button1->y());

  connect(ComboBox3, &QComboBox::activated, this, &ViewControls::viewModeChosen);
  connect(ComboBox3, &QComboBox::currentIndexChanged, this, &ViewControls::viewModeChanged);
  connect(ComboBox2, &QComboBox::activated, this, &ViewControls::scaleChosen);
  connect(ComboBox2->lineEdit(), &QLineEdit::editingFinished, this, &ViewControls::CommitScaleText);
  connect(Button1, &QPushButton::clicked, this, &ViewControls::resetChosen);
  connect(SpinEdit1, &SpinEdit::changed, this, &ViewControls::angleXChanged);
  connect(SpinEdit2, &SpinEdit::changed, this, &ViewControls::angleYChanged);
  connect(SpinEdit3, &SpinEdit::changed, this, &ViewControls::angleZChanged);
  connect(SpinEdit4, &SpinEdit::changed, this, &ViewControls::distanceChanged);
  connect(zoomField, &SpinEdit::changed, this, &ViewControls::zoomChanged);
}

facetwell::ViewMode ViewControls::Mode() const {
  // The view-mode box's entries, in its order.
  switch (ComboBox3->currentIndex()) {
    case 0:
      return facetwell::ViewMode::kThreeSides;
    case 1:
      return facetwell::ViewMode::k3D;
    case 2:
      return facetwell::ViewMode::kTextured;
    default:
      return facetwell::ViewMode::kNone;
  }
}

int ViewControls::ScaleIndex() const { return ComboBox2->currentIndex(); }
int32_t ViewControls::AngleX() const { return SpinEdit1->value(); }
int32_t ViewControls::AngleY() const { return SpinEdit2->value(); }
int32_t ViewControls::AngleZ() const { return SpinEdit3->value(); }
int32_t ViewControls::Distance() const { return SpinEdit4->value(); }
int32_t ViewControls::Zoom() const { return zoomField->value(); }
// The controls are enabled and disabled together.
bool ViewControls::Enabled() const { return SpinEdit1->isEnabled(); }
// A hidden button keeps its geometry, so the result is the same in each view mode.
int ViewControls::Right() const { return Button1->geometry().right() + 1; }

void ViewControls::SetEnabled(bool enabled) {
  // Enabled() asks SpinEdit1 alone, which holds only while the controls are switched together
  // here.
  for (QWidget* control : std::initializer_list<QWidget*>{
           ComboBox2, ComboBox3, SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4, zoomField, Button1}) {
    control->setEnabled(enabled);
  }
}

// viewModeChanged follows only if another view mode was current; the scale box reports nothing.
void ViewControls::ChooseFirstEntries() {
  ComboBox2->setCurrentIndex(0);
  ComboBox3->setCurrentIndex(0);
}

void ViewControls::ShowControlsOf(facetwell::ViewMode mode) {
  const std::initializer_list<QWidget*> fields{SpinEdit1, SpinEdit2, SpinEdit3,
                                               SpinEdit4, zoomField, Button1};
  // One set is hidden before the other is shown, since the scale box occupies the same place as
  // the first two angle fields.
  if (UsesScale(mode)) {
    for (QWidget* control : fields) control->hide();
    ComboBox2->show();
  }
  if (UsesViewControls(mode)) {
    ComboBox2->hide();
    for (QWidget* control : fields) control->show();
  }
}

void ViewControls::SetScaleIndexQuietly(int index) {
  const QSignalBlocker blocker(ComboBox2);
  ComboBox2->setCurrentIndex(index);
}

void ViewControls::SetDistanceQuietly(int32_t distance) { SetQuietly(SpinEdit4, distance); }

void ViewControls::SetZoomQuietly(int32_t zoom) { SetQuietly(zoomField, zoom); }

void ViewControls::SetAnglesQuietly(int32_t x, int32_t y, int32_t z) {
  SetQuietly(SpinEdit1, x);
  SetQuietly(SpinEdit2, y);
  SetQuietly(SpinEdit3, z);
}

// From angles 0 and 0, a movement of (10, -5) gives 355 about x and 350 about y. A zero component
// leaves its field untouched.
bool ViewControls::TurnQuietly(QPoint movement) {
  bool changed = false;
  if (movement.y() != 0) {
    changed |= SetQuietly(SpinEdit1, TurnAngle(SpinEdit1->value(), movement.y()));
  }
  if (movement.x() != 0) {
    changed |= SetQuietly(SpinEdit2, TurnAngle(SpinEdit2->value(), -movement.x()));
  }
  return changed;
}

void ViewControls::StepDistance(int steps) { SpinEdit4->setValue(SpinEdit4->SteppedValue(steps)); }

void ViewControls::StepZoom(int steps) { zoomField->setValue(zoomField->SteppedValue(steps)); }

bool ViewControls::StepScale(int steps) {
  const int current = ComboBox2->currentIndex();
  const int next = SteppedScaleIndex(current, steps);
  // An unchanged index gives false, so the caller can skip redrawing.
  if (next == current) return false;
  ComboBox2->setCurrentIndex(next);
  return true;
}

// The angles change one after another, so a listener to the first signal can still read the old y
// and z. A click on the button only emits resetChosen and does not call this itself.
void ViewControls::ResetAngles() {
  SpinEdit1->setValue(0);
  SpinEdit2->setValue(0);
  SpinEdit3->setValue(0);
}

QList<QWidget*> ViewControls::NumberFields() const {
  return {SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4, zoomField};
}

// The pairs form one chain and are set from front to back, each starting where the last ended. Tab
// passes over hidden controls, so the chain serves both sets.
void ViewControls::SetTabOrderAfter(QWidget* previous) {
  QWidget::setTabOrder(previous, ComboBox2);
  QWidget::setTabOrder(ComboBox2, SpinEdit1);
  QWidget::setTabOrder(SpinEdit1, SpinEdit2);
  QWidget::setTabOrder(SpinEdit2, SpinEdit3);
  QWidget::setTabOrder(SpinEdit3, ComboBox3);
  QWidget::setTabOrder(ComboBox3, Button1);
  QWidget::setTabOrder(Button1, SpinEdit4);
  QWidget::setTabOrder(SpinEdit4, zoomField);
}

void ViewControls::CommitScaleText() {
  const int current = ComboBox2->currentIndex();
  const std::optional<int> named = ScaleIndexOfText(ComboBox2->currentText().toStdString());
  // Text that names no entry falls back to the current index: with entry 2 in use, chosen stays 2,
  // its text returns and nothing is emitted. With no entry in use the field is emptied.
  const int chosen = named.value_or(current);
  {
    // The box shows the entry's own text ("1:5" for a typed "5").
    const QSignalBlocker blocker(ComboBox2);
    ComboBox2->setCurrentIndex(chosen);
    ComboBox2->setEditText(chosen < 0 ? QString() : ComboBox2->itemText(chosen));
  }
  if (chosen != current) emit scaleChosen();
}

}  // namespace facetwell
