// The level reader: version recognition, the walk of each version, the mesh
// data and pointers, the TR2/TR3 palette, and every way a file can fail.
#include <gtest/gtest.h>

#include <numeric>

#include "base/ByteSource.h"
#include "base/Errors.h"
#include "level/LevelReader.h"
#include "tests/support/CountingOrigin.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/TempFile.h"
#include "tools/LevelBuilder.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"

namespace facetwell {
namespace {

using build::Level;
using build::Room;
using testing::CountingOrigin;
using testing::RecordingCanvas;
using testing::TempDir;

// A small valid mesh record: one coloured triangle.
std::vector<uint8_t> TriangleRecord() {
  // Each face lists three vertex indices and then its colour word, here 5. That word lies in the
  // record's last two bytes, which lets a later test choose another palette entry by changing the
  // byte two from the end.
  build::Record r;
  r.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
  r.tri2 = {{0, 1, 2, 5}};
  return build::BuildRecord(r);
}

// A level of `version` with two rooms that use every counted field.
Level RichLevel(int32_t version) {
  Level level;
  level.version = version;
  level.palette = build::GradientPalette();
  level.textiles = 1;
  level.rooms = {Room{3, 2, 2, 3, 1, 2}, Room{0, 1, 1, 1, 2, 1}};
  level.floorWords = 5;
  level.meshData = TriangleRecord();
  // The file counts mesh data in words, so 2000 bytes are stored as a count of 1000. The triangle
  // stays at offset 0, where the first pointer leads, and zeros fill the rest.
  level.meshData.resize(2000, 0);  // 1000 words of mesh data
  // Pointers are 0, 40, 80 and so on up to 40 × 11 = 440, so each list entry can be told from its
  // neighbours and all stay inside the 2000 bytes.
  for (int i = 0; i < 12; ++i) level.pointers.push_back(i == 0 ? 0 : 40 * i);
  return level;
}

// Reads a file and shows what the read gave on plain controls, as far as it came.
struct Reading {
  explicit Reading(std::vector<uint8_t> bytes, std::string name = "level.tr2")
      : file(std::move(bytes)), fileName(std::move(name)) {}

  // Reads the file; returns the error that stopped the read, if any.
  std::optional<RunError> Read() {
    // No palette callback is passed, and a PHD/TUB level still reads to completion without one.
    // The origin gets its own copy of the bytes, so `file` remains for comparing sizes afterwards.
    read = ReadLevel(fileName, std::make_shared<MemoryOrigin>(file), {});
    // The form is given a copy, so tests can still look at `read` after it. It is shown even after
    // an error, which is how the tests see how far a failed read came.
    form.ShowLevel(LevelRead(read));
    return read.error;
  }
  const LevelData& level() const { return read.level; }

  std::vector<uint8_t> file;
  std::string fileName;
  LevelRead read;
  // These three must stay in this order: the controls are built on the canvas and the form on the
  // controls. Members are constructed in the order of declaration and destroyed in reverse, so
  // each one outlives its user.
  RecordingCanvas canvas;
  HeadlessControls controls{canvas};
  MainForm form{controls};
};

// The words 45 and 32 must match as a whole, while TR3 needs only 0x38 in the lowest byte. So
// 0x12345638 is TR3, but 45 + 256 = 0x12D is unknown although its lowest byte is 45, and 0x3800 is
// unknown because its 0x38 lies one byte too high.
TEST(VersionRecognition, TestsFortyFiveThenThirtyTwoThenTheLowestByte) {
  struct Case {
    int32_t word;
    LevelVersion version;
    const char* label;
  } cases[] = {
      {45, LevelVersion::Tr2, "TR2 Level"},
      {32, LevelVersion::PhdTub, "PHD/TUB Level"},
      {56, LevelVersion::Tr3, "TR3 Level"},
      {0x12345638, LevelVersion::Tr3, "TR3 Level"},
      {static_cast<int32_t>(0xFF000038), LevelVersion::Tr3, "TR3 Level"},
      {0, LevelVersion::Unknown, "no TR2 Level"},
      {46, LevelVersion::Unknown, "no TR2 Level"},
      {0x3800, LevelVersion::Unknown, "no TR2 Level"},
      {45 + 256, LevelVersion::Unknown, "no TR2 Level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(RecognizeVersion(c.word), c.version);
    EXPECT_STREQ(VersionLabel(c.version), c.label);
  }
}

TEST(LevelReader, UnknownVersionStopsAfterTheVersionWord) {
  Reading reading({46, 0, 0, 0, 9, 9});
  // Puts traces of an earlier load in place, so the checks below can tell what showing an unknown
  // file clears from what it leaves alone.
  reading.controls.meshItems = {"0: 7"};
  reading.controls.pointerCount = "Meshpointer: 1";
  reading.form.state().level.MeshDataBuffer = {1, 2};
  // An unknown version is not an error of the read itself: nothing is returned here, and only the
  // version and `Complete()` tell of it. Opening the same kind of file through the form does give
  // a file error, as the text file in the FileOpen tests shows.
  EXPECT_FALSE(reading.Read());
  EXPECT_EQ(reading.read.version, LevelVersion::Unknown);
  EXPECT_EQ(reading.read.versionWord, 46);
  EXPECT_FALSE(reading.read.Complete());
  // Shown, it reads "no TR2 Level" with the controls disabled and the list
  // empty; what the last load left stays.
  EXPECT_EQ(reading.controls.meshDataSize, "no TR2 Level");
  EXPECT_FALSE(reading.controls.viewControlsEnabled);
  EXPECT_TRUE(reading.controls.meshItems.empty());
  EXPECT_EQ(reading.controls.pointerCount, "Meshpointer: 1");
  EXPECT_EQ(reading.form.state().level.MeshDataBuffer, (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(UnknownVersionMessage(reading.read),
            "level.tr2 is not a level file this viewer knows: its version word is 0x0000002E; "
            "it reads PHD/TUB levels (32), TR2 levels (45), TR3 levels (0x38 in the lowest "
            "byte), TR4 and TRC levels (0x00345254)");
}

class EveryVersion : public ::testing::TestWithParam<int32_t> {};

TEST_P(EveryVersion, WalksRoomsToTheMeshDataAndListsThePointers) {
  const Level level = RichLevel(GetParam());
  Reading reading(build::BuildLevel(level));
  ASSERT_FALSE(reading.Read());
  EXPECT_EQ(reading.controls.meshDataSize, "Meshdata: 2000");
  EXPECT_EQ(reading.controls.pointerCount, "Meshpointer: 12");
  ASSERT_EQ(reading.controls.meshItems.size(), 12u);
  EXPECT_EQ(reading.controls.meshItems[0], "0: 0");
  EXPECT_EQ(reading.controls.meshItems[11], "11: 440");
  EXPECT_EQ(reading.controls.meshSelected, 0);
  EXPECT_TRUE(reading.controls.viewControlsEnabled);
  EXPECT_TRUE(reading.read.Complete());
  const LevelData& data = reading.level();
  EXPECT_EQ(data.MeshWordCount, 1000);
  EXPECT_EQ(data.MeshDataBuffer, level.meshData);
  EXPECT_TRUE(data.MeshDataAllocated);
  EXPECT_EQ(data.MeshPointerCount, 12);
  EXPECT_EQ(data.MeshPointerTable[11], 440);
  // What the parts read later need to find their way back.
  EXPECT_EQ(data.pageCount, 1);
  // PHD/TUB pages follow the version word and the page count, 4 + 4 = 8. In TR2 and TR3 the 768
  // bytes of palette and 1024 more come in between: 4 + 768 + 1024 + 4 = 1800.
  EXPECT_EQ(data.pagesOffset, GetParam() == 32 ? 8 : 1800);
  EXPECT_EQ(data.fileSize, static_cast<int64_t>(reading.file.size()));
}

TEST_P(EveryVersion, ReadsOnlyTheCountsTheMeshDataThePointersAndThePalette) {
  const Level level = RichLevel(GetParam());
  const auto origin =
      std::make_shared<CountingOrigin>(std::make_shared<MemoryOrigin>(build::BuildLevel(level)));
  // For PHD/TUB the unknown file's palette comes from offset 0.
  ASSERT_TRUE(ReadLevel("x", origin, [](const std::string&, int32_t) { return 0; }).Complete());
  // Each room costs 14 bytes of reading: 4 for the data word count, 2 for the portal count, 4 for
  // the two sector counts and 4 for the last two counts. Everything those counts describe is
  // skipped.
  const size_t roomCounts = 14 * level.rooms.size();
  const size_t counts = 4 /*version*/ + 4 /*textiles*/ + 2 /*rooms*/ + roomCounts + 4 /*floor*/ +
                        4 /*mesh words*/ + 4 /*pointer count*/;
  // The sum is exact: 50 bytes of counts, 2000 of mesh data, 48 of pointers and 768 of palette
  // make 2866 for every version. Reading a page, filling a buffer ahead or reading a part twice
  // would raise it and fail the test.
  EXPECT_EQ(origin->count().bytes,
            static_cast<int64_t>(counts + level.meshData.size() + 4 * level.pointers.size() + 768));
}

// The last value has bits set above the lowest byte, so a TR3 level with such a version word goes
// through the whole walk too, not just through recognition.
INSTANTIATE_TEST_SUITE_P(Versions, EveryVersion, ::testing::Values(45, 32, 0x38, 0x00AB0138));

TEST(LevelReader, RoomFieldsDifferByVersion) {
  // A TR3 room walked with TR2 sizes (or the other way round) lands off the
  // counts, in filler; only the right sizes reach the mesh data.
  for (int32_t version : {45, 0x38, 32}) {
    SCOPED_TRACE(version);
    Level level = RichLevel(version);
    // Only the last two room fields are filled, so what moves the walk between versions is the
    // size of their records and of the room's fixed parts.
    level.rooms = {Room{0, 0, 0, 0, 3, 3}};
    Reading reading(build::BuildLevel(level));
    EXPECT_FALSE(reading.Read());
    EXPECT_EQ(reading.controls.pointerCount, "Meshpointer: 12");
  }
  // The same bytes read under another version's sizes fail.
  Level tr3 = RichLevel(0x38);
  tr3.rooms = {Room{0, 0, 0, 0, 3, 3}};
  std::vector<uint8_t> bytes = build::BuildLevel(tr3);
  // Only the version word changes. TR2 and TR3 place their pages alike, at byte 1800, so the walk
  // still reaches the rooms and goes wrong there, not earlier.
  build::PutI32(bytes, 0, 45);
  Reading asTr2(bytes);
  EXPECT_TRUE(asTr2.Read());
}

TEST(LevelReader, PaletteComponentsAreTimesFour) {
  Level level = RichLevel(45);
  level.palette.fill(63);
  // The palette is a flat run of bytes, three to an entry: byte 0 is the first component of entry
  // 0, and byte 4 the middle one of entry 1. Times 4, 63 gives 252 and 1 gives 4.
  level.palette[0] = 0;
  level.palette[4] = 1;
  Reading reading(build::BuildLevel(level));
  ASSERT_FALSE(reading.Read());
  EXPECT_EQ(reading.level().LevelPalette[0], (PaletteEntry{0, 252, 252}));
  EXPECT_EQ(reading.level().LevelPalette[1], (PaletteEntry{252, 4, 252}));
  EXPECT_EQ(reading.level().LevelPalette[255], (PaletteEntry{252, 252, 252}));
}

TEST(LevelReader, PaletteEntriesWithAValueOfSixtyFourOrMoreAreEightBitColours) {
  // Level tools write some entries as plain 8-bit colours among 6-bit ones.
  struct Entry {
    int index;
    std::array<uint8_t, 3> stored;
    PaletteEntry colour;
  } entries[] = {
      {0, {255, 0, 255}, {255, 0, 255}},      // a tool's magenta
      {1, {128, 128, 128}, {128, 128, 128}},  // grey
      {2, {255, 255, 255}, {255, 255, 255}},
      {3, {10, 64, 20}, {10, 64, 20}},     // one value of 64 makes the entry 8-bit
      {4, {63, 63, 63}, {252, 252, 252}},  // 6-bit entries beside them are times 4
      {5, {0, 1, 2}, {0, 4, 8}},
  };
  // The choice is made for each entry alone, not for the whole palette. In entry 3 the 64 keeps 10
  // and 20 as they are, while entry 4 next to it, with 63 as its highest value, is still
  // multiplied.
  for (int32_t version : {45, 0x38}) {
    SCOPED_TRACE(version);
    Level level = RichLevel(version);
    for (const Entry& e : entries) {
      std::copy(e.stored.begin(), e.stored.end(), level.palette.begin() + 3L * e.index);
    }
    Reading reading(build::BuildLevel(level));
    ASSERT_FALSE(reading.Read());
    for (const Entry& e : entries) {
      EXPECT_EQ(reading.level().LevelPalette[static_cast<size_t>(e.index)], e.colour) << e.index;
    }
    EXPECT_EQ(reading.controls.meshDataSize, "Meshdata: 2000");
  }
}

TEST(LevelReader, PhdTubTextileProductWrapsWithoutAnError) {
  // 65536 textiles of 65536 bytes make 2^32, which wraps to a skip of 0.
  Level level = RichLevel(32);
  // The file is built without pages and only then claims 65536 of them, so its rooms follow the
  // count directly. The walk comes out right only if the skip really is 0 bytes.
  level.textiles = 0;
  build::Layout layout;
  std::vector<uint8_t> bytes = build::BuildLevel(level, &layout);
  build::PutI32(bytes, layout.textileCount, 65536);
  Reading reading(bytes, "level.phd");
  EXPECT_FALSE(reading.Read());
  EXPECT_EQ(reading.controls.pointerCount, "Meshpointer: 12");
}

TEST(LevelReader, MeshPointerCountZeroListsNothing) {
  Level level = RichLevel(45);
  level.pointers.clear();
  Reading reading(build::BuildLevel(level));
  EXPECT_FALSE(reading.Read());
  EXPECT_EQ(reading.controls.pointerCount, "Meshpointer: 0");
  EXPECT_TRUE(reading.controls.meshItems.empty());
  // The read succeeds, yet with an empty list there is nothing to select. The last test of this
  // file shows what opening such a level leads to.
  EXPECT_EQ(reading.controls.meshSelected, -1);
  EXPECT_TRUE(reading.controls.viewControlsEnabled);
}

TEST(LevelReader, ListsAllOf1001PointersAndStopsAtThe1002nd) {
  Level level = RichLevel(45);
  level.pointers.resize(1001);
  std::iota(level.pointers.begin(), level.pointers.end(), 0);
  Reading full(build::BuildLevel(level));
  EXPECT_FALSE(full.Read());
  EXPECT_EQ(full.controls.meshItems.size(), 1001u);
  EXPECT_EQ(full.controls.meshItems[1000], "1000: 1000");

  // The added pointer is 0, but its value is never listed: the limit of 1001 stops the read first.
  // The label still shows the file's count of 1002, the list keeps the 1001 entries before the
  // limit, and no mesh is selected because the read failed.
  level.pointers.resize(1002);
  Reading over(build::BuildLevel(level));
  const auto error = over.Read();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind(), ErrorKind::Range);
  EXPECT_NE(std::string(error->what()).find("1002 meshes"), std::string::npos);
  EXPECT_EQ(over.controls.pointerCount, "Meshpointer: 1002");
  EXPECT_EQ(over.controls.meshItems.size(), 1001u);
  EXPECT_EQ(over.controls.meshSelected, -1);
  EXPECT_EQ(over.level().MeshPointerCount, 1002);
}

// A file damaged on purpose, and what the reader must answer.
struct Damage {
  const char* name;
  int32_t version;
  // Changes the built file; gets the layout of the undamaged file.
  std::function<void(std::vector<uint8_t>&, const build::Layout&)> damage;
  ErrorKind kind;
  const char* message;  // a piece the message must hold
};

// GoogleTest finds this by the type's namespace and prints the case's name. Without it a failure
// would show the struct as raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, FailsWithTheRightErrorKind) {
  const Damage& d = GetParam();
  build::Layout layout;
  std::vector<uint8_t> bytes = build::BuildLevel(RichLevel(d.version), &layout);
  d.damage(bytes, layout);
  Reading reading(bytes);
  const auto error = reading.Read();
  ASSERT_TRUE(error) << "no error";
  EXPECT_EQ(error->kind(), d.kind) << error->what();
  EXPECT_NE(std::string(error->what()).find(d.message), std::string::npos) << error->what();
  // The name comes from the default in `Reading`, so the message must speak of level.tr2 whichever
  // version the case builds.
  EXPECT_NE(std::string(error->what()).find("level.tr2"), std::string::npos) << error->what();
}

void CutAt(std::vector<uint8_t>& bytes, size_t size) { bytes.resize(size); }

// The missing bytes are counted to the end of the part being read: a palette from 4 to 772 cut at
// 500 lacks 272. The two large floor counts meet different checks: 0x3FFFFFFF words are 2147483646
// bytes, which still fits 32 bits until the current position is added, while 0x7FFFFFF0 words
// overflow as soon as they are doubled.
const Damage kDamages[] = {
    {"ShortVersion", 45, [](auto& b, auto&) { CutAt(b, 3); }, ErrorKind::File,
     "level.tr2 is cut short: it ends at byte 3, but the level needs 1 more byte for the version "
     "word at offset 0"},
    {"InPalette", 45, [](auto& b, auto&) { CutAt(b, 500); }, ErrorKind::File,
     "it ends at byte 500, but the level needs 272 more bytes for the palette at offset 4"},
    {"BeforeWalk", 45, [](auto& b, auto&) { CutAt(b, 1796); }, ErrorKind::File,
     "it ends at byte 1796, but the level needs 4 more bytes for the texture pages at offset "
     "1796"},
    {"InTextiles", 45, [](auto& b, auto& l) { CutAt(b, l.textileCount + 100); }, ErrorKind::File,
     "more bytes for the texture pages at offset"},
    {"InRoom", 0x38, [](auto& b, auto& l) { CutAt(b, l.rooms[1] + 20); }, ErrorKind::File,
     "is cut short"},
    {"AtFloorCount", 32, [](auto& b, auto& l) { CutAt(b, l.floorCount + 2); }, ErrorKind::File,
     "needs 2 more bytes for the floor data"},
    {"InMeshData", 45, [](auto& b, auto& l) { CutAt(b, l.meshData + 10); }, ErrorKind::File,
     "needs 1990 more bytes for the mesh data"},
    {"AtPointerCount", 45, [](auto& b, auto& l) { CutAt(b, l.pointerCount); }, ErrorKind::File,
     "needs 4 more bytes for the mesh pointers"},
    {"InPointers", 45, [](auto& b, auto& l) { CutAt(b, l.pointers + 6); }, ErrorKind::File,
     "needs 2 more bytes for the mesh pointers"},
    {"NegativeTextiles", 45, [](auto& b, auto& l) { build::PutI32(b, l.textileCount, -1); },
     ErrorKind::File, "before the start of level.tr2"},
    {"NegativeFloorWords", 45, [](auto& b, auto& l) { build::PutI32(b, l.floorCount, -100000); },
     ErrorKind::File, "before the start"},
    {"TextileProductOverflows", 45,
     [](auto& b, auto& l) { build::PutI32(b, l.textileCount, 20000); }, ErrorKind::IntegerOverflow,
     "20000 textiles"},
    {"SectorProductOverflows", 45,
     [](auto& b, auto& l) {
       // The sector counts of room 0 start 92 bytes in: 16 fixed bytes, the 4-byte word count with
       // its 3 words, the 2-byte portal count and two portals of 32 bytes. Both counts have to be
       // raised, since one alone gives at most 65535 × 3 × 8 = 1572840, which fits.
       build::PutU16(b, l.rooms[0] + 16 + 4 + 6 + 2 + 64, 65535);
       build::PutU16(b, l.rooms[0] + 16 + 4 + 6 + 2 + 64 + 2, 65535);
     },
     ErrorKind::IntegerOverflow, "65535 × 65535 × 8"},
    {"SkipPastThe32BitRange", 45,
     [](auto& b, auto& l) { build::PutI32(b, l.floorCount, 0x3FFFFFFF); },
     ErrorKind::IntegerOverflow, "skipping 2147483646 bytes"},
    {"FloorProductOverflows", 45,
     [](auto& b, auto& l) { build::PutI32(b, l.floorCount, 0x7FFFFFF0); },
     ErrorKind::IntegerOverflow, "floor data"},
    {"NegativeMeshWordCount", 45, [](auto& b, auto& l) { build::PutI32(b, l.meshWordCount, -20); },
     ErrorKind::Range, "-20 words of mesh data"},
    {"MeshDataBeyondTheFile", 45,
     [](auto& b, auto& l) { build::PutI32(b, l.meshWordCount, 50000000); }, ErrorKind::File,
     "more bytes for the mesh data at offset"},
    {"MeshDataSizeOverflows", 45,
     [](auto& b, auto& l) { build::PutI32(b, l.meshWordCount, 0x40000000); },
     ErrorKind::IntegerOverflow, "mesh data size"},
};

// GoogleTest accepts only letters, digits and underscores in these names and needs each to be
// unique, so a new case must be named accordingly.
INSTANTIATE_TEST_SUITE_P(Failures, DamagedFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelReader, BadMeshWordCountsAllocateNothing) {
  for (int32_t words : {-20, 50000000, 0x40000000}) {
    SCOPED_TRACE(words);
    build::Layout layout;
    std::vector<uint8_t> bytes = build::BuildLevel(RichLevel(45), &layout);
    build::PutI32(bytes, layout.meshWordCount, words);
    Reading reading(bytes);
    ASSERT_TRUE(reading.Read());
    EXPECT_FALSE(reading.level().MeshDataAllocated);
    // The capacity is checked as well as the flag, because a vector that had been sized and then
    // cleared would be empty but still hold its memory.
    EXPECT_EQ(reading.level().MeshDataBuffer.capacity(), 0u);
    // The size is shown before the count is judged, so even a refused count appears: -20 words as
    // -40, and 0x40000000 words as 2147483648, one more than a 32-bit int holds. The pointer label
    // keeps its bare text, as the read never gets there.
    EXPECT_EQ(reading.controls.meshDataSize, "Meshdata: " + std::to_string(2 * int64_t{words}));
    EXPECT_EQ(reading.controls.pointerCount, "Meshpointer");
  }
}

// File/Open as the window runs it, from the chosen name to the first mesh.
struct Opening {
  Opening() { form.SetTitleQuestion(nullptr); }
  // An error leaving `OpenLevel` comes back as a value, so a test can go on to check what the form
  // and controls hold after the failure.
  std::optional<RunError> Open(const std::string& path) {
    return ErrorOf([&] { form.OpenLevel(path); });
  }
  RecordingCanvas canvas;
  HeadlessControls controls{canvas};
  MainForm form{controls};
};

TEST(FileOpen, AFileThatFailsChangesNothing) {
  TempDir dir;
  const std::string missing = (dir.path() / "missing.tr2").string();
  const std::string shortFile = dir.Write("short.tr2", std::vector<uint8_t>{45, 0});
  // Read as a little-endian word, the letters n, o, t, e (6E, 6F, 74, 65) give the version word
  // 0x65746F6E expected below. Its lowest byte is 0x6E, so it is not taken for TR3 either.
  const std::string text = dir.Write("notes.txt", std::vector<uint8_t>{'n', 'o', 't', 'e', 's'});
  struct Case {
    std::string path;
    ErrorKind kind;
    std::string message;
  } cases[] = {
      {missing, ErrorKind::File, "File error: cannot open " + missing},
      {shortFile, ErrorKind::File,
       "File error: " + shortFile +
           " is cut short: it ends at byte 2, but the level needs 2 more bytes for the version "
           "word "
           "at offset 0"},
      {text, ErrorKind::File,
       "File error: " + text +
           " is not a level file this viewer knows: its version word is "
           "0x65746F6E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Opening opening;
    ASSERT_FALSE(opening.Open(dir.Write("good.tr2", build::BuildLevel(RichLevel(45)))));
    // Each case first opens a good level and keeps a copy of the controls and the mesh data. With
    // nothing loaded beforehand, a failed open that emptied everything would look the same as one
    // that changed nothing.
    const HeadlessControls before = opening.controls;
    const std::vector<uint8_t> data = opening.form.state().level.MeshDataBuffer;
    const auto error = opening.Open(c.path);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), c.kind);
    // Only the beginning is compared, because the message for an unknown version goes on to list
    // the versions the viewer reads.
    EXPECT_EQ(std::string(error->what()).substr(0, c.message.size()), c.message);
    EXPECT_EQ(opening.controls.fileName, before.fileName);
    EXPECT_EQ(opening.controls.meshDataSize, before.meshDataSize);
    EXPECT_EQ(opening.controls.pointerCount, before.pointerCount);
    EXPECT_EQ(opening.controls.meshItems, before.meshItems);
    EXPECT_EQ(opening.controls.meshSelected, before.meshSelected);
    EXPECT_EQ(opening.controls.infoLines, before.infoLines);
    EXPECT_TRUE(opening.controls.viewControlsEnabled);
    EXPECT_EQ(opening.form.state().level.MeshDataBuffer, data);
    EXPECT_TRUE(opening.form.MeshShown());
  }
}

TEST(FileOpen, ALoadedLevelSelectsItsFirstMeshAndASecondLevelReplacesTheFirst) {
  TempDir dir;
  Opening opening;
  Level first = RichLevel(45);
  ASSERT_FALSE(opening.Open(dir.Write("first.tr2", build::BuildLevel(first))));
  EXPECT_EQ(opening.controls.fileName, (dir.path() / "first.tr2").string());
  EXPECT_EQ(opening.controls.meshDataSize, "Meshdata: 2000");
  EXPECT_EQ(opening.controls.meshSelected, 0);

  Level second = RichLevel(0x38);
  // The second level is smaller in every respect, with one record instead of 2000 bytes and 3
  // pointers instead of 12, so anything left over from the first would show. Its pointers are all
  // 0: equal pointers are listed one by one, not merged.
  second.meshData = TriangleRecord();
  second.pointers = {0, 0, 0};
  ASSERT_FALSE(opening.Open(dir.Write("second.tr3", build::BuildLevel(second))));
  EXPECT_EQ(opening.controls.meshDataSize, "Meshdata: " + std::to_string(second.meshData.size()));
  EXPECT_EQ(opening.controls.pointerCount, "Meshpointer: 3");
  EXPECT_EQ(opening.controls.meshItems.size(), 3u);
  EXPECT_EQ(opening.form.state().level.MeshDataBuffer, second.meshData);
}

TEST(FileOpen, AColouredFaceTakesAnEightBitPaletteEntryAsItStands) {
  for (int32_t version : {45, 0x38}) {
    SCOPED_TRACE(version);
    TempDir dir;
    Level level = RichLevel(version);
    level.palette[0] = 255;  // entry 0: (255, 0, 255), as a level tool writes it
    level.palette[1] = 0;
    level.palette[2] = 255;
    level.meshData = TriangleRecord();
    // This is the low byte of the colour word, and the high byte after it is already 0. Counting
    // from the end works only because the mesh data was just replaced by the bare record, without
    // the zeros that `RichLevel` adds.
    level.meshData[level.meshData.size() - 2] = 0;  // the triangle's colour word: entry 0
    level.pointers = {0};
    Opening opening;
    // The mode has to be set before the level is opened, since opening selects the first mesh and
    // draws it at once. The single triangle then accounts for the one brush expected on the
    // canvas.
    opening.controls.viewMode = ViewMode::k3D;
    ASSERT_FALSE(opening.Open(dir.Write("tool-made.tr2", build::BuildLevel(level))));
    const auto brushes = opening.canvas.Of(testing::CanvasCall::kBrush);
    ASSERT_EQ(brushes.size(), 1u);
    EXPECT_EQ(brushes[0].color, PackColor(255, 0, 255));
  }
}

TEST(FileOpen, NoPointersStillRunsTheMeshSelectionWhichFailsOnNoSelection) {
  TempDir dir;
  Opening opening;
  Level level = RichLevel(45);
  level.pointers.clear();
  const auto error = opening.Open(dir.Write("empty.tr2", build::BuildLevel(level)));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind(), ErrorKind::Range);
  // The read itself was good, so the level is already shown when selecting a mesh fails with -1.
  // That differs from a file that cannot be read, which leaves the form as it was.
  EXPECT_TRUE(opening.controls.viewControlsEnabled);
  EXPECT_TRUE(opening.controls.infoLines.empty());
}

}  // namespace
}  // namespace facetwell
