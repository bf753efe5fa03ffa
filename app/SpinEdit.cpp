/*
 * Keeps the number only as the text of the line edit, parsing it at each read, so typing, arrows
 * and setValue all meet in that text and its textChanged signal. The range bears on stepping
 * alone.
 */
#include "app/SpinEdit.h"

#include <QLineEdit>
#include <algorithm>

namespace facetwell {

int32_t SpinTextValue(const QString& text) {
  bool ok = false;
  // An empty text, "12a" or a number too large for int clears ok and reads as 0.
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : 0;
}

SpinEdit::SpinEdit(int32_t minimum, int32_t maximum, int32_t step, int32_t value, QWidget* parent)
    : QAbstractSpinBox(parent), minimum_(minimum), maximum_(maximum), step_(step) {
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
  // Set before the connection below, so the starting value emits no change.
  lineEdit()->setText(QString::number(value));
  connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::changed);
}

int32_t SpinEdit::value() const { return SpinTextValue(lineEdit()->text()); }

void SpinEdit::setValue(int32_t value) {
  const QString text = QString::number(value);
  // Texts are compared, not values: "05" becomes "5" and signals a change although the number is
  // the same.
  if (lineEdit()->text() != text) lineEdit()->setText(text);
}

int32_t SpinEdit::SteppedValue(int steps) const {
  // Computed in 64 bits, as a typed value near the int32_t limit would overflow. With a range of 0
  // to 359 and step 5, 358 steps up to 359, and a typed 1000 steps down to 359.
  const int64_t next = int64_t{value()} + int64_t{steps} * step_;
  return static_cast<int32_t>(std::clamp<int64_t>(next, minimum_, maximum_));
}

void SpinEdit::stepBy(int steps) {
  setValue(SteppedValue(steps));
  selectAll();
}

QValidator::State SpinEdit::validate(QString& /*input*/, int& /*pos*/) const {
  return QValidator::Acceptable;  // any text stands; it is read when used
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
  // Both arrows stay active at the limits; a step there writes the same text and signals nothing.
  return StepUpEnabled | StepDownEnabled;
}

}  // namespace facetwell
