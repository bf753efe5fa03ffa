#include "render/ThreeSideView.h"

namespace facetwell {

void DrawThreeSideView(const CurrentMesh& /*mesh*/, int /*scaleIndex*/,
                       const ShapeBounds& /*shape*/, FaceList& /*faces*/, Canvas& canvas) {
  canvas.RepaintShape();
}

}  // namespace facetwell
