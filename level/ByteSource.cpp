/*
 * Gives byte ranges from a file or from memory through the same ReadAt, which returns the count it
 * got and 0 for an offset past the end.
 */
#include "level/ByteSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "level/Errors.h"

namespace facetwell {

FileByteSource::FileByteSource(const std::string& path) {
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) {
    throw FileError(Cat("cannot open ", path, ": ", std::strerror(errno)));
  }
  // Unbuffered: the reader asks for exactly what it needs, and the mesh data
  // comes in one large read.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  if (std::fseek(file_, 0, SEEK_END) != 0 || (size_ = std::ftell(file_)) < 0) {
    // The reason is saved first because fclose may change errno. The destructor does not run after
    // a throwing constructor, so the file is closed here.
    const std::string reason = std::strerror(errno);
    std::fclose(file_);
    throw FileError(Cat("cannot read the size of ", path, ": ", reason));
  }
}

FileByteSource::~FileByteSource() { std::fclose(file_); }

size_t FileByteSource::ReadAt(int64_t offset, std::span<uint8_t> out) {
  if (offset >= size_ || out.empty()) return 0;
  if (position_ != offset) {
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return 0;
  }
  const size_t got = std::fread(out.data(), 1, out.size(), file_);
  // After a short read the position counts as unknown, and −1 makes the next ReadAt seek.
  position_ = (got == out.size()) ? offset + static_cast<int64_t>(got) : -1;
  return got;
}

size_t MemoryByteSource::ReadAt(int64_t offset, std::span<uint8_t> out) {
  if (offset < 0 || offset >= Size()) return 0;
  const size_t n = std::min(out.size(), bytes_.size() - static_cast<size_t>(offset));
  std::copy_n(bytes_.begin() + offset, n, out.begin());
  return n;
}

}  // namespace facetwell
