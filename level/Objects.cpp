/*
 * Reads a level's models, static meshes, mesh tree and first animation frames, and builds the list
 * of objects to choose from. ReadObjects walks the sections behind the mesh pointers once to learn
 * where each lies, loads the records as blocks, then cuts one bounded frame window per model. The
 * list is built last, because its labels draw on the records and on the object catalogue. List
 * entries refer to records by index, so the record vectors must keep their order once the list
 * exists.
 */
#include "level/Objects.h"

#include <algorithm>
#include <new>

#include "base/Errors.h"
#include "base/LittleEndian.h"
#include "level/LevelReader.h"
#include "level/LevelTail.h"

namespace facetwell {

namespace {

// Reads the `count` records of `size` bytes that start at `offset`, which the
// tail walk found inside the file.
std::vector<uint8_t> ReadBlock(ByteReader& file, TailPart part, int64_t offset, int64_t count,
                               int32_t size) {
  const int64_t bytes = count * size;
  std::vector<uint8_t> block;
  try {
    block.resize(static_cast<size_t>(bytes));
  } catch (const std::bad_alloc&) {
    // The failed allocation is turned into an error that names the section, its record count and
    // its offset, which the bare bad_alloc could not tell.
    throw OutOfMemoryError(Cat("cannot allocate ", bytes, " bytes for ", TailPartName(part), " of ",
                               file.Name(), " (", count, " records at offset ", offset, ")"));
  }
  file.Seek(offset);
  file.Read(block);
  return block;
}

// `recordSize`: the layout's, 18 bytes or 20 in a TRC level (the first 18 as in the others).
std::vector<ModelRecord> ParseModels(const std::vector<uint8_t>& block, int64_t offset,
                                     int32_t recordSize) {
  // The stride is the layout's record size while the fields are read at fixed places, so the last
  // two bytes of a 20-byte record are passed over. With 18-byte records the third model lies 36
  // bytes past `offset`.
  const auto size = static_cast<size_t>(recordSize);
  std::vector<ModelRecord> models(block.size() / size);
  for (size_t i = 0; i < models.size(); ++i) {
    const uint8_t* b = &block[i * size];
    ModelRecord& m = models[i];
    m.id = LoadU32(b);
    m.meshCount = LoadU16(b + 4);
    m.firstMesh = LoadU16(b + 6);
    m.treeStart = LoadI32(b + 8);
    m.frameOffset = LoadI32(b + 12);
    m.firstAnimation = LoadU16(b + 16);
    m.fileOffset = offset + static_cast<int64_t>(i) * recordSize;
  }
  return models;
}

std::vector<StaticMeshRecord> ParseStaticMeshes(const std::vector<uint8_t>& block, int64_t offset,
                                                int32_t recordSize) {
  const auto size = static_cast<size_t>(recordSize);
  std::vector<StaticMeshRecord> statics(block.size() / size);
  for (size_t i = 0; i < statics.size(); ++i) {
    const uint8_t* b = &block[i * size];
    StaticMeshRecord& s = statics[i];
    s.id = LoadU32(b);
    s.mesh = LoadU16(b + 4);
    // Twelve 16-bit values fill bytes 6 to 29, which puts the flags at byte 30 and the end of the
    // fields at 32.
    for (size_t k = 0; k < s.boxes.size(); ++k) s.boxes[k] = LoadI16(b + 6 + 2 * k);
    s.flags = LoadU16(b + 30);
    s.fileOffset = offset + static_cast<int64_t>(i) * recordSize;
  }
  return statics;
}

// The first frame of each model with an animation, as far as the frames hold
// it: one bounded read per model, never the whole frames section.
void ReadFirstFrames(ByteReader& file, LevelObjects& objects) {
  // Sized for all models before any is skipped, so that window i belongs to model i even where it
  // stays empty.
  objects.firstFrames.resize(objects.models.size());
  for (size_t i = 0; i < objects.models.size(); ++i) {
    const ModelRecord& model = objects.models[i];
    FrameWindow& window = objects.firstFrames[i];
    window.start = model.frameOffset / 2;
    // The frame offset is tested itself, not just the halved index: -1 / 2 is 0 in C++, so a
    // negative offset could pass for the first word.
    if (model.firstAnimation == kNoAnimation || model.meshCount == 0 || model.frameOffset < 0 ||
        window.start >= objects.frameWordCount) {
      continue;
    }
    // The window is cut where the frames end. With 9 header words a model of 15 meshes asks for 39
    // words; starting at word 990 of 1000 it gets 10.
    const int64_t words = std::min(FirstFrameWordsAtMost(objects.version, model.meshCount),
                                   objects.frameWordCount - window.start);
    const std::vector<uint8_t> block =
        ReadBlock(file, TailPart::kFrames, objects.framesOffset + 2 * window.start, words, 2);
    window.words.resize(static_cast<size_t>(words));
    for (size_t w = 0; w < window.words.size(); ++w) window.words[w] = LoadI16(&block[2 * w]);
  }
}

void ListObjects(LevelObjects& objects) {
  objects.list.reserve(objects.models.size() + objects.staticMeshes.size());
  auto add = [&](ObjectKind kind, size_t record, uint32_t id) {
    ObjectEntry& entry = objects.list.emplace_back();
    entry.kind = kind;
    entry.record = static_cast<int32_t>(record);
    entry.id = id;
    // The catalogue numbers the level's entities (models and sprite
    // sequences); static meshes are numbered apart, so a static's ID names
    // nothing there.
    if (kind == ObjectKind::kModel) entry.known = ObjectNameOf(objects.version, id);
    // `known` has to be set before this line, since Title reads it.
    entry.label = entry.known ? entry.Title() : RecordLabel(objects, entry);
  };
  for (size_t i = 0; i < objects.models.size(); ++i) {
    // A model without meshes gets no entry, so a position in the list is not an index into
    // `models`; use the entry's `record` for that.
    if (objects.models[i].meshCount > 0) add(ObjectKind::kModel, i, objects.models[i].id);
  }
  for (size_t i = 0; i < objects.staticMeshes.size(); ++i) {
    add(ObjectKind::kStatic, i, objects.staticMeshes[i].id);
  }
}

}  // namespace

std::string ObjectEntry::Name() const {
  return Cat(kind == ObjectKind::kModel ? "model " : "static ", id);
}

std::string ObjectEntry::Title() const { return known ? Cat(Name(), ": ", known->name) : Name(); }

std::string RecordLabel(const LevelObjects& objects, const ObjectEntry& entry) {
  // The cast turns a negative index into a huge one; the tests below also check the sign. An entry
  // that fits no record falls back to its bare name.
  const auto record = static_cast<size_t>(entry.record);
  if (entry.kind == ObjectKind::kModel && entry.record >= 0 && record < objects.models.size()) {
    return Cat(entry.Name(), ": ", objects.models[record].meshCount, " meshes");
  }
  if (entry.kind == ObjectKind::kStatic && entry.record >= 0 &&
      record < objects.staticMeshes.size()) {
    return Cat(entry.Name(), ": mesh ", objects.staticMeshes[record].mesh);
  }
  return entry.Name();
}

int32_t FrameHeaderWords(LevelVersion version) { return LayoutOf(version).frames.headerWords; }

int64_t FirstFrameWordsAtMost(LevelVersion version, int32_t meshCount) {
  // Two words per mesh is the upper bound, as a rotation takes one or two. A negative mesh count
  // is taken as 0, and the product is formed in 64 bits.
  return FrameHeaderWords(version) + 2 * int64_t{std::max(meshCount, 0)};
}

LevelObjects ReadObjects(ByteReader& file, LevelVersion version, int64_t tailOffset) {
  LevelObjects objects;
  objects.version = version;
  objects.fileName = file.Name();
  // One walk up to the static meshes gives the places and counts of the four sections used below.
  const LevelTail tail = WalkTail(file, version, tailOffset, TailPart::kStaticMeshes);

  const TailSection& tree = tail[TailPart::kMeshTree];
  const std::vector<uint8_t> treeBlock =
      ReadBlock(file, TailPart::kMeshTree, tree.offset, tree.count, tree.recordSize);
  objects.meshTreeOffset = tree.offset;
  objects.meshTree.resize(static_cast<size_t>(tree.count));
  for (size_t w = 0; w < objects.meshTree.size(); ++w) {
    objects.meshTree[w] = LoadI32(&treeBlock[4 * w]);
  }

  const TailSection& models = tail[TailPart::kModels];
  objects.models = ParseModels(
      ReadBlock(file, TailPart::kModels, models.offset, models.count, models.recordSize),
      models.offset, models.recordSize);
  const TailSection& statics = tail[TailPart::kStaticMeshes];
  objects.staticMeshes = ParseStaticMeshes(
      ReadBlock(file, TailPart::kStaticMeshes, statics.offset, statics.count, statics.recordSize),
      statics.offset, statics.recordSize);

  const TailSection& frames = tail[TailPart::kFrames];
  objects.framesOffset = frames.offset;
  objects.frameWordCount = frames.count;
  // Needs the models, the frames' offset and their word count, all set above. ListObjects follows
  // and needs both record vectors and the version.
  ReadFirstFrames(file, objects);
  ListObjects(objects);
  return objects;
}

const ObjectEntry* FindObject(const LevelObjects& objects, ObjectKind kind, uint32_t id) {
  // A linear search in list order. The pointer it gives points into `objects.list` and is good
  // only while that vector is neither changed nor destroyed.
  for (const ObjectEntry& entry : objects.list) {
    if (entry.kind == kind && entry.id == id) return &entry;
  }
  return nullptr;
}

bool EndsAtMeshPointers(const LevelData& level) {
  try {
    return ReadLevelPart(level, "objects",
                         [&](const ByteReader& file) { return file.Size() == level.tailOffset; });
  } catch (const RunError&) {
    return false;
  }
}

LevelObjects ReadObjects(const LevelData& level) {
  return ReadLevelPart(level, "objects", [&](ByteReader& file) {
    return ReadObjects(file, level.version, level.tailOffset);
  });
}

}  // namespace facetwell
