// facetwell-cli pick: what render with the same choices draws at a pixel,
// for a mesh, a model's part, a static mesh and the nodes of a level.
#include <gtest/gtest.h>

#include "cli/Cli.h"
#include "tests/cli/CliRun.h"
#include "tests/support/TempFile.h"
#include "tools/RoomLevel.h"
#include "tools/SampleLevel.h"

namespace facetwell {
namespace {

using testing::Cli;
using testing::CliRun;
using testing::TempDir;

TEST(PickCli, PrintsTheLineOfWhatRenderDrawsAtThePixel) {
  TempDir dir;
  const std::string sample = dir.Write("sample.tr2", build::BuildSampleLevel());
  const std::string rooms =
      dir.Write("rooms.tr2", build::BuildRoomLevel(build::TwoRoomsFacingUp(45)));
  struct Case {
    std::vector<std::string> args;  // after FILE
    std::string line;
  } cases[] = {
      {{"2", "--view", "3d", "--fit", "--at", "156,6"},
       "mesh 2 face 6 (rect1, piece 37) at -1 -29 -26"},
      {{"2", "--fit", "--at", "66,30"}, "mesh 2 face 5 (rect1, piece 36) at -28 -27 0"},
      {{"--object", "0", "--view", "3d", "--fit", "--at", "120,96"},
       "model 0 \"Player\" part 2 face 30 (rect2, colour 94) at -2 -10 47"},
      {{"--object", "0", "--fit", "--at", "72,18"},
       "model 0 \"Player\" part 1 face 6 (tri1, piece 29) at -24 -140 -10"},
      {{"--static", "20", "--view", "textured", "--fit", "--at", "138,6"},
       "static 20 face 29 (rect2, colour 119) at -18 -35 -27"},
      {{"--level", "--view", "3d", "--at", "126,72"},
       "item 0 model 0 \"Player\" in room 0 at 4077 -434 3799"},
      {{"--level", "--at", "60,48"}, "static 20 instance 0 in room 0 at 3627 -306 3865"},
      {{"--room", "0", "--view", "3d", "--angles", "30,45,0", "--fit", "--at", "160,100"},
       "room 0 face 8 (quadrilateral, piece 8) at 3932 0 3128"},
      {{"--level", "--view", "3d", "--at", "0,0"}, "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = {"pick", sample};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--size", "320x200"});
    const CliRun run = Cli(args);
    EXPECT_EQ(run.status, kCliOk) << run.err;
    EXPECT_EQ(run.out, c.line + "\n");
  }
  // The rooms' textures are not in the level: the error, and the line of
  // what was drawn all the same.
  const CliRun textured =
      Cli({"pick", rooms, "--level", "--view", "textured", "--size", "320x200", "--at", "40,44"});
  EXPECT_EQ(textured.status, kCliError);
  EXPECT_EQ(textured.out, "room 0 sprite 0 at 934 -739 3162\n");
  EXPECT_NE(textured.err.find("object texture 5 lies past"), std::string::npos) << textured.err;
  // Nothing drawn: no line.
  const CliRun missing = Cli({"pick", (dir.path() / "none.tr2").string(), "--at", "1,1"});
  EXPECT_EQ(missing.status, kCliError);
  EXPECT_EQ(missing.out, "");
}

}  // namespace
}  // namespace facetwell
