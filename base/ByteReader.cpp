#include "base/ByteReader.h"

#include <algorithm>

#include "base/Checked.h"
#include "base/Errors.h"

namespace facetwell {

void ByteReader::Seek(int64_t position) {
  if (position < 0) {
    throw FileError(Cat("seek to offset ", position, " before the start of ", name_,
                        " (from offset ", position_, ")"));
  }
  position_ = Fit32(position, [&] { return Cat("the seek to offset ", position, " in ", name_); });
}

void ByteReader::Require(int64_t count) const {
  const int64_t left = std::max<int64_t>(0, Size() - position_);
  if (count > left) {
    throw FileError(Cat("read past the end of ", name_, " at offset ", position_, " (", count,
                        " bytes needed, ", left, " left)"));
  }
}

void ByteReader::Read(std::span<uint8_t> out) {
  Require(static_cast<int64_t>(out.size()));
  if (source_.ReadAt(position_, out) != out.size()) {
    throw FileError(Cat("cannot read ", out.size(), " bytes of ", name_, " at offset ", position_,
                        ": the file changed or could not be read"));
  }
  position_ = Fit32(int64_t{position_} + static_cast<int64_t>(out.size()),
                    [&] { return Cat("the position after reading ", name_); });
}

bool ByteReader::Peek(int64_t offset, std::span<uint8_t> out) const {
  return offset >= 0 && static_cast<int64_t>(out.size()) <= Size() - offset &&
         source_.ReadAt(offset, out) == out.size();
}

uint8_t ByteReader::ReadU8() {
  uint8_t b[1];
  Read(b);
  return b[0];
}

uint16_t ByteReader::ReadU16() {
  uint8_t b[2];
  Read(b);
  return LoadU16(b);
}

int32_t ByteReader::ReadI32() {
  uint8_t b[4];
  Read(b);
  return LoadI32(b);
}

}  // namespace facetwell
