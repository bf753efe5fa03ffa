// How a sprite stands in the 3D views: upright at its vertex, along the
// level's vertical and across the view, turned to the eye. The textured view
// paints it so; the outline of a selection and the lookup of a pixel take
// its corners from here.
#pragma once

#include <array>

#include "level/Sprites.h"
#include "render/View3D.h"

namespace facetwell {

// A sprite's corners in view space, from its top left corner clockwise as
// seen (top left, top right, bottom right, bottom left), and the two
// directions they stand along: across (unit, in the view's plane) and down
// (unit, the level's vertical).
struct SpriteStand {
  std::array<std::array<double, 3>, 4> corners{};
  std::array<double, 3> across{1, 0, 0};
  std::array<double, 3> down{0, 1, 0};
  // Where its edges lie from its place along those directions, level units.
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The stand of a sprite showing `texture` at `place` (view space) in `frame`:
// the sprite texture's own edges, or, where they make no rectangle, a square
// of four units per texel of its longer side standing on its place.
SpriteStand StandOf(const SpriteTexture& texture, const ViewVertex& place, const ViewFrame& frame);

}  // namespace facetwell
