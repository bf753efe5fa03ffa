// The three-side view: three outline projections of a geometry side by side
// in the drawing area, at the chosen scale.
#pragma once

#include <array>
#include <cstdint>

#include "render/Canvas.h"
#include "render/FaceList.h"
#include "render/Geometry.h"
#include "render/Scale.h"

namespace facetwell {

struct PictureMarks;

// Where a mesh's model coordinate lies from a view's origin at `scale`, in
// pixels: divided (truncating toward zero), then multiplied. The divisor
// must not be 0.
int32_t ScaledCoordinate(int16_t coordinate, const SideScale& scale);

// The same for an object's coordinate in whole units (WholeUnits of its position).
int32_t ScaledWholeUnits(int64_t coordinate, const SideScale& scale);

// Repaints the drawing area and draws the three views of `geometry` at
// `scale` (ScaleAt of the scale box's selected index), `centre` (taken in
// whole units) in the middle of each view; what was drawn before an error
// stays.
// A single mesh (MeshRules, DrawRules.h): its faces are walked in order, each corner's
// vertex index checked against the vertex slots, the division-by-zero error
// raised for no scale once a face is drawn, the integer-overflow error for a
// coordinate the scale takes out of the 32-bit range, the range error for
// the 501st face and for a count beyond the slots.
// An object: CheckGeometry's range error before anything is drawn; each
// position taken in whole units (WholeUnits), its face list as long as its
// faces; then the division-by-zero and integer-overflow errors as a mesh's.
// With `marks`, each line's pixels are recorded with its face and view
// (PictureRecord), and the outline's faces are drawn again over the others
// in its colour.
void DrawThreeSides(const Geometry& geometry, const SideScale& scale, const ShapeBounds& shape,
                    FaceList& faces, Canvas& canvas, const ObjectVertex& centre = {},
                    const PictureMarks* marks = nullptr);

// The three views, 0 to 2 (A, B, C): the model axes (0 x, 1 y, 2 z) that run
// across and down in view `side`, and where its origin lies in `shape`
// (client coordinates), as the view draws them.
inline constexpr int kSideViews = 3;
std::array<int, 2> SideAxes(int side);
std::array<int64_t, 2> SideOrigin(int side, const ShapeBounds& shape);

}  // namespace facetwell
