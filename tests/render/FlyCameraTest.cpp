// The flying camera of the whole level: moving along the look and across it,
// turning, and framing from above at three-quarters so that everything lies
// in the area.
#include "render/FlyCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/View3D.h"

namespace facetwell {
namespace {

TEST(FlyCamera, MovesAlongTheLookAndAcrossItAndTurns) {
  struct Case {
    double yaw, pitch, forward, right, up;
    double x, y, z;
  } cases[] = {
      {0, 0, 100, 0, 0, 0, 0, 100},   // along +z
      {90, 0, 100, 0, 0, 100, 0, 0},  // along +x
      {0, 0, 0, 50, 0, 50, 0, 0},     // right of +z is +x
      {90, 0, 0, 50, 0, 0, 0, -50},   // right of +x is -z
      {0, 90, 100, 0, 0, 0, 100, 0},  // pitch kept at 89: nearly straight down
      {0, 0, 0, 0, 30, 0, -30, 0},    // up is -y
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.yaw << " " << c.pitch);
    FlyCamera camera;
    TurnCamera(camera, c.yaw, c.pitch);
    FlyBy(camera, c.forward, c.right, c.up);
    EXPECT_NEAR(camera.x, c.x, 2);
    EXPECT_NEAR(camera.y, c.y, 2);
    EXPECT_NEAR(camera.z, c.z, 2);
  }
  FlyCamera camera;
  TurnCamera(camera, 0, 120);
  EXPECT_EQ(camera.pitch, 89);
  // A point straight ahead lies on the axis of the view, in front of the eye.
  camera = {};
  TurnCamera(camera, 30, 20);
  FlyBy(camera, -500, 0, 0);
  const std::array<double, 3> ahead = CameraView(camera, {0, 0, 0});
  EXPECT_NEAR(ahead[0], 0, 1e-6);
  EXPECT_NEAR(ahead[1], 0, 1e-6);
  EXPECT_NEAR(ahead[2], 500, 1e-6);
}

TEST(FlyCamera, FramingFromAboveKeepsEveryPositionInTheAreaAndInFront) {
  const std::vector<ObjectVertex> box{{0, 0, 0},         {20480, 0, 0},        {0, -4096, 0},
                                      {0, 0, 30720},     {20480, -4096, 0},    {20480, 0, 30720},
                                      {0, -4096, 30720}, {20480, -4096, 30720}};
  // At the view's zoom, whatever the fit of the controls set it to.
  for (const int32_t zoom : {100, 166, 40}) {
    SCOPED_TRACE(zoom);
    const ShapeBounds area{0, 48, 689, 309};
    const FlyCamera camera = FrameFromAbove(box, area, zoom);
    EXPECT_EQ(camera.yaw, 45);
    EXPECT_EQ(camera.pitch, 35);
    EXPECT_LT(camera.y, -4096);  // above the level
    std::vector<ViewVertex> projected(box.size());
    ViewSettings settings;
    settings.camera = &camera;
    settings.zoom = zoom;
    ProjectPositions(box, settings, area, projected);
    double widest = 0;
    for (const ViewVertex& v : projected) {
      EXPECT_GE(v.vz, kFlyNear);
      EXPECT_LE(std::abs(v.sx), area.width / 2);
      EXPECT_LE(std::abs(v.sy), area.height / 2);
      widest = std::max(
          {widest, std::abs(v.sx) / (area.width / 2.0), std::abs(v.sy) / (area.height / 2.0)});
    }
    EXPECT_GT(widest, 0.9);  // framed, not lost in the distance
  }
}

}  // namespace
}  // namespace facetwell

namespace facetwell {
namespace {

TEST(FlyCamera, FliesAcrossTheLevelInAboutEightSecondsWithinItsLimits) {
  struct Case {
    float longest;  // the longest side of the box
    double speed;
  } cases[] = {{0, 1024}, {2048, 1024}, {80000, 10000}, {1e7f, 32768}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.longest);
    const std::vector<ObjectVertex> positions{{0, 0, 0}, {c.longest, -100, c.longest / 2}};
    EXPECT_DOUBLE_EQ(FlightSpeed(positions), c.speed);
  }
  EXPECT_DOUBLE_EQ(FlightSpeed({}), 1024);
}

}  // namespace
}  // namespace facetwell
