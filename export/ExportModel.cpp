#include "export/ExportModel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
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

// Whether any texel of `rect` on `page` is transparent.
bool HoldsTransparent(const PieceRect& rect, const Texel* page) {
  for (int v = rect.top; v < rect.bottom; ++v) {
    const Texel* row = page + static_cast<ptrdiff_t>(v) * kPageSide;
    for (int u = rect.left; u < rect.right; ++u) {
      if ((row[u] & kOpaque) != kOpaque) return true;
    }
  }
  return false;
}

// The atlas image: each piece's texels and its padding, which repeats the
// texel at the piece's edge (opaque for a piece written opaque); what lies
// between the pieces is transparent.
FileImage AtlasImage(const std::vector<AtlasPiece>& pieces, const std::vector<const Texel*>& pages,
                     int width, int height) {
  FileImage image;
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
        const Texel texel = pages[i][v * kPageSide + u] | (piece.opaque ? kOpaque : 0);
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

  // Loads the textures of every textured face to come (`indices`) and the
  // pages of the sprites to come.
  void Load(const std::vector<uint16_t>& indices, const std::vector<int>& pages) {
    if (!indices.empty() || !pages.empty()) source_.textures.Load(source_.level, indices, pages);
  }

  // Gives a sprite's quad (corners top left, top right, bottom right, bottom
  // left) its piece of its page, see-through; white when its page cannot be had.
  void DressSprite(ExportFace& face, const SpriteTexture& texture) {
    const Texel* page = source_.textures.Page(texture.page);
    if (page == nullptr) {
      face.material =
          Material({"missing", 0}, "missing_texture", -1, {1, 1, 1, 1}, FileAlpha::kOpaque);
      missingPages_.push_back(texture.page);
      return;
    }
    face.material = Material({"atlas", static_cast<int>(FileAlpha::kMask)}, "atlas_see_through", 0,
                             {1, 1, 1, 1}, FileAlpha::kMask);
    face.textured = true;
    const int left = texture.x, top = texture.y;
    const int right = std::min(kPageSide, left + texture.Columns());
    const int bottom = std::min(kPageSide, top + texture.Rows());
    const PieceRect rect{texture.page, left, top, std::max(right, left + 1),
                         std::max(bottom, top + 1)};
    AddPiece(face, rect, page);
    face.uv = {{{static_cast<float>(left), static_cast<float>(top)},
                {static_cast<float>(right), static_cast<float>(top)},
                {static_cast<float>(right), static_cast<float>(bottom)},
                {static_cast<float>(left), static_cast<float>(bottom)}}};
  }

  // Gives `face` its material and, for a textured face, its piece, whose
  // texture coordinates Pack points into the atlas.
  void Dress(ExportFace& face, FaceKind kind, int16_t surface) {
    if (!IsTextured(kind)) {
      const int entry = ColourIndex(surface);
      const PaletteEntry& colour = source_.level.LevelPalette[static_cast<size_t>(entry)];
      face.material = Material({"palette", entry}, Cat("palette_", entry), -1,
                               {Linear(colour.red), Linear(colour.green), Linear(colour.blue), 1},
                               FileAlpha::kOpaque);
      return;
    }
    const uint16_t index = TextureIndex(surface);
    const TextureLookup lookup = source_.textures.Find(index);
    if (!lookup.found()) {
      face.material =
          Material({"missing", 0}, "missing_texture", -1, {1, 1, 1, 1}, FileAlpha::kOpaque);
      missing_.push_back(index);
      return;
    }
    const ObjectTexture& piece = *lookup.texture;
    FileAlpha alpha = FileAlpha::kMask;
    std::string name = "atlas_see_through";
    if (piece.attribute == 0) alpha = FileAlpha::kOpaque, name = "atlas";
    if (piece.attribute == 2) alpha = FileAlpha::kBlend, name = "atlas_additive";
    face.material = Material({"atlas", static_cast<int>(alpha)}, name, 0, {1, 1, 1, 1}, alpha);
    face.textured = true;
    AddPiece(face, RectOf(piece, CornerCount(kind)), lookup.page, piece.attribute == 0);
    for (size_t k = 0; k < 4; ++k) {
      face.uv[k] = {static_cast<float>(TexelEdge(piece.corners[k].u)),
                    static_cast<float>(TexelEdge(piece.corners[k].v))};
    }
  }

  // Packs the pieces the faces use into the atlas and points the faces'
  // texture coordinates, so far in their page's texels, into it.
  void Pack() {
    TellMissing();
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

  // Why the faces and sprites written white are, in the textures' own words.
  void TellMissing() {
    if (missing_.empty() && missingPages_.empty()) return;
    // A file's faces go unnamed: the message is the same for every file
    // that meets the same bad value.
    model_.textureProblem = source_.textures.MissingProblem(missing_, missingPages_, nullptr);
  }
  std::vector<uint16_t> missing_;  // the object texture index of each face written white
  std::vector<int> missingPages_;  // the page of each sprite written white

  // The face shows `rect` of `page`, on a face of an opaque piece when
  // `opaqueFace`, where the game shows every texel in its colour. The atlas
  // holds the rectangle once as stored, and once more with its texels made
  // opaque for opaque faces when some of them are transparent, so that an
  // opaque face shows no hole and a see-through face keeps its holes.
  void AddPiece(ExportFace& face, const PieceRect& rect, const Texel* page,
                bool opaqueFace = false) {
    RectPieces& slot = pieceOf_[rect];
    bool madeOpaque = false;
    if (opaqueFace) {
      if (!slot.transparent) slot.transparent = HoldsTransparent(rect, page);
      madeOpaque = *slot.transparent;
    }
    size_t& index = madeOpaque ? slot.opaque : slot.stored;
    if (index == kNoPiece) {
      index = model_.pieces.size();
      model_.pieces.push_back({rect.page, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, 0, 0, madeOpaque});
      pages_.push_back(page);
    }
    faces_.emplace_back(&face, index);
  }

  int Material(const Key& key, const std::string& name, int image,
               const std::array<float, 4>& colour, FileAlpha alpha) {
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
  // The model's pieces of one rectangle: as stored, and made opaque.
  static constexpr size_t kNoPiece = SIZE_MAX;
  struct RectPieces {
    size_t stored = kNoPiece;
    size_t opaque = kNoPiece;
    std::optional<bool> transparent;  // whether a texel of it is, once asked
  };
  std::map<PieceRect, RectPieces> pieceOf_;
  std::vector<const Texel*> pages_;                    // each piece's page
  std::vector<std::pair<ExportFace*, size_t>> faces_;  // textured faces and their pieces
};

// ---- glTF ------------------------------------------------------------------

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

// The export's axes: half a turn about z.
std::array<float, 3> Upright(const Vec3& p) {
  return {static_cast<float>(-p[0]), static_cast<float>(-p[1]), static_cast<float>(p[2])};
}

// A placement upright, column-major: S · m · S with S the half turn about z.
std::array<float, 16> UprightMatrix(const PartMatrix& m) {
  constexpr std::array<double, 3> kS = {-1, -1, 1};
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

// A rotation upright, in glTF's order (x, y, z, w): the half turn about z
// takes (w, x, y, z) to (w, -x, -y, z).
std::array<float, 4> UprightRotation(const Quaternion& q) {
  return {static_cast<float>(-q.x), static_cast<float>(-q.y), static_cast<float>(q.z),
          static_cast<float>(q.w)};
}

// Adds a face's corners, reversed to run counter-clockwise, to a primitive.
void AddFace(const ExportPart& part, const ExportFace& face, FilePrimitive& primitive) {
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
    const auto vertex = static_cast<size_t>(face.corner[order[static_cast<size_t>(k)]]);
    if (!part.colours.empty()) primitive.colours.push_back(part.colours[vertex]);
    if (!part.joints.empty()) primitive.joints.push_back(part.joints[vertex]);
  }
  for (uint32_t t = 1; t + 1 < static_cast<uint32_t>(corners); ++t) {
    primitive.indices.insert(primitive.indices.end(), {first, first + t, first + t + 1});
  }
}

// A sprite's quad about its place (its sprite texture's edges, or a square
// of kSpriteUnits per texel of its longer side standing on its place, as the
// views stand it): top left, top right, bottom right, bottom left, in the
// plane z = 0 of the level, its x mirrored, so that upright its front faces
// the export's +Z with its left edge at the export's -X.
std::vector<std::array<double, 3>> SpriteQuad(const SpriteTexture& texture, double scale) {
  constexpr double kSpriteUnits = 4;
  double left = texture.left, top = texture.top, right = texture.right, bottom = texture.bottom;
  if (!(texture.left < texture.right && texture.top < texture.bottom)) {
    const double side = kSpriteUnits * std::max(texture.Columns(), texture.Rows());
    left = -side / 2, top = -side, right = side / 2, bottom = 0;
  }
  return {{-left * scale, top * scale, 0},
          {-right * scale, top * scale, 0},
          {-right * scale, bottom * scale, 0},
          {-left * scale, bottom * scale, 0}};
}

void ScaleTranslation(PartMatrix& m, double scale) {
  for (size_t row = 0; row < 3; ++row) m[row][3] *= scale;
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

ExportModel ModelOfParts(const std::string& name, const std::vector<PartToWrite>& parts,
                         const ExportSource& source) {
  ExportModel model;
  model.name = name;
  Materials materials(source, model);
  std::vector<uint16_t> indices;
  std::vector<int> pages;
  for (const PartToWrite& part : parts) {
    if (part.sprite != nullptr) pages.push_back(part.sprite->page);
    if (part.shape == nullptr) continue;
    for (const ObjectFace& face : part.shape->faces) {
      if (IsTextured(face.kind)) indices.push_back(TextureIndex(face.surface));
    }
  }
  materials.Load(indices, pages);
  // Made to their size first: Pack reaches the faces by their addresses.
  model.parts.resize(parts.size());
  for (size_t p = 0; p < parts.size(); ++p) {
    const PartToWrite& in = parts[p];
    ExportPart& part = model.parts[p];
    part.name = in.name;
    part.parent = in.parent;
    part.local = in.local;
    part.placement = in.placement;
    ScaleTranslation(part.local, source.scale);
    ScaleTranslation(part.placement, source.scale);
    if (in.sprite != nullptr) {
      part.positions = SpriteQuad(*in.sprite, source.scale);
      ExportFace& face = part.faces.emplace_back();
      face.kind = kRect1;
      face.corner = {0, 1, 2, 3};
      materials.DressSprite(face, *in.sprite);
      continue;
    }
    if (in.shape == nullptr) continue;
    const SceneShape& shape = *in.shape;
    const size_t own = std::min(shape.vertices.size(),
                                static_cast<size_t>(std::max<int32_t>(0, shape.vertexCount)));
    part.positions.reserve(own);
    for (size_t v = 0; v < own; ++v) {
      const ObjectVertex& p = shape.vertices[v];
      part.positions.push_back(
          {double{p.x} * source.scale, double{p.y} * source.scale, double{p.z} * source.scale});
    }
    if (shape.light.size() == shape.vertices.size()) {
      part.colours.reserve(own);
      for (size_t v = 0; v < own; ++v) {
        const RoomLight& light = shape.light[v];
        part.colours.push_back({light[0], light[1], light[2], 1.0f});
      }
    }
    part.faces.resize(shape.faces.size());
    for (size_t f = 0; f < shape.faces.size(); ++f) {
      const ObjectFace& in = shape.faces[f];
      ExportFace& face = part.faces[f];
      face.kind = in.kind;
      face.corner = in.corner;
      materials.Dress(face, in.kind, in.surface);
    }
  }
  materials.Pack();
  return model;
}

std::vector<ExportAnimation> ExportAnimationsOf(const ModelAnimations& animations, double scale) {
  std::vector<ExportAnimation> all;
  for (const Animation& animation : animations.animations) {
    if (animation.damage || animation.keyframeCount <= 0) continue;
    ExportAnimation& out = all.emplace_back();
    out.name = Cat("animation ", animation.index);
    const int64_t rate = std::max<int64_t>(1, animation.record.rate);
    const int64_t length =
        std::max<int64_t>(0, int64_t{animation.record.lastTick} - animation.record.firstTick);
    // The keyframes at or before the last tick, then, when the last keyframe
    // lies past it, the last tick itself, sampled between the two keyframes
    // about it.
    const int64_t stored = std::min(animation.keyframeCount, length / rate + 1);
    const bool between = length % rate != 0 && stored < animation.keyframeCount;
    const auto count = static_cast<size_t>(stored + (between ? 1 : 0));
    out.times.reserve(count);
    out.rootOffsets.reserve(count);
    out.rotations.reserve(count);
    auto add = [&](int64_t tick, const std::array<double, 3>& offset,
                   std::vector<Quaternion> rotations) {
      out.times.push_back(static_cast<float>(static_cast<double>(tick) / kExportTicksPerSecond));
      out.rootOffsets.push_back({offset[0] * scale, offset[1] * scale, offset[2] * scale});
      out.rotations.push_back(std::move(rotations));
    };
    auto offsetOf = [](const Keyframe& key) {
      return std::array<double, 3>{static_cast<double>(key.rootOffset[0]),
                                   static_cast<double>(key.rootOffset[1]),
                                   static_cast<double>(key.rootOffset[2])};
    };
    auto rotationsOf = [](const Keyframe& key) {
      std::vector<Quaternion> rotations;
      rotations.reserve(key.angles.size());
      for (const auto& angles : key.angles) rotations.push_back(QuaternionOfAngles(angles));
      return rotations;
    };
    for (int64_t k = 0; k < stored; ++k) {
      const Keyframe key = animations.KeyframeOf(animation, k);
      add(k * rate, offsetOf(key), rotationsOf(key));
    }
    if (between) {
      const std::vector<Quaternion> from = out.rotations.back();
      const std::array<double, 3> start = offsetOf(animations.KeyframeOf(animation, stored - 1));
      const Keyframe next = animations.KeyframeOf(animation, stored);
      const double t = static_cast<double>(length % rate) / static_cast<double>(rate);
      const std::array<double, 3> end = offsetOf(next);
      const std::vector<Quaternion> to = rotationsOf(next);
      std::vector<Quaternion> rotations;
      for (size_t part = 0; part < std::min(from.size(), to.size()); ++part) {
        rotations.push_back(Slerp(from[part], to[part], t));
      }
      add(length,
          {start[0] + t * (end[0] - start[0]), start[1] + t * (end[1] - start[1]),
           start[2] + t * (end[2] - start[2])},
          std::move(rotations));
    }
  }
  return all;
}

void AddAnimations(const ModelAnimations& animations, double scale, ExportModel& model) {
  std::vector<ExportAnimation> all = ExportAnimationsOf(animations, scale);
  model.animations.insert(model.animations.end(), std::make_move_iterator(all.begin()),
                          std::make_move_iterator(all.end()));
}

std::array<float, 4> UprightRotationOf(const PartMatrix& m) {
  return UprightRotation(QuaternionOfMatrix(m));
}

FileAnimation FileAnimationOf(const ExportAnimation& animation, size_t parts) {
  FileAnimation out;
  out.name = animation.name;
  out.times = animation.times;
  FileChannel& root = out.channels.emplace_back();
  root.node = 0;
  for (const auto& offset : animation.rootOffsets) root.translations.push_back(Upright(offset));
  for (size_t part = 0; part < parts; ++part) {
    FileChannel channel;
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

FileMesh MeshOfPart(const ExportPart& part) {
  FileMesh mesh;
  mesh.name = part.name;
  std::map<int, size_t> primitiveOf;  // material → primitive
  for (const ExportFace& face : part.faces) {
    const auto [found, added] = primitiveOf.try_emplace(face.material, mesh.primitives.size());
    if (added) mesh.primitives.push_back(FilePrimitive{face.material, {}, {}, {}, {}, {}, {}});
    AddFace(part, face, mesh.primitives[found->second]);
  }
  return mesh;
}

FileScene FileSceneOf(const ExportModel& model) {
  FileScene scene;
  scene.name = model.name;
  scene.images = model.images;
  scene.materials = model.materials;
  const bool animated = !model.animations.empty() && !model.parts.empty();
  for (const ExportPart& part : model.parts) {
    FileNode node;
    node.name = part.name;
    node.parent = part.parent;
    node.matrix = UprightMatrix(part.local);
    if (animated) {
      // glTF moves no node placed by a matrix.
      node.moved = true;
      node.translation = Upright({part.local[0][3], part.local[1][3], part.local[2][3]});
      node.rotation = UprightRotationOf(part.local);
    }
    node.mesh = static_cast<int>(scene.meshes.size());
    scene.nodes.push_back(node);
    scene.meshes.push_back(MeshOfPart(part));
  }
  if (animated) {
    for (const ExportAnimation& animation : model.animations) {
      scene.animations.push_back(FileAnimationOf(animation, model.parts.size()));
    }
  }
  return scene;
}

}  // namespace facetwell
