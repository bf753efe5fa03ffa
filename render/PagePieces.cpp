/*
 * Turns a level's object textures and sprites into outlines on their pages, finds the outline
 * under a point, and tells which meshes and objects use a piece. An outline with a problem stays
 * in the list, so positions still match texture numbers, but PieceAt passes over it and
 * PiecesProblem reports it. CountPieceUses yields sorted mesh lists, which ObjectsUsing needs for
 * its binary search. The flags of PiecesOfMesh and PiecesOfObject are indexed by piece, as PieceAt
 * expects of its filter.
 */
#include "render/PagePieces.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/Errors.h"
#include "mesh/MeshSelection.h"

namespace facetwell {

namespace {

PieceKind KindOf(uint16_t attribute) {
  if (attribute == 1) return PieceKind::kSeeThrough;
  if (attribute == 2) return PieceKind::kAdditive;
  return PieceKind::kOpaque;
}

// Twice the outline's area, for choosing the smallest of nested pieces.
double DoubleArea(const PieceOutline& piece) {
  // Sums the cross products of neighbouring corners; the sign depends on the winding, hence the
  // absolute value. A 16 by 8 rectangle gives 256, twice its 128.
  double sum = 0;
  for (int k = 0; k < piece.cornerCount; ++k) {
    const OutlinePoint& a = piece.points[static_cast<size_t>(k)];
    const OutlinePoint& b = piece.points[static_cast<size_t>((k + 1) % piece.cornerCount)];
    sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::abs(sum);
}

// Whether (x, y) lies inside the outline or on its edge.
bool Holds(const PieceOutline& piece, double x, double y) {
  bool inside = false;
  const int n = piece.cornerCount;
  // j trails i and starts at the last corner, so the closing edge is tested as well.
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const OutlinePoint& a = piece.points[static_cast<size_t>(i)];
    const OutlinePoint& b = piece.points[static_cast<size_t>(j)];
    // On the edge from a to b.
    const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    // A cross product near zero puts the point on the edge's line, and the bounds keep it between
    // the ends. The crossing test alone would take a rectangle's left edge as inside and its right
    // edge as outside.
    if (std::abs(cross) < 1e-9 && x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x) &&
        y >= std::min(a.y, b.y) && y <= std::max(a.y, b.y)) {
      return true;
    }
    // Counts the edges crossed to the right of the point; an odd number means inside. A horizontal
    // edge fails the first condition, so the division never meets a zero height.
    if ((a.y > y) != (b.y > y) && x < double(b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

void Mark(std::vector<bool>& flags, int16_t surface, uint16_t mask) {
  // The cast to unsigned comes first, so a negative surface word keeps its bits: -32763 is 0x8005,
  // which a mask of 0x7FFF turns into 5. An index past the flags is ignored.
  const size_t index = static_cast<uint16_t>(surface) & mask;
  if (index < flags.size()) flags[index] = true;
}

}  // namespace

// Compressed formats mark a triangle by the top bit of the page word; the others by a fourth
// corner equal to a default one.
bool IsTrianglePiece(const ObjectTexture& texture, LevelVersion version) {
  if (IsCompressedFormat(version)) return (texture.page & 0x8000) != 0;
  return texture.corners[3] == TextureCorner{};
}

// Rounds each coordinate, whole part in the high byte and fraction in the low, to the nearest
// pixel edge: 0x0FFF and 0x1001 both give 16.
OutlinePoint CornerPoint(const TextureCorner& corner) {
  return {(corner.u >> 8) + ((corner.u & 0xFF) >= 0x80 ? 1 : 0),
          (corner.v >> 8) + ((corner.v & 0xFF) >= 0x80 ? 1 : 0)};
}

std::vector<PieceOutline> ObjectPieces(std::span<const ObjectTexture> textures,
                                       LevelVersion version, int32_t pageCount) {
  std::vector<PieceOutline> pieces;
  pieces.reserve(textures.size());
  for (size_t i = 0; i < textures.size(); ++i) {
    const ObjectTexture& texture = textures[i];
    PieceOutline& piece = pieces.emplace_back();
    piece.kind = KindOf(texture.attribute);
    piece.index = static_cast<int>(i);
    piece.page = texture.PageNumber();
    piece.attribute = texture.attribute;
    piece.cornerCount = IsTrianglePiece(texture, version) ? 3 : 4;
    piece.corners = texture.corners;
    // All four points are filled even for a triangle; cornerCount tells readers how many belong to
    // the outline.
    for (size_t k = 0; k < 4; ++k) piece.points[k] = CornerPoint(texture.corners[k]);
    // Pages count from 0, so with 4 pages, page 4 is already missing.
    if (piece.page >= pageCount) {
      piece.pageMissing = true;
      piece.problem = Cat("piece ", i, " names texture page ", piece.page, ", but the level has ",
                          pageCount, pageCount == 1 ? " page" : " pages");
    }
  }
  return pieces;
}

std::vector<PieceOutline> SpritePieces(std::span<const SpriteTexture> sprites, int32_t pageCount) {
  std::vector<PieceOutline> pieces;
  pieces.reserve(sprites.size());
  for (size_t i = 0; i < sprites.size(); ++i) {
    const SpriteTexture& sprite = sprites[i];
    PieceOutline& piece = pieces.emplace_back();
    piece.kind = PieceKind::kSprite;
    piece.index = static_cast<int>(i);
    piece.page = sprite.page;
    const int left = sprite.x;
    const int top = sprite.y;
    const int right = left + sprite.Columns();
    const int bottom = top + sprite.Rows();
    piece.points = {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
    for (size_t k = 0; k < 4; ++k) {
      // The corner keeps the pixel in its high byte, where 256 would wrap to 0; it is held at 255
      // while the point keeps the true edge.
      piece.corners[k] = {static_cast<uint16_t>(std::min(piece.points[k].x, 255) << 8),
                          static_cast<uint16_t>(std::min(piece.points[k].y, 255) << 8)};
    }
    piece.problem = SpriteProblem(sprite, static_cast<int>(i), pageCount);
    piece.pageMissing = sprite.page >= pageCount;
  }
  return pieces;
}

std::string PieceLine(const PieceOutline& piece) {
  std::string line = Cat("piece ", piece.index, ": page ", piece.page, ", attribute ",
                         piece.attribute, ", corners");
  for (int k = 0; k < piece.cornerCount; ++k) {
    const TextureCorner& corner = piece.corners[static_cast<size_t>(k)];
    // Shows the whole part without rounding, so 0x0FFF reads 15 here though its outline point lies
    // at 16.
    line += Cat(" ", corner.u >> 8, ",", corner.v >> 8);
  }
  return line;
}

std::optional<RangeError> PiecesProblem(std::span<const PieceOutline> pieces,
                                        const std::string& fileName) {
  // The pieces that name one page the level lacks are told by the first,
  // the others counted after it; every other problem is its own.
  std::map<int, int> morePerPage;  // a missing page: the pieces after the first that name it
  std::vector<const PieceOutline*> told;
  int count = 0;
  for (const PieceOutline& piece : pieces) {
    if (!piece.problem) continue;
    ++count;
    if (piece.pageMissing) {
      // The first piece to name a missing page enters with 0 and is told; later ones only raise
      // the number. Three pieces naming page 12 give one reason ending "and 2 more pieces name
      // page 12", and a count of 3.
      const auto [seen, first] = morePerPage.try_emplace(piece.page, 0);
      if (!first) {
        ++seen->second;
        continue;
      }
    }
    told.push_back(&piece);
  }
  if (count == 0) return std::nullopt;
  std::string reasons;
  for (const PieceOutline* piece : told) {
    reasons += Cat(reasons.empty() ? "" : "; ", *piece->problem);
    const int more = piece->pageMissing ? morePerPage[piece->page] : 0;
    if (more > 0) {
      reasons +=
          Cat(", and ", more, more == 1 ? " more piece names page " : " more pieces name page ",
              piece->page);
    }
  }
  return RangeError(Cat(count, count == 1 ? " piece" : " pieces", " of ", fileName,
                        " cannot be shown on ",
                        count == 1 ? "its page: " : "their pages: ", reasons));
}

int PieceAt(std::span<const PieceOutline> pieces, int page, double x, double y,
            const std::vector<bool>* shown) {
  int found = -1;
  double foundArea = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const PieceOutline& piece = pieces[i];
    // Pieces with a problem cannot be picked, even where their outline holds the point.
    if (piece.page != page || piece.problem) continue;
    if (shown != nullptr && (i >= shown->size() || !(*shown)[i])) continue;
    if (!Holds(piece, x, y)) continue;
    const double area = DoubleArea(piece);
    // The strict comparison leaves the earlier piece in place when two have equal areas.
    if (found < 0 || area < foundArea) {
      found = static_cast<int>(i);
      foundArea = area;
    }
  }
  return found;
}

PieceUses CountPieceUses(const LevelData& level, size_t pieces) {
  PieceUses uses;
  uses.faces.assign(pieces, 0);
  uses.meshes.assign(pieces, {});
  const uint16_t mask = LayoutOf(level.version).textureIndexMask;
  // Each record once, with every pointer that leads to it.
  std::map<int32_t, std::vector<int32_t>> records;
  const int32_t count = std::clamp(level.MeshPointerCount, 0, kMeshPointerSlots);
  for (int32_t number = 0; number < count; ++number) {
    // Mesh numbers sharing a pointer share one record, whose faces count once: if meshes 4 and 9
    // share one with 6 faces of piece 2, its count grows by 6 and both numbers are listed.
    records[level.MeshPointerTable[static_cast<size_t>(number)]].push_back(number);
  }
  auto mesh = std::make_unique<CurrentMesh>();
  std::map<size_t, int32_t> used;  // piece → faces of this record
  for (const auto& [offset, numbers] : records) {
    // Faces are tallied here and added to the totals only after the whole record is read, so one
    // that raises midway adds a problem but no partial counts.
    used.clear();
    try {
      DecodeMesh(numbers.front(), level, *mesh);
      ForEachFace(*mesh, [&](const MeshFace& face) {
        if (!IsTextured(face.kind)) return;
        const size_t index = static_cast<uint16_t>(face.surface) & mask;
        if (index < pieces) ++used[index];
      });
    } catch (const RunError& error) {
      uses.problems.push_back(Cat("mesh ", numbers.front(), ": ", error.what()));
      continue;
    }
    for (const auto& [index, faces] : used) {
      uses.faces[index] += faces;
      auto& meshes = uses.meshes[index];
      meshes.insert(meshes.end(), numbers.begin(), numbers.end());
    }
  }
  // Records are visited in pointer order, so the mesh numbers may arrive out of order.
  for (auto& meshes : uses.meshes) std::sort(meshes.begin(), meshes.end());
  return uses;
}

std::vector<int32_t> ObjectsUsing(const LevelObjects& objects, std::span<const int32_t> meshes) {
  // Finds the first listed mesh not below the range and checks that it is not past the end. For
  // meshes 3 and 10 and a range of 8 to 11 it finds 10, so the answer is yes. The list must be
  // ascending.
  auto holds = [&](int64_t first, int64_t last) {
    const auto at = std::lower_bound(meshes.begin(), meshes.end(), first);
    return at != meshes.end() && *at <= last;
  };
  std::vector<int32_t> entries;
  for (size_t i = 0; i < objects.list.size(); ++i) {
    const ObjectEntry& entry = objects.list[i];
    // A negative record becomes a huge index and fails the bounds checks below.
    const auto record = static_cast<size_t>(entry.record);
    bool uses = false;
    if (entry.kind == ObjectKind::kModel && record < objects.models.size()) {
      const ModelRecord& model = objects.models[record];
      // A model without meshes has no range to test; the 64-bit sum keeps the range's end from
      // overflowing.
      uses = model.meshCount > 0 &&
             holds(model.firstMesh, int64_t{model.firstMesh} + model.meshCount - 1);
    } else if (entry.kind == ObjectKind::kStatic && record < objects.staticMeshes.size()) {
      const int64_t mesh = objects.staticMeshes[record].mesh;
      uses = holds(mesh, mesh);
    }
    if (uses) entries.push_back(static_cast<int32_t>(i));
  }
  return entries;
}

std::vector<bool> PiecesOfMesh(const CurrentMesh& mesh, LevelVersion version, size_t pieces) {
  std::vector<bool> flags(pieces, false);
  const uint16_t mask = LayoutOf(version).textureIndexMask;
  ForEachFace(mesh, [&](const MeshFace& face) {
    // Only a textured face's surface word is taken as a piece number.
    if (IsTextured(face.kind)) Mark(flags, face.surface, mask);
  });
  return flags;
}

std::vector<bool> PiecesOfObject(const AssembledObject& object, LevelVersion version,
                                 size_t pieces) {
  std::vector<bool> flags(pieces, false);
  const uint16_t mask = LayoutOf(version).textureIndexMask;
  // The faces of all the object's parts share one set of flags, so a piece used by several parts
  // is marked just once.
  for (const ObjectFace& face : object.faces) {
    if (IsTextured(face.kind)) Mark(flags, face.surface, mask);
  }
  return flags;
}

}  // namespace facetwell
