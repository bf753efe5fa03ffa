// The textured view drawn by the real paint code into the drawing area's
// picture, checked on its pixels: texel edges where the mapping puts them (at
// both device pixel ratios, and perspective-correct on a steeply tilted
// quadrilateral), see-through and additive pieces over the face behind, the
// fill rule on shared edges, and the light at the eye.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>

#include "level/LevelReader.h"
#include "level/Textures.h"
#include "mesh/MeshShape.h"
#include "paint/PictureCanvas.h"
#include "render/Rasterizer.h"
#include "render/TexturedView.h"
#include "tests/support/ImageCheck.h"
#include "tests/support/TestMesh.h"
#include "tools/TexturePieces.h"

namespace facetwell {
namespace {

using testing::AddFace;
using testing::AddVertex;
using testing::PixelColor;
using testing::PixelIs;
using testing::SaveIfFailed;

// The window's usual drawing area: its centre is 344 pixels right and 154 down.
constexpr ShapeBounds kArea{0, 48, 689, 309};
constexpr int kCentreX = 344, kCentreY = 154;

// A TR2 level of one 16-bit page drawn by `texel` and `pieces` on it, read
// as File/Open reads it, its textures loaded for every piece.
struct TexturedLevel {
  TexturedLevel(const std::function<uint16_t(int, int)>& texel,
                std::vector<build::ObjectTexture> pieces) {
    std::vector<uint16_t> all;
    for (size_t i = 0; i < pieces.size(); ++i) all.push_back(static_cast<uint16_t>(i));
    const std::vector<uint8_t> bytes = build::BuildLevel(build::TexturedLevel(
        45, 1, {}, build::Page16(texel), std::move(pieces), std::vector<uint8_t>(24, 0), {0}));
    LevelRead read = ReadLevel("textured.tr2", std::make_shared<MemoryOrigin>(bytes),
                               [](const std::string&, int32_t) { return 0; });
    EXPECT_TRUE(read.Complete());
    data = std::move(read.level);
    textures.Load(data, all);
  }
  LevelData data;
  LevelTextures textures;
};

// Draws the textured view of `mesh` into a picture of the window's usual drawing area.
struct Drawing {
  explicit Drawing(qreal ratio = 1.0) : canvas([] { return kArea; }, ratio) {}
  const QImage& Draw(const CurrentMesh& mesh, const TexturedLevel& level, int32_t distance,
                     int32_t angleY = 0) {
    const MeshShape shape = ShapeOfMesh(mesh, 0);
    const TexturedScene scene{GeometryOf(shape), level.data.LevelPalette, level.textures};
    DrawTextured(scene, ViewSettings{0, angleY, 0, distance}, kArea, faces, canvas);
    return canvas.Picture();
  }
  PictureCanvas canvas;
  FaceList faces;
};

Color ColorOf(uint16_t texel16) {
  const Texel t = ConvertPage16(std::vector<uint8_t>{static_cast<uint8_t>(texel16 & 0xFF),
                                                     static_cast<uint8_t>(texel16 >> 8)})[0];
  return PackColor(static_cast<uint8_t>(t >> 16), static_cast<uint8_t>(t >> 8),
                   static_cast<uint8_t>(t));
}

// A square of side 2 × half in the plane z, its corners clockwise on the screen.
void AddSquare(CurrentMesh& mesh, FaceKind kind, int16_t half, int16_t z, int16_t surface,
               int16_t x = 0) {
  const int16_t a = AddVertex(mesh, static_cast<int16_t>(x - half), static_cast<int16_t>(-half), z);
  const int16_t b = AddVertex(mesh, static_cast<int16_t>(x + half), static_cast<int16_t>(-half), z);
  const int16_t c = AddVertex(mesh, static_cast<int16_t>(x + half), half, z);
  const int16_t d = AddVertex(mesh, static_cast<int16_t>(x - half), half, z);
  AddFace(mesh, kind, {a, b, c, d}, surface);
}

const uint16_t kLight = build::Texel16(31, 31, 0);  // yellow
const uint16_t kDark = build::Texel16(0, 0, 31);    // blue

TEST(TexturedPicture, ACheckerboardShowsEachTexelWhereTheMappingPutsIt) {
  // A square of 128 model units at distance 256 is 128 pixels wide; a piece
  // of 16 × 16 texels puts every texel on 8 × 8 pixels (16 × 16 device pixels
  // at a ratio of 2), from (280, 90) on, each in its own colour.
  const TexturedLevel level([](int u, int v) { return (u + v) % 2 ? kDark : kLight; },
                            {build::Piece(0, 0, 0, 16, 16)});
  CurrentMesh mesh;
  AddSquare(mesh, kRect1, 64, 0, 0);
  for (int ratio : {1, 2}) {
    SCOPED_TRACE(ratio);
    Drawing drawing(ratio);
    const QImage& image = drawing.Draw(mesh, level, 256);
    ASSERT_EQ(image.width(), 689 * ratio);
    auto texel = [](int u, int v) { return ColorOf((u + v) % 2 ? kDark : kLight); };
    const int left = 280 * ratio, top = 90 * ratio, size = 8 * ratio;
    for (int i = 0; i < 16; ++i) {
      for (int along : {0, size - 1}) {  // the first and the last pixel of each texel
        EXPECT_TRUE(PixelIs(image, left + size * i + along, top + size * 5 + 3, texel(i, 5)));
        EXPECT_TRUE(PixelIs(image, left + size * 11 + 3, top + size * i + along, texel(11, i)));
      }
    }
    for (Point outside : {Point{left - 1, top + 40}, Point{left + 16 * size, top + 40},
                          Point{left + 40, top - 1}, Point{left + 40, top + 16 * size}}) {
      EXPECT_TRUE(PixelIs(image, outside.x, outside.y, kShapeGrey));
    }
    SaveIfFailed(image, "ratio" + std::to_string(ratio));
  }
}

TEST(TexturedPicture, ASteeplyTiltedQuadHasItsTexelEdgesWherePerspectivePutsThem) {
  // Eight stripes, red and blue, on a quadrilateral running from depth 150
  // to 450, leaning back (stripes across it, the far edge below) or turned
  // sideways (stripes down it, the far edge to the right): stripe k starts
  // where the model point of its edge projects, far from where an affine
  // mapping would put it.
  const uint16_t red = build::Texel16(31, 0, 0), blue = build::Texel16(0, 0, 31);
  for (bool sideways : {false, true}) {
    SCOPED_TRACE(sideways ? "turned sideways" : "leaning back");
    const TexturedLevel level([&](int u, int v) { return (sideways ? u : v) % 2 ? blue : red; },
                              {build::Piece(0, 0, 0, 8, 8)});
    // Model corners by (along, across): along runs from near to far.
    auto corner = [&](int16_t along, int16_t across, int16_t z) {
      return sideways ? std::array<int16_t, 3>{along, across, z}
                      : std::array<int16_t, 3>{across, along, z};
    };
    CurrentMesh mesh;
    std::array<int16_t, 4> v{};
    const std::array<std::array<int16_t, 3>, 4> corners = {
        corner(-60, -50, -150), corner(-60, 50, -150), corner(60, 50, 150), corner(60, -50, 150)};
    for (size_t i = 0; i < 4; ++i) {
      v[i] = AddVertex(mesh, corners[i][0], corners[i][1], corners[i][2]);
    }
    // Clockwise on the screen, the piece's top left corner at the near edge.
    if (sideways) {
      AddFace(mesh, kRect1, {v[0], v[3], v[2], v[1]}, 0);
    } else {
      AddFace(mesh, kRect1, {v[0], v[1], v[2], v[3]}, 0);
    }
    Drawing drawing;
    const QImage& image = drawing.Draw(mesh, level, 300);

    auto edge = [&](int k) {  // where stripe k starts on the screen, along
      const double along = -60 + 120.0 * k / 8, depth = -150 + 300.0 * k / 8 + 300;
      return (sideways ? kCentreX : kCentreY) + 256 * along / depth;
    };
    auto pixel = [&](int along, int across) {
      return sideways ? PixelColor(image, along, across) : PixelColor(image, across, along);
    };
    const int middle = sideways ? kCentreY : kCentreX;
    double farthestFromAffine = 0;
    for (int k = 1; k < 8; ++k) {
      SCOPED_TRACE(k);
      const double affine = edge(0) + (edge(8) - edge(0)) * k / 8;
      farthestFromAffine = std::max(farthestFromAffine, std::fabs(affine - edge(k)));
      // Pixels whose centres lie a pixel or more beyond and before the edge.
      const int beyond = static_cast<int>(std::ceil(edge(k) + 0.5));
      const int before = static_cast<int>(std::floor(edge(k) - 1.5));
      const bool redBeyond = k % 2 == 0;
      for (int across : {middle - 20, middle, middle + 20}) {
        const Color after = pixel(beyond, across), ahead = pixel(before, across);
        EXPECT_EQ((after & 0xFF) != 0, redBeyond) << beyond << ", " << across;
        EXPECT_EQ((after & 0xFF0000) != 0, !redBeyond) << beyond << ", " << across;
        EXPECT_EQ((ahead & 0xFF) != 0, !redBeyond) << before << ", " << across;
        EXPECT_EQ((ahead & 0xFF0000) != 0, redBeyond) << before << ", " << across;
      }
    }
    EXPECT_GT(farthestFromAffine, 20);
    SaveIfFailed(image, sideways ? "sideways" : "back");
  }
}

TEST(TexturedPicture, TransparentTexelsOfASeeThroughPieceShowTheFaceBehind) {
  // In front, a piece of two texels, its left one transparent red and its
  // right one opaque green; behind it, a larger face in palette colour 9.
  const uint16_t clear = build::Texel16(31, 0, 0, false), green = build::Texel16(0, 31, 0);
  struct Case {
    uint16_t attribute;
    bool seeThrough;
  } cases[] = {{1, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    const TexturedLevel level([&](int u, int) { return u == 0 ? clear : green; },
                              {build::Piece(0, 0, 0, 2, 1, c.attribute)});
    CurrentMesh mesh;
    AddSquare(mesh, kRect2, 100, 50, 9);  // ±84 pixels
    AddSquare(mesh, kRect1, 40, -50, 0);  // ±50 pixels
    Drawing drawing;
    const QImage& image = drawing.Draw(mesh, level, 256);
    const PaletteEntry& behind = level.data.LevelPalette[9];
    const Color back = PackColor(behind.red, behind.green, behind.blue);
    EXPECT_TRUE(PixelIs(image, kCentreX - 25, kCentreY, c.seeThrough ? back : ColorOf(clear)));
    EXPECT_TRUE(PixelIs(image, kCentreX + 25, kCentreY, ColorOf(green)));
    EXPECT_TRUE(PixelIs(image, kCentreX + 65, kCentreY, back));
    EXPECT_TRUE(PixelIs(image, kCentreX + 90, kCentreY, kShapeGrey));
    SaveIfFailed(image, "attribute" + std::to_string(c.attribute));
  }
}

TEST(TexturedPicture, AnAdditivePieceAddsItsColourOnceOnEveryPixelOfItsFaces) {
  // Sixteen additive quadrilaterals in a 4 × 4 grid sharing their edges, in
  // front of a face of palette colour 9: every pixel they cover, along the
  // shared edges and the diagonals too, is the face's colour plus the
  // texel's once (a little less off the axis, where the light falls on the
  // small faces at a slant), never twice and never not at all.
  const uint16_t add = build::Texel16(4, 2, 1);  // (33, 16, 8)
  const TexturedLevel level([&](int, int) { return add; }, {build::Piece(0, 0, 0, 4, 4, 2)});
  CurrentMesh mesh;
  AddSquare(mesh, kRect2, 100, 50, 9);
  std::array<std::array<int16_t, 5>, 5> grid;
  for (int j = 0; j <= 4; ++j) {
    for (int i = 0; i <= 4; ++i) {
      grid[j][i] = AddVertex(mesh, static_cast<int16_t>(-40 + 20 * i),
                             static_cast<int16_t>(-40 + 20 * j), -50);
    }
  }
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      AddFace(mesh, kRect1, {grid[j][i], grid[j][i + 1], grid[j + 1][i + 1], grid[j + 1][i]}, 0);
    }
  }
  Drawing drawing;
  const QImage& image = drawing.Draw(mesh, level, 256);
  const PaletteEntry& behind = level.data.LevelPalette[9];
  const Color back = PackColor(behind.red, behind.green, behind.blue);
  const Color added = ColorOf(add);
  // The grid covers ±40 × 256 / 206 ≈ ±49.7 pixels around the centre.
  int wrong = 0;
  for (int y = kCentreY - 49; y < kCentreY + 49; ++y) {
    for (int x = kCentreX - 49; x < kCentreX + 49; ++x) {
      const Color pixel = PixelColor(image, x, y);
      bool once = true;
      for (int shift : {0, 8, 16}) {
        const int more =
            static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((back >> shift) & 0xFF);
        const int texel = static_cast<int>((added >> shift) & 0xFF);
        once &= more >= texel - 2 && more <= texel;
      }
      if (!once && wrong++ < 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << testing::HexColor(pixel)
                      << "; behind it is " << testing::HexColor(back) << ", the texel adds "
                      << testing::HexColor(added);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  // The face behind keeps its colour outside the grid; the grid's middle,
  // where the light falls straight on, adds the texel's colour exactly.
  EXPECT_TRUE(PixelIs(image, kCentreX + 60, kCentreY, back));
  EXPECT_TRUE(PixelIs(image, kCentreX, kCentreY, back + added));
  SaveIfFailed(image);
}

TEST(TexturedPicture, ALightAtTheEyeShadesEachFaceByHowItFacesTheEye) {
  // A coloured square turned about y: facing the eye it keeps its colour;
  // at 60° (cosine 1/2) it keeps 80 %, at 75° 70 %; textured faces alike.
  const TexturedLevel level([](int, int) { return build::Texel16(31, 16, 8); },
                            {build::Piece(0, 0, 0, 1, 1)});
  struct Case {
    int32_t angle;
    int32_t kept;  // 256ths
  } cases[] = {{0, 256}, {60, 205}, {75, 180}};
  for (FaceKind kind : {kRect2, kRect1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << KindName(kind) << " at " << c.angle << "°");
      CurrentMesh mesh;
      AddSquare(mesh, kind, 40, 0, kind == kRect2 ? 200 : 0);
      Drawing drawing;
      const QImage& image = drawing.Draw(mesh, level, 256, c.angle);
      const PaletteEntry& entry = level.data.LevelPalette[200];
      const Color full = kind == kRect2 ? PackColor(entry.red, entry.green, entry.blue)
                                        : ColorOf(build::Texel16(31, 16, 8));
      auto channel = [&](int shift) { return (((full >> shift) & 0xFF) * c.kept) >> 8; };
      EXPECT_TRUE(
          PixelIs(image, kCentreX, kCentreY, channel(0) | channel(8) << 8 | channel(16) << 16));
      SaveIfFailed(image);
    }
  }
}

}  // namespace
}  // namespace facetwell
