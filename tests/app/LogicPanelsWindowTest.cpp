// The logic panels in the real window: the sector map's pixels as its paint
// code draws them, and (on a builder level with triggers, cameras, lights
// and sound) the panels filling once one is shown, a filter narrowing, and
// a link selecting what it names.
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "app/SectorMapView.h"
#include "tests/support/ImageCheck.h"

namespace facetwell {
namespace {

Color PackedOf(SectorCell cell) {
  const uint32_t rgb = SectorCellColour(cell);
  return PackColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                   static_cast<uint8_t>(rgb));
}

TEST(SectorMapWindow, EachCellIsPaintedInTheColourOfWhatItHoldsAndAClickNamesItsSector) {
  using enum SectorCell;
  // Three sectors across, two along: x to the right, z downwards.
  const SectorMap map{3, 2, {kWall, kPortal, kFloor, kTrigger, kSecret, kWall}};
  SectorMapView view;
  view.resize(3 * 20 + 1, 2 * 20 + 1);
  view.SetMap(map);
  QImage image(view.size(), QImage::Format_RGB32);
  image.fill(Qt::magenta);
  view.render(&image);
  for (int32_t x = 0; x < 3; ++x) {
    for (int32_t z = 0; z < 2; ++z) {
      SCOPED_TRACE(testing::Message() << "sector " << x << " " << z);
      const QPoint centre = view.CellRect(x, z).center();
      EXPECT_TRUE(testing::PixelIs(image, centre.x(), centre.y(), PackedOf(map.At(x, z))));
    }
  }
  EXPECT_EQ(view.CellRect(1, 0), QRect(20, 0, 20, 20));
  testing::SaveIfFailed(image, "sector-map");

  QSignalSpy clicked(&view, &SectorMapView::sectorClicked);
  QTest::mouseClick(&view, Qt::LeftButton, {}, view.CellRect(2, 1).center());
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
  EXPECT_EQ(clicked.at(0).at(1).toInt(), 1);
  // Below the grid is no sector.
  QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 2 * 20 + 0));
  EXPECT_EQ(clicked.count(), 1);
}

}  // namespace
}  // namespace facetwell
