#include "render/Fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "render/ThreeSideView.h"

namespace facetwell {

namespace {

// The smallest and largest model coordinate on each axis (0 x, 1 y, 2 z), in whole units.
struct Extent {
  std::array<int64_t, 3> low{};
  std::array<int64_t, 3> high{};
};

Extent ExtentOf(std::span<const ObjectVertex> positions, const ObjectVertex& centre = {}) {
  const std::array<int64_t, 3> middle = {WholeUnits(centre.x), WholeUnits(centre.y),
                                         WholeUnits(centre.z)};
  Extent extent;
  extent.low.fill(std::numeric_limits<int64_t>::max());
  extent.high.fill(std::numeric_limits<int64_t>::min());
  for (const ObjectVertex& p : positions) {
    const std::array<int64_t, 3> axes = {WholeUnits(p.x), WholeUnits(p.y), WholeUnits(p.z)};
    for (size_t axis = 0; axis < 3; ++axis) {
      extent.low[axis] = std::min(extent.low[axis], axes[axis] - middle[axis]);
      extent.high[axis] = std::max(extent.high[axis], axes[axis] - middle[axis]);
    }
  }
  return extent;
}

// A span of pixels [first, last] that one axis of a view must stay in, and
// the origin it is drawn from; all in 64 bits, so no sum can overflow.
struct Room {
  int64_t origin;
  int64_t first;
  int64_t last;
};

// ScaledCoordinate's arithmetic in 64 bits, which whole units never leave.
int64_t Scaled(int64_t coordinate, const SideScale& scale) {
  return coordinate / scale.divisor * scale.multiplier;
}

bool Holds(const Room& room, int64_t low, int64_t high, const SideScale& scale) {
  return room.origin + Scaled(low, scale) >= room.first &&
         room.origin + Scaled(high, scale) <= room.last;
}

// The pixel room of each view's two axes, with the origins and middles the
// three-side view computes (quarters and halves of the area's size).
struct SideRooms {
  Room aAcross, aDown, bAcross, cDown;  // view B's down is A's, view C's across is A's
};

std::optional<SideRooms> RoomsOf(const ShapeBounds& area, int margin) {
  if (area.width < 0 || area.height < 0) return std::nullopt;
  const int64_t left = area.left, top = area.top;
  const int64_t right = left + area.width - 1, bottom = top + area.height - 1;
  const int64_t cx = left + (area.width >> 1), cy = top + (area.height >> 1);
  const int64_t qw = area.width >> 2, qh = area.height >> 2;
  SideRooms rooms{{left + qw, left + margin, cx - margin},
                  {top + qh, top + margin, cy - margin},
                  {left + 3 * qw, cx + margin, right - margin},
                  {top + 3 * qh, cy + margin, bottom - margin}};
  for (const Room& room : {rooms.aAcross, rooms.aDown, rooms.bAcross, rooms.cDown}) {
    // Each origin must lie inside its room for any picture to fit.
    if (room.origin < room.first || room.origin > room.last) return std::nullopt;
  }
  return rooms;
}

bool SidesHold(const SideRooms& rooms, const Extent& e, const SideScale& scale) {
  return Holds(rooms.aAcross, e.low[0], e.high[0], scale) &&
         Holds(rooms.aDown, e.low[1], e.high[1], scale) &&
         Holds(rooms.bAcross, e.low[2], e.high[2], scale) &&
         Holds(rooms.cDown, e.low[2], e.high[2], scale);
}

// The room of the 3D view around the centre of the area, in pixels on each
// side: left, right, up, down.
struct CentreRoom {
  int64_t left, right, up, down;
};

std::optional<CentreRoom> CentreRoomOf(const ShapeBounds& area, int margin) {
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  // The view's centre is left + width / 2; the last pixel is left + width - 1.
  const int64_t halfW = area.width / 2, halfH = area.height / 2;
  const CentreRoom room{halfW - margin, area.width - 1 - halfW - margin, halfH - margin,
                        area.height - 1 - halfH - margin};
  if (room.left < 1 || room.right < 1 || room.up < 1 || room.down < 1) return std::nullopt;
  return room;
}

bool Projected(std::span<const ViewVertex> vertices, const CentreRoom& room) {
  return std::all_of(vertices.begin(), vertices.end(), [&](const ViewVertex& v) {
    return v.sx >= -room.left && v.sx <= room.right && v.sy >= -room.up && v.sy <= room.down;
  });
}

// A position in view space, before the distance is added: across, down and
// its depth from the centre.
struct Turned {
  double x, y, z;
};

// Along one axis of the view (`across`: Turned::x or Turned::y), the eye
// moved across by a sees u - a at depth z + D, drawn f (u - a) / (z + D)
// from the middle. The picture lies inside the room on both sides (`before`
// and `after`, over the focal length: a slope each) when
//   a + after D >= u - after z  and  -a + before D >= -u - before z
// for every position, so the smallest D at which some a holds it is where
// both bounds are tight: the distance of a picture touching both sides.
double TightDistance(std::span<const Turned> turned, double Turned::*across, double before,
                     double after) {
  double right = std::numeric_limits<double>::lowest(), left = right;
  for (const Turned& t : turned) {
    right = std::max(right, t.*across - after * t.z);
    left = std::max(left, -(t.*across) - before * t.z);
  }
  return (right + left) / (before + after);
}

// The shift a across one axis at which the picture seen from distance D is
// centred: the largest (u - a) / (z + D) and the smallest as far from the
// middle. Their sum falls as a grows (every depth is at least 1 at the
// distances asked), from at least 0 at the smallest u to at most 0 at the
// largest, so a bisection finds it.
double CentringShift(std::span<const Turned> turned, double Turned::*across, double distance) {
  std::vector<double> weight(turned.size());
  double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
  for (size_t i = 0; i < turned.size(); ++i) {
    weight[i] = 1 / std::max(turned[i].z + distance, 1.0);
    low = std::min(low, turned[i].*across);
    high = std::max(high, turned[i].*across);
  }
  auto sum = [&](double a) {
    double most = std::numeric_limits<double>::lowest(), least = std::numeric_limits<double>::max();
    for (size_t i = 0; i < turned.size(); ++i) {
      const double drawn = (turned[i].*across - a) * weight[i];
      most = std::max(most, drawn);
      least = std::min(least, drawn);
    }
    return most + least;
  };
  // To well under a unit: model coordinates stay within a few million.
  constexpr int kHalvings = 48;
  for (int i = 0; i < kHalvings && low < high; ++i) {
    const double middle = low + (high - low) / 2;
    (sum(middle) > 0 ? low : high) = middle;
  }
  return low + (high - low) / 2;
}

}  // namespace

ObjectVertex BoxCentre(std::span<const ObjectVertex> positions) {
  if (positions.empty()) return {};
  const Extent extent = ExtentOf(positions);
  auto middle = [&](size_t axis) {
    return static_cast<float>(static_cast<double>(extent.low[axis] + extent.high[axis]) / 2);
  };
  return {middle(0), middle(1), middle(2)};
}

bool SideViewsFit(std::span<const ObjectVertex> positions, const SideScale& scale,
                  const ShapeBounds& area, int margin, const ObjectVertex& centre) {
  const auto rooms = RoomsOf(area, margin);
  if (!rooms || scale.divisor == 0) return false;
  return positions.empty() || SidesHold(*rooms, ExtentOf(positions, centre), scale);
}

std::optional<int> FitScaleIndex(std::span<const ObjectVertex> positions, const ShapeBounds& area,
                                 int margin, const ObjectVertex& centre) {
  const auto rooms = RoomsOf(area, margin);
  if (positions.empty() || !rooms) return std::nullopt;
  const Extent extent = ExtentOf(positions, centre);
  // From the largest picture down; the smallest scale when none fits.
  int index = SteppedScaleIndex(0, kScaleCount);
  for (;;) {
    if (SidesHold(*rooms, extent, ScaleAt(index))) return index;
    const int smaller = SteppedScaleIndex(index, -1);
    if (smaller == index) return index;
    index = smaller;
  }
}

bool View3DFits(std::span<const ObjectVertex> positions, const ViewSettings& settings,
                const ShapeBounds& area, int margin) {
  const auto room = CentreRoomOf(area, margin);
  if (!room) return false;
  std::vector<ViewVertex> projected(positions.size());
  ProjectPositions(positions, settings, area, projected);
  return Projected(projected, *room);
}

std::optional<int32_t> FitDistance(std::span<const ObjectVertex> positions,
                                   const ViewSettings& settings, const ShapeBounds& area,
                                   int margin) {
  const auto room = CentreRoomOf(area, margin);
  if (positions.empty() || !room) return std::nullopt;
  const double focal = FocalLength(settings, area);
  // A turned position (x, y, z) fits when Trunc(f * x / (z + D)) stays
  // within the room on its side, and likewise y; no position may lie nearer
  // than depth 1 either, where the near limit would change the picture. With
  // the room r on that side, f * |x| / (z + D) <= r surely fits and
  // < r + 1 is needed: the two bounds between which the smallest D lies.
  const ViewTurn turn(settings);
  double surely = std::numeric_limits<double>::lowest();
  double needed = surely;
  auto need = [&](double offset, int64_t before, int64_t after, double depth) {
    const auto side = static_cast<double>(offset < 0 ? before : after);
    surely = std::max(surely, focal * std::abs(offset) / side - depth);
    needed = std::max(needed, focal * std::abs(offset) / (side + 1) - depth);
  };
  for (const ObjectVertex& position : positions) {
    const ViewVertex v = turn(position);
    surely = std::max(surely, 1.0 - v.vz);
    needed = std::max(needed, 1.0 - v.vz);
    need(v.vx, room->left, room->right, v.vz);
    need(v.vy, room->up, room->down, v.vz);
  }
  constexpr double kLargest = INT32_MAX;
  auto whole = [&](double d) { return static_cast<int64_t>(std::clamp(d, -kLargest, kLargest)); };

  // The bounds ignore the single-precision rounding of the turn and the
  // projection; the views' own arithmetic has the last word.
  std::vector<ViewVertex> projected(positions.size());
  auto fits = [&](int64_t distance) {
    ViewSettings trial = settings;
    trial.distance = static_cast<int32_t>(distance);
    ProjectPositions(positions, trial, area, projected);
    return Projected(projected, *room);
  };
  int64_t high = whole(std::ceil(surely));
  for (int64_t step = 1; !fits(high) && high < INT32_MAX; step *= 2) {
    high = std::min<int64_t>(high + step, INT32_MAX);
  }
  // The smallest distance that fits, between the two bounds (less a unit for
  // the rounding): the picture shrinks as the distance grows.
  int64_t low = std::min(high, whole(std::floor(needed)) - 1);
  while (low < high) {
    const int64_t middle = low + (high - low) / 2;
    if (fits(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return static_cast<int32_t>(high);
}

int32_t FitZoom(const ShapeBounds& area) {
  // The focal length that sees the field across the shorter side, in
  // percent of the area's own.
  constexpr double kRadiansPerDegree = 0.017453292519943295;
  const double shorter = std::max(1, std::min(area.width, area.height));
  const double focal = shorter / 2.0 / std::tan(kFitFieldOfView / 2 * kRadiansPerDegree);
  return static_cast<int32_t>(std::lround(100 * focal / FocalLength(ViewSettings{}, area)));
}

std::optional<ViewSettings> FitView3D(std::span<const ObjectVertex> positions,
                                      const ViewSettings& settings, const ShapeBounds& area,
                                      int margin) {
  const auto room = CentreRoomOf(area, margin);
  if (positions.empty() || !room) return std::nullopt;
  ViewSettings fitted = settings;
  const ObjectVertex middle = BoxCentre(positions);
  fitted.centre = middle;
  fitted.zoom = FitZoom(area);
  // The positions in view space about the middle of their box. The eye is
  // moved across the view (the centre with it, at the same depth) and away
  // from it, never along the positions' depths, so these are turned once.
  std::vector<Turned> turned(positions.size());
  const ViewTurn turn(fitted);
  std::transform(positions.begin(), positions.end(), turned.begin(), [&](const ObjectVertex& p) {
    const ViewVertex v = turn(p);
    return Turned{v.vx, v.vy, v.vz};
  });
  // The distance at which the picture fills the room across or down, or the
  // nearest position lies at depth 1.
  const double focal = FocalLength(fitted, area);
  double nearest = std::numeric_limits<double>::max();
  for (const Turned& t : turned) nearest = std::min(nearest, t.z);
  const double tight =
      std::max({TightDistance(turned, &Turned::x, static_cast<double>(room->left) / focal,
                              static_cast<double>(room->right) / focal),
                TightDistance(turned, &Turned::y, static_cast<double>(room->up) / focal,
                              static_cast<double>(room->down) / focal),
                1 - nearest});
  // Centred at the distance the picture needs, then at the whole distance
  // the views' own arithmetic finds for that centre, then that found again.
  auto centreAt = [&](double distance) {
    const ObjectVertex shift =
        ViewTurn(fitted).Back(CentringShift(turned, &Turned::x, distance),
                              CentringShift(turned, &Turned::y, distance), 0);
    fitted.centre = {middle.x + shift.x, middle.y + shift.y, middle.z + shift.z};
  };
  centreAt(std::min<double>(tight, kLargestDistance));
  int32_t needed = 0;
  constexpr int kRounds = 2;
  for (int round = 0;; ++round) {
    const std::optional<int32_t> distance = FitDistance(positions, fitted, area, margin);
    if (!distance) return std::nullopt;
    needed = *distance;
    fitted.distance = std::clamp(needed, 0, kLargestDistance);
    if (round == kRounds) break;
    centreAt(fitted.distance);
  }
  if (needed <= kLargestDistance) return fitted;
  // Too large to see through the usual field from within the range: the
  // farthest eye, and the widest field that holds the picture from there
  // (the centring at a distance does not depend on the field).
  int32_t low = 1, high = fitted.zoom;
  while (low < high) {
    const int32_t middleZoom = low + (high - low + 1) / 2;
    fitted.zoom = middleZoom;
    if (View3DFits(positions, fitted, area, margin)) {
      low = middleZoom;
    } else {
      high = middleZoom - 1;
    }
  }
  fitted.zoom = low;
  return fitted;
}

}  // namespace facetwell
