// Reading the level's objects: the records and the object list of every
// version, only a bounded window of the frames, and damaged sections.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/Errors.h"
#include "level/Objects.h"
#include "tests/support/CountingOrigin.h"
#include "tests/support/ObjectLevel.h"

namespace facetwell {
namespace {

using testing::ObjectLevelBytes;
using testing::PoseMeshes;
using testing::PoseTail;
using testing::ReadBuiltLevel;

// These tests open a built level with ReadBuiltLevel and hand its data to ReadObjects, which goes
// back to the level's origin for the mesh tree, the models, the static meshes and the first frame
// of each model. Because opening and reading are separate steps, a test can put another origin
// between them, either to count the bytes read or to stand for a file that changed. Expected
// offsets come from the layout the builder fills.
TEST(Objects, ReadsTheRecordsAndListsTheObjectsOfEveryVersion) {
  for (const int32_t version : {32, 45, 0x38}) {
    SCOPED_TRACE(version);
    build::Layout layout;
    const LevelRead read =
        ReadBuiltLevel(ObjectLevelBytes(version, PoseMeshes(), PoseTail(version), &layout));
    ASSERT_TRUE(read.Complete()) << read.error->what();
    const LevelObjects objects = ReadObjects(read.level);

    std::vector<std::string> labels;
    for (const ObjectEntry& entry : objects.list) labels.push_back(entry.label);
    // Models come first, then static meshes, each in record order. The list is for choosing an
    // object, so the model without meshes is left out.
    EXPECT_EQ(labels, (std::vector<std::string>{"model 0: 3 meshes", "model 7: 2 meshes",
                                                "static 10: mesh 2", "static 11: mesh 0"}));
    EXPECT_EQ(objects.list[1].record, 2);  // model 5 has no meshes
    // `record` counts within the entry's own kind: the fourth entry is static mesh record 1, not
    // record 3 of a common numbering.
    EXPECT_EQ(objects.list[3].record, 1);
    EXPECT_EQ(objects.list[3].Name(), "static 11");

    // The records keep the model that the list skips, so an index into the list must not be used
    // as an index into `models`; go through `record`.
    ASSERT_EQ(objects.models.size(), 3u);
    const ModelRecord& model = objects.models[2];
    EXPECT_EQ(model.id, 7u);
    EXPECT_EQ(model.meshCount, 2);
    EXPECT_EQ(model.firstMesh, 1);
    EXPECT_EQ(model.treeStart, 4);
    EXPECT_EQ(model.firstAnimation, kNoAnimation);
    // The third record starts 4 bytes behind the count plus two records of 18, so 40 bytes after
    // the count's offset, in all three versions.
    EXPECT_EQ(model.fileOffset, static_cast<int64_t>(layout.tail.models) + 4 + int64_t{2} * 18);
    ASSERT_EQ(objects.staticMeshes.size(), 2u);
    EXPECT_EQ(objects.staticMeshes[0].mesh, 2);
    EXPECT_EQ(objects.meshTree, testing::PoseTree());
    EXPECT_EQ(objects.meshTreeOffset, static_cast<int64_t>(layout.tail.meshTree) + 4);

    // The first frame of model 0, whole; none for the models without one.
    const std::vector<int16_t> frames = testing::PoseFrames(version);
    EXPECT_EQ(objects.frameWordCount, static_cast<int64_t>(frames.size()));
    // `start` counts words, while the record's frame offset counts bytes: word 4 is byte 8 of the
    // frames.
    EXPECT_EQ(objects.firstFrames[0].start, 4);
    EXPECT_EQ(objects.firstFrames[0].words, std::vector<int16_t>(frames.begin() + 4, frames.end()));
    // A model without an animation still has its entry, empty, so `firstFrames` keeps the same
    // indices as `models`.
    EXPECT_TRUE(objects.firstFrames[1].words.empty());
    EXPECT_TRUE(objects.firstFrames[2].words.empty());
  }
}

TEST(Objects, ReadsOnlyTheCountsTheRecordsAndEachModelsFirstFrame) {
  // 40,000 frame words, of which each model's first frame takes at most
  // 9 + 2 × meshes; one model's frame is cut off by the end of the frames.
  build::Tail tail = PoseTail(45);
  // Keeps the words already there and fills only the added ones.
  tail.frames.resize(40000, 0x1234);
  tail.models[0].frameOffset = 2 * 20000;
  // Without an animation this model would get no frame at all, and the cut-off case would not be
  // tested.
  tail.models[2].firstAnimation = 3;
  // With two meshes the frame may take 9 + 2 × 2 = 13 words, but only 5 are left before the end of
  // the frames.
  tail.models[2].frameOffset = 2 * (40000 - 5);
  const LevelRead read = ReadBuiltLevel(ObjectLevelBytes(45, PoseMeshes(), tail));
  ASSERT_TRUE(read.Complete());
  LevelData level = read.level;
  const auto counting = std::make_shared<testing::CountingOrigin>(level.origin);
  // Swapped in after opening, so the bytes ReadLevel took are not counted.
  level.origin = counting;

  const LevelObjects objects = ReadObjects(level);
  EXPECT_EQ(objects.firstFrames[0].words.size(), 9u + 2 * 3);
  EXPECT_EQ(objects.firstFrames[2].start, 40000 - 5);
  EXPECT_EQ(objects.firstFrames[2].words.size(), 5u);
  const int64_t counts = int64_t{8} * 4;  // the sections up to the static meshes
  const int64_t records = int64_t{8} * 4 + int64_t{3} * 18 + int64_t{2} * 32;
  const int64_t frames = int64_t{2} * (15 + 5);
  // 32 + 150 + 40 = 222 bytes, against 80,000 for the frames alone. The comparison is exact, so
  // reading a count twice or a frame window too wide fails too.
  EXPECT_EQ(counting->count().bytes, counts + records + frames);
}

TEST(Objects, DamagedSectionsAreErrorsNamingTheFileTheSectionAndTheOffset) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&, const build::Layout&)> damage;
    ErrorKind kind;
    std::function<std::string(const build::Layout&)> message;
  };
  const std::vector<Case> cases = {
      {"negative static mesh count",
       [](auto& b, auto& l) { build::PutI32(b, l.tail.staticMeshes, -1); }, ErrorKind::Range,
       [](auto& l) {
         return "objects.lvl gives -1 records for the static meshes at offset " +
                std::to_string(l.tail.staticMeshes);
       }},
      {"models past the end of the file",
       [](auto& b, auto& l) { build::PutI32(b, l.tail.models, 50000000); }, ErrorKind::File,
       [](auto& l) {
         return "the models of objects.lvl (50000000 × 18 bytes from offset " +
                std::to_string(l.tail.models + 4);
       }},
      {"mesh tree count past the end of the file",
       [](auto& b, auto& l) { build::PutI32(b, l.tail.meshTree, 0x7FFFFFFF); }, ErrorKind::File,
       [](auto& l) {
         // 2147483647 × 4 is 8,589,934,588, more than 32 bits hold. The end of the section must be
         // worked out in 64 bits, or it could wrap round to a place inside the file.
         return "the mesh tree of objects.lvl (2147483647 × 4 bytes from offset " +
                std::to_string(l.tail.meshTree + 4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build::Layout layout;
    std::vector<uint8_t> bytes = ObjectLevelBytes(45, PoseMeshes(), PoseTail(45), &layout);
    c.damage(bytes, layout);
    // Here the damage is done before opening, unlike in the tail tests, which shows that opening
    // succeeds on it and the error waits for ReadObjects.
    const LevelRead read = ReadBuiltLevel(bytes);
    ASSERT_TRUE(read.Complete());  // File/Open never reads the objects
    try {
      ReadObjects(read.level);
      FAIL() << "no error";
    } catch (const RunError& error) {
      EXPECT_EQ(error.kind(), c.kind);
      EXPECT_NE(std::string(error.what()).find(c.message(layout)), std::string::npos)
          << error.what();
    }
  }
}

TEST(Objects, AFileThatChangedSinceItWasOpenedIsAFileError) {
  const LevelRead read = ReadBuiltLevel(ObjectLevelBytes(45, PoseMeshes(), PoseTail(45)));
  ASSERT_TRUE(read.Complete());
  LevelData level = read.level;
  // The level keeps the offsets of the file it was opened from, while the origin now holds 100
  // zero bytes. The error must name the change, not blame some section for a count read from the
  // wrong place.
  level.origin = std::make_shared<MemoryOrigin>(std::vector<uint8_t>(100, 0));
  try {
    ReadObjects(level);
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("objects.lvl changed since it was opened"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace facetwell
