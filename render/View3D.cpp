#include "render/View3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "base/Checked.h"
#include "base/Errors.h"
#include "level/LevelLayout.h"
#include "render/DrawRules.h"
#include "render/PaintOrder.h"
#include "render/Picking.h"
#include "render/PortalCull.h"

namespace facetwell {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// The projected vertex corner k (1 to 4) of `face` names, checked as the
// geometry's rules check it.
const ViewVertex& CornerVertex(const Geometry& geometry, const DrawRules& rules,
                               const View3DBuild& build, const ObjectFace& face, int k) {
  rules.CheckViewCorner(geometry, face, k, build.vertices.size());
  return build.vertices[static_cast<size_t>(face.corner[static_cast<size_t>(k - 1)])];
}

// The facing test: the triple product of the corners' view-space positions,
// rounded to single precision. Positive when corners 1, 2 and 3 run clockwise
// on the screen (y pointing down).
bool FacesTheEye(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c) {
  const double ax = a.vx, ay = a.vy, az = a.vz;
  const double bx = b.vx, by = b.vy, bz = b.vz;
  const double cx = c.vx, cy = c.vy, cz = c.vz;
  const double t = ax * (by * cz - cy * bz) + bx * (cy * az - ay * cz) + cx * (ay * bz - by * az);
  return static_cast<float>(t) > 0.0f;
}

// Adds `face` to the list when it passes the facing test: its corners'
// screen positions, its depth (the mean of its corners'), its surface word
// and what the textured view reads.
void AppendFace(const Geometry& geometry, const DrawRules& rules, const View3DBuild& build,
                const ObjectFace& face, bool nearCut, FaceList& faces) {
  std::array<const ViewVertex*, 4> vertex{};
  for (int k = 1; k <= 3; ++k)
    vertex[static_cast<size_t>(k - 1)] = &CornerVertex(geometry, rules, build, face, k);
  if (nearCut) {
    // A face lying wholly nearer than the cut is left out; the painting cuts the others.
    bool beyond = false;
    for (int k = 1; k <= face.corners() && !beyond; ++k) {
      beyond = CornerVertex(geometry, rules, build, face, k).vz >= kFlyNear;
    }
    if (!beyond) return;
  }
  if (!face.twoSided && !FacesTheEye(*vertex[0], *vertex[1], *vertex[2])) return;

  FaceEntry& entry = faces.Append(face.kind);
  const int corners = face.corners();
  double depthSum = 0;
  for (int k = 1; k <= corners; ++k) {
    if (k == 4) vertex[3] = &CornerVertex(geometry, rules, build, face, 4);
    const ViewVertex& v = *vertex[static_cast<size_t>(k - 1)];
    auto describe = [&](const char* axis) {
      return [&, axis] {
        return Cat("the ", axis, " coordinate of corner ", k, " of ", ViewFaceName(geometry, face));
      };
    };
    CornerX(entry, k) = Fit32(int64_t{v.sx} + build.cx, describe("x"));
    CornerY(entry, k) = Fit32(int64_t{v.sy} + build.cy, describe("y"));
    depthSum += v.vz;
  }
  entry.depth = static_cast<float>(depthSum * (corners == 4 ? 0.25 : 1.0 / 3.0));
  entry.surface = face.surface;
  entry.number = face.number;
  entry.part = face.part;
  entry.face = static_cast<int32_t>(&face - geometry.faces.data());
  entry.vertex = face.corner;
}

// The centre of the drawing area, kept as a signed 16-bit number.
int16_t Centre(const char* axis, const char* start, int32_t origin, const char* size,
               int32_t extent) {
  auto describe = [&] {
    return Cat("the ", axis, " of the drawing area's centre (", start, " ", origin,
               " plus half the ", size, " ", extent, ")");
  };
  return Narrow16(Fit32(int64_t{origin} + extent / 2, describe), describe);
}

}  // namespace

double FocalLength(const ViewSettings& settings, const ShapeBounds& area) {
  const double shorter = std::max(kUsualShorterSide, std::min(area.width, area.height));
  const double focal = kUsualFocal * shorter / kUsualShorterSide * settings.zoom / 100.0;
  return std::max(focal, 0.001);
}

void ProjectPositions(std::span<const ObjectVertex> positions, const ViewSettings& settings,
                      const ShapeBounds& area, std::span<ViewVertex> out) {
  const double focal = FocalLength(settings, area);
  const size_t count = std::min(positions.size(), out.size());
  constexpr double kLowest = std::numeric_limits<int32_t>::min();
  constexpr double kHighest = std::numeric_limits<int32_t>::max();
  if (settings.camera != nullptr) {
    // Corners nearer than kFlyNear are cut away when painted; their offsets are kept finite.
    const CameraTurn turn(*settings.camera);
    for (size_t i = 0; i < count; ++i) {
      const std::array<double, 3> v = turn(positions[i]);
      ViewVertex& view = out[i];
      view.vx = static_cast<float>(v[0]);
      view.vy = static_cast<float>(v[1]);
      view.vz = static_cast<float>(v[2]);
      const double depth = std::max(v[2], kFlyNear);
      view.sx = static_cast<int32_t>(std::clamp(focal * v[0] / depth, kLowest, kHighest));
      view.sy = static_cast<int32_t>(std::clamp(focal * v[1] / depth, kLowest, kHighest));
    }
    return;
  }
  const ViewTurn turn(settings);
  for (size_t i = 0; i < count; ++i) {
    ViewVertex& view = out[i];
    view = turn(positions[i]);
    view.vz = static_cast<float>(double{view.vz} + settings.distance);
  }

  // The near limit: the nearest vertex is moved back to depth 1 when it lies nearer.
  float nearest = 1.0f;
  for (size_t i = 0; i < count; ++i) nearest = std::min(nearest, out[i].vz);
  if (nearest < 1.0f) {
    for (size_t i = 0; i < count; ++i) {
      float& vz = out[i].vz;
      vz = static_cast<float>((double{vz} - nearest) + 1.0);
    }
  }

  // Every depth is now at least 1; the conversion truncates toward zero. A
  // mesh's offsets lie far inside the 32-bit range; an object's may not.
  for (size_t i = 0; i < count; ++i) {
    ViewVertex& view = out[i];
    view.sx = static_cast<int32_t>(std::clamp(focal * view.vx / view.vz, kLowest, kHighest));
    view.sy = static_cast<int32_t>(std::clamp(focal * view.vy / view.vz, kLowest, kHighest));
  }
}

ViewTurn::ViewTurn(const ViewSettings& settings)
    : sinA_(std::sin(settings.angleX * kRadiansPerDegree)),
      cosA_(std::cos(settings.angleX * kRadiansPerDegree)),
      sinB_(std::sin(settings.angleY * kRadiansPerDegree)),
      cosB_(std::cos(settings.angleY * kRadiansPerDegree)),
      sinC_(std::sin(settings.angleZ * kRadiansPerDegree)),
      cosC_(std::cos(settings.angleZ * kRadiansPerDegree)),
      centre_(settings.centre) {}

ViewVertex ViewTurn::operator()(const ObjectVertex& model) const {
  // Taken from the centre in double precision: about the origin, exactly as they are.
  const double x = double{model.x} - centre_.x;
  const double y = double{model.y} - centre_.y;
  const double z = double{model.z} - centre_.z;
  // Each stage of the turn is rounded to single precision before the next uses it.
  const auto x1 = static_cast<float>(x);
  const auto y1 = static_cast<float>(y * cosA_ - z * sinA_);
  const auto z1 = static_cast<float>(y * sinA_ + z * cosA_);
  const auto x2 = static_cast<float>(x1 * cosB_ + z1 * sinB_);
  const float y2 = y1;
  const auto z2 = static_cast<float>(-x1 * sinB_ + z1 * cosB_);
  ViewVertex view;
  view.vx = static_cast<float>(x2 * cosC_ - y2 * sinC_);
  view.vy = static_cast<float>(x2 * sinC_ + y2 * cosC_);
  view.vz = z2;
  return view;
}

ObjectVertex ViewTurn::Back(double vx, double vy, double vz) const {
  // The turns about z, y and x undone, in that order.
  const double x2 = vx * cosC_ + vy * sinC_;
  const double y2 = -vx * sinC_ + vy * cosC_;
  const double x1 = x2 * cosB_ - vz * sinB_;
  const double z1 = x2 * sinB_ + vz * cosB_;
  const double y = y2 * cosA_ + z1 * sinA_;
  const double z = -y2 * sinA_ + z1 * cosA_;
  return {static_cast<float>(x1), static_cast<float>(y), static_cast<float>(z)};
}

std::vector<ViewVertex> ProjectVertices(const Geometry& geometry, const ViewSettings& settings,
                                        const ShapeBounds& area) {
  RulesOf(geometry).CheckProjection(geometry);
  std::vector<ViewVertex> projected(DrawableVertices(geometry));
  ProjectPositions(geometry.vertices, settings, area, projected);
  return projected;
}

void BuildView3D(const Geometry& geometry, const ViewSettings& settings, const ShapeBounds& shape,
                 FaceList& faces, View3DBuild& build) {
  const DrawRules& rules = RulesOf(geometry);
  rules.CheckBeforeDrawing(geometry);
  build.vertices = ProjectVertices(geometry, settings, shape);
  build.focal = FocalLength(settings, shape);
  build.nearCut = settings.camera != nullptr ? kFlyNear : 0;
  if (settings.camera != nullptr) {
    build.down = CameraTurn(*settings.camera).Down();
  } else {
    ObjectVertex below = settings.centre;
    below.y += 1;
    const ViewVertex turned = ViewTurn(settings)(below);
    build.down = {turned.vx, turned.vy, turned.vz};
  }
  build.cx = Centre("x", "left", shape.left, "width", shape.width);
  build.cy = Centre("y", "top", shape.top, "height", shape.height);

  faces.Reset(rules.FaceLimit());
  if (settings.camera != nullptr && geometry.rooms != nullptr) {
    if (const auto seen = RoomsSeen(*geometry.rooms, *settings.camera, build.focal, shape)) {
      for (const std::vector<int32_t>& rooms : geometry.rooms->partRooms) {
        build.partsShown.push_back(SeenIn(rooms, *seen) ? 1 : 0);
      }
      for (const std::vector<int32_t>& rooms : geometry.rooms->spriteRooms) {
        build.spritesShown.push_back(SeenIn(rooms, *seen) ? 1 : 0);
      }
    }
  }
  const std::vector<uint8_t>& shown = build.partsShown;
  ForEachWalkedFace(geometry, [&](const ObjectFace& face) {
    if (face.part >= 0 && static_cast<size_t>(face.part) < shown.size() &&
        shown[static_cast<size_t>(face.part)] == 0) {
      return;
    }
    AppendFace(geometry, rules, build, face, settings.camera != nullptr, faces);
  });
  faces.SortByDepth();
}

void Draw3D(const Geometry& geometry, const Palette& palette, const ViewSettings& settings,
            const ShapeBounds& shape, FaceList& faces, Canvas& canvas, const PictureMarks* marks) {
  PictureRecord* record = marks != nullptr ? marks->record : nullptr;
  if (record != nullptr) record->Invalidate();
  canvas.RepaintShape();
  View3DBuild build;
  BuildView3D(geometry, settings, shape, faces, build);
  OrderOf(geometry).Paint3D(geometry, faces, build.Frame(), shape, palette, canvas,
                            record != nullptr ? &record->ids : nullptr);
  FinishPicture(ViewMode::k3D, geometry, settings, shape, faces, std::move(build), canvas, marks);
}

void FinishPicture(ViewMode mode, const Geometry& geometry, const ViewSettings& settings,
                   const ShapeBounds& shape, const FaceList& faces, View3DBuild&& build,
                   Canvas& canvas, const PictureMarks* marks) {
  if (marks == nullptr) return;
  if (marks->outline != nullptr) Outline3D(*marks->outline, geometry, faces, build.Frame(), canvas);
  if (marks->record != nullptr) {
    Record3D(*marks->record, mode, geometry, settings, shape, canvas.Pixels().ratio,
             std::move(build));
  }
}

}  // namespace facetwell
