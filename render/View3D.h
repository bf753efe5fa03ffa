// The 3D view: the CurrentMesh turned, pushed away, projected in perspective,
// culled and painted from far to near in white and palette colours.
#pragma once

#include <cstdint>

#include "level/LevelData.h"
#include "mesh/CurrentMesh.h"
#include "render/Canvas.h"
#include "render/FaceList.h"

namespace facetwell {

// The controls the 3D view reads on every call.
struct ViewSettings {
  int32_t angleX = 0;      // `SpinEdit1`, degrees
  int32_t angleY = 0;      // `SpinEdit2`, degrees
  int32_t angleZ = 0;      // `SpinEdit3`, degrees
  int32_t distance = 200;  // `SpinEdit4`, model units
  int viewMode = 1;        // the view-mode box: draws only in mode 1
};

// Repaints the drawing area; in view mode 1 draws the 3D view. Raises our
// errors; what was drawn before an error stays.
void DrawView3D(const CurrentMesh& mesh, const Palette& palette, const ViewSettings& settings,
                const ShapeBounds& shape, FaceList& faces, Canvas& canvas);

}  // namespace facetwell
