/*
 * Turns an assembled object into readable text and totals. ListObject walks the parts in order,
 * writing a PartLine for each and then the lines DecodeMesh produces for its mesh. Placement comes
 * from the object but mesh contents are decoded again from the level, so both must belong
 * together.
 */
#include "mesh/ObjectListing.h"

#include <charconv>
#include <cstdlib>
#include <memory>

#include "mesh/CurrentMesh.h"
#include "mesh/InfoListing.h"
#include "mesh/MeshSelection.h"

namespace facetwell {

std::string Degrees(int32_t units) {
  // A unit is 360 / 4096 degrees; hundredths are rounded half away from zero.
  constexpr int64_t kHalf = kAngleUnitsPerTurn / 2;
  // Widened first, since 36000 times more than 59652 units would overflow 32 bits. 64 units give
  // 562.5 hundredths, rounded to 563 and shown as 5.63.
  const int64_t hundredths =
      (int64_t{units} * 36000 + (units < 0 ? -kHalf : kHalf)) / kAngleUnitsPerTurn;
  // The sign is written separately because the whole part can be zero: -1 unit is -9 hundredths,
  // shown as -0.09.
  std::string text = Cat(hundredths < 0 ? "-" : "", std::llabs(hundredths) / 100);
  const int64_t fraction = std::llabs(hundredths) % 100;
  if (fraction != 0) {
    // Drops a trailing zero but keeps a leading one: 50 gives .5 and 9 gives .09.
    text += fraction % 10 == 0 ? Cat(".", fraction / 10) : Cat(".", fraction / 10, fraction % 10);
  }
  return text;
}

std::string PartLine(const ObjectPart& part, int32_t index) {
  const auto& o = part.offset;
  // The mesh drawn, and the model it is taken from where that is another's.
  const std::string mesh =
      Cat("mesh ", part.meshNumber,
          part.fromModel >= 0 ? Cat(" (mesh ", part.roleIndex, " of model ", part.fromModel, ")")
                              : std::string(),
          " at offset ", part.meshOffset);
  switch (part.role) {
    case PartRole::kJoint:
      return Cat("Joint ", part.roleIndex, ": ", mesh, "; fills part ", part.parent,
                 " where it hangs from its parent, ", part.welded,
                 part.welded == 1 ? " vertex" : " vertices", " welded to the body");
    // Only the first hair mesh names a body part; later ones name the preceding hair number, which
    // is not a part index.
    case PartRole::kHair:
      return Cat("Hair ", part.roleIndex, ": ", mesh, "; hangs (", o[0], ", ", o[1], ", ", o[2],
                 ") units from ", part.roleIndex == 0 ? "part " : "hair ",
                 part.roleIndex == 0 ? part.parent : part.roleIndex - 1);
    case PartRole::kTree:
      break;
  }
  const std::string placed =
      part.parent < 0
          ? Cat("root at (", o[0], ", ", o[1], ", ", o[2], ") units")
          : Cat("placed (", o[0], ", ", o[1], ", ", o[2], ") units from part ", part.parent);
  return Cat("Part ", index, ": ", mesh, "; ", placed, "; turned x ", Degrees(part.angles[0]),
             ", y ", Degrees(part.angles[1]), ", z ", Degrees(part.angles[2]), " degrees");
}

// The object's error is not consulted, so an incomplete object lists just the parts it holds.
ObjectListing ListObject(const AssembledObject& object, const LevelData& level) {
  ObjectListing result;
  const auto mesh = std::make_unique<CurrentMesh>();
  for (size_t i = 0; i < object.parts.size(); ++i) {
    const ObjectPart& part = object.parts[i];
    result.lines.push_back(PartLine(part, static_cast<int32_t>(i)));
    InfoListing listing;
    DecodeMesh(part.meshNumber, level, *mesh, &listing);
    std::vector<std::string> lines = listing.TakeLines();
    result.lines.insert(result.lines.end(), std::make_move_iterator(lines.begin()),
                        std::make_move_iterator(lines.end()));
    ObjectCounts& counts = result.counts;
    // Negative vertex and face counts add nothing, whereas a negative normal count adds its
    // magnitude.
    counts.vertices += std::max<int32_t>(0, mesh->vertexCount);
    counts.normals += std::abs(int32_t{mesh->normalCount});
    for (const FaceKindInfo& info : kFaceKinds) {
      counts.faces[info.kind] += std::max<int32_t>(0, FaceCount(*mesh, info.kind));
    }
  }
  return result;
}

}  // namespace facetwell
