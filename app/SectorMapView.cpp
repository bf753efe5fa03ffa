/*
 * Draws a grid of coloured square cells and turns clicks into grid positions. CellSide derives the
 * cell size from the widget's current size on each call, and painting, CellRect and clicks all use
 * it, so they agree after a resize. SetMap and SetChosen only store state and ask for a repaint;
 * paintEvent does the drawing.
 */
#include "app/SectorMapView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace facetwell {

namespace {

constexpr int kLargestCell = 24;
constexpr int kSmallestCell = 4;
// The legend's entries, in this order; a kind not listed here can be drawn on the map but has no
// legend entry.
constexpr SectorCell kCells[] = {SectorCell::kFloor, SectorCell::kWall, SectorCell::kPortal,
                                 SectorCell::kTrigger, SectorCell::kSecret};

QColor ColourOf(SectorCell cell) { return QColor::fromRgb(SectorCellColour(cell)); }

}  // namespace

SectorMapView::SectorMapView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("sectorMap"));
  setMinimumSize(kSmallestCell * 8, kSmallestCell * 8);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SectorMapView::SetMap(SectorMap map) {
  map_ = std::move(map);
  // The chosen sector belongs to the old map, whose size may differ.
  chosen_.reset();
  updateGeometry();
  update();
}

void SectorMapView::SetChosen(std::optional<std::pair<int32_t, int32_t>> sector) {
  chosen_ = sector;
  update();
}

QSize SectorMapView::sizeHint() const {
  const int across = std::max(map_.xCount, 8);
  const int down = std::max(map_.zCount, 8);
  // The longer side aims at 240 pixels: a 20 by 10 map gets cells of 12 and a hint of 241 by 121.
  // The extra pixel is the one CellSide takes off again.
  const int side = std::clamp(240 / std::max(across, down), kSmallestCell, kLargestCell);
  return {across * side + 1, down * side + 1};
}

int SectorMapView::CellSide() const {
  if (map_.xCount <= 0 || map_.zCount <= 0) return 0;
  // At least 1, so a grid with more cells than the widget has pixels is cut off at the right or
  // bottom.
  return std::max(
      1, std::min({(width() - 1) / map_.xCount, (height() - 1) / map_.zCount, kLargestCell}));
}

QRect SectorMapView::CellRect(int32_t x, int32_t z) const {
  const int side = CellSide();
  if (side == 0 || x < 0 || z < 0 || x >= map_.xCount || z >= map_.zCount) return {};
  return {x * side, z * side, side, side};
}

void SectorMapView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const int side = CellSide();
  if (side == 0) return;
  // Cells of two pixels or more keep a line of the background between them.
  const int gap = side >= 4 ? 1 : 0;
  for (int32_t x = 0; x < map_.xCount; ++x) {
    for (int32_t z = 0; z < map_.zCount; ++z) {
      const QRect cell = CellRect(x, z);
      painter.fillRect(cell.adjusted(gap, gap, 0, 0), ColourOf(map_.At(x, z)));
    }
  }
  if (chosen_) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // Drawn after all cells so that no neighbour covers it, and inset by one pixel to keep the
    // two-pixel pen inside the cell.
    painter.drawRect(CellRect(chosen_->first, chosen_->second).adjusted(1, 1, -1, -1));
  }
}

void SectorMapView::mousePressEvent(QMouseEvent* event) {
  const int side = CellSide();
  if (side == 0 || event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  const int32_t x = at.x() / side;
  const int32_t z = at.y() / side;
  // Division rounds towards zero, so a position just left of or above the widget would give cell
  // 0; hence the test on the pixels too.
  if (x < map_.xCount && z < map_.zCount && at.x() >= 0 && at.y() >= 0) {
    SetChosen(std::pair(x, z));
    emit sectorClicked(x, z);
  }
}

QString SectorLegendHtml() {
  QStringList parts;
  for (const SectorCell cell : kCells) {
    parts.append(QStringLiteral("<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;</span> %2")
                     .arg(ColourOf(cell).name(), QLatin1String(SectorCellName(cell))));
  }
  return parts.join(QStringLiteral(" &nbsp; "));
}

}  // namespace facetwell
