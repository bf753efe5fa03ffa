// Replays the fuzz targets' seed corpora and every input that once broke
// something, so each stays fixed in the ordinary test run (and under the
// sanitizers).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/FuzzTargets.h"

namespace facetwell {
namespace {

namespace fs = std::filesystem;

using Target = int (*)(const uint8_t*, size_t);

// The name does double duty: it is the folder looked up under both fuzz/corpus and
// tests/fuzz/regressions, and the suffix of the test's name. GoogleTest therefore limits it to
// letters, digits and underscores, and each must be unique.
struct Replay {
  const char* name;
  Target target;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Replay. Without it a failure would print the struct's raw bytes.
void PrintTo(const Replay& replay, std::ostream* out) { *out << replay.name; }

class FuzzReplay : public ::testing::TestWithParam<Replay> {};

TEST_P(FuzzReplay, EveryKeptInputRunsCleanly) {
  const Replay& replay = GetParam();
  const fs::path root = FACETWELL_SOURCE_DIR;
  int inputs = 0;
  for (const fs::path& dir : {root / "fuzz" / "corpus" / replay.name,
                              root / "tests" / "fuzz" / "regressions" / replay.name}) {
    // Both folders have to exist for each target, even if one holds no input. The assertion leaves
    // the test before directory_iterator would throw on a missing folder.
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      if (!entry.is_regular_file() || entry.path().filename() == ".keep") continue;
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      // The extra parentheses around the first iterator keep this from being parsed as a function
      // declaration. An empty file is replayed too, with size 0 and a data pointer that may be
      // null.
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
      EXPECT_EQ(replay.target(bytes.data(), bytes.size()), 0);
      ++inputs;
    }
  }
  // Counted over both folders together, so one may be empty, but a target without a single input
  // fails instead of passing unexercised.
  EXPECT_GT(inputs, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay,
                         ::testing::Values(Replay{"read_level", fuzz::ReadLevelTarget},
                                           Replay{"open_and_draw", fuzz::OpenAndDrawTarget},
                                           Replay{"objects", fuzz::ObjectsTarget},
                                           Replay{"palette_locator", fuzz::PaletteLocatorTarget},
                                           Replay{"compressed_level", fuzz::CompressedLevelTarget},
                                           Replay{"scale_text", fuzz::ScaleTextTarget},
                                           Replay{"read_textures", fuzz::ReadTexturesTarget},
                                           Replay{"export", fuzz::ExportTarget},
                                           Replay{"cell_filter", fuzz::CellFilterTarget},
                                           Replay{"animations", fuzz::AnimationsTarget},
                                           Replay{"rooms", fuzz::RoomsTarget},
                                           Replay{"level_search", fuzz::LevelSearchTarget},
                                           Replay{"logic", fuzz::LogicTarget}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace facetwell
