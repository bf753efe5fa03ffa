// What an export writes, taken from what the views draw (a mesh or a whole
// object), before it is put in a file format: the parts with their own
// positions and their placements, every face with its material and texture
// coordinates, the materials and the texture pages they show. The glTF and
// OBJ writers both start from it.
//
// Axes: the levels' y runs downward and their z away from the eye; other 3D
// tools expect y up. The writers put a position (x, y, z) as (x, -y, -z):
// turned half a turn about x, so the mesh stands upright and is not
// mirrored. A part's placement is turned the same way.
//
// Winding: the viewer shows a face whose corners 1, 2, 3 run clockwise on the
// screen; the files take faces whose corners run counter-clockwise seen from
// their front. Faces are written with their corners reversed, corner 1 first:
// a quadrilateral as 1, 4, 3, 2 (in glTF the triangles 1, 4, 3 and 1, 3, 2:
// the textured view's 1-2-3 and 1-3-4, reversed), a triangle as 1, 3, 2.
//
// Materials: a textured face shows its piece of its texture page: one image
// per page used, one material per page and kind of piece ("page_P" opaque,
// "page_P_see_through" for pieces whose transparent texels are see-through,
// "page_P_additive" for additive ones). A coloured face takes the material of
// its palette entry ("palette_N", N the low byte of its colour word). A
// textured face whose texture cannot be had is white ("missing_texture"), as
// in the textured view.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "export/Scene.h"
#include "level/LevelData.h"
#include "level/Textures.h"
#include "render/Geometry.h"

namespace facetwell {

struct ExportFace {
  FaceKind kind = kRect1;
  std::array<int32_t, 4> corner{};  // the part's positions; [3] unused for triangles
  int material = 0;
  bool textured = false;                     // has texture coordinates
  std::array<std::array<float, 2>, 4> uv{};  // per corner, (0, 0) the page's top left
};

struct ExportPart {
  std::string name;
  int parent = -1;                               // the part it builds on, -1 for a root
  PartMatrix local = IdentityMatrix();           // relative to its parent, the level's axes
  PartMatrix placement = IdentityMatrix();       // relative to the whole, the level's axes
  std::vector<std::array<double, 3>> positions;  // its own, the level's axes
  std::vector<ExportFace> faces;                 // in the order the views walk them
  // The level's light of each position (red, green, blue, 1) where the
  // geometry carries one and the part is a room's own; none otherwise.
  std::vector<std::array<float, 4>> colours;
};

struct ExportModel {
  std::string name;
  std::vector<SceneImage> images;        // one per page used, named "page_P"
  std::vector<int> imagePages;           // the page of each image
  std::vector<SceneMaterial> materials;  // colours linear, as glTF takes them
  std::vector<ExportPart> parts;
  // The first textured face whose texture could not be had (written white),
  // as the error to report once the files are written.
  std::optional<RunError> textureProblem;
};

// The pages an export session has made into images, each encoded as PNG
// once: many files of one level show the same pages.
using PageImages = std::map<int, SceneImage>;

// What an export takes besides the geometry: the level (its palette and
// version), its textures, loaded for the faces written, and the pages made
// into images so far, if the images are kept between exports.
struct ExportSource {
  const LevelData& level;
  LevelTextures& textures;
  PageImages* images = nullptr;
};

// What the views draw of `geometry`, named `name`: one part per mesh, a
// single mesh's named `name` too, an object's after its mesh, each placed
// relative to the part it builds on. Raises, for a single mesh, the range
// error for a count beyond what a mesh holds or a face corner that names no
// vertex of the mesh; the file error when the textures cannot be read (the
// level's file vanished or changed).
ExportModel ExportModelOf(const Geometry& geometry, const std::string& name,
                          const ExportSource& source);

// A placement in the level's axes as a glTF matrix in the export's axes.
std::array<float, 16> UprightMatrix(const PartMatrix& m);

// The glTF scene of a model: a node per part in the tree of the parts, each
// with a mesh of one primitive per material, faces with corners of their own
// (flat normals, their texture coordinates), positions and placements upright.
Scene GltfScene(const ExportModel& model);

}  // namespace facetwell
