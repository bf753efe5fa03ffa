// The view modes of the view-mode box, and which controls each
// uses: one place to say it, so that a further mode joins by changing these.
#pragma once

namespace facetwell {

inline constexpr int kThreeSidesMode = 0;  // "3 sides"
inline constexpr int k3DViewMode = 1;      // "3D view"
inline constexpr int kTexturedMode = 2;    // "3D textured"

// "3 sides": the three-side view with the scale box.
inline constexpr bool UsesScale(int viewMode) { return viewMode == kThreeSidesMode; }

// The 3D modes: the angles and the distance (their four boxes and "0,0,0"),
// and the mouse's drag and wheel and the keys as they change them.
inline constexpr bool UsesViewControls(int viewMode) {
  return viewMode == k3DViewMode || viewMode == kTexturedMode;
}

}  // namespace facetwell
