// Framing: the scale or distance at which the positions a geometry draws
// (DrawnPositions) fit the drawing area whole, with a small margin, in the
// arithmetic the views themselves use: the three-side view takes each
// coordinate in whole units (WholeUnits; a mesh's are whole already), the 3D
// view as it is. None of these raises.
#pragma once

#include <optional>
#include <span>

#include "render/Canvas.h"
#include "render/Geometry.h"
#include "render/Scale.h"
#include "render/View3D.h"

namespace facetwell {

// The margin, in pixels, that a fitted picture keeps from the edges.
inline constexpr int kFitMargin = 4;

// Whether the three-side view of `positions` at `scale` keeps each view
// inside its quarter of `area` (views A and C left of the middle, A and B
// above it, C below it), `margin` pixels from the quarter's edges. False for
// no scale (divisor 0) and for an area too small to hold the margins.
bool SideViewsFit(std::span<const ObjectVertex> positions, const SideScale& scale,
                  const ShapeBounds& area, int margin = kFitMargin);

// The entry of the scale list (Scale.h) that gives the largest picture at
// which SideViewsFit holds; the smallest scale when none does. Nothing for no
// positions or an area too small to hold the margins.
std::optional<int> FitScaleIndex(std::span<const ObjectVertex> positions, const ShapeBounds& area,
                                 int margin = kFitMargin);

// Whether the 3D view of `positions` at the angles and distance of
// `settings` lies inside `area`, `margin` pixels from its edges.
bool View3DFits(std::span<const ObjectVertex> positions, const ViewSettings& settings,
                const ShapeBounds& area, int margin = kFitMargin);

// The smallest whole distance at which View3DFits holds at the angles of `settings`, no vertex
// lying nearer than depth 1. It may lie outside the distance field's arrow range (0 to 5000), or
// even be negative for positions far from their origin. Nothing for no positions or an area too
// small to hold the margins.
std::optional<int32_t> FitDistance(std::span<const ObjectVertex> positions,
                                   const ViewSettings& settings, const ShapeBounds& area,
                                   int margin = kFitMargin);

}  // namespace facetwell
