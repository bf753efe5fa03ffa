// The one entry point that draws a geometry (a mesh or a whole object) in any
// view mode, the way the main window shows it: for the window, the
// command-line tool and thumbnails.
#pragma once

#include <span>

#include "level/LevelData.h"
#include "level/Palette.h"
#include "level/Textures.h"
#include "render/Canvas.h"
#include "render/FaceList.h"
#include "render/Geometry.h"
#include "render/Picking.h"
#include "render/Scale.h"
#include "render/View3D.h"
#include "render/ViewMode.h"

namespace facetwell {

// What a view mode needs besides the geometry.
struct DrawSettings {
  ViewMode mode = ViewMode::kThreeSides;  // kNone only repaints the area
  SideScale scale;                        // "3 sides"
  ViewSettings view;                      // the angles, distance and zoom; every mode: the centre
  const Palette* palette = nullptr;       // the 3D modes' colours; none: every colour entry black
  // "3D textured": the level's textures (none: textured faces are white and
  // the first names why). With `level`, the textures the geometry shows are
  // read first; without, they are taken as loaded.
  LevelTextures* textures = nullptr;
  const LevelData* level = nullptr;
  // "3D textured": shade by the geometry's own light (Geometry::light), where
  // it has one, in place of the light at the eye.
  bool levelLight = true;
  // "3D textured": the object texture each index shows (TextureStepMap, the
  // animated texture ranges at a step); empty: each its own.
  std::span<const uint16_t> textureSteps;
  // Every mode: what is recorded of the picture for pointing at it, and the
  // outline drawn over it (render/Picking.h); none by default.
  PictureMarks marks;
};

// Draws `geometry` into `area` of `canvas` in the mode of `settings`, with
// `faces` as its scratch list. Raises what the mode's view raises
// (DrawThreeSides, Draw3D, DrawTextured). In "3D textured" with a level, the
// textures are read first (LevelTextures::Load); when they cannot be read,
// the picture is the 3D view's and the file's error is raised.
void DrawGeometry(const Geometry& geometry, const DrawSettings& settings, const ShapeBounds& area,
                  FaceList& faces, Canvas& canvas);

}  // namespace facetwell
