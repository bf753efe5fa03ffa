#include "base/ByteSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Errors.h"

namespace facetwell {

FileByteSource::FileByteSource(const std::string& path) {
  descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor_ < 0) {
    throw FileError(Cat("cannot open ", path, ": ", std::strerror(errno)));
  }
  // A folder opens for reading too, but holds no bytes to read.
  struct stat status {};
  if (::fstat(descriptor_, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(descriptor_);
    throw FileError(Cat(path, " is a folder, not a level file"));
  }
  const off_t end = ::lseek(descriptor_, 0, SEEK_END);
  if (end < 0) {
    const std::string reason = std::strerror(errno);
    ::close(descriptor_);
    throw FileError(Cat("cannot read the size of ", path, ": ", reason));
  }
  size_ = end;
}

FileByteSource::~FileByteSource() { ::close(descriptor_); }

size_t FileByteSource::ReadAt(int64_t offset, std::span<uint8_t> out) {
  if (offset < 0 || offset >= size_ || out.empty()) return 0;
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::pread(descriptor_, out.data() + got, out.size() - got,
                              static_cast<off_t>(offset + static_cast<int64_t>(got)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the end of the file, or a read error: a short read either way
    got += static_cast<size_t>(n);
  }
  return got;
}

size_t MemoryByteSource::ReadAt(int64_t offset, std::span<uint8_t> out) {
  if (offset < 0 || offset >= Size()) return 0;
  const size_t n = std::min(out.size(), bytes_.size() - static_cast<size_t>(offset));
  std::copy_n(bytes_.begin() + offset, n, out.begin());
  return n;
}

std::unique_ptr<ByteSource> FileOrigin::Open() const {
  return std::make_unique<FileByteSource>(path_);
}

namespace {

// Memory bytes with a share in their keeping, so they outlive the origin if need be.
class SharedMemorySource : public MemoryByteSource {
 public:
  explicit SharedMemorySource(std::shared_ptr<const std::vector<uint8_t>> bytes)
      : MemoryByteSource(*bytes), bytes_(std::move(bytes)) {}

 private:
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
};

}  // namespace

std::unique_ptr<ByteSource> MemoryOrigin::Open() const {
  return std::make_unique<SharedMemorySource>(bytes_);
}

}  // namespace facetwell
