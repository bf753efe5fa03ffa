#include "level/LevelFolder.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/LittleEndian.h"
#include "level/LevelVersion.h"

namespace facetwell {

namespace fs = std::filesystem;

bool StartsLikeALevel(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  std::array<char, 4> bytes{};
  if (!file.read(bytes.data(), bytes.size())) return false;
  std::array<uint8_t, 4> version{};
  std::copy(bytes.begin(), bytes.end(), version.begin());
  return RecognizeVersion(LoadI32(version.data())) != LevelVersion::Unknown;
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
