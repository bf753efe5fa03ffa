/*
 * Packs texels into a PNG file held in memory. EncodePng first scans the image for its colours and
 * its opacity, which settle the bytes per texel; the texels are then rewritten in that form,
 * filtered row by row, compressed as one zlib stream and wrapped in chunks. FilterRows tells an
 * indexed image by its one byte per texel, so that number picks the filtering as well as the
 * layout.
 */
#include "export/Png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "base/Errors.h"

namespace facetwell {

namespace {

// Highest byte first, as PNG stores its numbers: 258 becomes 0, 0, 1, 2.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length counts the data alone, while the checksum covers the type and the data but not the
// length; `start` marks where the checksummed bytes begin. The type's closing zero is left out.
void Chunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<uint32_t>(crc));
}

// Gives whichever of left (a), above (b) and upper left (c) lies nearest to a + b - c. Ties go to
// a, then b; a decoder repeats the same choice, so this order must stay. For 10, 20, 12 the
// estimate is 18 and the result 20.
uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// The filtered rows, each led by its filter's number: for `bytesPerTexel` 1
// (indexed) none, else the one of PNG's five whose bytes, taken as signed,
// add up to the least.
std::vector<uint8_t> FilterRows(const std::vector<uint8_t>& raw, size_t rowBytes, size_t rows,
                                size_t bytesPerTexel) {
  std::vector<uint8_t> out;
  out.reserve(rows * (rowBytes + 1));
  std::vector<uint8_t> zeros(rowBytes, 0), best, trial(rowBytes);
  for (size_t y = 0; y < rows; ++y) {
    const uint8_t* row = raw.data() + y * rowBytes;
    // The first row has nothing above it and is predicted from zeros, as PNG lays down.
    const uint8_t* above = y == 0 ? zeros.data() : row - rowBytes;
    if (bytesPerTexel == 1) {
      out.push_back(0);
      out.insert(out.end(), row, row + rowBytes);
      continue;
    }
    // Below zero means no filter has been tried yet, so filter 0 is taken first whatever its sum.
    long bestSum = -1;
    uint8_t bestFilter = 0;
    for (uint8_t filter = 0; filter < 5; ++filter) {
      long sum = 0;
      for (size_t i = 0; i < rowBytes; ++i) {
        // The neighbour is the same channel of the texel to the left, hence a whole texel back;
        // before the row's start it counts as 0.
        const int a = i >= bytesPerTexel ? row[i - bytesPerTexel] : 0;
        const int b = above[i];
        const int c = i >= bytesPerTexel ? above[i - bytesPerTexel] : 0;
        int predicted = 0;
        if (filter == 1) predicted = a;
        if (filter == 2) predicted = b;
        if (filter == 3) predicted = (a + b) / 2;
        if (filter == 4) predicted = Paeth(a, b, c);
        // The difference wraps modulo 256, and a decoder's addition wraps back: 10 less a
        // predicted 250 is stored as 16.
        trial[i] = static_cast<uint8_t>(row[i] - predicted);
        // Read as signed, a byte of 250 is -6 and adds 6, so small steps down cost as little as
        // small steps up.
        sum += std::abs(static_cast<int8_t>(trial[i]));
      }
      // On equal sums the lower filter number stays. The row is copied because the next filter
      // overwrites `trial`.
      if (bestSum < 0 || sum < bestSum) bestSum = sum, bestFilter = filter, best = trial;
    }
    out.push_back(bestFilter);
    out.insert(out.end(), best.begin(), best.end());
  }
  return out;
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  const size_t texels = static_cast<size_t>(width) * static_cast<size_t>(height);
  // The colours while there are at most 256 of them, and whether any is
  // see-through. Most atlases of 16-bit and 32-bit pages pass 256 colours
  // within their first rows.
  std::vector<uint32_t> colours(texels);
  // Stops growing at 257 entries, which is enough to know that a palette will not do. The loop
  // still runs to the end, since opacity depends on every texel.
  std::unordered_set<uint32_t> seen;
  bool opaque = true;
  for (size_t i = 0; i < texels; ++i) {
    const uint8_t* t = rgba.data() + 4 * i;
    opaque = opaque && t[3] == 255;
    // Red ends up in the top byte and alpha in the lowest: 255, 128, 0, 255 becomes 0xFF8000FF.
    // The palette is taken apart by the same shifts.
    colours[i] = uint32_t{t[0]} << 24 | uint32_t{t[1]} << 16 | uint32_t{t[2]} << 8 | t[3];
    if (seen.size() <= 256) seen.insert(colours[i]);
  }
  std::vector<uint32_t> palette(seen.begin(), seen.end());
  // Sorting makes the palette independent of the hash set's order, so equal images give equal
  // files.
  std::sort(palette.begin(), palette.end());
  const bool indexed = palette.size() <= 256;
  const size_t bytesPerTexel = indexed ? 1 : opaque ? 3 : 4;
  std::vector<uint8_t> raw(texels * bytesPerTexel);
  std::vector<uint8_t> plte, trns;
  if (indexed) {
    for (const uint32_t colour : palette) {
      plte.insert(plte.end(),
                  {static_cast<uint8_t>(colour >> 24), static_cast<uint8_t>(colour >> 16),
                   static_cast<uint8_t>(colour >> 8)});
      // One alpha per palette entry, in the same order, because tRNS is matched to PLTE by
      // position.
      trns.push_back(static_cast<uint8_t>(colour));
    }
    // Entries past the last see-through one need no transparency.
    while (!trns.empty() && trns.back() == 255) trns.pop_back();
  }
  // The palette turned round, from colour to position. At most 256 entries means the highest
  // position, 255, still fits a byte.
  std::unordered_map<uint32_t, uint8_t> indexOf;
  for (size_t k = 0; indexed && k < palette.size(); ++k) {
    indexOf.emplace(palette[k], static_cast<uint8_t>(k));
  }
  for (size_t i = 0; i < texels; ++i) {
    const uint8_t* t = rgba.data() + 4 * i;
    if (indexed) {
      raw[i] = indexOf.at(colours[i]);
    } else {
      // With three bytes per texel the copy stops before the alpha, which is 255 throughout.
      std::copy(t, t + bytesPerTexel, raw.begin() + static_cast<std::ptrdiff_t>(i * bytesPerTexel));
    }
  }
  const std::vector<uint8_t> filtered = FilterRows(raw, static_cast<size_t>(width) * bytesPerTexel,
                                                   static_cast<size_t>(height), bytesPerTexel);
  // zlib's fastest packing: an export encodes an atlas per file, and the
  // best packing made the files only some 10 % smaller at twice the time.
  uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()),
                Z_BEST_SPEED) != Z_OK) {
    throw OutOfMemoryError(Cat("cannot compress an image of ", width, " × ", height, " texels"));
  }
  // compress2 has replaced the capacity in `packedSize` with the length it really used; the unused
  // tail must not reach IDAT.
  packed.resize(packedSize);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  // 8 bits per sample; colour type 3 indexed, 2 red-green-blue, 6 with alpha.
  header.insert(header.end(), {8, static_cast<uint8_t>(indexed ? 3 : opaque ? 2 : 6), 0, 0, 0});
  Chunk(png, "IHDR", header);
  // PNG wants PLTE before tRNS and both before IDAT.
  if (indexed) {
    Chunk(png, "PLTE", plte);
    if (!trns.empty()) Chunk(png, "tRNS", trns);
  }
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", {});
  return png;
}

}  // namespace facetwell
