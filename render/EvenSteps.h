// A value followed along a span by adding the same step at every pixel,
// `value += step` in double precision, as the rasterizer follows the depth
// and the light, but reached at any pixel without the additions between, so
// that a span can take several pixels at once and skip those it does not
// paint.
//
// While the value stays within one binade (between two powers of two, apart
// from both), every addition rounds the step to the same multiple of the
// binade's unit: the values are exactly first + k × that multiple, and the
// product is exact too. EvenSteps finds how far such a run goes, and at its
// end takes one real addition, as the loop would, before starting the next.
// A step whose rounding would alternate (a tie, rounded to even) and values
// at or near zero are taken one addition at a time. The values are the
// loop's to the last bit.
#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace facetwell {

class EvenSteps {
 public:
  EvenSteps() = default;
  EvenSteps(double first, double step) : step_(step) { Start(0, first); }

  // The value after `k` steps; `k` never less than at the call before.
  [[nodiscard, gnu::always_inline]] double At(int32_t k) {
    if (k > checked_) {
      if (even_ && Inside(Run(k))) {
        checked_ = k;
      } else {
        Reach(k);
      }
    }
    return Run(k);
  }
  // Whether steps `k` to `k + count - 1` lie in one run, where Run gives them
  // and adding Unit to one gives the next exactly; `k` never less than at
  // the call before.
  [[nodiscard, gnu::always_inline]] bool Covers(int32_t k, int32_t count) {
    (void)At(k);
    const int32_t last = k + count - 1;
    if (last <= checked_) return true;
    if (!even_ || !Inside(Run(last))) return false;
    checked_ = last;
    return true;
  }
  // The value after `k` steps, for a `k` Covers has vouched for.
  [[nodiscard]] double Run(int32_t k) const {
    return base_ + static_cast<double>(k - start_) * unit_;
  }
  [[nodiscard]] double Unit() const { return unit_; }

 private:
  // Between two powers of two, apart from both: where the values of a run lie.
  [[nodiscard]] bool Inside(double value) const { return value > low_ && value < high_; }

  // The run ends before step k: from its last value one step at a time.
  void Reach(int32_t k) {
    while (checked_ < k) {
      if (even_ && Inside(Run(checked_ + 1))) {
        ++checked_;
      } else {
        Start(checked_ + 1, Run(checked_) + step_);
      }
    }
  }

  // A run from `value` at step `k`. Its steps are even when two additions
  // add the same and stay in the value's binade; else the next step is
  // taken by an addition of its own.
  void Start(int32_t k, double value) {
    start_ = k;
    checked_ = k;
    base_ = value;
    unit_ = 0;
    even_ = false;
    const double once = value + step_;
    const double twice = once + step_;
    const double unit = once - value;
    if (!std::isfinite(twice) || twice - once != unit) return;
    if (unit == 0) {  // the step is lost in the value: it stays as it is
      low_ = -HUGE_VAL;
      high_ = HUGE_VAL;
      even_ = true;
      return;
    }
    const double size = std::fabs(value);
    if (!(size >= DBL_MIN)) return;
    // The binade's powers of two: the size with its fraction cleared, and twice that.
    const double low = std::bit_cast<double>(std::bit_cast<uint64_t>(size) & 0xFFF0000000000000u);
    const double high = 2 * low;
    low_ = value > 0 ? low : -high;
    high_ = value > 0 ? high : -low;
    if (!Inside(twice)) return;
    unit_ = unit;
    even_ = true;
  }

  double step_ = 0;
  double base_ = 0;  // the value after start_ steps
  double unit_ = 0;  // what each step of the run adds, exactly
  double low_ = 0, high_ = 0;
  int32_t start_ = 0;
  int32_t checked_ = 0;  // the last step known to lie in the run
  bool even_ = false;
};

}  // namespace facetwell
