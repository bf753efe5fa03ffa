#include "render/TexturedView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/Errors.h"
#include "level/LevelLayout.h"
#include "render/Rasterizer.h"

namespace facetwell {

namespace {

constexpr double kEdgeOnLight = 0.6;

// The first problem, told with how many more textured faces of the `whole`
// ("mesh" or "object") cannot show their textures.
std::optional<RunError> WithMore(const std::optional<RunError>& first, int64_t more,
                                 const char* whole) {
  if (!first || more <= 0) return first;
  return RunError(
      first->kind(),
      Cat(first->detail(), " (", more,
          more == 1 ? Cat(" more textured face of the ", whole, " cannot show its texture")
                    : Cat(" more textured faces of the ", whole, " cannot show theirs"),
          " either)"));
}

// The first textured face whose texture cannot be had, as the error to
// raise once the picture is painted.
std::optional<RunError> FirstTextureProblem(const TexturedScene& scene) {
  std::optional<RunError> first;
  int64_t more = 0;
  for (const ObjectFace& face : scene.geometry.faces) {
    if (!IsTextured(face.kind) || scene.textures.Find(TextureIndex(face.surface)).found()) continue;
    if (first) {
      ++more;
      continue;
    }
    const RunError problem = scene.textures.Problem(TextureIndex(face.surface))
                                 .value_or(RangeError("the texture cannot be had"));
    first = RunError(problem.kind(), Cat(FaceName(scene.geometry, face), ": ", problem.detail()));
  }
  return WithMore(first, more, scene.geometry.mesh ? "mesh" : "object");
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

std::vector<uint16_t> TextureIndices(const Geometry& geometry) {
  std::vector<uint16_t> indices;
  for (const ObjectFace& face : geometry.faces) {
    if (IsTextured(face.kind)) indices.push_back(TextureIndex(face.surface));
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

// Paints the built faces from far to near as the level shows them, each
// face's corners taken from the frame's vertices.
// The depth buffer of the scenes painted on this thread, kept between
// pictures so that its memory is not taken again each time.
DepthBuffer& SceneDepth(const PixelView& view) {
  thread_local DepthBuffer depth;
  depth.Reset(view.width, view.height);
  return depth;
}

void PaintTexturedFaces(const FaceList& faces, const ViewFrame& frame, const ShapeBounds& shape,
                        const TexturedScene& scene, bool flat, Canvas& canvas) {
  const PixelView view = canvas.Pixels();
  if (view.empty()) return;
  const Geometry& geometry = scene.geometry;
  const Palette& palette = scene.palette;
  const LevelTextures& textures = scene.textures;
  DepthBuffer* depth = geometry.scene ? &SceneDepth(view) : nullptr;
  const bool lit = !flat && scene.levelLight && !geometry.light.empty();
  // The 3D view's centre, in the picture's pixels from the area's corner.
  const auto centreX = static_cast<double>(frame.cx - int64_t{shape.left});
  const auto centreY = static_cast<double>(frame.cy - int64_t{shape.top});
  for (int position = 1; position <= faces.count(); ++position) {
    const FaceEntry& entry = faces[position];
    const int corners = CornerCount(entry.kind);
    std::array<const ViewVertex*, 4> vertex{};
    std::array<RasterCorner, 4> raster{};
    for (int k = 0; k < corners; ++k) {
      // The build checked every corner of a face it kept.
      const ViewVertex& v =
          frame.vertices[static_cast<size_t>(entry.vertex[static_cast<size_t>(k)])];
      vertex[static_cast<size_t>(k)] = &v;
      RasterCorner& r = raster[static_cast<size_t>(k)];
      r.x = view.ratio * (centreX + frame.focal * v.vx / v.vz);
      r.y = view.ratio * (centreY + frame.focal * v.vy / v.vz);
      r.depth = v.vz;
      if (lit) {
        const auto at = static_cast<size_t>(entry.vertex[static_cast<size_t>(k)]);
        const RoomLight& light =
            at < geometry.light.size() ? geometry.light[at] : RoomLight{1, 1, 1};
        for (size_t c = 0; c < 3; ++c) r.light[c] = 256.0f * std::clamp(light[c], 0.0f, 1.0f);
      }
    }

    RasterPaint paint;
    paint.shade = FaceShade(vertex, corners);
    paint.lit = lit;
    if (flat) {
      paint.colour =
          IsTextured(entry.kind) ? PixelOf(kWhite) : PalettePixel(palette, entry.surface);
    } else if (!IsTextured(entry.kind)) {
      paint.colour = PalettePixel(palette, entry.surface);
    } else if (const TextureLookup lookup = textures.Find(TextureIndex(entry.surface));
               !lookup.found()) {
      paint.colour = PixelOf(kWhite);
    } else {
      paint.page = lookup.page;
      paint.blend = BlendOf(lookup.texture->attribute);
      double uMin = kPageSide, uMax = 0, vMin = kPageSide, vMax = 0;
      for (int k = 0; k < corners; ++k) {
        const TextureCorner& t = lookup.texture->corners[static_cast<size_t>(k)];
        RasterCorner& r = raster[static_cast<size_t>(k)];
        r.u = TexelEdge(t.u);
        r.v = TexelEdge(t.v);
        uMin = std::min(uMin, r.u), uMax = std::max(uMax, r.u);
        vMin = std::min(vMin, r.v), vMax = std::max(vMax, r.v);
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
    // A quadrilateral is two triangles, over corners 1-2-3 and 1-3-4.
    FillTriangle(view, {raster[0], raster[1], raster[2]}, paint, depth);
    if (corners == 4) FillTriangle(view, {raster[0], raster[2], raster[3]}, paint, depth);
  }
}

}  // namespace

void DrawTextured(const TexturedScene& scene, const ViewSettings& settings,
                  const ShapeBounds& shape, FaceList& faces, Canvas& canvas) {
  canvas.RepaintShape();
  View3DBuild build;
  BuildView3D(scene.geometry, settings, shape, faces, build);
  const std::optional<RunError> problem = FirstTextureProblem(scene);
  PaintTexturedFaces(faces, build.Frame(), shape, scene, false, canvas);
  if (problem) Raise(*problem);
}

void PaintSceneFaces(const FaceList& faces, const ViewFrame& frame, const ShapeBounds& shape,
                     const Palette& palette, Canvas& canvas) {
  static const LevelTextures kNoTextures;
  // Only the geometry's being a scene counts here: no light, no textures.
  Geometry geometry;
  geometry.scene = true;
  const TexturedScene scene{geometry, palette, kNoTextures, false};
  PaintTexturedFaces(faces, frame, shape, scene, true, canvas);
}

}  // namespace facetwell
