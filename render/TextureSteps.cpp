/*
 * Builds a table that starts with each index showing itself, then redirects those in a range to a
 * later place in it.
 */
#include "render/TextureSteps.h"

#include <algorithm>
#include <numeric>

namespace facetwell {

std::vector<uint16_t> TextureStepMap(std::span<const std::vector<uint16_t>> ranges, int64_t step) {
  size_t size = 0;
  for (const std::vector<uint16_t>& range : ranges) {
    for (const uint16_t index : range) size = std::max<size_t>(size, size_t{index} + 1);
  }
  std::vector<uint16_t> steps(size);
  std::iota(steps.begin(), steps.end(), uint16_t{0});
  std::vector<uint8_t> stepped(size, 0);
  for (const std::vector<uint16_t>& range : ranges) {
    const auto n = static_cast<int64_t>(range.size());
    for (int64_t k = 0; k < n; ++k) {
      const uint16_t index = range[static_cast<size_t>(k)];
      if (stepped[index] != 0) continue;
      stepped[index] = 1;
      // The second modulo handles negative steps: for n = 4, k = 0, step = -1, the remainder -1
      // becomes 3.
      steps[index] = range[static_cast<size_t>(((k + step) % n + n) % n)];
    }
  }
  return steps;
}

}  // namespace facetwell
