/*
 * Moves a position, an animation and a tick in it, through a loaded set of animations. Play sets
 * the tick count back to 0; Advance turns the clock's total into ticks due and moves on by the
 * difference, one NextTick at a time through MoveTo, which changes chosen_ and at_ together.
 * Callers check Empty() before using ChosenAnimation(), which indexes the list unchecked.
 */
#include "viewer/AnimationPlayer.h"

#include <algorithm>

#include "base/Errors.h"

namespace facetwell {

namespace {

// A call after a long stall (the machine slept) moves on by at most this
// many ticks: the picture is as good a guess, and the chain is not walked
// for hours of ticks.
constexpr int64_t kMostTicksPerCall = 60 * kTicksPerSecond;

}  // namespace

std::string AnimationItem(const Animation& animation) {
  if (animation.damage) return Cat("animation ", animation.index, ": damaged");
  const AnimationRecord& r = animation.record;
  // Both ends count: ticks 0 to 29 are 30 frames.
  return Cat("animation ", animation.index, ": ", r.lastTick - r.firstTick + 1, " frames");
}

std::string AnimationRecordLine(const Animation& animation) {
  const AnimationRecord& r = animation.record;
  return Cat("animation ", animation.index, ": frames ", r.firstTick, "-", r.lastTick, ", rate ",
             int{r.rate}, ", next ", r.next, " at ", r.nextTick);
}

void AnimationPlayer::Load(ModelAnimations model) {
  Clear();
  model_ = std::move(model);
  if (!Empty()) Choose(0);
}

void AnimationPlayer::Clear() {
  model_ = ModelAnimations{};
  chosen_ = 0;
  at_ = {};
  loop_ = false;
  playing_ = false;
  ticksPlayed_ = 0;
  // Load calls Clear, so a load also counts once here.
  ++serial_;
}

std::vector<std::string> AnimationPlayer::Items() const {
  std::vector<std::string> items;
  items.reserve(model_.animations.size());
  for (const Animation& animation : model_.animations) items.push_back(AnimationItem(animation));
  return items;
}

void AnimationPlayer::Choose(size_t position) {
  if (Empty()) return;
  chosen_ = std::min(position, model_.animations.size() - 1);
  const Animation& animation = ChosenAnimation();
  at_ = {animation.index, animation.record.firstTick};
}

void AnimationPlayer::Seek(int32_t tick) {
  if (Empty()) return;
  const AnimationRecord& r = ChosenAnimation().record;
  // A record whose last tick lies before its first would give std::clamp a reversed range, which
  // is undefined; this makes it a range of one tick.
  const int32_t last = std::max<int32_t>(r.firstTick, r.lastTick);
  at_.tick = std::clamp<int32_t>(tick, r.firstTick, last);
}

void AnimationPlayer::MoveTo(AnimationTick next) {
  if (next.animation != at_.animation) {
    for (size_t i = 0; i < model_.animations.size(); ++i) {
      if (model_.animations[i].index == next.animation) chosen_ = i;
    }
  }
  at_ = next;
}

void AnimationPlayer::StepForward() {
  playing_ = false;
  if (!Empty()) MoveTo(NextTick(model_, at_, loop_));
}

void AnimationPlayer::StepBack() {
  playing_ = false;
  if (!Empty()) Seek(at_.tick - 1);
}

void AnimationPlayer::Play() {
  playing_ = !Empty();
  ticksPlayed_ = 0;
}

bool AnimationPlayer::Advance(int64_t elapsedMs) {
  if (!playing_) return false;
  // Worked out from the total time, so rounding does not add up over calls: 33 ms give 0 ticks, 34
  // ms give 1, 100 ms give 3.
  const int64_t due = std::max<int64_t>(0, elapsedMs) * kTicksPerSecond / 1000;
  const int64_t steps = std::min(due - ticksPlayed_, kMostTicksPerCall);
  // Takes all the ticks due, even when steps was capped, so a stall is not caught up in later
  // calls; a clock that reads less than before does not lower it.
  ticksPlayed_ = std::max(due, ticksPlayed_);
  if (steps <= 0) return false;
  const AnimationTick before = at_;
  for (int64_t i = 0; i < steps; ++i) {
    MoveTo(NextTick(model_, at_, loop_));
    // A damaged animation is not skipped over: playing stops on it.
    if (ChosenAnimation().damage) {
      playing_ = false;
      break;
    }
  }
  // Compares where playing began and ended, so a loop that lands on the same tick gives false and
  // needs no redraw.
  return at_.animation != before.animation || at_.tick != before.tick;
}

}  // namespace facetwell
