// Texture pages and object textures for builder-made levels: pages drawn by
// a function of the texel, 16-bit texels, and pieces of a page marked at
// their edges as level tools mark them; and a small level of any version
// that holds them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/LevelBuilder.h"

namespace facetwell::build {

// A 16-bit texel, ARGB 1-5-5-5, from channels of 0 to 31.
uint16_t Texel16(int red, int green, int blue, bool opaque = true);

// One page whose texel in column u and row v is texel(u, v): 65536 palette
// indices, or 65536 16-bit texels (131072 bytes).
std::vector<uint8_t> Page8(const std::function<uint8_t(int u, int v)>& texel);
std::vector<uint8_t> Page16(const std::function<uint16_t(int u, int v)>& texel);

// The piece of `page` over texel columns u0 to u1 - 1 and rows v0 to v1 - 1,
// its corners from the top left clockwise (top left, top right, bottom
// right, bottom left); a corner on a near edge is marked with the low byte
// 0x01, on a far edge it names the last texel with the low byte 0xFF.
ObjectTexture Piece(uint16_t page, int u0, int v0, int u1, int v1, uint16_t attribute = 0);

// The level that the texture tests, benchmarks and seeds open: version
// `version` with the gradient palette (for a PHD/TUB level behind the mesh
// pointers, where the viewer finds it), one room, `pages8` and, in TR2 and
// TR3, `pages16` (whole pages, one after the other; `textiles` of each),
// the mesh data with its pointers, and a tail holding `pieces`.
Level TexturedLevel(int32_t version, int32_t textiles, std::vector<uint8_t> pages8,
                    std::vector<uint8_t> pages16, std::vector<ObjectTexture> pieces,
                    std::vector<uint8_t> meshData, std::vector<int32_t> pointers);

}  // namespace facetwell::build
