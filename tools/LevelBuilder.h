// Our own level-file builder: writes small synthetic level files of the three
// versions, and mesh records, for tests, benchmarks, fuzzing seeds and the
// sample level. Every block the reader skips is filled with 0xCD bytes, which
// no palette or count would accept, so a reader that reads where it should
// seek shows it at once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace facetwell::build {

inline constexpr uint8_t kFiller = 0xCD;

// One room record: the counted fields; every other byte is filler.
struct Room {
  int32_t dataWords = 0;  // 16-bit words of room data
  uint16_t portals = 0;
  uint16_t sectorsX = 0;
  uint16_t sectorsZ = 0;
  uint16_t lights = 0;
  uint16_t statics = 0;  // static meshes
};

// A palette as a level stores it: 256 × (red, green, blue), 6-bit values.
using RawPalette = std::array<uint8_t, 768>;

// A palette of 6-bit values that differs from entry to entry (never above 63).
RawPalette GradientPalette();

struct Level {
  int32_t version = 45;  // 32 PHD/TUB, 45 TR2, 0x38 in the low byte TR3
  RawPalette palette{};  // TR2 and TR3: at offset 4
  int32_t textiles = 0;  // 256 × 256 textile blocks (196608 or 65536 bytes each)
  std::vector<Room> rooms;
  int32_t floorWords = 0;
  std::vector<uint8_t> meshData;         // written as is; padded to whole words
  std::optional<int32_t> meshWordCount;  // written in place of the true count
  std::vector<int32_t> pointers;
  std::optional<int32_t> pointerCount;  // written in place of the true count
  std::vector<uint8_t> trailing;        // bytes after the pointers
};

// What follows the mesh pointers in a PHD/TUB level, up to and with its
// palette: each section's count (its records are filler), the 8192-byte light
// map, then the palette. Put it in Level::trailing.
struct PhdTubTail {
  int32_t animations = 0;
  int32_t stateChanges = 0;
  int32_t animationDispatches = 0;
  int32_t animationCommands = 0;
  int32_t meshTrees = 0;
  int32_t frames = 0;
  int32_t models = 0;
  int32_t staticMeshes = 0;
  int32_t objectTextures = 0;
  int32_t spriteTextures = 0;
  int32_t spriteSequences = 0;
  int32_t cameras = 0;
  int32_t soundSources = 0;
  int32_t boxes = 0;  // also sizes the zones, 12 bytes per box
  int32_t overlaps = 0;
  int32_t animatedTextureWords = 0;
  int32_t entities = 0;
  RawPalette palette{};
};

// Where the parts of a PHD/TUB tail lie within it.
struct PhdTubTailLayout {
  std::vector<size_t> counts;  // each section's count, in file order (boxes is the 14th)
  size_t palette = 0;
};

std::vector<uint8_t> BuildPhdTubTail(const PhdTubTail& tail, PhdTubTailLayout* layout = nullptr);

// Where the builder put each part of a level, in bytes from the file's start.
struct Layout {
  size_t textileCount = 0;
  size_t roomCount = 0;
  std::vector<size_t> rooms;  // start of each room record
  size_t floorCount = 0;
  size_t meshWordCount = 0;
  size_t meshData = 0;
  size_t pointerCount = 0;
  size_t pointers = 0;
  size_t trailing = 0;
  size_t end = 0;
};

std::vector<uint8_t> BuildLevel(const Level& level, Layout* layout = nullptr);

// Writes `bytes` at `offset` of `file`, growing it with filler as needed.
void PlaceAt(std::vector<uint8_t>& file, size_t offset, std::span<const uint8_t> bytes);
// Grows `file` with filler to `size` bytes.
void PadTo(std::vector<uint8_t>& file, size_t size);
// Overwrites a little-endian value at `offset` (to damage a built file on purpose).
void PutI32(std::vector<uint8_t>& file, size_t offset, int32_t value);
void PutU16(std::vector<uint8_t>& file, size_t offset, uint16_t value);

// A mesh record. The faces hold raw 16-bit words: corner indices, then the
// texture or colour word.
struct Record {
  std::array<uint8_t, 10> header{};
  std::vector<std::array<int16_t, 3>> vertices;
  std::vector<std::array<int16_t, 3>> normals;  // used when normalValues is empty
  std::vector<int16_t> normalValues;            // written with a negative normal count
  std::vector<std::array<uint16_t, 5>> rect1;
  std::vector<std::array<uint16_t, 4>> tri1;
  std::vector<std::array<uint16_t, 5>> rect2;
  std::vector<std::array<uint16_t, 4>> tri2;
  // Counts written in place of the true ones (the entries are still written).
  std::optional<int16_t> vertexCount, normalCount, rect1Count, tri1Count, rect2Count, tri2Count;
};

std::vector<uint8_t> BuildRecord(const Record& record);

// Joins mesh records into mesh data; `offsets` receives each record's offset.
std::vector<uint8_t> JoinRecords(const std::vector<std::vector<uint8_t>>& records,
                                 std::vector<int32_t>* offsets);

// Writes bytes to a file; returns false when it cannot.
bool WriteFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace facetwell::build
