// Reading a model's animations: the records of both layouts, the keyframes
// counted and found as the frames hold them, and damaged animations, which
// are kept with one message.
#include <gtest/gtest.h>

#include <functional>

#include "base/Errors.h"
#include "level/Animations.h"
#include "tests/support/AnimatedLevel.h"
#include "tests/support/ErrorOf.h"

namespace facetwell {
namespace {

using testing::AnimatedTail;
using testing::AnimatedVersion;
using testing::AnimatedVersions;
using Angles = std::array<int32_t, 3>;

struct Read {
  LevelData level;
  LevelObjects objects;
};

Read ReadAnimated(const AnimatedVersion& v, const std::function<void(AnimatedTail&)>& change = {}) {
  const LevelRead read = testing::ReadBuiltLevel(testing::AnimatedLevelBytes(
                                                     v, change ? change : [](AnimatedTail&) {}),
                                                 testing::AnimatedFileName(v));
  EXPECT_TRUE(read.Complete()) << (read.error ? read.error->what() : "unknown version");
  return {read.level, ReadObjects(read.level)};
}

ModelAnimations AnimationsOf(const Read& read, size_t listIndex) {
  return ReadAnimations(read.level, read.objects, read.objects.list.at(listIndex));
}

TEST(Animations, ReadsTheRecordsAndKeyframesOfAModelInEveryVersion) {
  for (const AnimatedVersion& v : AnimatedVersions()) {
    SCOPED_TRACE(v.name);
    const Read read = ReadAnimated(v);
    const ModelAnimations model = AnimationsOf(read, 0);
    EXPECT_EQ(model.name, "model 0");
    // Model 9's first animation (2) ends model 0's.
    ASSERT_EQ(model.animations.size(), 2u);
    struct Expected {
      int32_t index, rate, first, last, next, nextTick, keyframes;
    } expected[] = {{0, 2, 0, 3, 1, 20, 3}, {1, 4, 4, 9, 0, 2, 3}};
    for (size_t i = 0; i < 2; ++i) {
      const Animation& a = model.animations[i];
      const Expected& e = expected[i];
      EXPECT_EQ(a.index, e.index);
      EXPECT_FALSE(a.damage) << a.damage->what();
      EXPECT_EQ(a.record.rate, e.rate);
      EXPECT_EQ(a.record.firstTick, e.first);
      EXPECT_EQ(a.record.lastTick, e.last);
      EXPECT_EQ(a.record.next, e.next);
      EXPECT_EQ(a.record.nextTick, e.nextTick);
      EXPECT_EQ(a.keyframeCount, e.keyframes);
    }
    // Version 32 steps by the model's mesh count; the others by the record's
    // frame size, the longest keyframe (animation 1's last: two-word rotation).
    EXPECT_EQ(model.animations[1].keyframeWords, v.version == 32 ? 14 : 12);
    EXPECT_EQ(model.animations[1].record.frameSize, v.version == 32 ? 0 : 12);

    const Keyframe twoAxes = model.KeyframeOf(model.animations[0], 1);
    EXPECT_EQ(twoAxes.rootOffset, (Angles{100, 0, 0}));
    EXPECT_EQ(twoAxes.angles, (std::vector<Angles>{{1024, 1024, 0}, {1024, 0, 0}}));
    const Keyframe oneAxis = model.KeyframeOf(model.animations[1], 1);
    EXPECT_EQ(oneAxis.rootOffset, (Angles{0, 0, 40}));
    EXPECT_EQ(oneAxis.angles, (std::vector<Angles>{{0, 96, 0}, {1024, 0, 0}}));
    // Past the padding of the shorter keyframes.
    const Keyframe last = model.KeyframeOf(model.animations[1], 2);
    EXPECT_EQ(last.rootOffset, (Angles{0, 0, 80}));
    EXPECT_EQ(last.angles, (std::vector<Angles>{{0, 0, 0}, {0, 0, 0}}));

    const ModelAnimations other = AnimationsOf(read, 1);
    ASSERT_EQ(other.animations.size(), 1u);
    EXPECT_EQ(other.animations[0].index, 2);
    EXPECT_FALSE(other.animations[0].damage);
  }
}

TEST(Animations, KeyframesAreCountedUpToTheFirstAtOrPastTheLastTick) {
  struct Case {
    int32_t first, last, rate;
    int64_t keyframes;
  } cases[] = {
      {0, 3, 2, 3},  // ticks 0, 2, 4: the last past tick 3
      {0, 4, 2, 3},       {4, 9, 4, 3}, {5, 5, 1, 1},
      {0, 1182, 1, 1183}, {0, 7, 3, 4}, {0, 5, 0, 0},  // no rate
      {5, 4, 1, 0},                                    // the last tick before the first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyframeCount(c.first, c.last, c.rate), c.keyframes)
        << c.first << "-" << c.last << " at " << c.rate;
  }
}

TEST(Animations, OneTickAnimationsWithoutAFrameSizeReadTheKeyframeTheirOffsetNames) {
  // As TR4 and TRC levels hold them: frame size 0, the offset another
  // animation's keyframe (animation 0's second: root (100, 0, 0), two axes).
  for (const AnimatedVersion& v : AnimatedVersions()) {
    if (v.version == 32) continue;  // its keyframes have no frame size of their own
    SCOPED_TRACE(v.name);
    const Read read = ReadAnimated(v, [](AnimatedTail& t) {
      t.animations[2].frameSize = 0;
      t.animations[2].frameOffset = t.animations[0].frameOffset + 2 * t.animations[0].frameSize;
    });
    const ModelAnimations model = AnimationsOf(read, 1);
    ASSERT_EQ(model.animations.size(), 1u);
    ASSERT_FALSE(model.animations[0].damage) << model.animations[0].damage->what();
    const Keyframe keyframe = model.KeyframeOf(model.animations[0], 0);
    EXPECT_EQ(keyframe.rootOffset, (Angles{100, 0, 0}));
    EXPECT_EQ(keyframe.angles, (std::vector<Angles>{{1024, 1024, 0}}));
  }
}

TEST(Animations, ADamagedAnimationIsKeptWithOneMessageNamingTheModelTheAnimationAndTheValue) {
  struct Case {
    const char* name;
    std::function<void(AnimatedTail&)> damage;
    const char* fact;  // after "FILE: model 0, animation 1: " (FILE the level data in TR4, TRC)
    bool versionWithFrameSize = false;
  } cases[] = {
      {"rate 0", [](AnimatedTail& t) { t.animations[1].rate = 0; }, "its rate is 0"},
      {"last tick before the first", [](AnimatedTail& t) { t.animations[1].lastTick = 3; },
       "its last tick 3 lies before its first tick 4"},
      {"next is another model's", [](AnimatedTail& t) { t.animations[1].next = 2; },
       "its next animation 2 is not one of the model's (0 to 1)"},
      {"next past the list", [](AnimatedTail& t) { t.animations[1].next = 700; },
       "its next animation 700 is not one of the model's (0 to 1)"},
      {"offset past the frames",
       [](AnimatedTail& t) {
         t.animations[1].frameOffset = 2 * static_cast<int32_t>(t.frames.size());
       },
       "its keyframe 2 would start at frame word"},
      {"negative offset", [](AnimatedTail& t) { t.animations[1].frameOffset = -2; },
       "its frame offset -2 lies before the start of the frames"},
      // A fourth keyframe, over animation 2's shorter frame, runs past the frame words.
      {"last keyframe cut off", [](AnimatedTail& t) { t.animations[1].lastTick = 13; },
       "its keyframe 3 would need frame word"},
      {"frame size too small for several keyframes",
       [](AnimatedTail& t) { t.animations[1].frameSize = 5; },
       "its frame size 5 cannot hold its 3 keyframes of 2 parts (at least 11 words each)", true},
  };
  for (const AnimatedVersion& v : AnimatedVersions()) {
    for (const Case& c : cases) {
      if (c.versionWithFrameSize && v.version == 32) continue;
      SCOPED_TRACE(::testing::Message() << v.name << ", " << c.name);
      const Read read = ReadAnimated(v, c.damage);
      const ModelAnimations model = AnimationsOf(read, 0);
      ASSERT_EQ(model.animations.size(), 2u);
      EXPECT_FALSE(model.animations[0].damage);
      const auto& damage = model.animations[1].damage;
      ASSERT_TRUE(damage);
      EXPECT_EQ(damage->kind(), ErrorKind::Range);
      const std::string prefix = read.objects.fileName + ": model 0, animation 1: ";
      EXPECT_EQ(damage->detail().rfind(prefix + c.fact, 0), 0u) << damage->detail();
    }
  }
}

TEST(Animations, AFirstAnimationPastTheListIsARangeErrorNamingTheModel) {
  const AnimatedVersion& v = AnimatedVersions()[1];
  const Read read = ReadAnimated(v, [](AnimatedTail& t) { t.animations.resize(1); });
  // Model 9's first animation, 2, is past the one animation the level holds.
  const auto error = ErrorOf([&] { AnimationsOf(read, 1); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind(), ErrorKind::Range);
  EXPECT_EQ(error->detail(),
            "animated.tr2: model 9: its first animation 2 lies past the animation list (1 "
            "animations)");
  // Model 0 keeps its one animation.
  EXPECT_EQ(AnimationsOf(read, 0).animations.size(), 1u);
}

}  // namespace
}  // namespace facetwell
