// Framing: the centre, scale, zoom or distance at which the positions a
// geometry draws (DrawnPositions) fit the drawing area whole, with a small
// margin, in the arithmetic the views themselves use: the three-side view
// takes each coordinate in whole units (WholeUnits; a mesh's are whole
// already), the 3D view as it is. None of these raises.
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

// The field of view a fitted 3D view sees across the area's shorter side, in degrees.
inline constexpr double kFitFieldOfView = 40.0;

// The middle of the box of `positions` in whole units (it may fall on a
// half); the origin for no positions.
ObjectVertex BoxCentre(std::span<const ObjectVertex> positions);

// Whether the three-side view of `positions` at `scale` about `centre`
// keeps each view inside its quarter of `area` (views A and C left of the
// middle, A and B above it, C below it), `margin` pixels from the quarter's
// edges. False for no scale (divisor 0) and for an area too small to hold
// the margins.
bool SideViewsFit(std::span<const ObjectVertex> positions, const SideScale& scale,
                  const ShapeBounds& area, int margin = kFitMargin,
                  const ObjectVertex& centre = {});

// The entry of the scale list (Scale.h) that gives the largest picture about
// `centre` at which SideViewsFit holds; the smallest scale when none does.
// Nothing for no positions or an area too small to hold the margins.
std::optional<int> FitScaleIndex(std::span<const ObjectVertex> positions, const ShapeBounds& area,
                                 int margin = kFitMargin, const ObjectVertex& centre = {});

// Whether the 3D view of `positions` at `settings` (angles, distance, zoom,
// centre) lies inside `area`, `margin` pixels from its edges.
bool View3DFits(std::span<const ObjectVertex> positions, const ViewSettings& settings,
                const ShapeBounds& area, int margin = kFitMargin);

// The smallest whole distance at which View3DFits holds at the angles, zoom
// and centre of `settings`, no vertex lying nearer than depth 1. It may lie
// outside the distance field's range, or even be negative for positions far
// from the centre. Nothing for no positions or an area too small to hold the
// margins.
std::optional<int32_t> FitDistance(std::span<const ObjectVertex> positions,
                                   const ViewSettings& settings, const ShapeBounds& area,
                                   int margin = kFitMargin);

// The zoom (in percent) at which the 3D view sees kFitFieldOfView across the
// shorter side of `area` (the same for any area at least the usual size).
int32_t FitZoom(const ShapeBounds& area);

// The 3D view framed at the angles of `settings`: the zoom of FitZoom, the
// centre moved across the view from the middle of the box of `positions` to
// where the picture itself lies in the middle of the area (perspective draws
// the near side larger, so a thing whose near and far sides lie apart across
// the view has its picture's middle far from its box's), and the smallest
// distance at which the view fits there (FitDistance), no position nearer
// than depth 1. When that distance lies beyond the distance field's range
// (kLargestDistance), the distance is the largest and the zoom the largest
// at which the view fits there (at least 1). Nothing where FitDistance gives
// nothing.
std::optional<ViewSettings> FitView3D(std::span<const ObjectVertex> positions,
                                      const ViewSettings& settings, const ShapeBounds& area,
                                      int margin = kFitMargin);

}  // namespace facetwell
