// The textured view's rasterizer: fills triangles straight into the drawing
// area's pixels, in a flat colour or with a piece of a texture page mapped
// perspective-correct and sampled at the nearest texel, shaded by one factor
// per face. Along a row the texel's place is computed from the depth every
// 8 pixels and stepped evenly in between, which keeps it within a small
// part of a pixel of the true place even on faces leaning steeply away. Pixel centres lie at
// half-pixel positions and edges follow the top-left rule, so triangles that share an edge leave no
// pixel of it out and paint none of it twice. Triangles are clipped to the pixels; nothing limits
// how many are drawn.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/Textures.h"
#include "render/Canvas.h"

namespace facetwell {

// A corner of a triangle: its place in the picture's pixels (pixel (i, j)
// covers i to i + 1 across and j to j + 1 down), its view-space depth (at
// least 1), and the place in the texture page it shows, in texels (texel k
// covers k to k + 1).
struct RasterCorner {
  double x = 0;
  double y = 0;
  double depth = 1;
  double u = 0;
  double v = 0;
  // With RasterPaint::lit: the light at this corner, 256ths of each channel
  // kept (red, green, blue), carried evenly across the triangle.
  std::array<float, 3> light{256, 256, 256};
};

// The depth of every pixel painted so far, for scenes whose faces cross:
// 1 / depth per pixel (0 where nothing is painted), a pixel painted only
// where its triangle lies nearer.
struct DepthBuffer {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<float> nearness;
  // Sizes it to `width` × `height` pixels, all empty.
  void Reset(int32_t w, int32_t h) {
    width = w;
    height = h;
    nearness.assign(static_cast<size_t>(w > 0 && h > 0 ? int64_t{w} * h : 0), 0.0f);
  }
  // Sizes it, keeping whatever it held: for painters that clear their own rows.
  void Size(int32_t w, int32_t h) {
    width = w;
    height = h;
    nearness.resize(static_cast<size_t>(w > 0 && h > 0 ? int64_t{w} * h : 0));
  }
  [[nodiscard]] float* row(int32_t y) {
    return nearness.data() + static_cast<ptrdiff_t>(y) * width;
  }
};

// Which thing drew each pixel painted so far, one 32-bit identity per pixel
// beside the picture (and its depth): nothing (0), face `f` of the geometry
// drawn (f + 1), or its sprite `s` (kSpriteDrew | s). A pixel's identity is
// that of the last triangle to change it, so that it names what shows there.
inline constexpr uint32_t kDrewNothing = 0;
inline constexpr uint32_t kSpriteDrew = 0x80000000u;
inline constexpr uint32_t FaceIdentity(size_t face) { return static_cast<uint32_t>(face) + 1; }
inline constexpr uint32_t SpriteIdentity(size_t sprite) {
  return kSpriteDrew | static_cast<uint32_t>(sprite);
}

struct IdentityBuffer {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> ids;
  // Sizes it to `w` × `h` pixels, each kDrewNothing.
  void Reset(int32_t w, int32_t h) {
    Size(w, h);
    std::fill(ids.begin(), ids.end(), kDrewNothing);
  }
  // Sizes it, keeping whatever it held: for painters that clear their own rows.
  void Size(int32_t w, int32_t h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    ids.resize(static_cast<size_t>(int64_t{width} * height));
  }
  [[nodiscard]] uint32_t* row(int32_t y) { return ids.data() + static_cast<ptrdiff_t>(y) * width; }
  [[nodiscard]] uint32_t At(int32_t x, int32_t y) const {
    return ids[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// The rows one painter of several fills, so that two threads can paint one
// picture together: the picture is cut into stripes of kStripeRows rows,
// and painter `index` of `count` takes every count-th stripe from stripe
// `index`. Each pixel is painted by one painter, faces in the same order, so
// the picture is the same however many paint it.
struct RowShare {
  static constexpr int32_t kStripeRows = 32;
  int32_t index = 0;
  int32_t count = 1;
  [[nodiscard]] bool Owns(int64_t y) const { return (y / kStripeRows) % count == index; }
  // The first row at or after `y` this painter owns.
  [[nodiscard]] int64_t NextOwned(int64_t y) const {
    const int64_t stripe = y / kStripeRows;
    const int64_t ahead = ((index - stripe % count) % count + count) % count;
    return ahead == 0 ? y : (stripe + ahead) * kStripeRows;
  }
};

// How a texel is put onto what lies behind it.
enum class TexelBlend {
  kOpaque,      // every texel, transparent ones in their colour
  kSeeThrough,  // transparent texels leave what is behind
  kAdditive,    // adds its colour to what is behind; transparent texels add nothing
};

// What a triangle is painted with.
struct RasterPaint {
  const Texel* page = nullptr;  // kPageTexels texels; none: the flat colour
  Pixel colour = 0;             // the flat colour
  TexelBlend blend = TexelBlend::kOpaque;
  // The texels the piece covers; a sample outside is taken from its edge, so
  // that rounding never shows a texel of a neighbouring piece.
  int32_t uMin = 0, uMax = kPageSide - 1, vMin = 0, vMax = kPageSide - 1;
  int32_t shade = 256;  // 256ths of each colour channel kept, 0 to 256
  // Shaded by the corners' light (RasterCorner::light) in place of `shade`.
  bool lit = false;
  // Written into the identity buffer beside each pixel the triangle changes.
  uint32_t identity = kDrewNothing;
};

// Fills the triangle into `target`, either way round, on the rows `share`
// gives (all of them by default). With `depth` (sized as the target), only
// the pixels nearer than what it holds are painted, and it keeps their depth
// (additive texels leave it as it was). With `ids` (sized as the target),
// every pixel it changes takes `paint.identity`; a target without pixels
// (only its size) then gets only the identities of a flat triangle, for a
// picture that another surface paints.
void FillTriangle(const PixelView& target, const std::array<RasterCorner, 3>& corners,
                  const RasterPaint& paint, DepthBuffer* depth = nullptr, RowShare share = {},
                  IdentityBuffer* ids = nullptr);

// A colour scaled by `shade` 256ths, channel by channel; the top byte 0xFF.
inline Pixel ShadePixel(uint32_t colour, int32_t shade) {
  const auto s = static_cast<uint32_t>(shade);
  const uint32_t redBlue = (((colour & 0xFF00FFu) * s) >> 8) & 0xFF00FFu;
  const uint32_t green = (((colour & 0x00FF00u) * s) >> 8) & 0x00FF00u;
  return 0xFF000000u | redBlue | green;
}

// A colour scaled channel by channel by (red, green, blue) 256ths, each 0 to 256.
inline Pixel ShadePixel(uint32_t colour, int32_t red, int32_t green, int32_t blue) {
  const uint32_t r = (((colour >> 16) & 0xFFu) * static_cast<uint32_t>(red)) >> 8;
  const uint32_t g = (((colour >> 8) & 0xFFu) * static_cast<uint32_t>(green)) >> 8;
  const uint32_t b = ((colour & 0xFFu) * static_cast<uint32_t>(blue)) >> 8;
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace facetwell
