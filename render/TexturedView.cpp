#include "render/TexturedView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/Errors.h"
#include "level/LevelLayout.h"
#include "render/DrawRules.h"
#include "render/PaintOrder.h"
#include "render/PaintThreads.h"
#include "render/Picking.h"
#include "render/Rasterizer.h"
#include "render/SpriteStand.h"
#include "render/TextureSteps.h"

namespace facetwell {

namespace {

constexpr double kEdgeOnLight = 0.6;

// The one message for the textured faces whose textures cannot be had, as the error to raise once
// the picture is painted; the words are the textures' own (LevelTextures::MissingProblem), which
// the exports use too.
std::optional<RunError> FirstTextureProblem(const TexturedScene& scene) {
  std::vector<uint16_t> surfaces;
  std::vector<const ObjectFace*> faces;
  for (const ObjectFace& face : scene.geometry.faces) {
    if (!IsTextured(face.kind)) continue;
    surfaces.push_back(ShownTexture(scene.textureSteps, TextureIndex(face.surface)));
    faces.push_back(&face);
  }
  const auto missing = scene.textures.MissingProblem(
      surfaces, {}, [&](size_t k) { return FaceName(scene.geometry, *faces[k]); });
  if (!missing) return std::nullopt;
  return missing->message;
}

Pixel PalettePixel(const Palette& palette, int16_t surface) {
  const PaletteEntry& entry = palette[ColourIndex(surface)];
  return PixelOf(PackColor(entry.red, entry.green, entry.blue));
}

TexelBlend BlendOf(uint16_t attribute) {
  if (attribute == 0) return TexelBlend::kOpaque;
  if (attribute == 2) return TexelBlend::kAdditive;
  return TexelBlend::kSeeThrough;
}

}  // namespace

std::vector<int> SpritePages(const Geometry& geometry) {
  std::vector<int> pages;
  for (const PlacedSprite& sprite : geometry.sprites) pages.push_back(sprite.texture.page);
  std::sort(pages.begin(), pages.end());
  pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
  return pages;
}

std::vector<uint16_t> TextureIndices(const Geometry& geometry, std::span<const uint16_t> steps) {
  std::vector<uint16_t> indices;
  for (const ObjectFace& face : geometry.faces) {
    if (IsTextured(face.kind)) indices.push_back(ShownTexture(steps, TextureIndex(face.surface)));
  }
  return indices;
}

int32_t FaceShade(const std::array<const ViewVertex*, 4>& corner, int corners) {
  struct Vec {
    double x, y, z;
  };
  auto at = [&](int k) {
    const ViewVertex& v = *corner[static_cast<size_t>(k)];
    return Vec{v.vx, v.vy, v.vz};
  };
  auto minus = [](Vec a, Vec b) { return Vec{a.x - b.x, a.y - b.y, a.z - b.z}; };
  auto cross = [](Vec a, Vec b) {
    return Vec{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  auto dot = [](Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  // A quadrilateral's normal from its diagonals, so that all four corners count.
  const Vec normal = corners == 4 ? cross(minus(at(2), at(0)), minus(at(3), at(1)))
                                  : cross(minus(at(1), at(0)), minus(at(2), at(0)));
  Vec middle{0, 0, 0};
  for (int k = 0; k < corners; ++k) {
    const Vec v = at(k);
    middle = {middle.x + v.x / corners, middle.y + v.y / corners, middle.z + v.z / corners};
  }
  const double lengths = std::sqrt(dot(normal, normal) * dot(middle, middle));
  const double facing = lengths > 0 ? std::min(1.0, std::fabs(dot(normal, middle)) / lengths) : 1.0;
  return static_cast<int32_t>(std::lround(256 * (kEdgeOnLight + (1 - kEdgeOnLight) * facing)));
}

namespace {

// How much of a glowing look's colour is added to what lies behind it.
constexpr float kGlowStrength = 0.55f;

// A page of white texels, which a glowing look's light colours.
const Texel* WhitePage() {
  static const std::vector<Texel> kPage(kPageTexels, 0xFFFFFFFFu);
  return kPage.data();
}

// The depth buffer of the scenes painted on this thread, kept between
// pictures so that its memory is not taken again each time; the painters
// clear the rows they paint.
DepthBuffer& SceneDepth(const PixelView& view) {
  thread_local DepthBuffer depth;
  depth.Size(view.width, view.height);
  return depth;
}

// Faces covering at least this many pixels in all are painted by as many
// threads as the program has cores (PaintThreads::Cores, up to kMostPainters), each taking its
// share of the rows; fewer are painted by one, as their painting is over
// about when a second thread would have started.
constexpr int64_t kSharedPaintPixels = 250000;
constexpr int32_t kMostPainters = 4;

// About how many pixels the faces cover, overlaps counted: the area of each
// within the picture (its corners held to the picture's edges).
int64_t PixelsCovered(const FaceList& faces, const ShapeBounds& shape) {
  double covered = 0;
  for (int position = 1; position <= faces.count(); ++position) {
    const FaceEntry& entry = faces[position];
    const int corners = CornerCount(entry.kind);
    std::array<double, 4> x{}, y{};
    for (int k = 1; k <= corners; ++k) {
      x[static_cast<size_t>(k - 1)] =
          std::clamp<double>(CornerX(entry, k) - static_cast<double>(shape.left), 0, shape.width);
      y[static_cast<size_t>(k - 1)] =
          std::clamp<double>(CornerY(entry, k) - static_cast<double>(shape.top), 0, shape.height);
    }
    double twice = 0;
    for (int k = 0; k < corners; ++k) {
      const auto a = static_cast<size_t>(k), b = static_cast<size_t>((k + 1) % corners);
      twice += x[a] * y[b] - x[b] * y[a];
    }
    covered += std::fabs(twice) / 2;
  }
  return static_cast<int64_t>(covered);
}

int32_t Painters(const FaceList& faces, const ShapeBounds& shape, const PixelView& view) {
  const int64_t pixels = PixelsCovered(faces, shape);
  if (static_cast<double>(pixels) * view.ratio * view.ratio < kSharedPaintPixels) return 1;
  return std::clamp(PaintThreads::Cores(), 1, kMostPainters);
}

// A corner of a face as the painting takes it: its place in view space, the
// texel it shows and its light, so that a face cut at the near depth gets
// corners of its own.
struct ViewCorner {
  double x = 0, y = 0, z = 1;
  double u = 0, v = 0;
  std::array<float, 3> light{256, 256, 256};
};

// The part of triangle `in` lying at depth `nearCut` or beyond, every value
// of a new corner taken along its edge (exact in view space); its corners
// counted in `count`, none when it lies wholly nearer.
std::array<ViewCorner, 4> CutAtNear(const std::array<ViewCorner, 3>& in, double nearCut,
                                    int& count) {
  std::array<ViewCorner, 4> out{};
  count = 0;
  for (size_t i = 0; i < 3; ++i) {
    const ViewCorner& a = in[i];
    const ViewCorner& b = in[(i + 1) % 3];
    const bool aIn = a.z >= nearCut;
    if (aIn) out[static_cast<size_t>(count++)] = a;
    if (aIn != (b.z >= nearCut)) {
      const double t = (nearCut - a.z) / (b.z - a.z);
      auto along = [t](double from, double to) { return from + t * (to - from); };
      ViewCorner& c = out[static_cast<size_t>(count++)];
      c = {along(a.x, b.x), along(a.y, b.y), nearCut, along(a.u, b.u), along(a.v, b.v)};
      for (size_t k = 0; k < 3; ++k) {
        c.light[k] = static_cast<float>(along(a.light[k], b.light[k]));
      }
    }
  }
  return out;
}

// Paints the built faces from far to near as the level shows them, each
// face's corners taken from the frame's vertices, on the rows of `share`.
class FacePainter {
 public:
  FacePainter(const FaceList& faces, const ViewFrame& frame, const ShapeBounds& shape,
              const TexturedScene& scene, bool flat, const PixelView& view, DepthBuffer* depth,
              IdentityBuffer* ids)
      : faces_(faces),
        frame_(frame),
        scene_(scene),
        flat_(flat),
        view_(view),
        depth_(depth),
        ids_(ids),
        lit_(!flat && scene.levelLight && !scene.geometry.light.empty()),
        centreX_(static_cast<double>(frame.cx - int64_t{shape.left})),
        centreY_(static_cast<double>(frame.cy - int64_t{shape.top})) {
    // Each face's texture, and with the depth buffer whether it is opaque,
    // looked up once for every painter and pass.
    const auto count = static_cast<size_t>(faces.count()) + 1;
    lookups_.resize(count);
    if (depth_ != nullptr) opaque_.resize(count);
    for (int position = 1; position <= faces.count(); ++position) {
      const FaceEntry& entry = faces[position];
      const NodeLook* look = LookOf(entry.part);
      const bool ownColour = look != nullptr && look->colour;
      const TextureLookup lookup =
          flat_ || ownColour || !IsTextured(entry.kind)
              ? TextureLookup{}
              : scene.textures.Find(ShownTexture(scene.textureSteps, TextureIndex(entry.surface)));
      lookups_[static_cast<size_t>(position)] = lookup;
      if (depth_ == nullptr) continue;
      opaque_[static_cast<size_t>(position)] =
          ownColour ? (look->glow ? 0 : 1)
          : !lookup.found() || BlendOf(lookup.texture->attribute) == TexelBlend::kOpaque ? 1
                                                                                         : 0;
    }
  }

  // Every face in the list's order (far to near), each over those before it; then the sprites.
  void PaintInListOrder(RowShare share) const {
    ClearOwnRows(share);
    for (int position = 1; position <= faces_.count(); ++position) {
      PaintFace(position, Pass::kEvery, share);
    }
    PaintSprites(share);
  }

  // Through the depth buffer the opaque faces go from near to far, so that
  // the pixels of what lies behind fail the depth test before a texel is
  // fetched; then the faces that show what is behind them, from far to
  // near; then the sprites.
  void PaintThroughDepth(RowShare share) const {
    ClearOwnRows(share);
    for (int position = faces_.count(); position >= 1; --position) {
      if (opaque_[static_cast<size_t>(position)] != 0) {
        PaintFace(position, Pass::kOpaque, share);
      }
    }
    for (int position = 1; position <= faces_.count(); ++position) {
      if (opaque_[static_cast<size_t>(position)] == 0) {
        PaintFace(position, Pass::kBlended, share);
      }
    }
    PaintSprites(share);
  }

 private:
  enum class Pass { kEvery, kOpaque, kBlended };

  // The depth and the identities of the rows this painter owns, emptied
  // before it paints them.
  void ClearOwnRows(RowShare share) const {
    if (depth_ == nullptr && ids_ == nullptr) return;
    for (int64_t y = share.NextOwned(0); y < view_.height; y = share.NextOwned(y + 1)) {
      const auto row = static_cast<int32_t>(y);
      const auto width = static_cast<size_t>(view_.width);
      if (depth_ != nullptr) std::fill_n(depth_->row(row), width, 0.0f);
      if (ids_ != nullptr) std::fill_n(ids_->row(row), width, kDrewNothing);
    }
  }

  void PaintSprites(RowShare share) const {
    const std::span<const PlacedSprite> sprites = scene_.geometry.sprites;
    const std::span<const uint8_t> shown = frame_.spritesShown;
    for (size_t s = 0; s < sprites.size(); ++s) {
      if (s < shown.size() && shown[s] == 0) continue;
      PaintSprite(sprites[s], s, share);
    }
  }

  void PaintFace(int position, Pass pass, RowShare share) const {
    const FaceEntry& entry = faces_[position];
    const int corners = CornerCount(entry.kind);
    std::array<const ViewVertex*, 4> vertex{};
    std::array<ViewCorner, 4> corner{};
    for (int k = 0; k < corners; ++k) {
      const auto at = static_cast<size_t>(entry.vertex[static_cast<size_t>(k)]);
      // The build checked every corner of a face it kept.
      const ViewVertex& v = frame_.vertices[at];
      vertex[static_cast<size_t>(k)] = &v;
      ViewCorner& c = corner[static_cast<size_t>(k)];
      c.x = v.vx, c.y = v.vy, c.z = v.vz;
      if (lit_) c.light = LightAt(at);
    }

    RasterPaint paint;
    if (!lit_) paint.shade = FaceShade(vertex, corners);
    paint.lit = lit_;
    paint.identity = FaceIdentity(static_cast<size_t>(entry.face));
    const NodeLook* look = LookOf(entry.part);
    if (look != nullptr && look->colour) {
      PaintInOwnColour(*look, vertex, corners, paint, corner);
    } else if (flat_) {
      paint.colour =
          IsTextured(entry.kind) ? PixelOf(kWhite) : PalettePixel(scene_.palette, entry.surface);
    } else if (!IsTextured(entry.kind)) {
      paint.colour = PalettePixel(scene_.palette, entry.surface);
    } else if (const TextureLookup& lookup = lookups_[static_cast<size_t>(position)];
               !lookup.found()) {
      paint.colour = PixelOf(kWhite);
    } else {
      paint.page = lookup.page;
      paint.blend = BlendOf(lookup.texture->attribute);
      double uMin = kPageSide, uMax = 0, vMin = kPageSide, vMax = 0;
      for (int k = 0; k < corners; ++k) {
        const TextureCorner& t = lookup.texture->corners[static_cast<size_t>(k)];
        ViewCorner& c = corner[static_cast<size_t>(k)];
        c.u = TexelEdge(t.u);
        c.v = TexelEdge(t.v);
        uMin = std::min(uMin, c.u), uMax = std::max(uMax, c.u);
        vMin = std::min(vMin, c.v), vMax = std::max(vMax, c.v);
      }
      // The texels the piece covers: from its first edge to before its last.
      auto last = [](double low, double high) {
        return static_cast<int32_t>(std::clamp(std::max(low, high - 1), 0.0, kPageSide - 1.0));
      };
      paint.uMin = static_cast<int32_t>(std::min(uMin, kPageSide - 1.0));
      paint.vMin = static_cast<int32_t>(std::min(vMin, kPageSide - 1.0));
      paint.uMax = last(uMin, uMax);
      paint.vMax = last(vMin, vMax);
    }
    if (pass != Pass::kEvery && (paint.blend == TexelBlend::kOpaque) != (pass == Pass::kOpaque)) {
      return;
    }
    if (look != nullptr && !look->colour && look->tint != NodeLook{}.tint) {
      Tint(look->tint, paint, corner, corners);
    }
    // A quadrilateral is two triangles, over corners 1-2-3 and 1-3-4.
    PaintTriangle({corner[0], corner[1], corner[2]}, paint, share);
    if (corners == 4) PaintTriangle({corner[0], corner[2], corner[3]}, paint, share);
  }

  // The look of the part `part`, none when the geometry gives looks to none.
  [[nodiscard]] const NodeLook* LookOf(int32_t part) const {
    const std::span<const NodeLook> looks = scene_.geometry.looks;
    return part >= 0 && static_cast<size_t>(part) < looks.size() ? &looks[static_cast<size_t>(part)]
                                                                 : nullptr;
  }

  // A face in its look's own colour: solid, shaded by the light at the eye,
  // or glowing, its colour added to what lies behind.
  static void PaintInOwnColour(const NodeLook& look, const std::array<const ViewVertex*, 4>& vertex,
                               int corners, RasterPaint& paint, std::array<ViewCorner, 4>& corner) {
    const uint32_t colour = *look.colour;
    if (!look.glow) {
      paint.lit = false;
      paint.shade = FaceShade(vertex, corners);
      paint.colour = 0xFF000000u | colour;  // 0xRRGGBB is a pixel's order
      return;
    }
    paint.page = WhitePage();
    paint.blend = TexelBlend::kAdditive;
    paint.uMin = paint.uMax = paint.vMin = paint.vMax = 0;
    paint.lit = true;
    const std::array<float, 3> light{
        static_cast<float>((colour >> 16) & 0xFF) * kGlowStrength,
        static_cast<float>((colour >> 8) & 0xFF) * kGlowStrength,
        static_cast<float>(colour & 0xFF) * kGlowStrength,
    };
    for (int k = 0; k < corners; ++k) corner[static_cast<size_t>(k)].light = light;
  }

  // The tint multiplied into each corner's light (the light at the eye
  // becoming the corners' light where the face had no light of its own).
  static void Tint(const std::array<float, 3>& tint, RasterPaint& paint,
                   std::array<ViewCorner, 4>& corner, int corners) {
    if (!paint.lit) {
      const auto shade = static_cast<float>(paint.shade);
      for (int k = 0; k < corners; ++k)
        corner[static_cast<size_t>(k)].light = {shade, shade, shade};
      paint.lit = true;
    }
    for (int k = 0; k < corners; ++k) {
      for (size_t n = 0; n < 3; ++n) corner[static_cast<size_t>(k)].light[n] *= tint[n];
    }
  }

  // Projects the triangle and fills it; one reaching nearer than the frame's
  // cut is cut there first.
  void PaintTriangle(const std::array<ViewCorner, 3>& triangle, const RasterPaint& paint,
                     RowShare share) const {
    const double cut = frame_.nearCut;
    if (cut > 0 && std::any_of(triangle.begin(), triangle.end(),
                               [cut](const ViewCorner& c) { return c.z < cut; })) {
      int count = 0;
      const std::array<ViewCorner, 4> kept = CutAtNear(triangle, cut, count);
      for (size_t i = 1; i + 1 < static_cast<size_t>(count); ++i) {
        FillTriangle(view_, {Raster(kept[0]), Raster(kept[i]), Raster(kept[i + 1])}, paint, depth_,
                     share, ids_);
      }
      return;
    }
    FillTriangle(view_, {Raster(triangle[0]), Raster(triangle[1]), Raster(triangle[2])}, paint,
                 depth_, share, ids_);
  }

  // Stands the sprite upright at its vertex, turned to the eye: its edges
  // along the level's vertical and across the view, its transparent texels
  // showing what is behind.
  void PaintSprite(const PlacedSprite& sprite, size_t index, RowShare share) const {
    const auto at = static_cast<size_t>(sprite.vertex);
    if (at >= frame_.vertices.size()) return;
    const SpriteStand stand = StandOf(sprite.texture, frame_.vertices[at], frame_);
    const double u0 = sprite.texture.x, v0 = sprite.texture.y;
    const double u1 = u0 + sprite.texture.Columns(), v1 = v0 + sprite.texture.Rows();
    auto corner = [&](size_t k, double u, double v) {
      ViewCorner c;
      c.x = stand.corners[k][0];
      c.y = stand.corners[k][1];
      c.z = stand.corners[k][2];
      c.u = u;
      c.v = v;
      if (lit_) c.light = LightAt(at);
      return c;
    };
    const ViewCorner topLeft = corner(0, u0, v0);
    const ViewCorner topRight = corner(1, u1, v0);
    const ViewCorner bottomRight = corner(2, u1, v1);
    const ViewCorner bottomLeft = corner(3, u0, v1);
    RasterPaint paint;
    paint.lit = lit_;
    paint.identity = SpriteIdentity(index);
    const Texel* page = flat_ ? nullptr : scene_.textures.Page(sprite.texture.page);
    if (page == nullptr) {
      paint.colour = PixelOf(kWhite);
    } else {
      paint.page = page;
      paint.blend = TexelBlend::kSeeThrough;
      paint.uMin = static_cast<int32_t>(u0);
      paint.vMin = static_cast<int32_t>(v0);
      paint.uMax = static_cast<int32_t>(std::min(u1 - 1, kPageSide - 1.0));
      paint.vMax = static_cast<int32_t>(std::min(v1 - 1, kPageSide - 1.0));
    }
    PaintTriangle({topLeft, topRight, bottomRight}, paint, share);
    PaintTriangle({topLeft, bottomRight, bottomLeft}, paint, share);
  }

  // The level's light of vertex `at` as the rasterizer takes it, 256ths of
  // each channel; full where the geometry holds none for it.
  [[nodiscard]] std::array<float, 3> LightAt(size_t at) const {
    const std::span<const RoomLight> light = scene_.geometry.light;
    const RoomLight& own = at < light.size() ? light[at] : RoomLight{1, 1, 1};
    std::array<float, 3> kept{};
    for (size_t n = 0; n < 3; ++n) kept[n] = 256.0f * std::clamp(own[n], 0.0f, 1.0f);
    return kept;
  }

  [[nodiscard]] RasterCorner Raster(const ViewCorner& c) const {
    RasterCorner r;
    r.x = view_.ratio * (centreX_ + frame_.focal * c.x / c.z);
    r.y = view_.ratio * (centreY_ + frame_.focal * c.y / c.z);
    r.depth = c.z;
    r.u = c.u;
    r.v = c.v;
    r.light = c.light;
    return r;
  }

  const FaceList& faces_;
  const ViewFrame& frame_;
  const TexturedScene& scene_;
  bool flat_;
  PixelView view_;
  DepthBuffer* depth_;
  IdentityBuffer* ids_;
  std::vector<TextureLookup> lookups_;  // by position in the face list; none for flat faces
  std::vector<uint8_t> opaque_;         // by position in the face list, with the depth buffer
  bool lit_;
  // The 3D view's centre, in the picture's pixels from the area's corner.
  double centreX_, centreY_;
};

// Paints the built faces with `paint` of a painter (its order), the
// depth buffer of this thread's scenes given to it when `throughDepth`.
void PaintTexturedFaces(const FaceList& faces, const ViewFrame& frame, const ShapeBounds& shape,
                        const TexturedScene& scene, bool flat, Canvas& canvas, bool throughDepth,
                        IdentityBuffer* ids, void (FacePainter::*paint)(RowShare) const) {
  const PixelView view = canvas.Pixels();
  if (view.empty()) return;
  DepthBuffer* depth = throughDepth ? &SceneDepth(view) : nullptr;
  if (ids != nullptr) ids->Size(view.width, view.height);
  const FacePainter painter(faces, frame, shape, scene, flat, view, depth, ids);
  const int32_t painters = Painters(faces, shape, view);
  if (painters == 1) {
    (painter.*paint)({});
    return;
  }
  // Each thread paints its own rows, every face in the same order: the
  // picture is the one a single thread paints. Painting raises nothing.
  PaintThreads::Shared().Run(painters, [&painter, paint, painters](int32_t index) {
    (painter.*paint)({index, painters});
  });
}

// Marks the pixels each polygon fills with its face's identity, later ones
// over earlier ones, as the canvas paints them.
void MarkOutlined(const FaceList& faces, const ShapeBounds& shape, Canvas& canvas,
                  IdentityBuffer& ids) {
  const PixelView picture = canvas.Pixels();
  ids.Reset(picture.width, picture.height);
  if (picture.empty()) return;
  const PixelView sized{nullptr, picture.width, picture.height, picture.width, picture.ratio};
  for (int position = 1; position <= faces.count(); ++position) {
    const FaceEntry& entry = faces[position];
    std::array<RasterCorner, 4> corner{};
    const int corners = CornerCount(entry.kind);
    for (int k = 1; k <= corners; ++k) {
      RasterCorner& c = corner[static_cast<size_t>(k - 1)];
      c.x = picture.ratio * (static_cast<double>(CornerX(entry, k)) - shape.left);
      c.y = picture.ratio * (static_cast<double>(CornerY(entry, k)) - shape.top);
    }
    RasterPaint paint;
    paint.identity = FaceIdentity(static_cast<size_t>(entry.face));
    FillTriangle(sized, {corner[0], corner[1], corner[2]}, paint, nullptr, {}, &ids);
    if (corners == 4)
      FillTriangle(sized, {corner[0], corner[2], corner[3]}, paint, nullptr, {}, &ids);
  }
}

// Outlined polygons from far to near: black outlines, textured faces white,
// coloured faces in their palette colour.
void PaintOutlined(const FaceList& faces, const Palette& palette, Canvas& canvas) {
  std::array<Point, 4> points;
  for (int position = 1; position <= faces.count(); ++position) {
    const FaceEntry& entry = faces[position];
    canvas.SetPenColor(kBlack);
    const PaletteEntry& colour = palette[ColourIndex(entry.surface)];
    canvas.SetBrushColor(IsTextured(entry.kind) ? kWhite
                                                : PackColor(colour.red, colour.green, colour.blue));
    const int corners = CornerCount(entry.kind);
    for (int k = 1; k <= corners; ++k) {
      points[static_cast<size_t>(k - 1)] = {CornerX(entry, k), CornerY(entry, k)};
    }
    canvas.Polygon(std::span<const Point>(points.data(), static_cast<size_t>(corners)));
  }
}

// The painter's order: a single mesh or object.
class FarToNear final : public PaintOrder {
 public:
  void Paint3D(const Geometry&, const FaceList& faces, const ViewFrame&, const ShapeBounds& shape,
               const Palette& palette, Canvas& canvas, IdentityBuffer* ids) const override {
    PaintOutlined(faces, palette, canvas);
    if (ids != nullptr) MarkOutlined(faces, shape, canvas, *ids);
  }
  void PaintTextured(const TexturedScene& scene, const FaceList& faces, const ViewFrame& frame,
                     const ShapeBounds& shape, Canvas& canvas, IdentityBuffer* ids) const override {
    PaintTexturedFaces(faces, frame, shape, scene, false, canvas, false, ids,
                       &FacePainter::PaintInListOrder);
  }
};

// Through a depth buffer: a room or the whole level.
class ThroughDepth final : public PaintOrder {
 public:
  void Paint3D(const Geometry& geometry, const FaceList& faces, const ViewFrame& frame,
               const ShapeBounds& shape, const Palette& palette, Canvas& canvas,
               IdentityBuffer* ids) const override {
    static const LevelTextures kNoTextures;
    // Only the geometry's sprites count here: no light, no textures.
    Geometry flat;
    flat.sprites = geometry.sprites;
    flat.looks = geometry.looks;
    const TexturedScene scene{flat, palette, kNoTextures, false};
    PaintTexturedFaces(faces, frame, shape, scene, true, canvas, true, ids,
                       &FacePainter::PaintThroughDepth);
  }
  void PaintTextured(const TexturedScene& scene, const FaceList& faces, const ViewFrame& frame,
                     const ShapeBounds& shape, Canvas& canvas, IdentityBuffer* ids) const override {
    PaintTexturedFaces(faces, frame, shape, scene, false, canvas, true, ids,
                       &FacePainter::PaintThroughDepth);
  }
};

}  // namespace

const PaintOrder& PaintOrderOf(DrawOrder order) {
  static const FarToNear kFarToNear;
  static const ThroughDepth kThroughDepth;
  return order == DrawOrder::kDepthBuffer ? static_cast<const PaintOrder&>(kThroughDepth)
                                          : kFarToNear;
}

void DrawTextured(const TexturedScene& scene, const ViewSettings& settings,
                  const ShapeBounds& shape, FaceList& faces, Canvas& canvas,
                  const PictureMarks* marks) {
  PictureRecord* record = marks != nullptr ? marks->record : nullptr;
  if (record != nullptr) record->Invalidate();
  canvas.RepaintShape();
  View3DBuild build;
  BuildView3D(scene.geometry, settings, shape, faces, build);
  const std::optional<RunError> problem = FirstTextureProblem(scene);
  OrderOf(scene.geometry)
      .PaintTextured(scene, faces, build.Frame(), shape, canvas,
                     record != nullptr ? &record->ids : nullptr);
  FinishPicture(ViewMode::kTextured, scene.geometry, settings, shape, faces, std::move(build),
                canvas, marks);
  if (problem) Raise(*problem);
}

}  // namespace facetwell
