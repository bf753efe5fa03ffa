// A drawing surface that records every call, for geometry tests.
#pragma once

#include <string>
#include <vector>

#include "render/Canvas.h"

namespace facetwell::testing {

struct CanvasCall {
  enum Op { kRepaint, kPen, kBrush, kMoveTo, kLineTo, kPolygon, kPixels } op = kRepaint;
  Color color = 0;
  Point point;
  std::vector<Point> points;
};

class RecordingCanvas : public Canvas {
 public:
  void RepaintShape() override {
    Add(CanvasCall::kRepaint);
    pixels.assign(pixels.size(), PixelOf(kShapeGrey));
  }
  void SetPenColor(Color color) override { Add(CanvasCall::kPen).color = color; }
  void SetBrushColor(Color color) override { Add(CanvasCall::kBrush).color = color; }
  void MoveTo(int32_t x, int32_t y) override { Add(CanvasCall::kMoveTo).point = {x, y}; }
  void LineTo(int32_t x, int32_t y) override { Add(CanvasCall::kLineTo).point = {x, y}; }
  void Polygon(std::span<const Point> points) override {
    Add(CanvasCall::kPolygon).points.assign(points.begin(), points.end());
  }
  // `pixelWidth` × `pixelHeight` pixels (none unless a test sets a size),
  // grey after each repaint.
  PixelView Pixels() override {
    Add(CanvasCall::kPixels);
    pixels.resize(static_cast<size_t>(pixelWidth) * static_cast<size_t>(pixelHeight),
                  PixelOf(kShapeGrey));
    return {pixels.data(), pixelWidth, pixelHeight, pixelWidth, 1.0};
  }

  // The calls of one kind, in order.
  std::vector<CanvasCall> Of(CanvasCall::Op op) const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& call : calls) {
      if (call.op == op) out.push_back(call);
    }
    return out;
  }
  int Count(CanvasCall::Op op) const { return static_cast<int>(Of(op).size()); }

  std::vector<CanvasCall> calls;
  int32_t pixelWidth = 0;  // no pixels unless a test asks for them
  int32_t pixelHeight = 0;
  std::vector<Pixel> pixels;

 private:
  CanvasCall& Add(CanvasCall::Op op) {
    calls.emplace_back();
    calls.back().op = op;
    return calls.back();
  }
};

}  // namespace facetwell::testing
