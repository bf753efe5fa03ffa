/*
 * Turns a pointer position over a painted picture into the face or sprite shown there and a point
 * on it in the geometry's coordinates, and draws outlines and marks lines for later picking.
 * Painting comes first: Record3D keeps the build, axes, area and ratio of a 3D picture, and
 * MarkLine writes identities for lines into an identity buffer. HitAt then checks that the record
 * still fits the geometry and reads that buffer. A 3D hit goes through a line of sight in view
 * space, a three-sides hit through the nearest drawn edge. Outline3D shares only the view-space
 * vertices and sprite stands with picking.
 */
#include "render/Picking.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "base/Errors.h"
#include "render/DrawRules.h"
#include "render/SpriteStand.h"
#include "render/ThreeSideView.h"

namespace facetwell {

namespace {

using Vec = std::array<double, 3>;

Vec Minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// Linear in `t`, which is not clamped here: 0 gives `from`, 1 gives `to`, and callers keep it
// within the edge themselves.
Vec Along(const Vec& from, const Vec& to, double t) {
  return {from[0] + t * (to[0] - from[0]), from[1] + t * (to[1] - from[1]),
          from[2] + t * (to[2] - from[2])};
}
Vec OfVertex(const ObjectVertex& v) { return {v.x, v.y, v.z}; }
Vec OfView(const ViewVertex& v) { return {v.vx, v.vy, v.vz}; }
// The narrowing to float comes last, so the intersections and weights before it are worked out in
// double.
ObjectVertex ToVertex(const Vec& v) {
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

// The point where the line of sight `ray` (from the eye at the view's
// origin) meets the plane of triangle a b c, with the weights of a, b and c
// that make it; none when the line runs along the plane.
struct OnTriangle {
  Vec point;
  // The weights sum to 1. One below zero means that the point lies in the plane but outside the
  // triangle, beyond the side opposite that corner.
  std::array<double, 3> weight;
};
std::optional<OnTriangle> Meet(const Vec& ray, const Vec& a, const Vec& b, const Vec& c) {
  const Vec normal = Cross(Minus(b, a), Minus(c, a));
  const double across = Dot(normal, ray);
  const double square = Dot(normal, normal);
  // The limit is scaled by the lengths of the normal and the ray, so it tests their angle and not
  // the triangle's size. A triangle without area has a zero normal and ends here too, before
  // either division.
  if (std::fabs(across) <= 1e-12 * std::sqrt(square * Dot(ray, ray)) || square <= 0) {
    return std::nullopt;
  }
  // Every point of the plane has the same dot product with the normal as `a`, and the ray starts
  // at the origin, so one division gives the distance along it. With a = (0,0,2), b = (2,0,2), c =
  // (0,2,2) and ray (0.25,0.25,1), the normal is (0,0,4), t is 8 / 4 = 2 and p is (0.5,0.5,2).
  const double t = Dot(normal, a) / across;
  const Vec p{t * ray[0], t * ray[1], t * ray[2]};
  // Each weight is the signed area of the triangle that p makes with the other two corners, over
  // the whole area. The corners must go round in the same order as in `normal`, or the sign flips.
  // In the example above wa is 4 * 2 / 16 = 0.5, wb is 4 * 1 / 16 = 0.25, and c gets the remaining
  // 0.25.
  const double wa = Dot(normal, Cross(Minus(b, p), Minus(c, p))) / square;
  const double wb = Dot(normal, Cross(Minus(c, p), Minus(a, p))) / square;
  return OnTriangle{p, {wa, wb, 1 - wa - wb}};
}

// Where on face `face` of `geometry` the line of sight `ray` meets it: in
// the triangle of the face (1-2-3, or 1-3-4 of a quadrilateral, as it is
// painted) that holds it, weighing the face's own corners.
ObjectVertex PointOnFace(const PictureRecord& record, const Geometry& geometry,
                         const ObjectFace& face, const Vec& ray) {
  const std::span<const ViewVertex> view = record.build.vertices;
  std::array<size_t, 4> corner{};
  for (int k = 0; k < face.corners(); ++k) {
    corner[static_cast<size_t>(k)] = static_cast<size_t>(face.corner[static_cast<size_t>(k)]);
  }
  const std::array<std::array<size_t, 3>, 2> triangles{{{0, 1, 2}, {0, 2, 3}}};
  std::optional<OnTriangle> best;
  size_t bestTriangle = 0;
  for (size_t t = 0; t < (face.corners() == 4 ? 2u : 1u); ++t) {
    const auto& [i, j, k] = triangles[t];
    const std::optional<OnTriangle> on =
        Meet(ray, OfView(view[corner[i]]), OfView(view[corner[j]]), OfView(view[corner[k]]));
    // The smallest weight tells how far inside a triangle the point is: zero or more within it,
    // negative outside. Taking the triangle where it is largest picks the one that holds the
    // point, and still gives an answer when the pixel's middle falls just outside both.
    auto least = [](const OnTriangle& o) {
      return std::min({o.weight[0], o.weight[1], o.weight[2]});
    };
    if (on && (!best || least(*on) > least(*best))) {
      best = on;
      bestTriangle = t;
    }
  }
  Vec point{0, 0, 0};
  if (!best) {
    // Seen edge on: the middle of its corners.
    for (int k = 0; k < face.corners(); ++k) {
      const Vec at = OfVertex(geometry.vertices[corner[static_cast<size_t>(k)]]);
      for (size_t n = 0; n < 3; ++n) point[n] += at[n] / face.corners();
    }
    return ToVertex(point);
  }
  for (size_t n = 0; n < 3; ++n) {
    // The weights come from the view-space corners but are applied to the geometry's own, which
    // gives the point in the geometry's coordinates without undoing the view's turn.
    const Vec at = OfVertex(geometry.vertices[corner[triangles[bestTriangle][n]]]);
    for (size_t m = 0; m < 3; ++m) point[m] += best->weight[n] * at[m];
  }
  return ToVertex(point);
}

// The level's offset that the view-space offset `d` is, through the axes.
Vec LevelOffset(const PictureRecord& record, const Vec& d) {
  Vec out{0, 0, 0};
  for (size_t axis = 0; axis < 3; ++axis) {
    // Each row of `axes` is the direction in the level of one view axis, so the offset (2,0,0)
    // becomes twice axes[0]. Only directions are turned here; the caller adds the position.
    for (size_t n = 0; n < 3; ++n) out[n] += d[axis] * record.axes[axis][n];
  }
  return out;
}

// Where the line of sight `ray` meets the sprite's stand, in the geometry's coordinates.
ObjectVertex PointOnSprite(const PictureRecord& record, const Geometry& geometry,
                           const PlacedSprite& sprite, const Vec& ray) {
  const auto at = static_cast<size_t>(sprite.vertex);
  const ViewVertex& place = record.build.vertices[at];
  const SpriteStand stand = StandOf(sprite.texture, place, record.build.Frame());
  const Vec origin = OfView(place);
  const Vec normal = Cross(stand.across, stand.down);
  const double across = Dot(normal, ray);
  Vec offset{0, 0, 0};
  // A stand seen edge on has no single meeting point; the offset then stays zero and the result is
  // the sprite's own vertex.
  if (std::fabs(across) > 1e-12) {
    const double t = Dot(normal, origin) / across;
    offset = Minus({t * ray[0], t * ray[1], t * ray[2]}, origin);
  }
  const Vec level = LevelOffset(record, offset);
  const Vec base = OfVertex(geometry.vertices[at]);
  return ToVertex({base[0] + level[0], base[1] + level[1], base[2] + level[2]});
}

PixelHit Hit3D(const PictureRecord& record, const Geometry& geometry, uint32_t id, int32_t px,
               int32_t py) {
  PixelHit hit;
  const View3DBuild& build = record.build;
  // The line of sight through the middle of the picture's pixel, in view space.
  const double focal = build.focal;
  const double centreX = static_cast<double>(build.cx) - record.area.left;
  const double centreY = static_cast<double>(build.cy) - record.area.top;
  // Dividing by the ratio brings the pixel back to the area's scale, and the depth of 1 makes the
  // other two parts slopes. With ratio 2, focal 100 and the centre at 100, px 299 gives (149.75 -
  // 100) / 100 = 0.4975.
  const Vec ray{((px + 0.5) / record.ratio - centreX) / focal,
                ((py + 0.5) / record.ratio - centreY) / focal, 1.0};
  const size_t vertices = build.vertices.size();
  if ((id & kSpriteDrew) != 0) {
    // A sprite's identity is its index with the flag set, without the one that a face's identity
    // adds.
    const size_t index = id & ~kSpriteDrew;
    if (index >= geometry.sprites.size()) return {};
    const PlacedSprite& sprite = geometry.sprites[index];
    if (sprite.vertex < 0 || static_cast<size_t>(sprite.vertex) >= vertices ||
        static_cast<size_t>(sprite.vertex) >= geometry.vertices.size()) {
      return {};
    }
    hit.what = PixelHit::What::kSprite;
    hit.index = index;
    hit.point = PointOnSprite(record, geometry, sprite, ray);
    return hit;
  }
  // Faces are stored as index + 1. An identity of 0 would wrap to a huge index and fail the range
  // test below.
  const size_t index = id - 1;
  if (index >= geometry.faces.size()) return {};
  const ObjectFace& face = geometry.faces[index];
  // PointOnFace indexes both vertex lists unchecked, so each corner must be within the build's and
  // the geometry's before it is called.
  for (int k = 0; k < face.corners(); ++k) {
    const auto corner = static_cast<size_t>(face.corner[static_cast<size_t>(k)]);
    if (corner >= vertices || corner >= geometry.vertices.size()) return {};
  }
  hit.what = PixelHit::What::kFace;
  hit.index = index;
  hit.point = PointOnFace(record, geometry, face, ray);
  return hit;
}

// The identity nearest pixel (px, py) within `reach` pixels of it, and where.
struct Found {
  uint32_t id = kDrewNothing;
  int32_t x = 0, y = 0;
};
// Looks through a square cut to the buffer and compares squared distances. The comparison is
// strict, so of equally near pixels the first one wins, from the top row down and left to right.
Found Nearest(const IdentityBuffer& ids, int32_t px, int32_t py, int32_t reach) {
  Found found;
  int64_t best = std::numeric_limits<int64_t>::max();
  for (int32_t y = std::max(0, py - reach); y <= std::min(ids.height - 1, py + reach); ++y) {
    for (int32_t x = std::max(0, px - reach); x <= std::min(ids.width - 1, px + reach); ++x) {
      const uint32_t id = ids.At(x, y);
      const int64_t distance = int64_t{x - px} * (x - px) + int64_t{y - py} * (y - py);
      if (id != kDrewNothing && distance < best) {
        best = distance;
        found = {id, x, y};
      }
    }
  }
  return found;
}

PixelHit HitSides(const PictureRecord& record, const Geometry& geometry, int32_t px, int32_t py) {
  const auto reach = static_cast<int32_t>(std::ceil(kLineReach * record.ratio));
  const Found found = Nearest(record.ids, px, py, reach);
  if (found.id == kDrewNothing) return {};
  // Bits 29 and 30 hold the side view and the low 29 bits the face's index + 1: 0x40000005 is side
  // 2, face 4.
  const int side = static_cast<int>((found.id >> 29) & 3);
  const size_t index = (found.id & 0x1FFFFFFFu) - 1;
  if (side >= kSideViews || index >= geometry.faces.size()) return {};
  const ObjectFace& face = geometry.faces[index];
  const DrawRules& rules = RulesOf(geometry);
  const std::array<int, 2> axes = SideAxes(side);
  const std::array<int64_t, 2> origin = SideOrigin(side, record.area);
  // The pointer and the face's corners in the client coordinates the view drew in.
  const double pointerX = record.area.left + (px + 0.5) / record.ratio - 0.5;
  const double pointerY = record.area.top + (py + 0.5) / record.ratio - 0.5;
  std::array<std::array<double, 2>, 4> drawn{};
  std::array<Vec, 4> level{};
  for (int k = 0; k < face.corners(); ++k) {
    const auto corner = static_cast<size_t>(face.corner[static_cast<size_t>(k)]);
    if (corner >= geometry.vertices.size()) return {};
    const ObjectVertex& v = geometry.vertices[corner];
    level[static_cast<size_t>(k)] = OfVertex(v);
    const std::array<float, 3> at{v.x, v.y, v.z};
    try {
      for (size_t n = 0; n < 2; ++n) {
        const auto axis = static_cast<size_t>(axes[n]);
        drawn[static_cast<size_t>(k)][n] = static_cast<double>(
            origin[n] + rules.SideCoordinate(at[axis], record.middle[axis], record.scale));
      }
    } catch (const RunError&) {
      return {};  // a coordinate the view could not have drawn
    }
  }
  // The nearest point of the nearest edge.
  double best = std::numeric_limits<double>::infinity();
  Vec point = level[0];
  for (int k = 0; k < face.corners(); ++k) {
    const auto a = static_cast<size_t>(k), b = static_cast<size_t>((k + 1) % face.corners());
    const double ex = drawn[b][0] - drawn[a][0], ey = drawn[b][1] - drawn[a][1];
    const double length = ex * ex + ey * ey;
    // The pointer's foot on the edge, clamped so that it never leaves the edge. An edge seen end
    // on has no length in this view, and its first corner is taken instead of dividing by zero.
    const double t =
        length > 0
            ? std::clamp(((pointerX - drawn[a][0]) * ex + (pointerY - drawn[a][1]) * ey) / length,
                         0.0, 1.0)
            : 0.0;
    const double dx = drawn[a][0] + t * ex - pointerX, dy = drawn[a][1] + t * ey - pointerY;
    if (dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      // The side views only shift and scale the coordinates, without perspective, so the share of
      // the way along the drawn edge also serves for the edge in the level.
      point = Along(level[a], level[b], t);
    }
  }
  PixelHit hit;
  hit.what = PixelHit::What::kFace;
  hit.index = index;
  hit.point = ToVertex(point);
  hit.side = side;
  return hit;
}

// A point of a 3D picture in client coordinates, where the view draws it.
Point Projected(const ViewFrame& frame, const Vec& v) {
  // Clamping comes before the rounding, since a point near the eye's plane can land beyond what an
  // int32_t holds. The depth v[2] must be above zero, which DrawEdge ensures by cutting first.
  constexpr double kFarthest = 1e9;  // far past any picture, and far inside 32 bits
  auto place = [&](double centre, double offset) {
    return static_cast<int32_t>(
        std::lround(std::clamp(centre + frame.focal * offset / v[2], -kFarthest, kFarthest)));
  };
  return {place(frame.cx, v[0]), place(frame.cy, v[1])};
}

// Draws the edge from `a` to `b` (view space) of a 3D picture, cut at its near depth.
void DrawEdge(const ViewFrame& frame, Vec a, Vec b, Canvas& canvas) {
  // Without a near cut a tiny positive depth takes its place, so that the projection never divides
  // by zero or mirrors a point behind the eye.
  const double cut = frame.nearCut > 0 ? frame.nearCut : 1e-6;
  if (a[2] < cut && b[2] < cut) return;
  // At most one of the two ends is cut, as an edge wholly nearer than the cut has already
  // returned. With depths -1 and 3 and a cut of 1, t is 2 / 4 = 0.5, which moves `a` to depth 1.
  if (a[2] < cut) a = Along(a, b, (cut - a[2]) / (b[2] - a[2]));
  if (b[2] < cut) b = Along(b, a, (cut - b[2]) / (a[2] - b[2]));
  const Point from = Projected(frame, a), to = Projected(frame, b);
  canvas.MoveTo(from.x, from.y);
  canvas.LineTo(to.x, to.y);
}

}  // namespace

// The binary search needs `parts` in ascending order; `sprites` is searched from end to end and
// may be in any order.
bool Outline::HasPart(int32_t part) const {
  return std::binary_search(parts.begin(), parts.end(), part);
}

bool Outline::HasSprite(int32_t sprite) const {
  return std::find(sprites.begin(), sprites.end(), sprite) != sprites.end();
}

// Takes x and y relative to the area's top left corner. The face and sprite counts must match
// those recorded, because identities are positions in those lists and would name other faces after
// a change. A 3D picture answers only for the exact pixel, while the three sides, made of thin
// lines, also accept a line within reach.
PixelHit HitAt(const PictureRecord& record, const Geometry& geometry, int32_t x, int32_t y) {
  if (record.mode == ViewMode::kNone || record.faces != geometry.faces.size() ||
      record.sprites != geometry.sprites.size() || x < 0 || y < 0 || x >= record.area.width ||
      y >= record.area.height) {
    return {};
  }
  // The picture's pixel under the middle of the area's pixel.
  const auto px = static_cast<int32_t>(std::floor((x + 0.5) * record.ratio));
  const auto py = static_cast<int32_t>(std::floor((y + 0.5) * record.ratio));
  // The picture's size need not be exactly the area's times the ratio, so a pixel inside the area
  // can still lie past the buffer.
  if (px >= record.ids.width || py >= record.ids.height) return {};
  if (record.mode == ViewMode::kThreeSides) return HitSides(record, geometry, px, py);
  const uint32_t id = record.ids.At(px, py);
  if (id == kDrewNothing) return {};
  return Hit3D(record, geometry, id, px, py);
}

// Fills everything a 3D hit needs except the identity buffer, which it leaves alone. The axes are
// copied out of the settings, so no pointer to the camera is kept, and `build` is moved from: the
// caller must not use its contents afterwards.
void Record3D(PictureRecord& record, ViewMode mode, const Geometry& geometry,
              const ViewSettings& settings, const ShapeBounds& shape, double ratio,
              View3DBuild&& build) {
  record.mode = mode;
  record.area = shape;
  record.ratio = ratio;
  record.faces = geometry.faces.size();
  record.sprites = geometry.sprites.size();
  if (settings.camera != nullptr) {
    const CameraTurn::Axes axes = CameraTurn::AxesOf(*settings.camera);
    record.axes = {axes.right, axes.down, axes.forward};
  } else {
    const ViewTurn turn(settings);
    // Without a camera the axes are found by turning each unit vector of the view back into the
    // level, which gives the rows LevelOffset sums.
    for (size_t axis = 0; axis < 3; ++axis) {
      Vec unit{0, 0, 0};
      unit[axis] = 1;
      const ObjectVertex back = turn.Back(unit[0], unit[1], unit[2]);
      record.axes[axis] = {back.x, back.y, back.z};
    }
  }
  record.build = std::move(build);
}

void Outline3D(const Outline& outline, const Geometry& geometry, const FaceList& faces,
               const ViewFrame& frame, Canvas& canvas) {
  canvas.SetPenColor(outline.colour);
  // Positions in the face list start at 1. An edge shared by two faces of the outlined parts is
  // drawn once for each.
  for (int position = 1; position <= faces.count(); ++position) {
    const FaceEntry& entry = faces[position];
    if (!outline.HasPart(entry.part)) continue;
    const int corners = CornerCount(entry.kind);
    for (int k = 0; k < corners; ++k) {
      const auto a = static_cast<size_t>(entry.vertex[static_cast<size_t>(k)]);
      const auto b = static_cast<size_t>(entry.vertex[static_cast<size_t>((k + 1) % corners)]);
      DrawEdge(frame, OfView(frame.vertices[a]), OfView(frame.vertices[b]), canvas);
    }
  }
  for (const int32_t index : outline.sprites) {
    if (index < 0 || static_cast<size_t>(index) >= geometry.sprites.size()) continue;
    const PlacedSprite& sprite = geometry.sprites[static_cast<size_t>(index)];
    const auto at = static_cast<size_t>(sprite.vertex);
    if (sprite.vertex < 0 || at >= frame.vertices.size()) continue;
    const SpriteStand stand = StandOf(sprite.texture, frame.vertices[at], frame);
    for (size_t k = 0; k < 4; ++k)
      DrawEdge(frame, stand.corners[k], stand.corners[(k + 1) % 4], canvas);
  }
}

void MarkLine(IdentityBuffer& ids, double ratio, const ShapeBounds& area, Point from, Point to,
              uint32_t identity) {
  // In the area's own pixels: the pixel to the right of and below each point.
  double x0 = static_cast<double>(from.x) - area.left, y0 = static_cast<double>(from.y) - area.top;
  double x1 = static_cast<double>(to.x) - area.left, y1 = static_cast<double>(to.y) - area.top;
  // The area's size in its own pixels, worked back from the buffer so that the clipping matches
  // what can be written.
  const double width = ids.width / ratio, height = ids.height / ratio;
  // Only the part within the picture (Liang and Barsky's clipping), so that a
  // line of any length costs what its pixels do.
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const std::array<std::array<double, 2>, 4> sides{
      {{-dx, x0 - 0}, {dx, width - 1 - x0}, {-dy, y0 - 0}, {dy, height - 1 - y0}}};
  // Each pair bounds t by p * t <= q. A negative p means the line is entering through that side
  // and raises t0, a positive one that it is leaving and lowers t1; zero means parallel, and
  // outside when q is negative. From x -5 to 15 in a width of 10, t0 is 5 / 20 = 0.25 and t1 is 14
  // / 20 = 0.7, which leaves x 0 to 9.
  for (const auto& [p, q] : sides) {
    if (p == 0) {
      if (q < 0) return;
    } else if (p < 0) {
      t0 = std::max(t0, q / p);
    } else {
      t1 = std::min(t1, q / p);
    }
  }
  if (t0 > t1) return;
  const auto startX = static_cast<int64_t>(std::lround(x0 + t0 * dx));
  const auto startY = static_cast<int64_t>(std::lround(y0 + t0 * dy));
  const auto endX = static_cast<int64_t>(std::lround(x0 + t1 * dx));
  const auto endY = static_cast<int64_t>(std::lround(y0 + t1 * dy));
  // Each of the area's pixels on the line covers ratio × ratio pixels of the picture.
  auto mark = [&](int64_t x, int64_t y) {
    const auto left = static_cast<int32_t>(std::floor(static_cast<double>(x) * ratio));
    const auto top = static_cast<int32_t>(std::floor(static_cast<double>(y) * ratio));
    // A block ends where the next one begins, so rounding leaves no gaps: at ratio 1.5, pixel 0
    // covers column 0 and pixel 1 covers columns 1 and 2. Below ratio 1 a block could be empty, so
    // it is kept at least one pixel wide.
    const auto right = std::min(
        ids.width,
        std::max(left + 1, static_cast<int32_t>(std::floor(static_cast<double>(x + 1) * ratio))));
    const auto bottom = std::min(
        ids.height,
        std::max(top + 1, static_cast<int32_t>(std::floor(static_cast<double>(y + 1) * ratio))));
    for (int32_t row = std::max(0, top); row < bottom; ++row) {
      for (int32_t column = std::max(0, left); column < right; ++column) {
        ids.row(row)[column] = identity;
      }
    }
  };
  // Bresenham's walk from one end to the other.
  const int64_t stepX = endX >= startX ? 1 : -1, stepY = endY >= startY ? 1 : -1;
  const int64_t spanX = std::abs(endX - startX), spanY = std::abs(endY - startY);
  int64_t error = spanX - spanY;
  int64_t x = startX, y = startY;
  while (true) {
    mark(x, y);
    if (x == endX && y == endY) break;
    // Both tests use the error from before the step, so x and y can move together. From (0,0) to
    // (4,2) the walk marks (0,0), (1,0), (2,1), (3,1) and (4,2). Marking comes before the end
    // test, so a line of a single point is marked too.
    const int64_t twice = 2 * error;
    if (twice > -spanY) {
      error -= spanY;
      x += stepX;
    }
    if (twice < spanX) {
      error += spanX;
      y += stepY;
    }
  }
}

}  // namespace facetwell
