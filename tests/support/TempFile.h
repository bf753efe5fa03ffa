// A file in a fresh temporary directory, removed with the object.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace facetwell::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` to `name` inside the directory and returns its full path.
  std::string Write(const std::string& name, std::span<const uint8_t> bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace facetwell::testing
