/*
 * Reads a level from front to back, noting each result in a LevelRead as soon as it is known, so
 * that a failure keeps all that came before it. Read goes from the version word through textiles,
 * rooms, floor data, mesh data and mesh pointers to the palette, and each step starts where the
 * last one left the file position. ReadLevel turns errors into the result's error field, and the
 * caption functions show how far the read came. The remaining functions open the bytes again for
 * parts read later, relying on the origins, file size and offsets stored in LevelData.
 */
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
#include "level/CompressedLevel.h"
#include "level/LevelWalk.h"

namespace facetwell {

namespace {

// An item of the mesh list: the index, ": ", the pointer in signed decimal.
// Formatted without a stream: a level lists up to 1001 of them.
std::string MeshItem(int32_t index, int32_t pointer) {
  // Two int32_t values take at most 11 characters each and the separator 2, so 24 of the 32 are
  // used at most and to_chars cannot run out of room.
  char text[32];
  char* end = std::to_chars(text, text + sizeof text, index).ptr;
  *end++ = ':';
  *end++ = ' ';
  end = std::to_chars(end, text + sizeof text, pointer).ptr;
  // to_chars writes no terminating zero, so the string is made from the range.
  return {text, end};
}

void Read(ByteSource& source, LevelRead& read, const PaletteOffsetLocator& locatePalette) {
  ByteReader file(source, read.fileName);
  LevelData& level = read.level;
  file.SetPart("the version word");
  read.versionWord = file.ReadI32();
  read.version = level.version = RecognizeVersion(*read.versionWord);
  // An unknown version ends the read without an error; Complete() is still false because it asks
  // for a known version too.
  if (!KnownVersion(read.version)) return;
  level.fileSize = file.Size();
  if (IsCompressedFormat(read.version)) {
    ReadCompressedLevel(file, read);
    return;
  }

  const LevelLayout& layout = LayoutOf(read.version);
  file.SetPart("the palette");
  if (layout.palette == PaletteForm::kAfterVersion) level.LevelPalette = ReadTr2Palette(file);
  file.Seek(layout.pageCountOffset);
  // The page count takes 4 bytes, so the pages begin right after it.
  level.pagesOffset = layout.pageCountOffset + 4;
  Walker walker(file, read.version);
  level.pageCount = walker.WalkTextiles();
  file.SetPart("the rooms");
  walker.Skip(4, [] { return ""; });
  // This is the offset of the room count, not of the first room: WalkRooms reads the count from
  // here.
  level.roomsOffset = file.Position();
  level.roomCount = walker.WalkRooms();
  level.roomsEnd = file.Position();
  walker.WalkFloorData();
  ReadMeshData(file, read);
  ReadMeshPointers(file, read);
  level.tailOffset = file.Position();
  file.SetPart("the palette");
  // Comes last because finding this palette needs tailOffset, the first byte after the mesh
  // pointers.
  if (layout.palette == PaletteForm::kInTail)
    level.LevelPalette = ReadPhdTubPalette(file, level.tailOffset, locatePalette);
}

}  // namespace

LevelRead ReadLevel(const std::string& fileName, const std::shared_ptr<const ByteOrigin>& origin,
                    const PaletteOffsetLocator& locatePalette) {
  LevelRead read;
  read.fileName = fileName;
  read.level.fileName = fileName;
  read.level.origin = origin;
  try {
    // Opened inside the try, so a failure to open is kept in the result like a failure to read.
    // The origin must not be null.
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
  // Doubled in 64 bits: 1500000000 words give 3000000000 bytes, too many for int32_t.
  if (read.meshDataCounted) return Cat("Meshdata: ", int64_t{2} * read.level.MeshWordCount);
  if (read.versionWord) return VersionLabel(read.version);
  return std::nullopt;
}

std::optional<std::string> PointerCaption(const LevelRead& read) {
  if (!read.pointersCounted) return std::nullopt;
  // This is the count the file states, which can be larger than pointersRead when the read stopped
  // early.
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
  // Room for "0x", eight digits and the terminating zero.
  char hex[11];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<uint32_t>(read.versionWord.value_or(0)));
  return Cat(read.fileName, " is not a level file this viewer knows: its version word is ", hex,
             "; it reads PHD/TUB levels (32), TR2 levels (45), TR3 levels (0x38 in the lowest "
             "byte), TR4 and TRC levels (0x00345254)");
}

void CheckLevelPart(const LevelData& level, std::string_view part) {
  // Either origin is enough for a level to count as open.
  if (!level.origin && !level.dataOrigin) throw FileError("no level is open");
  if (!KnownVersion(level.version)) {
    throw RangeError(Cat(level.fileName, " is no level this viewer knows; it has no ", part));
  }
}

std::unique_ptr<ByteSource> OpenLevelBytes(const LevelData& level, LevelBytes bytes) {
  return bytes == LevelBytes::kLevelData ? OpenLevelData(level) : ReopenLevel(level);
}

std::string LevelBytesName(const LevelData& level, LevelBytes bytes) {
  if (bytes == LevelBytes::kLevelData && IsCompressedFormat(level.version)) {
    return Cat("the level data of ", level.fileName);
  }
  return level.fileName;
}

// Never returns, so the catch block of ReadLevelPart needs no value to give back.
void RaiseOutOfMemoryReading(const LevelData& level, std::string_view part) {
  throw OutOfMemoryError(
      Cat("the viewer ran out of memory reading the ", part, " of ", level.fileName));
}

std::unique_ptr<ByteSource> OpenLevelData(const LevelData& level) {
  // Unpacked level data is opened directly, without the comparison with fileSize, which measures
  // the file itself.
  if (level.dataOrigin) return level.dataOrigin->Open();
  return ReopenLevel(level);
}

std::unique_ptr<ByteSource> ReopenLevel(const LevelData& level) {
  if (!level.origin) throw FileError("no level is open");
  std::unique_ptr<ByteSource> source = level.origin->Open();
  // The offsets kept in the level belong to the bytes they were read from, so a file of another
  // size is refused.
  if (source->Size() != level.fileSize) {
    throw FileError(Cat(level.fileName, " changed since it was opened: it had ", level.fileSize,
                        " bytes and now has ", source->Size()));
  }
  return source;
}

}  // namespace facetwell
