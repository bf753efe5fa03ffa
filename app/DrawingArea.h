// `Shape1`: the grey drawing area. It shows the picture the views painted into
// its PictureCanvas, whenever the window system asks, so covering and
// uncovering the window loses nothing. The picture is made at the widget's
// device pixel ratio, and made anew when that changes.
//
// Clicking it gives it the keyboard focus; it then reports the arrow keys
// (as turns of 5 degrees) and + and - (as wheel notches).
//
// It reports where the pointer rests (hovering, no button held), a click that
// does not move (pointing at a thing of the picture), a double-click and
// Enter, each at a pixel of the picture (device pixels from its top left).
//
// It also reports what the mouse does over it: left-button drags, pans
// (Shift with the left button, or the middle button), wheel turns and wheel
// turns with Ctrl held. They come at the pace of the screen: while a new picture waits to be
// shown, further movement is added up and reported once that picture has been
// painted, so a fast drag never asks for more pictures than the screen shows.
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include "paint/PictureCanvas.h"
#include "render/Canvas.h"

namespace facetwell {

class DrawingArea : public QWidget {
  Q_OBJECT

 public:
  explicit DrawingArea(QWidget* parent = nullptr);

  // The area's bounds as the handlers use them; the height may be negative
  // (the widget itself is then 0 pixels high).
  ShapeBounds Bounds() const { return bounds_; }
  void SetBounds(const ShapeBounds& bounds);

  PictureCanvas& canvas() { return canvas_; }

  // Writes the picture as shown to `fileName` as a PNG, at its full
  // resolution: at a device pixel ratio of 2 the file has twice the pixels in
  // each direction and says so in its resolution (192 dots per inch in place
  // of 96). Raises the file error naming the file when it cannot be written.
  void SavePicture(const QString& fileName);

  // Whether mouse movement or wheel turns wait to be reported.
  bool InputPending() const;

 signals:
  // A drawing routine started a new picture (the area was repainted grey).
  void pictureStarted();
  // The mouse moved by `movement` pixels with the left button held, since the
  // last report (right and down are positive).
  void dragged(QPoint movement);
  // The mouse moved by `movement` pixels with Shift and the left button, or
  // the middle button, held since the last report.
  void panned(QPoint movement);
  // The wheel turned by `steps` notches since the last report, positive away
  // from the user.
  void wheelTurned(int steps);
  // The same with Ctrl held.
  void zoomWheelTurned(int steps);
  // The device pixel ratio changed: the picture must be drawn again.
  void devicePixelRatioChanged();
  // An arrow key: 5 degrees as a drag reports pixels (Right (5, 0), Down (0, 5)).
  void turnKey(QPoint degrees);
  // + (1, as a notch away from the user) or - (-1).
  void zoomKey(int steps);
  // Home: the view back where the last choice put it.
  void homeKey();
  // The pointer rests over `pixel` of the picture with no button held.
  void pointedAt(QPoint pixel);
  // The pointer left the area.
  void pointerLeft();
  // A left click that did not move the pointer further than a drag starts.
  void clicked(QPoint pixel);
  // A left double-click.
  void doubleClicked(QPoint pixel);
  // Enter or Return.
  void enterKey();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Reports the movement and turns added up so far, unless a new picture
  // still waits to be painted.
  void ReportInput();
  void ReportInputLater();
  // The picture's pixel under `position` (the widget's coordinates).
  QPoint PixelAt(QPointF position) const;
  // Makes the next picture at the widget's ratio when it differs.
  void FollowDevicePixelRatio();

  ShapeBounds bounds_;
  PictureCanvas canvas_;
  bool framePending_ = false;  // the picture changed and is not painted yet
  bool reportQueued_ = false;  // ReportInput is queued
  bool dragging_ = false;
  bool panning_ = false;
  QPoint lastPosition_;
  QPoint pressPosition_;  // where the left button went down
  QPoint pendingDrag_;
  QPoint pendingPan_;
  int pendingWheel_ = 0;      // in eighths of a degree, 120 to a notch
  int pendingZoomWheel_ = 0;  // the same, with Ctrl held
};

}  // namespace facetwell
