/*
 * Two stateless sets of answers to the same questions: how far to walk the faces, which vertices a
 * corner may name, and how to place and name what is drawn. The mesh rules leave the up-front
 * check empty and test the vertex count and corners as drawing reaches them. The assembled rules
 * do the reverse: one check of the whole geometry comes first, and the later checks do nothing, so
 * that check must run before any drawing. Callers get either set as a shared constant object.
 */
#include "render/DrawRules.h"

#include <algorithm>
#include <limits>

#include "base/Checked.h"
#include "base/Errors.h"
#include "render/FaceList.h"
#include "render/Geometry.h"
#include "render/ThreeSideView.h"
#include "render/View3D.h"

namespace facetwell {

namespace {

class MeshAsRead final : public DrawRules {
 public:
  void CheckBeforeDrawing(const Geometry&) const override {}

  int32_t FaceLimit() const override { return kFaceListCapacity; }

  FaceWalk Walk(const Geometry& geometry) const override { return WalkOfFaces(Limits(geometry)); }

  size_t Drawable(const Geometry& geometry) const override {
    // A negative count gives no vertices, and a count above the slots is cut to them: 10 over 8
    // slots gives 8.
    return std::min(geometry.vertices.size(),
                    static_cast<size_t>(std::max<int>(0, Limits(geometry).vertexCount)));
  }

  void CheckProjection(const Geometry& geometry) const override {
    const int16_t count = Limits(geometry).vertexCount;
    if (count == std::numeric_limits<int16_t>::min()) {
      // The walk's last index, the count minus 1, would leave the signed 16-bit range.
      throw RangeError(Cat("the vertex count ", count, " puts the last vertex index, ",
                           int32_t{count} - 1, ", outside the signed 16-bit range"));
    }
    // The comparison is signed, so a negative count passes here and Drawable turns it into zero
    // vertices.
    if (count > static_cast<int64_t>(geometry.vertices.size())) {
      const size_t slots = geometry.vertices.size();
      throw RangeError(Cat("the mesh's vertex count is ", count, ", but it holds at most ", slots,
                           " vertices (slots 0 to ", slots - 1, "); vertex ", slots,
                           " cannot be read"));
    }
  }

  void CheckViewCorner(const Geometry& geometry, const ObjectFace& face, int k,
                       size_t projected) const override {
    // Corners are numbered from 1, the array from 0.
    const int32_t index = face.corner[static_cast<size_t>(k - 1)];
    const auto computed = static_cast<int32_t>(projected);
    if (index < 0 || index >= kViewVertexSlots) {
      throw RangeError(Cat("the vertex index of corner ", k, " of ", ViewFaceName(geometry, face),
                           " is ", index, "; the 3D view holds vertices 0 to ",
                           kViewVertexSlots - 1));
    }
    // Negative indices are already refused, so only the upper end is left: with 8 projected
    // vertices, index 7 passes and 8 raises.
    if (index >= computed) {
      throw RangeError(Cat("the vertex index of corner ", k, " of ", ViewFaceName(geometry, face),
                           " is ", index, ", but the mesh has ",
                           computed == 0
                               ? std::string("no vertices")
                               : Cat("only ", computed, " vertices (0 to ", computed - 1, ")")));
    }
  }

  void CheckSideCorner(const Geometry& geometry, const ObjectFace& face, int k) const override {
    // The bound is the vertex slots, not the mesh's count, so a corner may name a slot past the
    // count here. With no slots the upper bound is -1 and no index passes.
    CheckRange(face.corner[static_cast<size_t>(k - 1)], 0,
               static_cast<int64_t>(geometry.vertices.size()) - 1, [&] {
                 return Cat("the vertex index of corner ", k, " of ", ViewFaceName(geometry, face));
               });
  }

  int32_t SideCoordinate(float coordinate, int64_t centre, const SideScale& scale) const override {
    // A mesh's coordinates are its own signed 16-bit units.
    const auto own = static_cast<int16_t>(coordinate);
    if (centre == 0) return ScaledCoordinate(own, scale);
    // The centre is 64-bit, so the difference is too: -32768 about a centre of 32767 gives -65535,
    // which 16 bits could not hold.
    return ScaledWholeUnits(own - centre, scale);
  }

  std::string FaceName(const Geometry& geometry, const ObjectFace& face) const override {
    return Cat(geometry.name, ", ", ViewFaceName(geometry, face));
  }

  std::string ViewFaceName(const Geometry&, const ObjectFace& face) const override {
    return Cat(KindName(face.kind), " face ", face.number);
  }

  const char* WholeName() const override { return "mesh"; }

 private:
  static const MeshLimits& Limits(const Geometry& geometry) {
    // Static because a reference to it is returned and must outlive the call.
    static const MeshLimits kNone{};
    return geometry.limits ? *geometry.limits : kNone;
  }
};

class AssembledWhole final : public DrawRules {
 public:
  void CheckBeforeDrawing(const Geometry& geometry) const override { CheckGeometry(geometry); }

  int32_t FaceLimit() const override { return kNoFaceLimit; }

  // Takes in every face, with nothing set to stop the walk early.
  FaceWalk Walk(const Geometry& geometry) const override { return {geometry.faces.size(), {}}; }

  size_t Drawable(const Geometry& geometry) const override { return geometry.vertices.size(); }

  void CheckProjection(const Geometry&) const override {}

  // Checked whole before anything was drawn (CheckBeforeDrawing).
  void CheckViewCorner(const Geometry&, const ObjectFace&, int, size_t) const override {}
  void CheckSideCorner(const Geometry&, const ObjectFace&, int) const override {}

  int32_t SideCoordinate(float coordinate, int64_t centre, const SideScale& scale) const override {
    // The centre is subtracted before scaling, so 100 about a centre of 40 is scaled as 60.
    return ScaledWholeUnits(WholeUnits(coordinate) - centre, scale);
  }

  std::string FaceName(const Geometry& geometry, const ObjectFace& face) const override {
    // The part is named because face numbers count within a part's mesh and can repeat across
    // parts.
    return Cat(geometry.name, ", ", PartName(geometry, face.part), ", ", KindName(face.kind),
               " face ", face.number);
  }

  std::string ViewFaceName(const Geometry& geometry, const ObjectFace& face) const override {
    return FaceName(geometry, face);
  }

  const char* WholeName() const override { return "object"; }
};

}  // namespace

const DrawRules& MeshRules() {
  // Built on the first call and kept until the program ends, so callers may hold the reference;
  // with no fields, one object serves every geometry.
  static const MeshAsRead rules;
  return rules;
}

const DrawRules& WholeRules() {
  static const AssembledWhole rules;
  return rules;
}

}  // namespace facetwell
