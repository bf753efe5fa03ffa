// Posing a model by its animations: positions worked out by hand at
// keyframes and between them (a turn about two axes interpolated about its
// own axis, a one-axis turn the short way through 0), keyframe 0 of the
// first animation as the rest pose, the chain from one animation to the
// next, and the ticks no pose has.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "base/Errors.h"
#include "mesh/ModelPose.h"
#include "tests/support/AnimatedLevel.h"
#include "tests/support/ErrorOf.h"

namespace facetwell {
namespace {

using testing::AnimatedTail;
using testing::AnimatedVersion;
using testing::AnimatedVersions;
using Point = std::array<double, 3>;

struct Posable {
  LevelData level;
  LevelObjects objects;
  ModelAnimations model;

  AssembledObject Pose(AnimationTick at) const {
    const std::optional<ObjectPose> pose = PoseAt(model, at);
    return AssembleObject(objects, objects.list.at(0), level, pose ? &*pose : nullptr);
  }
};

Posable Read(const AnimatedVersion& v, const std::function<void(AnimatedTail&)>& change = {}) {
  const LevelRead read = testing::ReadBuiltLevel(testing::AnimatedLevelBytes(
                                                     v, change ? change : [](AnimatedTail&) {}),
                                                 testing::AnimatedFileName(v));
  EXPECT_TRUE(read.Complete());
  Posable posable{read.level, ReadObjects(read.level), {}};
  posable.model = ReadAnimations(posable.level, posable.objects, posable.objects.list.at(0));
  return posable;
}

Point Placed(const AssembledObject& object, size_t part, int vertex) {
  const ObjectVertex& v = object.vertices.at(
      static_cast<size_t>(object.parts.at(part).firstVertex) + static_cast<size_t>(vertex));
  return {v.x, v.y, v.z};
}

void ExpectNear(const Point& actual, const Point& expected) {
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 2e-3) << "axis " << i;
}

// The marker (vertex 0) and origin (vertex 1) of each part.
void ExpectParts(const AssembledObject& object, const std::vector<std::array<Point, 2>>& parts) {
  ASSERT_TRUE(object.Complete()) << object.error->what();
  ASSERT_EQ(object.parts.size(), parts.size());
  for (size_t part = 0; part < parts.size(); ++part) {
    SCOPED_TRACE(::testing::Message() << "part " << part);
    ExpectNear(Placed(object, part, 0), parts[part][0]);
    ExpectNear(Placed(object, part, 1), parts[part][1]);
  }
}

TEST(ModelPose, QuaternionsTurnAsTheFramesMatrices) {
  // qy · qx · qz against Ry · Rx · Rz, the rest pose's matrix.
  const std::array<int32_t, 3> cases[] = {
      {1024, 0, 0},    {0, 1024, 0},      {0, 0, 1024},
      {1024, 1024, 0}, {300, 1700, 3900}, {4000, 96, 2048},
  };
  for (const auto& angles : cases) {
    SCOPED_TRACE(::testing::Message() << angles[0] << ", " << angles[1] << ", " << angles[2]);
    const PartMatrix expected = PoseMatrix({}, angles);
    const PartMatrix actual = RotationMatrix(QuaternionOfAngles(angles));
    for (size_t r = 0; r < 3; ++r) {
      for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(actual[r][c], expected[r][c], 1e-12);
    }
  }
}

TEST(ModelPose, PosesAtKeyframesAndBetweenThemInEveryVersion) {
  // Animation 0, part 0 turns from none to a third of a turn about
  // n = (1, 1, −1)/√3 (a quarter about y after one about x); halfway it has
  // turned a sixth about n. The root moves from (0, 0, 0) to (100, 0, 0);
  // part 1 hangs 50 up from part 0 and stays a quarter about x.
  const double third = 10.0 / 3;
  for (const AnimatedVersion& v : AnimatedVersions()) {
    SCOPED_TRACE(v.name);
    const Posable p = Read(v);
    ASSERT_EQ(p.model.animations.size(), 2u);

    // Keyframe 0 of the first animation is the rest pose.
    const AssembledObject start = p.Pose({0, 0});
    ExpectParts(start, {{{{10, 0, 0}, {0, 0, 0}}}, {{{0, -60, 0}, {0, -50, 0}}}});
    const AssembledObject rest = AssembleObject(p.objects, p.objects.list.at(0), p.level);
    ASSERT_EQ(rest.vertices.size(), start.vertices.size());
    for (size_t i = 0; i < rest.vertices.size(); ++i) {
      ExpectNear({start.vertices[i].x, start.vertices[i].y, start.vertices[i].z},
                 {rest.vertices[i].x, rest.vertices[i].y, rest.vertices[i].z});
    }
    EXPECT_EQ(start.faces.size(), rest.faces.size());

    // Tick 2, keyframe 1: the two-axis turn takes (10, 0, 0) to (0, 0, −10)
    // and (0, −50, 0) to (−50, 0, 0).
    ExpectParts(p.Pose({0, 2}), {{{{100, 0, -10}, {100, 0, 0}}}, {{{40, 0, 0}, {50, 0, 0}}}});
    // Tick 1, halfway: a sixth about n takes (10, 0, 0) to (20/3, −10/3, −20/3).
    ExpectParts(p.Pose({0, 1}), {{{{50 + 2 * third, -third, -2 * third}, {50, 0, 0}}},
                                 {{{10, -40, -20}, {50 - 10 * third, -10 * third, -5 * third}}}});

    // Animation 1, tick 6: halfway from 1000/1024 of a turn about y to
    // 24/1024, the short way, is no turn (the long way would be half a
    // turn); part 1 has turned an eighth about x; the root is at (0, 0, 20).
    const double r = 10 / std::sqrt(2.0);
    ExpectParts(p.Pose({1, 6}),
                {{{{10, 0, 20}, {0, 0, 20}}}, {{{0, -50 - r, 20 + r}, {0, -50, 20}}}});
    // Tick 9: a quarter of the way from keyframe 1 (tick 8) to keyframe 2
    // (tick 12, past the last tick): three quarters of 24/1024 about y.
    const double angle = 0.75 * 24 / 1024 * 2 * std::acos(-1.0);
    ExpectNear(Placed(p.Pose({1, 9}), 0, 0), {10 * std::cos(angle), 0, 50 - 10 * std::sin(angle)});
  }
}

TEST(ModelPose, ADamagedAnimationShowsTheRestPose) {
  const Posable p = Read(AnimatedVersions()[2], [](AnimatedTail& t) { t.animations[0].rate = 0; });
  ASSERT_TRUE(p.model.animations[0].damage);
  EXPECT_FALSE(PoseAt(p.model, {0, 1}));
  const AssembledObject rest = AssembleObject(p.objects, p.objects.list.at(0), p.level);
  ExpectParts(rest, {{{{10, 0, 0}, {0, 0, 0}}}, {{{0, -60, 0}, {0, -50, 0}}}});
}

TEST(ModelPose, TicksOutsideTheAnimationAndAnimationsOfOtherModelsAreRangeErrors) {
  const Posable p = Read(AnimatedVersions()[1]);
  struct Case {
    AnimationTick at;
    const char* message;
  } cases[] = {
      // Keyframe 2 belongs to tick 4, past the last tick.
      {{0, 4}, "animated.tr2: model 0, animation 0: tick 4 lies outside its ticks 0 to 3"},
      {{1, 3}, "animated.tr2: model 0, animation 1: tick 3 lies outside its ticks 4 to 9"},
      {{2, 0}, "animated.tr2: model 0 has no animation 2; its animations are 0 to 1"},
  };
  for (const Case& c : cases) {
    const auto error = ErrorOf([&] { PoseAt(p.model, c.at); });
    ASSERT_TRUE(error) << c.message;
    EXPECT_EQ(error->kind(), ErrorKind::Range);
    EXPECT_EQ(error->detail(), c.message);
  }
  EXPECT_TRUE(ErrorOf([&] { NextTick(p.model, {2, 0}, false); }));
}

TEST(ModelPose, TheNextTickRunsOnIntoTheNextAnimationOrLoops) {
  struct Case {
    const char* name;
    std::function<void(AnimatedTail&)> change;
    AnimationTick at;
    bool loop;
    AnimationTick next;
  } cases[] = {
      {"within", {}, {0, 0}, false, {0, 1}},
      {"onto the last tick", {}, {1, 8}, false, {1, 9}},
      {"next tick past the next animation's last", {}, {0, 3}, false, {1, 9}},
      {"next tick before the next animation's first",
       [](AnimatedTail& t) { t.animations[0].nextTick = 1; },
       {0, 3},
       false,
       {1, 4}},
      {"next tick within", {}, {1, 9}, false, {0, 2}},
      {"looping", {}, {1, 9}, true, {1, 4}},
      {"a next animation that is not the model's starts again",
       [](AnimatedTail& t) { t.animations[1].next = 700; },
       {1, 9},
       false,
       {1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Posable p = Read(AnimatedVersions()[3], c.change);
    const AnimationTick next = NextTick(p.model, c.at, c.loop);
    EXPECT_EQ(next.animation, c.next.animation);
    EXPECT_EQ(next.tick, c.next.tick);
  }
}

TEST(ModelPose, PlayingABrokenChainStaysOnTicksThatHaveAPose) {
  // Animation 1 names no animation of the model; animation 0 has a tick past its last.
  const Posable p = Read(AnimatedVersions()[0], [](AnimatedTail& t) {
    t.animations[1].next = 700;
    t.animations[0].nextTick = 60;
  });
  AnimationTick at{0, 0};
  for (int step = 0; step < 40; ++step) {
    at = NextTick(p.model, at, false);
    ASSERT_FALSE(ErrorOf([&] { PoseAt(p.model, at); }))
        << "animation " << at.animation << ", tick " << at.tick;
  }
  EXPECT_EQ(at.animation, 1);
}

}  // namespace
}  // namespace facetwell
