#include "render/View3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "base/Checked.h"
#include "base/Errors.h"
#include "level/LevelLayout.h"

namespace facetwell {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// The focal length of the projection, in pixels.
constexpr double kFocal = 256.0;

// What a build needs besides the face lists.
struct Build {
  const ViewVertexTable& table;
  int computed;  // entries 0 to computed - 1 of the table hold this call's vertices
  int32_t cx;
  int32_t cy;
  FaceList& faces;
};

// The working-table entry of corner k of a face. An index outside the table,
// or one naming a vertex this call did not compute, is a range error.
const ViewVertex& CornerVertex(const Build& build, int16_t index, uint8_t kind, int faceNumber,
                               int k) {
  if (index < 0 || index >= kViewVertexSlots) {
    throw RangeError(Cat("the vertex index of corner ", k, " of ", KindName(kind), " face ",
                         faceNumber, " is ", index, "; the 3D view holds vertices 0 to ",
                         kViewVertexSlots - 1));
  }
  if (index >= build.computed) {
    throw RangeError(Cat("the vertex index of corner ", k, " of ", KindName(kind), " face ",
                         faceNumber, " is ", index, ", but the mesh has ",
                         build.computed == 0 ? std::string("no vertices")
                                             : Cat("only ", build.computed, " vertices (0 to ",
                                                   build.computed - 1, ")")));
  }
  return build.table[static_cast<size_t>(index)];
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

void AppendFace(const Build& build, const MeshFace& face) {
  std::array<const ViewVertex*, 4> vertex{};
  auto corner = [&](int k) -> const ViewVertex& {
    return CornerVertex(build, face.vertex[static_cast<size_t>(k - 1)], face.kind, face.number, k);
  };
  for (int k = 1; k <= 3; ++k) vertex[static_cast<size_t>(k - 1)] = &corner(k);
  if (!FacesTheEye(*vertex[0], *vertex[1], *vertex[2])) return;

  FaceEntry& entry = build.faces.Append(face.kind);
  const int corners = face.corners();
  double depthSum = 0;
  for (int k = 1; k <= corners; ++k) {
    if (k == 4) vertex[3] = &corner(4);
    const ViewVertex& v = *vertex[static_cast<size_t>(k - 1)];
    auto describe = [&](const char* axis) {
      return [&, axis] {
        return Cat("the ", axis, " coordinate of corner ", k, " of ", KindName(face.kind), " face ",
                   face.number);
      };
    };
    CornerX(entry, k) = Fit32(int64_t{v.sx} + build.cx, describe("x"));
    CornerY(entry, k) = Fit32(int64_t{v.sy} + build.cy, describe("y"));
    depthSum += v.vz;
  }
  entry.depth = static_cast<float>(depthSum * (corners == 4 ? 0.25 : 1.0 / 3.0));
  entry.surface = face.surface;
  entry.number = face.number;
  for (size_t k = 0; k < entry.vertex.size(); ++k) entry.vertex[k] = face.vertex[k];
}

// An object's face, its corners checked by CheckGeometry: the same facing
// test, screen positions and depth as a mesh's face.
void AppendObjectFace(const Geometry& geometry, const GeometryView3DBuild& build,
                      const ObjectFace& face, FaceList& faces) {
  auto corner = [&](int k) -> const ViewVertex& {
    return build.vertices[static_cast<size_t>(face.corner[static_cast<size_t>(k - 1)])];
  };
  if (!FacesTheEye(corner(1), corner(2), corner(3))) return;

  FaceEntry& entry = faces.Append(face.kind);
  const int corners = face.corners();
  double depthSum = 0;
  for (int k = 1; k <= corners; ++k) {
    const ViewVertex& v = corner(k);
    auto describe = [&](const char* axis) {
      return [&, axis] {
        return Cat("the ", axis, " coordinate of corner ", k, " of ", FaceName(geometry, face));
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

Color PaletteColor(const Palette& palette, int16_t surface) {
  const PaletteEntry& entry = palette[ColourIndex(surface)];
  return PackColor(entry.red, entry.green, entry.blue);
}

// Paints the built faces from far to near: black outlines, textured faces
// white, coloured faces in their palette colour.
void PaintFaces(const FaceList& faces, const Palette& palette, Canvas& canvas) {
  std::array<Point, 4> points;
  for (int position = 1; position <= faces.count(); ++position) {
    const FaceEntry& entry = faces[position];
    canvas.SetPenColor(kBlack);
    canvas.SetBrushColor(IsTextured(entry.kind) ? kWhite : PaletteColor(palette, entry.surface));
    const int corners = CornerCount(entry.kind);
    for (int k = 1; k <= corners; ++k) {
      points[static_cast<size_t>(k - 1)] = {CornerX(entry, k), CornerY(entry, k)};
    }
    canvas.Polygon(std::span<const Point>(points.data(), static_cast<size_t>(corners)));
  }
}

// The 3D view's projection of any positions: the turn, the distance, the near
// limit and the perspective division.
template <class Position>
void Project(std::span<const Position> positions, const ViewSettings& settings,
             std::span<ViewVertex> out) {
  const ViewTurn turn(settings);
  const size_t count = std::min(positions.size(), out.size());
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
  constexpr double kLowest = std::numeric_limits<int32_t>::min();
  constexpr double kHighest = std::numeric_limits<int32_t>::max();
  for (size_t i = 0; i < count; ++i) {
    ViewVertex& view = out[i];
    view.sx = static_cast<int32_t>(std::clamp(kFocal * view.vx / view.vz, kLowest, kHighest));
    view.sy = static_cast<int32_t>(std::clamp(kFocal * view.vy / view.vz, kLowest, kHighest));
  }
}

}  // namespace

ViewTurn::ViewTurn(const ViewSettings& settings)
    : sinA_(std::sin(settings.angleX * kRadiansPerDegree)),
      cosA_(std::cos(settings.angleX * kRadiansPerDegree)),
      sinB_(std::sin(settings.angleY * kRadiansPerDegree)),
      cosB_(std::cos(settings.angleY * kRadiansPerDegree)),
      sinC_(std::sin(settings.angleZ * kRadiansPerDegree)),
      cosC_(std::cos(settings.angleZ * kRadiansPerDegree)) {}

ViewVertex ViewTurn::operator()(const MeshVertex& model) const {
  return Turn(model.x, model.y, model.z);
}

ViewVertex ViewTurn::operator()(const ObjectVertex& model) const {
  return Turn(model.x, model.y, model.z);
}

ViewVertex ViewTurn::Turn(double x, double y, double z) const {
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

void ProjectPositions(std::span<const MeshVertex> positions, const ViewSettings& settings,
                      std::span<ViewVertex> out) {
  Project(positions, settings, out);
}

void ProjectPositions(std::span<const ObjectVertex> positions, const ViewSettings& settings,
                      std::span<ViewVertex> out) {
  Project(positions, settings, out);
}

int ProjectVertices(const CurrentMesh& mesh, const ViewSettings& settings, ViewVertexTable& table) {
  const int16_t count = mesh.vertexCount;
  if (count == std::numeric_limits<int16_t>::min()) {
    // The walk's last index, the count minus 1, would leave the signed 16-bit range.
    throw RangeError(Cat("the vertex count ", count, " puts the last vertex index, ",
                         int32_t{count} - 1, ", outside the signed 16-bit range"));
  }
  if (count > kMaxVertices) {
    throw RangeError(Cat("the mesh's vertex count is ", count, ", but it holds at most ",
                         kMaxVertices, " vertices (slots 0 to ", kMaxVertices - 1, "); vertex ",
                         kMaxVertices, " cannot be read"));
  }
  const auto computed = static_cast<size_t>(std::max<int>(0, count));
  ProjectPositions(std::span(mesh.vertices).first(computed), settings,
                   std::span(table).first(computed));
  return static_cast<int>(computed);
}

void BuildView3D(const CurrentMesh& mesh, const ViewSettings& settings, const ShapeBounds& shape,
                 FaceList& faces, View3DBuild& build) {
  build.computed = ProjectVertices(mesh, settings, build.table);

  build.cx = Centre("x", "left", shape.left, "width", shape.width);
  build.cy = Centre("y", "top", shape.top, "height", shape.height);

  faces.Reset();
  const Build appending{build.table, build.computed, build.cx, build.cy, faces};
  ForEachFace(mesh, [&](const MeshFace& face) { AppendFace(appending, face); });
  faces.SortByDepth();
}

void BuildView3D(const Geometry& geometry, const ViewSettings& settings, const ShapeBounds& shape,
                 FaceList& faces, GeometryView3DBuild& build) {
  CheckGeometry(geometry);
  build.vertices.resize(geometry.vertices.size());
  ProjectPositions(geometry.vertices, settings, build.vertices);
  build.cx = Centre("x", "left", shape.left, "width", shape.width);
  build.cy = Centre("y", "top", shape.top, "height", shape.height);

  faces.Reset(kNoFaceLimit);
  for (const ObjectFace& face : geometry.faces) AppendObjectFace(geometry, build, face, faces);
  faces.SortByDepth();
}

void DrawView3D(const CurrentMesh& mesh, const Palette& palette, const ViewSettings& settings,
                const ShapeBounds& shape, FaceList& faces, Canvas& canvas) {
  canvas.RepaintShape();
  if (settings.viewMode != 1) return;

  View3DBuild build;
  BuildView3D(mesh, settings, shape, faces, build);
  PaintFaces(faces, palette, canvas);
}

void DrawView3D(const Geometry& geometry, const Palette& palette, const ViewSettings& settings,
                const ShapeBounds& shape, FaceList& faces, Canvas& canvas) {
  canvas.RepaintShape();
  if (settings.viewMode != 1) return;

  GeometryView3DBuild build;
  BuildView3D(geometry, settings, shape, faces, build);
  PaintFaces(faces, palette, canvas);
}

}  // namespace facetwell
