#include "level/LevelReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "base/ByteReader.h"
#include "base/Checked.h"
#include "base/Errors.h"

namespace facetwell {

namespace {

constexpr int32_t kTr2WalkStart = 1796;
constexpr int64_t kPhdTubPagesOffset = 8;
constexpr int64_t kTr2PagesOffset = 1800;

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

  // Walks to the mesh data word count; gives the count of texture pages.
  int32_t WalkToMeshData() {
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
    return textiles;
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

void ReadMeshData(ByteReader& file, LevelRead& read) {
  LevelData& level = read.level;
  const int32_t countOffset = file.Position();
  level.MeshWordCount = file.ReadI32();
  read.meshDataCounted = true;
  if (level.MeshWordCount < 0) {
    throw RangeError(Cat(file.Name(), " gives ", level.MeshWordCount,
                         " words of mesh data at offset ", countOffset,
                         "; the count cannot be negative"));
  }
  const int32_t size = Fit32(int64_t{2} * level.MeshWordCount, [&] {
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

void ReadMeshPointers(ByteReader& file, LevelRead& read) {
  LevelData& level = read.level;
  const int32_t countOffset = file.Position();
  level.MeshPointerCount = file.ReadI32();
  read.pointersCounted = true;
  const int32_t slots = std::clamp(level.MeshPointerCount, 0, kMeshPointerSlots);
  // The pointers the file holds whole come in one read; a pointer cut off by
  // the file's end is then read alone, which raises the error it always did.
  const int64_t held = std::clamp<int64_t>((file.Size() - file.Position()) / 4, 0, slots);
  std::vector<uint8_t> block(static_cast<size_t>(held) * 4);
  if (held > 0) file.Read(block);
  for (int32_t i = 0; i < level.MeshPointerCount; ++i) {
    if (i >= kMeshPointerSlots) {
      throw RangeError(Cat(file.Name(), " lists ", level.MeshPointerCount,
                           " meshes (count at offset ", countOffset, "); at most ",
                           kMeshPointerSlots, " are supported"));
    }
    if (i < held) {
      level.MeshPointerTable[i] = LoadI32(&block[static_cast<size_t>(i) * 4]);
    } else {
      level.MeshPointerTable[i] = file.ReadI32();
    }
    read.pointersRead = i + 1;
  }
}

// An item of the mesh list: the index, ": ", the pointer in signed decimal.
// Formatted without a stream: a level lists up to 1001 of them.
std::string MeshItem(int32_t index, int32_t pointer) {
  char text[32];
  char* end = std::to_chars(text, text + sizeof text, index).ptr;
  *end++ = ':';
  *end++ = ' ';
  end = std::to_chars(end, text + sizeof text, pointer).ptr;
  return {text, end};
}

void Read(ByteSource& source, LevelRead& read, const PaletteOffsetLocator& locatePalette) {
  ByteReader file(source, read.fileName);
  LevelData& level = read.level;
  read.versionWord = file.ReadI32();
  read.version = level.version = RecognizeVersion(*read.versionWord);
  if (read.version == LevelVersion::Unknown) return;
  level.fileSize = file.Size();

  const bool phdTub = read.version == LevelVersion::PhdTub;
  if (!phdTub) {
    level.LevelPalette = ReadTr2Palette(file);
    file.Seek(kTr2WalkStart);
  }
  level.pagesOffset = phdTub ? kPhdTubPagesOffset : kTr2PagesOffset;
  level.pageCount = Walker(file, read.version).WalkToMeshData();
  ReadMeshData(file, read);
  ReadMeshPointers(file, read);
  level.tailOffset = file.Position();
  if (phdTub) level.LevelPalette = ReadPhdTubPalette(file, level.tailOffset, locatePalette);
}

}  // namespace

LevelRead ReadLevel(const std::string& fileName, const std::shared_ptr<const ByteOrigin>& origin,
                    const PaletteOffsetLocator& locatePalette) {
  LevelRead read;
  read.fileName = fileName;
  read.level.fileName = fileName;
  read.level.origin = origin;
  try {
    const std::unique_ptr<ByteSource> source = origin->Open();
    Read(*source, read, locatePalette);
  } catch (const RunError& error) {
    read.error = error;
  } catch (const std::bad_alloc&) {
    read.error = OutOfMemoryError(Cat("the viewer ran out of memory reading ", fileName));
  }
  return read;
}

LevelRead ReadLevelFile(const std::string& path, const PaletteOffsetLocator& locatePalette) {
  return ReadLevel(path, std::make_shared<FileOrigin>(path), locatePalette);
}

std::optional<std::string> MeshDataCaption(const LevelRead& read) {
  if (read.meshDataCounted) return Cat("Meshdata: ", int64_t{2} * read.level.MeshWordCount);
  if (read.versionWord) return VersionLabel(read.version);
  return std::nullopt;
}

std::optional<std::string> PointerCaption(const LevelRead& read) {
  if (!read.pointersCounted) return std::nullopt;
  return Cat("Meshpointer: ", read.level.MeshPointerCount);
}

std::vector<std::string> MeshItems(const LevelRead& read) {
  std::vector<std::string> items;
  items.reserve(static_cast<size_t>(read.pointersRead));
  for (int32_t i = 0; i < read.pointersRead; ++i) {
    items.push_back(MeshItem(i, read.level.MeshPointerTable[static_cast<size_t>(i)]));
  }
  return items;
}

std::string UnknownVersionMessage(const LevelRead& read) {
  char hex[11];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<uint32_t>(read.versionWord.value_or(0)));
  return Cat(read.fileName, " is not a level file this viewer knows: its version word is ", hex,
             "; it reads PHD/TUB levels (32), TR2 levels (45) and TR3 levels (0x38 in the lowest "
             "byte)");
}

std::unique_ptr<ByteSource> ReopenLevel(const LevelData& level) {
  if (!level.origin) throw FileError("no level is open");
  std::unique_ptr<ByteSource> source = level.origin->Open();
  if (source->Size() != level.fileSize) {
    throw FileError(Cat(level.fileName, " changed since it was opened: it had ", level.fileSize,
                        " bytes and now has ", source->Size()));
  }
  return source;
}

}  // namespace facetwell
