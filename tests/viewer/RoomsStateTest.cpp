// The rooms through the handler chain: read once per level, on first need,
// and dropped when another level is shown.
#include <gtest/gtest.h>

#include "base/ByteSource.h"
#include "paint/PictureCanvas.h"
#include "tests/support/CountingOrigin.h"
#include "tools/RoomLevel.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"

namespace facetwell {
namespace {

TEST(RoomsState, TheRoomsAreReadOncePerLevelWhenFirstNeeded) {
  ShapeBounds shape;
  PictureCanvas canvas([&] { return shape; });
  HeadlessControls controls(canvas);
  MainForm form(controls);
  auto open = [&](int32_t kind) {
    auto origin = std::make_shared<testing::CountingOrigin>(
        std::make_shared<MemoryOrigin>(build::BuildRoomLevel(build::TwoRooms(kind))));
    form.OpenLevel("rooms.tr2", origin);
    return origin;
  };
  const auto first = open(45);
  const int64_t opened = first->count().bytes;
  EXPECT_FALSE(form.state().rooms);
  EXPECT_EQ(form.Rooms().rooms.size(), 2u);
  const int64_t read = first->count().bytes;
  EXPECT_GT(read, opened);
  EXPECT_EQ(form.Rooms().rooms[0].vertices.size(), 4u);
  EXPECT_EQ(first->count().bytes, read);

  // Another level: its own rooms, read anew.
  const auto second = open(32);
  EXPECT_FALSE(form.state().rooms);
  EXPECT_EQ(form.Rooms().version, LevelVersion::PhdTub);
}

}  // namespace
}  // namespace facetwell
