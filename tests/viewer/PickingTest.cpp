// Pointing at the picture through the handler chain: what the last picture
// shows at a pixel is looked up in what it recorded, for every kind of node
// of a level, in the words of the window and of facetwell-cli pick; a
// selection is outlined by the next picture.
#include <gtest/gtest.h>

#include <QImage>

#include "base/ByteSource.h"
#include "paint/PictureCanvas.h"
#include "render/Canvas.h"
#include "render/Picking.h"
#include "tools/RoomLevel.h"
#include "tools/SampleLevel.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"
#include "viewer/Picking.h"

namespace facetwell {
namespace {

// The whole level of `bytes` drawn in `mode` at 320 × 200, framed from
// above at three-quarters as facetwell-cli render --level frames it.
struct LevelPicture {
  LevelPicture(std::vector<uint8_t> bytes, ViewMode mode)
      : canvas([this] { return controls.shape; }), controls(canvas), form(controls) {
    controls.shape = {0, 0, 320, 200};
    controls.viewMode = mode;
    form.SetFitEachMesh(true);
    form.OpenLevel("level.tr2", std::make_shared<MemoryOrigin>(std::move(bytes)));
    form.ShowObjects();
    controls.objectSelected = static_cast<int>(form.state().objects.list.size());
    form.ShowSelectedObject();
  }
  QColor At(int x, int y) { return canvas.Picture().pixelColor(x, y); }
  PictureCanvas canvas;
  HeadlessControls controls;
  MainForm form;
};

TEST(Picking, EveryNodeOfALevelIsNamedInTheWindowsWordsAndThePickLine) {
  struct Case {
    const char* level;
    ViewMode mode;
    int x, y;
    const char* description;
    const char* line;
  } cases[] = {
      {"sample", ViewMode::k3D, 150, 48, "room 0; quadrilateral face 67, piece 6",
       "room 0 face 67 (quadrilateral, piece 6) at 4879 -491 4096"},
      {"sample", ViewMode::k3D, 102, 90, "static 20 in room 0; rect2 face 2, colour 120",
       "static 20 instance 0 in room 0 at 3602 -315 3798"},
      {"sample", ViewMode::k3D, 126, 72,
       "item 0: model 0: Player in room 0 at 4096 -311 3840; part 1, rect1 face 2, piece 33",
       "item 0 model 0 \"Player\" in room 0 at 4077 -434 3799"},
      {"sample", ViewMode::kTextured, 150, 66, "static 20 in room 0; rect2 face 21, colour 119",
       "static 20 instance 1 in room 0 at 4602 -340 3807"},
      {"sample", ViewMode::kThreeSides, 36, 42, "room 0; quadrilateral face 53, piece 0",
       "room 0 face 53 (quadrilateral, piece 0) at 3072 -442 4096"},
      {"sample", ViewMode::kThreeSides, 102, 48, "static 20 in room 0; rect2 face 47, colour 139",
       "static 20 instance 1 in room 0 at 4608 -306 3890"},
      {"sample", ViewMode::kThreeSides, 78, 42,
       "item 0: model 0: Player in room 0 at 4096 -311 3840; part 1, tri1 face 8, piece 31",
       "item 0 model 0 \"Player\" in room 0 at 4073 -451 3850"},
      {"rooms", ViewMode::k3D, 40, 44, "room 0 sprite 0", "room 0 sprite 0 at 934 -739 3162"},
      {"rooms", ViewMode::k3D, 148, 60,
       "item 1: sprite sequence 200: Key 4 in room 0 at 2048 0 3072",
       "item 1 sprite sequence 200 \"Key 4\" in room 0 at 1964 -247 3156"},
      {"rooms", ViewMode::k3D, 0, 0, "", "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.level << " " << static_cast<int>(c.mode) << " at " << c.x << "," << c.y);
    LevelPicture picture(std::string(c.level) == "sample"
                             ? build::BuildSampleLevel()
                             : build::BuildRoomLevel(build::TwoRoomsFacingUp(45)),
                         c.mode);
    const Picked picked = picture.form.PickAt(c.x, c.y);
    EXPECT_EQ(PickedDescription(picked), c.description);
    EXPECT_EQ(PickedLine(picked), c.line);
  }
}

TEST(Picking, ALookupFindsWhateverThePictureShowsAndDrawsNothing) {
  for (const ViewMode mode : {ViewMode::k3D, ViewMode::kTextured}) {
    SCOPED_TRACE(static_cast<int>(mode));
    LevelPicture picture(build::BuildSampleLevel(), mode);
    int repaints = 0;
    picture.canvas.SetRepaintHandler([&] { ++repaints; });
    const QImage drawn = picture.canvas.Picture().copy();
    int hits = 0;
    // Inside the area's one-pixel outline.
    for (int y = 1; y < 199; y += 3) {
      for (int x = 1; x < 319; x += 3) {
        const Picked picked = picture.form.PickAt(x, y);
        hits += picked.hit ? 1 : 0;
        // Whatever is drawn is found; a face may be shaded to the area's grey.
        if (drawn.pixelColor(x, y) != QColor(0xDA, 0xDA, 0xDA)) {
          ASSERT_TRUE(picked.hit) << x << "," << y;
        }
      }
    }
    EXPECT_GT(hits, 100);
    EXPECT_EQ(repaints, 0);
    EXPECT_FALSE(picture.form.PickAt(-1, 5).hit);
    EXPECT_FALSE(picture.form.PickAt(320, 5).hit);
  }
}

TEST(Picking, TheNextPictureOutlinesTheSelectionAndShowingAnotherThingClearsIt) {
  const QColor outline(255, 255, 0);
  auto outlined = [&](const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == outline ? 1 : 0;
    }
    return count;
  };
  for (const ViewMode mode : {ViewMode::k3D, ViewMode::kThreeSides}) {
    SCOPED_TRACE(static_cast<int>(mode));
    LevelPicture picture(build::BuildSampleLevel(), mode);
    EXPECT_EQ(outlined(picture.canvas.Picture()), 0);
    // A click on the player's item selects the item, outlined with its model.
    const Picked picked =
        picture.form.PickAt(mode == ViewMode::k3D ? 126 : 78, mode == ViewMode::k3D ? 72 : 42);
    ASSERT_EQ(picked.item, 0);
    ASSERT_NE(picked.selects, picked.node);
    picture.form.SetSelection(picked.selects);
    EXPECT_EQ(outlined(picture.canvas.Picture()), 0);  // drawn from the next picture on
    picture.form.DrawCurrentView();
    const QImage selected = picture.canvas.Picture().copy();
    EXPECT_GT(outlined(selected), 20);
    // Only about the item: the yellow lies within the model's pixels and next to them.
    int far = 0;
    for (int y = 0; y < selected.height(); ++y) {
      for (int x = 0; x < selected.width(); ++x) {
        if (selected.pixelColor(x, y) != outline) continue;
        bool near = false;
        for (int dy = -2; dy <= 2 && !near; ++dy) {
          for (int dx = -2; dx <= 2 && !near; ++dx) {
            near = picture.form.PickAt(x + dx, y + dy).item == 0;
          }
        }
        far += near ? 0 : 1;
      }
    }
    EXPECT_EQ(far, 0);
    // Another entry of the object list: no selection.
    picture.controls.objectSelected = 0;
    picture.form.ShowSelectedObject();
    EXPECT_EQ(picture.form.Selection(), -1);
  }
}

}  // namespace
}  // namespace facetwell
