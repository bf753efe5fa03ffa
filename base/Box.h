// The box of a set of positions, as the flying camera frames it, and rounded
// to whole units, as the command line prints the boxes of objects, poses and
// rooms.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

namespace facetwell {

// Min x, max x, min y, max y, min z, max z of `positions` (anything with
// float x, y and z); nothing for none.
template <class Position>
std::optional<std::array<float, 6>> BoxOf(std::span<const Position> positions) {
  if (positions.empty()) return std::nullopt;
  const Position& first = positions.front();
  std::array<float, 6> box = {first.x, first.x, first.y, first.y, first.z, first.z};
  for (const Position& v : positions) {
    const std::array<float, 3> p = {v.x, v.y, v.z};
    for (size_t axis = 0; axis < 3; ++axis) {
      box[2 * axis] = std::min(box[2 * axis], p[axis]);
      box[2 * axis + 1] = std::max(box[2 * axis + 1], p[axis]);
    }
  }
  return box;
}

// BoxOf, each side rounded to the nearest whole unit.
template <class Position>
std::optional<std::array<int64_t, 6>> RoundedBoxOf(std::span<const Position> positions) {
  const std::optional<std::array<float, 6>> box = BoxOf(positions);
  if (!box) return std::nullopt;
  std::array<int64_t, 6> rounded{};
  for (size_t i = 0; i < box->size(); ++i) rounded[i] = std::llround((*box)[i]);
  return rounded;
}

}  // namespace facetwell
