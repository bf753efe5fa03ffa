// A drop-down list whose box keeps its width while the list it opens is as
// wide as its longest entry, so that no entry is cut off: the entries are
// all that tells them apart.
#pragma once

class QComboBox;

namespace facetwell {

// Widens the list `box` opens to its longest entry, with room for the
// entries' margins and the scroll bar; call it after filling the box.
void FitPopupToEntries(QComboBox& box);

}  // namespace facetwell
