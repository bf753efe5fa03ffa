// Writing a scene (scene/Scene.h) as the one export of everything the viewer
// shows: a mesh, an object in any pose, a room, the whole level. The window's
// File › Export and the command line's export both come here, so the same
// scene gives the same bytes.
//
// glTF is written node for node, in metres (the source's scale) and glTF's
// axes (ExportModel.h): each node of the scene a node of the file with its
// name (a part of a model after its model, "Wolf part 3", "model 7 part 3";
// an item with the name of what it places, where the object catalogue has
// one: "item 3 (model 7: Wolf)"; a static mesh instance by its number alone,
// "static 20", static meshes being numbered apart from the catalogue), its
// parent and its placement relative to its parent, each shape one mesh
// shared by every node that draws it in the same light (every instance of a
// static mesh, every item of a model), its faces as ExportModel.h writes
// them. The level's light (a room's own vertices', a static instance's, an
// item's) is written as vertex colours and the materials of such a scene are
// unlit. Rooms that stand in for others are marked in their extras
// ({"alternateOf": R}); when the level has some, the first scene is the
// level as it starts and a second, "alternate rooms", shows each in place of
// the room it stands in for. A sprite is an upright quad of its piece facing
// +Z, marked {"sprite": true}; a single mesh takes the export's name. The
// whole file has one atlas. A model with animations is a rig: a joint per
// node of its scene ("Wolf part 3", in the mesh tree's order, placed as the
// scene places them), one mesh ("Wolf") of every part's faces skinned to
// them (each corner bound with weight 1 to its node's joint, a welded joint
// vertex to the joint of the part it follows), inverse bind matrices, and an
// animation per undamaged game animation ("Wolf animation A") moving the
// joints. OBJ keeps no tree: each node that draws is an object of its own,
// placed where the scene puts it, all in one atlas.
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
// that name too); a model's rig with the undamaged animations of
// `animations` when given and there are any. The first textured face whose texture could not be had
// (it is written white) is kept in `textureProblem` when given. Raises, for a single mesh, the
// range error for a count beyond what a mesh holds or a corner that names no vertex of the mesh;
// the file error when the textures cannot be read.
FileScene GltfSceneOf(const Scene& scene, const std::string& name, const ExportSource& source,
                      const ModelAnimations* animations = nullptr,
                      std::optional<MissingTextures>* textureProblem = nullptr);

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
std::optional<MissingTextures> ExportScene(const Scene& scene, const std::string& name,
                                           const ExportSource& source,
                                           const ModelAnimations* animations,
                                           const std::string& path);

// The one message of an export whose file `path` is written without all of
// what was asked for, told once the file is written: `lacking`, what the
// picture of the same thing lacks too (a damaged room, the sections behind a
// cut file's mesh pointers, a static mesh or a part that cannot be built,
// animations that cannot be read), else `textures`, why textured faces are
// written white; none when neither is given. The window's File › Export and
// every form of the command line's export give these words.
std::optional<RunError> WrittenWithout(const std::string& path,
                                       const std::optional<RunError>& lacking,
                                       const RunError* textures);

// What the glTF file `path` of `animations`' model leaves out of them: its
// damaged animations, the first named with why and the others counted; none
// when every animation can be read, none is given, or `path` is an OBJ file
// (which holds no animations).
std::optional<RunError> AnimationsLeftOut(const std::string& path,
                                          const ModelAnimations* animations);

}  // namespace facetwell
