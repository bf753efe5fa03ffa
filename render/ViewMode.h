// The ways the views draw a mesh or an object, and which controls each uses:
// one place to say it, so that a further mode joins by changing these.
#pragma once

#include <cstdint>

namespace facetwell {

enum class ViewMode : uint8_t {
  kNone,        // no mode chosen: the drawing area is only repainted
  kThreeSides,  // "3 sides": three outline projections at the scale
  k3D,          // "3D view": turned, in perspective, in white and palette colours
  kTextured,    // "3D textured": the 3D view's faces with their textures
};

// "3 sides": the three-side view with the scale box.
inline constexpr bool UsesScale(ViewMode mode) { return mode == ViewMode::kThreeSides; }

// The 3D modes: the angles and the distance (and "0,0,0"), and the mouse's
// drag and wheel and the keys as they change them.
inline constexpr bool UsesViewControls(ViewMode mode) {
  return mode == ViewMode::k3D || mode == ViewMode::kTextured;
}

}  // namespace facetwell
