// Playing a model's animations, without any widget or clock of its own: the
// animation chosen, the tick shown, and how playing moves on. The window
// feeds it the time since playing started; a late call skips the ticks it
// missed rather than slowing the animation down. After the last tick of an
// animation it goes on to the animation and tick the file names as next
// (NextTick), or back to the first tick when looping the one chosen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/Animations.h"
#include "mesh/ModelPose.h"

namespace facetwell {

// The level's pace: ticks per second.
inline constexpr int64_t kTicksPerSecond = 30;

// The list's line of an animation: "animation A: F frames" (F its ticks,
// first to last), or "animation A: damaged".
std::string AnimationItem(const Animation& animation);
// The line of an animation's record: "animation A: frames S-E, rate R, next N at F".
std::string AnimationRecordLine(const Animation& animation);

class AnimationPlayer {
 public:
  // Takes `model`'s animations: its first chosen at its first tick, paused,
  // not looping. No animations leave the player empty.
  void Load(ModelAnimations model);
  // Forgets the animations and stops playing.
  void Clear();
  bool Empty() const { return model_.animations.empty(); }
  // Counts the Load and Clear calls: a list of the animations made at
  // another count is out of date.
  uint64_t Serial() const { return serial_; }
  const ModelAnimations& Model() const { return model_; }
  std::vector<std::string> Items() const;

  // The chosen animation, by its place in Model().animations.
  size_t Chosen() const { return chosen_; }
  const Animation& ChosenAnimation() const { return model_.animations[chosen_]; }
  // The tick shown, of the chosen animation.
  AnimationTick At() const { return at_; }

  // Chooses the animation at `position` (clamped to the list), at its first tick.
  void Choose(size_t position);
  // Shows `tick` of the chosen animation, brought within its ticks.
  void Seek(int32_t tick);
  // One tick on, as playing moves (into the next animation after the last
  // tick), or one back within the chosen animation; both pause playing.
  void StepForward();
  void StepBack();

  void SetLoop(bool loop) { loop_ = loop; }
  bool Loop() const { return loop_; }

  // Starts playing from the tick shown; the clock counts from 0 now.
  void Play();
  void Pause() { playing_ = false; }
  bool Playing() const { return playing_; }
  // The clock reads `elapsedMs` since Play: moves on by every tick due since
  // the last call, but stops playing on reaching a damaged animation. Gives
  // whether the tick shown changed.
  bool Advance(int64_t elapsedMs);

 private:
  // Moves to `next`, choosing its animation.
  void MoveTo(AnimationTick next);

  ModelAnimations model_;
  size_t chosen_ = 0;
  AnimationTick at_;
  bool loop_ = false;
  bool playing_ = false;
  int64_t ticksPlayed_ = 0;  // ticks moved on since Play
  uint64_t serial_ = 0;
};

}  // namespace facetwell
