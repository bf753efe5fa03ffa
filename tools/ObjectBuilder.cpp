/*
 * Turns poses into the 16-bit words of animation frames. FrameWords encodes one frame at a time,
 * and KeyframeWords joins finished frames into one stream without decoding them. Both must
 * therefore be given the same version, since it decides the word order, the mesh count and the
 * padding.
 */
#include "tools/ObjectBuilder.h"

#include <algorithm>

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
    // Masking wraps an angle to one turn: 1024 becomes 0 and -1 becomes 1023.
    const unsigned x = static_cast<unsigned>(r.x) & 0x3FF;
    const unsigned y = static_cast<unsigned>(r.y) & 0x3FF;
    const unsigned z = static_cast<unsigned>(r.z) & 0x3FF;
    if (version == 32 || r.form == FrameRotation::kThreeAxes) {
      // Ten bits per axis, with y split across the words: x 1, y 65, z 3 give w0 = 17 and w1 =
      // 1027. w0 stays below 0x4000, so its top two bits are zero, unlike in the one-axis words
      // below.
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
    // TR4 and TRC count the one-axis angle in 4096ths of a turn.
    auto angle = [&](unsigned units) { return version == 4 ? (units * 4) & 0xFFF : units; };
    switch (r.form) {
      case FrameRotation::kAboutX:
        words.push_back(word(0x4000 | angle(x)));
        break;
      case FrameRotation::kAboutY:
        // A quarter turn, 256, gives 0x8100, or 0x8400 in version 4.
        words.push_back(word(0x8000 | angle(y)));
        break;
      default:
        words.push_back(word(0xC000 | angle(z)));
        break;
    }
  }
  return words;
}

std::vector<int16_t> KeyframeWords(int32_t version,
                                   const std::vector<std::vector<int16_t>>& keyframes,
                                   uint8_t* frameSize) {
  size_t longest = 0;
  for (const auto& keyframe : keyframes) longest = std::max(longest, keyframe.size());
  std::vector<int16_t> words;
  for (const auto& keyframe : keyframes) {
    words.insert(words.end(), keyframe.begin(), keyframe.end());
    // The size already includes this keyframe, so only the shortfall is added: 11 words beside a
    // longest of 13 gain two zeros.
    if (version != 32) words.resize(words.size() + longest - keyframe.size(), 0);
  }
  if (frameSize) *frameSize = version == 32 ? 0 : static_cast<uint8_t>(longest);
  return words;
}

}  // namespace facetwell::build
