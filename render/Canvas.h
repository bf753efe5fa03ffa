// The drawing surface the views paint on: the few operations they need, in
// the main window's client coordinates, and the picture's own pixels for the
// textured view, which paints them itself. One implementation paints with
// QPainter (the window, the tools, image tests); tests can also record calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace facetwell {

// A 24-bit colour packed as red + 256 * green + 65536 * blue.
using Color = uint32_t;
inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;
inline constexpr Color kRed = 0x0000FF;
inline constexpr Color kShapeGrey = 0xDADADA;  // the drawing area's fill

inline constexpr Color PackColor(uint8_t red, uint8_t green, uint8_t blue) {
  return Color{red} | (Color{green} << 8) | (Color{blue} << 16);
}

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Point&) const = default;
};

// A pixel of the drawing area's picture: 0xFFRRGGBB, red in the third byte
// (the other way round from Color), the top byte always 0xFF.
using Pixel = uint32_t;

inline constexpr Pixel PixelOf(Color color) {
  return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

// The drawing area's picture as pixels to paint directly: `width` × `height`
// of them, rows from the top `stride` pixels apart, pixel (0, 0) at the area's
// top left corner. `ratio` of them make one pixel of the area each way (2 on
// a display scaled to 200 %).
struct PixelView {
  Pixel* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
  double ratio = 1.0;
  [[nodiscard]] bool empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
  [[nodiscard]] Pixel* row(int32_t y) const { return pixels + static_cast<ptrdiff_t>(y) * stride; }
};

// The drawing area: left and top in client coordinates, width and
// height. The height goes negative in a window less than 48 pixels high.
struct ShapeBounds {
  int32_t left = 0;
  int32_t top = 48;
  int32_t width = 689;
  int32_t height = 309;
  bool operator==(const ShapeBounds&) const = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  // Paints the drawing area again at once, grey with its one-pixel black
  // outline, wiping whatever was drawn on it.
  virtual void RepaintShape() = 0;
  virtual void SetPenColor(Color color) = 0;
  virtual void SetBrushColor(Color color) = 0;
  virtual void MoveTo(int32_t x, int32_t y) = 0;
  // A line from the current point to (x, y), which becomes the current point.
  virtual void LineTo(int32_t x, int32_t y) = 0;
  // A closed polygon outlined with the pen and filled with the brush
  // (alternate fill rule).
  virtual void Polygon(std::span<const Point> points) = 0;
  // The picture as RepaintShape and the calls since have left it, for the
  // caller to paint its pixels directly (the textured view); valid until the
  // next call on the canvas. Empty when the area is.
  virtual PixelView Pixels() = 0;
};

}  // namespace facetwell
