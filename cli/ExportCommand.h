// facetwell-cli export: writes a mesh, a model or a static mesh of a level as
// binary glTF or OBJ, or every mesh and object of the level into a folder.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "export/ExportModel.h"
#include "level/LevelData.h"
#include "level/Textures.h"
#include "mesh/ModelPose.h"

namespace facetwell {

struct ExportRequest {
  // What to write: mesh `index`, or the model or static mesh of that ID.
  int index = 0;
  std::optional<uint32_t> modelId;
  std::optional<uint32_t> staticId;
  bool all = false;              // every mesh and object, into the folder `output`
  std::string output;            // the file (.glb or .obj), or the folder for `all`
  bool force = false;            // replace files that exist
  double scale = kExportMetres;  // every position and animated translation multiplied by it
  // A model written posed at this tick of one of its animations, as the
  // window shows it there; none: in its rest pose.
  std::optional<AnimationTick> tick = std::nullopt;
};

// Runs an export of the level (read whole) `level`, whose mesh list holds
// `meshes` meshes. A single export writes `output`; `all` writes into the
// folder `output` (made when missing) "mesh-NNNN.glb" for every mesh of the
// list, "model-NNNN.glb" and "static-NNNN.glb" for every object (NNNN its
// index or ID, four digits at least) and prints the path of each file it
// writes, an object's followed by its name in quotes where the object
// catalogue has one (`model-0007.glb "Wolf"`; the file's scene is named
// "model 7: Wolf"). Mesh pointers that lead to one mesh share one file, named after the
// first of them, and a line says so ("meshes 3, 7, 12 are the same mesh:
// mesh-0003.glb"); a mesh or object without faces is not written, and `err`
// says so ("mesh 5 has no faces: not written", "model 7 has ..."), without
// failing the export. A file
// that exists is replaced only with `force`. A model with a `tick` is written
// in the pose of that tick (its animations with it); a damaged animation
// leaves the rest pose, its damage reported, and an animation or tick the
// model lacks ends the export with the range error. Errors go to `err`. A mesh that cannot be
// decoded, an object assembled only in part and a face whose texture cannot be had are reported and
// the export goes on (writing the parts there are, the faces white); a file that cannot be written
// or that exists ends it, the files written before it kept. Gives the exit status: 0 when all went
// well, else 1.
int RunExport(const LevelData& level, int meshes, LevelTextures& textures,
              const ExportRequest& request, std::ostream& out, std::ostream& err);

}  // namespace facetwell
