/*
 * Picks the view for the chosen mode and hands it the geometry, settings and scratch list. Absent
 * palettes and textures are replaced by empty static ones, so the views get valid references.
 * Textures are read before the textured view draws, since that view takes them as const.
 */
#include "render/GeometryView.h"

#include "render/TexturedView.h"
#include "render/ThreeSideView.h"

namespace facetwell {

void DrawGeometry(const Geometry& geometry, const DrawSettings& settings, const ShapeBounds& area,
                  FaceList& faces, Canvas& canvas) {
  static const Palette kNoPalette{};
  static const LevelTextures kNoTextures;
  const Palette& palette = settings.palette != nullptr ? *settings.palette : kNoPalette;
  const PictureMarks* marks = &settings.marks;
  // Comes before the switch, so that kNone, which draws no picture, invalidates the earlier record
  // too.
  if (settings.marks.record != nullptr) settings.marks.record->Invalidate();
  switch (settings.mode) {
    case ViewMode::kThreeSides:
      DrawThreeSides(geometry, settings.scale, area, faces, canvas, settings.view.centre, marks);
      return;
    case ViewMode::k3D:
      Draw3D(geometry, palette, settings.view, area, faces, canvas, marks);
      return;
    case ViewMode::kTextured: {
      if (settings.textures != nullptr && settings.level != nullptr) {
        try {
          settings.textures->Load(*settings.level, TextureIndices(geometry, settings.textureSteps),
                                  SpritePages(geometry));
        } catch (const RunError&) {
          // The file's error comes first; the picture is the 3D view's.
          try {
            // An error of this fallback picture is dropped, so that the throw below still raises
            // the one from Load.
            Draw3D(geometry, palette, settings.view, area, faces, canvas, marks);
          } catch (const RunError&) {
          }
          throw;
        }
      }
      const TexturedScene scene{geometry, palette,
                                settings.textures != nullptr ? *settings.textures : kNoTextures,
                                settings.levelLight, settings.textureSteps};
      DrawTextured(scene, settings.view, area, faces, canvas, marks);
      return;
    }
    case ViewMode::kNone:
      break;
  }
  // Reached only when no view has drawn, as the other modes return.
  canvas.RepaintShape();
}

}  // namespace facetwell
