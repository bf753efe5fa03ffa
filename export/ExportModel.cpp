#include "export/ExportModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "export/Gltf.h"
#include "level/LevelLayout.h"
#include "render/TexturedView.h"

namespace facetwell {

namespace {

using Vec3 = std::array<double, 3>;

// An sRGB component (0 to 255) as the linear fraction glTF's colours are,
// from a table made once (a level's coloured faces ask for it thousands of
// times in an export of every mesh).
float Linear(uint8_t component) {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> linear{};
    for (size_t i = 0; i < linear.size(); ++i) {
      const double c = static_cast<double>(i) / 255.0;
      linear[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return linear;
  }();
  return table[component];
}

// The inverse of a placement, which is a turn and a move.
PartMatrix Inverse(const PartMatrix& m) {
  PartMatrix inverse{};
  for (size_t row = 0; row < 3; ++row) {
    for (size_t column = 0; column < 3; ++column) inverse[row][column] = m[column][row];
    inverse[row][3] = -(m[0][row] * m[0][3] + m[1][row] * m[1][3] + m[2][row] * m[2][3]);
  }
  return inverse;
}

Vec3 Apply(const PartMatrix& m, const Vec3& p) {
  Vec3 out{};
  for (size_t row = 0; row < 3; ++row) {
    out[row] = m[row][0] * p[0] + m[row][1] * p[1] + m[row][2] * p[2] + m[row][3];
  }
  return out;
}

// The materials and images of a model, each made once, as faces ask for them.
class Materials {
 public:
  Materials(const ExportSource& source, ExportModel& model) : source_(source), model_(model) {}

  // Loads the textures of every textured face of `parts`' faces to come.
  void Load(const std::vector<uint16_t>& indices) {
    if (!indices.empty()) source_.textures.Load(source_.level, indices);
  }

  // Gives `face` its material and, for a textured face, its texture coordinates.
  void Dress(ExportFace& face, FaceKind kind, int16_t surface) {
    if (!IsTextured(kind)) {
      const int entry = ColourIndex(surface);
      const PaletteEntry& colour = source_.level.LevelPalette[static_cast<size_t>(entry)];
      face.material = Material({"palette", entry}, Cat("palette_", entry), -1,
                               {Linear(colour.red), Linear(colour.green), Linear(colour.blue), 1},
                               SceneAlpha::kOpaque);
      return;
    }
    const uint16_t index = TextureIndex(surface);
    const TextureLookup lookup = source_.textures.Find(index);
    if (!lookup.found()) {
      face.material =
          Material({"missing", 0}, "missing_texture", -1, {1, 1, 1, 1}, SceneAlpha::kOpaque);
      if (!model_.textureProblem) {
        model_.textureProblem = source_.textures.Problem(index).value_or(
            RangeError(Cat("object texture ", index, " cannot be had")));
      }
      return;
    }
    const ObjectTexture& piece = *lookup.texture;
    const int page = piece.PageNumber();
    SceneAlpha alpha = SceneAlpha::kMask;
    std::string name = Cat("page_", page, "_see_through");
    if (piece.attribute == 0) alpha = SceneAlpha::kOpaque, name = Cat("page_", page);
    if (piece.attribute == 2) alpha = SceneAlpha::kBlend, name = Cat("page_", page, "_additive");
    face.material = Material({"page", page * 4 + static_cast<int>(alpha)}, name,
                             Image(page, lookup.page), {1, 1, 1, 1}, alpha);
    face.textured = true;
    for (size_t k = 0; k < 4; ++k) {
      face.uv[k] = {static_cast<float>(TexelEdge(piece.corners[k].u) / kPageSide),
                    static_cast<float>(TexelEdge(piece.corners[k].v) / kPageSide)};
    }
  }

 private:
  using Key = std::tuple<std::string, int>;

  int Material(const Key& key, const std::string& name, int image,
               const std::array<float, 4>& colour, SceneAlpha alpha) {
    const auto [found, added] = materialOf_.try_emplace(key, 0);
    if (added) {
      model_.materials.push_back({name, image, colour, alpha});
      found->second = static_cast<int>(model_.materials.size()) - 1;
    }
    return found->second;
  }

  int Image(int page, const Texel* texels) {
    const auto [found, added] = imageOf_.try_emplace(page, 0);
    if (!added) return found->second;
    if (source_.images != nullptr) {
      if (const auto kept = source_.images->find(page); kept != source_.images->end()) {
        model_.images.push_back(kept->second);
        model_.imagePages.push_back(page);
        found->second = static_cast<int>(model_.images.size()) - 1;
        return found->second;
      }
    }
    SceneImage image;
    image.name = Cat("page_", page);
    image.width = kPageSide;
    image.height = kPageSide;
    image.rgba.resize(static_cast<size_t>(kPageTexels) * 4);
    for (size_t i = 0; i < static_cast<size_t>(kPageTexels); ++i) {
      const Texel texel = texels[i];  // 0xAARRGGBB
      image.rgba[4 * i] = static_cast<uint8_t>(texel >> 16);
      image.rgba[4 * i + 1] = static_cast<uint8_t>(texel >> 8);
      image.rgba[4 * i + 2] = static_cast<uint8_t>(texel);
      image.rgba[4 * i + 3] = static_cast<uint8_t>(texel >> 24);
    }
    if (source_.images != nullptr) {
      // Kept encoded, without its texels.
      image.png = std::make_shared<const std::vector<uint8_t>>(PngBytes(image));
      image.rgba.clear();
      image.rgba.shrink_to_fit();
      (*source_.images)[page] = image;
    }
    model_.images.push_back(std::move(image));
    model_.imagePages.push_back(page);
    found->second = static_cast<int>(model_.images.size()) - 1;
    return found->second;
  }

  const ExportSource& source_;
  ExportModel& model_;
  std::map<Key, int> materialOf_;
  std::map<int, int> imageOf_;  // page → image
};

// A face as the export takes it, before its material: kind, corners, surface.
struct PlainFace {
  FaceKind kind;
  std::array<int32_t, 4> corner;
  int16_t surface;
};

void DressAll(const ExportSource& source, ExportModel& model,
              const std::vector<std::vector<PlainFace>>& faces) {
  Materials materials(source, model);
  std::vector<uint16_t> indices;
  for (const auto& part : faces) {
    for (const PlainFace& face : part) {
      if (IsTextured(face.kind)) indices.push_back(TextureIndex(face.surface));
    }
  }
  materials.Load(indices);
  for (size_t p = 0; p < faces.size(); ++p) {
    for (const PlainFace& plain : faces[p]) {
      ExportFace face;
      face.kind = plain.kind;
      face.corner = plain.corner;
      materials.Dress(face, plain.kind, plain.surface);
      model.parts[p].faces.push_back(face);
    }
  }
}

// ---- glTF ------------------------------------------------------------------

// The export's axes: half a turn about x.
std::array<float, 3> Upright(const Vec3& p) {
  return {static_cast<float>(p[0]), static_cast<float>(-p[1]), static_cast<float>(-p[2])};
}

// The unit normal of the counter-clockwise triangle a, b, c, or none for a
// triangle without area.
std::optional<std::array<float, 3>> Normal(const std::array<float, 3>& a,
                                           const std::array<float, 3>& b,
                                           const std::array<float, 3>& c) {
  const Vec3 u = {double{b[0]} - a[0], double{b[1]} - a[1], double{b[2]} - a[2]};
  const Vec3 v = {double{c[0]} - a[0], double{c[1]} - a[1], double{c[2]} - a[2]};
  const Vec3 n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(length > 1e-9)) return std::nullopt;
  return std::array<float, 3>{static_cast<float>(n[0] / length), static_cast<float>(n[1] / length),
                              static_cast<float>(n[2] / length)};
}

}  // namespace

// A placement upright, column-major: S · m · S with S the half turn about x.
std::array<float, 16> UprightMatrix(const PartMatrix& m) {
  constexpr std::array<double, 3> kS = {1, -1, -1};
  std::array<float, 16> out{};
  for (size_t row = 0; row < 3; ++row) {
    for (size_t column = 0; column < 3; ++column) {
      out[column * 4 + row] = static_cast<float>(kS[row] * m[row][column] * kS[column]);
    }
    out[12 + row] = static_cast<float>(kS[row] * m[row][3]);
  }
  out[15] = 1;
  return out;
}

namespace {

// Adds a face's corners, reversed to run counter-clockwise, to a primitive.
void AddFace(const ExportPart& part, const ExportFace& face, ScenePrimitive& primitive) {
  const int corners = CornerCount(face.kind);
  // Corner 1 first, then the others backwards.
  const std::array<size_t, 4> order =
      corners == 4 ? std::array<size_t, 4>{0, 3, 2, 1} : std::array<size_t, 4>{0, 2, 1, 0};
  std::array<std::array<float, 3>, 4> at{};
  for (int k = 0; k < corners; ++k) {
    const size_t corner = order[static_cast<size_t>(k)];
    at[static_cast<size_t>(k)] = Upright(part.positions[static_cast<size_t>(face.corner[corner])]);
  }
  std::optional<std::array<float, 3>> normal = Normal(at[0], at[1], at[2]);
  if (!normal && corners == 4) normal = Normal(at[0], at[2], at[3]);
  const auto first = static_cast<uint32_t>(primitive.positions.size());
  for (int k = 0; k < corners; ++k) {
    primitive.positions.push_back(at[static_cast<size_t>(k)]);
    primitive.normals.push_back(normal.value_or(std::array<float, 3>{0, 1, 0}));
    if (face.textured) primitive.uvs.push_back(face.uv[order[static_cast<size_t>(k)]]);
    if (!part.colours.empty()) {
      primitive.colours.push_back(
          part.colours[static_cast<size_t>(face.corner[order[static_cast<size_t>(k)]])]);
    }
  }
  for (uint32_t t = 1; t + 1 < static_cast<uint32_t>(corners); ++t) {
    primitive.indices.insert(primitive.indices.end(), {first, first + t, first + t + 1});
  }
}

}  // namespace

namespace {

// A single mesh's counts and corners, checked before anything is written: a
// file holds only what a mesh can.
void CheckMesh(const Geometry& geometry) {
  const MeshLimits& mesh = *geometry.mesh;
  if (mesh.vertexCount > kMaxVertices) {
    throw RangeError(Cat("mesh ", mesh.meshIndex, " has ", mesh.vertexCount, " vertices; at most ",
                         kMaxVertices, " are supported"));
  }
  for (const FaceKindInfo& info : kFaceKinds) {
    const int16_t count = mesh.faceCounts[info.kind];
    if (count > info.capacity) {
      throw RangeError(Cat("mesh ", mesh.meshIndex, " has ", count, " ", info.name,
                           " faces; at most ", info.capacity, " are supported"));
    }
  }
  const auto vertexCount = static_cast<int64_t>(DrawableVertices(geometry));
  for (const ObjectFace& face : geometry.faces) {
    for (int c = 0; c < face.corners(); ++c) {
      const int32_t vertex = face.corner[static_cast<size_t>(c)];
      if (vertex < 0 || vertex >= vertexCount) {
        throw RangeError(Cat(FaceName(geometry, face), ": corner ", c + 1, " names vertex ", vertex,
                             "; the mesh has ", vertexCount, " vertices"));
      }
    }
  }
}

}  // namespace

ExportModel ExportModelOf(const Geometry& geometry, const std::string& name,
                          const ExportSource& source) {
  if (geometry.mesh) CheckMesh(geometry);
  ExportModel model;
  model.name = name;
  std::vector<std::vector<PlainFace>> faces;
  for (size_t i = 0; i < geometry.parts.size(); ++i) {
    const ObjectPart& placed = geometry.parts[i];
    ExportPart& part = model.parts.emplace_back();
    part.name = geometry.mesh ? name : Cat("part_", i, "_mesh_", placed.meshNumber);
    part.parent = placed.parent;
    part.placement = placed.matrix;
    part.local = placed.parent < 0
                     ? placed.matrix
                     : Compose(Inverse(geometry.parts[static_cast<size_t>(placed.parent)].matrix),
                               placed.matrix);
    // The part's own positions: the placed ones moved back, rounded to the
    // whole units they were in the level, undoing the float they were kept in.
    const PartMatrix back = Inverse(placed.matrix);
    for (int32_t v = 0; v < placed.vertexCount; ++v) {
      const ObjectVertex& p =
          geometry.vertices[static_cast<size_t>(placed.firstVertex) + static_cast<size_t>(v)];
      const Vec3 local = Apply(back, {double{p.x}, double{p.y}, double{p.z}});
      part.positions.push_back({std::round(local[0]), std::round(local[1]), std::round(local[2])});
    }
    if (!geometry.light.empty() && placed.meshNumber < 0) {
      for (int32_t v = 0; v < placed.vertexCount; ++v) {
        const size_t at = static_cast<size_t>(placed.firstVertex) + static_cast<size_t>(v);
        const RoomLight light =
            at < geometry.light.size() ? geometry.light[at] : RoomLight{1, 1, 1};
        part.colours.push_back({light[0], light[1], light[2], 1.0f});
      }
    }
    std::vector<PlainFace>& partFaces = faces.emplace_back();
    for (int32_t f = 0; f < placed.faceCount; ++f) {
      const ObjectFace& face =
          geometry.faces[static_cast<size_t>(placed.firstFace) + static_cast<size_t>(f)];
      PlainFace plain{face.kind, {}, face.surface};
      for (int c = 0; c < face.corners(); ++c) {
        plain.corner[static_cast<size_t>(c)] =
            face.corner[static_cast<size_t>(c)] - placed.firstVertex;
      }
      partFaces.push_back(plain);
    }
  }
  DressAll(source, model, faces);
  return model;
}

Scene GltfScene(const ExportModel& model) {
  Scene scene;
  scene.name = model.name;
  scene.images = model.images;
  scene.materials = model.materials;
  for (const ExportPart& part : model.parts) {
    SceneNode node;
    node.name = part.name;
    node.parent = part.parent;
    node.matrix = UprightMatrix(part.local);
    node.mesh = static_cast<int>(scene.meshes.size());
    scene.nodes.push_back(node);
    SceneMesh& mesh = scene.meshes.emplace_back();
    mesh.name = part.name;
    std::map<int, size_t> primitiveOf;  // material → primitive
    for (const ExportFace& face : part.faces) {
      const auto [found, added] = primitiveOf.try_emplace(face.material, mesh.primitives.size());
      if (added) mesh.primitives.push_back(ScenePrimitive{face.material, {}, {}, {}, {}});
      AddFace(part, face, mesh.primitives[found->second]);
    }
  }
  return scene;
}

}  // namespace facetwell
