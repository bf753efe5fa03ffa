// The view modes of the view-mode box, and which controls each uses: one
// place to say it, so that a further mode joins by changing these helpers.
#pragma once

namespace facetwell {

// "3 sides": the three-side view with the scale box.
inline bool UsesScale(int viewMode) { return viewMode == 0; }

// "3D view": the angles and the distance (SpinEdit1 to SpinEdit4, "0,0,0").
inline bool UsesViewControls(int viewMode) { return viewMode == 1; }

}  // namespace facetwell
