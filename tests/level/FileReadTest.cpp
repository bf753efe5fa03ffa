// Reading a level file from disk: the file layer's positioned reads, and a
// file cut off inside the counts or the mesh pointers, which the reader takes
// in as few reads as it can, failing exactly where the cut lies.
#include <gtest/gtest.h>

#include <numeric>

#include "base/ByteSource.h"
#include "base/Errors.h"
#include "level/LevelReader.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/TempFile.h"
#include "tools/LevelBuilder.h"
#include "viewer/HeadlessControls.h"

namespace facetwell {
namespace {

using testing::RecordingCanvas;
using testing::TempDir;

struct FileRead {
  int64_t offset;
  size_t asked;
  size_t got;  // bytes 0, 1, 2, ... of the file hold their own offset
};

TEST(FileByteSource, ReadsAtAnyOffsetAndStopsAtTheEnd) {
  std::vector<uint8_t> bytes(1000);
  std::iota(bytes.begin(), bytes.end(), uint8_t{0});
  TempDir dir;
  FileByteSource source(dir.Write("bytes.bin", bytes));
  EXPECT_EQ(source.Size(), 1000);
  const FileRead cases[] = {
      {0, 4, 4},    {500, 100, 100}, {996, 4, 4}, {990, 20, 10},
      {1000, 4, 0}, {5000, 4, 0},    {-1, 4, 0},  {10, 0, 0},
  };
  for (const FileRead& c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.offset << ", " << c.asked << " bytes");
    std::vector<uint8_t> out(c.asked, 0xEE);
    EXPECT_EQ(source.ReadAt(c.offset, out), c.got);
    for (size_t i = 0; i < c.got; ++i) {
      ASSERT_EQ(out[i], static_cast<uint8_t>(c.offset + static_cast<int64_t>(i))) << i;
    }
  }
}

TEST(FileByteSource, AFileThatCannotBeOpenedIsTheFileError) {
  TempDir dir;
  const std::string missing = (dir.path() / "missing.tr2").string();
  try {
    FileByteSource source(missing);
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("cannot open " + missing), std::string::npos)
        << error.what();
  }
}

// A TR2 level of one room with every count, and twelve mesh pointers.
std::vector<uint8_t> TwelvePointerLevel(build::Layout& layout) {
  build::Level level;
  level.palette = build::GradientPalette();
  level.rooms = {build::Room{3, 2, 2, 3, 1, 2}};
  level.meshData.assign(40, 0);
  for (int i = 0; i < 12; ++i) level.pointers.push_back(1000 + i);
  return build::BuildLevel(level, &layout);
}

struct Cut {
  const char* where;
  // Where the file ends, from the layout.
  size_t (*size)(const build::Layout&);
  // The offset, the bytes needed and the bytes left that the message names.
  size_t (*offset)(const build::Layout&);
  int needed;
  int left;
  size_t itemsListed;
};

// The sector counts of the one room lie 92 bytes into it: 16 skipped, the data
// word count and its 3 words, the portal count and its 2 portals.
size_t SectorCounts(const build::Layout& l) { return l.rooms[0] + 92; }

const Cut kCuts[] = {
    {"in the first sector count", [](auto& l) { return SectorCounts(l) + 1; }, SectorCounts, 2, 1,
     0},
    {"between the sector counts", [](auto& l) { return SectorCounts(l) + 2; },
     [](auto& l) { return SectorCounts(l) + 2; }, 2, 0, 0},
    {"in the second sector count", [](auto& l) { return SectorCounts(l) + 3; },
     [](auto& l) { return SectorCounts(l) + 2; }, 2, 1, 0},
    {"at the first pointer", [](auto& l) { return l.pointers; }, [](auto& l) { return l.pointers; },
     4, 0, 0},
    {"in the first pointer", [](auto& l) { return l.pointers + 3; },
     [](auto& l) { return l.pointers; }, 4, 3, 0},
    {"in the sixth pointer", [](auto& l) { return l.pointers + 22; },
     [](auto& l) { return l.pointers + 20; }, 4, 2, 5},
    {"in the last pointer", [](auto& l) { return l.pointers + 45; },
     [](auto& l) { return l.pointers + 44; }, 4, 1, 11},
};

TEST(FileRead, ACutOffFileFailsWhereTheCutLiesWithThePointersBeforeItListed) {
  for (const Cut& cut : kCuts) {
    SCOPED_TRACE(cut.where);
    build::Layout layout;
    std::vector<uint8_t> bytes = TwelvePointerLevel(layout);
    bytes.resize(cut.size(layout));
    TempDir dir;
    const std::string path = dir.Write("cut.tr2", bytes);
    const LevelRead read = ReadLevelFile(path, {});
    ASSERT_TRUE(read.error) << "no error";
    EXPECT_EQ(read.error->kind(), ErrorKind::File);
    const std::string expected =
        "read past the end of " + path + " at offset " + std::to_string(cut.offset(layout)) + " (" +
        std::to_string(cut.needed) + " bytes needed, " + std::to_string(cut.left) + " left)";
    EXPECT_NE(std::string(read.error->what()).find(expected), std::string::npos)
        << read.error->what() << "\nexpected: " << expected;
    const std::vector<std::string> items = MeshItems(read);
    ASSERT_EQ(items.size(), cut.itemsListed);
    for (size_t i = 0; i < cut.itemsListed; ++i) {
      EXPECT_EQ(items[i], std::to_string(i) + ": " + std::to_string(1000 + i));
      EXPECT_EQ(read.level.MeshPointerTable[i], static_cast<int32_t>(1000 + i));
    }
  }
}

}  // namespace
}  // namespace facetwell
