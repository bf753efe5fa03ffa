// The sprites read when asked: the sprite textures and sequences of every
// version that holds them in the sections after the mesh pointers, a
// section running past the file's end, and what keeps a sprite from its page.
#include <gtest/gtest.h>

#include "base/ByteSource.h"
#include "level/LevelReader.h"
#include "level/Sprites.h"
#include "tests/support/ErrorOf.h"
#include "tools/LevelBuilder.h"
#include "tools/TexturePieces.h"

namespace facetwell {
namespace {

// The locator that ReadLevel takes; it answers 0 whatever the arguments.
int32_t NoLocator(const std::string&, int32_t) { return 0; }

// A one-page level with two sprite textures and two sequences. The page has 65536 8-bit texels
// (256 × 256) and, except in version 32, as many 16-bit ones in 131072 bytes.
build::Level SpriteLevel(int32_t version) {
  build::Level level = build::TexturedLevel(
      version, 1, std::vector<uint8_t>(65536, 1),
      version == 32 ? std::vector<uint8_t>() : std::vector<uint8_t>(131072, 0x80),
      {build::Piece(0, 0, 0, 8, 8)}, std::vector<uint8_t>(24, 0), {0});
  // A size word holds the texels in its high byte: 8 << 8 | 0xFF reads back as 8 columns. The
  // second sprite covers columns 240 to 255, the last of the page.
  level.tail->sprites = {{0, 16, 32, 8 << 8 | 0xFF, 4 << 8 | 0xFF, {-1, -2, 3, 4}},
                         {0, 240, 0, 16 << 8 | 0xFF, 1 << 8 | 0xFF, {}}};
  // Sequence 200 takes two textures from 0 on, and sequence 201 takes one from 1 on.
  level.tail->spriteSequenceRecords = {{200, 2, 0}, {201, 1, 1}};
  return level;
}

LevelData Read(const std::vector<uint8_t>& bytes) {
  LevelRead read = ReadLevel("sprites.lvl", std::make_shared<MemoryOrigin>(bytes), NoLocator);
  EXPECT_TRUE(read.Complete()) << (read.error ? read.error->what() : "");
  return std::move(read.level);
}

TEST(Sprites, ReadsTheSpriteTexturesAndSequencesOfEachVersion) {
  for (int32_t version : {32, 45, 0x38}) {
    SCOPED_TRACE(version);
    const LevelSprites sprites = ReadSprites(Read(build::BuildLevel(SpriteLevel(version))));
    ASSERT_EQ(sprites.textures.size(), 2u);
    const SpriteTexture& first = sprites.textures[0];
    EXPECT_EQ(first.page, 0);
    EXPECT_EQ(first.x, 16);
    EXPECT_EQ(first.y, 32);
    EXPECT_EQ(first.Columns(), 8);
    EXPECT_EQ(first.Rows(), 4);
    EXPECT_EQ(sprites.textures[1].x, 240);
    ASSERT_EQ(sprites.sequences.size(), 2u);
    EXPECT_EQ(sprites.sequences[0].id, 200);
    EXPECT_EQ(sprites.sequences[0].Frames(), 2);
    EXPECT_EQ(sprites.sequences[1].offset, 1);
  }
}

TEST(Sprites, ASectionPastTheEndOfTheFileIsTheFileErrorNamingIt) {
  build::Layout layout;
  std::vector<uint8_t> bytes = build::BuildLevel(SpriteLevel(45), &layout);
  // Overwrites only the count, at the place the layout gives. ReadLevel still completes, as Read
  // expects; the error comes when ReadSprites needs the section.
  build::PutI32(bytes, layout.tail.spriteSequences, 1000000);
  const LevelData level = Read(bytes);
  const auto error = ErrorOf([&] { ReadSprites(level); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind(), ErrorKind::File);
  EXPECT_NE(std::string(error->what()).find("the sprite sequences of sprites.lvl (1000000 × 8"),
            std::string::npos)
      << error->what();
}

TEST(Sprites, ASpriteOffItsPageOrOnAPageTheLevelLacksIsNamed) {
  struct Case {
    SpriteTexture sprite;
    const char* problem;  // none: it shows
  } cases[] = {
      {{0, 240, 0, 16 << 8 | 0xFF, 1 << 8 | 0xFF}, nullptr},  // to the page's last column
      {{0, 241, 0, 16 << 8 | 0xFF, 1 << 8 | 0xFF},
       "sprite texture 3 (16 × 1 texels from column 241, row 0) reaches past the edge of page 0"},
      {{0, 0, 250, 1 << 8 | 0xFF, 7 << 8 | 0xFF},
       "sprite texture 3 (1 × 7 texels from column 0, row 250) reaches past the edge of page 0"},
      {{2, 0, 0, 1 << 8 | 0xFF, 1 << 8 | 0xFF},
       "sprite texture 3 names texture page 2, but the level has 2 pages"},
  };
  // Each sprite is checked as number 3 in a level of pages 0 and 1. A page has 256 columns and
  // rows: 240 + 16 just fits, while 241 + 16 and 250 + 7 both come to 257.
  for (const Case& c : cases) {
    const auto problem = SpriteProblem(c.sprite, 3, 2);
    EXPECT_EQ(problem.value_or(""), c.problem ? c.problem : "");
  }
  // The length is negative: -2 from offset 1 takes textures 1 and 2, which three textures allow,
  // while -3 would also take texture 3, one past the last.
  EXPECT_FALSE(SequenceProblem({5, -2, 1}, 3));
  EXPECT_EQ(SequenceProblem({5, -3, 1}, 3).value_or(""),
            "sprite sequence 5 takes sprite textures 1 to 3, but the level has 3");
}

}  // namespace
}  // namespace facetwell
