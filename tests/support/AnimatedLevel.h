// A small level with an animated model, made by our level-file builder for
// every version, for the tests of reading animations, posing and the
// command-line tool. Model 0 has two parts (markers at (10, 0, 0) and
// (0, 0, 10), part 1 hanging 50 up from part 0) and two animations:
//  - animation 0: ticks 0 to 3 at rate 2, so keyframes at ticks 0, 2 and 4
//    (the last past the last tick); part 0 turns about two axes (a quarter
//    about x and one about y, together a third of a turn about (1, 1, −1)),
//    part 1 stays a quarter about x; the root moves (0, 0, 0), (100, 0, 0),
//    (200, 0, 0). Next: animation 1 at tick 20, past its last tick.
//  - animation 1: ticks 4 to 9 at rate 4 (keyframes at 4, 8, 12), one-axis
//    rotations: part 0 about y from 1000/1024 of a turn to 24/1024 (the short
//    way passes 0), part 1 about x from 0 to a quarter and back (its last
//    keyframe in the two-word form, so the others are padded); the root
//    moves 40 along z per keyframe. Next: animation 0 at tick 2.
// Model 9 (one part) has animation 2, one tick, looping on itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ObjectLevel.h"
#include "tools/CompressedLevelBuilder.h"

namespace facetwell::testing {

// The versions of the builder: 32, 45, 0x38, and 4 for TR4 (trc false) and TRC.
struct AnimatedVersion {
  int32_t version;
  bool trc = false;
  const char* name;
};
inline const std::vector<AnimatedVersion>& AnimatedVersions() {
  static const std::vector<AnimatedVersion> versions = {
      {32, false, "PHD/TUB"}, {45, false, "TR2"}, {0x38, false, "TR3"},
      {4, false, "TR4"},      {4, true, "TRC"},
  };
  return versions;
}

// The animation records and the frame words of the level.
struct AnimatedTail {
  std::vector<build::Animation> animations;
  std::vector<int16_t> frames;
};

inline AnimatedTail AnimatedParts(int32_t version) {
  using R = build::FrameRotation;
  const std::array<int16_t, 6> box{};
  auto frame = [&](std::array<int16_t, 3> offset, const std::vector<R>& rotations) {
    return build::FrameWords(version, box, offset, rotations);
  };
  const R still{};
  const R quarterX{256, 0, 0, R::kThreeAxes};
  const R twoAxes{256, 256, 0, R::kThreeAxes};
  AnimatedTail tail;
  tail.frames = {11, 22, 33, 44};  // the end of some other frame
  auto add = [&](build::Animation record, const std::vector<std::vector<int16_t>>& keyframes) {
    record.frameOffset = static_cast<int32_t>(2 * tail.frames.size());
    const std::vector<int16_t> words = build::KeyframeWords(version, keyframes, &record.frameSize);
    tail.frames.insert(tail.frames.end(), words.begin(), words.end());
    tail.animations.push_back(record);
  };
  add({.rate = 2, .firstTick = 0, .lastTick = 3, .next = 1, .nextTick = 20},
      {frame({0, 0, 0}, {still, quarterX}), frame({100, 0, 0}, {twoAxes, quarterX}),
       frame({200, 0, 0}, {still, quarterX})});
  add({.rate = 4, .firstTick = 4, .lastTick = 9, .next = 0, .nextTick = 2},
      {frame({0, 0, 0}, {R{0, 1000, 0, R::kAboutY}, R{0, 0, 0, R::kAboutX}}),
       frame({0, 0, 40}, {R{0, 24, 0, R::kAboutY}, R{256, 0, 0, R::kAboutX}}),
       frame({0, 0, 80}, {R{0, 0, 0, R::kAboutY}, still})});
  add({.rate = 1, .firstTick = 0, .lastTick = 0, .next = 2, .nextTick = 0},
      {frame({0, 0, 0}, {still})});
  return tail;
}

// The level's bytes; `change` may alter the records and frames first.
template <typename Change>
std::vector<uint8_t> AnimatedLevelBytes(const AnimatedVersion& v, Change change) {
  AnimatedTail parts = AnimatedParts(v.version);
  change(parts);
  std::vector<int32_t> tree;
  const auto node = build::TreeNode(0, 0, -50, 0);
  tree.insert(tree.end(), node.begin(), node.end());
  const int32_t restFrame = parts.animations.empty() ? 0 : parts.animations[0].frameOffset;
  const std::vector<build::Model> models = {
      {0, 2, 0, 0, restFrame, 0},
      {9, 1, 0, 0, parts.animations.size() > 2 ? parts.animations[2].frameOffset : 0, 2},
  };
  if (v.version != 4) {
    build::Tail tail;
    tail.animationRecords = parts.animations;
    tail.meshTree = tree;
    tail.frames = parts.frames;
    tail.models = models;
    tail.boxes = 1;
    tail.entities = 1;
    return ObjectLevelBytes(v.version, {MarkerMesh(10, 0, 0), MarkerMesh(0, 0, 10)}, tail);
  }
  build::CompressedTail tail;
  tail.animationRecords = parts.animations;
  tail.meshTree = tree;
  tail.frames = parts.frames;
  tail.models = models;
  build::CompressedLevel level;
  level.trc = v.trc;
  if (v.trc) {
    level.xelaRoomSizes = {8};
  } else {
    level.rooms = {build::Room{1, 1, 1, 1, 1, 1}};
  }
  std::vector<std::vector<uint8_t>> records;
  for (const int16_t x : {int16_t{10}, int16_t{0}}) {
    build::CompressedRecord marker;
    marker.vertices = {{x, 0, static_cast<int16_t>(10 - x)}, {0, 0, 0}};
    marker.tri1 = {{1, 0, 1, 0, 0}};
    records.push_back(build::BuildCompressedRecord(marker));
  }
  level.meshData = build::JoinRecords(records, &level.pointers);
  level.tail = build::BuildCompressedTail(v.trc, tail);
  return build::BuildCompressedLevel(level);
}

inline std::vector<uint8_t> AnimatedLevelBytes(const AnimatedVersion& v) {
  return AnimatedLevelBytes(v, [](AnimatedTail&) {});
}

// A file name of the version's kind.
inline std::string AnimatedFileName(const AnimatedVersion& v) {
  if (v.version == 4) return v.trc ? "animated.trc" : "animated.tr4";
  return v.version == 32 ? "animated.phd" : "animated.tr2";
}

}  // namespace facetwell::testing
