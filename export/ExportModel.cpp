#include "export/ExportModel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <compare>
#include <cstdint>
#include <map>
#include <system_error>
#include <tuple>
#include <utility>

#include "level/LevelLayout.h"
#include "render/TexturedView.h"

namespace facetwell {

namespace {

using Vec3 = std::array<double, 3>;

// The levels' pace: a tick is 1/30 s.
constexpr double kExportTicksPerSecond = 30;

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

// Where a face's piece lies on its page: the texels its corners' edges
// enclose, one at least.
struct PieceRect {
  int page, left, top, right, bottom;
  // clang-tidy 14 takes the defaulted comparison for a literal 0 compared with a pointer.
  auto operator<=>(const PieceRect&) const = default;  // NOLINT(modernize-use-nullptr)
};

PieceRect RectOf(const ObjectTexture& piece, int corners) {
  double left = kPageSide, top = kPageSide, right = 0, bottom = 0;
  for (size_t k = 0; k < static_cast<size_t>(corners); ++k) {
    left = std::min(left, TexelEdge(piece.corners[k].u));
    right = std::max(right, TexelEdge(piece.corners[k].u));
    top = std::min(top, TexelEdge(piece.corners[k].v));
    bottom = std::max(bottom, TexelEdge(piece.corners[k].v));
  }
  PieceRect rect{piece.PageNumber(), static_cast<int>(left), static_cast<int>(top),
                 static_cast<int>(right), static_cast<int>(bottom)};
  // A piece without width or height still shows a texel: the one at its edge.
  if (rect.right <= rect.left) rect.right = rect.left + 1;
  if (rect.bottom <= rect.top) rect.bottom = rect.top + 1;
  if (rect.right > kPageSide) rect.left = kPageSide - 1, rect.right = kPageSide;
  if (rect.bottom > kPageSide) rect.top = kPageSide - 1, rect.bottom = kPageSide;
  return rect;
}

// The atlas's width and where each piece goes in it: rows of pieces, the
// tallest first, each piece with a texel of padding on every side.
int PackPieces(std::vector<AtlasPiece>& pieces, int& height) {
  int64_t area = 0;
  int widest = 0;
  for (const AtlasPiece& piece : pieces) {
    area += int64_t{piece.width + 2} * (piece.height + 2);
    widest = std::max(widest, piece.width + 2);
  }
  const int width = std::max(widest, static_cast<int>(std::ceil(std::sqrt(double(area)))));
  std::vector<size_t> order(pieces.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return pieces[a].height > pieces[b].height; });
  int x = 0, y = 0, rowHeight = 0;
  for (const size_t i : order) {
    AtlasPiece& piece = pieces[i];
    if (x + piece.width + 2 > width) x = 0, y += rowHeight, rowHeight = 0;
    piece.x = x + 1;
    piece.y = y + 1;
    x += piece.width + 2;
    rowHeight = std::max(rowHeight, piece.height + 2);
  }
  height = y + rowHeight;
  return width;
}

// The atlas image: each piece's texels and its padding, which repeats the
// texel at the piece's edge; what lies between the pieces is transparent.
SceneImage AtlasImage(const std::vector<AtlasPiece>& pieces, const std::vector<const Texel*>& pages,
                      int width, int height) {
  SceneImage image;
  image.name = "atlas";
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const AtlasPiece& piece = pieces[i];
    for (int dy = -1; dy <= piece.height; ++dy) {
      for (int dx = -1; dx <= piece.width; ++dx) {
        const int u = piece.left + std::clamp(dx, 0, piece.width - 1);
        const int v = piece.top + std::clamp(dy, 0, piece.height - 1);
        const Texel texel = pages[i][v * kPageSide + u];  // 0xAARRGGBB
        const size_t at = (static_cast<size_t>(piece.y + dy) * static_cast<size_t>(width) +
                           static_cast<size_t>(piece.x + dx)) *
                          4;
        image.rgba[at] = static_cast<uint8_t>(texel >> 16);
        image.rgba[at + 1] = static_cast<uint8_t>(texel >> 8);
        image.rgba[at + 2] = static_cast<uint8_t>(texel);
        image.rgba[at + 3] = static_cast<uint8_t>(texel >> 24);
      }
    }
  }
  return image;
}

// The materials and the atlas of a model, each material made once, as faces
// ask for them.
class Materials {
 public:
  Materials(const ExportSource& source, ExportModel& model) : source_(source), model_(model) {}

  // Loads the textures of every textured face of `parts`' faces to come.
  void Load(const std::vector<uint16_t>& indices) {
    if (!indices.empty()) source_.textures.Load(source_.level, indices);
  }

  // Gives `face` its material and, for a textured face, its piece, whose
  // texture coordinates Pack points into the atlas.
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
    SceneAlpha alpha = SceneAlpha::kMask;
    std::string name = "atlas_see_through";
    if (piece.attribute == 0) alpha = SceneAlpha::kOpaque, name = "atlas";
    if (piece.attribute == 2) alpha = SceneAlpha::kBlend, name = "atlas_additive";
    face.material = Material({"atlas", static_cast<int>(alpha)}, name, 0, {1, 1, 1, 1}, alpha);
    face.textured = true;
    const PieceRect rect = RectOf(piece, CornerCount(kind));
    const auto [found, added] = pieceOf_.try_emplace(rect, model_.pieces.size());
    if (added) {
      model_.pieces.push_back(
          {rect.page, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0});
      pages_.push_back(lookup.page);
    }
    faces_.emplace_back(&face, found->second);
    for (size_t k = 0; k < 4; ++k) {
      face.uv[k] = {static_cast<float>(TexelEdge(piece.corners[k].u)),
                    static_cast<float>(TexelEdge(piece.corners[k].v))};
    }
  }

  // Packs the pieces the faces use into the atlas and points the faces'
  // texture coordinates, so far in their page's texels, into it.
  void Pack() {
    if (model_.pieces.empty()) return;
    int height = 0;
    const int width = PackPieces(model_.pieces, height);
    model_.images.push_back(AtlasImage(model_.pieces, pages_, width, height));
    for (const auto& [face, index] : faces_) {
      const AtlasPiece& piece = model_.pieces[index];
      for (auto& uv : face->uv) {
        uv = {static_cast<float>((piece.x + (double{uv[0]} - piece.left)) / width),
              static_cast<float>((piece.y + (double{uv[1]} - piece.top)) / height)};
      }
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

  const ExportSource& source_;
  ExportModel& model_;
  std::map<Key, int> materialOf_;
  std::map<PieceRect, size_t> pieceOf_;                // → the model's pieces
  std::vector<const Texel*> pages_;                    // each piece's page
  std::vector<std::pair<ExportFace*, size_t>> faces_;  // textured faces and their pieces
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
    // Made to their size first: Pack reaches the faces by their addresses.
    model.parts[p].faces.resize(faces[p].size());
    for (size_t f = 0; f < faces[p].size(); ++f) {
      const PlainFace& plain = faces[p][f];
      ExportFace& face = model.parts[p].faces[f];
      face.kind = plain.kind;
      face.corner = plain.corner;
      materials.Dress(face, plain.kind, plain.surface);
    }
  }
  materials.Pack();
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

// The rotation of a placement (its columns 0 to 2) as a unit quaternion.
Quaternion QuaternionOfMatrix(const PartMatrix& m) {
  Quaternion q;
  const double trace = m[0][0] + m[1][1] + m[2][2];
  if (trace > 0) {
    const double s = 2 * std::sqrt(trace + 1);
    q = {s / 4, (m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s};
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    const double s = 2 * std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]);
    q = {(m[2][1] - m[1][2]) / s, s / 4, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s};
  } else if (m[1][1] > m[2][2]) {
    const double s = 2 * std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]);
    q = {(m[0][2] - m[2][0]) / s, (m[0][1] + m[1][0]) / s, s / 4, (m[1][2] + m[2][1]) / s};
  } else {
    const double s = 2 * std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]);
    q = {(m[1][0] - m[0][1]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, s / 4};
  }
  const double length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  return {q.w / length, q.x / length, q.y / length, q.z / length};
}

// A rotation upright, in glTF's order (x, y, z, w): the half turn about x
// takes (w, x, y, z) to (w, x, -y, -z).
std::array<float, 4> UprightRotation(const Quaternion& q) {
  return {static_cast<float>(q.x), static_cast<float>(-q.y), static_cast<float>(-q.z),
          static_cast<float>(q.w)};
}

// The channels of `animation` over the first `parts` parts: the root's
// translation, then each part's rotation, each key's quaternion on the
// shorter arc from the one before.
SceneAnimation SceneAnimationOf(const ExportAnimation& animation, size_t parts) {
  SceneAnimation out;
  out.name = animation.name;
  out.times = animation.times;
  SceneChannel& root = out.channels.emplace_back();
  root.node = 0;
  for (const auto& offset : animation.rootOffsets) root.translations.push_back(Upright(offset));
  for (size_t part = 0; part < parts; ++part) {
    SceneChannel channel;
    channel.node = static_cast<int>(part);
    for (const auto& key : animation.rotations) {
      if (part >= key.size()) break;
      std::array<float, 4> q = UprightRotation(key[part]);
      if (!channel.rotations.empty()) {
        const auto& before = channel.rotations.back();
        if (q[0] * before[0] + q[1] * before[1] + q[2] * before[2] + q[3] * before[3] < 0) {
          for (float& component : q) component = -component;
        }
      }
      channel.rotations.push_back(q);
    }
    if (channel.rotations.size() == out.times.size()) out.channels.push_back(std::move(channel));
  }
  return out;
}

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

std::optional<double> ScaleOfText(std::string_view text) {
  auto number = [](std::string_view part) -> std::optional<double> {
    double value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error != std::errc() || end != part.data() + part.size() || part.empty()) return {};
    return value;
  };
  const size_t slash = text.find('/');
  std::optional<double> factor = number(text.substr(0, slash));
  if (factor && slash != std::string_view::npos) {
    const std::optional<double> divisor = number(text.substr(slash + 1));
    factor = divisor && *divisor != 0 ? std::optional<double>(*factor / *divisor) : std::nullopt;
  }
  if (!factor || !std::isfinite(*factor) || *factor <= 0) return std::nullopt;
  return factor;
}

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
    for (size_t row = 0; row < 3; ++row) {
      part.placement[row][3] *= source.scale;
      part.local[row][3] *= source.scale;
    }
    // The part's own positions: the placed ones moved back, rounded to the
    // whole units they were in the level, undoing the float they were kept in.
    const PartMatrix back = Inverse(placed.matrix);
    for (int32_t v = 0; v < placed.vertexCount; ++v) {
      const ObjectVertex& p =
          geometry.vertices[static_cast<size_t>(placed.firstVertex) + static_cast<size_t>(v)];
      const Vec3 local = Apply(back, {double{p.x}, double{p.y}, double{p.z}});
      part.positions.push_back({std::round(local[0]) * source.scale,
                                std::round(local[1]) * source.scale,
                                std::round(local[2]) * source.scale});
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

void AddAnimations(const ModelAnimations& animations, ExportModel& model) {
  for (const Animation& animation : animations.animations) {
    if (animation.damage || animation.keyframeCount <= 0) continue;
    ExportAnimation& out = model.animations.emplace_back();
    out.name = Cat("animation ", animation.index);
    const auto count = static_cast<size_t>(animation.keyframeCount);
    out.times.reserve(count);
    out.rootOffsets.reserve(count);
    out.rotations.reserve(count);
    for (int64_t k = 0; k < animation.keyframeCount; ++k) {
      const Keyframe key = animations.KeyframeOf(animation, k);
      out.times.push_back(static_cast<float>(static_cast<double>(k * animation.record.rate) /
                                             kExportTicksPerSecond));
      out.rootOffsets.push_back({static_cast<double>(key.rootOffset[0]),
                                 static_cast<double>(key.rootOffset[1]),
                                 static_cast<double>(key.rootOffset[2])});
      std::vector<Quaternion>& rotations = out.rotations.emplace_back();
      rotations.reserve(key.angles.size());
      for (const auto& angles : key.angles) rotations.push_back(QuaternionOfAngles(angles));
    }
  }
}

Scene GltfScene(const ExportModel& model) {
  Scene scene;
  scene.name = model.name;
  scene.images = model.images;
  scene.materials = model.materials;
  const bool animated = !model.animations.empty() && !model.parts.empty();
  for (const ExportPart& part : model.parts) {
    SceneNode node;
    node.name = part.name;
    node.parent = part.parent;
    node.matrix = UprightMatrix(part.local);
    if (animated) {
      // glTF moves no node placed by a matrix.
      node.moved = true;
      node.translation = Upright({part.local[0][3], part.local[1][3], part.local[2][3]});
      node.rotation = UprightRotation(QuaternionOfMatrix(part.local));
    }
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
  if (animated) {
    for (const ExportAnimation& animation : model.animations) {
      scene.animations.push_back(SceneAnimationOf(animation, model.parts.size()));
    }
  }
  return scene;
}

}  // namespace facetwell
