/*
 * Makes texture data in memory: pages are filled row by row from a caller's function, pieces of
 * them become four corner words, and TexturedLevel joins both with mesh data into one Level. The
 * level function does not check that the page vectors hold as many whole pages as textiles says;
 * the caller keeps these in step.
 */
#include "tools/TexturePieces.h"

namespace facetwell::build {

namespace {

// A corner position: the column or row times 256, marked at its edge.
uint16_t NearEdge(int texel) { return static_cast<uint16_t>((texel << 8) | 0x01); }
// The end is exclusive, so FarEdge(64) names texel 63 and gives 0x3FFF, and 256 gives 0xFFFF,
// which still fits 16 bits.
uint16_t FarEdge(int end) { return static_cast<uint16_t>(((end - 1) << 8) | 0xFF); }

}  // namespace

// Channels are cut to five bits, not clamped: 32 becomes 0. Texel16(31, 0, 0) is 0x8000 | 0x7C00 =
// 0xFC00.
uint16_t Texel16(int red, int green, int blue, bool opaque) {
  return static_cast<uint16_t>((opaque ? 0x8000 : 0) | ((red & 31) << 10) | ((green & 31) << 5) |
                               (blue & 31));
}

std::vector<uint8_t> Page8(const std::function<uint8_t(int u, int v)>& texel) {
  std::vector<uint8_t> page;
  page.reserve(65536);
  for (int v = 0; v < 256; ++v) {
    for (int u = 0; u < 256; ++u) page.push_back(texel(u, v));
  }
  return page;
}

std::vector<uint8_t> Page16(const std::function<uint16_t(int u, int v)>& texel) {
  std::vector<uint8_t> page;
  page.reserve(131072);
  for (int v = 0; v < 256; ++v) {
    for (int u = 0; u < 256; ++u) {
      const uint16_t word = texel(u, v);
      // The low byte goes first, so the page has the same bytes whatever the byte order of the
      // machine.
      page.push_back(static_cast<uint8_t>(word & 0xFF));
      page.push_back(static_cast<uint8_t>(word >> 8));
    }
  }
  return page;
}

ObjectTexture Piece(uint16_t page, int u0, int v0, int u1, int v1, uint16_t attribute) {
  ObjectTexture piece;
  piece.attribute = attribute;
  piece.page = page;
  piece.corners = {{{NearEdge(u0), NearEdge(v0)},
                    {FarEdge(u1), NearEdge(v0)},
                    {FarEdge(u1), FarEdge(v1)},
                    {NearEdge(u0), FarEdge(v1)}}};
  return piece;
}

Level TexturedLevel(int32_t version, int32_t textiles, std::vector<uint8_t> pages8,
                    std::vector<uint8_t> pages16, std::vector<ObjectTexture> pieces,
                    std::vector<uint8_t> meshData, std::vector<int32_t> pointers) {
  Level level;
  level.version = version;
  level.palette = GradientPalette();
  level.textiles = textiles;
  level.pages8 = std::move(pages8);
  level.pages16 = std::move(pages16);
  level.rooms = {Room{2, 1, 1, 1, 1, 1}};
  level.floorWords = 1;
  level.meshData = std::move(meshData);
  level.pointers = std::move(pointers);
  Tail tail;
  tail.objectTextures = std::move(pieces);
  tail.boxes = 1;
  tail.entities = 1;
  // The palette is set here as well as in the level, because its place in the file depends on the
  // version.
  tail.palette = GradientPalette();
  level.tail = std::move(tail);
  return level;
}

}  // namespace facetwell::build
