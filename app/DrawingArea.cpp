#include "app/DrawingArea.h"

#include <QPainter>
#include <algorithm>

namespace facetwell {

DrawingArea::DrawingArea(QWidget* parent)
    : QWidget(parent), canvas_([this] { return bounds_; }, devicePixelRatioF()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  canvas_.SetChangedHandler([this] { update(); });
  canvas_.SetRepaintHandler([this] { emit pictureStarted(); });
}

void DrawingArea::SetBounds(const ShapeBounds& bounds) {
  bounds_ = bounds;
  setGeometry(bounds.left, bounds.top, std::max(0, bounds.width), std::max(0, bounds.height));
}

void DrawingArea::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(kShapeGrey));
  painter.drawImage(QPoint(0, 0), canvas_.Picture());
}

}  // namespace facetwell
