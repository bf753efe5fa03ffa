// The level reader's cursor over a ByteSource: the current position, seeks,
// exact little-endian reads, and the file errors that name the file, the
// offset and how many bytes were missing: an empty file is said to be empty,
// and a file that ends before a read is said to be cut short, with where it
// ends and how many more bytes the read needed.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/ByteSource.h"
#include "base/LittleEndian.h"

namespace facetwell {

class ByteReader {
 public:
  ByteReader(ByteSource& source, std::string name) : source_(source), name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  int64_t Size() const { return source_.Size(); }
  // The current position; always within the signed 32-bit range.
  int32_t Position() const { return position_; }

  // Seeks to an absolute position. A position before the start is the file
  // error; one past the end is not (the next read fails).
  void Seek(int64_t position);

  // What the reads from here on are for ("the mesh data"), named when the
  // file is cut short before them; empty names nothing.
  void SetPart(std::string part) { part_ = std::move(part); }

  // Raises the file error of an empty or cut-short file unless `count` bytes
  // remain at the position.
  void Require(int64_t count) const;
  // Reads exactly out.size() bytes at the position, or raises the file error.
  void Read(std::span<uint8_t> out);
  // Copies out.size() bytes from an absolute offset without moving the
  // position; false (and no error) when the file does not hold them all.
  bool Peek(int64_t offset, std::span<uint8_t> out) const;

  uint8_t ReadU8();
  uint16_t ReadU16();
  int32_t ReadI32();

 private:
  ByteSource& source_;
  std::string name_;
  std::string part_;
  int32_t position_ = 0;
};

}  // namespace facetwell
