#include "level/LevelFolder.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "base/ByteSource.h"
#include "base/Errors.h"
#include "base/LittleEndian.h"
#include "level/LevelVersion.h"

namespace facetwell {

namespace fs = std::filesystem;

bool StartsLikeALevel(const std::string& fileName) {
  // Read as the level reader reads: a file that cannot be opened, a folder
  // and a file shorter than four bytes all give a short read.
  std::array<uint8_t, 4> version{};
  try {
    const std::unique_ptr<ByteSource> file = FileOrigin(fileName).Open();
    if (file->ReadAt(0, version) != version.size()) return false;
  } catch (const RunError&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return KnownVersion(RecognizeVersion(LoadI32(version.data())));
}

std::optional<std::string> NeighbourLevel(const std::string& fileName, int direction) {
  if (direction == 0) return std::nullopt;
  const fs::path current(fileName);
  const std::string name = current.filename().string();
  const fs::path folder = current.has_parent_path() ? current.parent_path() : fs::path(".");

  std::error_code error;
  std::vector<std::string> names;  // the names beyond `name` in the wanted direction
  for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
       entry.increment(error)) {
    std::string other = entry->path().filename().string();
    std::error_code typeError;
    if ((direction > 0 ? other <= name : other >= name) || !entry->is_regular_file(typeError)) {
      continue;
    }
    names.push_back(std::move(other));
  }
  if (error) return std::nullopt;
  // Nearest first; only as many files are opened as it takes to find a level.
  if (direction > 0) {
    std::sort(names.begin(), names.end());
  } else {
    std::sort(names.begin(), names.end(), std::greater<>());
  }
  for (const std::string& other : names) {
    const std::string path = (folder / other).string();
    if (StartsLikeALevel(path)) return path;
  }
  return std::nullopt;
}

}  // namespace facetwell
