#include "render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace facetwell {

namespace {

// Corners are snapped to 1/256 of a pixel; clipped to the picture first, so
// that the edge functions below stay far inside 64 bits.
constexpr int kSubBits = 8;
constexpr int64_t kSub = int64_t{1} << kSubBits;
constexpr int64_t kHalf = kSub / 2;

// A corner as the rasterizer carries it: its place, and what varies linearly
// across the screen: 1 / depth, u / depth and v / depth.
struct Vertex {
  double x = 0;
  double y = 0;
  double w = 1;
  double uw = 0;
  double vw = 0;
  double r = 256;  // the light, in 256ths of each channel
  double g = 256;
  double b = 256;
};

// Clipping works on polygons: a triangle cut by the four sides of the picture
// gains at most one corner per side.
constexpr int kMaxClipped = 8;
using ClipPolygon = std::array<Vertex, kMaxClipped>;

double Coordinate(const Vertex& v, int axis) { return axis == 0 ? v.x : v.y; }

// Where the edge from a to b crosses `limit` on `axis`. The edge is taken in
// one order whichever way it is walked, so that the two triangles sharing it
// get the very same point.
Vertex Crossing(const Vertex& a, const Vertex& b, int axis, double limit) {
  const bool aFirst = a.x < b.x || (a.x == b.x && a.y < b.y);
  const Vertex& p = aFirst ? a : b;
  const Vertex& q = aFirst ? b : a;
  const double t = (limit - Coordinate(p, axis)) / (Coordinate(q, axis) - Coordinate(p, axis));
  auto lerp = [t](double from, double to) { return from + t * (to - from); };
  Vertex out{lerp(p.x, q.x),   lerp(p.y, q.y), lerp(p.w, q.w), lerp(p.uw, q.uw),
             lerp(p.vw, q.vw), lerp(p.r, q.r), lerp(p.g, q.g), lerp(p.b, q.b)};
  (axis == 0 ? out.x : out.y) = limit;
  return out;
}

// Keeps the part of the polygon on one side of `limit`; gives the new count.
int ClipSide(const ClipPolygon& in, int count, ClipPolygon& out, int axis, double limit,
             bool keepBelow) {
  auto inside = [&](const Vertex& v) {
    return keepBelow ? Coordinate(v, axis) <= limit : Coordinate(v, axis) >= limit;
  };
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const Vertex& a = in[static_cast<size_t>(i)];
    const Vertex& b = in[static_cast<size_t>((i + 1) % count)];
    const bool aIn = inside(a);
    if (aIn) out[static_cast<size_t>(kept++)] = a;
    if (aIn != inside(b) && kept < kMaxClipped) {
      out[static_cast<size_t>(kept++)] = Crossing(a, b, axis, limit);
    }
  }
  return kept;
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

Pixel AddSaturated(Pixel behind, Pixel added) {
  Pixel out = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t sum = ((behind >> shift) & 0xFFu) + ((added >> shift) & 0xFFu);
    out |= std::min<uint32_t>(sum, 0xFFu) << shift;
  }
  return out;
}

// A linear function of the pixel position: value = a + dx * x + dy * y.
struct Plane {
  double a = 0;
  double dx = 0;
  double dy = 0;
  [[nodiscard]] double At(double x, double y) const { return a + dx * x + dy * y; }
};

// One edge's function, E(P) = dx * (Py - ya) - dy * (Px - xa) in 1/256 pixels,
// non-negative inside; `bias` 0 for a top or left edge (its pixels are the
// triangle's) and 1 for the others (its pixels belong to the neighbour).
struct Edge {
  int64_t dx = 0;
  int64_t dy = 0;
  int64_t xa = 0;
  int64_t ya = 0;
  int64_t bias = 0;
  int64_t step = 0;    // E's growth from one pixel to the next across a row
  double inverse = 0;  // 1 / step, for a first guess at where a row enters or leaves
};

// Texture coordinates in 1/65536 texels while a span is stepped.
constexpr int kFractionBits = 16;
// The true, perspective place of a texel is computed every kStride pixels
// of a row and followed in even steps in between: on a face leaning away,
// the steps stray from the true place by about a quarter of the change of
// 1 / depth over the stride, times the texels it crosses: a small part of a
// texel, for one division in eight pixels.
constexpr int32_t kStride = 8;
static_assert(kStride == 1 << 3, "a whole stride divides by a shift of 3");

// The planes a span follows besides the texture's: 1 / depth (for the depth
// test) and the light's three channels.
struct SpanPlanes {
  Plane w, u, v, r, g, b;
};

// What a pixel keeps of its colour under the light: 256ths, 0 to 256.
int32_t LightLevel(double value) {
  return value > 0 ? (value < 256 ? static_cast<int32_t>(value) : 256) : 0;
}

// Follows a span's light and depth from pixel to pixel.
struct SpanFollow {
  double w = 0, r = 0, g = 0, b = 0;
  double dw = 0, dr = 0, dg = 0, db = 0;
  SpanFollow(const SpanPlanes& p, double x, double y)
      : w(p.w.At(x, y)),
        r(p.r.At(x, y)),
        g(p.g.At(x, y)),
        b(p.b.At(x, y)),
        dw(p.w.dx),
        dr(p.r.dx),
        dg(p.g.dx),
        db(p.b.dx) {}
  void Step() { w += dw, r += dr, g += dg, b += db; }
};

template <TexelBlend kBlend, bool kLit, bool kDepth, bool kIds>
void TexturedSpan(Pixel* row, float* depthRow, uint32_t* idRow, int32_t from, int32_t to,
                  double centreY, const SpanPlanes& planes, const RasterPaint& paint) {
  const Plane& dW = planes.w;
  const Plane& dU = planes.u;
  const Plane& dV = planes.v;
  const double uLow = paint.uMin, uHigh = paint.uMax + 0.999;
  const double vLow = paint.vMin, vHigh = paint.vMax + 0.999;
  // Inside the clamp every value is non-negative; a stray value (not a
  // number) goes to the low edge. Steps between two places inside stay inside.
  auto fixed = [](double value, double low, double high) {
    const double kept = value > low ? (value < high ? value : high) : low;
    return static_cast<int32_t>(kept * (1 << kFractionBits));
  };
  const double startX = from + 0.5;
  const double w0 = dW.At(startX, centreY), uw0 = dU.At(startX, centreY),
               vw0 = dV.At(startX, centreY);
  auto place = [&](int32_t x, int32_t& u, int32_t& v) {
    const double along = x - from;
    const double depth = 1.0 / (w0 + dW.dx * along);
    u = fixed((uw0 + dU.dx * along) * depth, uLow, uHigh);
    v = fixed((vw0 + dV.dx * along) * depth, vLow, vHigh);
  };
  // Kept apart from the pixels written, which the compiler cannot tell from them.
  const Texel* const page = paint.page;
  const int32_t shade = paint.shade;
  const uint32_t identity = paint.identity;
  [[maybe_unused]] SpanFollow follow(planes, startX, centreY);
  int32_t u = 0, v = 0;
  place(from, u, v);
  for (int32_t x = from; x <= to;) {
    const int32_t steps = std::min(kStride, to + 1 - x);
    int32_t nextU = 0, nextV = 0;
    place(x + steps, nextU, nextV);
    // A whole stride divides by a shift (rounding down, never past the next place).
    const int32_t du = steps == kStride ? (nextU - u) >> 3 : (nextU - u) / steps;
    const int32_t dv = steps == kStride ? (nextV - v) >> 3 : (nextV - v) / steps;
    for (int32_t i = 0; i < steps; ++i, ++x) {
      bool nearer = true;
      [[maybe_unused]] float nearness = 0;
      if constexpr (kDepth) {
        nearness = static_cast<float>(follow.w);
        nearer = nearness > depthRow[x];
      }
      if (nearer) {
        const Texel texel = page[static_cast<size_t>(v >> kFractionBits) * kPageSide +
                                 static_cast<size_t>(u >> kFractionBits)];
        auto shaded = [&] {
          if constexpr (kLit) {
            return ShadePixel(texel, LightLevel(follow.r), LightLevel(follow.g),
                              LightLevel(follow.b));
          } else {
            return ShadePixel(texel, shade);
          }
        };
        Pixel& pixel = row[x];
        if constexpr (kBlend == TexelBlend::kOpaque) {
          pixel = shaded();
          if constexpr (kDepth) depthRow[x] = nearness;
          if constexpr (kIds) idRow[x] = identity;
        } else if constexpr (kBlend == TexelBlend::kSeeThrough) {
          if ((texel & kOpaque) != 0) {
            pixel = shaded();
            if constexpr (kDepth) depthRow[x] = nearness;
            if constexpr (kIds) idRow[x] = identity;
          }
        } else {
          if ((texel & kOpaque) != 0) {
            pixel = AddSaturated(pixel, shaded());
            if constexpr (kIds) idRow[x] = identity;
          }
        }
      }
      if constexpr (kLit || kDepth) follow.Step();
      u += du;
      v += dv;
    }
    u = nextU;
    v = nextV;
  }
}

template <TexelBlend kBlend, bool kIds>
void TexturedSpanOf(bool lit, bool depth, Pixel* row, float* depthRow, uint32_t* idRow,
                    int32_t from, int32_t to, double centreY, const SpanPlanes& planes,
                    const RasterPaint& paint) {
  if (lit && depth) {
    TexturedSpan<kBlend, true, true, kIds>(row, depthRow, idRow, from, to, centreY, planes, paint);
  } else if (lit) {
    TexturedSpan<kBlend, true, false, kIds>(row, depthRow, idRow, from, to, centreY, planes, paint);
  } else if (depth) {
    TexturedSpan<kBlend, false, true, kIds>(row, depthRow, idRow, from, to, centreY, planes, paint);
  } else {
    TexturedSpan<kBlend, false, false, kIds>(row, depthRow, idRow, from, to, centreY, planes,
                                             paint);
  }
}

template <TexelBlend kBlend>
void TexturedSpanOf(bool lit, bool depth, Pixel* row, float* depthRow, uint32_t* idRow,
                    int32_t from, int32_t to, double centreY, const SpanPlanes& planes,
                    const RasterPaint& paint) {
  if (idRow != nullptr) {
    TexturedSpanOf<kBlend, true>(lit, depth, row, depthRow, idRow, from, to, centreY, planes,
                                 paint);
  } else {
    TexturedSpanOf<kBlend, false>(lit, depth, row, depthRow, idRow, from, to, centreY, planes,
                                  paint);
  }
}

// A span of one colour, lit by the corners' light or tested against the depth.
void FlatSpan(Pixel* row, float* depthRow, uint32_t* idRow, int32_t from, int32_t to,
              double centreY, const SpanPlanes& planes, const RasterPaint& paint) {
  SpanFollow follow(planes, from + 0.5, centreY);
  const Pixel flat = ShadePixel(paint.colour, paint.shade);
  for (int32_t x = from; x <= to; ++x, follow.Step()) {
    const auto nearness = static_cast<float>(follow.w);
    if (depthRow != nullptr) {
      if (nearness <= depthRow[x]) continue;
      depthRow[x] = nearness;
    }
    row[x] = paint.lit ? ShadePixel(paint.colour, LightLevel(follow.r), LightLevel(follow.g),
                                    LightLevel(follow.b))
                       : flat;
    if (idRow != nullptr) idRow[x] = paint.identity;
  }
}

void FillSnapped(const PixelView& target, std::array<Vertex, 3> v, const RasterPaint& paint,
                 DepthBuffer* depth, RowShare share, IdentityBuffer* ids) {
  std::array<int64_t, 3> X{}, Y{};
  auto snap = [&] {
    for (size_t i = 0; i < 3; ++i) {
      X[i] = std::llround(v[i].x * kSub);
      Y[i] = std::llround(v[i].y * kSub);
    }
  };
  snap();
  int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
  if (area == 0) return;
  if (area < 0) {
    std::swap(v[1], v[2]);
    snap();
  }

  std::array<Edge, 3> edges;
  for (size_t i = 0; i < 3; ++i) {
    const size_t a = i, b = (i + 1) % 3;
    Edge& e = edges[i];
    e.dx = X[b] - X[a];
    e.dy = Y[b] - Y[a];
    e.xa = X[a];
    e.ya = Y[a];
    // Inside lies where E grows; with y down, a left edge runs up (dy < 0)
    // and a top edge runs to the right (dy = 0, dx > 0).
    const bool topLeft = e.dy < 0 || (e.dy == 0 && e.dx > 0);
    e.bias = topLeft ? 0 : 1;
    e.step = -e.dy * kSub;
    e.inverse = e.step != 0 ? 1.0 / static_cast<double>(e.step) : 0;
  }

  // The attributes as planes over pixel positions, from the snapped corners.
  // (Snapped places are far below 2^53: exact as doubles.)
  auto pixels = [](int64_t snapped) { return static_cast<double>(snapped) / kSub; };
  const double x0 = pixels(X[0]), y0 = pixels(Y[0]);
  const double x10 = pixels(X[1]) - x0, y10 = pixels(Y[1]) - y0;
  const double x20 = pixels(X[2]) - x0, y20 = pixels(Y[2]) - y0;
  const double det = x10 * y20 - x20 * y10;
  auto plane = [&](double a0, double a1, double a2) {
    Plane p;
    p.dx = ((a1 - a0) * y20 - (a2 - a0) * y10) / det;
    p.dy = ((a2 - a0) * x10 - (a1 - a0) * x20) / det;
    p.a = a0 - p.dx * x0 - p.dy * y0;
    return p;
  };
  const bool textured = paint.page != nullptr;
  SpanPlanes planes;
  if (textured || depth != nullptr) planes.w = plane(v[0].w, v[1].w, v[2].w);
  if (textured) {
    planes.u = plane(v[0].uw, v[1].uw, v[2].uw);
    planes.v = plane(v[0].vw, v[1].vw, v[2].vw);
  }
  if (paint.lit) {
    planes.r = plane(v[0].r, v[1].r, v[2].r);
    planes.g = plane(v[0].g, v[1].g, v[2].g);
    planes.b = plane(v[0].b, v[1].b, v[2].b);
  }
  const Pixel flat = ShadePixel(paint.colour, paint.shade);

  const int64_t top = std::max<int64_t>(0, CeilDiv(std::min({Y[0], Y[1], Y[2]}) - kHalf, kSub));
  const int64_t bottom =
      std::min<int64_t>(target.height - 1, FloorDiv(std::max({Y[0], Y[1], Y[2]}) - kHalf, kSub));
  for (int64_t y = share.NextOwned(top); y <= bottom; ++y) {
    if (!share.Owns(y)) {
      y = share.NextOwned(y) - 1;
      continue;
    }
    const int64_t centreY = y * kSub + kHalf;
    int64_t from = 0, to = target.width - 1;
    for (const Edge& e : edges) {
      // E at the centre of pixel x of this row is c + step * x; it must be
      // at least the bias. A guess in floating point, then the exact test
      // settles the bound: no division and no rounding call on every row.
      const int64_t c = e.dx * (centreY - e.ya) - e.dy * (kHalf - e.xa);
      const int64_t step = e.step;
      auto inside = [&](int64_t x) { return c + step * x >= e.bias; };
      const double guess = std::clamp(static_cast<double>(e.bias - c) * e.inverse, -2.0,
                                      static_cast<double>(target.width) + 1);
      auto x = static_cast<int64_t>(guess);
      if (step > 0) {
        while (x <= to && !inside(x)) ++x;
        while (x > from && inside(x - 1)) --x;
        from = std::max(from, x);
      } else if (step < 0) {
        while (x >= from && !inside(x)) --x;
        while (x < to && inside(x + 1)) ++x;
        to = std::min(to, x);
      } else if (c < e.bias) {
        to = -1;
      }
    }
    if (from > to) continue;
    float* depthRow = depth != nullptr ? depth->row(static_cast<int32_t>(y)) : nullptr;
    uint32_t* idRow = ids != nullptr ? ids->row(static_cast<int32_t>(y)) : nullptr;
    const auto first = static_cast<int32_t>(from), last = static_cast<int32_t>(to);
    if (target.pixels == nullptr) {
      // Only the identities: a flat triangle another surface paints.
      std::fill(idRow + first, idRow + last + 1, paint.identity);
      continue;
    }
    Pixel* row = target.row(static_cast<int32_t>(y));
    const double rowCentre = static_cast<double>(y) + 0.5;
    if (!textured) {
      if (!paint.lit && depthRow == nullptr) {
        std::fill(row + first, row + last + 1, flat);
        if (idRow != nullptr) std::fill(idRow + first, idRow + last + 1, paint.identity);
      } else {
        FlatSpan(row, depthRow, idRow, first, last, rowCentre, planes, paint);
      }
      continue;
    }
    const bool depthTest = depthRow != nullptr;
    switch (paint.blend) {
      case TexelBlend::kOpaque:
        TexturedSpanOf<TexelBlend::kOpaque>(paint.lit, depthTest, row, depthRow, idRow, first, last,
                                            rowCentre, planes, paint);
        break;
      case TexelBlend::kSeeThrough:
        TexturedSpanOf<TexelBlend::kSeeThrough>(paint.lit, depthTest, row, depthRow, idRow, first,
                                                last, rowCentre, planes, paint);
        break;
      case TexelBlend::kAdditive:
        TexturedSpanOf<TexelBlend::kAdditive>(paint.lit, depthTest, row, depthRow, idRow, first,
                                              last, rowCentre, planes, paint);
        break;
    }
  }
}

}  // namespace

void FillTriangle(const PixelView& target, const std::array<RasterCorner, 3>& corners,
                  const RasterPaint& paint, DepthBuffer* depth, RowShare share,
                  IdentityBuffer* ids) {
  if (ids != nullptr && (ids->width < target.width || ids->height < target.height)) {
    ids = nullptr;  // a buffer of another picture: no identities rather than a stray write
  }
  if (target.width <= 0 || target.height <= 0) return;
  if (target.pixels == nullptr && (ids == nullptr || paint.page != nullptr)) return;
  if (share.count > 1) {
    // A triangle within one stripe of another painter's is no work of this one.
    const double low = std::min({corners[0].y, corners[1].y, corners[2].y});
    const double high = std::max({corners[0].y, corners[1].y, corners[2].y});
    if (low >= 0 && high < target.height) {
      const auto first = static_cast<int64_t>(low), last = static_cast<int64_t>(high);
      if (first / RowShare::kStripeRows == last / RowShare::kStripeRows && !share.Owns(first)) {
        return;
      }
    }
  }
  if (depth != nullptr && (depth->width < target.width || depth->height < target.height)) {
    depth = nullptr;  // a buffer of another picture: no test rather than a stray write
  }
  for (const RasterCorner& c : corners) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.u) || !std::isfinite(c.v) ||
        !(c.depth > 0) || !std::isfinite(c.depth)) {
      return;  // no place on the screen
    }
  }
  ClipPolygon polygon{};
  for (size_t i = 0; i < 3; ++i) {
    const RasterCorner& c = corners[i];
    const double w = 1.0 / c.depth;
    polygon[i] = {c.x, c.y, w, c.u * w, c.v * w, c.light[0], c.light[1], c.light[2]};
  }
  int count = 3;
  const double width = target.width, height = target.height;
  const bool inside = std::all_of(polygon.begin(), polygon.begin() + 3, [&](const Vertex& v) {
    return v.x >= 0 && v.x <= width && v.y >= 0 && v.y <= height;
  });
  if (!inside) {
    ClipPolygon other{};
    count = ClipSide(polygon, count, other, 0, 0, false);
    count = ClipSide(other, count, polygon, 0, width, true);
    count = ClipSide(polygon, count, other, 1, 0, false);
    count = ClipSide(other, count, polygon, 1, height, true);
  }
  // The clipped polygon is convex: a fan of triangles from its first corner.
  for (size_t i = 1; i + 1 < static_cast<size_t>(count); ++i) {
    FillSnapped(target, {polygon[0], polygon[i], polygon[i + 1]}, paint, depth, share, ids);
  }
}

}  // namespace facetwell
