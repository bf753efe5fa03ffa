// The scales of the three-side view, as the scale box lists them: "1:1" to
// "1:25" (entry N divides by N), then the enlarging "2:1", "4:1", "8:1", then
// the reducing "1:50" to "1:500" for meshes that "1:25" cannot hold, and
// after them "1:750" to "1:5000" for whole levels. A scale
// either divides the model's coordinates or multiplies them, never by an
// index's arithmetic.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace facetwell {

// A model coordinate c is drawn c / divisor pixels from a view's origin
// (whole-number division, truncating toward zero), times multiplier. A
// divisor of 0 is no scale at all: drawing with it is the division-by-zero
// error.
struct SideScale {
  int32_t divisor = 1;
  int32_t multiplier = 1;
  bool operator==(const SideScale&) const = default;
};

struct ScaleEntry {
  std::string_view text;  // as the scale box shows it, e.g. "1:5"
  SideScale scale;
};

// The scale box's entries, in its order.
std::span<const ScaleEntry> ScaleEntries();
inline constexpr int kScaleCount = 39;

// The scale of entry `index`; no scale (divisor 0) for -1 or any index
// outside the list, as when the box has no entry selected.
SideScale ScaleAt(int index);

// The entry a typed text names: "5" or "1:5" for "1:5", "2:1" for "2:1",
// spaces around the numbers allowed. Nothing for any text that names no
// entry of the list ("0", "1:26", "3:1", "abc", "").
std::optional<int> ScaleIndexOfText(std::string_view text);

// The entry `steps` scales larger (steps > 0) or smaller (steps < 0) than
// entry `index`, in the order of the picture's size rather than of the list,
// kept at the largest and the smallest. From no entry (-1) it starts at "1:1".
int SteppedScaleIndex(int index, int steps);

}  // namespace facetwell
