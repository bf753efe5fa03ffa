// Next and previous level: the files of a folder in name order whose first
// four bytes are a known version, among files that are not levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "level/LevelFolder.h"
#include "tests/support/TempFile.h"
#include "tools/LevelBuilder.h"

namespace facetwell {
namespace {

using testing::TempDir;

std::vector<uint8_t> LevelOf(int32_t version) {
  build::Level level;
  level.version = version;
  return build::BuildLevel(level);
}

class LevelFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Levels of every version, by names that sort apart from their kinds,
    // mixed with a text file, a cut file, a file of an unknown version and a
    // folder whose name looks like a level's.
    dir.Write("a.tr2", LevelOf(45));
    dir.Write("B.PHD", LevelOf(32));
    dir.Write("c-notes.txt", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'});
    dir.Write("d.tr2", LevelOf(static_cast<int32_t>(0xFF180038)));
    dir.Write("e-cut.tr2", std::vector<uint8_t>{45, 0, 0});
    dir.Write("f.tr5", LevelOf(0x00355254));
    std::filesystem::create_directory(dir.path() / "g.tr2");
    dir.Write("h", LevelOf(45));
    dir.Write("i-empty.tr2", std::vector<uint8_t>{});
  }
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
  std::string Name(const std::optional<std::string>& path) const {
    return path ? std::filesystem::path(*path).filename().string() : "none";
  }

  TempDir dir;
};

TEST_F(LevelFolder, StepsThroughTheLevelsInNameOrderSkippingTheRest) {
  struct Case {
    const char* from;
    int direction;
    const char* want;
  } cases[] = {
      {"B.PHD", 1, "a.tr2"},  // by the bytes of the names: upper case first
      {"a.tr2", 1, "d.tr2"},
      {"d.tr2", 1, "h"},
      {"h", 1, "none"},
      {"h", -1, "d.tr2"},
      {"d.tr2", -1, "a.tr2"},
      {"a.tr2", -1, "B.PHD"},
      {"B.PHD", -1, "none"},
      // From a file that is no level, or no longer there.
      {"e-cut.tr2", 1, "h"},
      {"c-notes.txt", -1, "a.tr2"},
      {"gone.tr2", -1, "d.tr2"},
      {"zzz", 1, "none"},
      {"a.tr2", 0, "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Name(NeighbourLevel(Path(c.from), c.direction)), c.want)
        << c.from << " by " << c.direction;
  }
  EXPECT_EQ(NeighbourLevel(Path("a.tr2"), 1), Path("d.tr2"));  // the folder's path kept
}

TEST_F(LevelFolder, KnowsALevelByItsFirstFourBytes) {
  for (const char* name : {"a.tr2", "B.PHD", "d.tr2", "h"})
    EXPECT_TRUE(StartsLikeALevel(Path(name))) << name;
  for (const char* name : {"c-notes.txt", "e-cut.tr2", "f.tr5", "g.tr2", "i-empty.tr2", "gone"}) {
    EXPECT_FALSE(StartsLikeALevel(Path(name))) << name;
  }
  EXPECT_EQ(NeighbourLevel((dir.path() / "missing-folder" / "x.tr2").string(), 1), std::nullopt);
}

}  // namespace
}  // namespace facetwell
