/*
 * Turns mouse, wheel and key events into signals and paints the canvas's picture. Movement and
 * wheel turns first gather in the pending members, and ReportInput sends them one kind at a time
 * while framePending_ is false. The canvas's changed handler sets that flag and asks for a paint;
 * paintEvent clears it and queues another report if input is left over. So a receiver that draws
 * in answer to one signal holds back the following ones until its picture has been painted. Keys,
 * clicks and hovering do not wait for this.
 */
#include "app/DrawingArea.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "base/Errors.h"
#include "paint/PictureFile.h"

namespace facetwell {

namespace {

constexpr int kWheelNotch = 120;  // QWheelEvent::angleDelta of one notch
constexpr int kKeyTurn = 5;       // degrees per arrow key
constexpr double kInchesPerMetre = 1 / 0.0254;

}  // namespace

// bounds_ is declared before canvas_ and so is ready should the canvas ask for it while being
// built; keep that order.
DrawingArea::DrawingArea(QWidget* parent)
    : QWidget(parent), canvas_([this] { return bounds_; }, devicePixelRatioF()) {
  // Qt no longer clears the background, so paintEvent has to cover the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);  // hovering names what is under the pointer
  canvas_.SetChangedHandler([this] {
    // Set at once, as update() only schedules the paint: input arriving in between must already be
    // held back.
    framePending_ = true;
    update();
  });
  canvas_.SetRepaintHandler([this] { emit pictureStarted(); });
}

void DrawingArea::SetBounds(const ShapeBounds& bounds) {
  bounds_ = bounds;
  setGeometry(bounds.left, bounds.top, std::max(0, bounds.width), std::max(0, bounds.height));
}

void DrawingArea::SavePicture(const QString& fileName) {
  QImage picture = canvas_.Picture();
  // At a ratio of 1 this is 96 / 0.0254, rounded to 3780 dots per metre; at 2 it is 7559.
  const int dotsPerMetre =
      static_cast<int>(std::lround(96 * picture.devicePixelRatio() * kInchesPerMetre));
  picture.setDotsPerMeterX(dotsPerMetre);
  picture.setDotsPerMeterY(dotsPerMetre);
  if (picture.isNull()) {
    throw FileError(
        Cat("cannot write the picture to ", fileName.toStdString(), ": the drawing area is empty"));
  }
  SavePicturePng(picture, fileName, "the picture to ");
}

// Less than a notch does not count: ReportInput could not send it, and each paint would queue a
// report for nothing.
bool DrawingArea::InputPending() const {
  return !pendingDrag_.isNull() || !pendingPan_.isNull() ||
         std::abs(pendingWheel_) >= kWheelNotch || std::abs(pendingZoomWheel_) >= kWheelNotch;
}

bool DrawingArea::event(QEvent* event) {
  // Moving to another screen can change the ratio; the paint after any other
  // change of it finds it out too (paintEvent).
  if (event->type() == QEvent::ScreenChangeInternal) FollowDevicePixelRatio();
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  if (event->type() == QEvent::DevicePixelRatioChange) FollowDevicePixelRatio();
#endif
  return QWidget::event(event);
}

void DrawingArea::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // Fills whatever the picture does not cover.
  painter.fillRect(rect(), ToQColor(kShapeGrey));
  painter.drawImage(QPoint(0, 0), canvas_.Picture());
  framePending_ = false;
  // Queued, because the change alters the canvas and its signal may set off new drawing, which
  // must not happen while this paint is using the picture.
  if (devicePixelRatioF() != canvas_.DevicePixelRatio()) {
    QMetaObject::invokeMethod(this, &DrawingArea::FollowDevicePixelRatio, Qt::QueuedConnection);
  }
  if (InputPending()) ReportInputLater();
}

void DrawingArea::FollowDevicePixelRatio() {
  const qreal ratio = devicePixelRatioF();
  // Several events can announce the same change; once the canvas has the ratio, further calls end
  // here without a signal.
  if (ratio == canvas_.DevicePixelRatio()) return;
  // Comes before the signal, so that receivers draw at the new ratio.
  canvas_.SetDevicePixelRatio(ratio);
  emit devicePixelRatioChanged();
}

void DrawingArea::mousePressEvent(QMouseEvent* event) {
  const bool left = event->button() == Qt::LeftButton;
  if (!left && event->button() != Qt::MiddleButton) return QWidget::mousePressEvent(event);
  // Shift chooses at the press whether a left-button drag turns or pans.
  panning_ = !left || (event->modifiers() & Qt::ShiftModifier);
  // After a press exactly one of the two is set. A click needs dragging_, so Shift-clicks and
  // middle clicks send none.
  dragging_ = !panning_;
  lastPosition_ = event->position().toPoint();
  pressPosition_ = lastPosition_;
  event->accept();
}

void DrawingArea::mouseMoveEvent(QMouseEvent* event) {
  const Qt::MouseButtons held = event->buttons() & (Qt::LeftButton | Qt::MiddleButton);
  // A move without a button ends a drag whose release never arrived. With a button held but no
  // drag begun here, nothing is reported.
  if ((!dragging_ && !panning_) || !held) {
    dragging_ = panning_ = false;
    if (!held) emit pointedAt(PixelAt(event->position()));
    return QWidget::mouseMoveEvent(event);
  }
  const QPoint position = event->position().toPoint();
  (panning_ ? pendingPan_ : pendingDrag_) += position - lastPosition_;
  lastPosition_ = position;
  event->accept();
  ReportInput();
}

void DrawingArea::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton) {
    return QWidget::mouseReleaseEvent(event);
  }
  // What moved up to here is reported as the drag goes on: at once, or after
  // the picture waiting to be shown.
  const QPoint movement = event->position().toPoint() - lastPosition_;
  if (dragging_) pendingDrag_ += movement;
  if (panning_) pendingPan_ += movement;
  // Read before the flags are cleared. With a start distance of 10, a release 6 right and 3 down
  // of the press measures 9 and is a click.
  const bool click = dragging_ && (event->position().toPoint() - pressPosition_).manhattanLength() <
                                      QApplication::startDragDistance();
  dragging_ = panning_ = false;
  event->accept();
  ReportInput();
  if (click) emit clicked(PixelAt(event->position()));
}

// Qt sends this in place of the second press, so dragging_ stays false and the release after it
// gives no second click.
void DrawingArea::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  event->accept();
  emit doubleClicked(PixelAt(event->position()));
}

void DrawingArea::leaveEvent(QEvent* event) {
  emit pointerLeft();
  QWidget::leaveEvent(event);
}

// At a ratio of 1.5, x = 10.5 gives 15.75 and so pixel 15. Rounding down rather than towards zero
// keeps a point just left of the area at -1 instead of pixel 0.
QPoint DrawingArea::PixelAt(QPointF position) const {
  const qreal ratio = devicePixelRatioF();
  return {static_cast<int>(std::floor(position.x() * ratio)),
          static_cast<int>(std::floor(position.y() * ratio))};
}

void DrawingArea::wheelEvent(QWheelEvent* event) {
  // Fine wheels send parts of a notch, which add up: four turns of 30 make one. Opposite turns
  // cancel out.
  const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  (ctrl ? pendingZoomWheel_ : pendingWheel_) += event->angleDelta().y();
  event->accept();
  ReportInput();
}

void DrawingArea::keyPressEvent(QKeyEvent* event) {
  // The keypad's arrows and signs count like the others. Shift is let through because + often
  // needs it; other combinations go on to the base class.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier) {
    return QWidget::keyPressEvent(event);
  }
  switch (event->key()) {
    case Qt::Key_Left:
      emit turnKey({-kKeyTurn, 0});
      break;
    case Qt::Key_Right:
      emit turnKey({kKeyTurn, 0});
      break;
    case Qt::Key_Up:
      emit turnKey({0, -kKeyTurn});
      break;
    case Qt::Key_Down:
      emit turnKey({0, kKeyTurn});
      break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:  // + without Shift on many keyboards
      emit zoomKey(1);
      break;
    case Qt::Key_Minus:
      emit zoomKey(-1);
      break;
    case Qt::Key_Home:
      emit homeKey();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit enterKey();
      break;
    default:
      return QWidget::keyPressEvent(event);
  }
  event->accept();
}

void DrawingArea::ReportInputLater() {
  // One queued report is enough, as it sends whatever has gathered by the time it runs.
  if (reportQueued_) return;
  reportQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared first, so that a report that leaves input behind can be followed by another.
        reportQueued_ = false;
        ReportInput();
      },
      Qt::QueuedConnection);
}

void DrawingArea::ReportInput() {
  // Each report may draw a new picture; the next waits until it is painted.
  if (!framePending_ && !pendingDrag_.isNull()) {
    // Copied and cleared before the signal, so that a receiver that leads back here does not
    // report the same movement twice.
    const QPoint movement = pendingDrag_;
    pendingDrag_ = {};
    emit dragged(movement);
  }
  // The flag is asked again before each kind, since the signal just sent may have changed the
  // picture.
  if (!framePending_ && !pendingPan_.isNull()) {
    const QPoint movement = pendingPan_;
    pendingPan_ = {};
    emit panned(movement);
  }
  if (!framePending_ && std::abs(pendingWheel_) >= kWheelNotch) {
    // 300 gives 2 steps and leaves 60; -150 gives -1 and leaves -30, as the division rounds
    // towards zero.
    const int steps = pendingWheel_ / kWheelNotch;  // the part of a notch stays
    pendingWheel_ -= steps * kWheelNotch;
    emit wheelTurned(steps);
  }
  if (!framePending_ && std::abs(pendingZoomWheel_) >= kWheelNotch) {
    const int steps = pendingZoomWheel_ / kWheelNotch;
    pendingZoomWheel_ -= steps * kWheelNotch;
    emit zoomWheelTurned(steps);
  }
}

}  // namespace facetwell
