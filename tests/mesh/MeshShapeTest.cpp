// A decoded mesh as one-part geometry: every slot kept, and the walk of its
// faces stopping where ForEachFace stops.

#include <gtest/gtest.h>

#include <string>

#include "base/Errors.h"
#include "mesh/MeshShape.h"
#include "tests/support/ErrorOf.h"

namespace facetwell {
namespace {

// Fills CurrentMesh values by hand, turns them into a MeshShape and checks the result field by
// field, then compares the walk worked out from a shape's limits with a real ForEachFace over the
// same mesh. The shape has to keep counts that describe no valid faces, because WalkOfFaces is
// given only those limits.
TEST(MeshShape, KeepsEverySlotAndEachKindsFacesUpToItsSlots) {
  CurrentMesh mesh;
  mesh.vertexCount = 2;
  mesh.vertices[1] = {-5, 7, 32767};
  mesh.vertices[9] = {1, 2, 3};  // left by an earlier decode: the three-side view can reach it
  mesh.tri1Count = 1;
  // Face slots count from 1, so the first face sits in tri1[1] and comes out as number 1. Its
  // corner 9 lies past vertexCount and must survive unchanged.
  mesh.tri1[1] = {0, 1, 9, 0x1234, 0};
  mesh.rect2Count = -3;  // no faces
  const MeshShape shape = ShapeOfMesh(mesh, 12);
  EXPECT_EQ(shape.name, "mesh 12");
  ASSERT_EQ(shape.vertices.size(), static_cast<size_t>(kMaxVertices));
  EXPECT_EQ(shape.vertices[1].z, 32767.0F);
  EXPECT_EQ(shape.vertices[9].y, 2.0F);
  ASSERT_EQ(shape.faces.size(), 1U);
  EXPECT_EQ(shape.faces[0].kind, kTri1);
  EXPECT_EQ(shape.faces[0].corner, (std::array<int32_t, 4>{0, 1, 9, 0}));
  EXPECT_EQ(shape.faces[0].surface, 0x1234);
  EXPECT_EQ(shape.faces[0].number, 1);
  ASSERT_EQ(shape.parts.size(), 1U);
  EXPECT_EQ(shape.parts[0].meshNumber, 12);
  EXPECT_EQ(shape.parts[0].vertexCount, 2);
  // The count is kept as it was, not clamped to 0.
  EXPECT_EQ(shape.limits.faceCounts[kRect2], -3);
}

TEST(MeshShape, TheWalkStopsWhereForEachFaceDoesWithItsError) {
  struct Case {
    const char* what;
    int16_t rect1, tri1, rect2, tri2;
  } cases[] = {
      {"counts that fit", 420, 3, 0, 2},
      {"rect1 past its slots", 421, 3, 0, 2},
      {"tri2 far past its slots", 1, 0, 4, 30000},
      {"two kinds past: the first stops the walk", 0, 500, 421, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CurrentMesh mesh;
    mesh.rect1Count = c.rect1;
    mesh.tri1Count = c.tri1;
    mesh.rect2Count = c.rect2;
    mesh.tri2Count = c.tri2;
    size_t visited = 0;
    // The visitor counts by reference, so visited keeps the faces seen before an error ended the
    // walk, and walk.faces must match that partial count too.
    const std::optional<RunError> walked =
        ErrorOf([&] { ForEachFace(mesh, [&](const MeshFace&) { ++visited; }); });
    const FaceWalk walk = WalkOfFaces(ShapeOfMesh(mesh, 0).limits);
    EXPECT_EQ(walk.faces, visited);
    ASSERT_EQ(walk.stop.has_value(), walked.has_value());
    if (walked) {
      EXPECT_EQ(std::string(walk.stop->what()), std::string(walked->what()));
    }
  }
}

}  // namespace
}  // namespace facetwell
