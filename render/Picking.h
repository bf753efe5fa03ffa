// Pointing at a picture: which thing drew each of its pixels, written by the
// views beside the picture (and beside the depth where they keep one), what
// the picture keeps to get back from a pixel to the level, and the lookup of
// a pixel, which draws nothing again. Also the outline a picture draws over
// the faces of what is selected.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/Canvas.h"
#include "render/FaceList.h"
#include "render/Geometry.h"
#include "render/Rasterizer.h"
#include "render/Scale.h"
#include "render/View3D.h"
#include "render/ViewMode.h"

namespace facetwell {

// What a picture keeps, once drawn, to tell what lies at one of its pixels
// without drawing it again: its identities and how its pixels map back to
// the geometry's coordinates.
struct PictureRecord {
  ViewMode mode = ViewMode::kNone;  // kNone: nothing is recorded
  ShapeBounds area;
  double ratio = 1.0;  // the picture's pixels per pixel of the area, each way
  IdentityBuffer ids;
  size_t faces = 0;  // the geometry's faces and sprites when it was drawn
  size_t sprites = 0;
  // The 3D modes: the build's projected vertices, the area's centre and the
  // focal length, and the level's directions of the view's three axes.
  View3DBuild build;
  std::array<std::array<double, 3>, 3> axes{};
  // "3 sides": the scale and the centre in whole units.
  SideScale scale;
  std::array<int64_t, 3> middle{};
  // Nothing recorded, keeping the memory of the identities for the next picture.
  void Invalidate() { mode = ViewMode::kNone; }
};

// "3 sides" names the view a line was drawn in beside its face: bits 29 and
// 30 of the identity hold the view, 0 to 2 (A, B, C).
inline constexpr uint32_t SideIdentity(size_t face, int side) {
  return FaceIdentity(face) | (static_cast<uint32_t>(side) << 29);
}

// What a picture outlines over itself, in `colour`: the faces of `parts`
// (indices into the geometry's parts, in increasing order) that the view
// draws, and `sprites` (indices into its sprites).
inline constexpr Color kOutlineColour = PackColor(255, 255, 0);
struct Outline {
  std::vector<int32_t> parts;
  std::vector<int32_t> sprites;
  Color colour = kOutlineColour;
  [[nodiscard]] bool HasPart(int32_t part) const;
  [[nodiscard]] bool HasSprite(int32_t sprite) const;
};

// What a view does for pointing besides its picture: records it, outlines a
// selection over it; neither by default.
struct PictureMarks {
  PictureRecord* record = nullptr;
  const Outline* outline = nullptr;
};

// What lies at a pixel of a recorded picture.
struct PixelHit {
  enum class What : uint8_t { kNothing, kFace, kSprite };
  What what = What::kNothing;
  size_t index = 0;      // the face's index in the geometry's faces, or the sprite's
  ObjectVertex point{};  // where the pixel's line of sight meets it, the geometry's coordinates
  int side = -1;         // "3 sides": the view it lies in, 0 to 2 (A, B, C)
};

// In "3 sides" a line is taken within this many pixels of the area of the
// pointer, the nearest first.
inline constexpr int32_t kLineReach = 2;

// What `record` shows at pixel (x, y) of its area (from its top left corner;
// the picture's pixel is taken at that pixel's middle), for the `geometry` it
// was drawn from: the face or sprite that drew it, and the point of it the
// pixel shows: in the 3D modes where the line of sight through the pixel's
// middle meets its plane, in "3 sides" the nearest point of its nearest edge.
// Nothing outside the area, for a background pixel and when the geometry is
// not the one recorded. Raises nothing.
PixelHit HitAt(const PictureRecord& record, const Geometry& geometry, int32_t x, int32_t y);

// For the views. The 3D modes keep their build and their turn in `record`,
// whose identities they have just painted.
void Record3D(PictureRecord& record, ViewMode mode, const Geometry& geometry,
              const ViewSettings& settings, const ShapeBounds& shape, double ratio,
              View3DBuild&& build);
// Draws `outline` over a 3D picture: the edges of its faces that the build
// kept (cut at its near depth) and its sprites' edges, through the canvas.
void Outline3D(const Outline& outline, const Geometry& geometry, const FaceList& faces,
               const ViewFrame& frame, Canvas& canvas);
// Marks with `identity` the pixels of the picture (at `ratio` of them per
// pixel of `area`) that a line from `from` to `to` (client coordinates)
// covers, as the canvas's one-pixel pen draws it: the part within the
// picture only.
void MarkLine(IdentityBuffer& ids, double ratio, const ShapeBounds& area, Point from, Point to,
              uint32_t identity);

}  // namespace facetwell
