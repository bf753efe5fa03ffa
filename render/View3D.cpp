#include "render/View3D.h"

namespace facetwell {

void DrawView3D(const CurrentMesh& /*mesh*/, const Palette& /*palette*/,
                const ViewSettings& /*settings*/, const ShapeBounds& /*shape*/,
                FaceList& /*faces*/, Canvas& canvas) {
  canvas.RepaintShape();
}

}  // namespace facetwell
