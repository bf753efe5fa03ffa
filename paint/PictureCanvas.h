// The drawing surface over QPainter: keeps the drawing area's picture in an
// image the size of the area, so that the window can show it whenever it is
// asked to and the tools can save it. Drawing is in client coordinates and
// clipped to the area.
#pragma once

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "render/Canvas.h"

namespace facetwell {

class PictureCanvas : public Canvas {
 public:
  // `bounds` gives the drawing area's place and size at each repaint; the
  // picture is made at `devicePixelRatio` device pixels per pixel.
  explicit PictureCanvas(std::function<ShapeBounds()> bounds, qreal devicePixelRatio = 1.0);
  ~PictureCanvas() override;

  void RepaintShape() override;
  void SetPenColor(Color color) override;
  void SetBrushColor(Color color) override;
  void MoveTo(int32_t x, int32_t y) override;
  void LineTo(int32_t x, int32_t y) override;
  void Polygon(std::span<const Point> points) override;
  // The picture's own pixels (Format_RGB32 is 0xFFRRGGBB per pixel), at its
  // device pixel ratio.
  PixelView Pixels() override;

  // The picture as drawn so far (an empty area gives an empty image).
  const QImage& Picture();
  // The ratio takes effect with the next picture (RepaintShape).
  void SetDevicePixelRatio(qreal ratio) { devicePixelRatio_ = ratio; }
  qreal DevicePixelRatio() const { return devicePixelRatio_; }
  // Called when the picture changes, once until the picture is next taken
  // (the window schedules a repaint).
  void SetChangedHandler(std::function<void()> changed) { changed_ = std::move(changed); }
  // Called when a new picture starts (RepaintShape).
  void SetRepaintHandler(std::function<void()> repainted) { repainted_ = std::move(repainted); }

 private:
  QPainter& Painter();
  void EndPainting();
  void ApplyPen(QPainter& painter);
  // A pen one pixel of the picture wide (see LinePen in the source).
  QPen LinePen(const QColor& color) const;
  void AlignLines(QPainter& painter) const;
  void Changed();
  void DrawPendingLines();

  std::function<ShapeBounds()> bounds_;
  qreal devicePixelRatio_;
  std::function<void()> changed_;
  std::function<void()> repainted_;
  QImage picture_;
  ShapeBounds origin_;  // the area the picture was made for
  std::unique_ptr<QPainter> painter_;
  QColor pen_ = Qt::black;
  QColor brush_ = Qt::white;
  // The pen and brush colours the painter holds, none for a new painter.
  std::optional<QColor> painterPen_;
  std::optional<QColor> painterBrush_;
  Point current_;
  std::vector<QLine> pendingLines_;  // drawn with the pen the painter holds
  bool changeReported_ = false;
};

QColor ToQColor(Color color);

}  // namespace facetwell
