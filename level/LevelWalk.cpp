/*
 * Moves through a level in file order, reading counts and skipping the data they cover, until the
 * mesh data and mesh pointers, which are copied into the level. The steps share one file position,
 * so they must run in order: textiles, rooms, floor data, mesh data, mesh pointers. The two
 * copying functions also set progress marks in LevelRead before checking what they read, so a
 * failed read still shows the counts it met.
 */
#include "level/LevelWalk.h"

#include <algorithm>
#include <new>
#include <vector>

#include "base/Errors.h"

namespace facetwell {

int32_t Walker::WalkTextiles() {
  file_.SetPart("the texture pages");
  const int32_t countOffset = file_.Position();
  const int32_t textiles = file_.ReadI32();
  const int32_t pageBytes = PageBlockBytes(LayoutOf(version_).pages);
  // The unsigned factors keep an overflow defined, where a signed one would not be: 0x10000 ×
  // 0x10000 gives 0. The other branch multiplies in 64 bits and passes on the true size.
  if (LayoutOf(version_).pageBlockWraps) {
    // This product alone wraps modulo 2^32, as the format's own readers do.
    Skip(static_cast<int32_t>(static_cast<uint32_t>(textiles) * static_cast<uint32_t>(pageBytes)),
         [] { return ""; });
  } else {
    Skip(int64_t{textiles} * pageBytes, [&] {
      return Cat("the textile block of ", file_.Name(), " (", textiles, " textiles at offset ",
                 countOffset, ", ", pageBytes, " bytes each)");
    });
  }
  return textiles;
}

int32_t Walker::WalkRooms() {
  file_.SetPart("the rooms");
  if (LayoutOf(version_).rooms.xela) return WalkXelaRooms();
  const uint16_t rooms = file_.ReadU16();
  for (int room = 0; room < rooms; ++room) WalkRoom(room);
  return rooms;
}

int32_t Walker::WalkXelaRooms() {
  const int32_t countOffset = file_.Position();
  const int32_t rooms = file_.ReadI32();
  // Without this check a negative count would run the loop zero times and pass for a level without
  // rooms.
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
    // Taken as unsigned, so a size with the top bit set is a large one, not a negative one. It
    // counts the bytes after the 8 of mark and size: a room at offset 1000 with size 200 is
    // followed by the next at 1208.
    const auto size = static_cast<uint32_t>(file_.ReadI32());
    Skip(int64_t{size}, [&] {
      return Cat("room ", room, " of ", file_.Name(), " (", size, " bytes at offset ", at, ")");
    });
  }
  return rooms;
}

void Walker::WalkFloorData() {
  file_.SetPart("the floor data");
  const int32_t floorOffset = file_.Position();
  const int32_t floorWords = file_.ReadI32();
  Skip(int64_t{floorWords} * 2, [&] {
    return Cat("the floor data of ", file_.Name(), " (", floorWords, " words at offset ",
               floorOffset, ")");
  });
}

void Walker::WalkRoom(int room) {
  const RoomLayout& sizes = LayoutOf(version_).rooms;
  // Makes the message callable for one counted list. The parameters are captured by value because
  // they are gone once field returns, before Skip gets the callable.
  auto field = [&](const char* what, int64_t count, int64_t size) {
    return [&, what, count, size] {
      return Cat("room ", room, "'s ", what, " in ", file_.Name(), " (", count, " × ", size,
                 " bytes)");
    };
  };
  Skip(kRoomHeaderBytes, [] { return ""; });
  const int32_t dataWords = file_.ReadI32();
  Skip(int64_t{dataWords} * 2, field("data words", dataWords, 2));
  const uint16_t portals = file_.ReadU16();
  Skip(int64_t{portals} * kRoomPortalBytes, field("portals", portals, kRoomPortalBytes));
  uint16_t sectorsX = 0;
  uint16_t sectorsZ = 0;
  ReadU16Pair(sectorsX, sectorsZ);
  // Widened before multiplying, as 65535 × 65535 alone is already beyond 32 bits.
  Skip(int64_t{sectorsX} * sectorsZ * kRoomSectorBytes, [&] {
    return Cat("room ", room, "'s sectors in ", file_.Name(), " (", sectorsX, " × ", sectorsZ,
               " × ", kRoomSectorBytes, " bytes)");
  });
  Skip(sizes.afterSectors, [] { return ""; });
  const uint16_t lights = file_.ReadU16();
  Skip(int64_t{lights} * sizes.lightBytes, field("lights", lights, sizes.lightBytes));
  const uint16_t statics = file_.ReadU16();
  Skip(int64_t{statics} * sizes.staticBytes, field("static meshes", statics, sizes.staticBytes));
  Skip(sizes.endBytes, [] { return ""; });
}

// Two 16-bit counts side by side, in one read when the file holds both;
// otherwise one by one, so that a cut-off file fails where it always did.
void Walker::ReadU16Pair(uint16_t& first, uint16_t& second) {
  // With 3 bytes left, the first count is still read and the error comes from the second.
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
  file.SetPart("the mesh data");
  const int32_t countOffset = file.Position();
  level.MeshWordCount = file.ReadI32();
  // Set before the checks below, so MeshDataCaption shows the size even if the count is refused.
  read.meshDataCounted = true;
  if (level.MeshWordCount < 0) {
    throw RangeError(Cat(file.Name(), " gives ", level.MeshWordCount,
                         " words of mesh data at offset ", countOffset,
                         "; the count cannot be negative"));
  }
  // Formed in 64 bits because 1073741824 words make 2147483648 bytes, one more than int32_t holds.
  const int32_t size = Fit32(int64_t{2} * level.MeshWordCount, [&] {
    return Cat("the mesh data size of ", file.Name(), " (2 × ", level.MeshWordCount,
               " words, count at offset ", countOffset, ")");
  });
  // Mesh data that the file cannot hold fails before anything is allocated.
  file.Require(size);
  // Caught here rather than in ReadLevel so that the message can give the size asked for.
  try {
    level.MeshDataBuffer.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryError(
        Cat("cannot allocate ", size, " bytes for the mesh data of ", file.Name()));
  }
  // Says that the buffer has its size, not that it is filled: the read below can still fail.
  level.MeshDataAllocated = true;
  file.Read(level.MeshDataBuffer);
}

void ReadMeshPointers(ByteReader& file, LevelRead& read) {
  LevelData& level = read.level;
  file.SetPart("the mesh pointers");
  const int32_t countOffset = file.Position();
  level.MeshPointerCount = file.ReadI32();
  read.pointersCounted = true;
  const int32_t slots = std::clamp(level.MeshPointerCount, 0, kMeshPointerSlots);
  // The pointers the file holds whole come in one read; a pointer cut off by
  // the file's end is then read alone, which raises the error it always did.
  const int64_t held = std::clamp<int64_t>((file.Size() - file.Position()) / 4, 0, slots);
  // With 10 bytes left and a count of 5, held is 2: two pointers come from the block, and the
  // third is tried on the 2 bytes that remain.
  std::vector<uint8_t> block(static_cast<size_t>(held) * 4);
  if (held > 0) file.Read(block);
  // Runs to the file's own count, not to slots, so a count that is too large fills the whole table
  // before the error is raised. A negative count reads nothing and raises nothing.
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
    // Moved on after each pointer, so MeshItems can list those stored before a failure.
    read.pointersRead = i + 1;
  }
}

}  // namespace facetwell
