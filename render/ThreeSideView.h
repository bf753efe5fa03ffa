// The three-side view: three outline projections of the CurrentMesh side by
// side in the drawing area, at the chosen scale.
#pragma once

#include "mesh/CurrentMesh.h"
#include "render/Canvas.h"
#include "render/FaceList.h"
#include "render/Scale.h"

namespace facetwell {

// Where a model coordinate lies from a view's origin at `scale`, in pixels:
// divided (truncating toward zero), then multiplied. The divisor must not be 0.
int32_t ScaledCoordinate(int16_t coordinate, const SideScale& scale);

// Repaints the drawing area and draws the three views at `scale` (ScaleAt of
// the scale box's selected index). Raises our errors (the division-by-zero
// error for no scale, once a face is drawn); what was drawn before an error stays.
void DrawThreeSideView(const CurrentMesh& mesh, const SideScale& scale, const ShapeBounds& shape,
                       FaceList& faces, Canvas& canvas);

}  // namespace facetwell
