// The walk of the sections behind the mesh pointers: where each version keeps
// its models, static meshes and object textures, and how a damaged count is
// reported.
#include <gtest/gtest.h>

#include <functional>

#include "base/ByteSource.h"
#include "base/Errors.h"
#include "level/LevelReader.h"
#include "level/LevelTail.h"
#include "tools/CompressedLevelBuilder.h"
#include "tools/LevelBuilder.h"

namespace facetwell {
namespace {

// Of the sections whose counts are checked below, neighbours have different counts: 4, 5, 3, 2, 4,
// 3, 2. A walk that slipped by one section would therefore give a wrong number and not pass by
// chance.
build::Tail SomeTail() {
  build::Tail tail;
  tail.animations = 2;
  tail.stateChanges = 1;
  tail.meshTree = {0, 10, 20, 30};
  tail.frames = {1, 2, 3, 4, 5};
  tail.models.resize(3);
  tail.staticMeshes.resize(2);
  tail.objectTextures.resize(4);
  tail.cameras = 1;
  tail.boxes = 3;
  tail.overlaps = 2;
  tail.animatedTextureWords = 5;
  tail.entities = 2;
  return tail;
}

// The bytes stay beside the layout and the reading so that a test can damage them afterwards and
// still know where each section was.
struct Built {
  std::vector<uint8_t> bytes;
  build::Layout layout;
  LevelRead read;
};

// Around the tail stands one textile and one mesh of 24 zero bytes, the little the level needs
// before its tail begins.
Built BuildWithTail(int32_t version, const build::Tail& tail) {
  build::Level level;
  level.version = version;
  level.palette = build::GradientPalette();
  level.textiles = 1;
  level.meshData = std::vector<uint8_t>(24, 0);
  level.pointers = {0};
  level.tail = tail;
  Built built;
  // BuildLevel also fills in the layout, the offsets the builder wrote each section at. These are
  // the expected values, found without the walk under test.
  built.bytes = build::BuildLevel(level, &built.layout);
  // The origin gets a copy, so changing built.bytes later does not alter what this reading was
  // made from.
  built.read = ReadLevel("tail.lvl", std::make_shared<MemoryOrigin>(built.bytes),
                         [](const std::string&, int32_t) { return 0; });
  return built;
}

// Walks built.bytes as they are now, but from the tail offset found when they were still whole.
// Damage done in between is thus met by the walk and not by ReadLevel.
LevelTail Walk(const Built& built, LevelVersion version, TailPart last) {
  MemoryByteSource source(built.bytes);
  const ByteReader file(source, "tail.lvl");
  return WalkTail(file, version, built.read.level.tailOffset, last);
}

// `last` is the section the walk goes up to. For version 32 that is the palette, which is checked
// there as part of the tail; the other two end at the light map.
TEST(LevelTail, FindsEachSectionWhereEveryVersionKeepsIt) {
  struct Case {
    int32_t version;
    LevelVersion kind;
    TailPart last;
  } cases[] = {
      {32, LevelVersion::PhdTub, TailPart::kPalette},
      {45, LevelVersion::Tr2, TailPart::kLightMap},
      {0x38, LevelVersion::Tr3, TailPart::kLightMap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const Built built = BuildWithTail(c.version, SomeTail());
    ASSERT_TRUE(built.read.Complete());
    // The tail starts at the count of the animations, the first section behind the mesh pointers.
    EXPECT_EQ(built.read.level.tailOffset, static_cast<int64_t>(built.layout.tail.animations));
    const LevelTail tail = Walk(built, c.kind, c.last);
    const build::TailLayout& at = built.layout.tail;
    // The record sizes are the same in the three versions except for boxes, 20 bytes in version 32
    // and 8 otherwise, and entities, 22 and 24.
    struct Expected {
      TailPart part;
      size_t countAt;
      int64_t count;
      int32_t size;
    } expected[] = {
        {TailPart::kMeshTree, at.meshTree, 4, 4},
        {TailPart::kFrames, at.frames, 5, 2},
        {TailPart::kModels, at.models, 3, 18},
        {TailPart::kStaticMeshes, at.staticMeshes, 2, 32},
        {TailPart::kObjectTextures, at.objectTextures, 4, 20},
        {TailPart::kBoxes, at.boxes, 3, c.version == 32 ? 20 : 8},
        {TailPart::kEntities, at.entities, 2, c.version == 32 ? 22 : 24},
    };
    for (const Expected& e : expected) {
      SCOPED_TRACE(TailPartName(e.part));
      const TailSection& section = tail[e.part];
      EXPECT_TRUE(section.walked);
      EXPECT_EQ(section.countOffset, static_cast<int64_t>(e.countAt));
      // A count takes four bytes and its records follow at once. With the mesh tree's count at
      // offset 100, its 4 records of 4 bytes would run from 104 to 120.
      EXPECT_EQ(section.offset, static_cast<int64_t>(e.countAt) + 4);
      EXPECT_EQ(section.count, e.count);
      EXPECT_EQ(section.recordSize, e.size);
    }
    EXPECT_EQ(tail[TailPart::kZones].offset, static_cast<int64_t>(at.zones));
    // The zones' length follows from the number of boxes, not from a count of their own: 3 boxes
    // give 36 bytes in version 32 and 60 in the others. A wrong box count would shift every
    // section after them.
    EXPECT_EQ(tail[TailPart::kZones].End() - tail[TailPart::kZones].offset,
              3 * (c.version == 32 ? 12 : 20));
    EXPECT_EQ(tail[TailPart::kLightMap].offset, static_cast<int64_t>(at.lightMap));
    if (c.version == 32) {
      EXPECT_EQ(tail[TailPart::kPalette].offset, static_cast<int64_t>(at.palette));
    }
  }
}

// A caller that needs only the models must not fail over damage further on, so `last` limits what
// is read and not just what is returned.
TEST(LevelTail, StopsAtTheSectionAskedForAndReadsNothingBeyond) {
  Built built = BuildWithTail(45, SomeTail());
  // Damage everything after the models: the walk to the models never sees it.
  built.bytes.resize(built.layout.tail.staticMeshes);
  const LevelTail tail = Walk(built, LevelVersion::Tr2, TailPart::kModels);
  EXPECT_TRUE(tail[TailPart::kModels].walked);
  // `walked` tells a section the walk did not reach from one that was reached and is empty; the
  // count alone could not.
  EXPECT_FALSE(tail[TailPart::kStaticMeshes].walked);
  EXPECT_EQ(tail[TailPart::kModels].count, 3);
}

// The walk is asked to go as far as the object textures, past all three damaged counts, so each of
// them has to be met on the way.
TEST(LevelTail, DamagedCountsAreErrorsNamingTheSectionAndTheOffset) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&, const build::TailLayout&)> damage;
    ErrorKind kind;
    std::function<std::string(const build::TailLayout&)> message;
  } cases[] = {
      {"negative model count", [](auto& b, auto& l) { build::PutI32(b, l.models, -3); },
       ErrorKind::Range,
       [](auto& l) {
         // A negative count is a Range error, since the bytes are there and only the value is
         // impossible. The two cases below are File errors, because there the file is too short
         // for what it claims.
         return "tail.lvl gives -3 records for the models at offset " + std::to_string(l.models);
       }},
      {"mesh tree past the end", [](auto& b, auto& l) { build::PutI32(b, l.meshTree, 100000000); },
       ErrorKind::File,
       [](auto& l) {
         // Both offsets are named: the records start four bytes after the count. The claimed
         // 400,000,000 bytes are held against the file's size before anything is read from them.
         return "the mesh tree of tail.lvl (100000000 × 4 bytes from offset " +
                std::to_string(l.meshTree + 4) + ", count at offset " + std::to_string(l.meshTree) +
                "): the section would end past the end of the file";
       }},
      {"cut before the frame count", [](auto& b, auto& l) { b.resize(l.frames + 2); },
       ErrorKind::File,
       [](auto& l) {
         // The file is cut in the middle of the four-byte count: two bytes are left, so two more
         // are needed.
         return "tail.lvl is cut short: it ends at byte " + std::to_string(l.frames + 2) +
                ", but the level needs 2 more bytes for the count of the frames at offset " +
                std::to_string(l.frames);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, as the damage changes the bytes in place. The layout still
    // describes the undamaged level, and the expected offsets come from it.
    Built built = BuildWithTail(45, SomeTail());
    c.damage(built.bytes, built.layout.tail);
    try {
      Walk(built, LevelVersion::Tr2, TailPart::kObjectTextures);
      FAIL() << "no error";
    } catch (const RunError& error) {
      EXPECT_EQ(error.kind(), c.kind);
      // what() may say more than the message, so the expected text is looked for inside it.
      EXPECT_NE(std::string(error.what()).find(c.message(built.layout.tail)), std::string::npos)
          << error.what();
    }
  }
}

// Here the offsets count within the unpacked level data and not within the file, so the walk has
// to run over what OpenLevelData gives.
TEST(LevelTail, TheCompressedFormatsKeepTheirSectionsInTheLevelData) {
  for (const bool trc : {false, true}) {
    SCOPED_TRACE(trc ? "TRC" : "TR4");
    build::CompressedTail tail;
    tail.animations = 2;
    tail.meshTree = {0, 1, 2, 3};
    tail.frames = {1, 2, 3};
    tail.models.resize(2);
    tail.staticMeshes.resize(3);
    tail.spriteTextures = 1;
    tail.boxes = 2;
    tail.animatedTextureWords = 3;
    tail.objectTextures.resize(5);
    tail.entities = 1;
    build::CompressedTailLayout at;
    build::CompressedLevel level;
    level.trc = trc;
    level.meshData = std::vector<uint8_t>(24, 0);
    level.pointers = {0};
    level.tail = build::BuildCompressedTail(trc, tail, &at);
    const LevelRead read = ReadLevel(
        "tail.tr4", std::make_shared<MemoryOrigin>(build::BuildCompressedLevel(level)), {});
    ASSERT_TRUE(read.Complete());
    // Takes the data by value, so each walk has its own bytes for as long as its source is in use.
    auto walk = [&](std::vector<uint8_t> data, TailPart last) {
      MemoryByteSource source(data);
      return WalkTail(ByteReader(source, "tail.tr4"), read.version, read.level.tailOffset, last);
    };
    const std::unique_ptr<ByteSource> source = OpenLevelData(read.level);
    std::vector<uint8_t> data(static_cast<size_t>(source->Size()));
    // The whole level data is copied into memory so that one byte of it can be overwritten below.
    source->ReadAt(0, data);
    const LevelTail found = walk(data, TailPart::kAiObjects);
    // The builder gives offsets from the start of the tail, while the walk counts from the start
    // of the level data; adding tailOffset brings the two together.
    const auto offset = [&](size_t inTail) { return read.level.tailOffset + int64_t(inTail); };
    EXPECT_EQ(found[TailPart::kModels].countOffset, offset(at.models));
    // TRC records are two bytes longer than those of TR4, here 20 against 18 and for the object
    // textures 40 against 38. The wrong size would put every later section in the wrong place.
    EXPECT_EQ(found[TailPart::kModels].recordSize, trc ? 20 : 18);
    EXPECT_EQ(found[TailPart::kStaticMeshes].count, 3);
    EXPECT_EQ(found[TailPart::kObjectTextures].countOffset, offset(at.objectTextures));
    EXPECT_EQ(found[TailPart::kObjectTextures].count, 5);
    EXPECT_EQ(found[TailPart::kObjectTextures].recordSize, trc ? 40 : 38);
    EXPECT_EQ(found[TailPart::kEntities].countOffset, offset(at.entities));
    // The walk went on to the AI objects, so the light map is unwalked because these formats have
    // none, not because the walk stopped early.
    EXPECT_FALSE(found[TailPart::kLightMap].walked);

    // A mark that is not there.
    data[static_cast<size_t>(offset(at.objectTextureMark))] = 'X';
    try {
      // The bytes now begin XEX instead of TEX. The mark has to be checked before the count behind
      // it is believed, since a mark in the wrong place means the walk has lost its way.
      walk(data, TailPart::kObjectTextures);
      FAIL() << "no error";
    } catch (const FileError& error) {
      EXPECT_NE(std::string(error.what())
                    .find("the bytes TEX that begin the object textures of tail.tr4 are not at "
                          "offset " +
                          std::to_string(offset(at.objectTextureMark))),
                std::string::npos)
          << error.what();
    }
  }
}

}  // namespace
}  // namespace facetwell
