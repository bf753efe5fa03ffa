// facetwell-cli on a level whose player is drawn with other models: its
// `objects` line keeps the player's own record and boxes what is drawn, and
// `mesh --object 0` lists the parts, then the joints and the hair.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/CliRun.h"
#include "tests/support/PlayerLevel.h"
#include "tests/support/TempFile.h"

namespace facetwell {
namespace {

using testing::Cli;
using testing::CliRun;

TEST(PlayerCli, TheObjectsLineBoxesWhatIsDrawnAndTheListingNamesEveryMeshDrawn) {
  testing::TempDir dir;
  const std::string level =
      dir.Write("player.tr4", testing::PlayerLevelBytes(testing::PlayerKinds().at(3)));
  const CliRun objects = Cli({"objects", level});
  ASSERT_EQ(objects.status, kCliOk) << objects.err;
  // The player's own record (15 meshes from its placeholder, mesh 0); the box
  // of the body's markers (x to 10, y to 1400), the joints' vertices off the
  // body (x to 50) and the hair (down to 1400 - 23 + 60, back to -32).
  EXPECT_EQ(objects.Lines().at(0).rfind("model 0: 15 meshes from mesh 0, box 0 50 0 1437 -32 0", 0),
            0u)
      << objects.out;
  const CliRun mesh = Cli({"mesh", level, "--object", "0"});
  ASSERT_EQ(mesh.status, kCliOk) << mesh.err;
  size_t parts = 0, joints = 0, hair = 0;
  for (const std::string& line : mesh.Lines()) {
    parts += line.rfind("Part ", 0) == 0 && line.find("of model 8)") != std::string::npos;
    joints += line.rfind("Joint ", 0) == 0 && line.find("of model 9)") != std::string::npos;
    hair += line.rfind("Hair ", 0) == 0 && line.find("of model 30)") != std::string::npos;
  }
  EXPECT_EQ(parts, 15u);
  EXPECT_EQ(joints, 14u);
  EXPECT_EQ(hair, 6u);
}

}  // namespace
}  // namespace facetwell
