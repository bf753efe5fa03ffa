// Where the level reader gets its bytes from: a file on disk, or a block of
// memory (tests, fuzzing, benchmarks). The reader itself keeps the position
// and turns short reads into errors (see ByteReader).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace facetwell {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Size in bytes.
  virtual int64_t Size() const = 0;
  // Copies up to out.size() bytes from `offset` (0 <= offset) and returns how many it copied.
  virtual size_t ReadAt(int64_t offset, std::span<uint8_t> out) = 0;
};

// A file opened for reading as raw bytes; closed when the object goes. Each
// read is one positioned read of the system, with no buffer in between: the
// reader asks for exactly what it needs and passes everything else by, so
// nothing it skips is ever read, and a seek costs nothing.
class FileByteSource : public ByteSource {
 public:
  // Raises the file error when the file cannot be opened.
  explicit FileByteSource(const std::string& path);
  ~FileByteSource() override;
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  int64_t Size() const override { return size_; }
  size_t ReadAt(int64_t offset, std::span<uint8_t> out) override;

 private:
  int descriptor_ = -1;
  int64_t size_ = 0;
};

// Bytes held in memory.
class MemoryByteSource : public ByteSource {
 public:
  explicit MemoryByteSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
  size_t ReadAt(int64_t offset, std::span<uint8_t> out) override;

 private:
  std::span<const uint8_t> bytes_;
};

// Where a level's bytes come from, so that the parts File/Open passed by can
// be read when they are first needed, after the file was closed.
class ByteOrigin {
 public:
  virtual ~ByteOrigin() = default;
  // The bytes anew. Raises the file error when they can no longer be opened.
  virtual std::unique_ptr<ByteSource> Open() const = 0;
};

// A file on disk, opened anew each time.
class FileOrigin : public ByteOrigin {
 public:
  explicit FileOrigin(std::string path) : path_(std::move(path)) {}
  std::unique_ptr<ByteSource> Open() const override;

 private:
  std::string path_;
};

// Bytes in memory that the origin keeps alive (tests, fuzzing, benchmarks).
class MemoryOrigin : public ByteOrigin {
 public:
  explicit MemoryOrigin(std::vector<uint8_t> bytes)
      : bytes_(std::make_shared<const std::vector<uint8_t>>(std::move(bytes))) {}
  std::unique_ptr<ByteSource> Open() const override;
  std::span<const uint8_t> Bytes() const { return *bytes_; }

 private:
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
};

}  // namespace facetwell
