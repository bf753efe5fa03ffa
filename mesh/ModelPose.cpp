/*
 * Works out the pose of an animated model at a tick, and the tick that follows it. A pose comes
 * straight from a keyframe when the tick falls on one; otherwise the two neighbouring keyframes
 * are blended, root offsets along a line and part rotations through quaternions. Both entry points
 * look the animation up first and raise a range error when the model lacks it.
 */
#include "mesh/ModelPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Errors.h"

namespace facetwell {

namespace {

// The product a * b turns by b first and then by a, so the order of the arguments matters.
Quaternion Multiply(const Quaternion& a, const Quaternion& b) {
  return {
      a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
      a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

// A quaternion holds half the angle: a quarter turn gives pi / 4, not pi / 2.
double HalfRadians(int32_t units) { return units * (std::numbers::pi / kAngleUnitsPerTurn); }

const Animation& AnimationOf(const ModelAnimations& model, int32_t index) {
  const Animation* animation = model.Find(index);
  if (animation != nullptr) return *animation;
  // Handled first because the message below reads the front and back of the list.
  if (model.animations.empty()) {
    throw RangeError(
        Cat(model.fileName, ": ", model.name, " has no animations, so no animation ", index));
  }
  throw RangeError(Cat(model.fileName, ": ", model.name, " has no animation ", index,
                       "; its animations are ", model.animations.front().index, " to ",
                       model.animations.back().index));
}

}  // namespace

Quaternion QuaternionOfAngles(const std::array<int32_t, 3>& angles) {
  const double x = HalfRadians(angles[0]);
  const double y = HalfRadians(angles[1]);
  const double z = HalfRadians(angles[2]);
  const Quaternion qx{std::cos(x), std::sin(x), 0, 0};
  const Quaternion qy{std::cos(y), 0, std::sin(y), 0};
  const Quaternion qz{std::cos(z), 0, 0, std::sin(z)};
  // Applies the z turn first, then x, then y.
  return Multiply(Multiply(qy, qx), qz);
}

Quaternion Slerp(const Quaternion& a, Quaternion b, double t) {
  double dot = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  if (dot < 0) {
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    b = {-b.w, -b.x, -b.y, -b.z};
    dot = -dot;
  }
  double wa = 1 - t;
  double wb = t;
  // Nearly the same rotation: the straight line is as good and divides by no small sine.
  if (dot < 0.9995) {
    const double theta = std::acos(std::min(dot, 1.0));
    const double sine = std::sin(theta);
    // For rotations 90 degrees apart theta is 45 degrees, so t = 0.5 weighs each by sin 22.5 / sin
    // 45, about 0.541.
    wa = std::sin((1 - t) * theta) / sine;
    wb = std::sin(t * theta) / sine;
  }
  Quaternion q{wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z};
  // The straight-line weights give a result slightly shorter than 1, and RotationMatrix needs unit
  // length.
  const double length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  return {q.w / length, q.x / length, q.y / length, q.z / length};
}

PartMatrix RotationMatrix(const Quaternion& q) {
  const double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const double wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  return {{{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy), 0},
           {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx), 0},
           {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy), 0}}};
}

std::optional<ObjectPose> PoseAt(const ModelAnimations& model, AnimationTick at) {
  const Animation& animation = AnimationOf(model, at.animation);
  const AnimationRecord& r = animation.record;
  if (!animation.HasTick(at.tick)) {
    throw RangeError(Cat(model.fileName, ": ", model.name, ", animation ", at.animation, ": tick ",
                         at.tick, " lies outside its ticks ", r.firstTick, " to ", r.lastTick));
  }
  // Comes after the tick check, so a tick out of range raises an error even for a damaged
  // animation.
  if (animation.damage) return std::nullopt;
  // With first tick 10 and rate 4, tick 17 gives k = 1 and step = 3, so t = 0.75 between keyframes
  // 1 and 2.
  const int64_t k = (at.tick - r.firstTick) / r.rate;
  const int64_t step = (at.tick - r.firstTick) % r.rate;
  const Keyframe from = model.KeyframeOf(animation, k);
  ObjectPose pose;
  pose.angles = from.angles;
  pose.rotations.reserve(from.angles.size());
  if (step == 0) {
    // Exactly a keyframe: its rotations as the rest pose is turned.
    for (size_t axis = 0; axis < 3; ++axis) pose.rootOffset[axis] = from.rootOffset[axis];
    for (const auto& angles : from.angles) pose.rotations.push_back(PoseMatrix({}, angles));
    return pose;
  }
  // Read only between keyframes, so a tick exactly on the last one asks for none after it.
  const Keyframe to = model.KeyframeOf(animation, k + 1);
  const double t = static_cast<double>(step) / r.rate;
  for (size_t axis = 0; axis < 3; ++axis) {
    pose.rootOffset[axis] =
        from.rootOffset[axis] + t * (to.rootOffset[axis] - from.rootOffset[axis]);
  }
  for (size_t part = 0; part < from.angles.size(); ++part) {
    // Pairs the parts by index, so both keyframes must hold the same number of angles.
    pose.rotations.push_back(RotationMatrix(
        Slerp(QuaternionOfAngles(from.angles[part]), QuaternionOfAngles(to.angles[part]), t)));
  }
  return pose;
}

AnimationTick NextTick(const ModelAnimations& model, AnimationTick at, bool loop) {
  const Animation& animation = AnimationOf(model, at.animation);
  const AnimationRecord& r = animation.record;
  if (at.tick < r.firstTick) return {at.animation, r.firstTick};
  if (at.tick < r.lastTick) return {at.animation, at.tick + 1};
  // When looping, or when the following animation is not found, the current one restarts at its
  // first tick.
  const Animation* next = loop ? nullptr : model.Find(r.next);
  if (next == nullptr) return {at.animation, r.firstTick};
  const int32_t first = next->record.firstTick;
  // std::clamp needs its bounds in order: a record with ticks 20 to 19 is treated as 20 to 20.
  const int32_t last = std::max<int32_t>(first, next->record.lastTick);
  return {next->index, std::clamp<int32_t>(r.nextTick, first, last)};
}

}  // namespace facetwell
