// The calls a RecordingCanvas received as one line of text, so that a test
// can compare a whole drawing at once and a failure shows where it differs:
// "R" repaint, "pen rrggbb", "brush rrggbb", "M x,y", "L x,y", "P x,y x,y ...",
// "pixels" (the pixels taken to paint directly).
#pragma once

#include <cstdio>
#include <string>

#include "tests/support/RecordingCanvas.h"

namespace facetwell::testing {

inline std::string ColorText(Color color) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF,
                (color >> 16) & 0xFF);
  return text;
}

inline std::string PointText(const Point& point) {
  return std::to_string(point.x) + "," + std::to_string(point.y);
}

// The calls from `first` on, joined by " | ".
inline std::string Trace(const RecordingCanvas& canvas, size_t first = 0) {
  std::string out;
  for (size_t i = first; i < canvas.calls.size(); ++i) {
    const CanvasCall& call = canvas.calls[i];
    if (!out.empty()) out += " | ";
    switch (call.op) {
      case CanvasCall::kRepaint:
        out += "R";
        break;
      case CanvasCall::kPen:
        out += "pen " + ColorText(call.color);
        break;
      case CanvasCall::kBrush:
        out += "brush " + ColorText(call.color);
        break;
      case CanvasCall::kMoveTo:
        out += "M " + PointText(call.point);
        break;
      case CanvasCall::kLineTo:
        out += "L " + PointText(call.point);
        break;
      case CanvasCall::kPixels:
        out += "pixels";
        break;
      case CanvasCall::kPolygon:
        out += "P";
        for (const Point& point : call.points) {
          out += ' ';
          out += PointText(point);
        }
        break;
    }
  }
  return out;
}

}  // namespace facetwell::testing
