// The CurrentMesh as a Wavefront OBJ file with its MTL material file, for
// other 3D tools.
//
// Axes: the levels' y runs downward and their z away from the eye; OBJ tools
// expect y up. A vertex (x, y, z) is written as (x, -y, -z): the mesh turned
// half a turn about x, so it stands upright and is not mirrored.
//
// Winding: the viewer shows a face whose corners 1, 2, 3 run clockwise on the
// screen; OBJ takes a face whose corners run counter-clockwise as seen from
// its front. Faces are therefore written with their corners reversed, corner 1
// first: a quadrilateral as 1, 4, 3, 2, a triangle as 1, 3, 2. A mesh whose
// faces the viewer shows from outside then has its faces pointing outward.
//
// Materials: one "textured" material, plain white, for the rect1 and tri1
// faces; one "palette_N" material per palette entry N that a rect2 or tri2
// face uses (N = the face's colour word AND 0xFF), its diffuse colour the
// palette entry. Faces keep the mesh's order: rect1, tri1, rect2, tri2.
#pragma once

#include <string>

#include "level/LevelData.h"
#include "mesh/CurrentMesh.h"

namespace facetwell {

struct ObjFiles {
  std::string obj;
  std::string mtl;
};

// The MTL file that goes with the OBJ file `objPath`: the same name with the
// extension ".mtl" in place of the OBJ's own (added when it has none).
std::string MtlPathFor(const std::string& objPath);

// The texts of both files. The OBJ refers to its materials by `mtlName` (a
// file name beside it) and names its object `objectName`. Only the slots the
// counts make valid are read. Raises the range error for a face corner that
// names no vertex of the mesh, or a count beyond what a mesh holds.
ObjFiles MeshToObj(const CurrentMesh& mesh, const Palette& palette, const std::string& objectName,
                   const std::string& mtlName);

// Writes the OBJ file `objPath` and its MTL file (MtlPathFor) beside it.
// Raises the range error as MeshToObj does, before anything is written, and
// the file error naming the file that could not be written.
void ExportObj(const CurrentMesh& mesh, const Palette& palette, const std::string& objPath,
               const std::string& objectName);

}  // namespace facetwell
