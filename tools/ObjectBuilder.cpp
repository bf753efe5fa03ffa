#include "tools/ObjectBuilder.h"

namespace facetwell::build {

std::array<int32_t, 4> TreeNode(int32_t flags, int32_t dx, int32_t dy, int32_t dz) {
  return {flags, dx, dy, dz};
}

std::vector<int16_t> FrameWords(int32_t version, const std::array<int16_t, 6>& box,
                                const std::array<int16_t, 3>& offset,
                                const std::vector<FrameRotation>& rotations) {
  std::vector<int16_t> words(box.begin(), box.end());
  words.insert(words.end(), offset.begin(), offset.end());
  if (version == 32) words.push_back(static_cast<int16_t>(rotations.size()));
  auto word = [](unsigned value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); };
  for (const FrameRotation& r : rotations) {
    const unsigned x = static_cast<unsigned>(r.x) & 0x3FF;
    const unsigned y = static_cast<unsigned>(r.y) & 0x3FF;
    const unsigned z = static_cast<unsigned>(r.z) & 0x3FF;
    if (version == 32 || r.form == FrameRotation::kThreeAxes) {
      const unsigned w0 = (x << 4) | (y >> 6);
      const unsigned w1 = ((y & 0x3F) << 10) | z;
      if (version == 32) {
        words.push_back(word(w1));
        words.push_back(word(w0));
      } else {
        words.push_back(word(w0));
        words.push_back(word(w1));
      }
      continue;
    }
    switch (r.form) {
      case FrameRotation::kAboutX:
        words.push_back(word(0x4000 | x));
        break;
      case FrameRotation::kAboutY:
        words.push_back(word(0x8000 | y));
        break;
      default:
        words.push_back(word(0xC000 | z));
        break;
    }
  }
  return words;
}

}  // namespace facetwell::build
