// The level's textures, read when first needed: the one texel format both
// kinds of page become, the object textures and pages of every version, what
// is read and how often, damage kept for the faces it concerns, and a level
// whose file vanished or changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/ByteSource.h"
#include "base/Errors.h"
#include "level/LevelReader.h"
#include "level/Textures.h"
#include "tests/support/CountingOrigin.h"
#include "tests/support/TempFile.h"
#include "tools/LevelBuilder.h"
#include "tools/TexturePieces.h"

namespace facetwell {
namespace {

using testing::CountingOrigin;
using testing::TempDir;

int32_t NoLocator(const std::string&, int32_t) { return 0; }

// Two pages whose texels differ from page to page and place to place; in the
// 16-bit pages every fifth texel is transparent.
std::vector<uint8_t> Pages8(int count) {
  std::vector<uint8_t> pages;
  for (int p = 0; p < count; ++p) {
    const auto page =
        build::Page8([p](int u, int v) { return static_cast<uint8_t>(u + 3 * v + 50 * p); });
    pages.insert(pages.end(), page.begin(), page.end());
  }
  return pages;
}
std::vector<uint8_t> Pages16(int count) {
  std::vector<uint8_t> pages;
  for (int p = 0; p < count; ++p) {
    const auto page =
        build::Page16([p](int u, int v) { return build::Texel16(u, v, 9 * p, (u + v) % 5 != 0); });
    pages.insert(pages.end(), page.begin(), page.end());
  }
  return pages;
}

// Three pieces: on page 1, on page 0, on page 1 again.
std::vector<build::ObjectTexture> ThreePieces() {
  return {build::Piece(1, 0, 0, 64, 64, 1), build::Piece(0, 10, 20, 30, 40),
          build::Piece(1, 128, 0, 256, 128, 2)};
}

struct Level {
  std::vector<uint8_t> bytes;
  build::Layout layout;
  LevelData data;
};

Level Open(const build::Level& plan, std::shared_ptr<const ByteOrigin> origin = nullptr) {
  Level level;
  level.bytes = build::BuildLevel(plan, &level.layout);
  if (!origin) origin = std::make_shared<MemoryOrigin>(level.bytes);
  LevelRead read = ReadLevel("level.tr2", origin, NoLocator);
  EXPECT_TRUE(read.Complete()) << (read.error ? read.error->what() : "");
  level.data = std::move(read.level);
  return level;
}

build::Level TwoPageLevel(int32_t version,
                          std::vector<build::ObjectTexture> pieces = ThreePieces()) {
  return build::TexturedLevel(version, 2, Pages8(2),
                              version == 32 ? std::vector<uint8_t>() : Pages16(2),
                              std::move(pieces), std::vector<uint8_t>(24, 0), {0});
}

TEST(TexturePages, ThirtyTwoBitTexelsAreOpaqueFromHalfAlpha) {
  // Stored B, G, R, A; the alpha decides only opaque or transparent.
  struct Case {
    std::array<uint8_t, 4> bytes;
    Texel texel;
  } cases[] = {
      {{0x30, 0x20, 0x10, 0xFF}, 0xFF102030u},
      {{0x30, 0x20, 0x10, 0x80}, 0xFF102030u},
      {{0x30, 0x20, 0x10, 0x7F}, 0x00102030u},
      {{0xFF, 0x00, 0xFF, 0x00}, 0x00FF00FFu},
  };
  std::vector<uint8_t> page32(kPage32Bytes, 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::copy(cases[i].bytes.begin(), cases[i].bytes.end(),
              page32.begin() + static_cast<std::ptrdiff_t>(4 * i));
  }
  const TexturePage page = ConvertPage32(page32);
  ASSERT_EQ(page.size(), static_cast<size_t>(kPageTexels));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(page[i], cases[i].texel) << i;
}

TEST(TexturePages, BothKindsBecomeOneTexelFormat) {
  Palette palette{};
  palette[0] = {1, 2, 3};
  palette[7] = {200, 100, 50};
  std::vector<uint8_t> page8(kPage8Bytes, 7);
  page8[1] = 0;
  const TexturePage eight = ConvertPage8(page8, palette);
  EXPECT_EQ(eight[0], 0xFFC86432u);  // index 7, opaque
  EXPECT_EQ(eight[1], 0x00010203u);  // index 0: transparent, its colour kept

  struct Case {
    uint16_t word;
    Texel texel;
  } cases[] = {
      {0x8000 | (31 << 10) | (16 << 5) | 1, 0xFFFF8408u},  // 31, 16, 1 of 31 become 255, 132, 8
      {0x7C00, 0x00FF0000u},                               // bit 15 clear: transparent red
      {0xFFFF, 0xFFFFFFFFu},
      {0x8000, 0xFF000000u},
  };
  std::vector<uint8_t> page16(kPage16Bytes, 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    page16[2 * i] = static_cast<uint8_t>(cases[i].word & 0xFF);
    page16[2 * i + 1] = static_cast<uint8_t>(cases[i].word >> 8);
  }
  const TexturePage sixteen = ConvertPage16(page16);
  ASSERT_EQ(sixteen.size(), static_cast<size_t>(kPageTexels));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(sixteen[i], cases[i].texel) << std::hex << cases[i].word;
  }
}

TEST(LevelTextures, ReadsThePiecesAndThePagesOfEveryVersion) {
  for (int32_t version : {32, 45, 0x38}) {
    SCOPED_TRACE(version);
    const Level level = Open(TwoPageLevel(version));
    LevelTextures textures;
    const std::vector<uint16_t> all = {0, 1, 2};
    textures.Load(level.data, all);
    // PHD/TUB pages are 8-bit through the palette; the others come from the
    // 16-bit pages, which lie after all the 8-bit ones.
    const size_t pageBytes = version == 32 ? kPage8Bytes : kPage16Bytes;
    const size_t firstPage = version == 32 ? level.layout.pages8 : level.layout.pages16;
    for (uint16_t index : all) {
      const TextureLookup found = textures.Find(index);
      ASSERT_TRUE(found.found()) << textures.Problem(index)->what();
      EXPECT_FALSE(textures.Problem(index));
      const build::ObjectTexture written = ThreePieces()[index];
      EXPECT_EQ(found.texture->attribute, written.attribute);
      EXPECT_EQ(found.texture->page, written.page);
      for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(found.texture->corners[k],
                  (TextureCorner{written.corners[k][0], written.corners[k][1]}));
      }
      const std::span<const uint8_t> stored(
          level.bytes.data() + firstPage + pageBytes * found.texture->PageNumber(), pageBytes);
      const TexturePage expected =
          version == 32 ? ConvertPage8(stored, level.data.LevelPalette) : ConvertPage16(stored);
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), found.page));
    }
    EXPECT_EQ(textures.PagesRead(), 2);
  }
}

// The faces and sprites that cannot show their textures are told in one
// message: the first bad value, with the face it met first, and how many
// more name the same value; its cause is the value's own message.
TEST(LevelTextures, MissingTexturesAreOneMessageOfTheFirstBadValueWithACount) {
  const Level level = Open(TwoPageLevel(45));
  LevelTextures textures;
  const std::vector<uint16_t> all = {0, 1, 2};
  textures.Load(level.data, all, std::vector<int>{0});
  const std::string pastIndex =
      "object texture 3 lies past the 3 object textures of level.tr2 (0 to 2)";
  struct Case {
    const char* name;
    std::vector<uint16_t> surfaces;
    std::vector<int> sprites;
    std::string says;  // empty: nothing is missing
    std::string cause;
  } cases[] = {
      {"everything found", {0, 1, 2, 1}, {0, 1}, "", ""},
      {"one index on three faces",
       {0, 3, 1, 3, 3},
       {},
       "face 1: " + pastIndex + " … and 2 more faces name object texture 3",
       pastIndex},
      {"two bad values",
       {3, 0, 7},
       {},
       "face 0: " + pastIndex + "; 1 other shows white for other missing textures",
       pastIndex},
      {"sprites on a page the level lacks",
       {0},
       {0, 5, 5},
       "texture page 5 lies past the 2 texture pages of level.tr2 … and 1 more sprite names page 5",
       "texture page 5 lies past the 2 texture pages of level.tr2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<MissingTextures> missing = textures.MissingProblem(
        c.surfaces, c.sprites, [](size_t k) { return "face " + std::to_string(k); });
    if (c.says.empty()) {
      EXPECT_FALSE(missing) << missing->message.what();
      continue;
    }
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->message.detail(), c.says);
    EXPECT_EQ(missing->cause.detail(), c.cause);
    EXPECT_EQ(missing->message.kind(), ErrorKind::Range);
  }
}

TEST(LevelTextures, ReadsOnlyWhatTheFacesNeedAndEachPageOnce) {
  for (int32_t version : {32, 45, 0x38}) {
    SCOPED_TRACE(version);
    const build::Level plan = TwoPageLevel(version);
    const auto origin =
        std::make_shared<CountingOrigin>(std::make_shared<MemoryOrigin>(build::BuildLevel(plan)));
    const Level level = Open(plan, origin);
    origin->Reset();
    LevelTextures textures;
    auto load = [&](std::vector<uint16_t> indices) {
      origin->Reset();
      textures.Load(level.data, indices);
      return origin->count().bytes;
    };
    // Nothing for a mesh without textured faces.
    EXPECT_EQ(load({}), 0);
    EXPECT_FALSE(textures.ObjectTexturesRead());
    // The counts up to the object textures (one more in TR3, where they come
    // after the animated textures), the records, then one page.
    const int64_t counts = int64_t{4} * (version == 0x38 ? 16 : 9);
    const int64_t page = version == 32 ? kPage8Bytes : kPage16Bytes;
    EXPECT_EQ(load({0, 2}), counts + int64_t{3} * kObjectTextureBytes + page);
    EXPECT_EQ(load({0, 2}), 0);
    EXPECT_EQ(load({1}), page);
    EXPECT_EQ(load({2, 1, 0}), 0);
    EXPECT_EQ(textures.PagesRead(), 2);
    textures.Reset();
    EXPECT_FALSE(textures.Find(0).texture);
    EXPECT_EQ(load({1}), counts + int64_t{3} * kObjectTextureBytes + page);
  }
}

TEST(LevelTextures, DamageIsKeptForTheFacesItConcernsAndNeverReadAgain) {
  struct Case {
    const char* name;
    int32_t version;
    std::function<void(std::vector<uint8_t>&, const build::Layout&)> damage;
    uint16_t index;  // the face's object texture
    ErrorKind kind;
    std::vector<std::string> says;
    bool othersFine;  // object texture 1 is found all the same
  } cases[] = {
      {"an index past the count",
       45,
       nullptr,
       3,
       ErrorKind::Range,
       {"object texture 3 lies past the 3 object textures of level.tr2 (0 to 2)"},
       true},
      {"a page past the page count",
       45,
       [](std::vector<uint8_t>& file, const build::Layout& at) {
         build::PutU16(file, at.tail.objectTextures + 4 + 2, 0x8002);  // bit 15 is no part of it
       },
       0,
       ErrorKind::Range,
       {"object texture 0 uses texture page 2, but level.tr2 has 2 texture pages (0 to 1)"},
       true},
      {"object textures past the file's end",
       0x38,
       [](std::vector<uint8_t>& file, const build::Layout& at) {
         build::PutI32(file, at.tail.objectTextures, 40000);
       },
       1,
       ErrorKind::File,
       {"the object textures of level.tr2", "40000 × 20 bytes", "past the end of the file"},
       false},
      {"a negative count before them",
       45,
       [](std::vector<uint8_t>& file, const build::Layout& at) {
         build::PutI32(file, at.tail.models, -5);
       },
       0,
       ErrorKind::Range,
       {"-5 records for the models", "cannot be negative"},
       false},
      // 65537 pages of 65536 bytes wrap to one in 32 bits: the walk to the
      // mesh data passes one page, and the second lies past the end.
      {"a PHD/TUB page past the file's end",
       32,
       [](std::vector<uint8_t>& file, const build::Layout& at) {
         build::PutI32(file, at.textileCount, 65537);
       },
       0,
       ErrorKind::File,
       {"texture page 1 of level.tr2 would lie at offset 65544 to 131080, past the end of the "
        "file"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build::Level plan = TwoPageLevel(c.version);
    if (c.version == 32) {
      // Only one page is stored; piece 0 is on page 1, piece 1 on page 0.
      plan.textiles = 1;
      plan.pages8.resize(kPage8Bytes);
    }
    build::Layout layout;
    std::vector<uint8_t> bytes = build::BuildLevel(plan, &layout);
    if (c.damage) c.damage(bytes, layout);
    const auto origin = std::make_shared<CountingOrigin>(std::make_shared<MemoryOrigin>(bytes));
    LevelRead read = ReadLevel("level.tr2", origin, NoLocator);
    ASSERT_TRUE(read.Complete()) << read.error->what();
    LevelTextures textures;
    const std::vector<uint16_t> indices = {c.index, 1};
    textures.Load(read.level, indices);

    const TextureLookup found = textures.Find(c.index);
    EXPECT_FALSE(found.found());
    EXPECT_FALSE(found.texture);
    const std::optional<RunError> problem = textures.Problem(c.index);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind(), c.kind) << problem->what();
    for (const std::string& part : c.says) {
      EXPECT_NE(problem->detail().find(part), std::string::npos)
          << problem->detail() << "\nlacks: " << part;
    }
    EXPECT_EQ(textures.Find(1).found(), c.othersFine);
    EXPECT_EQ(!textures.Problem(1), c.othersFine);
    origin->Reset();
    textures.Load(read.level, indices);
    EXPECT_EQ(origin->count().reads, 0);
    EXPECT_LE(textures.BytesHeld(), 5 * static_cast<int64_t>(bytes.size()));
  }
}

TEST(LevelTextures, AFileThatVanishedOrChangedIsTheFileErrorAndWhatWasReadStays) {
  TempDir dir;
  const build::Level plan = TwoPageLevel(45);
  const std::vector<uint8_t> bytes = build::BuildLevel(plan);
  const std::string path = dir.Write("level.tr2", bytes);
  LevelRead read = ReadLevelFile(path, NoLocator);
  ASSERT_TRUE(read.Complete());
  LevelTextures textures;
  textures.Load(read.level, std::vector<uint16_t>{1});  // page 0
  ASSERT_TRUE(textures.Find(1).found());

  struct Case {
    const char* name;
    std::function<void()> change;
    std::string says;
  } cases[] = {
      {"vanished", [&] { std::filesystem::remove(path); }, "cannot open " + path},
      {"grown",
       [&] {
         std::vector<uint8_t> longer = bytes;
         longer.push_back(0);
         dir.Write("level.tr2", longer);
       },
       path + " changed since it was opened: it had " + std::to_string(bytes.size()) +
           " bytes and now has " + std::to_string(bytes.size() + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    try {
      textures.Load(read.level, std::vector<uint16_t>{0});  // page 1, not read yet
      FAIL() << "no error";
    } catch (const FileError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
    // What was read stays; what was not is not marked as damaged.
    EXPECT_TRUE(textures.Find(1).found());
    EXPECT_FALSE(textures.Find(0).found());
    EXPECT_EQ(textures.Problem(0)->kind(), ErrorKind::File);
    EXPECT_EQ(textures.PagesRead(), 1);
    // Nothing needs the file: no error.
    textures.Load(read.level, std::vector<uint16_t>{1});
  }
  dir.Write("level.tr2", bytes);
  textures.Load(read.level, std::vector<uint16_t>{0});
  EXPECT_TRUE(textures.Find(0).found());
}

}  // namespace
}  // namespace facetwell
