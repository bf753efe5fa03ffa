// What the views draw of a whole object: its positions and its faces, plain
// data lent without copying by an assembled object (or by anything else that
// holds positions and faces, such as a browser of thumbnails). A single mesh
// is drawn from the CurrentMesh with its own checks; both end in the same
// face list and the same painting.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "mesh/ObjectAssembly.h"

namespace facetwell {

struct Geometry {
  std::string_view name;                   // how messages name it, e.g. "model 7"
  std::span<const ObjectVertex> vertices;  // model units, y pointing down
  std::span<const ObjectFace> faces;       // their corners index `vertices`
  // What the faces' `part` names, for messages (a face whose part is not
  // listed is named by its part number alone).
  std::span<const ObjectPart> parts;
};

// The geometry of an assembled object: the parts it holds (those before a
// damaged part, when one stopped the assembly).
Geometry GeometryOf(const AssembledObject& object);

// Raises the range error, naming the geometry, the face and the value, for a
// corner that names no vertex or a vertex that is not a finite position. The
// views check this before they draw anything of a geometry.
void CheckGeometry(const Geometry& geometry);

// Where a position lies in whole model units, as the three-side view and its
// framing take it: rounded to the nearest.
int64_t WholeUnits(float coordinate);

// The positions the views draw of `geometry`: each vertex that a face's
// corner names, once, in vertex order; corners naming no vertex are left
// out. Raises nothing.
std::vector<ObjectVertex> DrawnPositions(const Geometry& geometry);

// How messages name face `face` of the geometry: "model 7, part 2 (mesh 14), rect1 face 3".
std::string FaceName(const Geometry& geometry, const ObjectFace& face);

}  // namespace facetwell
