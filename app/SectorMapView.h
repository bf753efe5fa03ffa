// The Rooms panel's map of a room's sector grid: a cell per sector in the
// colour of what it holds (SectorMapOf: walls, portals, triggers, secrets),
// x to the right and z downwards. A click on a cell reports its sector.
#pragma once

#include <QWidget>
#include <optional>
#include <utility>

#include "viewer/LogicTexts.h"

namespace facetwell {

class SectorMapView : public QWidget {
  Q_OBJECT

 public:
  explicit SectorMapView(QWidget* parent = nullptr);

  // The map shown (an empty one shows nothing), and the sector outlined.
  void SetMap(SectorMap map);
  void SetChosen(std::optional<std::pair<int32_t, int32_t>> sector);
  const SectorMap& Map() const { return map_; }
  // The cell of sector (x, z) in the widget as it is now; empty outside the map.
  QRect CellRect(int32_t x, int32_t z) const;

  QSize sizeHint() const override;

 signals:
  void sectorClicked(int32_t x, int32_t z);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // The side of a cell that lets the whole grid fit the widget.
  int CellSide() const;

  SectorMap map_;
  std::optional<std::pair<int32_t, int32_t>> chosen_;
};

// The map's legend: each cell kind's colour and name, as rich text.
QString SectorLegendHtml();

}  // namespace facetwell
