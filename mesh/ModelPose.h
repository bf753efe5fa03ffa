// Posing a model by its animations: the pose at any tick of one of them
// (between two keyframes the parts' rotations by spherical interpolation of
// their quaternions, the root's offset linearly) and the tick that follows,
// for playing them. The pose goes to AssembleObject, whose plain data every
// view and the export take as they take the rest pose.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "level/Animations.h"
#include "mesh/ObjectAssembly.h"

namespace facetwell {

// A rotation as a unit quaternion (w, x, y, z).
struct Quaternion {
  double w = 1;
  double x = 0;
  double y = 0;
  double z = 0;
};

// The rotation of angles about x, y and z (4096ths of a turn) as frames
// apply them: qy · qx · qz, whose matrix is Ry · Rx · Rz.
Quaternion QuaternionOfAngles(const std::array<int32_t, 3>& angles);
// The rotation `t` of the way from `a` to `b` (t from 0 to 1) along the
// shorter arc: `b` is negated first when the two point apart.
Quaternion Slerp(const Quaternion& a, Quaternion b, double t);
// The placement that turns by `q` and moves nothing.
PartMatrix RotationMatrix(const Quaternion& q);

// A tick of one of a model's animations, the animation by its index in the
// level's list.
struct AnimationTick {
  int32_t animation = 0;
  int32_t tick = 0;
};

// The pose of `model` at `at`: on a keyframe that keyframe's rotations and
// offset, between two the way ((tick − first) mod rate) / rate from one to
// the next; the angles its parts show are those of the keyframe at or
// before the tick. None for a damaged animation, which shows the rest pose. Raises
// the range error, naming the model, for an animation that is not the
// model's and for a tick outside the animation's first to last tick.
std::optional<ObjectPose> PoseAt(const ModelAnimations& model, AnimationTick at);

// The tick after `at`: the next tick of the same animation; after its last
// tick, with `loop` its first, otherwise the next animation at its next
// tick, brought to the nearest end of that animation's ticks when it lies
// outside them. An animation whose next is not the model's starts again.
// Raises the range error for an animation that is not the model's.
AnimationTick NextTick(const ModelAnimations& model, AnimationTick at, bool loop);

}  // namespace facetwell
