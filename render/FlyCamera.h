// The camera of the whole level, flown through it: an eye position and which
// way it looks (yaw about the vertical axis, pitch up or down), kept apart
// from the angles and distance of the 3D view's controls, which turn a single
// mesh or object in front of a fixed eye.
#pragma once

#include <array>
#include <span>

#include "mesh/ObjectAssembly.h"
#include "render/Canvas.h"

namespace facetwell {

struct FlyCamera {
  double x = 0;  // the eye, level coordinates (y pointing down)
  double y = 0;
  double z = 0;
  double yaw = 0;    // degrees; 0 looks along +z, 90 along +x
  double pitch = 0;  // degrees; positive looks down, kept within ±89
  bool operator==(const FlyCamera&) const = default;
};

// The nearest depth painted: faces are cut there, what lies nearer (or
// behind the eye) left out.
inline constexpr double kFlyNear = 16.0;

// Moves the eye `forward` along the way it looks, `right` across it and `up`
// (level units; negative goes the other way).
void FlyBy(FlyCamera& camera, double forward, double right, double up);
// Turns it by `yaw` and `pitch` degrees, the pitch kept within ±89.
void TurnCamera(FlyCamera& camera, double yaw, double pitch);
// A position in view space: x to the right, y down, z away from the eye.
std::array<double, 3> CameraView(const FlyCamera& camera, const ObjectVertex& position);

// How fast the eye flies through `positions`, level units per second: across
// their box's longest side in about kCrossingSeconds, never slower than a
// sector (1024 units) a second nor faster than 32 sectors.
inline constexpr double kCrossingSeconds = 8;
double FlightSpeed(std::span<const ObjectVertex> positions);

// CameraView for many positions: the camera's axes worked out once.
class CameraTurn {
 public:
  explicit CameraTurn(const FlyCamera& camera);
  std::array<double, 3> operator()(const ObjectVertex& position) const;
  // The direction the level's y axis (down) takes in view space.
  [[nodiscard]] std::array<double, 3> Down() const {
    return {axes_.right[1], axes_.down[1], axes_.forward[1]};
  }

  // The view's x, y and z axes in level coordinates.
  struct Axes {
    std::array<double, 3> right, down, forward;
  };
  static Axes AxesOf(const FlyCamera& camera);

 private:
  Axes axes_;
  FlyCamera camera_;
};
// The camera that frames `positions` in an area of `area`'s size, seen from
// above at three-quarters (yaw 45°, pitch 35°), each within the view. The
// origin looking along +z for no positions.
// `zoom` is the view's, in percent (ViewSettings::zoom), which the framing
// allows for.
FlyCamera FrameFromAbove(std::span<const ObjectVertex> positions, const ShapeBounds& area,
                         int32_t zoom = 100);

}  // namespace facetwell
