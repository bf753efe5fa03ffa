/*
 * Reads size headers of packed chunks and turns the chunks into plain bytes, either by copying or
 * by inflating them block by block through zlib. ReadChunkHeader comes first: it refuses oversized
 * chunks and packed bytes past the end of the file, and SkipChunk and UnpackChunk rely on those
 * limits. Both seek from the header's offset, so they work wherever the reader stands and leave it
 * just after the packed bytes.
 */
#include "level/Chunk.h"

#include <zlib.h>

#include <algorithm>
#include <array>

#include "base/Checked.h"
#include "base/Errors.h"

namespace facetwell {

namespace {

// The packed bytes are read and fed to zlib in blocks of this size.
constexpr size_t kBlock = size_t{64} * 1024;

std::string Describe(const ByteReader& file, const ChunkHeader& chunk) {
  return Cat(chunk.name, " of ", file.Name(), " (header at offset ", chunk.offset, ")");
}

// Ends the zlib stream however the unpacking ends.
struct Inflater {
  // Zeroed fields give zlib its default allocators and an empty input, which inflateInit expects
  // to find set.
  z_stream stream{};
  // Stays false until inflateInit succeeds, so a stream that never started is not ended.
  bool open = false;
  ~Inflater() {
    if (open) inflateEnd(&stream);
  }
};

}  // namespace

ChunkHeader ReadChunkHeader(ByteReader& file, const char* name) {
  file.SetPart(name);
  ChunkHeader chunk;
  // Only the pointer is kept, so the string must outlive the header; a literal does.
  chunk.name = name;
  chunk.offset = file.Position();
  if (file.Size() - file.Position() < 8) {
    throw FileError(Cat(file.Name(), " is cut short: it ends at byte ", file.Size(),
                        ", inside the 8-byte header of ", chunk.name, " at offset ", chunk.offset));
  }
  chunk.unpacked = static_cast<uint32_t>(file.ReadI32());
  chunk.packed = static_cast<uint32_t>(file.ReadI32());
  if (chunk.unpacked > kMaxChunkBytes) {
    throw FileError(Cat(Describe(file, chunk), " declares ", chunk.unpacked,
                        " unpacked bytes; at most ", kMaxChunkBytes, " are accepted"));
  }
  const int64_t left = file.Size() - file.Position();
  // A packed size that zlib could make of the unpacked one, running past the
  // end, is a file cut short; a larger one is a size that is wrong.
  if (int64_t{chunk.packed} > left &&
      chunk.packed > compressBound(static_cast<uLong>(chunk.unpacked))) {
    throw FileError(Cat(Describe(file, chunk), " declares ", chunk.packed,
                        " packed bytes, but only ", left, " are left in the file"));
  }
  if (int64_t{chunk.packed} > left) {
    throw FileError(Cat(file.Name(), " is cut short: it ends at byte ", file.Size(), ", inside ",
                        chunk.name, " (header at offset ", chunk.offset, "), whose ", chunk.packed,
                        " packed bytes would run to byte ", file.Position() + chunk.packed));
  }
  return chunk;
}

void SkipChunk(ByteReader& file, const ChunkHeader& chunk) {
  file.Seek(int64_t{chunk.PackedOffset()} + chunk.packed);
}

std::vector<uint8_t> UnpackChunk(ByteReader& file, const ChunkHeader& chunk, bool stored) {
  file.Seek(chunk.PackedOffset());
  if (stored) {
    if (chunk.packed != chunk.unpacked) {
      throw FileError(Cat(Describe(file, chunk), " is stored as is, but declares ", chunk.unpacked,
                          " unpacked and ", chunk.packed, " packed bytes"));
    }
    std::vector<uint8_t> bytes(chunk.packed);
    file.Read(bytes);
    return bytes;
  }

  Inflater inflater;
  if (inflateInit(&inflater.stream) != Z_OK) {
    throw OutOfMemoryError(Cat("cannot start unpacking ", Describe(file, chunk)));
  }
  inflater.open = true;
  z_stream& zs = inflater.stream;

  std::vector<uint8_t> out;
  std::array<uint8_t, kBlock> in{};
  uint8_t beyond = 0;  // where a byte past the declared size would land
  uint32_t packedLeft = chunk.packed;
  while (true) {
    if (zs.avail_in == 0 && packedLeft > 0) {
      const uint32_t block = std::min<uint32_t>(packedLeft, kBlock);
      file.Read(std::span(in).first(block));
      packedLeft -= block;
      zs.next_in = in.data();
      zs.avail_in = block;
    }
    const size_t written = zs.total_out;
    if (written < chunk.unpacked) {
      // The output grows with what the stream gives, up to the declared size.
      if (out.size() == written) {
        // Doubles from 64 KiB up to the declared size: 150000 bytes grow as 65536, 131072, 150000.
        // The resize can move the buffer, so next_out is set anew on every round.
        out.resize(std::min<size_t>(chunk.unpacked, std::max<size_t>(2 * out.size(), kBlock)));
      }
      zs.next_out = out.data() + written;
      zs.avail_out = static_cast<uInt>(out.size() - written);
    } else {
      // With all declared bytes out, or none declared, zlib must still run to reach the end of the
      // stream. One spare byte lets it go on and pushes total_out over the limit if more data
      // comes.
      zs.next_out = &beyond;
      zs.avail_out = 1;
    }
    const int result = inflate(&zs, Z_NO_FLUSH);
    if (zs.total_out > chunk.unpacked) {
      throw FileError(Cat(Describe(file, chunk), " unpacks to more than the ", chunk.unpacked,
                          " bytes it declares"));
    }
    if (result == Z_STREAM_END) break;
    if (result == Z_OK) continue;
    // There is always room for output, so this result means the input ran dry; the next round
    // refills it. With no packed bytes left, the stream is incomplete.
    if (result == Z_BUF_ERROR && packedLeft > 0) continue;
    if (result == Z_BUF_ERROR) {
      throw FileError(Cat(Describe(file, chunk), " ends after ", zs.total_out, " of its ",
                          chunk.unpacked, " unpacked bytes"));
    }
    throw FileError(Cat(Describe(file, chunk), " is not a valid zlib stream at packed byte ",
                        zs.total_in, zs.msg ? Cat(" (", zs.msg, ")") : std::string()));
  }
  // A stream can also end properly and yet give fewer bytes than declared.
  if (zs.total_out != chunk.unpacked) {
    throw FileError(Cat(Describe(file, chunk), " ends after ", zs.total_out, " of its ",
                        chunk.unpacked, " unpacked bytes"));
  }
  out.resize(zs.total_out);
  // The stream may end before the packed bytes do, and reading went by whole blocks, so the
  // position is set from the header.
  file.Seek(int64_t{chunk.PackedOffset()} + chunk.packed);
  return out;
}

}  // namespace facetwell
