#include "paint/PictureFile.h"

#include <libdeflate.h>
#include <zlib.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <QThread>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <vector>

#include "base/Errors.h"
#include "base/WholeFile.h"

namespace facetwell {

namespace {

// Several bands a core, so that a core done with a plain band takes up
// another while the other cores are still packing detailed ones.
constexpr int kBandsACore = 4;
constexpr int kMostBands = 64;
constexpr int kFewestRowsInABand = 64;
constexpr uint8_t kFilterUp = 2;  // each byte less the one above it

void AppendBigEndian(QByteArray& out, uint32_t value) {
  const std::array<char, 4> bytes = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                                     static_cast<char>(value >> 8), static_cast<char>(value)};
  out.append(bytes.data(), bytes.size());
}

// Starts a chunk of type `type` holding `size` bytes; where the part its
// CRC covers begins.
qsizetype BeginChunk(QByteArray& out, const char* type, size_t size) {
  AppendBigEndian(out, static_cast<uint32_t>(size));
  const qsizetype start = out.size();
  out.append(type, 4);
  return start;
}

// Ends the chunk begun at `start` with its CRC (libdeflate's, some five
// times as fast as zlib's).
void EndChunk(QByteArray& out, qsizetype start) {
  AppendBigEndian(
      out, libdeflate_crc32(0, out.constData() + start, static_cast<size_t>(out.size() - start)));
}

void AppendChunk(QByteArray& out, const char* type, const QByteArray& data) {
  const qsizetype start = BeginChunk(out, type, static_cast<size_t>(data.size()));
  out.append(data);
  EndChunk(out, start);
}

// Rows [first, last) of an RGB32 picture, each its filter byte and its red,
// green and blue bytes filtered Up, packed as raw deflate data: flushed to a
// byte's end, so that the next band's data can follow, or finished when the
// band is the last.
struct Band {
  QByteArray packed;  // grown without being filled first
  uLong adler = 0;    // of the filtered bytes
  uLong size = 0;     // of the filtered bytes
};

// Pixels [from, width) of an RGB32 row as red, green and blue bytes, each
// less the one of `above` (nothing above when null).
void FilterPixels(const QRgb* pixels, const QRgb* above, int from, int width, uint8_t* out) {
  for (int x = from; x < width; ++x) {
    const QRgb up = above ? above[x] : 0;
    *out++ = static_cast<uint8_t>(qRed(pixels[x]) - qRed(up));
    *out++ = static_cast<uint8_t>(qGreen(pixels[x]) - qGreen(up));
    *out++ = static_cast<uint8_t>(qBlue(pixels[x]) - qBlue(up));
  }
}

#if defined(__x86_64__) || defined(__i386__)
// The same four pixels at a time with SSSE3's byte shuffle, three times as
// fast; it writes up to 4 bytes past the row's end.
__attribute__((target("ssse3"))) void FilterPixelsSsse3(const QRgb* pixels, const QRgb* above,
                                                        int width, uint8_t* out) {
  // Blue, green, red and the unused byte in memory; red, green, blue out.
  const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  int x = 0;
  for (; x + 4 <= width; x += 4, out += 12) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
    const __m128i up =
        above ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + x)) : _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_shuffle_epi8(_mm_sub_epi8(four, up), order));
  }
  FilterPixels(pixels, above, x, width, out);
}
const bool kHasSsse3 = __builtin_cpu_supports("ssse3");
#endif

// Bytes past a row's end that filtering it may write.
constexpr size_t kFilterSpill = 4;

// Row `y` of an RGB32 picture as its filter byte and its red, green and
// blue bytes, each less the one above it (none above the first row).
void FilterRow(const QImage& picture, int y, uint8_t* out) {
  const auto* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
  const auto* above = y > 0 ? reinterpret_cast<const QRgb*>(picture.constScanLine(y - 1)) : nullptr;
  *out++ = kFilterUp;
#if defined(__x86_64__) || defined(__i386__)
  if (kHasSsse3) {
    FilterPixelsSsse3(pixels, above, picture.width(), out);
    return;
  }
#endif
  FilterPixels(pixels, above, 0, picture.width(), out);
}

Band PackBand(const QImage& picture, int first, int last, bool final) {
  const size_t rowSize = 1 + 3 * static_cast<size_t>(picture.width());
  // Rows go to zlib a few at a time, some 64 KB.
  const int rowsAtOnce = static_cast<int>(std::max<size_t>(1, (size_t{64} << 10) / rowSize));
  std::vector<uint8_t> filtered(rowSize * static_cast<size_t>(rowsAtOnce) + kFilterSpill);
  z_stream stream{};
  // Runs only, in a fraction of the time of any level's search for repeats:
  // the file of a detailed drawing as small as at zlib's default level, of a
  // plain one half as large again at most. Memory level 7 rather than 8
  // halves the table zlib renews every 32 KB (unused for runs): a plain
  // picture packs a sixth faster, a detailed one as fast.
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 7, Z_RLE) != Z_OK) {
    throw OutOfMemoryError("cannot start packing the picture");
  }
  const auto end = [](z_stream* s) { deflateEnd(s); };
  const std::unique_ptr<z_stream, decltype(end)> ending(&stream, end);
  Band band;
  band.adler = 1;  // of no bytes
  // A picture packs to a small part of its size; the room grows when not.
  const size_t room = rowSize * static_cast<size_t>(last - first) / 8 + 4096;
  band.packed.resize(static_cast<qsizetype>(room));
  qsizetype used = 0;
  for (int y = first; y < last; y += rowsAtOnce) {
    const int rows = std::min(rowsAtOnce, last - y);
    for (int i = 0; i < rows; ++i) FilterRow(picture, y + i, filtered.data() + rowSize * i);
    const auto size = static_cast<uInt>(rowSize * static_cast<size_t>(rows));
    // libdeflate's checksum runs some five times as fast as zlib's here.
    band.adler = libdeflate_adler32(static_cast<uint32_t>(band.adler), filtered.data(), size);
    band.size += size;
    stream.next_in = filtered.data();
    stream.avail_in = size;
    const int flush = y + rows < last ? Z_NO_FLUSH : final ? Z_FINISH : Z_SYNC_FLUSH;
    do {
      if (used == band.packed.size()) band.packed.resize(2 * used);
      stream.next_out = reinterpret_cast<Bytef*>(band.packed.data() + used);
      stream.avail_out = static_cast<uInt>(band.packed.size() - used);
      if (deflate(&stream, flush) == Z_STREAM_ERROR)
        throw OutOfMemoryError("cannot pack the picture");
      used = band.packed.size() - stream.avail_out;
    } while (stream.avail_out == 0);
  }
  band.packed.resize(used);
  return band;
}

}  // namespace

QByteArray PicturePng(const QImage& picture) {
  if (picture.isNull()) return {};
  const QImage rgb = picture.format() == QImage::Format_RGB32
                         ? picture
                         : picture.convertToFormat(QImage::Format_RGB32);
  const int height = rgb.height();
  const int cores = std::max(1, QThread::idealThreadCount());
  const int bands =
      std::clamp(std::min(kBandsACore * cores, height / kFewestRowsInABand), 1, kMostBands);
  std::vector<Band> packed(static_cast<size_t>(bands));
  std::atomic<int> next = 0;
  const auto packBands = [&] {
    for (int i = next++; i < bands; i = next++) {
      packed[static_cast<size_t>(i)] =
          PackBand(rgb, height * i / bands, height * (i + 1) / bands, i + 1 == bands);
    }
  };
  const int workers = std::min(cores, bands);
  std::vector<std::future<void>> packing;
  packing.reserve(static_cast<size_t>(workers));
  for (int i = 0; i < workers; ++i) {
    packing.push_back(std::async(std::launch::async, packBands));
  }
  for (std::future<void>& part : packing) part.get();

  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray header;
  AppendBigEndian(header, static_cast<uint32_t>(rgb.width()));
  AppendBigEndian(header, static_cast<uint32_t>(height));
  header.append("\x08\x02\x00\x00\x00",
                5);  // 8 bits, red-green-blue, deflate, filtered, not interlaced
  AppendChunk(png, "IHDR", header);
  if (rgb.dotsPerMeterX() > 0 && rgb.dotsPerMeterY() > 0) {
    QByteArray density;
    AppendBigEndian(density, static_cast<uint32_t>(rgb.dotsPerMeterX()));
    AppendBigEndian(density, static_cast<uint32_t>(rgb.dotsPerMeterY()));
    density.append('\x01');  // per metre
    AppendChunk(png, "pHYs", density);
  }
  // The bands' data straight into the file, with its zlib header and checksum.
  size_t size = 2 + 4;
  for (const Band& band : packed) size += static_cast<size_t>(band.packed.size());
  png.reserve(png.size() + static_cast<qsizetype>(size) + 2 * qsizetype{12});  // IEND too
  const qsizetype start = BeginChunk(png, "IDAT", size);
  png.append("\x78\x01", 2);  // deflate, a 32 KB window, packed fast
  uLong adler = adler32(0, nullptr, 0);
  for (const Band& band : packed) {
    png.append(band.packed);
    adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.size));
  }
  AppendBigEndian(png, static_cast<uint32_t>(adler));
  EndChunk(png, start);
  AppendChunk(png, "IEND", {});
  return png;
}

void SavePicturePng(const QImage& picture, const QString& fileName, std::string_view what) {
  const std::string name = fileName.toStdString();
  if (picture.isNull()) throw FileError(Cat("cannot write ", what, name, ": the picture is empty"));
  const QByteArray png = PicturePng(picture);
  WriteFileWhole(
      name,
      std::span(reinterpret_cast<const uint8_t*>(png.constData()), static_cast<size_t>(png.size())),
      what);
}

}  // namespace facetwell
