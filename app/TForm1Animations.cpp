// The main window's animation controls: a tool bar beside the object list,
// there while a model with animations is shown. Which animation and tick is
// shown, and how playing moves on, is the AnimationPlayer's (viewer/); here
// only the widgets and the timer, which ticks from the event loop and tells
// the player the time since playing started, so a slow frame skips ahead.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "app/TForm1.h"

namespace facetwell {

namespace {

// As wide as the object list beside it, and wide enough for "animation 12345: 1183 frames".
constexpr int kAnimationListWidth = 153;
constexpr int kSliderWidth = 120;
// The timer asks a little more often than a tick lasts; the player shows
// the tick due by the clock, so a late call loses no time.
constexpr int kTimerMs = 1000 / static_cast<int>(kTicksPerSecond) / 2;

}  // namespace

void TForm1::CreateAnimationControls() {
  animationBar = addToolBar(QStringLiteral("Animation"));
  animationBar->setObjectName(QStringLiteral("animationBar"));
  animationBar->setMovable(false);
  animationBar->setFloatable(false);
  animationBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

  animationList = new QComboBox(animationBar);
  animationList->setObjectName(QStringLiteral("animationList"));
  animationList->setFixedWidth(kAnimationListWidth);
  animationList->setToolTip(QStringLiteral("The model's animations"));
  animationBar->addWidget(animationList);

  playAction = animationBar->addAction(QStringLiteral("Play"));
  playAction->setShortcut(QKeySequence(Qt::Key_Space));
  playAction->setToolTip(QStringLiteral("Play or pause the animation (Space)"));
  stepBackAction = animationBar->addAction(QStringLiteral("<"));
  stepBackAction->setShortcut(QKeySequence(Qt::Key_Comma));
  stepBackAction->setToolTip(QStringLiteral("One frame back (,)"));
  stepForwardAction = animationBar->addAction(QStringLiteral(">"));
  stepForwardAction->setShortcut(QKeySequence(Qt::Key_Period));
  stepForwardAction->setToolTip(QStringLiteral("One frame on (.)"));

  frameSlider = new QSlider(Qt::Horizontal, animationBar);
  frameSlider->setObjectName(QStringLiteral("frameSlider"));
  frameSlider->setFixedWidth(kSliderWidth);
  frameSlider->setToolTip(QStringLiteral("The frame of the animation shown"));
  animationBar->addWidget(frameSlider);
  frameLabel = new QLabel(animationBar);
  frameLabel->setObjectName(QStringLiteral("frameLabel"));
  animationBar->addWidget(frameLabel);
  loopBox = new QCheckBox(QStringLiteral("Loop this animation"), animationBar);
  loopBox->setObjectName(QStringLiteral("loopBox"));
  animationBar->addWidget(loopBox);
  animationBar->hide();
  // The keys work wherever the focus is in the window, not only on the bar.
  for (QAction* action : {playAction, stepBackAction, stepForwardAction}) {
    addAction(action);
    action->setEnabled(false);
  }

  playTimer = new QTimer(this);
  playTimer->setTimerType(Qt::PreciseTimer);
  playTimer->setInterval(kTimerMs);

  connect(animationList, &QComboBox::activated, this,
          [this] { Guard([this] { AnimationListChange(); }); });
  connect(playAction, &QAction::triggered, this, [this] { Guard([this] { PlayClick(); }); });
  connect(stepBackAction, &QAction::triggered, this, [this] { Guard([this] { StepFrame(-1); }); });
  connect(stepForwardAction, &QAction::triggered, this,
          [this] { Guard([this] { StepFrame(1); }); });
  connect(frameSlider, &QSlider::valueChanged, this,
          [this] { Guard([this] { FrameSliderChange(); }); });
  connect(loopBox, &QCheckBox::clicked, this, [this] { Guard([this] { LoopClick(); }); });
  connect(playTimer, &QTimer::timeout, this, [this] { AdvanceAnimation(playClock_.elapsed()); });
}

void TForm1::AnimationListChange() {
  AnimationPlayer& player = form_.Animations();
  const int chosen = animationList->currentIndex();
  if (player.Empty() || chosen < 0) return;
  const bool playing = player.Playing();
  player.Choose(static_cast<size_t>(chosen));
  if (playing) {
    player.Play();
    playClock_.start();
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
  playClock_.start();
}

void TForm1::FrameSliderChange() {
  AnimationPlayer& player = form_.Animations();
  if (player.Empty()) return;
  player.Seek(frameSlider->value());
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

void TForm1::LoopClick() { form_.Animations().SetLoop(loopBox->isChecked()); }

void TForm1::AdvanceAnimation(int64_t elapsedMs) {
  Guard([&] {
    if (form_.Animations().Advance(elapsedMs)) form_.ShowAnimationFrame();
  });
}

void TForm1::UpdateAnimationControls() {
  const AnimationPlayer& player = form_.Animations();
  const bool shown = form_.ObjectShown() && !player.Empty();
  if (shown == animationBar->isHidden()) animationBar->setVisible(shown);
  for (QAction* action : {playAction, stepBackAction, stepForwardAction}) {
    action->setEnabled(shown);
  }
  if (!shown || !player.Playing()) playTimer->stop();
  if (!shown) {
    if (animationList->count() > 0) {
      const QSignalBlocker blocker(animationList);
      animationList->clear();
    }
    return;
  }
  if (player.Playing() && !playTimer->isActive()) playTimer->start();
  if (listedAnimations_ != player.Serial() || animationList->count() == 0) {
    const QSignalBlocker blocker(animationList);
    animationList->clear();
    for (const std::string& item : player.Items()) {
      animationList->addItem(QString::fromStdString(item));
    }
    listedAnimations_ = player.Serial();
  }
  const Animation& animation = player.ChosenAnimation();
  const AnimationRecord& r = animation.record;
  {
    const QSignalBlocker blocker(animationList);
    animationList->setCurrentIndex(static_cast<int>(player.Chosen()));
  }
  {
    const QSignalBlocker blocker(frameSlider);
    frameSlider->setRange(r.firstTick, std::max<int>(r.firstTick, r.lastTick));
    frameSlider->setValue(player.At().tick);
    frameSlider->setEnabled(!animation.damage);
  }
  frameLabel->setText(QStringLiteral("frame %1").arg(player.At().tick));
  playAction->setText(player.Playing() ? QStringLiteral("Pause") : QStringLiteral("Play"));
  if (loopBox->isChecked() != player.Loop()) {
    const QSignalBlocker blocker(loopBox);
    loopBox->setChecked(player.Loop());
  }
}

}  // namespace facetwell
