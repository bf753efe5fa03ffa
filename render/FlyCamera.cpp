#include "render/FlyCamera.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/Box.h"
#include "render/View3D.h"

namespace facetwell {

namespace {

constexpr double kRadians = 0.017453292519943295;

}  // namespace

CameraTurn::Axes CameraTurn::AxesOf(const FlyCamera& camera) {
  const double cy = std::cos(camera.yaw * kRadians), sy = std::sin(camera.yaw * kRadians);
  const double cp = std::cos(camera.pitch * kRadians), sp = std::sin(camera.pitch * kRadians);
  // Looking along +z at yaw 0; a positive pitch tips the look down (+y).
  const std::array<double, 3> forward{sy * cp, sp, cy * cp};
  const std::array<double, 3> right{cy, 0, -sy};
  // down = forward × right, so that (right, down, forward) turn as x, y, z.
  const std::array<double, 3> down{forward[1] * right[2] - forward[2] * right[1],
                                   forward[2] * right[0] - forward[0] * right[2],
                                   forward[0] * right[1] - forward[1] * right[0]};
  return {right, down, forward};
}

CameraTurn::CameraTurn(const FlyCamera& camera) : axes_(AxesOf(camera)), camera_(camera) {}

std::array<double, 3> CameraTurn::operator()(const ObjectVertex& position) const {
  const std::array<double, 3> d{position.x - camera_.x, position.y - camera_.y,
                                position.z - camera_.z};
  auto dot = [&](const std::array<double, 3>& a) {
    return a[0] * d[0] + a[1] * d[1] + a[2] * d[2];
  };
  return {dot(axes_.right), dot(axes_.down), dot(axes_.forward)};
}

void FlyBy(FlyCamera& camera, double forward, double right, double up) {
  const CameraTurn::Axes axes = CameraTurn::AxesOf(camera);
  camera.x += forward * axes.forward[0] + right * axes.right[0];
  camera.y += forward * axes.forward[1] + right * axes.right[1] - up;
  camera.z += forward * axes.forward[2] + right * axes.right[2];
}

void TurnCamera(FlyCamera& camera, double yaw, double pitch) {
  camera.yaw = std::remainder(camera.yaw + yaw, 360.0);
  camera.pitch = std::clamp(camera.pitch + pitch, -89.0, 89.0);
}

std::array<double, 3> CameraView(const FlyCamera& camera, const ObjectVertex& position) {
  return CameraTurn(camera)(position);
}

double FlightSpeed(std::span<const ObjectVertex> positions) {
  const std::optional<std::array<float, 6>> box = BoxOf(positions);
  if (!box) return 1024;
  auto side = [&](size_t axis) { return double{(*box)[2 * axis + 1]} - double{(*box)[2 * axis]}; };
  const double longest = std::max({side(0), side(1), side(2)});
  return std::clamp(longest / kCrossingSeconds, 1024.0, 32 * 1024.0);
}

FlyCamera FrameFromAbove(std::span<const ObjectVertex> positions, const ShapeBounds& area,
                         int32_t zoom) {
  FlyCamera camera;
  const std::optional<std::array<float, 6>> box = BoxOf(positions);
  if (!box) return camera;
  camera.yaw = 45;
  camera.pitch = 35;
  // Start at the middle of the box, then back away along the look until
  // every position lies within the area's half-width and half-height.
  auto middle = [&](size_t axis) {
    return (double{(*box)[2 * axis]} + double{(*box)[2 * axis + 1]}) / 2;
  };
  camera.x = middle(0);
  camera.y = middle(1);
  camera.z = middle(2);
  const double halfWidth = std::max(1.0, area.width / 2.0 - 4);
  const double halfHeight = std::max(1.0, area.height / 2.0 - 4);
  // The 3D view's focal length over this area, at the view's zoom.
  ViewSettings view;
  view.zoom = zoom;
  const double focal = FocalLength(view, area);
  double back = 0;
  const CameraTurn turn(camera);
  for (const ObjectVertex& p : positions) {
    const std::array<double, 3> v = turn(p);
    // Depth needed so that focal × |x| / (z + back) fits: back ≥ focal × |x| / half − z.
    back = std::max({back, focal * std::fabs(v[0]) / halfWidth - v[2],
                     focal * std::fabs(v[1]) / halfHeight - v[2], kFlyNear - v[2]});
  }
  FlyBy(camera, -back, 0, 0);
  return camera;
}

}  // namespace facetwell
