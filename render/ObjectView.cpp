/*
 * Sends the geometry, area, scratch list and canvas to the one drawing routine that fits the view
 * mode, with an empty palette or texture set where the settings hold null.
 */
#include "render/ObjectView.h"

#include "render/TexturedView.h"
#include "render/ThreeSideView.h"

namespace facetwell {

void DrawObjectView(const Geometry& geometry, const ObjectViewSettings& settings,
                    const ShapeBounds& area, FaceList& faces, Canvas& canvas) {
  static const Palette kNoPalette{};
  static const LevelTextures kNoTextures;
  const Palette& palette = settings.palette != nullptr ? *settings.palette : kNoPalette;
  ViewSettings view = settings.view;
  // Overwrites the mode in the copied settings, so settings.viewMode alone decides what the 3D
  // routines see.
  view.viewMode = settings.viewMode;
  switch (settings.viewMode) {
    case 0:
      DrawThreeSideView(geometry, settings.scale, area, faces, canvas);
      return;
    case 1:
      DrawView3D(geometry, palette, view, area, faces, canvas);
      return;
    case 2: {
      const TexturedObjectScene scene{
          geometry, palette, settings.textures != nullptr ? *settings.textures : kNoTextures};
      DrawTexturedView(scene, view, area, faces, canvas);
      return;
    }
    default:
      canvas.RepaintShape();
  }
}

}  // namespace facetwell
