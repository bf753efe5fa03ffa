// One entry point that draws an object's geometry in any of the three view
// modes, the way the main window shows it: for the window, the command-line
// tool and anything that draws objects small (thumbnails).
#pragma once

#include "level/Palette.h"
#include "level/Textures.h"
#include "render/Canvas.h"
#include "render/FaceList.h"
#include "render/Geometry.h"
#include "render/Scale.h"
#include "render/View3D.h"

namespace facetwell {

// What a view mode needs besides the geometry.
struct ObjectViewSettings {
  // The view mode as the view-mode box numbers it: 0 "3 sides", 1 "3D view",
  // 2 "3D textured"; any other only repaints the area.
  int viewMode = 0;
  SideScale scale;    // "3 sides"
  ViewSettings view;  // the 3D modes: the angles and the distance (its own mode is not read)
  const Palette* palette = nullptr;  // the 3D modes' colours; none: every colour entry black
  // "3D textured": the level's textures, loaded for TextureIndices of the
  // geometry; none: textured faces are white and the first names why.
  const LevelTextures* textures = nullptr;
};

// Draws `geometry` into `area` of `canvas` in the mode of `settings`, with
// `faces` as its scratch list. Raises what the mode's view raises
// (DrawThreeSideView, DrawView3D, DrawTexturedView of a geometry).
void DrawObjectView(const Geometry& geometry, const ObjectViewSettings& settings,
                    const ShapeBounds& area, FaceList& faces, Canvas& canvas);

}  // namespace facetwell
