// Helpers of our level-file builder for objects: a model's mesh tree nodes
// and its frame words, encoded as each version stores them, so tests and
// benchmarks can state a pose in angles and offsets instead of raw words.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace facetwell::build {

// The mesh tree flags: take the parent from the stack; push the parent on it.
inline constexpr int32_t kTreePop = 1;
inline constexpr int32_t kTreePush = 2;

// The four mesh tree words of one node: flags, then dx, dy, dz.
std::array<int32_t, 4> TreeNode(int32_t flags, int32_t dx, int32_t dy, int32_t dz);

// A rotation of one mesh in a frame, in 1024ths of a turn (each 0 to 1023).
// kThreeAxes is the two-word form (the only one a version 32 level has); the
// others are the one-word turn about a single axis of versions 45 and 0x38,
// taking the angle of that axis.
struct FrameRotation {
  enum Form : uint8_t { kThreeAxes, kAboutX, kAboutY, kAboutZ };
  int x = 0;
  int y = 0;
  int z = 0;
  Form form = kThreeAxes;
};

// The words of one frame for a level of `version`: the bounding box, the root
// offset, (version 32) the mesh count, then each mesh's rotation in that
// version's encoding: version 32 stores the two words of a rotation swapped;
// version 4 (TR4 and TRC) writes the one-axis angle in 4096ths (times 4).
std::vector<int16_t> FrameWords(int32_t version, const std::array<int16_t, 6>& box,
                                const std::array<int16_t, 3>& offset,
                                const std::vector<FrameRotation>& rotations);

// The frame words of one animation's keyframes (each made by FrameWords),
// as a level of `version` stores them: one after the other, each padded with
// zeros to the longest in versions other than 32. `frameSize` receives what
// the animation's record gives: that longest keyframe's length, or 0 in
// version 32.
std::vector<int16_t> KeyframeWords(int32_t version,
                                   const std::vector<std::vector<int16_t>>& keyframes,
                                   uint8_t* frameSize);

}  // namespace facetwell::build
