// The main window's viewing commands: the drawing area's drags, wheel and
// keys (and flying through the whole level), "Fit", "Fit each mesh",
// stepping to the next or previous level of the folder, and the browser and
// textures windows.
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include "app/BrowserWindow.h"
#include "app/MainMenus.h"
#include "app/ObjectChooser.h"
#include "app/TForm1.h"
#include "app/TexturesWindow.h"
#include "app/ViewControls.h"
#include "base/Errors.h"
#include "level/LevelFolder.h"
#include "render/ViewMode.h"

namespace facetwell {

void TForm1::ConnectDrawingArea() {
  connect(Shape1, &DrawingArea::dragged, this,
          [this](QPoint movement) { Guard([&] { Shape1Drag(movement); }); });
  connect(Shape1, &DrawingArea::wheelTurned, this,
          [this](int steps) { Guard([&] { Shape1Wheel(steps); }); });
  connect(Shape1, &DrawingArea::panned, this,
          [this](QPoint movement) { Guard([&] { Shape1Pan(movement); }); });
  connect(Shape1, &DrawingArea::zoomWheelTurned, this,
          [this](int steps) { Guard([&] { Shape1ZoomWheel(steps); }); });
  connect(Shape1, &DrawingArea::devicePixelRatioChanged, this,
          [this] { Guard([this] { form_.RedrawQuietly(); }); });
  // Flying: the keys over the drawing area, and a timer at the screen's pace.
  flightTimer_ = new QTimer(this);
  flightTimer_->setObjectName(QStringLiteral("flightTimer"));
  connect(flightTimer_, &QTimer::timeout, this, [this] { Guard([this] { FlightTick(); }); });
  Shape1->installEventFilter(this);
  // The arrow keys turn as a drag of 5 pixels would, 5 degrees; + and - act as the wheel.
  connect(Shape1, &DrawingArea::turnKey, this,
          [this](QPoint degrees) { Guard([&] { Shape1Drag(degrees); }); });
  connect(Shape1, &DrawingArea::zoomKey, this,
          [this](int steps) { Guard([&] { Shape1Wheel(steps); }); });
  connect(Shape1, &DrawingArea::homeKey, this, [this] { Guard([this] { form_.GoHome(); }); });
}

// Keeps flightKeys_ equal to the flying keys now held and starts the timer for the first of them.
// The result says whether the key is one of the eight, even if nothing changed. Any event that is
// not a KeyPress counts as a release, so only key presses and releases belong here.
bool TForm1::FlightKey(QKeyEvent* event) {
  static const QSet<int> kKeys = {Qt::Key_W,    Qt::Key_A,     Qt::Key_S,  Qt::Key_D,
                                  Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
  if (!kKeys.contains(event->key())) return false;
  // A held key repeats, and a repeated release would take it out of the set while the finger is
  // still on it.
  if (event->isAutoRepeat()) return true;
  if (event->type() == QEvent::KeyPress) {
    flightKeys_.insert(event->key());
  } else {
    flightKeys_.remove(event->key());
  }
  // Only an idle timer is started: doing it again for a second key would reset the clock and lose
  // the time since the last tick. Releasing the last key does not stop the timer; the next
  // FlightTick does.
  if (!flightKeys_.isEmpty() && !flightTimer_->isActive()) {
    const qreal rate = screen() != nullptr ? screen()->refreshRate() : 60.0;
    // At 60 Hz this gives 1000 / 60, cut to 16 ms. The inner bound avoids dividing by zero, the
    // outer one an interval of 0 at rates above 1000.
    flightTimer_->start(std::max(1, static_cast<int>(1000 / std::max<qreal>(rate, 1.0))));
    flightClock_.start();
  }
  return true;
}

// Moves by speed times the time really elapsed, so late or uneven ticks do not change the pace: at
// a speed of 1000, a tick after 20 ms moves 20.
void TForm1::FlightTick() {
  // Leaving the flying modes also ends the flight. The keys are forgotten then, so one still held
  // has to be pressed again.
  if (flightKeys_.isEmpty() || !form_.Flying()) {
    flightTimer_->stop();
    flightKeys_.clear();
    return;
  }
  // The clock restarts on every tick that gets here, even if opposite keys cancel out; otherwise
  // the waiting time would come out as one jump later.
  const double seconds = static_cast<double>(flightClock_.restart()) / 1000.0;
  // Two keys for one direction count once: W with Up gives 1, W with S gives 0.
  auto held = [&](int a, int b) { return flightKeys_.contains(a) || flightKeys_.contains(b); };
  const double forward =
      (held(Qt::Key_W, Qt::Key_Up) ? 1 : 0) - (held(Qt::Key_S, Qt::Key_Down) ? 1 : 0);
  const double right =
      (held(Qt::Key_D, Qt::Key_Right) ? 1 : 0) - (held(Qt::Key_A, Qt::Key_Left) ? 1 : 0);
  if (forward != 0 || right != 0) {
    // The speed follows the level's size (MainForm::FlightSpeed).
    const double speed = form_.FlightSpeed();
    form_.Fly(forward * speed * seconds, right * speed * seconds, 0);
  }
}

void TForm1::FitClick() {
  // The whole level's 3D modes fly; its three sides are framed as anything else.
  if (form_.Flying() && UsesViewControls(ViewMode())) {
    form_.FrameLevel();
    return;
  }
  if (!form_.AnythingShown()) return;
  if (!viewControls_->Enabled()) return;
  if (form_.ApplyFit()) form_.DrawCurrentView();
}

void TForm1::FitEachMeshClick(bool on) {
  form_.SetFitEachMesh(on);
  if (!on || !form_.AnythingShown()) return;
  form_.ApplyFit();
  form_.DrawCurrentView();
}

// Steps from levelCursor_, which OpenLevelFile moves before it opens anything, so a level that
// failed still counts as the current place. With A open and B and C, the last two, both failing,
// Next ends at C and reports the last level, then both skipped names; Previous would then try B.
void TForm1::OpenNeighbourLevel(int direction) {
  if (levelCursor_.isEmpty()) return;
  // A level that fails to open is passed over on the way to the next one; the
  // status bar names it with what was wrong.
  QStringList skipped;
  auto report = [&](const QString& outcome) {
    QStringList parts;
    if (!outcome.isEmpty()) parts.append(outcome);
    parts.append(skipped);
    statusBar()->showMessage(parts.join(QStringLiteral("; ")));
  };
  QString cursor = levelCursor_;
  for (;;) {
    const std::optional<std::string> next = NeighbourLevel(cursor.toStdString(), direction);
    if (!next) {
      report(direction > 0 ? QStringLiteral("This is the last level of the folder")
                           : QStringLiteral("This is the first level of the folder"));
      return;
    }
    cursor = QString::fromStdString(*next);
    // OpenLevelFile clears the status bar, so the report has to come after it. Only a RunError
    // passes a level over; any other exception leaves the loop.
    try {
      OpenLevelFile(cursor);
      report({});
      return;
    } catch (const RunError& error) {
      skipped.append(QStringLiteral("Skipped %1: %2")
                         .arg(QFileInfo(cursor).fileName(), QString::fromStdString(error.what())));
    }
  }
}

void TForm1::BrowserClick() {
  if (browser_ == nullptr) {
    browser_ = new BrowserWindow(*this, form_, ViewMode());
    connect(viewControls_.get(), &ViewControls::viewModeChanged, browser_,
            [this] { browser_->SetViewMode(ViewMode()); });
    // A cell chosen in the browser is shown fitted, whatever "Fit each mesh" says.
    connect(browser_, &BrowserWindow::meshChosen, this, [this](int index) {
      if (!ComboBox1->isEnabled() || index < 0 || index >= ComboBox1->count()) return;
      ComboBox1->setCurrentIndex(index);
      Guard([this] { form_.ShowSelectedMesh(Framing::kFit); });
    });
    connect(browser_, &BrowserWindow::objectChosen, this, &TForm1::ChooseObject);
  }
  browser_->ShowBeside();
}

// Unlike a choice in the browser, this goes through ComboBox1Change and asks for no framing of its
// own.
void TForm1::ChooseMesh(int index) {
  if (!ComboBox1->isEnabled() || index < 0 || index >= ComboBox1->count()) return;
  ComboBox1->setCurrentIndex(index);
  Guard([this] { ComboBox1Change(); });
}

void TForm1::ChooseObject(int index) {
  if (!objectChooser_->Select(index)) return;
  Guard([this] { ObjectListChange(); });
}

// Both pointers stay null until their window is first opened.
void TForm1::FollowInBrowser() {
  if (browser_ != nullptr) browser_->FollowLevel();
  if (textures_ != nullptr) textures_->FollowLevel();
}

void TForm1::ShowTextures() {
  if (textures_ == nullptr) {
    // The window gets Guard as a function for its own reading of levels. ChooseMesh and
    // ChooseObject guard themselves, so the two connections below need no wrapper.
    textures_ = new TexturesWindow(
        form_, [this](const std::function<void()>& handler) { Guard(handler); }, this);
    connect(textures_, &TexturesWindow::meshChosen, this, [this](int index) { ChooseMesh(index); });
    connect(textures_, &TexturesWindow::objectChosen, this,
            [this](int index) { ChooseObject(index); });
  }
  textures_->ShowRaised();
}

void TForm1::UpdateLevelActions() { menus_->SetLevelStepsEnabled(!levelCursor_.isEmpty()); }

}  // namespace facetwell
