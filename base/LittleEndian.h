// Little-endian values assembled byte by byte from a byte buffer, so that no
// struct is ever laid over file bytes and the host's byte order never matters.
#pragma once

#include <cstdint>

namespace facetwell {

inline uint16_t LoadU16(const uint8_t* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }
inline int16_t LoadI16(const uint8_t* b) { return static_cast<int16_t>(LoadU16(b)); }
inline uint32_t LoadU32(const uint8_t* b) {
  return uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
}
inline int32_t LoadI32(const uint8_t* b) { return static_cast<int32_t>(LoadU32(b)); }

}  // namespace facetwell
