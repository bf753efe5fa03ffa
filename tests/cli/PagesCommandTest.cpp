// facetwell-cli pages and pieces: each page's texels exactly in its PNG for
// 8-bit, 16-bit and 32-bit pages, the outlines in their colours, every piece
// with the faces that use it, and pieces that cannot be shown named while
// the rest is written.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <filesystem>
#include <sstream>

#include "base/ByteSource.h"
#include "cli/Cli.h"
#include "level/LevelReader.h"
#include "level/Textures.h"
#include "tests/cli/CliRun.h"
#include "tests/support/TempFile.h"
#include "tools/CompressedLevelBuilder.h"
#include "tools/LevelBuilder.h"
#include "tools/TexturePieces.h"

namespace facetwell {
namespace {

using testing::TempDir;

using testing::Cli;
using testing::CliRun;

// Computes the texels of test pages from their page and place, builds levels from them, runs pages
// and pieces, and checks the PNGs and the printed text. Index8, Word16 and Word32 serve twice, to
// fill the pages and to say what each pixel must be, so a change to one moves both sides together.
// The 8-bit case also needs the palette, which PaletteOf gets by reading the built level back,
// with NoLocator as the reader's callback. PiecesLevel supplies the meshes for the tests that
// count faces.
int32_t NoLocator(const std::string&, int32_t) { return 0; }

// Texels that differ from place to place and page to page, some of them
// see-through: 8-bit index 0, a 16-bit texel without bit 15, a 32-bit alpha of 0.
uint8_t Index8(int page, int u, int v) {
  // Each page is shifted by 40, so swapped pages show: texel 0,0 is index 0 on page 0 and 40 on
  // page 1.
  return static_cast<uint8_t>((u + 7 * v + 40 * page) % 256);
}
uint16_t Word16(int page, int u, int v) {
  // The first two components repeat every 32 texels, so the third tells the blocks and pages
  // apart: at u 40 on page 1 it is 11 + 1 = 12. The last argument is false where 3u + v divides by
  // 7, which makes those texels see-through.
  return build::Texel16(u % 32, v % 32, (page * 11 + u / 32) % 32, (u * 3 + v) % 7 != 0);
}
uint32_t Word32(int page, int u, int v) {
  const uint32_t alpha = (u + v) % 5 == 0 ? 0 : 0xFF;
  // The word is alpha, red, green, blue from the top byte down. Blue runs from 0 to 59 on page 0
  // and from 60 to 119 on page 1; from page 4 on it could pass 255 and spill into green.
  return alpha << 24 | uint32_t(u) << 16 | uint32_t(v) << 8 | uint32_t(page * 60 + (u ^ v) % 60);
}

// The pages follow one another without a gap, 65536 bytes each.
std::vector<uint8_t> Pages8(int count) {
  std::vector<uint8_t> pages;
  for (int p = 0; p < count; ++p) {
    const auto page = build::Page8([p](int u, int v) { return Index8(p, u, v); });
    pages.insert(pages.end(), page.begin(), page.end());
  }
  return pages;
}
std::vector<uint8_t> Pages16(int count) {
  std::vector<uint8_t> pages;
  for (int p = 0; p < count; ++p) {
    const auto page = build::Page16([p](int u, int v) { return Word16(p, u, v); });
    pages.insert(pages.end(), page.begin(), page.end());
  }
  return pages;
}

// A textured quadrilateral and triangle over four vertices.
build::Record Textured(const std::vector<uint16_t>& quads, const std::vector<uint16_t>& triangles) {
  build::Record record;
  record.vertices = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
  // The positions are reused to give each vertex a normal; no test here looks at the values.
  record.normals = record.vertices;
  // Each number in the lists makes one face, so a repeated number means several faces sharing a
  // piece. The last entry of a face is its surface.
  for (uint16_t surface : quads) record.rect1.push_back({0, 1, 2, 3, surface});
  for (uint16_t surface : triangles) record.tri1.push_back({0, 1, 2, surface});
  return record;
}

// The level's 8-bit palette as the viewer reads it.
Palette PaletteOf(const std::vector<uint8_t>& bytes) {
  LevelRead read = ReadLevel("level.phd", std::make_shared<MemoryOrigin>(bytes), NoLocator);
  // A level that does not read whole is reported with its error here, before its palette can cause
  // puzzling texel mismatches.
  EXPECT_TRUE(read.Complete()) << (read.error ? read.error->what() : "");
  return read.level.LevelPalette;
}

QImage Written(const std::filesystem::path& path) {
  // A file that is missing or cannot be decoded gives a null image, which the size checks of the
  // callers catch.
  QImage image(QString::fromStdString(path.string()));
  return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(PagesCommand, EachPageComesOutTexelForTexelInItsTruestColours) {
  struct Case {
    const char* name;
    const char* file;
    std::vector<uint8_t> bytes;
    std::function<Texel(int page, int u, int v)> expected;
  };
  const std::vector<uint8_t> phd =
      build::BuildLevel(build::TexturedLevel(32, 2, Pages8(2), {}, {}, {}, {}));
  // The expected colours of the 8-bit case refer to this palette, so it must outlive the cases
  // below.
  const Palette palette = PaletteOf(phd);
  build::CompressedLevel tr4;
  // The three counts add up to two, the number of pages the loop below appends.
  tr4.pageCounts = {1, 1, 0};
  for (int p = 0; p < 2; ++p) {
    for (int v = 0; v < 256; ++v) {
      for (int u = 0; u < 256; ++u) {
        const uint32_t word = Word32(p, u, v);
        // The lowest byte goes first, so a texel is stored as blue, green, red, alpha.
        for (int shift = 0; shift < 32; shift += 8) tr4.pages32.push_back(uint8_t(word >> shift));
      }
    }
  }
  tr4.rooms = {build::Room{1, 1, 1, 1, 1, 1}};
  // Only the pages matter in this test, so the mesh is an empty record with one pointer to offset
  // 0.
  tr4.meshData = build::BuildCompressedRecord({});
  tr4.pointers = {0};
  tr4.tail = build::BuildCompressedTail(false, {});
  const Case cases[] = {
      {"8-bit pages of a PHD/TUB level", "level.phd", phd,
       [&](int p, int u, int v) {
         // Index 0 gets alpha 0 but keeps its palette colour, and the comparison below covers that
         // colour too.
         const uint8_t index = Index8(p, u, v);
         const PaletteEntry& e = palette[index];
         return (index == 0 ? 0u : 0xFF000000u) | Texel{e.red} << 16 | Texel{e.green} << 8 | e.blue;
       }},
      // The 8-bit pages are there too; the 16-bit ones hold the truer colours.
      {"16-bit pages of a TR2 level", "level.tr2",
       build::BuildLevel(build::TexturedLevel(45, 2, Pages8(2), Pages16(2), {}, {}, {})),
       [](int p, int u, int v) {
         const uint16_t w = Word16(p, u, v);
         // Five bits become eight with rounding to the nearest: 16 gives (4080 + 15) / 31 = 132,
         // and 31 gives 255.
         auto scale = [](int c) { return Texel((c * 255 + 15) / 31); };
         return (w & 0x8000 ? 0xFF000000u : 0u) | scale((w >> 10) & 31) << 16 |
                scale((w >> 5) & 31) << 8 | scale(w & 31);
       }},
      {"32-bit pages of a TR4 level", "level.tr4", build::BuildCompressedLevel(tr4),
       [](int p, int u, int v) { return Texel{Word32(p, u, v)}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own directory, so a PNG left by one case cannot pass for the output of the
    // next.
    TempDir dir;
    const std::string file = dir.Write(c.file, c.bytes);
    // The test does not make this directory; the command has to.
    const std::filesystem::path out = dir.path() / "pages";
    const CliRun run = Cli({"pages", file, "-o", out.string()});
    ASSERT_EQ(run.status, kCliOk) << run.err;
    EXPECT_EQ(run.out,
              (out / "page-00.png").string() + "\n" + (out / "page-01.png").string() + "\n");
    for (int p = 0; p < 2; ++p) {
      const QImage image = Written(out / (p == 0 ? "page-00.png" : "page-01.png"));
      ASSERT_EQ(image.size(), QSize(256, 256));
      int wrong = 0;
      for (int v = 0; v < 256; ++v) {
        for (int u = 0; u < 256; ++u) {
          const Texel want = c.expected(p, u, v);
          const Texel got = image.pixel(u, v);
          // The count goes up at every wrong texel, but only the first three of a page are
          // printed, as a page has 65536.
          if (got != want && wrong++ < 3) {
            ADD_FAILURE() << "page " << p << " texel " << u << "," << v << ": " << std::hex << got
                          << " for " << want;
          }
        }
      }
      EXPECT_EQ(wrong, 0) << "page " << p;
    }
  }
}

TEST(PagesCommand, OutlinesEachPieceInTheColourOfItsKind) {
  // Opaque yellow, see-through cyan, additive magenta; the inside keeps its texels.
  const std::vector<build::ObjectTexture> pieces = {build::Piece(0, 10, 20, 30, 40, 0),
                                                    build::Piece(0, 100, 100, 140, 120, 1),
                                                    build::Piece(1, 50, 60, 70, 80, 2)};
  TempDir dir;
  const std::string file = dir.Write(
      "level.tr2",
      build::BuildLevel(build::TexturedLevel(45, 2, Pages8(2), Pages16(2), pieces, {}, {})));
  const CliRun run = Cli({"pages", file, "-o", dir.path().string(), "--outlines"});
  ASSERT_EQ(run.status, kCliOk) << run.err;
  const QImage pages[] = {Written(dir.path() / "page-00.png"), Written(dir.path() / "page-01.png")};
  // The left and top lines lie on a piece's first column and row, the right and bottom ones just
  // past its last. The piece from 10,20 to 30,40 is probed at x 30, though its last column is 29.
  struct Probe {
    int page, x, y;
    QRgb colour;
  } probes[] = {
      {0, 10, 20, qRgb(255, 255, 0)},   {0, 20, 20, qRgb(255, 255, 0)},
      {0, 30, 30, qRgb(255, 255, 0)},   {0, 10, 40, qRgb(255, 255, 0)},
      {0, 100, 110, qRgb(0, 255, 255)}, {0, 140, 120, qRgb(0, 255, 255)},
      {1, 60, 60, qRgb(255, 0, 255)},   {1, 70, 75, qRgb(255, 0, 255)},
  };
  for (const Probe& probe : probes) {
    EXPECT_EQ(pages[probe.page].pixel(probe.x, probe.y), probe.colour)
        << "page " << probe.page << " at " << probe.x << "," << probe.y;
  }
  // Inside a piece and away from every piece: the texel itself.
  for (const auto& [page, x, y] :
       {std::tuple{0, 20, 30}, std::tuple{0, 200, 10}, std::tuple{1, 60, 70}}) {
    // All three places are opaque by Word16's rule: at 20,30 the sum 3 * 20 + 30 = 90 leaves 6
    // when divided by 7. An outline drawn as a filled shape would show in the colour check that
    // follows.
    const uint16_t w = Word16(page, x, y);
    EXPECT_EQ(qAlpha(pages[page].pixel(x, y)), w & 0x8000 ? 255 : 0) << x << "," << y;
    EXPECT_NE(pages[page].pixel(x, y) | 0xFF000000u, qRgb(255, 255, 0)) << x << "," << y;
  }
}

TEST(PagesCommand, A32BitPageComesOutAsStoredInOpaqueAndSeeThroughPiecesAlike) {
  // The page shows what the file holds: a texel of alpha 0 is transparent
  // with its colour kept, inside an opaque piece (whose faces show it in its
  // colour) as inside a see-through one (whose faces let it through); the
  // outlines tell the two apart.
  build::CompressedLevel tr4;
  for (int v = 0; v < 256; ++v) {
    for (int u = 0; u < 256; ++u) {
      const uint32_t word = Word32(0, u, v);
      for (int shift = 0; shift < 32; shift += 8) tr4.pages32.push_back(uint8_t(word >> shift));
    }
  }
  tr4.rooms = {build::Room{1, 1, 1, 1, 1, 1}};
  tr4.meshData = build::BuildCompressedRecord({});
  tr4.pointers = {0};
  build::CompressedTail tail;
  // The two pieces differ in attribute, 0 and 1, which is all that sets their outline colours
  // apart.
  tail.objectTextures = {build::Piece(0, 10, 20, 30, 40, 0),
                         build::Piece(0, 100, 100, 140, 120, 1)};
  tr4.tail = build::BuildCompressedTail(false, tail);
  TempDir dir;
  const std::string file = dir.Write("level.tr4", build::BuildCompressedLevel(tr4));
  const CliRun run = Cli({"pages", file, "-o", dir.path().string(), "--outlines"});
  ASSERT_EQ(run.status, kCliOk) << run.err;
  const QImage page = Written(dir.path() / "page-00.png");
  struct Probe {
    int x, y;
    QRgb outline;
  } pieces[] = {{10, 20, qRgb(255, 255, 0)}, {100, 100, qRgb(0, 255, 255)}};
  for (const Probe& piece : pieces) {
    SCOPED_TRACE(piece.x);
    // The stored texel under each corner has alpha 0, as 10 + 20 and 100 + 100 divide by 5, so the
    // outline must replace alpha as well as colour.
    EXPECT_EQ(page.pixel(piece.x, piece.y), piece.outline);
    for (const auto& [u, v] :
         {std::pair{piece.x + 4, piece.y + 1}, std::pair{piece.x + 5, piece.y + 5}}) {
      // The places are chosen so that u + v divides by 5, as in 14 + 21 = 35. If Word32 or the
      // pieces change, this stops the test from passing on opaque texels.
      ASSERT_EQ(Word32(0, u, v) >> 24, 0u);  // a texel of alpha 0
      // The whole word is compared, so the colour beneath alpha 0 must survive the writing of the
      // PNG.
      EXPECT_EQ(page.pixel(u, v), Word32(0, u, v)) << u << "," << v;
    }
  }
}

// Two meshes: record A with three quadrilaterals (pieces 0, 0, 2) and a
// triangle (piece 1), record B with a triangle (piece 0) and a coloured
// quadrilateral whose colour word 1 names no piece. Three pointers, two to A.
build::Level PiecesLevel(std::vector<build::ObjectTexture> pieces) {
  build::Record a = Textured({0, 0, 2}, {1});
  build::Record b = Textured({}, {0});
  // If this colour word were taken for a piece, piece 1 would show 2 faces instead of 1.
  b.rect2 = {{0, 1, 2, 3, 1}};
  std::vector<int32_t> offsets;
  std::vector<uint8_t> data =
      build::JoinRecords({build::BuildRecord(a), build::BuildRecord(b)}, &offsets);
  // The third pointer repeats record A, whose faces must count once. Piece 0 has two
  // quadrilaterals in A and a triangle in B, so 3 faces; counting by pointer would give 5.
  return build::TexturedLevel(45, 2, Pages8(2), Pages16(2), std::move(pieces), std::move(data),
                              {offsets[0], offsets[1], offsets[0]});
}

build::ObjectTexture TrianglePiece(uint16_t page, int u0, int v0, int u1, int v1) {
  build::ObjectTexture piece = build::Piece(page, u0, v0, u1, v1, 2);
  // A fourth corner of zeros marks the piece as a triangle, and the listing then prints three
  // corners.
  piece.corners[3] = {0, 0};
  return piece;
}

TEST(PiecesCommand, ListsEveryPieceWithTheFacesOfDistinctMeshesThatUseIt) {
  TempDir dir;
  const std::string file = dir.Write(
      "level.tr2", build::BuildLevel(PiecesLevel(
                       {build::Piece(0, 0, 0, 64, 64), build::Piece(1, 8, 16, 24, 32, 1),
                        TrianglePiece(0, 100, 100, 120, 120), build::Piece(1, 0, 0, 8, 8)})));
  const CliRun run = Cli({"pieces", file});
  EXPECT_EQ(run.status, kCliOk) << run.err;
  // Corners are printed as the last texel inside the piece, so a piece built from 0 to 64 ends at
  // 63. A piece without faces is still listed, and the word "faces" stays the same for a count of
  // 1.
  EXPECT_EQ(run.out,
            "piece 0: page 0, attribute 0, corners 0,0 63,0 63,63 0,63, used by 3 faces\n"
            "piece 1: page 1, attribute 1, corners 8,16 23,16 23,31 8,31, used by 1 faces\n"
            "piece 2: page 0, attribute 2, corners 100,100 119,100 119,119, used by 1 faces\n"
            "piece 3: page 1, attribute 0, corners 0,0 7,0 7,7 0,7, used by 0 faces\n");
  EXPECT_EQ(run.err, "");
}

TEST(PiecesCommand, APieceOnAPageTheLevelLacksIsNamedAndTheRestShows) {
  TempDir dir;
  // Piece 1 names page 7 while the level has pages 0 and 1. The pieces around it are good, which
  // shows that the listing goes on after the bad one.
  const std::string file = dir.Write(
      "level.tr2",
      build::BuildLevel(PiecesLevel({build::Piece(0, 0, 0, 64, 64), build::Piece(7, 8, 16, 24, 32),
                                     build::Piece(1, 0, 0, 8, 8)})));
  const CliRun pieces = Cli({"pieces", file});
  // The status is an error although every line is printed: the bad piece keeps its own line on
  // standard output, and the message goes to standard error.
  EXPECT_EQ(pieces.status, kCliError);
  EXPECT_NE(pieces.out.find(
                "piece 1: page 7, attribute 0, corners 8,16 23,16 23,31 8,31, used by 1 faces\n"),
            std::string::npos)
      << pieces.out;
  EXPECT_NE(pieces.out.find("piece 2: page 1"), std::string::npos) << pieces.out;
  EXPECT_EQ(pieces.err,
            "facetwell-cli: Range error: 1 piece of " + file +
                " cannot be shown on its page: piece 1 names texture page 7, but the level has 2 "
                "pages\n");

  const CliRun pages = Cli({"pages", file, "-o", dir.path().string(), "--outlines"});
  EXPECT_EQ(pages.status, kCliError);
  // Drawing outlines meets the same bad piece, and both commands must describe it in the same
  // words.
  EXPECT_EQ(pages.err, pieces.err);
  const QImage page1 = Written(dir.path() / "page-01.png");
  EXPECT_EQ(page1.pixel(0, 0), qRgb(255, 255, 0));  // piece 2 is outlined all the same
}

TEST(PagesCommand, PagesPastTheEndOfTheFileAreNamedOnceAndThoseThereAreWritten) {
  // A PHD/TUB count wraps as the format's readers wrap it: 65537 pages skip
  // the bytes of one, and every page after the first lies past the file's end.
  build::Layout layout;
  // The level is built with its one true page, and the layout tells where the count lies so that
  // it can be overwritten afterwards.
  std::vector<uint8_t> bytes =
      build::BuildLevel(build::TexturedLevel(32, 1, Pages8(1), {}, {}, {}, {}), &layout);
  // 65537 pages of 65536 bytes are 2^32 + 65536 bytes, which wraps in 32 bits to 65536, the size
  // of the one page present.
  build::PutI32(bytes, layout.textileCount, 65537);
  TempDir dir;
  const std::string file = dir.Write("level.phd", bytes);
  const CliRun run = Cli({"pages", file, "-o", dir.path().string()});
  EXPECT_EQ(run.status, kCliError);
  EXPECT_EQ(run.out, (dir.path() / "page-00.png").string() + "\n");
  // Page 0 starts at offset 8, after the version and the count, so page 1 would run from 8 + 65536
  // = 65544 to 131080. One message stands for all the missing pages.
  EXPECT_EQ(run.err, "facetwell-cli: File error: texture page 1 of " + file +
                         " would lie at offset 65544 to 131080, past the end of the file (" +
                         std::to_string(bytes.size()) + " bytes)\n");
  EXPECT_EQ(Written(dir.path() / "page-00.png").size(), QSize(256, 256));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "page-01.png"));
}

TEST(PagesCommand, AskedWrongIsAUsageError) {
  // No file is written for these cases: the arguments alone must bring the usage status, not an
  // error about a missing level.
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"pages", "level.tr2"}, "pages needs -o DIR"},
      {{"render", "level.tr2", "-o", "x.png", "--outlines"}, "--outlines goes with pages"},
      {{"pieces", "level.tr2", "-o", "dir"}, "-o goes with render, export and pages"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, kCliUsage);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace facetwell
