#include "level/LevelWalk.h"

#include <algorithm>
#include <new>
#include <vector>

#include "base/Errors.h"

namespace facetwell {

namespace {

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
    case LevelVersion::Tr4:
    case LevelVersion::Trc:
      return {4, 46, 20, 7};
    default:
      return {2, 18, 18, 4};
  }
}

// Walks the file from its start to the mesh data word count.
}  // namespace

int32_t Walker::WalkTextiles() {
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
  return textiles;
}

int32_t Walker::WalkRooms() {
  const uint16_t rooms = file_.ReadU16();
  for (int room = 0; room < rooms; ++room) WalkRoom(room);
  return rooms;
}

int32_t Walker::WalkXelaRooms() {
  const int32_t countOffset = file_.Position();
  const int32_t rooms = file_.ReadI32();
  if (rooms < 0) {
    throw RangeError(Cat(file_.Name(), " gives ", rooms, " rooms at offset ", countOffset,
                         "; the count cannot be negative"));
  }
  for (int32_t room = 0; room < rooms; ++room) {
    const int32_t at = file_.Position();
    uint8_t mark[4];
    file_.Read(mark);
    if (mark[0] != 'X' || mark[1] != 'E' || mark[2] != 'L' || mark[3] != 'A') {
      throw FileError(Cat("room ", room, " of ", file_.Name(), " at offset ", at,
                          " does not begin with the bytes XELA"));
    }
    const auto size = static_cast<uint32_t>(file_.ReadI32());
    Skip(int64_t{size}, [&] {
      return Cat("room ", room, " of ", file_.Name(), " (", size, " bytes at offset ", at, ")");
    });
  }
  return rooms;
}

void Walker::WalkFloorData() {
  const int32_t floorOffset = file_.Position();
  const int32_t floorWords = file_.ReadI32();
  Skip(int64_t{floorWords} * 2, [&] {
    return Cat("the floor data of ", file_.Name(), " (", floorWords, " words at offset ",
               floorOffset, ")");
  });
}

void Walker::WalkRoom(int room) {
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
void Walker::ReadU16Pair(uint16_t& first, uint16_t& second) {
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

}  // namespace facetwell
