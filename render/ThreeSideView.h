// The three-side view: three outline projections of the CurrentMesh side by
// side in the drawing area, at the chosen scale.
#pragma once

#include "mesh/CurrentMesh.h"
#include "render/Canvas.h"
#include "render/FaceList.h"

namespace facetwell {

// Repaints the drawing area and draws the three views. `scaleIndex` is the
// selected index of the scale box (0 for "1:1", -1 for none): the divisor is
// scaleIndex + 1. Raises our errors; what was drawn before an error stays.
void DrawThreeSideView(const CurrentMesh& mesh, int scaleIndex, const ShapeBounds& shape,
                       FaceList& faces, Canvas& canvas);

}  // namespace facetwell
