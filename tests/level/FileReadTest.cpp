// Reading a level file from disk: the file layer's positioned reads, and a
// file cut off inside the counts or the mesh pointers, which the reader takes
// in as few reads as it can, failing exactly where the cut lies.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <span>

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

// A folder, an empty file and a file cut short are each said in plain words,
// naming the file; a cut-short file says where it ends, how many more bytes
// the walk needed and for what. None speaks of reading past an end.
TEST(FileRead, AFolderAnEmptyFileAndACutOffFileSaySoInPlainWords) {
  TempDir dir;
  build::Level level;
  level.palette = build::GradientPalette();
  level.rooms = {build::Room{3, 2, 2, 3, 1, 2}};
  level.meshData.assign(40, 0);
  level.pointers = {0};
  level.textiles = 1;  // 65536 bytes of 8-bit page and 131072 of 16-bit
  build::Layout layout;
  const std::vector<uint8_t> whole = build::BuildLevel(level, &layout);
  auto cut = [&](const std::string& name, size_t size) {
    return dir.Write(name, std::span(whole).first(size));
  };
  std::filesystem::create_directory(dir.path() / "folder.tr2");
  const std::string folder = (dir.path() / "folder.tr2").string();
  const std::string empty = dir.Write("empty.tr2", std::vector<uint8_t>{});
  const std::string inPalette = cut("palette.tr2", 100);
  const std::string inMeshData = cut("mesh.tr2", layout.meshData + 30);
  const std::string atPointers = cut("pointers.tr2", layout.pointerCount);
  const std::string inPages = cut("pages.tr2", layout.textileCount + 10);
  const std::string tail = std::to_string(layout.pointerCount);
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {folder, folder + " is a folder, not a level file"},
      {empty, empty + " is empty"},
      {inPalette, inPalette +
                      " is cut short: it ends at byte 100, but the level needs 672 more bytes for "
                      "the palette at offset 4"},
      {inMeshData, inMeshData + " is cut short: it ends at byte " +
                       std::to_string(layout.meshData + 30) +
                       ", but the level needs 10 more bytes for the mesh data at offset " +
                       std::to_string(layout.meshData)},
      {atPointers, atPointers + " is cut short: it ends at byte " + tail +
                       ", but the level needs 4 more bytes for the mesh pointers at offset " +
                       tail},
      // The pages are passed by a seek: the cut is found there, not at the next read.
      {inPages, inPages + " is cut short: it ends at byte " +
                    std::to_string(layout.textileCount + 10) +
                    ", but the level needs 196602 more bytes for the texture pages at offset " +
                    std::to_string(layout.textileCount + 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const LevelRead read = ReadLevelFile(c.path, {});
    ASSERT_TRUE(read.error) << "no error";
    EXPECT_EQ(read.error->kind(), ErrorKind::File);
    EXPECT_EQ(read.error->detail(), c.message);
    EXPECT_EQ(std::string(read.error->what()).find("past the end"), std::string::npos);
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
  // The offset of the read that fails, and how many more bytes it needs for what.
  size_t (*offset)(const build::Layout&);
  const char* needs;  // "N more bytes for PART"
  size_t itemsListed;
};

// The sector counts of the one room lie 92 bytes into it: 16 skipped, the data
// word count and its 3 words, the portal count and its 2 portals.
size_t SectorCounts(const build::Layout& l) { return l.rooms[0] + 92; }

const Cut kCuts[] = {
    {"in the first sector count", [](auto& l) { return SectorCounts(l) + 1; }, SectorCounts,
     "1 more byte for the rooms", 0},
    {"between the sector counts", [](auto& l) { return SectorCounts(l) + 2; },
     [](auto& l) { return SectorCounts(l) + 2; }, "2 more bytes for the rooms", 0},
    {"in the second sector count", [](auto& l) { return SectorCounts(l) + 3; },
     [](auto& l) { return SectorCounts(l) + 2; }, "1 more byte for the rooms", 0},
    {"at the first pointer", [](auto& l) { return l.pointers; }, [](auto& l) { return l.pointers; },
     "4 more bytes for the mesh pointers", 0},
    {"in the first pointer", [](auto& l) { return l.pointers + 3; },
     [](auto& l) { return l.pointers; }, "1 more byte for the mesh pointers", 0},
    {"in the sixth pointer", [](auto& l) { return l.pointers + 22; },
     [](auto& l) { return l.pointers + 20; }, "2 more bytes for the mesh pointers", 5},
    {"in the last pointer", [](auto& l) { return l.pointers + 45; },
     [](auto& l) { return l.pointers + 44; }, "3 more bytes for the mesh pointers", 11},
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
    const std::string expected = path + " is cut short: it ends at byte " +
                                 std::to_string(cut.size(layout)) + ", but the level needs " +
                                 cut.needs + " at offset " + std::to_string(cut.offset(layout));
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
