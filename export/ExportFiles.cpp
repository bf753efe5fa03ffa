#include "export/ExportFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include "base/Errors.h"
#include "base/WholeFile.h"
#include "export/Gltf.h"

namespace facetwell {

namespace {

// A colour component as a fraction with six decimals ("0.215686"), made from
// integers so that no locale can put a comma in it.
std::string Fraction(uint8_t component) {
  const long micro = (static_cast<long>(component) * 1000000 + 127) / 255;
  std::string digits = std::to_string(micro % 1000000);
  return std::to_string(micro / 1000000) + "." + std::string(6 - digits.size(), '0') + digits;
}

// A number in the fewest digits that read back to it, without an exponent
// and in no locale's form: "30", "-0.029296875".
template <class Number>
std::string Decimal(Number value) {
  std::array<char, 512> text{};
  const auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc()) return "0";
  return {text.data(), end};
}

// The sRGB byte a linear colour fraction came from.
uint8_t Srgb(float linear) {
  const double l = std::clamp(double{linear}, 0.0, 1.0);
  const double c = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
  return static_cast<uint8_t>(std::lround(c * 255));
}

// A position's coordinate: whole units as whole numbers, the rest (a scaled
// export's, or one beyond what a 64-bit integer holds, as a damaged room's
// vertex may be) as near as a double holds them.
std::string Coordinate(double value) {
  constexpr double kLargestWhole = 9.0e18;
  const double rounded = std::round(value);
  if (std::abs(value - rounded) < 1e-6 && std::abs(rounded) < kLargestWhole) {
    return std::to_string(static_cast<long long>(rounded));
  }
  return Decimal(value);
}

std::string Mtl(const ExportModel& model, const std::string& png) {
  std::string mtl = "# Facetwell materials\n";
  for (const FileMaterial& material : model.materials) {
    mtl += "\nnewmtl " + material.name + "\n" + "Ka 0.000000 0.000000 0.000000\n" + "Kd " +
           Fraction(Srgb(material.colour[0])) + " " + Fraction(Srgb(material.colour[1])) + " " +
           Fraction(Srgb(material.colour[2])) + "\n" + "Ks 0.000000 0.000000 0.000000\n" +
           "d 1.000000\n" + "illum 1\n";
    if (material.image >= 0) {
      mtl += "map_Kd " + png + "\n";
      // The atlas's alpha says which texels a see-through piece lets through.
      if (material.alpha == FileAlpha::kMask) mtl += "map_d " + png + "\n";
    }
  }
  return mtl;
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

std::string AtlasPathFor(const std::string& objPath) {
  std::filesystem::path path(objPath);
  path.replace_filename(path.stem().string() + "_atlas.png");
  return path.string();
}

ObjFiles ModelToObj(const ExportModel& model, const std::string& mtlName,
                    const std::string& atlasName) {
  size_t vertices = 0, faces = 0;
  for (const ExportPart& part : model.parts) {
    vertices += part.positions.size();
    faces += part.faces.size();
  }
  ObjFiles files;
  std::string& obj = files.obj;
  obj = "# Facetwell " + model.name + ": " + std::to_string(vertices) + " vertices, " +
        std::to_string(faces) + " faces\n" +
        "# x right, y up, z toward the viewer; faces counter-clockwise from the front\n" +
        "mtllib " + mtlName + "\n";
  size_t base = 1;    // the first position of the part, counted from 1
  size_t uvBase = 1;  // the next texture coordinate
  for (const ExportPart& part : model.parts) {
    obj += "o " + part.name + "\n";
    for (const auto& p : part.positions) {
      std::array<double, 3> placed{};
      for (size_t row = 0; row < 3; ++row) {
        placed[row] = part.placement[row][0] * p[0] + part.placement[row][1] * p[1] +
                      part.placement[row][2] * p[2] + part.placement[row][3];
      }
      obj += "v " + Coordinate(-placed[0]) + " " + Coordinate(-placed[1]) + " " +
             Coordinate(placed[2]) + "\n";
    }
    // Faces with texture coordinates and faces without in groups apart (the
    // textured first), so that no reader takes a group for untextured.
    const bool textured = std::any_of(part.faces.begin(), part.faces.end(),
                                      [](const ExportFace& f) { return f.textured; });
    const bool untextured = std::any_of(part.faces.begin(), part.faces.end(),
                                        [](const ExportFace& f) { return !f.textured; });
    for (const bool withUvs : {true, false}) {
      if (!(withUvs ? textured : untextured)) continue;
      obj += "g " + part.name + (withUvs || !textured ? "" : " untextured") + "\n";
      int material = -1;
      for (const ExportFace& face : part.faces) {
        if (face.textured != withUvs) continue;
        const int corners = CornerCount(face.kind);
        if (face.textured) {
          for (int k = 0; k < corners; ++k) {
            const auto& uv = face.uv[static_cast<size_t>(k)];
            obj += "vt " + Decimal(uv[0]) + " " + Decimal(1.0f - uv[1]) + "\n";
          }
        }
        if (face.material != material) {
          material = face.material;
          obj += "usemtl " + model.materials[static_cast<size_t>(material)].name + "\n";
        }
        // Corner 1 first, then the others backwards: counter-clockwise.
        obj += "f";
        for (int k = 0; k < corners; ++k) {
          const int corner = k == 0 ? 0 : corners - k;
          obj += " " + std::to_string(
                           base + static_cast<size_t>(face.corner[static_cast<size_t>(corner)]));
          if (face.textured) obj += "/" + std::to_string(uvBase + static_cast<size_t>(corner));
        }
        obj += "\n";
        if (face.textured) uvBase += static_cast<size_t>(corners);
      }
    }
    base += part.positions.size();
  }
  files.mtl = Mtl(model, atlasName);
  return files;
}

void ExportObj(const ExportModel& model, const std::string& objPath) {
  const std::string mtlPath = MtlPathFor(objPath);
  const std::string atlasPath = AtlasPathFor(objPath);
  const ObjFiles files = ModelToObj(model, std::filesystem::path(mtlPath).filename().string(),
                                    std::filesystem::path(atlasPath).filename().string());
  auto bytesOf = [](const std::string& text) {
    return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  };
  std::vector<FileContents> written{{objPath, bytesOf(files.obj)}, {mtlPath, bytesOf(files.mtl)}};
  std::vector<uint8_t> atlas;
  if (!model.images.empty()) {
    atlas = PngBytes(model.images.front());
    written.push_back({atlasPath, atlas});
  }
  WriteFilesWhole(written);
}

void ExportGlb(const ExportModel& model, const std::string& path) {
  WriteGlb(FileSceneOf(model), path);
}

ExportFormat ExportFormatOf(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".obj" ? ExportFormat::kObj : ExportFormat::kGlb;
}

void ExportFile(const ExportModel& model, const std::string& path) {
  if (ExportFormatOf(path) == ExportFormat::kObj) {
    ExportObj(model, path);
  } else {
    ExportGlb(model, path);
  }
}

}  // namespace facetwell
