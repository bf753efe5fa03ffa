// The order in which the 3D modes paint a geometry's faces, as its scene
// chose it (DrawOrder, Geometry::order): a single mesh or object far to near
// in the painter's order (its faces sorted by depth, each painted over
// those behind it); a room or the whole level through a depth buffer, the
// opaque faces near to far so that what lies behind fails the depth test
// early, then the faces that show what is behind them far to near. Sprites
// stand after the faces, in either order.
#pragma once

#include "level/Palette.h"
#include "render/Canvas.h"
#include "render/FaceList.h"
#include "scene/Scene.h"

namespace facetwell {

struct Geometry;
struct IdentityBuffer;
struct TexturedScene;
struct ViewFrame;

class PaintOrder {
 public:
  virtual ~PaintOrder() = default;
  // "3D view": the built faces (sorted far to near) in white and palette
  // colours: far to near as outlined polygons through the canvas; through
  // the depth buffer filled without outlines, shaded by the light at the
  // eye, the sprites white. With `ids`, which face or sprite shows at each
  // pixel of the picture (sized to it).
  virtual void Paint3D(const Geometry& geometry, const FaceList& faces, const ViewFrame& frame,
                       const ShapeBounds& shape, const Palette& palette, Canvas& canvas,
                       IdentityBuffer* ids) const = 0;
  // "3D textured": the built faces with their pieces of the texture pages,
  // and the sprites, with `ids` as above. Raises nothing.
  virtual void PaintTextured(const TexturedScene& scene, const FaceList& faces,
                             const ViewFrame& frame, const ShapeBounds& shape, Canvas& canvas,
                             IdentityBuffer* ids) const = 0;
};

const PaintOrder& PaintOrderOf(DrawOrder order);

}  // namespace facetwell
