// The sample level that ships in samples/ is the one our builder makes, and it
// opens and draws without an error.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/Cli.h"
#include "tools/SampleLevel.h"

namespace facetwell {
namespace {

const std::string kSample = std::string(FACETWELL_SOURCE_DIR) + "/samples/demo.tr2";

TEST(SampleLevel, TheCheckedInFileIsTheBuildersOutput) {
  std::ifstream in(kSample, std::ios::binary);
  ASSERT_TRUE(in) << kSample;
  const std::vector<uint8_t> shipped((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
  EXPECT_EQ(shipped, build::BuildSampleLevel())
      << "samples/demo.tr2 is stale: rebuild it with facetwell-mksample";
  // Small but for its one texture page, which a TR2 level stores twice (8-bit
  // and 16-bit: 192 KiB), and the sections behind the mesh pointers that hold
  // its object textures (the light map alone is 8 KiB).
  EXPECT_LT(shipped.size(), 32u * 1024u + 196608u);
}

TEST(SampleLevel, EveryMeshListsAndDrawsInEveryView) {
  std::ostringstream out, err;
  ASSERT_EQ(RunCli({"open", kSample}, out, err), kCliOk) << err.str();
  const std::string listed = out.str();
  const int meshes = static_cast<int>(std::count(listed.begin(), listed.end(), '\n')) - 3;
  EXPECT_GE(meshes, 4);
  const std::string png = ::testing::TempDir() + "/sample.png";
  for (int i = 0; i < meshes; ++i) {
    for (const char* view : {"sides", "3d", "textured"}) {
      std::ostringstream o, e;
      EXPECT_EQ(RunCli({"render", kSample, std::to_string(i), "-o", png, "--view", view, "--angles",
                        "20,35,0"},
                       o, e),
                kCliOk)
          << i << " " << view << ": " << e.str();
    }
  }
}

}  // namespace
}  // namespace facetwell
