// Reading the level's objects: the records and the object list of every
// version, only a bounded window of the frames, and damaged sections.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/Errors.h"
#include "level/LevelLayout.h"
#include "level/Objects.h"
#include "tests/support/CountingOrigin.h"
#include "tests/support/ObjectLevel.h"
#include "tools/CompressedLevelBuilder.h"

namespace facetwell {
namespace {

using testing::ObjectLevelBytes;
using testing::PoseMeshes;
using testing::PoseTail;
using testing::ReadBuiltLevel;

// Builds the same objects for three version words and checks the records, the list, the mesh tree
// and the first frames. The builder fills `layout` with the places where it put each section, and
// the expected file offsets are worked out from those.
TEST(Objects, ReadsTheRecordsAndListsTheObjectsOfEveryVersion) {
  for (const int32_t version : {32, 45, 0x38}) {
    SCOPED_TRACE(version);
    build::Layout layout;
    const LevelRead read =
        ReadBuiltLevel(ObjectLevelBytes(version, PoseMeshes(), PoseTail(version), &layout));
    ASSERT_TRUE(read.Complete()) << read.error->what();
    const LevelObjects objects = ReadObjects(read.level);

    std::vector<std::string> records;
    for (const ObjectEntry& entry : objects.list) records.push_back(RecordLabel(objects, entry));
    EXPECT_EQ(records, (std::vector<std::string>{"model 0: 3 meshes", "model 7: 2 meshes",
                                                 "static 10: mesh 2", "static 11: mesh 0"}));
    // `record` is an index into the records of the entry's own kind, not into the list: entry 1 is
    // model 7 at models[2], and entry 3 is static 11 at staticMeshes[1].
    EXPECT_EQ(objects.list[1].record, 2);  // model 5 has no meshes
    EXPECT_EQ(objects.list[3].record, 1);
    EXPECT_EQ(objects.list[3].Name(), "static 11");

    ASSERT_EQ(objects.models.size(), 3u);
    const ModelRecord& model = objects.models[2];
    EXPECT_EQ(model.id, 7u);
    EXPECT_EQ(model.meshCount, 2);
    EXPECT_EQ(model.firstMesh, 1);
    EXPECT_EQ(model.treeStart, 4);
    EXPECT_EQ(model.firstAnimation, kNoAnimation);
    // The section opens with a 4-byte count and each model record takes 18 bytes, so the third
    // record starts 4 + 36 = 40 bytes into it.
    EXPECT_EQ(model.fileOffset, static_cast<int64_t>(layout.tail.models) + 4 + int64_t{2} * 18);
    ASSERT_EQ(objects.staticMeshes.size(), 2u);
    EXPECT_EQ(objects.staticMeshes[0].mesh, 2);
    EXPECT_EQ(objects.meshTree, testing::PoseTree());
    // The offset is that of the first tree word, past the 4-byte count.
    EXPECT_EQ(objects.meshTreeOffset, static_cast<int64_t>(layout.tail.meshTree) + 4);

    // The first frame of model 0, whole; none for the models without one.
    const std::vector<int16_t> frames = testing::PoseFrames(version);
    EXPECT_EQ(objects.frameWordCount, static_cast<int64_t>(frames.size()));
    // `start` counts 16-bit words, not bytes. The frame begins at word 4 and here runs to the end
    // of the frames, so the four words before it must not appear in the window.
    EXPECT_EQ(objects.firstFrames[0].start, 4);
    EXPECT_EQ(objects.firstFrames[0].words, std::vector<int16_t>(frames.begin() + 4, frames.end()));
    EXPECT_TRUE(objects.firstFrames[1].words.empty());
    EXPECT_TRUE(objects.firstFrames[2].words.empty());
  }
}

// A level of `version` (TR4 and TRC by their own builder) with one marker
// mesh, models `modelIds` and static meshes `staticIds` of it.
LevelRead ObjectsOfIds(LevelVersion version, const std::vector<int32_t>& modelIds,
                       const std::vector<int32_t>& staticIds) {
  // Every model gets one mesh, which is why the labels of unnamed ones read "1 meshes"; the last
  // field keeps the builder's own default.
  std::vector<build::Model> models;
  models.reserve(modelIds.size());
  for (const int32_t id : modelIds) {
    models.push_back({id, 1, 0, 0, 0, build::Model{}.firstAnimation});
  }
  std::vector<build::StaticMesh> statics;
  statics.reserve(staticIds.size());
  // All static meshes point at mesh 0, the only one in the level, and so their labels end in "mesh
  // 0".
  for (const int32_t id : staticIds) statics.push_back({id, 0, {}, 0});
  const bool trc = version == LevelVersion::Trc;
  if (!IsCompressedFormat(version)) {
    // Whatever is neither PhdTub nor Tr2 takes the last word; among the cases below that is Tr3.
    const int32_t word = version == LevelVersion::PhdTub ? 32
                         : version == LevelVersion::Tr2  ? 45
                                                         : 0x38;
    build::Tail tail;
    tail.animations = 1;
    tail.models = models;
    tail.staticMeshes = statics;
    tail.boxes = 1;
    tail.entities = 1;
    return ReadBuiltLevel(ObjectLevelBytes(word, {testing::MarkerMesh(10, 0, 0)}, tail));
  }
  build::CompressedTail tail;
  tail.models = models;
  tail.staticMeshes = statics;
  // One flag picks both the layout and the file name's extension, so the two cannot disagree.
  return ReadBuiltLevel(testing::CompressedMarkerLevelBytes(trc, tail, {10, 0, 0}),
                        trc ? "objects.trc" : "objects.tr4");
}

// Each level holds a model the catalogue names, one it does not, and two static meshes. Only the
// first may take a catalogue name; the others must show what their records say. Besides the label
// of the list, the test checks the two shorter forms, Title and Name.
TEST(Objects, TheListNamesTheModelsTheCatalogueNamesAndSaysWhatTheRecordSaysElse) {
  struct Case {
    LevelVersion version;
    int32_t model;  // named
    int32_t other;  // a model the catalogue does not name for this kind
    // An ID the catalogue names as a model: static meshes are numbered apart,
    // so the static keeps what its record says.
    int32_t statik;
    std::vector<std::string> labels;
  };
  const std::vector<Case> cases = {
      {LevelVersion::PhdTub,
       7,
       1000,
       191,
       {"model 7: Wolf", "model 1000: 1 meshes", "static 191: mesh 0"}},
      {LevelVersion::Tr2,
       21,
       1000,
       24,
       {"model 21: Rat", "model 1000: 1 meshes", "static 24: mesh 0"}},
      {LevelVersion::Tr3,
       26,
       1000,
       142,
       {"model 26: Scuba Diver", "model 1000: 1 meshes", "static 142: mesh 0"}},
      // Model 7 is the wolf of a PHD/TUB level; a TR4 level's has no name.
      {LevelVersion::Tr4,
       35,
       7,
       336,
       {"model 35: Skeleton", "model 7: 1 meshes", "static 336: mesh 0"}},
      {LevelVersion::Trc,
       33,
       1000,
       452,
       {"model 33: SWAT", "model 1000: 1 meshes", "static 452: mesh 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VersionLabel(c.version));
    // The second static mesh has ID 1000 in each case, so its label is added once below instead of
    // in every row. In most rows a model has that ID too, and the two must stay apart by kind.
    const LevelRead read = ObjectsOfIds(c.version, {c.model, c.other}, {c.statik, 1000});
    // A read can be incomplete without carrying an error, so the message checks for one before
    // reading it.
    ASSERT_TRUE(read.Complete()) << (read.error ? read.error->what() : "unknown version");
    // Names are chosen by version, so a level recognised as another kind should fail here rather
    // than as a puzzling wrong name.
    ASSERT_EQ(read.level.version, c.version);
    const LevelObjects objects = ReadObjects(read.level);
    std::vector<std::string> labels;
    for (const ObjectEntry& entry : objects.list) labels.push_back(entry.label);
    std::vector<std::string> expected = c.labels;
    expected.emplace_back("static 1000: mesh 0");
    EXPECT_EQ(labels, expected);
    // How the exports name them; messages name them by kind and ID alone.
    EXPECT_EQ(objects.list[0].Title(), c.labels[0]);
    EXPECT_EQ(objects.list[0].Name(), Cat("model ", c.model));
    // Without a catalogue name the title is just kind and ID; the mesh count after the colon
    // belongs to the label alone.
    EXPECT_EQ(objects.list[1].Title(), Cat("model ", c.other));
    EXPECT_FALSE(objects.list[1].known);
    EXPECT_EQ(objects.list[2].Title(), Cat("static ", c.statik));
    // The catalogue does name this ID, but as a model, so the static mesh still counts as unknown.
    EXPECT_FALSE(objects.list[2].known);
  }
}

// Counts the bytes ReadObjects takes from the origin and compares them with an exact sum, so a
// longer window or a second read of the same bytes fails. Opening the level is not counted,
// because the counting origin is put in afterwards.
TEST(Objects, ReadsOnlyTheCountsTheRecordsAndEachModelsFirstFrame) {
  // 40,000 frame words, of which each model's first frame takes at most
  // 9 + 2 × meshes; one model's frame is cut off by the end of the frames.
  build::Tail tail = PoseTail(45);
  tail.frames.resize(40000, 0x1234);
  // Frame offsets are in bytes and a frame word has two, so word 20000 lies at byte 40000.
  tail.models[0].frameOffset = 2 * 20000;
  // This model has no animation in the pose and therefore no first frame; it needs one here for
  // its frame to be read at all. With two meshes it could take 9 + 4 = 13 words, but only 5 are
  // left before the end.
  tail.models[2].firstAnimation = 3;
  tail.models[2].frameOffset = 2 * (40000 - 5);
  const LevelRead read = ReadBuiltLevel(ObjectLevelBytes(45, PoseMeshes(), tail));
  ASSERT_TRUE(read.Complete());
  // `read` is const, so the origin is swapped in a copy of the level.
  LevelData level = read.level;
  const auto counting = std::make_shared<testing::CountingOrigin>(level.origin);
  level.origin = counting;

  const LevelObjects objects = ReadObjects(level);
  EXPECT_EQ(objects.firstFrames[0].words.size(), 9u + 2 * 3);
  EXPECT_EQ(objects.firstFrames[2].start, 40000 - 5);
  EXPECT_EQ(objects.firstFrames[2].words.size(), 5u);
  const int64_t counts = int64_t{8} * 4;  // the sections up to the static meshes
  // Eight mesh tree words of 4 bytes, three model records of 18 and two static mesh records of 32:
  // 32 + 54 + 64 = 150 bytes.
  const int64_t records = int64_t{8} * 4 + int64_t{3} * 18 + int64_t{2} * 32;
  const int64_t frames = int64_t{2} * (15 + 5);
  // With 32 bytes of counts, 150 of records and 40 of frames, the total is 222 bytes.
  EXPECT_EQ(counting->count().bytes, counts + records + frames);
}

// Each case overwrites one 4-byte count in a level that was built sound, at the place `layout`
// gives for it, then checks the kind of error and its text.
TEST(Objects, DamagedSectionsAreErrorsNamingTheFileTheSectionAndTheOffset) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&, const build::Layout&)> damage;
    ErrorKind kind;
    std::function<std::string(const build::Layout&)> message;
  };
  // A negative count is a range error that names the offset of the count itself. A count too large
  // for the file is a file error that names the first record, 4 bytes further on. The last case,
  // 2147483647 × 4, does not fit in 32 bits: wrapped it would be -4 and look harmless.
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
         return "the mesh tree of objects.lvl (2147483647 × 4 bytes from offset " +
                std::to_string(l.tail.meshTree + 4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build::Layout layout;
    // Built anew for each case, so the damage of one does not carry into the next.
    std::vector<uint8_t> bytes = ObjectLevelBytes(45, PoseMeshes(), PoseTail(45), &layout);
    c.damage(bytes, layout);
    const LevelRead read = ReadBuiltLevel(bytes);
    ASSERT_TRUE(read.Complete());  // File/Open never reads the objects
    try {
      ReadObjects(read.level);
      FAIL() << "no error";
    } catch (const RunError& error) {
      // The catch takes the common base class, so the kind is what tells a range error from a file
      // error.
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
  // The level still holds what was learnt on opening, but its origin now gives only 100 zero
  // bytes. The error has to say that the file changed, not blame a section.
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
