// Writing a scene (scene/Scene.h) as the one export of everything the viewer
// shows: a mesh, an object in any pose, a room, the whole level. The window's
// File › Export and the command line's export both come here, so the same
// scene gives the same bytes.
//
// glTF is written node for node: each node of the scene a node of the file
// with its name (an item or a static mesh instance with the name of what it
// places, where the object catalogue has one: "item 3 (model 7: Wolf)",
// "static 191: Plant 1"), its parent and its placement relative to its parent, each
// shape one mesh shared by every node that draws it (every instance of a
// static mesh, every item of a model), its faces as ExportModel.h writes
// them; a room that stands in for another marked in its extras
// ({"alternateOf": R}); a sprite an upright quad of its piece facing +Z,
// marked {"sprite": true}; a single mesh under the export's name. Each of
// the scene's groups (a room's own faces, a static mesh, a model, the
// sprites) has an atlas of its own, named "atlas" in a scene of one group
// and after its group ("room 3 atlas") otherwise. A model's animations, when
// given, move its part nodes. OBJ keeps no tree: each node that draws is an
// object of its own, placed where the scene puts it, all in one atlas.
#pragma once

#include <optional>
#include <string>

#include "base/Errors.h"
#include "export/ExportModel.h"
#include "export/FileScene.h"
#include "level/Animations.h"
#include "scene/Scene.h"

namespace facetwell {

// The glTF scene of `scene`, named `name` (a single mesh's node and mesh take
// that name too), with the undamaged animations of `animations` when given
// (a model's). The first textured face whose texture could not be had (it
// is written white) is kept in `textureProblem` when given. Raises, for a
// single mesh, the range error for a count beyond what a mesh holds or a
// corner that names no vertex of the mesh; the file error when the textures
// cannot be read.
FileScene GltfSceneOf(const Scene& scene, const std::string& name, const ExportSource& source,
                      const ModelAnimations* animations = nullptr,
                      std::optional<RunError>* textureProblem = nullptr);

// The nodes of `scene` that draw (a sprite its quad), as one export model
// named `name`: a part each in node order, placed where the scene puts it,
// all in one atlas; what OBJ writes. Raises as GltfSceneOf.
ExportModel ExportModelOf(const Scene& scene, const std::string& name, const ExportSource& source);

// Raises, for a single mesh, the range error for a count beyond what a mesh
// holds or a corner that names no vertex of the mesh: what a file cannot
// hold. Nothing for any other scene.
void CheckWritable(const Scene& scene);

// Whether anything of `scene` would be written with a face: a shape with
// faces, or a sprite.
bool HasFaces(const Scene& scene);

// Writes `scene` in the format of `path`'s extension (ExportFormatOf):
// binary glTF (GltfSceneOf), or OBJ with its MTL and PNG files
// (ExportModelOf). Gives the error of the first textured face whose texture
// could not be had (written white), for the caller to report once the files
// are written. Raises what GltfSceneOf raises and the file error naming a
// file that cannot be written.
std::optional<RunError> ExportScene(const Scene& scene, const std::string& name,
                                    const ExportSource& source, const ModelAnimations* animations,
                                    const std::string& path);

}  // namespace facetwell
