// The level's sprites: flat pictures cut from the texture pages (sprite
// textures, 16 bytes each) and gathered into sequences (8 bytes each), one
// frame per sprite texture. Read only when asked, walking the sections after
// the mesh pointers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ByteReader.h"
#include "base/Errors.h"
#include "level/LevelData.h"
#include "level/LevelTail.h"

namespace facetwell {

// A sprite texture: page (16-bit), x and y (bytes: the top left texel),
// width and height (16-bit: the texels times 256, the low byte marking the
// edge), then four signed 16-bit values: where its left, top, right and
// bottom edges stand from its place, in level units (y pointing down).
struct SpriteTexture {
  uint16_t page = 0;
  uint8_t x = 0;
  uint8_t y = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
  // The texels it covers: the high byte of the width and height, at least one.
  [[nodiscard]] int Columns() const { return width >> 8 > 0 ? width >> 8 : 1; }
  [[nodiscard]] int Rows() const { return height >> 8 > 0 ? height >> 8 : 1; }
};

// A sprite sequence: an object ID, the negated count of its frames and the
// index of its first sprite texture.
struct SpriteSequence {
  int32_t id = 0;
  int16_t negativeLength = 0;
  int16_t offset = 0;
  [[nodiscard]] int Frames() const { return negativeLength < 0 ? -negativeLength : 0; }
};

struct LevelSprites {
  std::vector<SpriteTexture> textures;
  std::vector<SpriteSequence> sequences;
};

// Reads the sprite textures and sequences of `level`, opening its level data
// again (ReadLevelPart, the part named "sprites", and what it raises). Raises
// the file error when the level was not read to the end of its mesh pointers
// or a section runs past the end of the bytes, the range error for a negative
// count (WalkTail).
LevelSprites ReadSprites(const LevelData& level);

// The sprite sequences of `section` (as WalkTail found them, checked against
// the file's size), read through `file`; the one reader of them, for the
// textures window and the items alike. Raises the file error of a read that
// comes short.
std::vector<SpriteSequence> ReadSpriteSequences(ByteReader& file, const TailSection& section);

// The sprite textures of `section` (as WalkTail found them, checked against
// the file's size), read through `file`; the one reader of them. Raises the
// file error of a read that comes short.
std::vector<SpriteTexture> ReadSpriteTextures(ByteReader& file, const TailSection& section);

// Why sprite texture `index` cannot be shown: a page the level lacks or a
// rectangle reaching past the page's edge; none when it can.
std::optional<std::string> SpriteProblem(const SpriteTexture& sprite, int index, int32_t pageCount);
// Why a frame of `sequence` cannot be shown: frames past the sprite textures.
std::optional<std::string> SequenceProblem(const SpriteSequence& sequence, size_t spriteTextures);

}  // namespace facetwell
