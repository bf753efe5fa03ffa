// The level's objects: its models (characters, creatures, machines: several
// meshes placed by the mesh tree and posed by their first animation frame)
// and its static meshes (furniture and scenery: one mesh at the origin). File/Open
// never reads them; ReadObjects walks to them when the object list is first
// filled and reads the models, the static meshes, the mesh tree words and,
// of the frames, only a bounded window per model: its first frame.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ByteReader.h"
#include "level/LevelData.h"
#include "level/LevelVersion.h"
#include "level/ObjectNames.h"

namespace facetwell {

inline constexpr uint16_t kNoAnimation = 0xFFFF;

// A model record (18 bytes).
struct ModelRecord {
  uint32_t id = 0;
  uint16_t meshCount = 0;
  uint16_t firstMesh = 0;   // an index into the mesh pointers: meshes first to first + count - 1
  int32_t treeStart = 0;    // an index into the mesh tree words
  int32_t frameOffset = 0;  // bytes into the frame words
  uint16_t firstAnimation = kNoAnimation;
  int64_t fileOffset = 0;  // where the record lies in the file
};

// A static mesh record (32 bytes).
struct StaticMeshRecord {
  uint32_t id = 0;
  uint16_t mesh = 0;                // an index into the mesh pointers
  std::array<int16_t, 12> boxes{};  // two boxes: min x, max x, min y, max y, min z, max z
  uint16_t flags = 0;
  int64_t fileOffset = 0;
};

// The frame words a model's first frame may take, read as far as the frames
// hold them. Empty for a model without animation or whose frame offset lies
// at or past the end of the frames (or before their start).
struct FrameWindow {
  int64_t start = 0;  // the index in the frame words of words[0]: the frame offset / 2
  std::vector<int16_t> words;
};

enum class ObjectKind : uint8_t { kModel, kStatic };

// An entry of the object list.
struct ObjectEntry {
  ObjectKind kind = ObjectKind::kModel;
  int32_t record = 0;  // the index into LevelObjects::models or ::staticMeshes
  uint32_t id = 0;
  // The list's text: "model 7: Wolf" when the object catalogue names it,
  // else what its record says (RecordLabel): "model 7: 3 meshes", "static 12: mesh 4".
  std::string label;
  // What the catalogue calls a model, by the level's kind and its ID
  // (ObjectNameOf); never set for a static mesh, whose IDs the catalogue
  // does not number.
  std::optional<ObjectName> known{};
  // "model ID" or "static ID", how messages name the object.
  std::string Name() const;
  // "model 7: Wolf" when the catalogue names it, else "model 7": how the
  // exports name the object.
  std::string Title() const;
};

struct LevelObjects {
  LevelVersion version = LevelVersion::Unknown;
  std::string fileName;
  std::vector<ModelRecord> models;
  std::vector<StaticMeshRecord> staticMeshes;
  std::vector<int32_t> meshTree;         // every word of the mesh tree
  int64_t meshTreeOffset = 0;            // where its first word lies in the file
  int64_t frameWordCount = 0;            // the frames' length in 16-bit words
  int64_t framesOffset = 0;              // where the first frame word lies in the file
  std::vector<FrameWindow> firstFrames;  // one per model, in the same order
  // Every model with at least one mesh, then every static mesh, in file order.
  std::vector<ObjectEntry> list;
};

// The frame words of a first frame: the bounding box (6), the root offset (3),
// in version 32 the mesh count (1); then one or two words of rotation per mesh.
int32_t FrameHeaderWords(LevelVersion version);
// The most words the first frame of a model of `meshCount` meshes can take.
int64_t FirstFrameWordsAtMost(LevelVersion version, int32_t meshCount);

// Reads the objects of `level` (a level read whole), opening its level data
// again through ReadLevelPart, which raises what it raises (no level open, a
// level of no known version, a file that vanished or changed size, "the
// viewer ran out of memory reading the objects of FILE"). Raises the file
// error when a section runs past the end of the bytes, and the range error
// for a negative count (WalkTail); each names the file, the section, the
// count and its offset. The out-of-memory error when a section that the file
// holds cannot be held in memory.
LevelObjects ReadObjects(const LevelData& level);
// Whether the level's bytes end right at its mesh pointers: a file without
// the sections behind them, which holds no objects (and no textures). False
// when the bytes cannot be opened again (ReadLevelPart). Raises nothing.
bool EndsAtMeshPointers(const LevelData& level);

// The same over bytes already open, the mesh pointers ending at `tailOffset`.
LevelObjects ReadObjects(ByteReader& file, LevelVersion version, int64_t tailOffset);

// What the record of `entry` says: "model ID: N meshes" or "static ID: mesh
// M"; the object list's label of an object the catalogue does not name.
std::string RecordLabel(const LevelObjects& objects, const ObjectEntry& entry);

// The first entry of the list that is the model or static mesh `id` of
// `kind`; none when the list has no such entry.
const ObjectEntry* FindObject(const LevelObjects& objects, ObjectKind kind, uint32_t id);

}  // namespace facetwell
