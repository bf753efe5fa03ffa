// One drawing path: a decoded mesh and an object reach the views as the same
// kind of geometry, and what differs is only what a mesh's limits add.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Errors.h"
#include "mesh/MeshShape.h"
#include "render/GeometryView.h"
#include "tests/support/CanvasTrace.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/TestMesh.h"

namespace facetwell {
namespace {

using testing::AddFace;
using testing::AddVertex;
using testing::RecordingCanvas;
using testing::Trace;

constexpr ShapeBounds kArea{0, 48, 689, 309};

// The same positions and faces as an object of one part at the origin.
AssembledObject AsObject(const CurrentMesh& mesh) {
  AssembledObject object;
  object.name = "static 9";
  for (int i = 0; i < mesh.vertexCount; ++i) {
    const MeshVertex& v = mesh.vertices[static_cast<size_t>(i)];
    object.vertices.push_back(
        {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)});
  }
  ForEachFace(mesh, [&](const MeshFace& face) {
    object.faces.push_back({face.kind,
                            {face.vertex[0], face.vertex[1], face.vertex[2], face.vertex[3]},
                            face.surface,
                            0,
                            face.number});
  });
  ObjectPart& part = object.parts.emplace_back();
  part.meshNumber = 4;
  part.vertexCount = mesh.vertexCount;
  part.faceCount = static_cast<int32_t>(object.faces.size());
  return object;
}

struct Drawn {
  std::string trace;
  std::optional<RunError> error;
  int32_t faces = 0;
};

Drawn DrawIn(const Geometry& geometry, ViewMode mode, int scaleIndex = 0) {
  DrawSettings settings;
  settings.mode = mode;
  settings.scale = ScaleAt(scaleIndex);
  settings.view = {20, 35, 0, 400};
  RecordingCanvas canvas;
  FaceList faces;
  Drawn drawn;
  drawn.error = ErrorOf([&] { DrawGeometry(geometry, settings, kArea, faces, canvas); });
  drawn.trace = Trace(canvas);
  drawn.faces = faces.count();
  return drawn;
}

// A box's worth of faces: coloured and textured, both windings.
CurrentMesh SmallMesh() {
  CurrentMesh mesh;
  const int16_t a = AddVertex(mesh, -40, -30, 10);
  const int16_t b = AddVertex(mesh, 50, -20, -5);
  const int16_t c = AddVertex(mesh, 45, 35, 20);
  const int16_t d = AddVertex(mesh, -35, 40, -15);
  const int16_t e = AddVertex(mesh, 7, -3, -60);
  AddFace(mesh, kRect1, {a, b, c, d}, 3);
  AddFace(mesh, kTri1, {a, e, b}, 1);
  AddFace(mesh, kRect2, {d, c, b, a}, 0x22);
  AddFace(mesh, kTri2, {b, e, c}, 0x41);
  AddFace(mesh, kTri2, {c, e, d}, 0x7F);
  return mesh;
}

TEST(GeometryView, AMeshAndTheSameFacesAsAnObjectDrawTheSameInEveryMode) {
  const CurrentMesh mesh = SmallMesh();
  const MeshShape shape = ShapeOfMesh(mesh, 4);
  const AssembledObject object = AsObject(mesh);
  for (const ViewMode mode : {ViewMode::kThreeSides, ViewMode::k3D, ViewMode::kNone}) {
    SCOPED_TRACE(static_cast<int>(mode));
    const Drawn asMesh = DrawIn(GeometryOf(shape), mode);
    const Drawn asObject = DrawIn(GeometryOf(object), mode);
    ASSERT_FALSE(asMesh.error) << asMesh.error->what();
    ASSERT_FALSE(asObject.error) << asObject.error->what();
    EXPECT_EQ(asMesh.trace, asObject.trace);
    if (mode != ViewMode::kNone) {
      EXPECT_GT(asMesh.faces, 0);
    }
  }
}

// What a mesh's limits change: the faces its list holds and how it names a
// face that cannot be drawn.
TEST(GeometryView, AMeshKeepsItsOwnLimitsAndWordingWhereAnObjectHasNone) {
  struct Case {
    const char* what;
    CurrentMesh mesh;
    ViewMode mode;
    const char* meshError;    // what the mesh raises
    const char* objectError;  // what the same faces as an object raise; "" none
  };
  CurrentMesh crowded;  // 501 triangles, all facing the eye
  for (int i = 0; i < 3; ++i) AddVertex(crowded, static_cast<int16_t>(10 * i), i == 2 ? 10 : 0, 0);
  for (int i = 0; i < 420; ++i) AddFace(crowded, kTri1, {0, 1, 2});
  for (int i = 0; i < 81; ++i) AddFace(crowded, kTri2, {0, 1, 2});
  CurrentMesh stray = SmallMesh();
  stray.tri2[2].vertice2 = 7;  // past the count of 5, inside the 251 slots
  const std::vector<Case> cases = {
      {"501 faces in the 3D view", crowded, ViewMode::k3D,
       "the face list holds at most 500 faces; face 501 cannot be added", ""},
      {"501 faces in three sides", crowded, ViewMode::kThreeSides,
       "the face list holds at most 500 faces; face 501 cannot be added", ""},
      {"a corner past the count in the 3D view", stray, ViewMode::k3D,
       "the vertex index of corner 2 of tri2 face 2 is 7, but the mesh has only 5 vertices (0 to "
       "4)",
       "static 9, part 0 (mesh 4), tri2 face 2: corner 2 names vertex 7; the object has 5 "
       "vertices"},
      {"no scale", SmallMesh(), ViewMode::kThreeSides,
       "no scale is selected, so the scale divisor is 0 (corner 1 of rect1 face 1)", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int scaleIndex = std::string(c.what) == "no scale" ? -1 : 0;
    const MeshShape shape = ShapeOfMesh(c.mesh, 4);
    const Drawn asMesh = DrawIn(GeometryOf(shape), c.mode, scaleIndex);
    ASSERT_TRUE(asMesh.error);
    EXPECT_NE(std::string(asMesh.error->what()).find(c.meshError), std::string::npos)
        << asMesh.error->what();
    const AssembledObject object = AsObject(c.mesh);
    const Drawn asObject = DrawIn(GeometryOf(object), c.mode, scaleIndex);
    if (c.objectError == nullptr) {
      // The same fault, the face named as an object's.
      ASSERT_TRUE(asObject.error);
      EXPECT_NE(std::string(asObject.error->what())
                    .find("(corner 1 of static 9, part 0 (mesh 4), rect1 face 1)"),
                std::string::npos)
          << asObject.error->what();
    } else if (*c.objectError == '\0') {
      EXPECT_FALSE(asObject.error) << asObject.error->what();
      EXPECT_GT(asObject.faces, 500);
    } else {
      ASSERT_TRUE(asObject.error);
      EXPECT_NE(std::string(asObject.error->what()).find(c.objectError), std::string::npos)
          << asObject.error->what();
      EXPECT_EQ(asObject.trace, "R");  // checked whole before anything is drawn
    }
  }
}

}  // namespace
}  // namespace facetwell
