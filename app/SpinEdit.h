// A spin edit as the views need it: a numeric field with up and down arrows
// whose value is the whole number in its text, used as it stands even outside
// the range; a text that is no whole number reads as 0. The arrows step
// within the range. Unlike QSpinBox it neither clamps nor rejects typed text.
#pragma once

#include <QAbstractSpinBox>
#include <cstdint>

namespace facetwell {

class SpinEdit : public QAbstractSpinBox {
  Q_OBJECT

 public:
  SpinEdit(int32_t minimum, int32_t maximum, int32_t step, int32_t value,
           QWidget* parent = nullptr);

  // The whole number in the text, or 0.
  int32_t value() const;
  // Writes the value as the text; the change signal follows only when the text changes.
  void setValue(int32_t value);
  int32_t minimum() const { return minimum_; }
  int32_t maximum() const { return maximum_; }
  int32_t singleStep() const { return step_; }

  // The value `steps` steps on from the current one, kept within the range.
  int32_t SteppedValue(int steps) const;
  void stepBy(int steps) override;

 signals:
  // The text changed, by typing, by the arrows or from code.
  void changed();

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  StepEnabled stepEnabled() const override;

 private:
  int32_t minimum_;
  int32_t maximum_;
  int32_t step_;
};

// The whole number in `text` (spaces around it allowed), or 0.
int32_t SpinTextValue(const QString& text);

}  // namespace facetwell
