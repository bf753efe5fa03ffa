// Checked arithmetic: every position, size, count and coordinate computation
// of the viewer goes through these, so a value that leaves its range raises
// our error instead of wrapping. Sums and products are computed in 64 bits
// (the operands are at most 32-bit) and then narrowed with a check.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "base/Errors.h"

namespace facetwell {

// Narrows a 64-bit result to signed 32 bits; `describe` (called only on failure)
// says what was being computed.
template <class Describe>
int32_t Fit32(int64_t value, Describe&& describe) {
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    throw IntegerOverflowError(
        Cat(describe(), " gives ", value, ", outside the signed 32-bit range"));
  }
  return static_cast<int32_t>(value);
}

// Checks that `index` lies in [low, high]; raises the range error otherwise.
template <class Describe>
void CheckRange(int64_t index, int64_t low, int64_t high, Describe&& describe) {
  if (index < low || index > high) {
    throw RangeError(Cat(describe(), " is ", index, "; it must lie between ", low, " and ", high));
  }
}

// Stores a value into a signed 16-bit field, with the range error when it does not fit.
template <class Describe>
int16_t Narrow16(int64_t value, Describe&& describe) {
  CheckRange(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(),
             describe);
  return static_cast<int16_t>(value);
}

}  // namespace facetwell
