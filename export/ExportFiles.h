// Writing an export model to files: binary glTF (.glb), or a Wavefront OBJ file, with its MTL
// material file and the PNG file of its atlas beside it, for other 3D tools. The axes, the
// winding and the materials are the export model's (ExportModel.h). OBJ keeps no tree of parts:
// each part is an object ("o") of its own, its positions placed where the whole puts them, its
// faces with texture coordinates in a group ("g NAME") and its faces without them in another
// ("g NAME untextured" beside textured ones), so that readers show the textures.
// Positions are shared by the faces of a part, as the mesh shares its vertices; texture coordinates
// are given per textured face corner ("vt", v pointing up as OBJ takes it). Numbers are written
// in the fewest digits that read back to the same value, without an exponent.
#pragma once

#include <string>

#include "export/ExportModel.h"

namespace facetwell {

struct ObjFiles {
  std::string obj;
  std::string mtl;
};

// The MTL file that goes with the OBJ file `objPath`: the same name with the
// extension ".mtl" in place of the OBJ's own (added when it has none).
std::string MtlPathFor(const std::string& objPath);

// The PNG file of the atlas beside the OBJ file `objPath`: its name without
// the extension, then "_atlas.png".
std::string AtlasPathFor(const std::string& objPath);

// The texts of both files. The OBJ refers to its materials by `mtlName` (a
// file name beside it); the MTL to the atlas by `atlasName`.
ObjFiles ModelToObj(const ExportModel& model, const std::string& mtlName,
                    const std::string& atlasName);

// Writes the OBJ file `objPath`, its MTL file and, when a face is textured,
// the atlas's PNG file beside it.
// The three are written together, whole or not at all (base/WholeFile.h):
// raises the file error naming the file that could not be written and why,
// and then none of them is written.
void ExportObj(const ExportModel& model, const std::string& objPath);

// Writes the model as a binary glTF file (.glb). Raises the file error naming
// the file when it cannot be written.
void ExportGlb(const ExportModel& model, const std::string& path);

// The file formats of an export, told by the file's extension.
enum class ExportFormat { kGlb, kObj };
// ".obj" (in any case) is OBJ; any other name is binary glTF.
ExportFormat ExportFormatOf(const std::string& path);

// Writes the model in the format of `path`'s extension (ExportObj or ExportGlb).
void ExportFile(const ExportModel& model, const std::string& path);

}  // namespace facetwell
