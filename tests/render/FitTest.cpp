// Framing: which positions count, the scale that fits the three views in
// their quarters, and the distance that fits the 3D view, checked against
// the views' own arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "mesh/MeshShape.h"
#include "render/Fit.h"
#include "render/ThreeSideView.h"
#include "render/View3D.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/TestMesh.h"

namespace facetwell {
namespace {

using testing::AddFace;
using testing::AddVertex;

// The window's drawing area at its usual size. With the margin of 4, each
// view holds |x| <= 168 across and |y|, |z| <= 73 down (z across in view B
// holds 168 too, but down in view C only 73).
constexpr ShapeBounds kUsualArea{0, 48, 689, 309};

// The eight corners of a box from -(x, y, z) to (x, y, z).
std::vector<ObjectVertex> Box(int16_t x, int16_t y, int16_t z) {
  std::vector<ObjectVertex> corners;
  for (const int sx : {-1, 1}) {
    for (const int sy : {-1, 1}) {
      for (const int sz : {-1, 1}) {
        corners.push_back(
            {static_cast<float>(sx * x), static_cast<float>(sy * y), static_cast<float>(sz * z)});
      }
    }
  }
  return corners;
}

// The positions the views draw of the mesh.
std::vector<ObjectVertex> Drawn(const CurrentMesh& mesh) {
  return DrawnPositions(GeometryOf(ShapeOfMesh(mesh, 0)));
}

std::string ScaleText(std::optional<int> index) {
  return index ? std::string(ScaleEntries()[static_cast<size_t>(*index)].text) : "none";
}

TEST(Fit, CountsEachVertexThatAFaceNamesOnce) {
  CurrentMesh mesh;
  for (int16_t i = 0; i < 6; ++i) AddVertex(mesh, i, static_cast<int16_t>(10 * i), 0);
  AddFace(mesh, kTri2, {0, 1, 2});
  AddFace(mesh, kRect1, {2, 1, 4, 0});
  AddFace(mesh, kTri1, {4, 7, -1});  // 7 and -1 name no vertex of the mesh
  // Vertex 3 and 5 are in no face.
  std::vector<std::array<float, 3>> positions;
  for (const ObjectVertex& v : Drawn(mesh)) positions.push_back({v.x, v.y, v.z});
  EXPECT_EQ(positions,
            (std::vector<std::array<float, 3>>{{0, 0, 0}, {1, 10, 0}, {2, 20, 0}, {4, 40, 0}}));

  mesh.tri2Count = 30000;  // as a failed decode can leave it: the slots only
  EXPECT_NO_THROW(Drawn(mesh));
  EXPECT_TRUE(Drawn(CurrentMesh{}).empty());
}

TEST(Fit, ChoosesTheLargestScaleAtWhichTheThreeViewsStayInTheirQuarters) {
  struct Case {
    const char* what;
    std::vector<ObjectVertex> positions;
    ShapeBounds area;
    const char* want;
  } cases[] = {
      {"tiny", Box(9, 9, 9), kUsualArea, "8:1"},
      {"small", Box(10, 10, 10), kUsualArea, "4:1"},
      {"just 1:1", Box(168, 73, 73), kUsualArea, "1:1"},
      {"one too high", Box(168, 74, 73), kUsualArea, "1:2"},
      {"truncated into 1:2", {{0, 147, 0}, {0, -147, 0}}, kUsualArea, "1:2"},
      {"one more", {{0, 148, 0}}, kUsualArea, "1:3"},
      {"deep in view C", {{0, 0, 1000}}, kUsualArea, "1:14"},
      {"wide", Box(4000, 10, 10), kUsualArea, "1:24"},
      {"huge", Box(32000, 32000, 32000), kUsualArea, "1:500"},
      {"elsewhere", Box(100, 100, 100), {30, 60, 900, 700}, "1:1"},
      {"largest in a small area", Box(32767, 32767, 32767), {0, 48, 320, 160}, "1:1000"},
      {"a whole level", {{-60000, -20000, -60000}, {60000, 0, 60000}}, kUsualArea, "1:1000"},
      {"too large for any", {{-1e6F, 0, 0}, {1e6F, 0, 0}}, kUsualArea, "1:5000"},
      {"no positions", {}, kUsualArea, "none"},
      {"negative height", Box(1, 1, 1), {0, 48, 689, -20}, "none"},
      {"no room for the margins", Box(1, 1, 1), {0, 48, 12, 300}, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<int> index = FitScaleIndex(c.positions, c.area);
    EXPECT_EQ(ScaleText(index), c.want);
    if (!index || std::string(c.what) == "too large for any") continue;
    EXPECT_TRUE(SideViewsFit(c.positions, ScaleAt(*index), c.area));
    const int larger = SteppedScaleIndex(*index, 1);
    if (larger != *index) {
      EXPECT_FALSE(SideViewsFit(c.positions, ScaleAt(larger), c.area));
    }
  }
}

TEST(Fit, TheDistanceFitsTheTurnedMeshAndNoNearerOneDoes) {
  struct Case {
    const char* what;
    std::vector<ObjectVertex> positions;
    ViewSettings angles;
  } cases[] = {
      {"cube", Box(1000, 1000, 1000), {0, 0, 0, 200}},
      {"cube turned", Box(1000, 1000, 1000), {30, 45, 10, 200}},
      {"flat and wide", Box(30000, 100, 20), {0, 0, 0, 200}},
      {"flat, seen edge-on", Box(30000, 100, 20), {0, 90, 0, 200}},
      {"tiny", Box(2, 2, 2), {0, 0, 0, 200}},
      {"off its origin", {{3000, 3000, 3000}, {3100, 3100, 3100}}, {0, 0, 0, 200}},
      {"typed angles", Box(500, 50, 800), {-90, 400, 725, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<int32_t> distance = FitDistance(c.positions, c.angles, kUsualArea);
    ASSERT_TRUE(distance);
    ViewSettings at = c.angles;
    at.distance = *distance;
    EXPECT_TRUE(View3DFits(c.positions, at, kUsualArea)) << *distance;
    at.distance = *distance - 1;
    EXPECT_FALSE(View3DFits(c.positions, at, kUsualArea)) << *distance;
  }
  EXPECT_EQ(FitDistance({}, {}, kUsualArea), std::nullopt);
  EXPECT_EQ(FitDistance(Box(1, 1, 1), {}, {0, 48, 8, 8}), std::nullopt);
}

// Things whose near and far sides lie apart across the view, where
// perspective puts the picture's middle far from the box's: the 3D fit
// centres the picture itself, fills the area across or down and fits.
TEST(Fit, TheThreeDFitCentresThePictureOfAThingDeepInTheView) {
  struct Case {
    const char* what;
    std::vector<ObjectVertex> positions;
    ViewSettings angles;
  } cases[] = {
      {"a box far from its origin", Box(500, 300, 300), {20, 35, 0, 200}},
      {"a wedge: wide near, narrow and aside far",
       {{-400, -100, -3000}, {400, -100, -3000}, {-400, 100, -3000}, {3000, 1200, 3000}},
       {0, 0, 0, 200}},
      {"a beam running away to the upper left",
       {{0, 0, -2000}, {50, 0, -2000}, {-2500, -900, 2500}, {-2450, -900, 2500}},
       {0, 0, 0, 200}},
      {"the same beam turned",
       {{0, 0, -2000}, {50, 0, -2000}, {-2500, -900, 2500}},
       {10, 20, 0, 200}},
  };
  for (const ShapeBounds& area : {kUsualArea, ShapeBounds{0, 48, 1920, 1080}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << " in " << area.width << "x" << area.height);
      std::vector<ObjectVertex> far = c.positions;
      for (ObjectVertex& p : far) p = {p.x - 16000, p.y + 5000, p.z + 900};
      const std::optional<ViewSettings> fitted = FitView3D(far, c.angles, area);
      ASSERT_TRUE(fitted);
      ASSERT_TRUE(View3DFits(far, *fitted, area));
      std::vector<ViewVertex> drawn(far.size());
      ProjectPositions(far, *fitted, area, drawn);
      const auto [left, right] = std::minmax_element(drawn.begin(), drawn.end(),
                                                     [](auto& a, auto& b) { return a.sx < b.sx; });
      const auto [top, bottom] = std::minmax_element(drawn.begin(), drawn.end(),
                                                     [](auto& a, auto& b) { return a.sy < b.sy; });
      EXPECT_LE(std::abs(left->sx + right->sx), 2) << left->sx << " to " << right->sx;
      EXPECT_LE(std::abs(top->sy + bottom->sy), 2) << top->sy << " to " << bottom->sy;
      // Near the eye a unit of distance is several pixels of the picture.
      const int across = area.width - 2 * kFitMargin, down = area.height - 2 * kFitMargin;
      EXPECT_TRUE(20 * (right->sx - left->sx) >= 19 * across ||
                  20 * (bottom->sy - top->sy) >= 19 * down)
          << right->sx - left->sx << " x " << bottom->sy - top->sy;
    }
  }
}

TEST(Fit, TheFittedThreeSideAndThreeDPicturesStayInsideTheArea) {
  // A mesh far larger than the area, drawn at what framing chose.
  CurrentMesh mesh;
  for (const ObjectVertex& v : Box(9000, 5000, 7000)) {
    AddVertex(mesh, static_cast<int16_t>(v.x), static_cast<int16_t>(v.y),
              static_cast<int16_t>(v.z));
  }
  AddFace(mesh, kRect2, {0, 1, 3, 2});
  AddFace(mesh, kRect2, {4, 6, 7, 5});
  AddFace(mesh, kRect1, {0, 4, 5, 1});
  AddFace(mesh, kRect1, {2, 3, 7, 6});
  AddFace(mesh, kTri2, {0, 2, 6});
  AddFace(mesh, kTri2, {1, 5, 7});
  const MeshShape shape = ShapeOfMesh(mesh, 0);
  const std::vector<ObjectVertex> positions = DrawnPositions(GeometryOf(shape));
  const ShapeBounds& area = kUsualArea;
  // Inside the area, and not tiny: the picture spans at least a third of the
  // area's width or height. The first `skip` points (the dividers) do not count.
  auto inside = [&](const testing::RecordingCanvas& canvas, size_t skip) {
    std::vector<Point> points;
    for (const testing::CanvasCall& call : canvas.calls) {
      if (call.op == testing::CanvasCall::kMoveTo || call.op == testing::CanvasCall::kLineTo) {
        points.push_back(call.point);
      }
      if (call.op == testing::CanvasCall::kPolygon) {
        points.insert(points.end(), call.points.begin(), call.points.end());
      }
    }
    if (points.size() <= skip) return ::testing::AssertionFailure() << "nothing drawn";
    points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(skip));
    Point low = points.front(), high = points.front();
    for (const Point& p : points) {
      if (p.x < area.left || p.x >= area.left + area.width || p.y < area.top ||
          p.y >= area.top + area.height) {
        return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ") lies outside";
      }
      low = {std::min(low.x, p.x), std::min(low.y, p.y)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    if (3 * (high.x - low.x) < area.width && 3 * (high.y - low.y) < area.height) {
      return ::testing::AssertionFailure() << "tiny: " << high.x - low.x << " x " << high.y - low.y;
    }
    return ::testing::AssertionSuccess();
  };

  testing::RecordingCanvas sides;
  FaceList faces;
  DrawThreeSides(GeometryOf(shape), ScaleAt(*FitScaleIndex(positions, area)), area, faces, sides);
  EXPECT_TRUE(inside(sides, 6));

  for (const ViewSettings& angles : {ViewSettings{0, 0, 0, 200}, ViewSettings{20, 35, 0, 200}}) {
    ViewSettings at = angles;
    at.distance = *FitDistance(positions, angles, area);
    testing::RecordingCanvas view;
    Draw3D(GeometryOf(shape), Palette{}, at, area, faces, view);
    EXPECT_GT(faces.count(), 0);
    EXPECT_TRUE(inside(view, 0)) << at.angleX << "," << at.angleY;
  }
}

}  // namespace
}  // namespace facetwell
