// The 3D view: the turn, the distance, the near limit and the projection of
// the vertices; the facing test, the depth order and the colours of the
// painted faces, as calls on the drawing surface; and every way a call fails.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "mesh/MeshShape.h"
#include "render/GeometryView.h"
#include "render/View3D.h"
#include "tests/support/CanvasTrace.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/TestMesh.h"

namespace facetwell {
namespace {

using testing::AddFace;
using testing::AddVertex;
using testing::CanvasCall;
using testing::RecordingCanvas;
using testing::Trace;

// The drawing area of the window at its usual size: the centre is (344, 202).
constexpr ShapeBounds kUsualArea{0, 48, 689, 309};

ViewSettings Angles(int32_t a, int32_t b, int32_t c, int32_t distance = 200) {
  return ViewSettings{a, b, c, distance};
}

// The 3D view's projection of the mesh's vertices.
std::vector<ViewVertex> Projected(const CurrentMesh& mesh, const ViewSettings& settings) {
  return ProjectVertices(GeometryOf(ShapeOfMesh(mesh, 0)), settings, kUsualArea);
}

struct Drawing {
  RecordingCanvas canvas;
  FaceList faces;
  Palette palette{};

  void Draw(const CurrentMesh& mesh, const ViewSettings& settings = Angles(0, 0, 0),
            const ShapeBounds& area = kUsualArea) {
    Draw3D(GeometryOf(ShapeOfMesh(mesh, 0)), palette, settings, area, faces, canvas);
  }
  std::string Painted() const { return Trace(canvas); }
};

// A mesh of one triangle in the plane z = 0 whose corners 1, 2, 3 run
// clockwise on the screen (right, then down to the left), or the other way.
CurrentMesh OneTriangle(FaceKind kind, bool clockwise, int16_t surface = 0) {
  CurrentMesh mesh;
  const int16_t a = AddVertex(mesh, 0, 0, 0);
  const int16_t b = AddVertex(mesh, 100, 0, 0);
  const int16_t c = AddVertex(mesh, 0, 100, 0);
  if (clockwise) {
    AddFace(mesh, kind, {a, b, c}, surface);
  } else {
    AddFace(mesh, kind, {b, a, c}, surface);
  }
  return mesh;
}

// ---- The vertices ----------------------------------------------------------

TEST(View3DLens, TheFocalLengthFollowsTheAreaAndTheZoom) {
  CurrentMesh mesh;
  AddVertex(mesh, 100, -60, 0);
  AddVertex(mesh, -30, 45, 80);
  struct Case {
    ShapeBounds area;
    int32_t zoom;
    double focal;  // in pixels
  } cases[] = {
      {kUsualArea, 100, 256},          // the window's usual size: as it always was
      {{0, 48, 763, 309}, 100, 256},   // wider: the shorter side decides
      {{0, 48, 1378, 618}, 100, 512},  // twice the size: twice the picture
      {{0, 48, 618, 1378}, 100, 512},  // turned on its side
      {kUsualArea, 200, 512},          // zoomed in
      {{0, 48, 1378, 618}, 50, 256},   // zoomed out as much as the area grew
      {{0, 48, 320, 160}, 100, 256},   // smaller: as it always was
      {{0, 48, 689, -20}, 100, 256},   // no height either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.area.width << "x" << c.area.height << " at " << c.zoom);
    ViewSettings settings = Angles(20, 35, 0, 300);
    settings.zoom = c.zoom;
    EXPECT_DOUBLE_EQ(FocalLength(settings, c.area), c.focal);
    // The projection at that focal length: the same share of the area.
    const std::vector<ViewVertex> table =
        ProjectVertices(GeometryOf(ShapeOfMesh(mesh, 0)), settings, c.area);
    const std::vector<ViewVertex> usual = Projected(mesh, Angles(20, 35, 0, 300));
    for (size_t i = 0; i < table.size(); ++i) {
      EXPECT_NEAR(table[i].sx, usual[i].sx * c.focal / 256, 1 + c.focal / 256) << i;
      EXPECT_NEAR(table[i].sy, usual[i].sy * c.focal / 256, 1 + c.focal / 256) << i;
    }
  }
}

TEST(View3DLens, TheViewTurnsAboutItsCentre) {
  // A vertex at the centre lies straight ahead at the distance, at any angles.
  CurrentMesh mesh;
  AddVertex(mesh, 3000, -2000, 700);
  AddVertex(mesh, 3100, -2000, 700);
  for (const ViewSettings& angles : {Angles(0, 0, 0, 500), Angles(20, 35, 10, 500)}) {
    ViewSettings settings = angles;
    settings.centre = {3000, -2000, 700};
    const std::vector<ViewVertex> table = Projected(mesh, settings);
    EXPECT_EQ(table[0].sx, 0);
    EXPECT_EQ(table[0].sy, 0);
    EXPECT_FLOAT_EQ(table[0].vz, 500);
    // A hundred units along x from it stays a hundred units from it.
    const ViewVertex& next = table[1];
    EXPECT_NEAR(std::hypot(next.vx, next.vy, next.vz - 500), 100, 0.01);
    // And the turn undone gives the model offset back.
    const ObjectVertex back = ViewTurn(settings).Back(next.vx, next.vy, next.vz - 500);
    EXPECT_NEAR(back.x, 100, 0.01);
    EXPECT_NEAR(back.y, 0, 0.01);
    EXPECT_NEAR(back.z, 0, 0.01);
  }
}

TEST(View3DVertices, ZeroAnglesLeaveTheModelAsItIsAndPushItAway) {
  CurrentMesh mesh;
  AddVertex(mesh, 10, -20, 30);
  AddVertex(mesh, -32768, 32767, 5);
  AddVertex(mesh, 0, 0, -150);
  const std::vector<ViewVertex> table = Projected(mesh, Angles(0, 0, 0));
  ASSERT_EQ(table.size(), 3U);
  struct Expected {
    float vx, vy, vz;
    int32_t sx, sy;
  } expected[] = {
      {10, -20, 230, 11, -22},              // 2560 / 230 = 11.13, -5120 / 230 = -22.26
      {-32768, 32767, 205, -40920, 40918},  // -40920.04 and 40918.79, truncated toward zero
      {0, 0, 50, 0, 0},
  };
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(table[i].vx, expected[i].vx) << i;
    EXPECT_EQ(table[i].vy, expected[i].vy) << i;
    EXPECT_EQ(table[i].vz, expected[i].vz) << i;
    EXPECT_EQ(table[i].sx, expected[i].sx) << i;
    EXPECT_EQ(table[i].sy, expected[i].sy) << i;
  }
}

TEST(View3DVertices, TurnsAboutXThenYThenZ) {
  struct Case {
    int32_t a, b, c;
    float vx, vy, vz;  // where model (30, 50, 70) goes, before the distance
  } cases[] = {
      {90, 0, 0, 30, -70, 50},   // (x, -z, y)
      {0, 90, 0, 70, 50, -30},   // (z, y, -x)
      {0, 0, 90, -50, 30, 70},   // (-y, x, z)
      {-90, 0, 0, 30, 70, -50},  // a typed negative angle turns the other way
      {180, 0, 0, 30, -50, -70},
      {90, 90, 0, 50, -70, -30},  // about x first: (30, -70, 50); then about y
      {360, 360, 360, 30, 50, 70},
      {0, 0, 720, 30, 50, 70},
  };
  for (const Case& c : cases) {
    CurrentMesh mesh;
    AddVertex(mesh, 30, 50, 70);
    const std::vector<ViewVertex> table = Projected(mesh, Angles(c.a, c.b, c.c, 1000));
    const std::string angles =
        std::to_string(c.a) + "/" + std::to_string(c.b) + "/" + std::to_string(c.c);
    EXPECT_NEAR(table[0].vx, c.vx, 1e-3) << angles;
    EXPECT_NEAR(table[0].vy, c.vy, 1e-3) << angles;
    EXPECT_NEAR(table[0].vz, c.vz + 1000, 1e-3) << angles;
  }
}

TEST(View3DVertices, EachStageOfTheTurnIsRoundedToSinglePrecision) {
  // About x by 1 degree: y' = 3 cos 1 - 7 sin 1 = 2.87738..., stored as the
  // float nearest to it, and the later stages (by 0) keep exactly that float.
  CurrentMesh mesh;
  AddVertex(mesh, 1, 3, 7);
  const std::vector<ViewVertex> table = Projected(mesh, Angles(1, 0, 0, 0));
  const double a = 0.017453292519943295;
  EXPECT_EQ(table[0].vy, static_cast<float>(3 * std::cos(a) - 7 * std::sin(a)));
}

TEST(View3DVertices, NearLimitPutsTheNearestVertexAtDepthOne) {
  CurrentMesh mesh;
  AddVertex(mesh, 0, 0, -50);
  AddVertex(mesh, 0, 0, 10);
  AddVertex(mesh, 64, 32, 0);
  auto depths = [&](int32_t distance) {
    const std::vector<ViewVertex> table = Projected(mesh, Angles(0, 0, 0, distance));
    return std::vector<float>{table[0].vz, table[1].vz, table[2].vz};
  };
  const std::vector<float> lifted = {1, 61, 51};
  EXPECT_EQ(depths(0), lifted);
  EXPECT_EQ(depths(-1000), lifted);  // every distance that brings a vertex nearer than 1
  EXPECT_EQ(depths(51), lifted);     // the nearest at exactly 1 already: nothing moves
  EXPECT_EQ(depths(52), (std::vector<float>{2, 62, 52}));
  EXPECT_EQ(depths(200), (std::vector<float>{150, 210, 200}));

  const std::vector<ViewVertex> table = Projected(mesh, Angles(0, 0, 0, 0));
  EXPECT_EQ(table[2].sx, 321);  // 256 * 64 / 51 = 321.25
  EXPECT_EQ(table[2].sy, 160);  // 256 * 32 / 51 = 160.63
}

TEST(View3DVertices, VertexCountsTheMeshCannotHold) {
  CurrentMesh mesh;
  mesh.vertexCount = 251;
  EXPECT_EQ(Projected(mesh, Angles(0, 0, 0)).size(), 251U);
  mesh.vertexCount = -5;  // no vertices
  EXPECT_EQ(Projected(mesh, Angles(0, 0, 0)).size(), 0U);

  struct Case {
    int16_t count;
    std::vector<std::string> facts;
  } cases[] = {
      {252, {"vertex count is 252", "vertex 251", "0 to 250"}},
      {32767, {"vertex count is 32767", "vertex 251"}},
      {-32768, {"-32768", "signed 16-bit"}},
  };
  for (const Case& c : cases) {
    mesh.vertexCount = c.count;
    try {
      Projected(mesh, Angles(0, 0, 0));
      ADD_FAILURE() << "no error for a vertex count of " << c.count;
    } catch (const RangeError& error) {
      for (const std::string& fact : c.facts) {
        EXPECT_NE(std::string(error.what()).find(fact), std::string::npos)
            << "'" << fact << "' missing from: " << error.what();
      }
    }
  }
}

// ---- The faces ---------------------------------------------------------------

TEST(View3D, ClockwiseTriangleIsPaintedAndTheOtherWayRoundIsLeftOut) {
  // Corners (0, 0), (100, 0), (0, 100) at depth 200 project to 0, 128 pixels.
  Drawing clockwise;
  clockwise.Draw(OneTriangle(kTri1, true));
  EXPECT_EQ(clockwise.Painted(), "R | pen 000000 | brush ffffff | P 344,202 472,202 344,330");

  Drawing swapped;
  swapped.Draw(OneTriangle(kTri1, false));
  EXPECT_EQ(swapped.Painted(), "R");
  EXPECT_EQ(swapped.faces.count(), 0);
}

TEST(View3D, FacingTestUsesTheFirstThreeCornersAndFailsEdgeOn) {
  struct Case {
    const char* name;
    FaceKind kind;
    std::vector<int16_t> corners;  // into the vertices below
    bool painted;
  } cases[] = {
      {"square, clockwise", kRect1, {0, 1, 2, 3}, true},
      {"first three clockwise, corner 4 far across", kRect2, {0, 1, 2, 4}, true},
      {"first three anticlockwise, the rest clockwise", kRect1, {1, 0, 3, 2}, false},
      {"first three anticlockwise, corner 4 far across", kRect2, {2, 1, 0, 4}, false},
      {"edge-on: corners on one line", kTri2, {0, 1, 5}, false},
      {"all corners at one vertex", kTri1, {2, 2, 2}, false},
  };
  for (const Case& c : cases) {
    CurrentMesh mesh;
    AddVertex(mesh, 0, 0, 0);       // 0
    AddVertex(mesh, 100, 0, 0);     // 1
    AddVertex(mesh, 100, 100, 0);   // 2
    AddVertex(mesh, 0, 100, 0);     // 3
    AddVertex(mesh, -300, 300, 0);  // 4
    AddVertex(mesh, 200, 0, 0);     // 5
    const auto& k = c.corners;
    if (k.size() == 4) {
      AddFace(mesh, c.kind, {k[0], k[1], k[2], k[3]});
    } else {
      AddFace(mesh, c.kind, {k[0], k[1], k[2]});
    }
    Drawing drawing;
    drawing.Draw(mesh);
    const std::vector<CanvasCall> polygons = drawing.canvas.Of(CanvasCall::kPolygon);
    ASSERT_EQ(polygons.size(), c.painted ? 1u : 0u) << c.name;
    if (c.painted) {
      EXPECT_EQ(polygons[0].points.size(), k.size()) << c.name;
    }
  }
}

TEST(View3D, CornersAreTheProjectedVerticesAroundTheCentre) {
  // A quadrilateral at depth 256 with corner 4 behind the others; the drawing
  // area at left 10, top 20, 101 x 51 has its centre at (60, 45).
  CurrentMesh mesh;
  const int16_t a = AddVertex(mesh, -10, -20, 56);
  const int16_t b = AddVertex(mesh, 30, -20, 56);
  const int16_t c = AddVertex(mesh, 30, 40, 56);
  const int16_t d = AddVertex(mesh, -10, 40, 312);
  AddFace(mesh, kRect2, {a, b, c, d}, 0x0105);
  Drawing drawing;
  drawing.palette[5] = {1, 2, 3};
  drawing.Draw(mesh, Angles(0, 0, 0), {10, 20, 101, 51});
  // d: 256 * -10 / 512 = -5, 256 * 40 / 512 = 20.
  EXPECT_EQ(drawing.Painted(), "R | pen 000000 | brush 010203 | P 50,25 90,25 90,85 55,65");
  ASSERT_EQ(drawing.faces.count(), 1);
  EXPECT_EQ(drawing.faces[1].depth, static_cast<float>((256 + 256 + 256 + 512) * 0.25));
  EXPECT_EQ(drawing.faces[1].surface, 0x0105);
}

TEST(View3D, TriangleDepthIsTheMeanOfItsCorners) {
  CurrentMesh mesh;
  const int16_t a = AddVertex(mesh, 0, 0, 0);
  const int16_t b = AddVertex(mesh, 100, 0, 0);
  const int16_t c = AddVertex(mesh, 0, 100, 101);
  AddFace(mesh, kTri1, {a, b, c});
  Drawing drawing;
  drawing.Draw(mesh);
  ASSERT_EQ(drawing.faces.count(), 1);
  EXPECT_EQ(drawing.faces[1].depth, static_cast<float>((200.0 + 200.0 + 301.0) / 3.0));
}

TEST(View3D, FacesArePaintedFromFarToNearAndEqualDepthsAsTheSortLeavesThem) {
  // Four triangles appended near, A, B, far; A and B lie at the same depth.
  // The exchange sort gives far, B, A, near. Each is told by its fill colour.
  CurrentMesh mesh;
  auto triangle = [&](int16_t x, int16_t z, int16_t surface) {
    const int16_t a = AddVertex(mesh, x, 0, z);
    const int16_t b = AddVertex(mesh, static_cast<int16_t>(x + 10), 0, z);
    const int16_t c = AddVertex(mesh, x, 10, z);
    AddFace(mesh, kTri2, {a, b, c}, surface);
  };
  triangle(0, 0, 1);     // near
  triangle(-40, 50, 2);  // A
  triangle(40, 50, 3);   // B
  triangle(0, 100, 4);   // far
  Drawing drawing;
  for (uint8_t i = 1; i <= 4; ++i) drawing.palette[i] = {i, 0, 0};
  drawing.Draw(mesh);
  std::vector<Color> brushes;
  for (const CanvasCall& call : drawing.canvas.Of(CanvasCall::kBrush))
    brushes.push_back(call.color);
  EXPECT_EQ(brushes, (std::vector<Color>{4, 3, 2, 1}));
  EXPECT_EQ(drawing.canvas.Count(CanvasCall::kPen), 4);  // black before every face
}

TEST(View3D, TexturedFacesAreWhiteAndColouredFacesTakeTheLowByteOfSurface) {
  struct Case {
    FaceKind kind;
    int16_t surface;
    Color brush;
  } cases[] = {
      {kRect1, 0x1234, kWhite},
      {kTri1, 0x0034, kWhite},
      {kRect2, 0x1234, PackColor(0x10, 0x20, 0x30)},  // entry $34, not $12
      {kTri2, static_cast<int16_t>(0xFF34), PackColor(0x10, 0x20, 0x30)},
      {kTri2, 0x00FF, PackColor(0xFF, 0xFE, 0xFD)},
  };
  for (const Case& c : cases) {
    CurrentMesh mesh;
    const int16_t a = AddVertex(mesh, 0, 0, 0);
    const int16_t b = AddVertex(mesh, 100, 0, 0);
    const int16_t d = AddVertex(mesh, 0, 100, 0);
    const int16_t e = AddVertex(mesh, 100, 100, 0);
    if (IsQuad(c.kind)) {
      AddFace(mesh, c.kind, {a, b, e, d}, c.surface);
    } else {
      AddFace(mesh, c.kind, {a, b, d}, c.surface);
    }
    Drawing drawing;
    drawing.palette[0x12] = {0xAA, 0xBB, 0xCC};
    drawing.palette[0x34] = {0x10, 0x20, 0x30};
    drawing.palette[0xFF] = {0xFF, 0xFE, 0xFD};
    drawing.Draw(mesh);
    const std::vector<CanvasCall> brushes = drawing.canvas.Of(CanvasCall::kBrush);
    ASSERT_EQ(brushes.size(), 1u);
    EXPECT_EQ(brushes[0].color, c.brush) << "surface " << c.surface;
  }
}

TEST(View3D, ExactlyFiveHundredFacingFacesArePainted) {
  struct Case {
    int16_t rect1, tri1, tri2Away;  // clockwise quads and triangles, faces turned away
    int painted;
  } cases[] = {
      {420, 80, 0, 500},
      {420, 80, 300, 500},  // faces turned away do not count
      {300, 200, 1, 500},
  };
  for (const Case& c : cases) {
    CurrentMesh mesh = OneTriangle(kTri1, true);
    mesh.tri1Count = 0;
    const int16_t d = AddVertex(mesh, 100, 100, 0);
    for (int i = 0; i < c.rect1; ++i) AddFace(mesh, kRect1, {0, 1, d, 2});
    for (int i = 0; i < c.tri1; ++i) AddFace(mesh, kTri1, {0, 1, 2});
    for (int i = 0; i < c.tri2Away; ++i) AddFace(mesh, kTri2, {1, 0, 2});
    Drawing drawing;
    drawing.Draw(mesh);
    EXPECT_EQ(drawing.faces.count(), c.painted);
    EXPECT_EQ(drawing.canvas.Count(CanvasCall::kPolygon), c.painted);
  }
}

TEST(View3D, OnlyRepaintsWithoutAViewModeAndWithoutFaces) {
  CurrentMesh broken = OneTriangle(kTri2, true);
  broken.vertexCount = 300;  // would fail if the view were drawn
  Drawing noMode;
  DrawSettings settings;
  settings.mode = ViewMode::kNone;
  DrawGeometry(GeometryOf(ShapeOfMesh(broken, 0)), settings, kUsualArea, noMode.faces,
               noMode.canvas);
  EXPECT_EQ(noMode.Painted(), "R");

  Drawing empty;
  empty.faces.Append(kTri1);  // a previous build
  empty.Draw(CurrentMesh{});
  EXPECT_EQ(empty.Painted(), "R");
  EXPECT_EQ(empty.faces.count(), 0);
}

TEST(View3D, CornerIndexNotUsedByTheCallIsNoError) {
  // Corner 4 is read only once its face has passed the facing test.
  struct Case {
    const char* name;
    int16_t corner4;
  } cases[] = {{"above the table", 300}, {"at the vertex count", 4}, {"negative", -1}};
  for (const Case& c : cases) {
    CurrentMesh mesh = OneTriangle(kTri1, true);
    mesh.tri1Count = 0;
    AddVertex(mesh, 100, 100, 0);
    AddFace(mesh, kRect1, {1, 0, 2, c.corner4});  // turned away
    Drawing drawing;
    EXPECT_NO_THROW(drawing.Draw(mesh)) << c.name;
    EXPECT_EQ(drawing.Painted(), "R") << c.name;
  }
}

TEST(View3D, FailuresEndTheCallBeforeAnythingIsPainted) {
  struct Case {
    const char* name;
    std::function<void(CurrentMesh&)> fill;  // after a painted clockwise triangle
    ShapeBounds area;
    std::vector<std::string> facts;  // what the range error's message must say
  } cases[] = {
      // clang-format off
      {"corner index above 260",
       [](CurrentMesh& m) { AddFace(m, kTri1, {0, 261, 2}); },
       kUsualArea, {"corner 2", "tri1 face 2", "261", "0 to 260"}},
      {"negative corner index",
       [](CurrentMesh& m) { AddFace(m, kTri2, {0, 1, -1}); },
       kUsualArea, {"corner 3", "tri2 face 1", "-1"}},
      {"corner index at the vertex count",
       [](CurrentMesh& m) { AddFace(m, kRect2, {0, 1, 3, 2}); },
       kUsualArea, {"corner 3", "rect2 face 1", "is 3", "only 3 vertices (0 to 2)"}},
      {"corner index 260 with three vertices",
       [](CurrentMesh& m) { AddFace(m, kRect1, {260, 0, 1, 2}); },
       kUsualArea, {"corner 1", "rect1 face 1", "260", "only 3 vertices"}},
      {"corner 4 beyond the vertices of a facing quad",
       [](CurrentMesh& m) { AddFace(m, kRect1, {0, 1, 2, 200}); },
       kUsualArea, {"corner 4", "rect1 face 1", "200"}},
      {"corner 4 above 260 on a facing quad",
       [](CurrentMesh& m) { AddFace(m, kRect2, {0, 1, 2, 32767}); },
       kUsualArea, {"corner 4", "rect2 face 1", "32767", "0 to 260"}},
      {"a 501st facing face",
       [](CurrentMesh& m) {
         for (int i = 0; i < 420; ++i) AddFace(m, kRect2, {0, 1, 2, 2});
         for (int i = 0; i < 80; ++i) AddFace(m, kTri2, {0, 1, 2});
       },
       kUsualArea, {"face 501", "500"}},
      {"vertex count above 251",
       [](CurrentMesh& m) { m.vertexCount = 252; },
       kUsualArea, {"vertex 251"}},
      {"vertex count -32768",
       [](CurrentMesh& m) { m.vertexCount = -32768; },
       kUsualArea, {"-32768"}},
      {"face count above 420",
       [](CurrentMesh& m) { m.tri2Count = 421; },
       kUsualArea, {"tri2 face 421", "420"}},
      {"centre right of the 16-bit range",
       [](CurrentMesh&) {},
       ShapeBounds{0, 48, 70000, 309}, {"centre", "70000", "-32768"}},
      {"centre below the 16-bit range",
       [](CurrentMesh&) {},
       ShapeBounds{0, 32700, 689, 200}, {"centre", "top 32700", "height 200"}},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentMesh mesh = OneTriangle(kTri1, true);
    c.fill(mesh);
    Drawing drawing;
    try {
      drawing.Draw(mesh, Angles(0, 0, 0), c.area);
      ADD_FAILURE() << "no error";
    } catch (const RangeError& error) {
      for (const std::string& fact : c.facts) {
        EXPECT_NE(std::string(error.what()).find(fact), std::string::npos)
            << "'" << fact << "' missing from: " << error.what();
      }
    }
    EXPECT_EQ(drawing.Painted(), "R");
  }
}

TEST(View3D, NegativeHeightOfALowWindowIsNoError) {
  // Half of -20 is -10: the centre lies above the area, which shows nothing.
  Drawing drawing;
  drawing.Draw(OneTriangle(kTri1, true), Angles(0, 0, 0), {0, 48, 689, -20});
  EXPECT_EQ(drawing.Painted(), "R | pen 000000 | brush ffffff | P 344,38 472,38 344,166");
}

}  // namespace
}  // namespace facetwell
