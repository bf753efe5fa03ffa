// The level reader: recognises a level file's version, walks it to the mesh
// data by seeks, copies the mesh data, reads the mesh pointers and loads the
// palette. It is the one open path of the viewer: the window, the command-line
// tool, the fuzz targets and the benchmarks all read levels through it.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteSource.h"
#include "base/Errors.h"
#include "level/LevelData.h"
#include "level/LevelVersion.h"
#include "level/Palette.h"

namespace facetwell {

// What a read of a level file gave, as far as it came.
struct LevelRead {
  std::string fileName;
  // The version word, once the first four bytes were read, and what it is.
  std::optional<int32_t> versionWord;
  LevelVersion version = LevelVersion::Unknown;
  // The level as far as it was read; complete when the read ran to its end.
  LevelData level;
  bool meshDataCounted = false;  // the mesh data's word count was read
  bool pointersCounted = false;  // the mesh pointer count was read
  int32_t pointersRead = 0;      // mesh pointers read into the table
  // What stopped the read; none when it ran to its end (or stopped at an
  // unknown version, which is no error of the file's).
  std::optional<RunError> error;

  // A recognised level read to its end.
  bool Complete() const { return !error && KnownVersion(version); }
};

// Reads the level `fileName` whose bytes `origin` gives. The palette locator
// answers for PHD/TUB levels. Raises nothing of ours: a failure is kept in
// the result's `error`, with everything read before it.
LevelRead ReadLevel(const std::string& fileName, const std::shared_ptr<const ByteOrigin>& origin,
                    const PaletteOffsetLocator& locatePalette);

// The same for the file `path` on disk.
LevelRead ReadLevelFile(const std::string& path, const PaletteOffsetLocator& locatePalette);

// What File/Open shows of a read, as far as the read came.
// The mesh data's caption: the version's label once the version is read, then "Meshdata: "
// and the mesh data's size in bytes once its word count is read; none before.
std::optional<std::string> MeshDataCaption(const LevelRead& read);
// The pointer count's caption: "Meshpointer: " and the pointer count once it is read; none before.
std::optional<std::string> PointerCaption(const LevelRead& read);
// The items of the mesh list: "i: pointer" for every pointer read.
std::vector<std::string> MeshItems(const LevelRead& read);

// The message for a file whose version is none of the known ones.
std::string UnknownVersionMessage(const LevelRead& read);

// Opens a level's file again. Raises the file error when no level is open,
// or when the file has vanished or its size changed since it was read.
// A part read when first needed reaches its bytes through ReadLevelPart.
std::unique_ptr<ByteSource> ReopenLevel(const LevelData& level);

// The bytes the level's rooms, mesh data, mesh pointers and the sections
// after them lie in (its `roomsOffset` and `tailOffset` are offsets into
// them): the file, opened again as ReopenLevel does, or the unpacked level
// data of a TR4 or TRC level.
std::unique_ptr<ByteSource> OpenLevelData(const LevelData& level);

// Which bytes of the level a part read when first needed lies in.
enum class LevelBytes : uint8_t {
  kLevelData,  // the rooms and everything from the mesh data on (OpenLevelData)
  kFile,       // the file itself, as its texture pages (ReopenLevel)
};

// The steps of ReadLevelPart, which readers call instead: the checks before
// the level is opened ("no level is open", the range error of a level of no
// known version), the opening of `bytes`, the name messages give them, and
// the out-of-memory error of reading `part`.
void CheckLevelPart(const LevelData& level, std::string_view part);
std::unique_ptr<ByteSource> OpenLevelBytes(const LevelData& level, LevelBytes bytes);
std::string LevelBytesName(const LevelData& level, LevelBytes bytes);
[[noreturn]] void RaiseOutOfMemoryReading(const LevelData& level, std::string_view part);

// The one way a part of the level read when first needed (the objects, the
// animations, the rooms, the textures, the sprites) reaches its bytes:
// opens `bytes` of the level again and gives what `read` gives for a
// ByteReader over them, named as messages name those bytes ("the level data
// of FILE" for the level data of a TR4 or TRC level, else FILE). `part`
// names what is read, in the plural ("rooms").
// Raises the file error "no level is open" when none is; the range error
// "FILE is no level this viewer knows; it has no PART" for a level of no
// known version; the file error when the file has vanished or changed its
// size (ReopenLevel); whatever `read` raises; and, for memory `read` could
// not get, the out-of-memory error "the viewer ran out of memory reading the
// PART of FILE".
template <class Read>
auto ReadLevelPart(const LevelData& level, std::string_view part, LevelBytes bytes, Read&& read) {
  CheckLevelPart(level, part);
  try {
    const std::unique_ptr<ByteSource> source = OpenLevelBytes(level, bytes);
    ByteReader file(*source, LevelBytesName(level, bytes));
    return std::forward<Read>(read)(file);
  } catch (const std::bad_alloc&) {
    RaiseOutOfMemoryReading(level, part);
  }
}

// The same over the level data, where every part but the texture pages lies.
template <class Read>
auto ReadLevelPart(const LevelData& level, std::string_view part, Read&& read) {
  return ReadLevelPart(level, part, LevelBytes::kLevelData, std::forward<Read>(read));
}

}  // namespace facetwell
