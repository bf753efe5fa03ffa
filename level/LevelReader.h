// The level reader: recognises a level file's version, walks it to the mesh
// data by seeks, copies the mesh data, reads the mesh pointers and loads the
// palette. It is the one open path of the viewer: the window, the command-line
// tool, the fuzz targets and the benchmarks all read levels through it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
  bool Complete() const { return !error && version != LevelVersion::Unknown; }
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

// Opens a level's bytes again, for a part read when first needed. Raises the
// file error when the file has vanished or its size changed since it was read.
std::unique_ptr<ByteSource> ReopenLevel(const LevelData& level);

// The bytes the level's mesh data, mesh pointers and the sections after them
// lie in (its `tailOffset` is an offset into them): the file, opened again as
// ReopenLevel does, or the unpacked level data of a TR4 or TRC level.
std::unique_ptr<ByteSource> OpenLevelData(const LevelData& level);

}  // namespace facetwell
