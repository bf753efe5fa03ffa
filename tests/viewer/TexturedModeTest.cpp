// The textured mode in the handler chain, without a window: each version's
// own pages on the screen, what is read and when, damaged textures named
// once the other faces are painted, and a level whose file vanished or
// changed drawn as the 3D view draws it.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <functional>

#include "base/ByteSource.h"
#include "base/Errors.h"
#include "level/Objects.h"
#include "paint/PictureCanvas.h"
#include "render/View3D.h"
#include "tests/support/CountingOrigin.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ImageCheck.h"
#include "tests/support/ObjectLevel.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestMesh.h"
#include "tools/CompressedLevelBuilder.h"
#include "tools/LevelBuilder.h"
#include "tools/TexturePieces.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"
#include "viewer/Thumbnails.h"

namespace facetwell {
namespace {

using testing::AddFace;
using testing::AddVertex;
using testing::CountingOrigin;
using testing::SaveIfFailed;
using testing::TempDir;

// At distance 256 each square below is 80 pixels wide, centred 60 pixels
// left or right of the area's centre (344, 202 in client coordinates).
constexpr Point kLeft{284, 202}, kRight{404, 202}, kCentre{344, 202};

// A square of 80 model units, its corners clockwise on the screen, centred at x.
void AddSquare(CurrentMesh& mesh, FaceKind kind, int16_t x, int16_t surface) {
  const int16_t a = AddVertex(mesh, static_cast<int16_t>(x - 40), -40, 0);
  const int16_t b = AddVertex(mesh, static_cast<int16_t>(x + 40), -40, 0);
  const int16_t c = AddVertex(mesh, static_cast<int16_t>(x + 40), 40, 0);
  const int16_t d = AddVertex(mesh, static_cast<int16_t>(x - 40), 40, 0);
  AddFace(mesh, kind, {a, b, c, d}, surface);
}

// Meshes whose textured squares show `surfaces`: one at the centre, two to
// the left and right of it.
CurrentMesh Squares(std::vector<int16_t> surfaces) {
  CurrentMesh mesh;
  if (surfaces.size() == 1) {
    AddSquare(mesh, kRect1, 0, surfaces[0]);
  } else {
    AddSquare(mesh, kRect1, -60, surfaces[0]);
    AddSquare(mesh, kRect1, 60, surfaces[1]);
  }
  return mesh;
}

std::vector<uint8_t> MeshData(const std::vector<CurrentMesh>& meshes,
                              std::vector<int32_t>& pointers) {
  std::vector<std::vector<uint8_t>> records;
  records.reserve(meshes.size());
  for (const CurrentMesh& mesh : meshes)
    records.push_back(build::BuildRecord(testing::RecordOf(mesh)));
  return build::JoinRecords(records, &pointers);
}

// Page p of every level here: all one 16-bit texel, and all palette index
// 20 + p in the 8-bit pages.
uint16_t PageTexel(int p) { return build::Texel16(3 + 10 * p, 20, 28 - 9 * p); }

build::Level Level(int32_t version, const std::vector<CurrentMesh>& meshes,
                   std::vector<build::ObjectTexture> pieces, int pages = 2) {
  std::vector<uint8_t> pages8, pages16;
  for (int p = 0; p < pages; ++p) {
    const auto eight = build::Page8([p](int, int) { return static_cast<uint8_t>(20 + p); });
    const auto sixteen = build::Page16([p](int, int) { return PageTexel(p); });
    pages8.insert(pages8.end(), eight.begin(), eight.end());
    if (version != 32) pages16.insert(pages16.end(), sixteen.begin(), sixteen.end());
  }
  std::vector<int32_t> pointers;
  std::vector<uint8_t> data = MeshData(meshes, pointers);
  return build::TexturedLevel(version, pages, std::move(pages8), std::move(pages16),
                              std::move(pieces), std::move(data), std::move(pointers));
}

// The handler chain over plain controls, drawing into a picture.
struct Viewer {
  Viewer() : canvas([this] { return controls.shape; }), controls(canvas), form(controls) {
    controls.distance = 256;
    controls.viewMode = ViewMode::kTextured;
  }
  // File/Open of `bytes`; gives the error it raised, if any.
  std::optional<RunError> Open(std::shared_ptr<const ByteOrigin> origin) {
    return Run([&] { form.OpenLevel("level.tr2", origin); });
  }
  std::optional<RunError> Open(const std::vector<uint8_t>& bytes) {
    return Open(std::make_shared<MemoryOrigin>(bytes));
  }
  std::optional<RunError> Run(const std::function<void()>& handler) { return ErrorOf(handler); }
  Color Palette(int index) const {
    const PaletteEntry& e = form.state().level.LevelPalette[static_cast<size_t>(index)];
    return PackColor(e.red, e.green, e.blue);
  }
  // The squares off the axis catch the light at the eye a little aslant.
  ::testing::AssertionResult At(Point client, Color expected) {
    return testing::ClientPixelNear(canvas.Picture(), controls.shape, client, expected, 4);
  }

  PictureCanvas canvas;
  HeadlessControls controls;
  MainForm form;
};

Color ColorOf16(uint16_t texel) {
  const Texel t = ConvertPage16(std::vector<uint8_t>{static_cast<uint8_t>(texel & 0xFF),
                                                     static_cast<uint8_t>(texel >> 8)})[0];
  return PackColor(static_cast<uint8_t>(t >> 16), static_cast<uint8_t>(t >> 8),
                   static_cast<uint8_t>(t));
}

TEST(TexturedMode, EachVersionShowsItsOwnPages) {
  // PHD/TUB pages are palette indices; TR2 and TR3 levels show their 16-bit
  // pages, whose colours differ here from those of their 8-bit pages.
  for (int32_t version : {32, 45, 0x38}) {
    SCOPED_TRACE(version);
    Viewer viewer;
    ASSERT_FALSE(viewer.Open(build::BuildLevel(Level(
        version, {Squares({0, 1})}, {build::Piece(0, 0, 0, 8, 8), build::Piece(1, 0, 0, 8, 8)}))));
    for (int p = 0; p < 2; ++p) {
      const Color expected = version == 32 ? viewer.Palette(20 + p) : ColorOf16(PageTexel(p));
      EXPECT_NE(expected, version == 32 ? ColorOf16(PageTexel(p)) : viewer.Palette(20 + p));
      EXPECT_TRUE(viewer.At(p == 0 ? kLeft : kRight, expected)) << "page " << p;
    }
    SaveIfFailed(viewer.canvas.Picture(), std::to_string(version));
  }
}

// A TR4 or TRC level of the two squares of Squares({0, 1}), its faces
// selecting their pieces by `surfaces`, on 32-bit pages of one colour each.
std::vector<uint8_t> CompressedSquares(bool trc, std::array<uint16_t, 2> surfaces,
                                       std::vector<build::ObjectTexture> pieces,
                                       std::array<uint32_t, 2> colours,
                                       build::CompressedLayout* layout = nullptr) {
  build::CompressedRecord record;
  for (const int x : {-60, 60}) {
    record.vertices.push_back({static_cast<int16_t>(x - 40), -40, 0});
    record.vertices.push_back({static_cast<int16_t>(x + 40), -40, 0});
    record.vertices.push_back({static_cast<int16_t>(x + 40), 40, 0});
    record.vertices.push_back({static_cast<int16_t>(x - 40), 40, 0});
  }
  record.rect1 = {{0, 1, 2, 3, surfaces[0], 0}, {4, 5, 6, 7, surfaces[1], 0}};
  build::CompressedLevel level;
  level.trc = trc;
  level.pageCounts = {1, 1, 0};
  for (const uint32_t colour : colours) {
    for (int texel = 0; texel < kPageTexels; ++texel) {
      for (int shift = 0; shift < 32; shift += 8) {
        level.pages32.push_back(static_cast<uint8_t>(colour >> shift));  // B, G, R, A
      }
    }
  }
  build::CompressedTail tail;
  tail.objectTextures = std::move(pieces);
  return testing::OneMeshCompressedLevel(std::move(level), record, tail, layout);
}

TEST(TexturedMode, Tr4AndTrcLevelsShowTheir32BitPages) {
  // A TR4 triangle piece marks its page word's bit 15; a TRC level takes the
  // texture index from the low 14 bits of the surface.
  const std::array<uint32_t, 2> colours = {0xFF2080C0, 0xFFC04010};
  for (const bool trc : {false, true}) {
    SCOPED_TRACE(trc ? "TRC" : "TR4");
    build::ObjectTexture second = build::Piece(1, 0, 0, 8, 8);
    second.page |= 0x8000;
    const std::array<uint16_t, 2> surfaces = {0, static_cast<uint16_t>(trc ? 0x4001 : 1)};
    Viewer viewer;
    const auto error = viewer.Open(
        CompressedSquares(trc, surfaces, {build::Piece(0, 0, 0, 8, 8), second}, colours));
    ASSERT_FALSE(error) << error->what();
    for (size_t p = 0; p < 2; ++p) {
      const uint32_t c = colours[p];
      EXPECT_TRUE(viewer.At(p == 0 ? kLeft : kRight,
                            PackColor(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                      static_cast<uint8_t>(c))))
          << "page " << p;
    }
    EXPECT_EQ(viewer.form.state().textures.PagesRead(), 2);
    SaveIfFailed(viewer.canvas.Picture(), trc ? "trc" : "tr4");
  }
}

TEST(TexturedMode, TheAlphaOf32BitTexelsCountsOnlyOnSeeThroughAndAdditivePieces) {
  // Level tools write alpha 0 into opaque pieces of some levels: the game
  // shows those texels on a face of attribute 0 in their colour, and lets
  // them through only on a see-through or additive face. Both pages here
  // are all alpha 0: the left square's piece is opaque, the right one's not.
  const std::array<uint32_t, 2> colours = {0x002080C0, 0x00C04010};
  for (const bool trc : {false, true}) {
    for (const uint16_t attribute : {1, 2}) {
      SCOPED_TRACE(Cat(trc ? "TRC" : "TR4", ", attribute ", attribute));
      Viewer viewer;
      const auto error = viewer.Open(CompressedSquares(
          trc, {0, 1}, {build::Piece(0, 0, 0, 8, 8, 0), build::Piece(1, 0, 0, 8, 8, attribute)},
          colours));
      ASSERT_FALSE(error) << error->what();
      EXPECT_TRUE(viewer.At(kLeft, PackColor(0x20, 0x80, 0xC0)));
      EXPECT_TRUE(viewer.At(kRight, kShapeGrey));
      SaveIfFailed(viewer.canvas.Picture(), Cat(trc ? "trc" : "tr4", attribute));

      // The browser's thumbnail shows the left square's blue and nothing of
      // the right one's orange.
      LevelTextures textures;
      ThumbnailRenderer thumbnails(viewer.form.state().level, textures);
      const ShapeBounds cell{0, 0, 96, 96};
      PictureCanvas thumbnail([&] { return cell; });
      EXPECT_FALSE(thumbnails.DrawMesh(0, ViewMode::kTextured, cell, thumbnail).error);
      int blue = 0, orange = 0;
      const QImage& picture = thumbnail.Picture();
      for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
          const QColor pixel = picture.pixelColor(x, y);
          blue += pixel.blue() > pixel.green() && pixel.green() > pixel.red() ? 1 : 0;
          orange += pixel.red() > pixel.green() && pixel.green() > pixel.blue() ? 1 : 0;
        }
      }
      EXPECT_GT(blue, 100);
      EXPECT_EQ(orange, 0);
      SaveIfFailed(picture, Cat("thumbnail-", trc ? "trc" : "tr4", attribute));
    }
  }
}

TEST(TexturedMode, ADamagedPageChunkIsNamedAndTheFacesAreWhite) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&, const build::CompressedLayout&)> damage;
    std::string says;
  } cases[] = {
      {"a size that is not its pages'",
       [](auto& bytes, auto& at) { build::PutI32(bytes, at.pages32, 3 * kPage32Bytes); },
       "declares 786432 unpacked bytes, but its 2 pages take 524288"},
      {"a damaged stream", [](auto& bytes, auto& at) { bytes[at.pages32 + 8] ^= 0xFF; },
       "the 32-bit page chunk of level.tr2 (header at offset 10) is not a valid zlib stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build::CompressedLayout layout;
    std::vector<uint8_t> bytes =
        CompressedSquares(false, {0, 1}, {build::Piece(0, 0, 0, 8, 8), build::Piece(1, 0, 0, 8, 8)},
                          {0xFF102030, 0xFF405060}, &layout);
    c.damage(bytes, layout);
    Viewer viewer;
    const auto error = viewer.Open(bytes);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), ErrorKind::File);
    EXPECT_NE(error->detail().find(c.says), std::string::npos) << error->detail();
    EXPECT_TRUE(viewer.At(kLeft, kWhite));
    EXPECT_TRUE(viewer.At(kRight, kWhite));
  }
}

TEST(TexturedMode, TexturesAreReadWhenTheModeFirstNeedsThemEachPageOnce) {
  // Mesh 0 shows page 0, mesh 1 page 1.
  const std::vector<uint8_t> bytes =
      build::BuildLevel(Level(45, {Squares({0}), Squares({1})},
                              {build::Piece(0, 0, 0, 8, 8), build::Piece(1, 0, 0, 8, 8)}));
  const auto origin = std::make_shared<CountingOrigin>(std::make_shared<MemoryOrigin>(bytes));
  const int64_t fileOpen = [&] {
    origin->Reset();
    // The reader, then the object list (the rooms are read when first needed).
    const LevelRead read =
        ReadLevel("level.tr2", origin, [](const std::string&, int32_t) { return 0; });
    ReadObjects(read.level);
    return origin->count().bytes;
  }();
  Viewer viewer;
  auto reads = [&](const std::function<void()>& handler) {
    origin->Reset();
    const auto error = viewer.Run(handler);
    EXPECT_FALSE(error) << error->what();
    return origin->count().bytes;
  };
  const int64_t counts = int64_t{9} * 4, records = int64_t{2} * kObjectTextureBytes;
  // File/Open and the two other modes read what the reader and the object list read.
  for (const ViewMode mode : {ViewMode::kThreeSides, ViewMode::k3D}) {
    viewer.controls.viewMode = mode;
    EXPECT_EQ(reads([&] { viewer.form.OpenLevel("level.tr2", origin); }), fileOpen)
        << static_cast<int>(mode);
  }
  viewer.controls.viewMode = ViewMode::kTextured;
  EXPECT_EQ(reads([&] { viewer.form.Draw3D(); }), counts + records + kPage16Bytes);
  viewer.controls.angles = {30, 20, 10};
  viewer.controls.distance = 300;
  EXPECT_EQ(reads([&] { viewer.form.Draw3D(); }), 0);
  viewer.controls.meshSelected = 1;
  EXPECT_EQ(reads([&] { viewer.form.ShowSelectedMesh(); }), kPage16Bytes);
  viewer.controls.meshSelected = 0;
  EXPECT_EQ(reads([&] { viewer.form.ShowSelectedMesh(); }), 0);
  // A level opened anew starts without textures.
  EXPECT_EQ(reads([&] { viewer.form.OpenLevel("level.tr2", origin); }),
            fileOpen + counts + records + kPage16Bytes);
}

TEST(TexturedMode, DamagedTexturesAreNamedOnceTheOtherFacesArePainted) {
  // Two squares, the left one showing piece 0, the right one what each case
  // damages; the error names the mesh, the face and the value, and the level
  // stays open with everything read before.
  struct Case {
    const char* name;
    int16_t rightSurface;
    uint16_t secondPage;
    std::function<void(std::vector<uint8_t>&, const build::Layout&)> damage;
    ErrorKind kind;
    std::string says;
    bool leftTextured;
  } cases[] = {
      {"an index past the count", 7, 1, nullptr, ErrorKind::Range,
       "mesh 0, rect1 face 2: object texture 7 lies past the 2 object textures of level.tr2 (0 to "
       "1)",
       true},
      {"a page past the page count", 1, 4, nullptr, ErrorKind::Range,
       "mesh 0, rect1 face 2: object texture 1 uses texture page 4, but level.tr2 has 2 texture "
       "pages (0 to 1)",
       true},
      {"object textures past the file's end", 1, 1,
       [](std::vector<uint8_t>& file, const build::Layout& at) {
         build::PutI32(file, at.tail.objectTextures, 40000);
       },
       ErrorKind::File, "the object textures of level.tr2 (40000 × 20 bytes", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentMesh mesh = Squares({0, c.rightSurface});
    AddSquare(mesh, kRect2, 0, 9);  // a coloured face in the middle, behind nothing
    build::Layout layout;
    std::vector<uint8_t> bytes = build::BuildLevel(
        Level(45, {mesh}, {build::Piece(0, 0, 0, 8, 8), build::Piece(c.secondPage, 0, 0, 8, 8)}),
        &layout);
    if (c.damage) c.damage(bytes, layout);
    const auto origin = std::make_shared<CountingOrigin>(std::make_shared<MemoryOrigin>(bytes));
    Viewer viewer;
    const auto error = viewer.Open(origin);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), c.kind);
    EXPECT_NE(error->detail().find(c.says), std::string::npos)
        << error->detail() << "\nlacks: " << c.says;
    if (!c.leftTextured) {
      // The section every face shares is named once, as the section: no face, no count.
      EXPECT_EQ(error->detail().rfind(c.says, 0), 0u) << error->detail();
      EXPECT_TRUE(error->detail().ends_with("; textured faces show white")) << error->detail();
    }
    EXPECT_TRUE(viewer.At(kLeft, c.leftTextured ? ColorOf16(PageTexel(0)) : kWhite));
    EXPECT_TRUE(viewer.At(kRight, kWhite));
    EXPECT_TRUE(viewer.At(kCentre, viewer.Palette(9)));
    // The level stays as it was read; drawing again reads nothing and says the same.
    EXPECT_EQ(viewer.controls.pointerCount, "Meshpointer: 1");
    EXPECT_EQ(viewer.form.state().level.MeshDataBuffer.size(),
              layout.pointerCount - layout.meshData);
    origin->Reset();
    const auto again = viewer.Run([&] { viewer.form.Draw3D(); });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->detail(), error->detail());
    EXPECT_EQ(origin->count().reads, 0);
    SaveIfFailed(viewer.canvas.Picture());
  }
}

TEST(TexturedMode, AFileThatVanishedOrChangedIsDrawnAsThe3DViewDrawsIt) {
  const std::vector<uint8_t> bytes = build::BuildLevel(
      Level(45, {Squares({0, 1})}, {build::Piece(0, 0, 0, 8, 8), build::Piece(1, 0, 0, 8, 8)}));
  struct Case {
    const char* name;
    std::function<void(const std::string&)> change;
    std::string says;
  } cases[] = {
      {"vanished", [](const std::string& path) { std::filesystem::remove(path); }, "cannot open "},
      {"cut short", [](const std::string& path) { std::filesystem::resize_file(path, 5000); },
       "changed since it was opened: it had " + std::to_string(bytes.size()) +
           " bytes and now has 5000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.Write("level.tr2", bytes);
    Viewer viewer;
    viewer.controls.viewMode = ViewMode::k3D;
    ASSERT_FALSE(viewer.Run([&] { viewer.form.OpenLevel(path); }));
    const QImage view3D = viewer.canvas.Picture().copy();
    c.change(path);
    viewer.controls.viewMode = ViewMode::kTextured;
    const auto error = viewer.Run([&] { viewer.form.Draw3D(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), ErrorKind::File);
    EXPECT_NE(error->detail().find(c.says), std::string::npos) << error->detail();
    EXPECT_EQ(viewer.canvas.Picture(), view3D);
    // The mesh and the level stay; the next mesh, the next redraw try again.
    EXPECT_EQ(viewer.controls.meshItems.size(), 1u);
    EXPECT_TRUE(viewer.Run([&] { viewer.form.Draw3D(); }));
    SaveIfFailed(viewer.canvas.Picture());
  }
}

}  // namespace
}  // namespace facetwell

namespace facetwell {
namespace {

// View › "Animate textures" on a level whose one range steps pieces 0 and 1:
// each square shows the other's page after one step, its own after two, and
// its own again once the animation is off.
TEST(TexturedMode, AnimatedTexturesStepTheFacesOfARange) {
  build::Level level =
      Level(45, {Squares({0, 1})}, {build::Piece(0, 0, 0, 8, 8), build::Piece(1, 0, 0, 8, 8)});
  ASSERT_TRUE(level.tail.has_value());
  level.tail->animatedTextures = {1, 1, 0, 1};  // one range: pieces 0 and 1
  Viewer viewer;
  ASSERT_FALSE(viewer.Open(build::BuildLevel(level)));
  const Color first = ColorOf16(PageTexel(0)), second = ColorOf16(PageTexel(1));
  ASSERT_TRUE(viewer.At(kLeft, first));
  viewer.form.SetAnimateTextures(true);
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(viewer.form.TextureStep(), step);
    EXPECT_TRUE(viewer.At(kLeft, step % 2 == 0 ? first : second));
    EXPECT_TRUE(viewer.At(kRight, step % 2 == 0 ? second : first));
    viewer.form.StepTextures();
  }
  viewer.form.SetAnimateTextures(false);
  viewer.form.StepTextures();  // does nothing while off
  EXPECT_EQ(viewer.form.TextureStep(), 0);
  EXPECT_TRUE(viewer.At(kLeft, first));
  EXPECT_TRUE(viewer.At(kRight, second));
}

}  // namespace
}  // namespace facetwell
