#include "mesh/MeshSelection.h"

#include "level/Checked.h"

namespace facetwell {

void SelectMesh(int selectedIndex, const LevelData& /*level*/, CurrentMesh& /*mesh*/,
                MeshListingView& view) {
  view.SetInfoLines({});
  CheckRange(selectedIndex, 0, kMeshPointerSlots - 1, [] { return "the selected mesh"; });
}

}  // namespace facetwell
