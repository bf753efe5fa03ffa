// What the window tells about an object: one line per part (its mesh, where
// its record lies, where the tree puts it and how its rest pose turns it),
// each followed by the whole listing of the part's mesh as the mesh
// selection lists it, and the object's totals for the count labels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "level/LevelData.h"
#include "mesh/ObjectAssembly.h"

namespace facetwell {

// The totals of an object's parts, for the six count labels.
struct ObjectCounts {
  int32_t vertices = 0;
  // The parts' normals; a part that stores lights (a negative count, one per
  // vertex) counts them as normals.
  int32_t normals = 0;
  std::array<int32_t, 4> faces{};  // by FaceKind: rect1, tri1, rect2, tri2
};

struct ObjectListing {
  std::vector<std::string> lines;
  ObjectCounts counts;
};

// An angle of the rest pose (kAngleUnitsPerTurn to a turn) in degrees, with
// at most two decimals: "90", "0.35", "22.5".
std::string Degrees(int32_t units);

// The line of part `index`: "Part 1: mesh 4 at offset 1200; placed (0, -50, 0)
// units from part 0; turned x 90, y 0, z 0 degrees", the root's placement
// being "root at (X, Y, Z) units", and a mesh of another model "mesh 204
// (mesh 1 of model 315) at ...". A player's joint: "Joint 3: mesh 243 (mesh 3
// of model 9) at offset 5000; fills part 3 where it hangs from its parent, 8
// vertices welded to the body"; its hair: "Hair 1: mesh 250 (mesh 1 of model
// 30) at offset 6000; hangs (0, 5, 10) units from hair 0" (the first from
// "part 14").
std::string PartLine(const ObjectPart& part, int32_t index);

// Lists every part the object holds (those before a damaged part), decoding
// each part's mesh again from `level` with the mesh selection's listing.
// Raises the decoder's range error only for a level other than the one the
// object was assembled from.
ObjectListing ListObject(const AssembledObject& object, const LevelData& level);

}  // namespace facetwell
