/*
 * Keeps one 32-bit position over a ByteSource and turns short reads into errors. The fixed-size
 * reads all go through Read, which calls Require before copying and moves the position last, so a
 * failed read leaves it unchanged. Peek bypasses both.
 */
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
  // Past the 32-bit range this throws the overflow error, not FileError, and the old position
  // stays.
  position_ = Fit32(position, [&] { return Cat("the seek to offset ", position, " in ", name_); });
}

void ByteReader::Require(int64_t count) const {
  // The clamp to 0 lets a zero-byte read pass even after a seek beyond the end.
  if (count <= std::max<int64_t>(0, Size() - position_)) return;
  if (Size() == 0) throw FileError(Cat(name_, " is empty"));
  // A seek may have passed the end already: what is missing runs from the end
  // of the file to the end of the read.
  const int64_t missing = int64_t{position_} + count - Size();
  // With 10 bytes and a count of 4, position 8 lacks 2 bytes and position 12 lacks 6.
  throw FileError(Cat(name_, " is cut short: it ends at byte ", Size(), ", but the level needs ",
                      missing, missing == 1 ? " more byte" : " more bytes",
                      part_.empty() ? "" : " for ", part_, " at offset ", position_));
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
  // Subtracting the offset, rather than adding the length to it, cannot overflow for a huge
  // offset.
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
