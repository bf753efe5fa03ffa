// Playing a model's animations without a window: the list's lines, the
// first animation chosen at its first tick, playing by the clock (ticks due
// by the time since playing started, a late call skipping ahead, the chain
// into the next animation, looping), the steps, and what the handler chain
// shows of an animated model: the animation's lines in the info list, the
// model posed at the tick, a damaged animation's message over the rest pose.
#include <gtest/gtest.h>

#include <optional>

#include "base/ByteSource.h"
#include "paint/PictureCanvas.h"
#include "tests/support/AnimatedLevel.h"
#include "tests/support/ErrorOf.h"
#include "viewer/AnimationPlayer.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"

namespace facetwell {
namespace {

using testing::AnimatedTail;
using testing::AnimatedVersions;

const testing::AnimatedVersion& Tr2() { return AnimatedVersions()[1]; }

ModelAnimations ModelOf(const std::vector<uint8_t>& bytes) {
  const LevelRead read = testing::ReadBuiltLevel(bytes, "animated.tr2");
  const LevelObjects objects = ReadObjects(read.level);
  return ReadAnimations(read.level, objects, objects.list.at(0));
}

AnimationPlayer Loaded(const std::vector<uint8_t>& bytes = testing::AnimatedLevelBytes(Tr2())) {
  AnimationPlayer player;
  player.Load(ModelOf(bytes));
  return player;
}

void ExpectAt(const AnimationPlayer& player, int32_t animation, int32_t tick) {
  EXPECT_EQ(player.At().animation, animation);
  EXPECT_EQ(player.At().tick, tick);
  EXPECT_EQ(player.ChosenAnimation().index, animation);
}

TEST(AnimationPlayer, LoadingListsTheAnimationsAndChoosesTheFirstAtItsFirstTickPaused) {
  AnimationPlayer player = Loaded();
  EXPECT_EQ(player.Items(),
            (std::vector<std::string>{"animation 0: 4 frames", "animation 1: 6 frames"}));
  ExpectAt(player, 0, 0);
  EXPECT_FALSE(player.Playing());
  EXPECT_FALSE(player.Loop());
  player =
      Loaded(testing::AnimatedLevelBytes(Tr2(), [](AnimatedTail& t) { t.animations[1].rate = 0; }));
  EXPECT_EQ(player.Items(),
            (std::vector<std::string>{"animation 0: 4 frames", "animation 1: damaged"}));
  player.Clear();
  EXPECT_TRUE(player.Empty());
  EXPECT_TRUE(player.Items().empty());
}

TEST(AnimationPlayer, PlayingShowsTheTickDueByTheClockThroughTheChainOrTheLoop) {
  // From animation 0 (ticks 0 to 3, next animation 1 at 20, past its last
  // tick 9), then from there to animation 0 at tick 2.
  struct Case {
    bool loop;
    int64_t elapsedMs;
    int32_t animation;
    int32_t tick;
  };
  const Case cases[] = {
      {false, 0, 0, 0},   {false, 33, 0, 0},  {false, 34, 0, 1}, {false, 100, 0, 3},
      {false, 134, 1, 9}, {false, 167, 0, 2}, {true, 134, 0, 0}, {true, 167, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "loop " << c.loop << ", " << c.elapsedMs << " ms");
    AnimationPlayer one = Loaded();
    one.SetLoop(c.loop);
    one.Play();
    one.Advance(c.elapsedMs);
    ExpectAt(one, c.animation, c.tick);
    // A call every 7 ms gets where one late call does.
    AnimationPlayer many = Loaded();
    many.SetLoop(c.loop);
    many.Play();
    for (int64_t ms = 0; ms <= c.elapsedMs; ms += 7) many.Advance(ms);
    many.Advance(c.elapsedMs);
    ExpectAt(many, c.animation, c.tick);
  }
}

TEST(AnimationPlayer, AdvanceSaysWhetherTheTickChangedAndNothingMovesWhilePaused) {
  AnimationPlayer player = Loaded();
  EXPECT_FALSE(player.Advance(1000));
  ExpectAt(player, 0, 0);
  player.Play();
  EXPECT_FALSE(player.Advance(20));
  EXPECT_TRUE(player.Advance(40));
  EXPECT_FALSE(player.Advance(40));  // the same time again
  player.Pause();
  EXPECT_FALSE(player.Advance(1000));
  ExpectAt(player, 0, 1);
  // Playing again counts from the tick shown.
  player.Play();
  player.Advance(67);
  ExpectAt(player, 0, 3);
}

TEST(AnimationPlayer, StepsGoOnAsPlayingDoesAndBackWithinTheAnimationAndPause) {
  AnimationPlayer player = Loaded();
  player.Play();
  player.StepBack();  // at the first tick: stays
  EXPECT_FALSE(player.Playing());
  ExpectAt(player, 0, 0);
  player.Seek(3);
  player.StepForward();  // past the last tick: the next animation
  ExpectAt(player, 1, 9);
  EXPECT_EQ(player.Chosen(), 1u);
  player.StepBack();
  ExpectAt(player, 1, 8);
  player.Seek(100);  // brought within the ticks
  ExpectAt(player, 1, 9);
  player.Choose(0);
  ExpectAt(player, 0, 0);
}

// The handler chain over plain controls, drawing into a picture.
struct Viewer {
  Viewer() : canvas([this] { return controls.shape; }), controls(canvas), form(controls) {
    controls.shape = {0, 0, 160, 120};
  }
  std::optional<RunError> Open(const std::vector<uint8_t>& bytes) {
    return ErrorOf([&] { form.OpenLevel("animated.tr2", std::make_shared<MemoryOrigin>(bytes)); });
  }
  std::optional<RunError> Object(int index) {
    controls.objectSelected = index;
    return ErrorOf([&] { form.ShowSelectedObject(); });
  }
  PictureCanvas canvas;
  HeadlessControls controls;
  MainForm form;
};

TEST(AnimationPlayer, AModelIsShownAtItsTickWithTheAnimationAtTheHeadOfTheInfoList) {
  Viewer viewer;
  ASSERT_FALSE(viewer.Open(testing::AnimatedLevelBytes(Tr2())));
  ASSERT_FALSE(viewer.Object(0));
  const AnimationPlayer& player = viewer.form.Animations();
  ASSERT_FALSE(player.Empty());
  const std::vector<std::string>& lines = viewer.controls.infoLines;
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "model 0: Player (Entity)");  // its name, above the animation
  EXPECT_EQ(lines[1], "animation 0: frames 0-3, rate 2, next 1 at 20");
  EXPECT_EQ(lines[2], "frame 0");
  EXPECT_EQ(lines[3].rfind("Part 0: ", 0), 0u) << lines[3];
  const size_t listed = lines.size();
  const ViewFit atRest = viewer.form.FitView();
  // Tick 2 is keyframe 1: part 0 turned a quarter about x and y, the root 100 along x.
  viewer.form.Animations().Seek(2);
  ASSERT_FALSE(ErrorOf([&] { viewer.form.ShowAnimationFrame(); }));
  // Fit frames the pose shown: its centre follows the parts moved 100 along x.
  const ViewFit posed = viewer.form.FitView();
  ASSERT_TRUE(atRest.centre && posed.centre);
  EXPECT_GT(posed.centre->x - atRest.centre->x, 50.0F);
  EXPECT_EQ(lines.size(), listed);  // the parts' mesh listings stay
  EXPECT_EQ(lines[0], "model 0: Player (Entity)");
  EXPECT_EQ(lines[2], "frame 2");
  EXPECT_EQ(lines[3],
            "Part 0: mesh 0 at offset 0; root at (100, 0, 0) units; turned x 90, y 90, "
            "z 0 degrees");
  const ObjectPart& root = viewer.form.state().flat.object.parts.at(0);
  EXPECT_EQ(root.offset, (std::array<int32_t, 3>{100, 0, 0}));
  // A mesh chosen has none.
  viewer.controls.meshSelected = 0;
  ASSERT_FALSE(ErrorOf([&] { viewer.form.ShowSelectedMesh(); }));
  EXPECT_TRUE(viewer.form.Animations().Empty());
}

TEST(AnimationPlayer, ADamagedAnimationGivesItsMessageOverTheRestPoseAndStopsPlaying) {
  Viewer viewer;
  ASSERT_FALSE(viewer.Open(
      testing::AnimatedLevelBytes(Tr2(), [](AnimatedTail& t) { t.animations[1].rate = 0; })));
  ASSERT_FALSE(viewer.Object(0));
  const AssembledObject rest = viewer.form.state().flat.object;  // tick 0 of animation 0
  AnimationPlayer& player = viewer.form.Animations();
  player.Seek(2);
  ASSERT_FALSE(ErrorOf([&] { viewer.form.ShowAnimationFrame(); }));
  player.Play();
  player.Advance(100);  // from tick 2 on into animation 1, damaged: stops there
  ExpectAt(player, 1, 9);
  EXPECT_FALSE(player.Playing());
  const std::optional<RunError> error = ErrorOf([&] { viewer.form.ShowAnimationFrame(); });
  ASSERT_TRUE(error);
  EXPECT_NE(error->detail().find("model 0"), std::string::npos) << error->what();
  EXPECT_NE(error->detail().find("animation 1"), std::string::npos) << error->what();
  EXPECT_NE(error->detail().find("rate is 0"), std::string::npos) << error->what();
  EXPECT_FALSE(player.Playing());
  const AssembledObject& shown = viewer.form.state().flat.object;
  ASSERT_EQ(shown.vertices.size(), rest.vertices.size());
  for (size_t i = 0; i < rest.vertices.size(); ++i) {
    EXPECT_EQ(shown.vertices[i].x, rest.vertices[i].x);
    EXPECT_EQ(shown.vertices[i].y, rest.vertices[i].y);
    EXPECT_EQ(shown.vertices[i].z, rest.vertices[i].z);
  }
}

}  // namespace
}  // namespace facetwell
