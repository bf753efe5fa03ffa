// The main window's answers to the animation bar. Which animation and tick
// is shown, and how playing moves on, is the AnimationPlayer's (viewer/); the
// bar shows the player's state after each handler.
#include "app/AnimationBar.h"
#include "app/TForm1.h"

namespace facetwell {

void TForm1::ConnectAnimationBar() {
  AnimationBar* const bar = animationBar_.get();
  connect(bar, &AnimationBar::animationChosen, this,
          [this](int index) { Guard([this, index] { AnimationListChange(index); }); });
  connect(bar, &AnimationBar::playChosen, this, [this] { Guard([this] { PlayClick(); }); });
  connect(bar, &AnimationBar::stepChosen, this,
          [this](int direction) { Guard([this, direction] { StepFrame(direction); }); });
  connect(bar, &AnimationBar::frameChosen, this,
          [this](int tick) { Guard([this, tick] { FrameSliderChange(tick); }); });
  connect(bar, &AnimationBar::loopToggled, this,
          [this](bool on) { Guard([this, on] { LoopClick(on); }); });
  // AdvanceAnimation runs through the guard itself.
  connect(bar, &AnimationBar::due, this, &TForm1::AdvanceAnimation);
}

void TForm1::AnimationListChange(int chosen) {
  AnimationPlayer& player = form_.Animations();
  if (player.Empty() || chosen < 0) return;
  const bool playing = player.Playing();
  player.Choose(static_cast<size_t>(chosen));
  if (playing) {
    player.Play();
    animationBar_->StartClock();
  }
  form_.ShowAnimationFrame();
}

void TForm1::PlayClick() {
  AnimationPlayer& player = form_.Animations();
  if (player.Empty()) return;
  if (player.Playing()) {
    player.Pause();
    return;
  }
  // A damaged animation plays nothing: its message, and the rest pose stays.
  if (player.ChosenAnimation().damage) {
    form_.ShowAnimationFrame();
    return;
  }
  player.Play();
  animationBar_->StartClock();
}

void TForm1::FrameSliderChange(int tick) {
  AnimationPlayer& player = form_.Animations();
  if (player.Empty()) return;
  player.Seek(tick);
  form_.ShowAnimationFrame();
}

void TForm1::StepFrame(int direction) {
  AnimationPlayer& player = form_.Animations();
  if (player.Empty()) return;
  if (direction > 0) {
    player.StepForward();
  } else {
    player.StepBack();
  }
  form_.ShowAnimationFrame();
}

void TForm1::LoopClick(bool on) { form_.Animations().SetLoop(on); }

void TForm1::AdvanceAnimation(int64_t elapsedMs) {
  Guard([&] {
    if (form_.Animations().Advance(elapsedMs)) form_.ShowAnimationFrame();
  });
}

void TForm1::UpdateAnimationControls() {
  animationBar_->Follow(form_.ObjectShown() ? &form_.Animations() : nullptr);
}

}  // namespace facetwell
