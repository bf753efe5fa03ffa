// The three-side view: three outline projections of the CurrentMesh, or of
// an object's geometry, side by side in the drawing area, at the chosen scale.
#pragma once

#include "mesh/CurrentMesh.h"
#include "render/Canvas.h"
#include "render/FaceList.h"
#include "render/Geometry.h"
#include "render/Scale.h"

namespace facetwell {

// Where a model coordinate lies from a view's origin at `scale`, in pixels:
// divided (truncating toward zero), then multiplied. The divisor must not be 0.
int32_t ScaledCoordinate(int16_t coordinate, const SideScale& scale);

// The same for a coordinate in whole units (WholeUnits of an object's position).
int32_t ScaledWholeUnits(int64_t coordinate, const SideScale& scale);

// Repaints the drawing area and draws the three views at `scale` (ScaleAt of
// the scale box's selected index). Raises our errors (the division-by-zero
// error for no scale, once a face is drawn); what was drawn before an error stays.
void DrawThreeSideView(const CurrentMesh& mesh, const SideScale& scale, const ShapeBounds& shape,
                       FaceList& faces, Canvas& canvas);
// The same for an object, each position taken in whole units (WholeUnits),
// its face list as long as its faces. Raises CheckGeometry's range error
// before anything is drawn; then the division-by-zero error for no scale and
// the integer-overflow error for a coordinate that leaves the 32-bit range
// at the scale, with what was drawn before kept.
void DrawThreeSideView(const Geometry& geometry, const SideScale& scale, const ShapeBounds& shape,
                       FaceList& faces, Canvas& canvas);

}  // namespace facetwell
