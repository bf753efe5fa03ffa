#include "render/PortalCull.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace facetwell {

namespace {

// A part of the picture: offsets from the drawing area's centre in pixels,
// whole numbers so that the walk's windows can only grow a finite number of
// times.
struct Window {
  double left = 0, top = 0, right = -1, bottom = -1;
  [[nodiscard]] bool empty() const { return right < left || bottom < top; }
  bool operator==(const Window&) const = default;
};

Window Meet(const Window& a, const Window& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

Window Join(const Window& a, const Window& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// The depth a portal is cut at: a ray from the eye through a pixel meets the
// portal nearer than what it shows beyond, so the cut lies well inside the
// nearest depth painted.
constexpr double kPortalNear = 1.0 / 64;
// Pixels added round a portal's outline, for the rounding of the painting.
constexpr double kPortalMargin = 2;
// How near the eye may come to a portal before the whole window is taken
// through it, whatever its outline.
constexpr double kPortalTouch = 2 * kFlyNear;
// Visits of a room, on average, before the walk gives up and draws all.
constexpr size_t kMostVisits = 64;

// The outline of `portal` on the screen, cut at kPortalNear; empty when it
// lies wholly behind the eye.
Window Outline(const RoomPortal& portal, const CameraTurn& turn, const FlyCamera& camera,
               double focal) {
  // An eye touching the portal sees through it wherever it looks.
  std::array<double, 3> low{}, high{};
  for (size_t a = 0; a < 3; ++a) {
    low[a] = high[a] = portal.corners[0][a];
    for (const auto& corner : portal.corners) {
      low[a] = std::min<double>(low[a], corner[a]);
      high[a] = std::max<double>(high[a], corner[a]);
    }
  }
  const std::array<double, 3> eye{camera.x, camera.y, camera.z};
  bool touching = true;
  for (size_t a = 0; a < 3; ++a) {
    touching = touching && eye[a] >= low[a] - kPortalTouch && eye[a] <= high[a] + kPortalTouch;
  }
  constexpr double kEverywhere = 1e9;
  if (touching) return {-kEverywhere, -kEverywhere, kEverywhere, kEverywhere};

  std::array<std::array<double, 3>, 4> view{};
  for (size_t c = 0; c < 4; ++c) {
    const auto& p = portal.corners[c];
    view[c] = turn(ObjectVertex{p[0], p[1], p[2]});
  }
  Window outline{kEverywhere, kEverywhere, -kEverywhere, -kEverywhere};
  auto add = [&](const std::array<double, 3>& v) {
    const double x = focal * v[0] / v[2], y = focal * v[1] / v[2];
    outline = {std::min(outline.left, x), std::min(outline.top, y), std::max(outline.right, x),
               std::max(outline.bottom, y)};
  };
  for (size_t c = 0; c < 4; ++c) {
    const auto& a = view[c];
    const auto& b = view[(c + 1) % 4];
    if (a[2] >= kPortalNear) add(a);
    if ((a[2] >= kPortalNear) != (b[2] >= kPortalNear)) {
      const double t = (kPortalNear - a[2]) / (b[2] - a[2]);
      add({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), kPortalNear});
    }
  }
  if (outline.empty()) return outline;
  return {std::floor(outline.left - kPortalMargin), std::floor(outline.top - kPortalMargin),
          std::ceil(outline.right + kPortalMargin), std::ceil(outline.bottom + kPortalMargin)};
}

}  // namespace

std::vector<int32_t> RoomsHoldingEye(const RoomGraph& graph, const FlyCamera& camera) {
  std::vector<int32_t> holding;
  for (size_t r = 0; r < graph.rooms.size(); ++r) {
    const RoomGraph::WalkedRoom& room = graph.rooms[r];
    const double x = camera.x - room.x, z = camera.z - room.z;
    if (room.drawn && x >= 0 && x <= 1024.0 * room.sectorsX && z >= 0 &&
        z <= 1024.0 * room.sectorsZ && camera.y >= room.yTop && camera.y <= room.yBottom) {
      holding.push_back(static_cast<int32_t>(r));
    }
  }
  return holding;
}

std::optional<std::vector<uint8_t>> RoomsSeen(const RoomGraph& graph, const FlyCamera& camera,
                                              double focal, const ShapeBounds& area) {
  const std::vector<int32_t> holding = RoomsHoldingEye(graph, camera);
  if (holding.empty()) return std::nullopt;
  // The whole picture, as offsets from its centre (View3D's Centre).
  const auto centreX = static_cast<double>(area.width / 2),
             centreY = static_cast<double>(area.height / 2);
  const Window picture{std::floor(-centreX - kPortalMargin), std::floor(-centreY - kPortalMargin),
                       std::ceil(area.width - centreX + kPortalMargin),
                       std::ceil(area.height - centreY + kPortalMargin)};
  std::vector<Window> windows(graph.rooms.size());
  std::vector<uint8_t> waiting(graph.rooms.size(), 0);
  std::deque<int32_t> queue;
  for (const int32_t room : holding) {
    windows[static_cast<size_t>(room)] = picture;
    waiting[static_cast<size_t>(room)] = 1;
    queue.push_back(room);
  }
  const CameraTurn turn(camera);
  size_t visits = 0;
  while (!queue.empty()) {
    if (++visits > kMostVisits * graph.rooms.size()) return std::nullopt;
    const auto room = static_cast<size_t>(queue.front());
    queue.pop_front();
    waiting[room] = 0;
    for (const RoomPortal& portal : graph.rooms[room].portals) {
      const Window through = Meet(windows[room], Outline(portal, turn, camera, focal));
      if (through.empty()) continue;
      if (portal.room < 0) return std::nullopt;
      const auto next = static_cast<size_t>(portal.room);
      const Window grown = Join(windows[next], through);
      if (grown == windows[next]) continue;
      windows[next] = grown;
      if (waiting[next] == 0) {
        waiting[next] = 1;
        queue.push_back(portal.room);
      }
    }
  }
  std::vector<uint8_t> seen(graph.rooms.size(), 0);
  for (size_t r = 0; r < seen.size(); ++r) seen[r] = windows[r].empty() ? 0 : 1;
  return seen;
}

bool SeenIn(const std::vector<int32_t>& rooms, const std::vector<uint8_t>& seen) {
  return rooms.empty() || std::any_of(rooms.begin(), rooms.end(), [&](int32_t room) {
           return room >= 0 && static_cast<size_t>(room) < seen.size() &&
                  seen[static_cast<size_t>(room)] != 0;
         });
}

}  // namespace facetwell
