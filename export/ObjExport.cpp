/*
 * Turns a mesh into the texts of an OBJ file and its MTL file and writes both to disk. MeshToObj
 * does the conversion without touching the disk: it checks the counts, turns the faces into text
 * while noting which materials they use, then puts the header and vertices in front and builds the
 * material text from what was noted. ExportObj picks the two paths, has both texts made, and only
 * then writes them one after the other. Failures leave as range errors for bad mesh data and as
 * file errors for the disk.
 */
#include "export/ObjExport.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "base/Errors.h"

namespace facetwell {

namespace {

constexpr const char* kTexturedMaterial = "textured";

// Both the usemtl lines and the newmtl entries take their names from here, so the two files agree.
std::string PaletteMaterial(int entry) { return "palette_" + std::to_string(entry); }

// A colour component as a fraction with six decimals ("0.215686"), made from
// integers so that no locale can put a comma in it.
std::string Fraction(uint8_t component) {
  // Adding 127, just under half of 255, rounds to the nearest millionth. Component 55 gives
  // 55000127 / 255 = 215686; component 255 gives exactly 1000000, written as "1.000000".
  const long micro = (static_cast<long>(component) * 1000000 + 127) / 255;
  std::string digits = std::to_string(micro % 1000000);
  // The remainder loses its leading zeros as a number, so they are put back: component 1 gives
  // 3922, written as "0.003922".
  return std::to_string(micro / 1000000) + "." + std::string(6 - digits.size(), '0') + digits;
}

// Runs before any slot of the mesh is read, since the counts decide how far the reading goes. Only
// counts that are too large are refused; MeshToObj takes a negative vertex count as zero.
void CheckCounts(const CurrentMesh& mesh) {
  if (mesh.vertexCount > kMaxVertices) {
    throw RangeError(Cat("the mesh has ", mesh.vertexCount, " vertices; at most ", kMaxVertices,
                         " are supported"));
  }
  for (const FaceKindInfo& info : kFaceKinds) {
    const int16_t count = FaceCount(mesh, info.kind);
    if (count > info.capacity) {
      throw RangeError(Cat("the mesh has ", count, " ", info.name, " faces; at most ",
                           info.capacity, " are supported"));
    }
  }
}

void WriteFile(const std::string& path, const std::string& text) {
  // Cleared so that a code left by an earlier call is not reported as the reason for this failure.
  errno = 0;
  std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
  if (!out.is_open()) {
    throw FileError(Cat("cannot write ", path, ": ",
                        errno != 0 ? std::strerror(errno) : "cannot create the file"));
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffered text, so a full disk may show only here; the check has to follow
  // it.
  out.close();
  if (out.fail()) throw FileError(Cat("cannot write ", path, ": the write failed"));
}

}  // namespace

std::string MtlPathFor(const std::string& objPath) {
  std::filesystem::path path(objPath);
  path.replace_extension(".mtl");
  // A name that already ends in ".mtl" keeps it and gets a second one, so
  // that the materials never overwrite the mesh.
  if (path.string() == objPath) return objPath + ".mtl";
  return path.string();
}

ObjFiles MeshToObj(const CurrentMesh& mesh, const Palette& palette, const std::string& objectName,
                   const std::string& mtlName) {
  CheckCounts(mesh);
  const int vertexCount = std::max<int>(0, mesh.vertexCount);

  // Collected apart from the rest because the face count stands in the header, above the vertices
  // and faces, and is known only after the walk.
  std::string faces;
  std::set<int> colours;
  bool textured = false;
  std::string material;  // the one in use
  int faceCount = 0;
  ForEachFace(mesh, [&](const MeshFace& face) {
    for (int c = 0; c < face.corners(); ++c) {
      const int vertex = face.vertex[static_cast<size_t>(c)];
      if (vertex < 0 || vertex >= vertexCount) {
        throw RangeError(Cat(KindName(face.kind), " face ", face.number, " corner ", c + 1,
                             " names vertex ", vertex, "; the mesh has ", vertexCount,
                             " vertices"));
      }
    }
    std::string wanted;
    if (IsTextured(face.kind)) {
      textured = true;
      wanted = kTexturedMaterial;
    } else {
      // Only the low byte picks the palette entry: a surface of 0x1205 uses entry 5.
      const int entry = face.surface & 0xFF;
      colours.insert(entry);
      wanted = PaletteMaterial(entry);
    }
    // A usemtl line holds until the next one, so it is written only on a change. `material` starts
    // empty, which makes the first face name its own.
    if (wanted != material) {
      material = wanted;
      faces += "usemtl " + material + "\n";
    }
    // Corner 1 first, then the others backwards: counter-clockwise.
    faces += "f " + std::to_string(face.vertex[0] + 1);
    // OBJ counts vertices from 1, hence the + 1: a quadrilateral on vertices 4, 5, 6, 7 becomes "f
    // 5 8 7 6".
    for (int c = face.corners() - 1; c >= 1; --c) {
      faces += ' ';
      faces += std::to_string(face.vertex[static_cast<size_t>(c)] + 1);
    }
    faces += "\n";
    ++faceCount;
  });

  ObjFiles files;
  files.obj = "# Facetwell mesh: " + std::to_string(vertexCount) + " vertices, " +
              std::to_string(faceCount) + " faces\n" +
              "# x right, y up, z toward the viewer; faces counter-clockwise from the front\n" +
              "mtllib " + mtlName + "\n" + "o " + objectName + "\n";
  for (int i = 0; i < vertexCount; ++i) {
    const MeshVertex& v = mesh.vertices[static_cast<size_t>(i)];
    files.obj += "v " + std::to_string(v.x) + " " + std::to_string(-int{v.y}) + " " +
                 std::to_string(-int{v.z}) + "\n";
  }
  files.obj += faces;

  files.mtl = "# Facetwell materials\n";
  auto addMaterial = [&](const std::string& name, const PaletteEntry& colour) {
    files.mtl += "\nnewmtl " + name + "\n" + "Ka 0.000000 0.000000 0.000000\n" + "Kd " +
                 Fraction(colour.red) + " " + Fraction(colour.green) + " " + Fraction(colour.blue) +
                 "\n" + "Ks 0.000000 0.000000 0.000000\n" + "d 1.000000\n" + "illum 1\n";
  };
  if (textured) addMaterial(kTexturedMaterial, PaletteEntry{255, 255, 255});
  // The set gives each entry once and in rising order, however many faces share it.
  for (int entry : colours)
    addMaterial(PaletteMaterial(entry), palette[static_cast<size_t>(entry)]);
  return files;
}

void ExportObj(const CurrentMesh& mesh, const Palette& palette, const std::string& objPath,
               const std::string& objectName) {
  // The OBJ gets only the file name of the MTL, not its folder, so the pair can be moved together.
  const std::string mtlPath = MtlPathFor(objPath);
  const ObjFiles files =
      MeshToObj(mesh, palette, objectName, std::filesystem::path(mtlPath).filename().string());
  WriteFile(objPath, files.obj);
  WriteFile(mtlPath, files.mtl);
}

}  // namespace facetwell
