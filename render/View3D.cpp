#include "render/View3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "base/Checked.h"
#include "base/Errors.h"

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
  entry.number = static_cast<int16_t>(face.number);
  entry.vertex = face.vertex;
}

Color PaletteColor(const Palette& palette, int16_t surface) {
  const PaletteEntry& entry = palette[static_cast<size_t>(surface & 0xFF)];
  return PackColor(entry.red, entry.green, entry.blue);
}

}  // namespace

int ProjectVertices(const CurrentMesh& mesh, const ViewSettings& settings, ViewVertexTable& table) {
  const int16_t count = mesh.vertexCount;
  if (count == std::numeric_limits<int16_t>::min()) {
    // The walk's last index, the count minus 1, would leave the signed 16-bit range.
    throw RangeError(Cat("the vertex count ", count, " puts the last vertex index, ",
                         int32_t{count} - 1, ", outside the signed 16-bit range"));
  }
  const int last = count - 1;

  const double a = settings.angleX * kRadiansPerDegree;
  const double b = settings.angleY * kRadiansPerDegree;
  const double c = settings.angleZ * kRadiansPerDegree;
  const double sinA = std::sin(a), cosA = std::cos(a);
  const double sinB = std::sin(b), cosB = std::cos(b);
  const double sinC = std::sin(c), cosC = std::cos(c);

  // Each stage of the turn is rounded to single precision before the next uses it.
  for (int i = 0; i <= last; ++i) {
    if (i >= kMaxVertices) {
      throw RangeError(Cat("the mesh's vertex count is ", count, ", but it holds at most ",
                           kMaxVertices, " vertices (slots 0 to ", kMaxVertices - 1, "); vertex ",
                           i, " cannot be read"));
    }
    const MeshVertex& model = mesh.vertices[static_cast<size_t>(i)];
    const double x = model.x, y = model.y, z = model.z;
    const float x1 = static_cast<float>(x);
    const float y1 = static_cast<float>(y * cosA - z * sinA);
    const float z1 = static_cast<float>(y * sinA + z * cosA);
    const float x2 = static_cast<float>(x1 * cosB + z1 * sinB);
    const float y2 = y1;
    const float z2 = static_cast<float>(-x1 * sinB + z1 * cosB);
    ViewVertex& view = table[static_cast<size_t>(i)];
    view.vx = static_cast<float>(x2 * cosC - y2 * sinC);
    view.vy = static_cast<float>(x2 * sinC + y2 * cosC);
    view.vz = static_cast<float>(double{z2} + settings.distance);
  }
  const int computed = std::max(0, last + 1);

  // The near limit: the nearest vertex is moved back to depth 1 when it lies nearer.
  float nearest = 1.0f;
  for (int i = 0; i < computed; ++i) nearest = std::min(nearest, table[static_cast<size_t>(i)].vz);
  if (nearest < 1.0f) {
    for (int i = 0; i < computed; ++i) {
      float& vz = table[static_cast<size_t>(i)].vz;
      vz = static_cast<float>((double{vz} - nearest) + 1.0);
    }
  }

  // Every depth is now at least 1; the conversion truncates toward zero.
  for (int i = 0; i < computed; ++i) {
    ViewVertex& view = table[static_cast<size_t>(i)];
    view.sx = static_cast<int32_t>(kFocal * view.vx / view.vz);
    view.sy = static_cast<int32_t>(kFocal * view.vy / view.vz);
  }
  return computed;
}

void BuildView3D(const CurrentMesh& mesh, const ViewSettings& settings, const ShapeBounds& shape,
                 FaceList& faces, View3DBuild& build) {
  build.computed = ProjectVertices(mesh, settings, build.table);

  // The centre is kept as a signed 16-bit number.
  auto centre = [](const char* axis, const char* start, int32_t origin, const char* size,
                   int32_t extent) {
    auto describe = [&] {
      return Cat("the ", axis, " of the drawing area's centre (", start, " ", origin,
                 " plus half the ", size, " ", extent, ")");
    };
    return Narrow16(Fit32(int64_t{origin} + extent / 2, describe), describe);
  };
  build.cx = centre("x", "left", shape.left, "width", shape.width);
  build.cy = centre("y", "top", shape.top, "height", shape.height);

  faces.Reset();
  const Build appending{build.table, build.computed, build.cx, build.cy, faces};
  ForEachFace(mesh, [&](const MeshFace& face) { AppendFace(appending, face); });
  faces.SortByDepth();
}

void DrawView3D(const CurrentMesh& mesh, const Palette& palette, const ViewSettings& settings,
                const ShapeBounds& shape, FaceList& faces, Canvas& canvas) {
  canvas.RepaintShape();
  if (settings.viewMode != 1) return;

  View3DBuild build;
  BuildView3D(mesh, settings, shape, faces, build);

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

}  // namespace facetwell
