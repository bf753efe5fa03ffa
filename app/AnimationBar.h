// The animation controls: a tool bar of their own beside the object list,
// there only while a model with animations is shown. The list ("animation A:
// F frames", "animation A: damaged"), "Play"/"Pause" (Space), "<" (,) and ">"
// (.), the frame slider with the tick's number ("frame T") and "Loop this
// animation", and the play timer. Which animation and tick is shown, and how
// playing moves on, is the AnimationPlayer's (viewer/); the bar shows the
// player's state and reports each choice. The timer ticks from the event
// loop a little more often than a tick lasts and reports the time since
// playing started, so a slow frame skips ahead rather than losing time.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <cstdint>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMainWindow;
class QSlider;
class QTimer;
class QToolBar;

namespace facetwell {

class AnimationPlayer;

class AnimationBar : public QObject {
  Q_OBJECT

 public:
  // The bar among `window`'s tool bars, hidden; its keys work wherever the
  // focus is in the window.
  explicit AnimationBar(QMainWindow& window);

  // The bar follows `player`: its animations, the one chosen, its ticks and
  // whether it plays, the timer running only while it plays. Null, or a
  // player without animations: hidden and empty, the keys disabled.
  void Follow(const AnimationPlayer* player);
  // Playing starts, or starts again: the time reported counts from now.
  void StartClock();

  // The test kit's way to the widgets and the timer (tests/support/WindowWidgets.h).
  struct TestAccess;

 signals:
  void animationChosen(int index);  // from the list
  void playChosen();                // "Play"/"Pause"
  void stepChosen(int direction);   // "<" (-1) and ">" (1)
  void frameChosen(int tick);       // the slider moved
  void loopToggled(bool on);        // "Loop this animation"
  // The timer's tick: `elapsedMs` since playing started.
  void due(int64_t elapsedMs);

 private:
  QToolBar* animationBar = nullptr;
  QComboBox* animationList = nullptr;
  QAction* playAction = nullptr;         // "Play" / "Pause", Space
  QAction* stepBackAction = nullptr;     // "<", comma
  QAction* stepForwardAction = nullptr;  // ">", period
  QSlider* frameSlider = nullptr;
  QLabel* frameLabel = nullptr;  // "frame T"
  QCheckBox* loopBox = nullptr;  // "Loop this animation"
  QTimer* playTimer = nullptr;
  QElapsedTimer playClock_;
  uint64_t listed_ = 0;  // the player's serial the list shows
};

}  // namespace facetwell
