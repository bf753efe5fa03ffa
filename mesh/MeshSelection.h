// The mesh selection: decodes the selected mesh record into the CurrentMesh
// while it lists every value it reads, and shows the six counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/LevelData.h"
#include "level/LevelVersion.h"
#include "mesh/CurrentMesh.h"
#include "mesh/FaceKind.h"
#include "mesh/InfoListing.h"

namespace facetwell {

// The parts of the main window the mesh selection writes.
class MeshListingView {
 public:
  virtual ~MeshListingView() = default;
  // Replaces the lines of the info list.
  virtual void SetInfoLines(std::vector<std::string> lines) = 0;
  // Sets the caption of a count label: 0 vertices, 1 normals, 2 rect1,
  // 3 tri1, 4 rect2, 5 tri2. A mesh's counts are 16-bit; an object's totals may be larger.
  virtual void SetCountLabel(int section, int32_t count) = 0;
};

// Clears the info list, checks `selectedIndex` (the mesh list's selection,
// -1 for none), and decodes and lists the record at that mesh pointer. On a
// failure it raises the range error; the info list then keeps the lines made
// so far, ending with the line of the value that failed, and nothing is
// rolled back in the CurrentMesh.
void SelectMesh(int selectedIndex, const LevelData& level, CurrentMesh& mesh,
                MeshListingView& view);

// Decodes the record at mesh pointer `meshNumber` into `mesh` by the same
// rules, without showing it: no info list and no count labels; the lines go
// to `listing` when one is given. For the parts of an object. Raises the
// range error as SelectMesh does, and for a number outside the pointer slots.
void DecodeMesh(int meshNumber, const LevelData& level, CurrentMesh& mesh,
                InfoListing* listing = nullptr);

}  // namespace facetwell
