#include "level/Palette.h"

#include <algorithm>
#include <limits>

#include "base/Errors.h"
#include "level/LevelTail.h"

namespace facetwell {

namespace {

bool IsSixBit(const RawPalette& raw) { return *std::max_element(raw.begin(), raw.end()) <= 63; }

PaletteEntry TimesFour(const uint8_t* rgb) {
  return {static_cast<uint8_t>(rgb[0] * 4), static_cast<uint8_t>(rgb[1] * 4),
          static_cast<uint8_t>(rgb[2] * 4)};
}

}  // namespace

Palette Tr2Palette(const RawPalette& raw) {
  Palette palette;
  for (size_t i = 0; i < palette.size(); ++i) {
    const uint8_t* rgb = &raw[3 * i];
    const bool sixBit = rgb[0] <= 63 && rgb[1] <= 63 && rgb[2] <= 63;
    palette[i] = sixBit ? TimesFour(rgb) : PaletteEntry{rgb[0], rgb[1], rgb[2]};
  }
  return palette;
}

Palette PhdTubPalette(const RawPalette& raw) {
  if (!IsSixBit(raw)) return FallbackPalette();
  Palette palette;
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = TimesFour(&raw[3 * i]);
  return palette;
}

Palette FallbackPalette() {
  Palette palette;
  for (size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {255, static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
  }
  return palette;
}

Palette ReadTr2Palette(ByteReader& file) {
  file.Seek(kTr2PaletteOffset);
  RawPalette raw;
  file.Read(raw);
  return Tr2Palette(raw);
}

std::optional<RawPalette> WalkToPhdTubPalette(const ByteReader& file, int64_t tailStart) {
  LevelTail tail;
  try {
    tail = WalkTail(file, LevelVersion::PhdTub, tailStart, TailPart::kPalette);
  } catch (const RunError&) {
    return std::nullopt;  // the walk left the file: no palette found this way
  }
  RawPalette raw;
  if (!file.Peek(tail[TailPart::kPalette].offset, raw) || !IsSixBit(raw)) return std::nullopt;
  // Zero padding is no palette: it would paint every coloured face black.
  if (std::all_of(raw.begin(), raw.end(), [](uint8_t b) { return b == 0; })) return std::nullopt;
  return raw;
}

Palette ReadPhdTubPalette(ByteReader& file, int64_t tailStart,
                          const PaletteOffsetLocator& locatePalette) {
  const int64_t size = file.Size();
  const int32_t offset = (locatePalette && size <= std::numeric_limits<int32_t>::max())
                             ? locatePalette(file.Name(), static_cast<int32_t>(size))
                             : 0;
  if (offset == 0) {
    // A level the table does not know: its palette lies at a fixed place in
    // its structure, behind the data that follows the mesh pointers.
    if (const auto walked = WalkToPhdTubPalette(file, tailStart)) return PhdTubPalette(*walked);
  }
  file.Seek(offset);
  RawPalette raw;
  file.Read(raw);
  return PhdTubPalette(raw);
}

}  // namespace facetwell
