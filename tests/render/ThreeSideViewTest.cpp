// The three-side view's geometry, as the calls it makes on the drawing
// surface: the divider lines, the three origins, the scale, the outlines and
// their colours, and every way a build can fail.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "mesh/MeshShape.h"
#include "render/ThreeSideView.h"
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

// The drawing area of the window at its usual size.
constexpr ShapeBounds kUsualArea{0, 48, 689, 309};

// Its divider lines: across at half height, down at half width, and from the
// centre to the lower right corner.
const std::string kDividers =
    "R | pen 000000 | M 0,202 | L 689,202 | M 344,48 | L 344,357 | M 344,202 | L 689,357";

struct Drawing {
  RecordingCanvas canvas;
  FaceList faces;

  void Draw(const CurrentMesh& mesh, int scaleIndex = 0, const ShapeBounds& area = kUsualArea) {
    DrawThreeSides(GeometryOf(ShapeOfMesh(mesh, 0)), ScaleAt(scaleIndex), area, faces, canvas);
  }
  // The calls after the divider lines.
  std::string Outlines() const { return Trace(canvas, 8); }
};

TEST(ThreeSideView, MeshWithoutFacesDrawsTheDividerLinesOnly) {
  for (int scaleIndex : {0, 24, -1}) {  // no scale selected makes no division without faces
    CurrentMesh mesh;
    AddVertex(mesh, 5, 5, 5);
    Drawing drawing;
    drawing.faces.Append(kRect1);  // a previous build
    drawing.Draw(mesh, scaleIndex);
    EXPECT_EQ(Trace(drawing.canvas), kDividers) << "scale index " << scaleIndex;
    EXPECT_EQ(drawing.faces.count(), 0);
  }
}

TEST(ThreeSideView, HalvesAndQuartersAreWholeNumbers) {
  // A width of 690 puts view B at 3 * (690 / 4) = 516, not 517; 311 / 2 = 155.
  const ShapeBounds area{10, 48, 690, 311};
  Drawing empty;
  empty.Draw(CurrentMesh{}, 0, area);
  EXPECT_EQ(Trace(empty.canvas),
            "R | pen 000000 | M 10,203 | L 700,203 | M 355,48 | L 355,359 | M 355,203 | L 700,359");

  CurrentMesh mesh;
  const int16_t origin = AddVertex(mesh, 0, 0, 0);
  AddFace(mesh, kTri1, {origin, origin, origin});
  Drawing drawing;
  drawing.Draw(mesh, 0, area);
  const std::vector<CanvasCall> moves = drawing.canvas.Of(CanvasCall::kMoveTo);
  ASSERT_EQ(moves.size(), 6u);
  EXPECT_EQ(moves[3].point, (Point{10 + 172, 48 + 77}));   // view A
  EXPECT_EQ(moves[4].point, (Point{10 + 516, 48 + 77}));   // view B
  EXPECT_EQ(moves[5].point, (Point{10 + 172, 48 + 231}));  // view C
}

TEST(ThreeSideView, AVertexLiesAtEachViewsOriginPlusItsCoordinates) {
  // Origins A (172, 125), B (516, 125), C (172, 279); the vertex (10, -20, 30)
  // shows x across y in A, z across y in B, x across z in C.
  CurrentMesh mesh;
  const int16_t origin = AddVertex(mesh, 0, 0, 0);
  const int16_t vertex = AddVertex(mesh, 10, -20, 30);
  AddFace(mesh, kTri1, {vertex, origin, origin});
  Drawing drawing;
  drawing.Draw(mesh);
  EXPECT_EQ(Trace(drawing.canvas, 0).substr(0, kDividers.size()), kDividers);
  EXPECT_EQ(drawing.Outlines(),
            "pen 000000 | M 182,105 | L 172,125 | L 172,125 | L 182,105 | "
            "pen 000000 | M 546,105 | L 516,125 | L 516,125 | L 546,105 | "
            "pen 000000 | M 182,309 | L 172,279 | L 172,279 | L 182,309");
}

TEST(ThreeSideView, ScaleDividesTruncatingTowardZero) {
  struct Case {
    int scaleIndex;
    MeshVertex model;
    MeshVertex scaled;
  } cases[] = {
      {0, {-7, 7, 32767}, {-7, 7, 32767}},          // "1:1"
      {1, {-1, 1, -3}, {0, 0, -1}},                 // "1:2": -1 becomes 0, -3 becomes -1
      {2, {7, -7, -1}, {2, -2, 0}},                 // "1:3"
      {24, {-32768, 32767, 49}, {-1310, 1310, 1}},  // "1:25"
  };
  for (const Case& c : cases) {
    CurrentMesh mesh;
    const int16_t v = AddVertex(mesh, c.model.x, c.model.y, c.model.z);
    AddFace(mesh, kRect2, {v, v, v, v});
    Drawing drawing;
    drawing.Draw(mesh, c.scaleIndex);
    ASSERT_EQ(drawing.faces.count(), 1);
    const FaceEntry& entry = drawing.faces[1];
    EXPECT_EQ((MeshVertex{static_cast<int16_t>(entry.x4), static_cast<int16_t>(entry.y4),
                          static_cast<int16_t>(entry.z4)}),
              c.scaled)
        << "scale index " << c.scaleIndex;
    const std::vector<CanvasCall> moves = drawing.canvas.Of(CanvasCall::kMoveTo);
    ASSERT_EQ(moves.size(), 6u);
    EXPECT_EQ(moves[3].point, (Point{172 + c.scaled.x, 125 + c.scaled.y}));
    EXPECT_EQ(moves[4].point, (Point{516 + c.scaled.z, 125 + c.scaled.y}));
    EXPECT_EQ(moves[5].point, (Point{172 + c.scaled.x, 279 + c.scaled.z}));
  }
}

TEST(ThreeSideView, OutlinesAreClosedWithFourEdgesForAQuadAndThreeForATriangle) {
  CurrentMesh quadMesh;
  const int16_t a = AddVertex(quadMesh, 0, 0, 0);
  const int16_t b = AddVertex(quadMesh, 10, 0, 1);
  const int16_t c = AddVertex(quadMesh, 10, 10, 2);
  const int16_t d = AddVertex(quadMesh, 0, 10, 3);
  AddFace(quadMesh, kRect1, {a, b, c, d});
  Drawing drawing;
  drawing.Draw(quadMesh);
  EXPECT_EQ(drawing.Outlines(),
            "pen 000000 | M 172,125 | L 182,125 | L 182,135 | L 172,135 | L 172,125 | "
            "pen 000000 | M 516,125 | L 517,125 | L 518,135 | L 519,135 | L 516,125 | "
            "pen 000000 | M 172,279 | L 182,280 | L 182,281 | L 172,282 | L 172,279");

  // The same list then holds a triangle: its entry keeps the quad's corner 4,
  // which the outline must not use.
  CurrentMesh triMesh = quadMesh;
  triMesh.rect1Count = 0;
  AddFace(triMesh, kTri2, {a, b, c});
  drawing.canvas.calls.clear();
  drawing.Draw(triMesh);
  ASSERT_EQ(drawing.faces[1].y4, 10);  // corner 4 left over from the quad (0, 10, 3)
  ASSERT_EQ(drawing.faces[1].z4, 3);
  EXPECT_EQ(drawing.Outlines(),
            "pen ff0000 | M 172,125 | L 182,125 | L 182,135 | L 172,125 | "
            "pen ff0000 | M 516,125 | L 517,125 | L 518,135 | L 516,125 | "
            "pen ff0000 | M 172,279 | L 182,280 | L 182,281 | L 172,279");
}

TEST(ThreeSideView, TexturedFacesInBlackThenColouredFacesInRedInEachView) {
  // The faces go into the mesh lists out of order; the build takes rect1,
  // tri1, rect2, tri2, and each view draws them in that order.
  CurrentMesh mesh;
  const int16_t v = AddVertex(mesh, 1, 2, 3);
  AddFace(mesh, kTri2, {v, v, v}, 40);
  AddFace(mesh, kRect2, {v, v, v, v}, 30);
  AddFace(mesh, kTri1, {v, v, v}, 20);
  AddFace(mesh, kRect1, {v, v, v, v}, 10);
  Drawing drawing;
  drawing.Draw(mesh);
  ASSERT_EQ(drawing.faces.count(), 4);
  const uint8_t kinds[] = {kRect1, kTri1, kRect2, kTri2};
  const int16_t surfaces[] = {10, 20, 30, 40};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(drawing.faces[i].kind, kinds[i - 1]);
    EXPECT_EQ(drawing.faces[i].surface, surfaces[i - 1]);
  }
  std::vector<Color> pens;
  for (const CanvasCall& call : drawing.canvas.Of(CanvasCall::kPen)) pens.push_back(call.color);
  const std::vector<Color> expected = {kBlack,                       // divider lines
                                       kBlack, kBlack, kRed, kRed,   // view A
                                       kBlack, kBlack, kRed, kRed,   // view B
                                       kBlack, kBlack, kRed, kRed};  // view C
  EXPECT_EQ(pens, expected);
  EXPECT_EQ(drawing.canvas.Count(CanvasCall::kLineTo), 3 + 3 * (4 + 3 + 4 + 3));
}

TEST(ThreeSideView, VertexIndexWithinTheArrayButBeyondTheCountTakesWhatTheSlotHolds) {
  CurrentMesh mesh;
  const int16_t v = AddVertex(mesh, 0, 0, 0);
  mesh.vertices[250] = {5, 6, 7};  // left by an earlier mesh
  AddFace(mesh, kTri1, {v, 250, v});
  Drawing drawing;
  drawing.Draw(mesh);
  ASSERT_EQ(drawing.faces.count(), 1);
  EXPECT_EQ(drawing.faces[1].x2, 5);
  EXPECT_EQ(drawing.faces[1].y2, 6);
  EXPECT_EQ(drawing.faces[1].z2, 7);
}

TEST(ThreeSideView, ExactlyFiveHundredFacesAreDrawn) {
  CurrentMesh mesh;
  AddVertex(mesh, 0, 0, 0);
  mesh.rect1Count = 420;
  mesh.tri2Count = 80;
  Drawing drawing;
  drawing.Draw(mesh);
  EXPECT_EQ(drawing.faces.count(), 500);
  EXPECT_EQ(drawing.canvas.Count(CanvasCall::kLineTo), 3 + 3 * (420 * 4 + 80 * 3));
}

TEST(ThreeSideView, FailuresEndTheCallBeforeAnyOutline) {
  struct Case {
    const char* name;
    std::function<void(CurrentMesh&)> fill;
    int scaleIndex;
    ShapeBounds area;
    ErrorKind kind;
    std::vector<std::string> facts;  // what the message must say
    int lines;                       // lines drawn before the error
  } cases[] = {
      // clang-format off
      {"no scale selected",
       [](CurrentMesh& m) { AddFace(m, kTri1, {0, 0, 0}); },
       -1, kUsualArea, ErrorKind::DivisionByZero, {"scale", "tri1 face 1", "corner 1"}, 3},
      {"vertex index above 250",
       [](CurrentMesh& m) { AddFace(m, kTri2, {0, 0, 0}); AddFace(m, kTri2, {0, 0, 251}); },
       0, kUsualArea, ErrorKind::Range, {"corner 3", "tri2 face 2", "251", "0 and 250"}, 3},
      {"negative vertex index",
       [](CurrentMesh& m) { AddFace(m, kRect1, {-1, 0, 0, 0}); },
       0, kUsualArea, ErrorKind::Range, {"corner 1", "rect1 face 1", "-1"}, 3},
      {"bad index found before the zero divisor",
       [](CurrentMesh& m) { AddFace(m, kRect2, {300, 0, 0, 0}); },
       -1, kUsualArea, ErrorKind::Range, {"rect2 face 1", "300"}, 3},
      {"501st face",
       [](CurrentMesh& m) { m.rect1Count = 420; m.tri1Count = 81; },
       0, kUsualArea, ErrorKind::Range, {"face 501", "500"}, 3},
      {"face count above 420",
       [](CurrentMesh& m) { m.rect2Count = 421; },
       0, kUsualArea, ErrorKind::Range, {"rect2 face 421", "420"}, 3},
      {"501st face before face 421",
       [](CurrentMesh& m) { m.rect1Count = 100; m.tri1Count = 421; },
       0, kUsualArea, ErrorKind::Range, {"face 501"}, 3},
      {"negative height",
       [](CurrentMesh& m) { AddFace(m, kTri1, {0, 0, 0}); },
       0, ShapeBounds{0, 48, 689, -20}, ErrorKind::IntegerOverflow, {"top 48", "height -20"}, 0},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentMesh mesh;
    AddVertex(mesh, 3, 4, 5);
    c.fill(mesh);
    Drawing drawing;
    try {
      drawing.Draw(mesh, c.scaleIndex, c.area);
      ADD_FAILURE() << "no error";
    } catch (const RunError& error) {
      EXPECT_EQ(error.kind(), c.kind) << error.what();
      for (const std::string& fact : c.facts) {
        EXPECT_NE(std::string(error.what()).find(fact), std::string::npos)
            << "'" << fact << "' missing from: " << error.what();
      }
    }
    EXPECT_EQ(drawing.canvas.Count(CanvasCall::kRepaint), 1);
    EXPECT_EQ(drawing.canvas.Count(CanvasCall::kLineTo), c.lines);
    EXPECT_EQ(drawing.canvas.Count(CanvasCall::kMoveTo), c.lines);
  }
}

}  // namespace
}  // namespace facetwell
