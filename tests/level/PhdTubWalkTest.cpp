// A PHD/TUB level the table does not know gets the palette found by walking
// on from its mesh pointers; where the walk fails, the old rule holds.
#include <gtest/gtest.h>

#include "base/ByteSource.h"
#include "level/LevelReader.h"
#include "tests/support/CountingOrigin.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/TempFile.h"
#include "tools/LevelBuilder.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"

namespace facetwell {
namespace {

using testing::CanvasCall;
using testing::RecordingCanvas;
using testing::TempDir;

// Each test builds a PHD/TUB level in memory whose palette has a known mark at this entry, opens
// it, and looks at what the entry became. Most go through Open, which runs the whole form, so the
// colour is also caught where the 3D view paints the one face using it. The file name decides the
// path: a name in the locator's table takes the palette from a fixed offset, any other name lets
// the walk look for it behind the tail. Palette bytes are six-bit and come out times four.
constexpr size_t kColourIndex = 9;

build::Tail FullTail() {
  // A different number of records in every section.
  build::Tail tail;
  // The counts run from 1 to 17, so mixing up the counts of two sections moves the palette offset
  // instead of going unnoticed.
  tail.animations = 1;
  tail.stateChanges = 2;
  tail.animationDispatches = 3;
  tail.animationCommands = 4;
  tail.meshTree.resize(5);
  tail.frames.resize(6);
  tail.models.resize(7);
  tail.staticMeshes.resize(8);
  tail.objectTextures.resize(9);
  tail.spriteTextures = 10;
  tail.spriteSequences = 11;
  tail.cameras = 12;
  tail.soundSources = 13;
  tail.boxes = 14;
  tail.overlaps = 15;
  tail.animatedTextureWords = 16;
  tail.entities = 17;
  // Values stay below 50 because a byte above 63 would make the walk reject the palette.
  for (size_t i = 0; i < tail.palette.size(); ++i) tail.palette[i] = static_cast<uint8_t>(i % 50);
  tail.palette[3 * kColourIndex] = 33;
  tail.palette[3 * kColourIndex + 1] = 22;
  tail.palette[3 * kColourIndex + 2] = 11;
  return tail;
}

// A complete PHD/TUB level: rooms, one coloured triangle, the tail.
std::vector<uint8_t> CompleteLevel(const build::Tail& tail, build::Layout* layout = nullptr) {
  build::Level level;
  level.version = 32;
  level.textiles = 2;
  level.rooms = {build::Room{4, 1, 2, 2, 1, 1}};
  level.floorWords = 3;
  build::Record record;
  record.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
  // The face is filled from the marked entry, which makes the palette visible in the brush.
  record.tri2 = {{0, 1, 2, kColourIndex}};
  level.meshData = build::BuildRecord(record);
  level.pointers = {0};
  level.tail = tail;
  return build::BuildLevel(level, layout);
}

struct Opened {
  PaletteEntry entry;  // the level palette's entry 9
  Color brush;         // the fill of the face the 3D view painted
};

Opened Open(const std::string& path) {
  RecordingCanvas canvas;
  HeadlessControls controls(canvas);
  // Set before the level is opened, so that opening it paints the face.
  controls.viewMode = ViewMode::k3D;
  MainForm form(controls);
  form.OpenLevel(path);  // raises nothing: a failed walk shows no error
  const auto brushes = canvas.Of(CanvasCall::kBrush);
  // The fixed value stands for no brush at all; calling back() on an empty list would be
  // undefined.
  return {form.state().level.LevelPalette[kColourIndex],
          brushes.empty() ? 0xFFFFFFFFu : brushes.back().color};
}

TEST(PhdTubWalk, UnknownLevelGetsThePaletteBehindItsMeshPointers) {
  TempDir dir;
  const Opened opened = Open(dir.Write("fanmade.phd", CompleteLevel(FullTail())));
  // The marked bytes 33, 22 and 11 times four.
  EXPECT_EQ(opened.entry, (PaletteEntry{132, 88, 44}));
  EXPECT_EQ(opened.brush, PackColor(132, 88, 44));
}

TEST(PhdTubWalk, AFailedWalkKeepsTheRuleOfTheFirstBytes) {
  TempDir dir;
  // Entry i of the shades of red is (255, i, i). Getting it shows that neither the walk nor the
  // first 768 bytes supplied a palette.
  const PaletteEntry fallback{255, kColourIndex, kColourIndex};
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&, const build::TailLayout&)> damage;
  } cases[] = {
      {"cut in the light map", [](auto& b, auto& l) { b.resize(l.palette - 100); }},
      {"cut in the palette", [](auto& b, auto& l) { b.resize(l.palette + 700); }},
      {"palette byte of 64", [](auto& b, auto& l) { b[l.palette + 100] = 64; }},
      // Zero padding where the palette would lie is no palette.
      {"all-zero palette",
       [](auto& b, auto& l) { std::fill_n(b.begin() + static_cast<long>(l.palette), 768, 0); }},
      {"entity count past the end",
       [](auto& b, auto& l) { build::PutI32(b, l.entities, 1000000); }},
      {"negative box count before the start",
       [](auto& b, auto& l) { build::PutI32(b, l.boxes, -100000000); }},
      {"box count past the 32-bit range",
       [](auto& b, auto& l) { build::PutI32(b, l.boxes, 0x7FFFFFFF); }},
  };
  // The cases sit at the edges of what the walk accepts: 700 of the 768 palette bytes are not
  // enough, and 64 is the first value too large. The largest box count times 20 bytes is
  // 42,949,672,940, so the skip needs 64-bit arithmetic.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build::Layout layout;
    std::vector<uint8_t> bytes = CompleteLevel(FullTail(), &layout);
    c.damage(bytes, layout.tail);
    const Opened opened = Open(dir.Write("renamed.phd", bytes));
    EXPECT_EQ(opened.entry, fallback);
  }
}

// The walk would succeed on this level too and give (132, 88, 44). The name is in the table for
// any size, so the byte 1 placed at its offset wins and becomes 4.
TEST(PhdTubWalk, KnownFilesKeepTheTablesOffset) {
  TempDir dir;
  std::vector<uint8_t> bytes = CompleteLevel(FullTail());
  build::RawPalette table{};
  table[3 * kColourIndex] = 1;
  build::PlaceAt(bytes, 434718, table);
  const Opened opened = Open(dir.Write("CUT3.PHD", bytes));
  EXPECT_EQ(opened.entry, (PaletteEntry{4, 0, 0}));
}

TEST(PhdTubWalk, PassesTheTailBySeeksReadingOnlyItsCountsAndThePalette) {
  build::Layout layout;
  const std::vector<uint8_t> bytes = CompleteLevel(FullTail(), &layout);
  const auto origin =
      std::make_shared<testing::CountingOrigin>(std::make_shared<MemoryOrigin>(bytes));
  const LevelRead read = ReadLevel("x.phd", origin, [](const std::string&, int32_t) { return 0; });
  ASSERT_TRUE(read.Complete());
  // Adds up to 104 bytes. The tail's share is its 17 counts of 4 bytes; the zones and the light
  // map have none and are passed without being read.
  const size_t counts = 4 /*version*/ + 4 /*textiles*/ + 2 /*rooms*/ + 14 /*one room*/ +
                        4 /*floor*/ + 4 /*mesh words*/ + 4 /*pointer count*/ + 17 * 4 /*tail*/;
  // Mesh data and pointers are read whole, so their sizes are taken from the layout as distances
  // between neighbouring parts.
  const size_t meshData = layout.pointerCount - layout.meshData;
  const size_t pointers = layout.tail.animations - layout.pointers;
  // An exact match: reading any record of the tail, or trying the first 768 bytes as well, would
  // raise the total.
  EXPECT_EQ(origin->count().bytes, static_cast<int64_t>(counts + meshData + pointers + 768));
  EXPECT_EQ(read.level.LevelPalette[kColourIndex], (PaletteEntry{132, 88, 44}));
}

}  // namespace
}  // namespace facetwell
