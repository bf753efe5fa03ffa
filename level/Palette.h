// The level's 256-colour palette, in one place: the colour types, reading it
// from a TR2 or TR3 level (offset 4) or from a PHD/TUB level (where the
// palette locator or the walk behind the mesh pointers finds it), turning
// the stored values into 8-bit colours, and the fallback palette.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/ByteReader.h"

namespace facetwell {

struct PaletteEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const PaletteEntry&) const = default;
};

// Entry i is the colour of palette index i.
using Palette = std::array<PaletteEntry, 256>;

// A palette as a level stores it: 256 × (red, green, blue).
using RawPalette = std::array<uint8_t, 768>;

inline constexpr int32_t kTr2PaletteOffset = 4;

// A TR2 or TR3 palette: an entry whose three values are all 63 or less is a
// 6-bit colour and is taken times 4; an entry with a value of 64 or more is
// an 8-bit colour, as level tools write some, and is taken as it stands.
Palette Tr2Palette(const RawPalette& raw);

// A PHD/TUB palette: when every value is 63 or less, each is taken times 4;
// otherwise the bytes are no palette and the fallback stands in for it.
Palette PhdTubPalette(const RawPalette& raw);

// Entry i = (255, i, i): index 0 pure red, index 255 white.
Palette FallbackPalette();

// Reads a TR2 or TR3 level's palette at offset 4 (the reader's position is
// left after it). Raises the file error when the file is too short.
Palette ReadTr2Palette(ByteReader& file);

// Gives the byte offset of a PHD/TUB level's palette from its file name and
// size, or 0 when the level is not a known one.
using PaletteOffsetLocator = std::function<int32_t(const std::string& fileName, int32_t fileSize)>;

// Reads a PHD/TUB level's palette. `tailStart` is the first byte after its
// mesh pointers. The locator gives the palette's offset; for a level it does
// not know (offset 0), the palette found by walking the sections behind the
// mesh pointers is taken when the walk stays inside the file and finds a
// 6-bit palette that is not all zero; otherwise the first 768 bytes of the
// file are read as the palette (PhdTubPalette). Raises the file error when
// the palette it reads lies past the end of the file.
Palette ReadPhdTubPalette(ByteReader& file, int64_t tailStart,
                          const PaletteOffsetLocator& locatePalette);

// The palette the walk behind the mesh pointers finds, as described above, or
// none. Never raises an error.
std::optional<RawPalette> WalkToPhdTubPalette(const ByteReader& file, int64_t tailStart);

}  // namespace facetwell
