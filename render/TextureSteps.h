// The animated texture ranges stepping: the game moves each range one place
// along about six times a second, so that a face naming the k-th object
// texture of a range shows the (k + 1)-th, the last wrapping to the first.
// "3D textured" shows a step by looking each face's texture up in the map
// of that step.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace facetwell {

// How many steps a second the ranges move on.
inline constexpr int kTextureStepsPerSecond = 6;

// The object texture each index shows at step `step` (0: each shows itself)
// of `ranges` (each the indices it steps through, in order): index k of a
// range of n shows index (k + step) modulo n of it. The map reaches the
// largest index of a range; an index a range lacks shows itself, and an
// index in two ranges steps by the first. Empty for no ranges.
std::vector<uint16_t> TextureStepMap(std::span<const std::vector<uint16_t>> ranges, int64_t step);

// The object texture `index` shows by `steps` (a TextureStepMap): itself
// beyond the map's end.
inline uint16_t ShownTexture(std::span<const uint16_t> steps, uint16_t index) {
  return index < steps.size() ? steps[index] : index;
}

}  // namespace facetwell
