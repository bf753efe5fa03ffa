// The rules by which the views walk, check and name what they draw, as what
// it is decides once (Geometry::rules). A single mesh as read keeps its own:
// its corners checked face by face against its vertex slots and count as
// they are walked, its face list of 500 entries, the walk stopping at a
// count beyond the slots, its coordinates taken in its own signed 16-bit
// units, its faces named by kind and number. Anything else (an object, a
// room, the whole level) is checked whole before anything is drawn, its
// face list as long as its faces, its positions taken in whole units.
#pragma once

#include <cstdint>
#include <string>

#include "mesh/MeshShape.h"
#include "render/Scale.h"

namespace facetwell {

struct Geometry;

class DrawRules {
 public:
  virtual ~DrawRules() = default;

  // Raises what must hold of the whole geometry before anything of it is drawn.
  virtual void CheckBeforeDrawing(const Geometry& geometry) const = 0;
  // The face list's limit (FaceList::Reset).
  virtual int32_t FaceLimit() const = 0;
  // How many faces the views walk, and what stops them.
  virtual FaceWalk Walk(const Geometry& geometry) const = 0;
  // The vertices a face's corner may name.
  virtual size_t Drawable(const Geometry& geometry) const = 0;
  // Raises, before the 3D view projects anything, for a vertex count it
  // cannot project.
  virtual void CheckProjection(const Geometry& geometry) const = 0;
  // Raises unless corner `k` (1 to 4) of `face` names one of the
  // `projected` vertices the 3D view projected.
  virtual void CheckViewCorner(const Geometry& geometry, const ObjectFace& face, int k,
                               size_t projected) const = 0;
  // Raises unless corner `k` of `face` names a vertex the three-side view can take.
  virtual void CheckSideCorner(const Geometry& geometry, const ObjectFace& face, int k) const = 0;
  // Where `coordinate` lies from the view's origin at `scale` about the
  // centre's coordinate `centre` (whole units), in pixels. Raises the
  // integer-overflow error for a coordinate the scale takes out of range.
  virtual int32_t SideCoordinate(float coordinate, int64_t centre,
                                 const SideScale& scale) const = 0;
  // How messages, and the views' own messages, name a face.
  virtual std::string FaceName(const Geometry& geometry, const ObjectFace& face) const = 0;
  virtual std::string ViewFaceName(const Geometry& geometry, const ObjectFace& face) const = 0;
  // What messages call the whole: "mesh" or "object".
  virtual const char* WholeName() const = 0;
};

// A single mesh as read: its counts are Geometry::limits.
const DrawRules& MeshRules();
// An object, a room, the whole level: anything assembled whole.
const DrawRules& WholeRules();

}  // namespace facetwell
