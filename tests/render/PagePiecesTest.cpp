// The pieces of the texture pages as plain data: where a corner lies, which
// pieces are triangles, the piece under a point (the smallest of nested
// ones, only those shown, none on another page or marked bad), and which
// objects hold the meshes that use a piece.
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "render/PagePieces.h"

namespace facetwell {
namespace {

TEST(PagePieces, ACornerLiesOnItsTexelOrOneOnWhereItMarksAFarEdge) {
  struct Case {
    TextureCorner corner;
    OutlinePoint point;
  } cases[] = {
      {{0x0A01, 0x1401}, {10, 20}},  // near edges, as level tools mark them
      {{0x0A00, 0x1400}, {10, 20}},
      {{0x1DFF, 0x27FF}, {30, 40}},  // far edges: the last texel's far side
      {{0x0A7F, 0x1480}, {10, 21}},
      {{0xFFFF, 0xFF01}, {256, 255}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CornerPoint(c.corner), c.point) << std::hex << c.corner.u << "," << c.corner.v;
  }
}

ObjectTexture Square(uint16_t page, int left, int top, int right, int bottom,
                     uint16_t attribute = 0) {
  auto near = [](int t) { return static_cast<uint16_t>(t << 8 | 0x01); };
  auto far = [](int t) { return static_cast<uint16_t>((t - 1) << 8 | 0xFF); };
  return {attribute,
          page,
          {{{near(left), near(top)},
            {far(right), near(top)},
            {far(right), far(bottom)},
            {near(left), far(bottom)}}}};
}

TEST(PagePieces, TrianglesByTheirFourthCornerOrInTr4AndTrcByBit15OfThePage) {
  ObjectTexture quad = Square(1, 0, 0, 8, 8);
  ObjectTexture triangle = quad;
  triangle.corners[3] = {};
  ObjectTexture marked = quad;
  marked.page |= 0x8000;
  struct Case {
    const ObjectTexture& texture;
    LevelVersion version;
    int corners;
  } cases[] = {
      {quad, LevelVersion::Tr2, 4},        {triangle, LevelVersion::Tr2, 3},
      {triangle, LevelVersion::PhdTub, 3}, {marked, LevelVersion::Tr4, 3},
      {triangle, LevelVersion::Tr4, 4},    {quad, LevelVersion::Trc, 4},
  };
  for (const Case& c : cases) {
    const auto pieces = ObjectPieces(std::span(&c.texture, 1), c.version, 2);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].cornerCount, c.corners) << VersionLabel(c.version);
    EXPECT_EQ(pieces[0].page, 1);  // bit 15 is no part of the page number
    EXPECT_FALSE(pieces[0].problem);
  }
}

TEST(PagePieces, ThePieceUnderAPointIsTheSmallestShownOnThatPage) {
  ObjectTexture triangle = Square(0, 100, 100, 140, 140);  // the upper right half
  triangle.corners[3] = {};
  const ObjectTexture textures[] = {
      Square(0, 0, 0, 64, 64),       // 0: holds 1
      Square(0, 16, 16, 32, 32, 1),  // 1
      Square(1, 0, 0, 64, 64),       // 2: the same place on page 1
      triangle,                      // 3
      Square(5, 0, 0, 256, 256),     // 4: a page the level lacks
  };
  const auto pieces = ObjectPieces(textures, LevelVersion::Tr2, 2);
  EXPECT_EQ(pieces[1].kind, PieceKind::kSeeThrough);
  ASSERT_TRUE(pieces[4].problem);
  EXPECT_EQ(*pieces[4].problem, "piece 4 names texture page 5, but the level has 2 pages");
  struct Case {
    int page;
    double x, y;
    int piece;
  } cases[] = {
      {0, 20.5, 20.5, 1}, {0, 5.5, 5.5, 0},   {0, 64, 10, 0},  // on the right edge
      {0, 64.5, 10, -1},  {1, 20.5, 20.5, 2}, {0, 135, 105, 3},
      {0, 105, 135, -1},  {5, 10, 10, -1},    {0, 200, 200, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PieceAt(pieces, c.page, c.x, c.y), c.piece) << c.page << ": " << c.x << "," << c.y;
  }
  const std::vector<bool> shown = {true, false, true, false, false};
  EXPECT_EQ(PieceAt(pieces, 0, 20.5, 20.5, &shown), 0);
  EXPECT_EQ(PieceAt(pieces, 0, 135, 105, &shown), -1);
}

TEST(PagePieces, AnObjectUsesAPieceWhenOneOfItsMeshesDoes) {
  LevelObjects objects;
  objects.models = {ModelRecord{1, 3, 4, 0, 0, kNoAnimation, 0},
                    ModelRecord{2, 2, 8, 0, 0, kNoAnimation, 0}};  // meshes 4 to 6, 8 to 9
  objects.staticMeshes = {StaticMeshRecord{10, 7, {}, 0, 0}, StaticMeshRecord{11, 9, {}, 0, 0}};
  objects.list = {{ObjectKind::kModel, 0, 1, ""},
                  {ObjectKind::kModel, 1, 2, ""},
                  {ObjectKind::kStatic, 0, 10, ""},
                  {ObjectKind::kStatic, 1, 11, ""}};
  struct Case {
    std::vector<int32_t> meshes;
    std::vector<int32_t> entries;
  } cases[] = {
      {{}, {}},   {{3}, {}},     {{4}, {0}},          {{6}, {0}},
      {{7}, {2}}, {{9}, {1, 3}}, {{0, 5, 8}, {0, 1}}, {{10}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ObjectsUsing(objects, c.meshes), c.entries) << ::testing::PrintToString(c.meshes);
  }
}

// Many pieces naming one page the level lacks are told once, by the first,
// with a count; other problems are each told.
TEST(PagePieces, PiecesNamingOneMissingPageAreToldOnceWithACount) {
  auto missing = [](int index, int page) {
    PieceOutline piece;
    piece.index = index;
    piece.page = page;
    piece.pageMissing = true;
    piece.problem =
        Cat("piece ", index, " names texture page ", page, ", but the level has 2 pages");
    return piece;
  };
  PieceOutline edge;
  edge.problem =
      "sprite texture 0 (8 × 8 texels from column 252, row 0) reaches past the edge of page 0";
  const std::vector<PieceOutline> pieces = {missing(1, 7), PieceOutline{}, missing(3, 7),
                                            edge,          missing(5, 9),  missing(6, 7)};
  const std::optional<RangeError> problem = PiecesProblem(pieces, "level.tr2");
  ASSERT_TRUE(problem);
  EXPECT_EQ(
      std::string(problem->what()),
      "Range error: 5 pieces of level.tr2 cannot be shown on their pages: piece 1 names texture "
      "page 7, but the level has 2 pages, and 2 more pieces name page 7; sprite texture 0 (8 × "
      "8 texels from column 252, row 0) reaches past the edge of page 0; piece 5 names texture "
      "page 9, but the level has 2 pages");
  EXPECT_FALSE(PiecesProblem(std::vector<PieceOutline>(2), "level.tr2"));
}

}  // namespace
}  // namespace facetwell
