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

}  // namespace
}  // namespace facetwell
