// Encoding an image as a PNG file through zlib, in the smallest of the forms
// its texels allow: indexed (a palette, with the transparency of each entry)
// when it has at most 256 colours, else red-green-blue when every texel is
// opaque, else red-green-blue-alpha. Rows are filtered as PNG encoders
// usually choose: none for an indexed image, else per row the filter whose
// bytes add up to the least.
#pragma once

#include <cstdint>
#include <vector>

namespace facetwell {

// The PNG file of `width` × `height` texels of 8-bit red, green, blue and
// alpha, rows from the top. Raises the out-of-memory error when zlib fails.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace facetwell
