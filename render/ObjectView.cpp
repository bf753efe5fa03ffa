#include "render/ObjectView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace facetwell {

namespace {

int16_t WholeUnit(float value) {
  constexpr double kLow = std::numeric_limits<int16_t>::min();
  constexpr double kHigh = std::numeric_limits<int16_t>::max();
  // NaN never comes out of the assembly; a position beyond the views' 16-bit
  // range is held at its edge rather than wrapped.
  return static_cast<int16_t>(std::clamp(std::round(static_cast<double>(value)), kLow, kHigh));
}

bool CornersInRange(const ObjectFace& face, size_t vertexCount) {
  for (int k = 0; k < face.corners(); ++k) {
    const int32_t corner = face.corner[static_cast<size_t>(k)];
    if (corner < 0 || static_cast<size_t>(corner) >= vertexCount) return false;
  }
  return true;
}

// For each vertex of the object, its index among the used positions, or -1.
std::vector<int32_t> UsedIndex(const AssembledObject& object) {
  std::vector<int32_t> index(object.vertices.size(), -1);
  for (const ObjectFace& face : object.faces) {
    if (!CornersInRange(face, object.vertices.size())) continue;
    for (int k = 0; k < face.corners(); ++k)
      index[static_cast<size_t>(face.corner[static_cast<size_t>(k)])] = 0;
  }
  int32_t next = 0;
  for (int32_t& slot : index) {
    if (slot == 0) slot = next++;
  }
  return index;
}

// The 3D view's facing test: corners 1, 2 and 3 run clockwise on the screen.
bool FacesTheEye(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c) {
  const double ax = a.vx, ay = a.vy, az = a.vz;
  const double bx = b.vx, by = b.vy, bz = b.vz;
  const double cx = c.vx, cy = c.vy, cz = c.vz;
  const double t = ax * (by * cz - cy * bz) + bx * (cy * az - ay * cz) + cx * (ay * bz - by * az);
  return static_cast<float>(t) > 0.0f;
}

struct PaintedFace {
  const ObjectFace* face = nullptr;
  float depth = 0;
};

int32_t Centre(int32_t origin, int32_t extent) {
  const int64_t centre = int64_t{origin} + extent / 2;
  return static_cast<int32_t>(std::clamp<int64_t>(centre, INT32_MIN / 2, INT32_MAX / 2));
}

}  // namespace

std::vector<MeshVertex> ObjectPositions(const AssembledObject& object) {
  const std::vector<int32_t> index = UsedIndex(object);
  std::vector<MeshVertex> positions;
  for (size_t i = 0; i < index.size(); ++i) {
    if (index[i] < 0) continue;
    const ObjectVertex& v = object.vertices[i];
    positions.push_back({WholeUnit(v.x), WholeUnit(v.y), WholeUnit(v.z)});
  }
  return positions;
}

void DrawObjectView3D(const AssembledObject& object, const Palette& palette,
                      const ViewSettings& settings, const ShapeBounds& shape, Canvas& canvas) {
  canvas.RepaintShape();
  const std::vector<int32_t> index = UsedIndex(object);
  const std::vector<MeshVertex> positions = ObjectPositions(object);
  std::vector<ViewVertex> view(positions.size());
  ProjectPositions(positions, settings, view);
  auto at = [&](const ObjectFace& face, int k) -> const ViewVertex& {
    return view[static_cast<size_t>(
        index[static_cast<size_t>(face.corner[static_cast<size_t>(k)])])];
  };

  std::vector<PaintedFace> painted;
  for (const ObjectFace& face : object.faces) {
    if (!CornersInRange(face, object.vertices.size())) continue;
    if (!FacesTheEye(at(face, 0), at(face, 1), at(face, 2))) continue;
    double depth = 0;
    for (int k = 0; k < face.corners(); ++k) depth += at(face, k).vz;
    painted.push_back({&face, static_cast<float>(depth / face.corners())});
  }
  // Far to near; faces of equal depth keep the order of the parts.
  std::stable_sort(painted.begin(), painted.end(),
                   [](const PaintedFace& a, const PaintedFace& b) { return a.depth > b.depth; });

  const int32_t cx = Centre(shape.left, shape.width);
  const int32_t cy = Centre(shape.top, shape.height);
  std::array<Point, 4> points;
  canvas.SetPenColor(kBlack);
  for (const PaintedFace& entry : painted) {
    const ObjectFace& face = *entry.face;
    if (IsTextured(face.kind)) {
      canvas.SetBrushColor(kWhite);
    } else {
      const PaletteEntry& colour = palette[static_cast<size_t>(face.surface & 0xFF)];
      canvas.SetBrushColor(PackColor(colour.red, colour.green, colour.blue));
    }
    for (int k = 0; k < face.corners(); ++k) {
      const ViewVertex& v = at(face, k);
      points[static_cast<size_t>(k)] = {v.sx + cx, v.sy + cy};
    }
    canvas.Polygon(std::span<const Point>(points.data(), static_cast<size_t>(face.corners())));
  }
}

}  // namespace facetwell
