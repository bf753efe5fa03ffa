// `Shape1`: the grey drawing area. It shows the picture the views painted into
// its PictureCanvas, whenever the window system asks, so covering and
// uncovering the window loses nothing.
#pragma once

#include <QWidget>

#include "render/Canvas.h"
#include "render/PictureCanvas.h"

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

 signals:
  // A drawing routine started a new picture (the area was repainted grey).
  void pictureStarted();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ShapeBounds bounds_;
  PictureCanvas canvas_;
};

}  // namespace facetwell
