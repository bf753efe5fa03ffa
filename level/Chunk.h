// The compressed chunks of TR4 and TRC levels: a 32-bit unpacked size, a
// 32-bit packed size, then that many bytes of a zlib stream (or, where a
// format stores a chunk as is, the bytes themselves). Unpacking is bounded:
// never more than the chunk declares, never more than 256 MiB, and memory
// grows only as the stream really gives bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "base/ByteReader.h"

namespace facetwell {

inline constexpr uint32_t kMaxChunkBytes = 256u << 20;

struct ChunkHeader {
  const char* name = "";  // as messages give it, e.g. "the level data chunk"
  int32_t offset = 0;     // of the header in the file
  uint32_t unpacked = 0;
  uint32_t packed = 0;
  int32_t PackedOffset() const { return offset + 8; }
};

// Reads the header of the chunk `name` at the reader's position and leaves
// the position at its packed bytes. Raises the file error, naming the chunk
// and the file, when the header is cut off, the unpacked size is above
// 256 MiB, or the packed bytes run past the end of the file.
ChunkHeader ReadChunkHeader(ByteReader& file, const char* name);

// Passes the packed bytes of a chunk whose header was just read.
void SkipChunk(ByteReader& file, const ChunkHeader& chunk);

// Unpacks the chunk whose header was just read, leaving the position after
// its packed bytes. `stored` takes the bytes as they are, which needs both
// sizes equal. Raises the file error, naming the chunk, when the stream is
// damaged, ends before the declared size or holds more than it.
std::vector<uint8_t> UnpackChunk(ByteReader& file, const ChunkHeader& chunk, bool stored = false);

}  // namespace facetwell
