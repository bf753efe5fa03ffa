// Each version's layout against levels our builder writes section by section:
// walked by the layout's order and sizes, every section lies where the
// builder put it (and in TR4 and TRC the last one ends at the level data's
// last byte), so a row missing, moved or of the wrong size shows here.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/ByteSource.h"
#include "level/LevelLayout.h"
#include "level/LevelReader.h"
#include "level/LevelTail.h"
#include "tools/CompressedLevelBuilder.h"
#include "tools/LevelBuilder.h"

namespace facetwell {
namespace {

// A tail with records in every counted section, each count different, so
// that every record size moves the sections after it.
build::Tail FullTail() {
  // Counts run from 1 to 17 in the order the fields are set, so no two counted sections hold the
  // same number of items. If two rows of a layout changed places, or one used the wrong record
  // size, the sections after them would start at other offsets than the builder noted.
  build::Tail tail;
  tail.animations = 1;
  tail.stateChanges = 2;
  tail.animationDispatches = 3;
  tail.animationCommands = 4;
  // The mesh tree and the frames are given as values instead of a count. Their lengths, 5 and 6,
  // fill the gap between the 4 animation commands and the 7 models.
  tail.meshTree = {0, 10, 20, 30, 40};
  tail.frames = {1, 2, 3, 4, 5, 6};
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
  return tail;
}

// Where the builder put a section: its count, or the section itself for one
// without a count.
size_t BuiltAt(const build::TailLayout& at, TailPart part) {
  switch (part) {
    case TailPart::kAnimations:
      return at.animations;
    case TailPart::kStateChanges:
      return at.stateChanges;
    case TailPart::kAnimationDispatches:
      return at.animationDispatches;
    case TailPart::kAnimationCommands:
      return at.animationCommands;
    case TailPart::kMeshTree:
      return at.meshTree;
    case TailPart::kFrames:
      return at.frames;
    case TailPart::kModels:
      return at.models;
    case TailPart::kStaticMeshes:
      return at.staticMeshes;
    case TailPart::kObjectTextures:
      return at.objectTextures;
    case TailPart::kSpriteTextures:
      return at.spriteTextures;
    case TailPart::kSpriteSequences:
      return at.spriteSequences;
    case TailPart::kCameras:
      return at.cameras;
    case TailPart::kSoundSources:
      return at.soundSources;
    case TailPart::kBoxes:
      return at.boxes;
    case TailPart::kOverlaps:
      return at.overlaps;
    case TailPart::kZones:
      return at.zones;
    case TailPart::kAnimatedTextures:
      return at.animatedTextures;
    case TailPart::kEntities:
      return at.entities;
    case TailPart::kLightMap:
      return at.lightMap;
    case TailPart::kPalette:
      return at.palette;
    // Neither of these has an offset here, so both end in the 0 below. A level's version word lies
    // at byte 0, so a classic layout that listed one of them would fail the comparison instead of
    // passing unnoticed.
    case TailPart::kFlybyCameras:
    case TailPart::kAiObjects:
      break;
  }
  return 0;
}

TEST(LevelLayout, EachClassicVersionsSectionsLieWhereTheBuilderPutThem) {
  const struct Case {
    int32_t version;
    LevelVersion kind;
  } cases[] = {
      {32, LevelVersion::PhdTub},
      {45, LevelVersion::Tr2},
      {static_cast<int32_t>(0xFF180038), LevelVersion::Tr3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VersionLabel(c.kind));
    build::Level level;
    level.version = c.version;
    level.textiles = 1;
    // The part before the tail is kept small: one page, 24 zero bytes of mesh data and one
    // pointer. The level still has to be read in full, because the walk starts at the tail offset
    // that the read leaves behind.
    level.meshData = std::vector<uint8_t>(24, 0);
    level.pointers = {0};
    level.tail = FullTail();
    build::Layout built;
    const std::vector<uint8_t> bytes = build::BuildLevel(level, &built);
    // The callback answers 0 as the place of a PHD/TUB palette, so that palette comes from the
    // level's own first bytes. Its colours play no part in this test.
    const LevelRead read = ReadLevel("layout.lvl", std::make_shared<MemoryOrigin>(bytes),
                                     [](const std::string&, int32_t) { return 0; });
    ASSERT_TRUE(read.Complete());
    ASSERT_EQ(read.version, c.kind);

    const LevelLayout& layout = LayoutOf(c.kind);
    MemoryByteSource source(bytes);
    // Naming the layout's last part as the goal makes the walk cover the whole tail. A shorter
    // goal would leave later sections unwalked, and the check in the loop below would fail for
    // them.
    const LevelTail tail = WalkTail(ByteReader(source, "layout.lvl"), c.kind, read.level.tailOffset,
                                    layout.tail.back().part);
    for (const TailStep& step : layout.tail) {
      SCOPED_TRACE(TailPartName(step.part));
      const TailSection& section = tail[step.part];
      ASSERT_TRUE(section.walked);
      // The builder notes where a counted section's count lies, not its first record, so the
      // count's offset is compared for those steps. The other steps have no count, and there the
      // section's own offset is the one to compare.
      const int64_t at = step.kind == TailStep::kCounted ? section.countOffset : section.offset;
      EXPECT_EQ(at, static_cast<int64_t>(BuiltAt(built.tail, step.part)));
    }
  }
}

TEST(LevelLayout, EachCompressedVersionsSectionsEndAtTheLevelDatasEnd) {
  for (const LevelVersion kind : {LevelVersion::Tr4, LevelVersion::Trc}) {
    SCOPED_TRACE(VersionLabel(kind));
    // One flag drives both builder calls, the one for the tail and the one for the level around
    // it. If they disagreed, the tail would be laid out for one version inside a level of the
    // other.
    const bool trc = kind == LevelVersion::Trc;
    build::CompressedTail tail;
    tail.animations = 1;
    tail.meshTree = {0, 1, 2, 3};
    tail.frames = {1, 2, 3};
    tail.models.resize(2);
    tail.staticMeshes.resize(3);
    tail.spriteTextures = 4;
    tail.boxes = 5;
    tail.animatedTextureWords = 6;
    tail.objectTextures.resize(7);
    tail.entities = 8;
    build::CompressedTailLayout at;
    build::CompressedLevel level;
    level.trc = trc;
    level.meshData = std::vector<uint8_t>(24, 0);
    level.pointers = {0};
    level.tail = build::BuildCompressedTail(trc, tail, &at);
    const LevelRead read = ReadLevel(
        "layout.tr4", std::make_shared<MemoryOrigin>(build::BuildCompressedLevel(level)), {});
    ASSERT_TRUE(read.Complete());
    ASSERT_EQ(read.version, kind);

    // Tail offsets count within the data opened here, not within the bytes of the compressed file,
    // so the reader must run over this source. The source has to outlive the walk and the size
    // check at the end.
    const std::unique_ptr<ByteSource> data = OpenLevelData(read.level);
    const LevelLayout& layout = LayoutOf(kind);
    const LevelTail found = WalkTail(ByteReader(*data, "layout.tr4"), kind, read.level.tailOffset,
                                     layout.tail.back().part);
    for (const TailStep& step : layout.tail) EXPECT_TRUE(found[step.part].walked);
    // The builder made this tail on its own, so its offsets start at 0 and need the tail's place
    // in the level data added. In the classic test above both sides are already offsets into the
    // whole file.
    const int64_t start = read.level.tailOffset;
    EXPECT_EQ(found[TailPart::kFrames].countOffset, start + int64_t(at.frames));
    EXPECT_EQ(found[TailPart::kStaticMeshes].countOffset, start + int64_t(at.staticMeshes));
    EXPECT_EQ(found[TailPart::kEntities].countOffset, start + int64_t(at.entities));
    // Sections not compared by name are covered here: a filled section walked with the wrong
    // record size pushes the last end away from the data's last byte.
    EXPECT_EQ(found[layout.tail.back().part].End(), data->Size());
  }
}

}  // namespace
}  // namespace facetwell
