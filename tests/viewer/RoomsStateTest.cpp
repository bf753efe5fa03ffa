// The rooms through the handler chain: read once per level, when File/Open
// fills the object list (its room entries), and dropped when another level
// is shown.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "base/ByteSource.h"
#include "paint/PictureCanvas.h"
#include "tests/support/CountingOrigin.h"
#include "tests/support/ErrorOf.h"
#include "tools/LogicLevel.h"
#include "tools/RoomLevel.h"
#include "viewer/BrowserCells.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"
#include "viewer/Thumbnails.h"

namespace facetwell {
namespace {

TEST(RoomsState, TheRoomsAreReadWhenFirstNeededOncePerLevel) {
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
  // File/Open lists them by their count and reads none of them.
  EXPECT_FALSE(form.state().rooms);
  EXPECT_EQ(controls.objectItems.back(), "room 1");
  EXPECT_EQ(form.Rooms().rooms.size(), 2u);
  const int64_t read = first->count().bytes;
  EXPECT_EQ(form.Rooms().rooms[0].vertices.size(), 4u);
  controls.objectSelected = static_cast<int>(controls.objectItems.size()) - 2;  // room 0
  form.ShowSelectedObject();
  EXPECT_EQ(first->count().bytes, read);

  // Another level: its own rooms, read anew.
  const auto second = open(32);
  EXPECT_FALSE(form.state().rooms);
  EXPECT_EQ(form.Rooms().version, LevelVersion::PhdTub);
}

TEST(RoomsState, TheLogicIsReadWhenFirstNeededOncePerLevelAndDroppedWithIt) {
  ShapeBounds shape;
  PictureCanvas canvas([&] { return shape; });
  HeadlessControls controls(canvas);
  MainForm form(controls);
  auto open = [&](const build::RoomLevel& plan) {
    auto origin = std::make_shared<testing::CountingOrigin>(
        std::make_shared<MemoryOrigin>(build::BuildRoomLevel(plan)));
    form.OpenLevel("logic.tr2", origin);
    return origin;
  };
  const auto first = open(build::LogicLevel(45));
  EXPECT_FALSE(form.state().logic);
  const LevelLogic* logic = &form.Logic();
  EXPECT_EQ(logic->cameras.size(), 2u);
  const int64_t read = first->count().bytes;
  EXPECT_EQ(&form.Logic(), logic);
  EXPECT_EQ(first->count().bytes, read);

  open(build::TwoRooms(32));
  EXPECT_FALSE(form.state().logic);
  EXPECT_EQ(form.Logic().version, LevelVersion::PhdTub);
  EXPECT_TRUE(form.Logic().cameras.empty());
}

struct RoomViewer {
  RoomViewer() : canvas([this] { return controls.shape; }), controls(canvas), form(controls) {}
  void Open(const build::RoomLevel& plan) {
    form.OpenLevel("rooms.tr2", std::make_shared<MemoryOrigin>(build::BuildRoomLevel(plan)));
  }
  // Chooses the entry `fromEnd` places before the end of the object list.
  std::optional<RunError> Choose(size_t fromEnd) {
    controls.objectSelected = static_cast<int>(controls.objectItems.size() - fromEnd);
    return ErrorOf([&] { form.ShowSelectedObject(); });
  }
  PictureCanvas canvas;
  HeadlessControls controls;
  MainForm form;
};

std::vector<std::string> LastItems(const HeadlessControls& controls, size_t count) {
  return {controls.objectItems.end() - static_cast<std::ptrdiff_t>(count),
          controls.objectItems.end()};
}

TEST(RoomsState, TheObjectListEndsWithTheWholeLevelAndARoomEntryEachADamagedOneMarked) {
  RoomViewer viewer;
  viewer.Open(build::TwoRooms(45));
  EXPECT_EQ(LastItems(viewer.controls, 3),
            (std::vector<std::string>{"whole level", "room 0", "room 1"}));
  EXPECT_FALSE(viewer.Choose(2));
  EXPECT_TRUE(viewer.form.SceneShown());
  // Room 0: its four vertices and the static mesh's two; a quad, two triangles.
  EXPECT_EQ(viewer.controls.countLabels[0], "6");
  EXPECT_EQ(viewer.controls.countLabels[2], "1");
  EXPECT_EQ(viewer.controls.countLabels[3], "2");
  ASSERT_FALSE(viewer.controls.infoLines.empty());
  EXPECT_EQ(viewer.controls.infoLines[0].rfind("room 0: at 1024 2048, 4 vertices", 0), 0u);

  build::RoomLevel plan = build::TwoRooms(45);
  plan.rooms[0].content->quads[0] = {0, 1, 2, 9, 5};
  viewer.Open(plan);
  EXPECT_EQ(LastItems(viewer.controls, 3),
            (std::vector<std::string>{"whole level", "room 0", "room 1"}));
  const std::optional<RunError> error = viewer.Choose(2);
  // Read when first chosen: the damaged room is marked and gives its message.
  EXPECT_EQ(LastItems(viewer.controls, 3),
            (std::vector<std::string>{"whole level", "room 0: damaged", "room 1"}));
  ASSERT_TRUE(error);
  EXPECT_EQ(std::string(error->what()), viewer.form.state().rooms->rooms[0].damage->what());
  EXPECT_FALSE(viewer.Choose(1));
}

TEST(RoomsState, TheInfoListNamesTheModelsTheCatalogueNamesAndNoStatic) {
  // Static mesh 7 is an entity's ID in the catalogue of a TR2 level, and no
  // static is named from it; model 0 is named in both kinds.
  for (const int32_t kind : {45, build::kTr4Rooms}) {
    SCOPED_TRACE(kind);
    RoomViewer viewer;
    viewer.Open(build::TwoRooms(kind));
    ASSERT_FALSE(viewer.Choose(2));  // room 0
    const std::vector<std::string>& lines = viewer.controls.infoLines;
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2].rfind("instance 0: static 7 at ", 0), 0u) << lines[2];
    ASSERT_EQ(viewer.controls.objectItems.at(1), "static 7: mesh 0");  // after model 0
    viewer.controls.objectSelected = 1;
    ASSERT_FALSE(ErrorOf([&] { viewer.form.ShowSelectedObject(); }));
    EXPECT_EQ(lines.front().rfind("Part 0: mesh 0 at offset 0; ", 0), 0u) << lines.front();
    viewer.controls.objectSelected = 0;
    ASSERT_FALSE(ErrorOf([&] { viewer.form.ShowSelectedObject(); }));
    EXPECT_EQ(lines.front().rfind("model 0: Player", 0), 0u) << lines.front();
  }
}

TEST(RoomsState, TheWholeLevelShowsTheRoomsAndItemsAndCountsWhatItLeavesOut) {
  RoomViewer viewer;
  viewer.Open(build::TwoRooms(45));
  ASSERT_FALSE(viewer.Choose(3));
  const std::vector<std::string> originals = viewer.controls.infoLines;
  ASSERT_EQ(originals.size(), 3u);
  EXPECT_EQ(originals[0], "the whole level: 1 of 2 rooms shown");
  EXPECT_EQ(originals[2],
            "3 items: 1 models placed, 1 sprites placed, 1 left out (outside every room)");
  // Room 1 stands in for room 0 once the alternate rooms are asked for.
  viewer.form.SetShowAlternates(true);
  ASSERT_FALSE(viewer.Choose(3));
  EXPECT_EQ(viewer.controls.infoLines[0],
            "the whole level: 1 of 2 rooms shown (alternate rooms in place of their originals)");
  EXPECT_NE(viewer.controls.infoLines[1], originals[1]);
}

TEST(RoomsState, FlyingMovesTheEyeThroughTheWholeLevelOnly) {
  RoomViewer viewer;
  viewer.controls.viewMode = ViewMode::k3D;
  viewer.Open(build::TwoRoomsFacingUp(45));
  ASSERT_FALSE(viewer.Choose(2));  // room 0: no flying
  EXPECT_FALSE(viewer.form.Flying());
  const FlyCamera before = viewer.form.Camera();
  viewer.form.Fly(100, 0, 0);
  EXPECT_EQ(viewer.form.Camera(), before);

  ASSERT_FALSE(viewer.Choose(3));
  ASSERT_TRUE(viewer.form.Flying());
  const FlyCamera framed = viewer.form.Camera();
  EXPECT_EQ(framed.yaw, 45);
  const QImage seen = viewer.canvas.Picture().copy();
  viewer.form.Fly(300, 0, 0);
  const FlyCamera moved = viewer.form.Camera();
  EXPECT_NEAR(std::hypot(moved.x - framed.x, moved.y - framed.y, moved.z - framed.z), 300, 1e-6);
  EXPECT_NE(viewer.canvas.Picture(), seen);
  viewer.form.TurnFlight(10, 0);
  EXPECT_EQ(viewer.form.Camera().yaw, 55);
  viewer.form.FrameLevel();
  EXPECT_EQ(viewer.form.Camera(), framed);
}

// How many pixels of the top left view (the front), inside its frame, are
// drawn: none in an empty one.
int DrawnInFront(const QImage& image) {
  int drawn = 0;
  for (int y = 3; y < image.height() / 2 - 3; ++y) {
    for (int x = 3; x < image.width() / 2 - 3; ++x) {
      drawn += image.pixel(x, y) != qRgb(0xDA, 0xDA, 0xDA) ? 1 : 0;
    }
  }
  return drawn;
}

TEST(RoomsState, ARoomOrTheWholeLevelChosenInThreeSidesIsFramedWhereItLies) {
  // The rooms lie thousands of units from the origin, where a mesh's view
  // starts: chosen in "3 sides" at 1:1, each shows whole, framed.
  RoomViewer viewer;
  viewer.Open(build::TwoRooms(45));
  for (const size_t fromEnd : {3u, 2u}) {
    SCOPED_TRACE(fromEnd == 3 ? "whole level" : "room 0");
    ASSERT_FALSE(viewer.Choose(fromEnd));
    EXPECT_GT(DrawnInFront(viewer.canvas.Picture()), 100);
  }
}

TEST(RoomsState, TheBrowserHasACellPerRoomThatChoosesItsEntryAndDrawsIt) {
  RoomViewer viewer;
  viewer.Open(build::TwoRoomsFacingUp(45));
  const LevelObjects& objects = viewer.form.state().objects;
  const std::vector<BrowserCell> cells = BrowserCells(1, objects, 2);
  ASSERT_EQ(cells.size(), 1 + objects.list.size() + 2);
  const BrowserCell& room1 = cells.back();
  EXPECT_EQ(room1,
            (BrowserCell{CellKind::kRoom, 1, static_cast<int32_t>(objects.list.size()) + 2}));
  EXPECT_EQ(CellCaption(room1), "room 1");
  EXPECT_EQ(viewer.controls.objectItems.at(static_cast<size_t>(room1.object)), "room 1");
  EXPECT_TRUE(CellFilter("room 1").Matches(room1));
  EXPECT_TRUE(CellFilter("r").Matches(room1));
  EXPECT_FALSE(CellFilter("room 0").Matches(room1));
  EXPECT_FALSE(CellFilter("mesh 1").Matches(room1));

  const ShapeBounds cell{0, 0, 96, 96};
  PictureCanvas canvas([&] { return cell; });
  ThumbnailRenderer renderer(viewer.form.state().level, viewer.form.state().textures);
  const LevelRooms& rooms = viewer.form.Rooms();  // the browser reads them when it follows a level
  const ThumbnailFacts facts =
      renderer.DrawRoom(rooms, rooms.rooms[0], ViewMode::k3D, cell, canvas);
  EXPECT_EQ(facts.vertices, 6);
  EXPECT_EQ(facts.faces, 3);
  EXPECT_FALSE(facts.error);
}

}  // namespace
}  // namespace facetwell
