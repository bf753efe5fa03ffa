/*
 * Loads a level's sprite textures and sprite sequences from its file and tests single records for
 * values that don't fit the level. ReadSprites reopens the level data, walks the tail to locate
 * both sections, then hands each one to its own reader. The readers copy fields as stored and
 * judge none of them. The two problem functions do that separately, returning a message for a bad
 * record and nothing for a good one.
 */
#include "level/Sprites.h"

#include "base/ByteReader.h"
#include "base/LittleEndian.h"
#include "level/LevelReader.h"
#include "level/LevelTail.h"
#include "level/Textures.h"

namespace facetwell {

LevelSprites ReadSprites(const LevelData& level) {
  return ReadLevelPart(level, "sprites", [&](ByteReader& file) {
    // Tested before the walk, which needs a real starting offset; zero or less means there is
    // none.
    if (level.tailOffset <= 0) {
      throw FileError(
          Cat("the sprites of ", level.fileName,
              " cannot be found: the level was not read to the end of its mesh pointers"));
    }
    const LevelTail tail =
        WalkTail(file, level.version, level.tailOffset, TailPart::kSpriteSequences);
    LevelSprites sprites;
    // The walk checked both sections against the file's size.
    sprites.textures = ReadSpriteTextures(file, tail[TailPart::kSpriteTextures]);
    sprites.sequences = ReadSpriteSequences(file, tail[TailPart::kSpriteSequences]);
    return sprites;
  });
}

std::vector<SpriteTexture> ReadSpriteTextures(ByteReader& file, const TailSection& section) {
  // The whole section is read at once, sized from count and recordSize, so the section must
  // already be checked against the file. A count of zero gives an empty list.
  std::vector<uint8_t> bytes(static_cast<size_t>(section.count * section.recordSize));
  file.Seek(section.offset);
  file.Read(bytes);
  std::vector<SpriteTexture> textures(static_cast<size_t>(section.count));
  for (size_t i = 0; i < textures.size(); ++i) {
    // Records are recordSize bytes apart, and the loads below use the first 16, so recordSize must
    // be at least that.
    const uint8_t* record = &bytes[i * static_cast<size_t>(section.recordSize)];
    textures[i] = {LoadU16(record),
                   record[2],
                   record[3],
                   LoadU16(record + 4),
                   LoadU16(record + 6),
                   LoadI16(record + 8),
                   LoadI16(record + 10),
                   LoadI16(record + 12),
                   LoadI16(record + 14)};
  }
  return textures;
}

std::vector<SpriteSequence> ReadSpriteSequences(ByteReader& file, const TailSection& section) {
  std::vector<uint8_t> bytes(static_cast<size_t>(section.count * section.recordSize));
  file.Seek(section.offset);
  file.Read(bytes);
  std::vector<SpriteSequence> sequences(static_cast<size_t>(section.count));
  for (size_t i = 0; i < sequences.size(); ++i) {
    const uint8_t* record = &bytes[i * static_cast<size_t>(section.recordSize)];
    // The 16-bit words are reinterpreted as signed: 0xFFFF becomes -1.
    sequences[i] = {LoadI32(record), static_cast<int16_t>(LoadU16(record + 4)),
                    static_cast<int16_t>(LoadU16(record + 6))};
  }
  return sequences;
}

std::optional<std::string> SpriteProblem(const SpriteTexture& sprite, int index,
                                         int32_t pageCount) {
  // Pages count from 0, so with 4 pages the last valid one is 3.
  if (sprite.page >= pageCount) {
    return Cat("sprite texture ", index, " names texture page ", sprite.page,
               ", but the level has ", pageCount, pageCount == 1 ? " page" : " pages");
  }
  // A sum equal to kPageSide passes, since the sprite then ends exactly at the edge.
  if (sprite.x + sprite.Columns() > kPageSide || sprite.y + sprite.Rows() > kPageSide) {
    return Cat("sprite texture ", index, " (", sprite.Columns(), " × ", sprite.Rows(),
               " texels from column ", int{sprite.x}, ", row ", int{sprite.y},
               ") reaches past the edge of page ", sprite.page);
  }
  return std::nullopt;
}

std::optional<std::string> SequenceProblem(const SpriteSequence& sequence, size_t spriteTextures) {
  // One past the last texture, added in 64 bits so a large offset can't overflow. Offset 10 with 4
  // frames gives 14: it fits 14 textures, and with 13 the message says 10 to 13.
  const int64_t end = int64_t{sequence.offset} + sequence.Frames();
  if (sequence.offset < 0 || end > static_cast<int64_t>(spriteTextures)) {
    return Cat("sprite sequence ", sequence.id, " takes sprite textures ", sequence.offset, " to ",
               end - 1, ", but the level has ", spriteTextures);
  }
  return std::nullopt;
}

}  // namespace facetwell
