// A whole object (an AssembledObject: a model's meshes placed by the mesh
// tree, or a static mesh) painted as the 3D view paints a mesh: turned by the
// view's angles, projected by its arithmetic, faces turned away left out,
// the others painted far to near, textured faces white and coloured ones in
// their palette colour, each outlined in black. Used by the browser's
// thumbnails of objects.
#pragma once

#include <vector>

#include "level/Palette.h"
#include "mesh/CurrentMesh.h"
#include "mesh/ObjectAssembly.h"
#include "render/Canvas.h"
#include "render/View3D.h"

namespace facetwell {

// The positions of the object's vertices that its faces use, once each, in
// vertex order, rounded to whole units and held within the 16-bit range the
// views draw: what framing fits and the view projects. Raises nothing.
std::vector<MeshVertex> ObjectPositions(const AssembledObject& object);

// Repaints the drawing area and paints the object at the angles and distance
// of `settings` (whatever its view mode) around the centre of `shape`. A
// face whose corner names no vertex of the object is left out. Raises nothing.
void DrawObjectView3D(const AssembledObject& object, const Palette& palette,
                      const ViewSettings& settings, const ShapeBounds& shape, Canvas& canvas);

}  // namespace facetwell
