// facetwell-cli's animations: the list of a model's animations, the box of a
// pose and the drawing of one, on levels of every version.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <sstream>

#include "cli/Cli.h"
#include "tests/cli/CliRun.h"
#include "tests/support/AnimatedLevel.h"
#include "tests/support/TempFile.h"

namespace facetwell {
namespace {

using testing::AnimatedTail;
using testing::AnimatedVersion;
using testing::AnimatedVersions;
using testing::TempDir;

using testing::Cli;
using testing::CliRun;

// The whole output is compared, so a missing or extra animation fails as well as a wrong number.
// The files of the versions differ in layout, yet each has to give the same text.
TEST(AnimationCli, AnimationsListsEachAnimationOfTheModelInEveryVersion) {
  TempDir dir;
  for (const AnimatedVersion& v : AnimatedVersions()) {
    SCOPED_TRACE(v.name);
    const std::string path =
        dir.Write(testing::AnimatedFileName(v), testing::AnimatedLevelBytes(v));
    CliRun run = Cli({"animations", path, "--object", "0"});
    EXPECT_EQ(run.status, kCliOk) << run.err;
    EXPECT_EQ(run.err, "");
    // Animation 0's next tick lies past animation 1's ticks: listed as stored.
    EXPECT_EQ(run.out,
              "animation 0: frames 0-3, rate 2, next 1 at 20\n"
              "animation 1: frames 4-9, rate 4, next 0 at 2\n");
    // The animation of model 9 is printed as number 2, after model 0's 0 and 1: animations are
    // numbered through the whole level and do not restart with each model.
    run = Cli({"animations", path, "--object", "9"});
    EXPECT_EQ(run.out, "animation 2: frames 0-0, rate 1, next 2 at 0\n");
  }
}

TEST(AnimationCli, AnimationsShowsWhyAnAnimationIsDamagedAndNothingForAModelWithout) {
  TempDir dir;
  const AnimatedVersion& tr2 = AnimatedVersions()[1];
  // The lambda changes the tail before the bytes are built, so the file stays well formed and only
  // the stored rate is wrong. The version is taken by its place in the list; reordering
  // AnimatedVersions() would put another version's bytes behind this name.
  const std::string damaged = dir.Write(
      "damaged.tr2",
      testing::AnimatedLevelBytes(tr2, [](AnimatedTail& t) { t.animations[1].rate = 0; }));
  CliRun run = Cli({"animations", damaged, "--object", "0"});
  // Listing a damaged animation still succeeds, with the reason printed on standard output under
  // its line. The pose command answers the same damage with kCliError.
  EXPECT_EQ(run.status, kCliOk) << run.err;
  EXPECT_EQ(run.out,
            "animation 0: frames 0-3, rate 2, next 1 at 20\n"
            "animation 1: frames 4-9, rate 0, next 0 at 2\n"
            "  damaged: " +
                damaged + ": model 0, animation 1: its rate is 0\n");

  // Model 7 of the object level has no animation.
  const std::string still = dir.Write(
      "still.tr2", testing::ObjectLevelBytes(45, testing::PoseMeshes(), testing::PoseTail(45)));
  run = Cli({"animations", still, "--object", "7"});
  EXPECT_EQ(run.status, kCliOk) << run.err;
  EXPECT_EQ(run.out, "");

  // Model 7 exists without animations and gives an empty list; ID 8 belongs to no model of the
  // level, which is an error.
  run = Cli({"animations", still, "--object", "8"});
  EXPECT_EQ(run.status, kCliError);
  EXPECT_NE(run.err.find(still + " lists no model with ID 8"), std::string::npos) << run.err;
}

// A box is the lowest and highest x, then y, then z. It is taken from the vertices after posing,
// not blended from the keyframes' boxes: halfway between x 0 to 10 and 40 to 100 a blend would
// give 20 to 55, but 10 to 57 is expected.
TEST(AnimationCli, PosePrintsTheBoxOfThePosedVerticesInEveryVersion) {
  TempDir dir;
  struct Case {
    const char* animation;
    const char* tick;
    const char* box;
  } cases[] = {
      {"0", "0", "0 10 -60 0 0 0"},     // the rest pose
      {"0", "2", "40 100 0 0 -10 0"},   // keyframe 1
      {"0", "1", "10 57 -40 0 -20 0"},  // halfway to it
      {"1", "6", "0 10 -57 0 20 27"},   // the short way about y; an eighth about x
  };
  // Ticks become keyframes through the rate: at rate 2, tick 2 is keyframe 1 and tick 1 lies
  // midway. Animation 1 starts at tick 4, not 0, and has rate 4, so tick 6 is midway between two
  // of its keyframes.
  for (const AnimatedVersion& v : AnimatedVersions()) {
    SCOPED_TRACE(v.name);
    const std::string path =
        dir.Write(testing::AnimatedFileName(v), testing::AnimatedLevelBytes(v));
    for (const Case& c : cases) {
      const CliRun run =
          Cli({"pose", path, "--object", "0", "--anim", c.animation, "--frame", c.tick});
      EXPECT_EQ(run.status, kCliOk) << run.err;
      EXPECT_EQ(run.out, std::string("model 0, animation ") + c.animation + ", frame " + c.tick +
                             ": box " + c.box + "\n");
    }
  }
}

TEST(AnimationCli, PoseErrorsNameTheTickTheAnimationOrTheDamage) {
  TempDir dir;
  const AnimatedVersion& tr4 = AnimatedVersions()[3];
  const std::string path = dir.Write(
      "errors.tr4",
      testing::AnimatedLevelBytes(tr4, [](AnimatedTail& t) { t.animations[1].rate = 0; }));
  // Errors about a pose name the level data of the file, while the damage line in the listing
  // starts with the bare path.
  const std::string data = "the level data of " + path;
  struct Case {
    const char* animation;
    const char* tick;
    std::string out;
    std::string message;
  } cases[] = {
      {"0", "4", "", data + ": model 0, animation 0: tick 4 lies outside its ticks 0 to 3"},
      {"2", "0", "", data + ": model 0 has no animation 2; its animations are 0 to 1"},
      // A damaged animation: the rest pose's box, then why.
      {"1", "5", "model 0, animation 1, frame 5: box 0 10 -60 0 0 0\n",
       data + ": model 0, animation 1: its rate is 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const CliRun run =
        Cli({"pose", path, "--object", "0", "--anim", c.animation, "--frame", c.tick});
    EXPECT_EQ(run.status, kCliError);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "facetwell-cli: Range error: " + c.message + "\n");
  }
  // The file and model 0 are both there, so kCliUsage can only come from the arguments. A pose
  // needs its animation and its tick together, and render takes them with an object, not with a
  // mesh number.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"animations", path},
           {"animations", path, "--static", "4"},
           {"animations", path, "--object", "0", "3"},
           {"pose", path, "--object", "0"},
           {"pose", path, "--object", "0", "--anim", "0"},
           {"pose", path, "--object", "0", "--anim", "0", "--frame", "x"},
           {"mesh", path, "--object", "0", "--anim", "0", "--frame", "1"},
           {"render", path, "1", "--anim", "0", "--frame", "0", "-o", "x.png"},
       }) {
    const CliRun run = Cli(args);
    EXPECT_EQ(run.status, kCliUsage) << ::testing::PrintToString(args);
    EXPECT_EQ(run.out, "");
  }
}

TEST(AnimationCli, RenderDrawsThePoseWithTheOptionsOfRender) {
  TempDir dir;
  const std::string level = dir.Write(
      "animated.tr2", testing::AnimatedLevelBytes(AnimatedVersions()[1], [](AnimatedTail& t) {
        t.animations[1].rate = 0;
      }));
  // The markers are lines, which the three sides show (the 3D view culls them).
  for (const char* option : {"--scale", "--fit"}) {
    SCOPED_TRACE(option);
    // Draws one picture and reads it back whatever the status, since a damaged animation still has
    // to leave a file. The option is part of the file name, so the second pass cannot read a
    // picture left by the first.
    auto render = [&](std::vector<std::string> pose, const std::string& name, int status) {
      std::vector<std::string> args = {"render", level, "--object", "0"};
      args.insert(args.end(), pose.begin(), pose.end());
      const std::string png = (dir.path() / (name + option + ".png")).string();
      args.insert(args.end(), {"-o", png, "--view", "sides", "--size", "300x200"});
      if (option == std::string("--fit")) {
        args.emplace_back(option);
      } else {
        args.insert(args.end(), {option, "1:2"});
      }
      const CliRun run = Cli(args);
      EXPECT_EQ(run.status, status) << run.err;
      return QImage(QString::fromStdString(png));
    };
    const QImage rest = render({}, "rest", kCliOk);
    // Two null images compare equal, so without this check the comparisons below could pass with
    // no picture written at all.
    ASSERT_FALSE(rest.isNull());
    EXPECT_EQ(rest.size(), QSize(300, 200));
    // Keyframe 0 of the first animation is the rest pose; keyframe 1 is not.
    EXPECT_TRUE(render({"--anim", "0", "--frame", "0"}, "first", kCliOk) == rest);
    EXPECT_FALSE(render({"--anim", "0", "--frame", "2"}, "moved", kCliOk) == rest);
    // A damaged animation leaves the rest pose drawn.
    EXPECT_TRUE(render({"--anim", "1", "--frame", "5"}, "damaged", kCliError) == rest);
  }
}

}  // namespace
}  // namespace facetwell
