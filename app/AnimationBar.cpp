/*
 * Builds the animation tool bar and keeps its widgets equal to a player's state. A choice leaves
 * as one of the bar's signals, and state comes back only through Follow, which writes the list,
 * slider and loop box with their signals blocked so that showing a state is not reported as a
 * choice. Follow starts and stops the timer but leaves playClock_ alone, so StartClock must be
 * called when playing starts for the time in due to count from there.
 */
#include "app/AnimationBar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "app/ComboPopup.h"
#include "viewer/AnimationPlayer.h"

namespace facetwell {

namespace {

// As wide as the object list beside it, and wide enough for "animation 12345: 1183 frames".
constexpr int kAnimationListWidth = 153;
constexpr int kSliderWidth = 120;
// The timer asks a little more often than a tick lasts; the player shows
// the tick due by the clock, so a late call loses no time.
constexpr int kTimerMs = 1000 / static_cast<int>(kTicksPerSecond) / 2;

}  // namespace

AnimationBar::AnimationBar(QMainWindow& window) {
  animationBar = window.addToolBar(QStringLiteral("Animation"));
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
    window.addAction(action);
    // Being actions of the window too, the keys would fire even with the bar hidden, so they stay
    // disabled until Follow finds animations.
    action->setEnabled(false);
  }

  playTimer = new QTimer(this);
  playTimer->setTimerType(Qt::PreciseTimer);
  playTimer->setInterval(kTimerMs);

  // QComboBox sends activated only when the user picks an entry, even the one already current.
  connect(animationList, &QComboBox::activated, this, &AnimationBar::animationChosen);
  connect(playAction, &QAction::triggered, this, &AnimationBar::playChosen);
  connect(stepBackAction, &QAction::triggered, this, [this] { emit stepChosen(-1); });
  connect(stepForwardAction, &QAction::triggered, this, [this] { emit stepChosen(1); });
  // Unlike activated and clicked, valueChanged is also sent when code moves the slider; Follow has
  // to block it.
  connect(frameSlider, &QSlider::valueChanged, this, &AnimationBar::frameChosen);
  connect(loopBox, &QCheckBox::clicked, this, &AnimationBar::loopToggled);
  connect(playTimer, &QTimer::timeout, this, [this] { emit due(playClock_.elapsed()); });
}

void AnimationBar::StartClock() { playClock_.start(); }

void AnimationBar::Follow(const AnimationPlayer* player) {
  const bool shown = player != nullptr && !player->Empty();
  // isHidden tells the bar's own flag, where isVisible would also be false while the window itself
  // is not shown. The two values are equal just when the bar has to change: shown and still
  // hidden, or the reverse.
  if (shown == animationBar->isHidden()) animationBar->setVisible(shown);
  for (QAction* action : {playAction, stepBackAction, stepForwardAction}) {
    action->setEnabled(shown);
  }
  // Stops before the early return below, so a bar without animations sends no more due signals.
  if (!shown || !player->Playing()) playTimer->stop();
  if (!shown) {
    if (animationList->count() > 0) {
      const QSignalBlocker blocker(animationList);
      animationList->clear();
    }
    return;
  }
  // Starting a running timer begins its interval again, so calls closer together than kTimerMs
  // would keep it from firing.
  if (player->Playing() && !playTimer->isActive()) playTimer->start();
  // The list is refilled only for another serial or after it was emptied, since clearing it on
  // each tick would disturb a user who has it open.
  if (listed_ != player->Serial() || animationList->count() == 0) {
    const QSignalBlocker blocker(animationList);
    animationList->clear();
    for (const std::string& item : player->Items()) {
      animationList->addItem(QString::fromStdString(item));
    }
    FitPopupToEntries(*animationList);
    listed_ = player->Serial();
  }
  const Animation& animation = player->ChosenAnimation();
  const AnimationRecord& r = animation.record;
  {
    const QSignalBlocker blocker(animationList);
    animationList->setCurrentIndex(static_cast<int>(player->Chosen()));
  }
  {
    // Covers both calls below: setRange can move the value into the new range and would send
    // valueChanged just as setValue does.
    const QSignalBlocker blocker(frameSlider);
    // The range goes first because setValue clamps to it. A last tick below the first gives a
    // single position: 10 and 9 become 10 to 10.
    frameSlider->setRange(r.firstTick, std::max<int>(r.firstTick, r.lastTick));
    frameSlider->setValue(player->At().tick);
    frameSlider->setEnabled(!animation.damage);
  }
  frameLabel->setText(QStringLiteral("frame %1").arg(player->At().tick));
  playAction->setText(player->Playing() ? QStringLiteral("Pause") : QStringLiteral("Play"));
  if (loopBox->isChecked() != player->Loop()) {
    const QSignalBlocker blocker(loopBox);
    loopBox->setChecked(player->Loop());
  }
}

}  // namespace facetwell
