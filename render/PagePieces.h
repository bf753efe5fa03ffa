// The pieces of the texture pages as the textures window and the command
// line's pages and pieces show them: each object texture (and each sprite
// texture) as an outline on its page, what is wrong with it, the piece under
// a point, and which meshes and objects have faces that use it. Plain data,
// no drawing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "level/LevelData.h"
#include "level/Objects.h"
#include "level/Sprites.h"
#include "level/Textures.h"
#include "mesh/CurrentMesh.h"
#include "mesh/ObjectAssembly.h"

namespace facetwell {

// How a piece is drawn over its page: by its attribute (0 opaque, 1
// see-through, 2 additive), or as a sprite.
enum class PieceKind : uint8_t { kOpaque, kSeeThrough, kAdditive, kSprite };

// A point of an outline, in texels from the page's top left corner (0 to 256).
struct OutlinePoint {
  int x = 0;
  int y = 0;
  bool operator==(const OutlinePoint&) const = default;
};

struct PieceOutline {
  PieceKind kind = PieceKind::kOpaque;
  int index = 0;  // the object texture's index (the sprite texture's for a sprite)
  int page = 0;
  uint16_t attribute = 0;
  int cornerCount = 4;                     // 3 for a triangle piece
  std::array<TextureCorner, 4> corners{};  // as stored (a sprite's: its rectangle's)
  std::array<OutlinePoint, 4> points{};    // the outline, cornerCount points
  // What keeps it from its page (a page the level lacks, a rectangle past
  // the page's edge); none when it can be shown.
  std::optional<std::string> problem;
  bool pageMissing = false;  // the problem is that the level lacks its page
};

// Whether `texture` is a triangle piece: bit 15 of its page word in a TR4 or
// TRC level, a fourth corner of zero in the others.
bool IsTrianglePiece(const ObjectTexture& texture, LevelVersion version);
// Where a corner lies on the page: its column and row (the high bytes), one
// texel on where its low byte marks a far edge (0x80 or more).
OutlinePoint CornerPoint(const TextureCorner& corner);

// Every object texture, in order, as an outline on its page; a piece on a
// page the level lacks carries its problem.
std::vector<PieceOutline> ObjectPieces(std::span<const ObjectTexture> textures,
                                       LevelVersion version, int32_t pageCount);
// Every sprite texture as a rectangle on its page, of kind kSprite.
std::vector<PieceOutline> SpritePieces(std::span<const SpriteTexture> sprites, int32_t pageCount);

// "piece I: page P, attribute A, corners U,V U,V U,V [U,V]": U and V the
// corner's column and row, three corners for a triangle, four otherwise.
std::string PieceLine(const PieceOutline& piece);
// The range error naming every piece that cannot be shown and why; none when
// all can.
std::optional<RangeError> PiecesProblem(std::span<const PieceOutline> pieces,
                                        const std::string& fileName);

// The piece of `pieces` on `page` whose outline holds the point (x, y) in
// texels, the smallest where several do; only those `shown` marks when it is
// given (one flag per piece). Its position in `pieces`, or -1.
int PieceAt(std::span<const PieceOutline> pieces, int page, double x, double y,
            const std::vector<bool>* shown = nullptr);

// Who uses each object texture: the textured faces of the level's meshes
// that name it (each distinct mesh record once, however many pointers lead
// to it; rooms not counted) and the numbers of the meshes (every pointer to
// such a record).
struct PieceUses {
  std::vector<int32_t> faces;                // per object texture
  std::vector<std::vector<int32_t>> meshes;  // per object texture, ascending
  std::vector<std::string> problems;         // meshes that could not be decoded
};
PieceUses CountPieceUses(const LevelData& level, size_t pieces);

// The entries of `objects.list` that hold one of `meshes` (ascending mesh
// numbers): a model's meshes first to first + count - 1, a static's mesh.
std::vector<int32_t> ObjectsUsing(const LevelObjects& objects, std::span<const int32_t> meshes);

// One flag per object texture: whether a textured face of `mesh` (or of
// `object`, when it is given) names it.
std::vector<bool> PiecesOfMesh(const CurrentMesh& mesh, LevelVersion version, size_t pieces);
std::vector<bool> PiecesOfObject(const AssembledObject& object, LevelVersion version,
                                 size_t pieces);

}  // namespace facetwell
