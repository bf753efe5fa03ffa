#include "level/LevelReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "base/ByteReader.h"
#include "base/Checked.h"
#include "base/Errors.h"

namespace facetwell {

LevelVersion RecognizeVersion(int32_t version) {
  if (version == 45) return LevelVersion::Tr2;
  if (version == 32) return LevelVersion::PhdTub;
  if ((version & 0xFF) == 0x38) return LevelVersion::Tr3;
  return LevelVersion::Unknown;
}

const char* VersionLabel(LevelVersion version) {
  switch (version) {
    case LevelVersion::Tr2:
      return "TR2 Level";
    case LevelVersion::PhdTub:
      return "PHD/TUB Level";
    case LevelVersion::Tr3:
      return "TR3 Level";
    case LevelVersion::Unknown:
      break;
  }
  return "no TR2 Level";
}

namespace {

constexpr int kPaletteBytes = 768;
constexpr int32_t kTr2PaletteOffset = 4;
constexpr int32_t kTr2WalkStart = 1796;

// The sizes in a room record that differ between the versions.
struct RoomSizes {
  int32_t fieldI;      // skipped after the sector block
  int32_t lightSize;   // bytes per light
  int32_t staticSize;  // bytes per static mesh
  int32_t fieldN;      // skipped at the end of the room
};

RoomSizes RoomSizesOf(LevelVersion version) {
  switch (version) {
    case LevelVersion::Tr2:
      return {6, 24, 20, 4};
    case LevelVersion::Tr3:
      return {4, 24, 20, 7};
    default:
      return {2, 18, 18, 4};
  }
}

const char* ColourName(int component) {
  static const char* const kNames[] = {"red", "green", "blue"};
  return kNames[component % 3];
}

// Multiplies the 6-bit components by 4 in file order; the first one of 64 or
// more stops with the range error, those before it already multiplied.
void ScalePalette(Palette& palette, int32_t fileOffset, const std::string& fileName) {
  for (int k = 0; k < kPaletteBytes; ++k) {
    PaletteEntry& entry = palette[k / 3];
    uint8_t& component = (k % 3 == 0) ? entry.red : (k % 3 == 1) ? entry.green : entry.blue;
    if (component > 63) {
      throw RangeError(Cat("palette entry ", k / 3, " of ", fileName, " has ", ColourName(k), " ",
                           int{component}, " at offset ", int64_t{fileOffset} + k,
                           "; a level palette holds values from 0 to 63"));
    }
    component = static_cast<uint8_t>(component * 4);
  }
}

void StorePalette(Palette& palette, const std::array<uint8_t, kPaletteBytes>& raw) {
  for (int i = 0; i < 256; ++i) palette[i] = {raw[3 * i], raw[3 * i + 1], raw[3 * i + 2]};
}

// Walks the file from its start to the mesh data word count.
class Walker {
 public:
  Walker(ByteReader& file, LevelVersion version) : file_(file), version_(version) {}

  // Passes `bytes` bytes by a seek from the current position.
  template <class Describe>
  void Skip(int64_t bytes, Describe&& describe) {
    const int32_t size = Fit32(bytes, describe);
    const int32_t from = file_.Position();
    file_.Seek(Fit32(int64_t{from} + size, [&] {
      return Cat("skipping ", size, " bytes at offset ", from, " of ", file_.Name());
    }));
  }

  void WalkToMeshData() {
    const int32_t countOffset = file_.Position();
    const int32_t textiles = file_.ReadI32();
    if (version_ == LevelVersion::PhdTub) {
      // This product alone wraps modulo 2^32, as the format's own readers do.
      Skip(static_cast<int32_t>(static_cast<uint32_t>(textiles) * 65536u), [] { return ""; });
    } else {
      Skip(int64_t{textiles} * 196608, [&] {
        return Cat("the textile block of ", file_.Name(), " (", textiles, " textiles at offset ",
                   countOffset, ", 196608 bytes each)");
      });
    }
    Skip(4, [] { return ""; });
    const uint16_t rooms = file_.ReadU16();
    for (int room = 0; room < rooms; ++room) WalkRoom(room);
    const int32_t floorOffset = file_.Position();
    const int32_t floorWords = file_.ReadI32();
    Skip(int64_t{floorWords} * 2, [&] {
      return Cat("the floor data of ", file_.Name(), " (", floorWords, " words at offset ",
                 floorOffset, ")");
    });
  }

 private:
  void WalkRoom(int room) {
    const RoomSizes sizes = RoomSizesOf(version_);
    auto field = [&](const char* what, int64_t count, int64_t size) {
      return [&, what, count, size] {
        return Cat("room ", room, "'s ", what, " in ", file_.Name(), " (", count, " × ", size,
                   " bytes)");
      };
    };
    Skip(16, [] { return ""; });
    const int32_t dataWords = file_.ReadI32();
    Skip(int64_t{dataWords} * 2, field("data words", dataWords, 2));
    const uint16_t portals = file_.ReadU16();
    Skip(int64_t{portals} * 32, field("portals", portals, 32));
    uint16_t sectorsX = 0;
    uint16_t sectorsZ = 0;
    ReadU16Pair(sectorsX, sectorsZ);
    Skip(int64_t{sectorsX} * sectorsZ * 8, [&] {
      return Cat("room ", room, "'s sectors in ", file_.Name(), " (", sectorsX, " × ", sectorsZ,
                 " × 8 bytes)");
    });
    Skip(sizes.fieldI, [] { return ""; });
    const uint16_t lights = file_.ReadU16();
    Skip(int64_t{lights} * sizes.lightSize, field("lights", lights, sizes.lightSize));
    const uint16_t statics = file_.ReadU16();
    Skip(int64_t{statics} * sizes.staticSize, field("static meshes", statics, sizes.staticSize));
    Skip(sizes.fieldN, [] { return ""; });
  }

  // Two 16-bit counts side by side, in one read when the file holds both;
  // otherwise one by one, so that a cut-off file fails where it always did.
  void ReadU16Pair(uint16_t& first, uint16_t& second) {
    if (file_.Size() - file_.Position() < 4) {
      first = file_.ReadU16();
      second = file_.ReadU16();
      return;
    }
    uint8_t b[4];
    file_.Read(b);
    first = LoadU16(b);
    second = LoadU16(b + 2);
  }

  ByteReader& file_;
  LevelVersion version_;
};

void ReadMeshData(ByteReader& file, LevelData& level, LevelReaderView& view) {
  const int32_t countOffset = file.Position();
  level.MeshWordCount = file.ReadI32();
  const int64_t byteCount = int64_t{2} * level.MeshWordCount;
  view.SetLabel1(Cat("Meshdata: ", byteCount));
  level.FreeMeshData();
  if (level.MeshWordCount < 0) {
    throw RangeError(Cat(file.Name(), " gives ", level.MeshWordCount,
                         " words of mesh data at offset ", countOffset,
                         "; the count cannot be negative"));
  }
  const int32_t size = Fit32(byteCount, [&] {
    return Cat("the mesh data size of ", file.Name(), " (2 × ", level.MeshWordCount,
               " words, count at offset ", countOffset, ")");
  });
  // Mesh data that the file cannot hold fails before anything is allocated.
  file.Require(size);
  try {
    level.MeshDataBuffer.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryError(
        Cat("cannot allocate ", size, " bytes for the mesh data of ", file.Name()));
  }
  level.MeshDataAllocated = true;
  file.Read(level.MeshDataBuffer);
}

// An item of the mesh list: the index, ": ", the pointer in signed decimal.
// Formatted without a stream: a level lists up to 1001 of them.
std::string MeshItem(int32_t index, int32_t pointer) {
  char text[32];
  char* end = std::to_chars(text, text + sizeof text, index).ptr;
  *end++ = ':';
  *end++ = ' ';
  end = std::to_chars(end, text + sizeof text, pointer).ptr;
  return std::string(text, end);
}

void ReadMeshPointers(ByteReader& file, LevelData& level, LevelReaderView& view) {
  const int32_t countOffset = file.Position();
  level.MeshPointerCount = file.ReadI32();
  view.SetLabel2(Cat("Meshpointer: ", level.MeshPointerCount));
  const int32_t slots = std::clamp(level.MeshPointerCount, 0, kMeshPointerSlots);
  std::vector<std::string> items;
  items.reserve(static_cast<size_t>(slots));
  // The pointers the file holds whole come in one read; a pointer cut off by
  // the file's end is then read alone, which raises the error it always did.
  const int64_t held = std::clamp<int64_t>((file.Size() - file.Position()) / 4, 0, slots);
  std::vector<uint8_t> block(static_cast<size_t>(held) * 4);
  if (held > 0) file.Read(block);
  try {
    for (int32_t i = 0; i < level.MeshPointerCount; ++i) {
      if (i >= kMeshPointerSlots) {
        throw RangeError(Cat(file.Name(), " lists ", level.MeshPointerCount,
                             " meshes (count at offset ", countOffset, "); at most ",
                             kMeshPointerSlots, " are supported: the first ", kMeshPointerSlots,
                             " are shown"));
      }
      if (i < held) {
        const uint8_t* b = &block[static_cast<size_t>(i) * 4];
        level.MeshPointerTable[i] = LoadI32(b);
      } else {
        level.MeshPointerTable[i] = file.ReadI32();
      }
      items.push_back(MeshItem(i, level.MeshPointerTable[i]));
    }
  } catch (...) {
    view.AddMeshItems(items);  // the items read so far stay listed
    throw;
  }
  view.AddMeshItems(items);
}

bool IsSixBit(const std::array<uint8_t, kPaletteBytes>& raw) {
  return *std::max_element(raw.begin(), raw.end()) <= 63;
}

// A section of a PHD/TUB level between the mesh pointers and the palette.
struct TailSection {
  enum Kind { kCounted, kBoxes, kZones, kFixed } kind;
  int32_t size;  // bytes per record; for kZones per box; for kFixed in all
};

// clang-format off
constexpr TailSection kPhdTubTail[] = {
    {TailSection::kCounted, 32},   // animations
    {TailSection::kCounted, 6},    // state changes
    {TailSection::kCounted, 8},    // animation dispatches
    {TailSection::kCounted, 2},    // animation commands
    {TailSection::kCounted, 4},    // mesh trees
    {TailSection::kCounted, 2},    // frames
    {TailSection::kCounted, 18},   // models
    {TailSection::kCounted, 32},   // static meshes
    {TailSection::kCounted, 20},   // object textures
    {TailSection::kCounted, 16},   // sprite textures
    {TailSection::kCounted, 8},    // sprite sequences
    {TailSection::kCounted, 16},   // cameras
    {TailSection::kCounted, 16},   // sound sources
    {TailSection::kBoxes, 20},     // boxes
    {TailSection::kCounted, 2},    // overlaps
    {TailSection::kZones, 12},     // zones: 12 bytes per box, no count
    {TailSection::kCounted, 2},    // animated textures, counted in 16-bit words
    {TailSection::kCounted, 22},   // entities
    {TailSection::kFixed, 8192},   // light map
};
// clang-format on

// Walks a PHD/TUB level from the end of its mesh pointers (`start`) to its
// palette the way the reader walks to the mesh data, each section passed
// after its count. Gives the palette when the walk stays inside the file and
// every byte of it is 6-bit; never raises an error and never allocates.
std::optional<std::array<uint8_t, kPaletteBytes>> WalkToPhdTubPalette(const ByteReader& file,
                                                                      int64_t start) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  int64_t position = start;
  int64_t boxes = 0;
  for (const TailSection& section : kPhdTubTail) {
    int64_t bytes = section.size;
    if (section.kind == TailSection::kCounted || section.kind == TailSection::kBoxes) {
      uint8_t b[4];
      if (!file.Peek(position, b)) return std::nullopt;
      const int32_t count = LoadI32(b);
      position += 4;
      if (section.kind == TailSection::kBoxes) boxes = count;
      bytes = int64_t{count} * section.size;
    } else if (section.kind == TailSection::kZones) {
      bytes = boxes * section.size;
    }
    position += bytes;
    if (bytes < -kMax - 1 || bytes > kMax || position < 0 || position > kMax) return std::nullopt;
  }
  std::array<uint8_t, kPaletteBytes> raw;
  if (!file.Peek(position, raw) || !IsSixBit(raw)) return std::nullopt;
  return raw;
}

void ReadPhdTubPalette(ByteReader& file, LevelData& level,
                       const PaletteOffsetLocator& locatePalette) {
  const int64_t size = file.Size();
  const int32_t offset = (locatePalette && size <= std::numeric_limits<int32_t>::max())
                             ? locatePalette(file.Name(), static_cast<int32_t>(size))
                             : 0;
  if (offset == 0) {
    // A level the table does not know: its palette lies at a fixed place in
    // its structure, behind the data that follows the mesh pointers.
    if (const auto walked = WalkToPhdTubPalette(file, file.Position())) {
      StorePalette(level.LevelPalette, *walked);
      ScalePalette(level.LevelPalette, 0, file.Name());  // cannot fail: every byte <= 63
      return;
    }
  }
  file.Seek(offset);
  std::array<uint8_t, kPaletteBytes> raw;
  file.Read(raw);
  if (IsSixBit(raw)) {
    StorePalette(level.LevelPalette, raw);
    ScalePalette(level.LevelPalette, offset, file.Name());  // cannot fail: every byte <= 63
  } else {
    for (int i = 0; i < 256; ++i) {
      level.LevelPalette[i] = {255, static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
    }
  }
}

}  // namespace

LevelVersion ReadLevel(ByteSource& source, const std::string& fileName, LevelData& level,
                       LevelReaderView& view, const PaletteOffsetLocator& locatePalette) {
  ByteReader file(source, fileName);
  view.ClearMeshList();
  view.SetViewControlsEnabled(false);

  const LevelVersion version = RecognizeVersion(file.ReadI32());
  view.SetLabel1(VersionLabel(version));
  if (version == LevelVersion::Unknown) {
    view.SetViewControlsEnabled(false);
    return version;
  }
  view.SetViewControlsEnabled(true);

  if (version != LevelVersion::PhdTub) {
    std::array<uint8_t, kPaletteBytes> raw;
    file.Read(raw);
    StorePalette(level.LevelPalette, raw);
    ScalePalette(level.LevelPalette, kTr2PaletteOffset, fileName);
    file.Seek(kTr2WalkStart);
  }

  Walker(file, version).WalkToMeshData();
  ReadMeshData(file, level, view);
  ReadMeshPointers(file, level, view);
  if (version == LevelVersion::PhdTub) ReadPhdTubPalette(file, level, locatePalette);
  view.SelectFirstMesh();
  return version;
}

}  // namespace facetwell
