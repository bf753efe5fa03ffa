#include "paint/PictureCanvas.h"

#include <QPoint>
#include <QPolygon>
#include <QRectF>
#include <algorithm>
#include <array>

namespace facetwell {

QColor ToQColor(Color color) {
  return {static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
          static_cast<int>((color >> 16) & 0xFF)};
}

PictureCanvas::PictureCanvas(std::function<ShapeBounds()> bounds, qreal devicePixelRatio)
    : bounds_(std::move(bounds)), devicePixelRatio_(devicePixelRatio) {}

PictureCanvas::~PictureCanvas() { EndPainting(); }

void PictureCanvas::RepaintShape() {
  EndPainting();
  origin_ = bounds_();
  const int width = std::max(0, origin_.width);
  const int height = std::max(0, origin_.height);
  // A picture of the same size is painted over in place rather than made anew.
  const QSize deviceSize = QSize(width, height) * devicePixelRatio_;
  if (picture_.size() != deviceSize || picture_.devicePixelRatio() != devicePixelRatio_) {
    picture_ = QImage(deviceSize, QImage::Format_RGB32);
    picture_.setDevicePixelRatio(devicePixelRatio_);
  }
  picture_.fill(ToQColor(kShapeGrey));
  if (width > 0 && height > 0) {
    QPainter& painter = Painter();
    painter.save();
    painter.resetTransform();
    AlignLines(painter);
    painter.setPen(LinePen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width - 1, height - 1);
    painter.restore();
  }
  if (repainted_) repainted_();
  changeReported_ = false;  // a new picture: the window hears of it
  Changed();
}

QPainter& PictureCanvas::Painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&picture_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->translate(-origin_.left, -origin_.top);
    AlignLines(*painter_);
  }
  return *painter_;
}

void PictureCanvas::EndPainting() {
  DrawPendingLines();
  painter_.reset();
  painterPen_.reset();
  painterBrush_.reset();
}

void PictureCanvas::Changed() {
  // Once until the picture is taken: the window then schedules one repaint
  // for a whole drawing instead of one for each of its thousands of lines.
  if (changeReported_) return;
  changeReported_ = true;
  if (changed_) changed_();
}

void PictureCanvas::DrawPendingLines() {
  if (pendingLines_.empty()) return;
  painter_->drawLines(pendingLines_.data(), static_cast<int>(pendingLines_.size()));
  pendingLines_.clear();
}

void PictureCanvas::SetPenColor(Color color) { pen_ = ToQColor(color); }

void PictureCanvas::SetBrushColor(Color color) { brush_ = ToQColor(color); }

void PictureCanvas::MoveTo(int32_t x, int32_t y) { current_ = {x, y}; }

void PictureCanvas::LineTo(int32_t x, int32_t y) {
  if (!picture_.isNull()) {
    QPainter& painter = Painter();
    ApplyPen(painter);
    if (devicePixelRatio_ != 1.0 && current_ == Point{x, y}) {
      // A wide pen strokes a line of no length wider than itself; ratio 1
      // draws its one pixel.
      DrawPendingLines();
      painter.fillRect(QRectF(x - 0.5, y - 0.5, 1, 1), pen_);
    } else {
      // Lines of one colour are drawn together, in order, when the colour
      // changes, a polygon comes or the picture is taken: one call of the
      // painter for hundreds of lines, on the same pixels.
      pendingLines_.emplace_back(current_.x, current_.y, x, y);
    }
    Changed();
  }
  current_ = {x, y};
}

void PictureCanvas::Polygon(std::span<const Point> points) {
  if (picture_.isNull() || points.empty()) return;
  QPainter& painter = Painter();
  ApplyPen(painter);
  DrawPendingLines();
  if (!painterBrush_ || *painterBrush_ != brush_) {
    painter.setBrush(brush_);
    painterBrush_ = brush_;
  }
  // The views' faces have three or four corners: no heap for those.
  std::array<QPoint, 4> few;
  QPolygon many;
  QPoint* corners = few.data();
  if (points.size() > few.size()) {
    many.resize(static_cast<qsizetype>(points.size()));
    corners = many.data();
  }
  for (size_t i = 0; i < points.size(); ++i) corners[i] = QPoint(points[i].x, points[i].y);
  painter.drawPolygon(corners, static_cast<int>(points.size()), Qt::OddEvenFill);
  Changed();
}

PixelView PictureCanvas::Pixels() {
  // What the painter holds is drawn first; the pixels are then written
  // without it, and the next drawing call starts a new one.
  EndPainting();
  if (picture_.isNull()) return {};
  PixelView view;
  // A Format_RGB32 line is whole 32-bit words, aligned.
  view.pixels = reinterpret_cast<Pixel*>(picture_.bits());
  view.width = picture_.width();
  view.height = picture_.height();
  view.stride =
      static_cast<int32_t>(picture_.bytesPerLine() / static_cast<qsizetype>(sizeof(Pixel)));
  view.ratio = picture_.devicePixelRatio();
  Changed();
  return view;
}

void PictureCanvas::ApplyPen(QPainter& painter) {
  // Setting a pen allocates; the views set the same colour again and again.
  if (painterPen_ && *painterPen_ == pen_) return;
  DrawPendingLines();
  painter.setPen(LinePen(pen_));
  painterPen_ = pen_;
}

// Lines are one pixel of the picture wide at every device pixel ratio, and
// cover the same pixels as at ratio 1, only finer: at ratio 1 a cosmetic pen
// draws the pixel to the right of and below each point; at a higher ratio a
// pen one pixel wide, shifted by half a pixel, covers exactly that pixel's
// device pixels (two by two at ratio 2), and mitred corners close outlines;
// the miter limit keeps square corners square but cuts the spikes of very
// sharp corners and of edges that turn back. Fills shift with it and stay
// inside their outlines.
QPen PictureCanvas::LinePen(const QColor& color) const {
  if (devicePixelRatio_ == 1.0) return {color, 0};
  QPen pen(color, 1.0);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setMiterLimit(0.75);
  return pen;
}

void PictureCanvas::AlignLines(QPainter& painter) const {
  if (devicePixelRatio_ != 1.0) painter.translate(0.5, 0.5);
}

const QImage& PictureCanvas::Picture() {
  EndPainting();
  changeReported_ = false;
  return picture_;
}

}  // namespace facetwell
