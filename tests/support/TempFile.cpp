/*
 * Gives each object a directory under the system's temporary folder, writes test files into it and
 * deletes the whole tree on destruction.
 */
#include "tests/support/TempFile.h"

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <stdexcept>

namespace facetwell::testing {

TempDir::TempDir() {
  static std::atomic<int> serial{0};
  // The process id separates test programs running at once, the serial the objects within one:
  // facetwell-test-812-0, then facetwell-test-812-1.
  path_ = std::filesystem::temp_directory_path() /
          ("facetwell-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // Taking an error code keeps a failed removal from throwing, which in a destructor would end the
  // program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, std::span<const uint8_t> bytes) const {
  const std::filesystem::path file = path_ / name;
  // `name` may contain folders: for "a/b.tr2" this makes "a", which ofstream would not.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file.string();
}

}  // namespace facetwell::testing
