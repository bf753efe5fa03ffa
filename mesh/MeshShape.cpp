/*
 * Copies a decoded mesh into a one-part shape for drawing, and works out how far a walk over its
 * faces gets. The counts are kept as read, while the faces copied are held to the slots. The same
 * clamp serves both functions, so the walk's face total matches the faces stored in the shape.
 */
#include "mesh/MeshShape.h"

#include <algorithm>

namespace facetwell {

namespace {

int StoredFaces(const MeshLimits& limits, const FaceKindInfo& info) {
  // A negative count gives 0 faces, and 421 gives 420.
  return std::clamp<int>(limits.faceCounts[info.kind], 0, info.capacity);
}

}  // namespace

MeshShape ShapeOfMesh(const CurrentMesh& mesh, int meshIndex) {
  MeshShape shape;
  shape.name = Cat("mesh ", meshIndex);
  shape.limits.meshIndex = meshIndex;
  shape.limits.vertexCount = mesh.vertexCount;
  for (const FaceKindInfo& info : kFaceKinds) {
    // Left unclamped, so that WalkOfFaces can still see a count beyond the slots.
    shape.limits.faceCounts[info.kind] = FaceCount(mesh, info.kind);
  }
  shape.vertices.reserve(mesh.vertices.size());
  for (const MeshVertex& v : mesh.vertices) {
    shape.vertices.push_back(
        {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)});
  }
  for (const FaceKindInfo& info : kFaceKinds) {
    const int count = StoredFaces(shape.limits, info);
    for (int number = 1; number <= count; ++number) {
      const MeshFace face = FaceAt(mesh, info.kind, number);
      ObjectFace& out = shape.faces.emplace_back();
      out.kind = face.kind;
      for (size_t k = 0; k < out.corner.size(); ++k) out.corner[k] = face.vertex[k];
      out.surface = face.surface;
      out.part = 0;
      out.number = number;
    }
  }
  ObjectPart& part = shape.parts.emplace_back();
  part.meshNumber = meshIndex;
  // The part's own vertices are those its count names; the slots after them
  // hold what earlier decodes left.
  part.vertexCount = std::clamp<int32_t>(mesh.vertexCount, 0, kMaxVertices);
  part.faceCount = static_cast<int32_t>(shape.faces.size());
  return shape;
}

FaceWalk WalkOfFaces(const MeshLimits& limits) {
  FaceWalk walk;
  for (const FaceKindInfo& info : kFaceKinds) {
    const int16_t count = limits.faceCounts[info.kind];
    // Added before the check, so the faces in slots still count: 10 rect1 and 500 tri1 give 10 +
    // 420 = 430 faces, then the stop, and later kinds add nothing.
    walk.faces += static_cast<size_t>(StoredFaces(limits, info));
    if (count > info.capacity) {
      walk.stop = FaceBeyondSlots(info, count);
      return walk;
    }
  }
  return walk;
}

}  // namespace facetwell
