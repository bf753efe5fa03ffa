// Pointing at the picture through the handler chain: what the last picture
// shows at a pixel is looked up in what it recorded, for every kind of node
// of a level, in the words of the window and of facetwell-cli pick; a
// selection is outlined by the next picture.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "base/ByteSource.h"
#include "paint/PictureCanvas.h"
#include "render/Canvas.h"
#include "render/GeometryView.h"
#include "render/Picking.h"
#include "scene/Markers.h"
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
  // Members are built in the order they are declared, so the canvas exists before the controls
  // that draw on it, and the controls before the form. The canvas gets its size through a lambda
  // that holds this, so a copied or moved LevelPicture would go on reading the shape of the old
  // object.
  LevelPicture(std::vector<uint8_t> bytes, ViewMode mode)
      : canvas([this] { return controls.shape; }), controls(canvas), form(controls) {
    // The size and mode are set before the level is opened and shown, because the picture made
    // below is drawn with them and the pixels in the tests count on 320 by 200.
    controls.shape = {0, 0, 320, 200};
    controls.viewMode = mode;
    form.SetFitEachMesh(true);
    form.OpenLevel("level.tr2", std::make_shared<MemoryOrigin>(std::move(bytes)));
    form.ShowObjects();
    // The object list shows the level's objects first and then "whole level", so the index equal
    // to the number of objects is that entry. The rooms follow it.
    controls.objectSelected = static_cast<int>(form.state().objects.list.size());
    form.ShowSelectedObject();
  }
  QColor At(int x, int y) { return canvas.Picture().pixelColor(x, y); }
  PictureCanvas canvas;
  HeadlessControls controls;
  MainForm form;
};

TEST(Picking, EveryNodeOfALevelIsNamedInTheWindowsWordsAndThePickLine) {
  // The two texts carry different facts about one hit. The description gives the face with its
  // colour or piece and, for an item, where the item stands; the line gives the static's instance
  // number and the point that was hit. The player stands at 4096 -311 3840 in both of its rows,
  // while the hits on it are at 4077 -434 3799 and 4073 -451 3850. A miss gives an empty
  // description but the word "nothing" as its line.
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
    // The name is made a std::string because == on two const char pointers would compare
    // addresses, not letters. A fresh viewer for each row keeps one row's view and selection out
    // of the next.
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
    // Set only after the constructor has drawn the level, so that the count starts at zero and
    // holds just the repaints a lookup would cause.
    picture.canvas.SetRepaintHandler([&] { ++repaints; });
    // A deep copy, so the colours compared below stay those of the picture as first drawn even if
    // a lookup were to draw into the canvas.
    const QImage drawn = picture.canvas.Picture().copy();
    int hits = 0;
    // Inside the area's one-pixel outline.
    for (int y = 1; y < 199; y += 3) {
      // Every third pixel each way is tried, 106 columns by 66 rows, which keeps the number of
      // lookups near 7000 for each mode.
      for (int x = 1; x < 319; x += 3) {
        const Picked picked = picture.form.PickAt(x, y);
        hits += picked.hit ? 1 : 0;
        // Whatever is drawn is found; a face may be shaded to the area's grey.
        if (drawn.pixelColor(x, y) != QColor(0xDA, 0xDA, 0xDA)) {
          ASSERT_TRUE(picked.hit) << x << "," << y;
        }
      }
    }
    // The check in the loop holds trivially for a picture that is all background, so this makes
    // sure that the level was really drawn and found.
    EXPECT_GT(hits, 100);
    EXPECT_EQ(repaints, 0);
    // Columns run from 0 to 319, so -1 and 320 are the first ones outside on either side. Both
    // must give a miss and not read past the record.
    EXPECT_FALSE(picture.form.PickAt(-1, 5).hit);
    EXPECT_FALSE(picture.form.PickAt(320, 5).hit);
  }
}

TEST(Picking, TheNextPictureOutlinesTheSelectionAndShowingAnotherThingClearsIt) {
  // Matched exactly, so the counts mean something only if the level itself never shows this
  // yellow. The zero expected before anything is selected proves that for each mode.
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
    // Both asserts guard what follows: the hit must be on item 0, and the node to select must
    // differ from the node hit, or the test would not show that a click on a part of the model
    // selects the whole item.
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
        // Looks at the 5 by 5 pixels around a yellow one and stops at the first that belongs to
        // item 0. An outline pixel may lie beside the model and not on it, so asking about the
        // pixel alone would be too strict.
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

namespace facetwell {
namespace {

// One marker of each kind alone before the eye, drawn in "3D view" through
// the real paint code into the picture: the pixel over it names it, in the
// window's words and the pick line, and a light's marker shows its colour.
TEST(Picking, AMarkerIsNamedLikeAnythingElseAndShowsItsColour) {
  // Decoys are put this far off so that the marker at the origin is the one under the pixel. A
  // name with the wrong index then shows up as a failure.
  constexpr int32_t kFar = 100000;
  struct Case {
    const char* words;
    MarkerChoice choice;
    // Fills the empty rooms and logic with just what the marker needs. The vectors are resized by
    // hand because markers are named by index: a light in room 2 needs three rooms to exist.
    std::function<void(LevelRooms&, LevelLogic&)> make;
    int32_t angleX;  // 90: looking down
    int x, y;
  };
  const std::vector<Case> cases = {
      {"light 3 in room 2 (light) at 0 0 0",
       {.lights = true},
       [](LevelRooms&, LevelLogic& logic) {
         logic.rooms.resize(3);
         RoomLightSource light;
         light.colour = {1.0f, 0.5f, 0.0f};
         light.x = kFar;
         // Four equal lights far away, then the last is moved back to x 0. The name must therefore
         // say light 3, not light 0.
         logic.rooms[2].lights.assign(4, light);
         logic.rooms[2].lights[3].x = 0;
       },
       0,
       160,
       100},
      {"camera 0 in room 1",
       {.cameras = true},
       [](LevelRooms&, LevelLogic& logic) {
         logic.cameras = {Camera{0, 0, 0, 1}};
       },
       0,
       160,
       100},
      {"sink 2",
       {.cameras = true},
       [](LevelRooms&, LevelLogic& logic) {
         // Cameras and sinks share one list and one numbering, so the sink after two cameras is
         // number 2. Its fourth value, 4, does not appear in the name as a room, unlike the 1 of
         // the camera above.
         logic.cameras = {Camera{kFar, 0, 0, 1}, Camera{kFar, 0, 0, 1}, Camera{0, 0, 0, 4}};
         logic.cameras[2].sink = true;
       },
       0,
       160,
       100},
      {"sound source 0 (sound 15)",
       {.sounds = true},
       [](LevelRooms&, LevelLogic& logic) {
         logic.sounds = {SoundSource{0, 0, 0, 15}};
       },
       0,
       160,
       100},
      {"flyby 0.1",
       {.flybys = true},
       [](LevelRooms&, LevelLogic& logic) {
         FlybyCamera first;
         first.position = {0, 0, 5000};
         FlybyCamera second;
         // This index is the 1 in "flyby 0.1". The first camera stands at z 5000, behind this one
         // as the eye sees it.
         second.index = 1;
         second.target = {0, 0, -5000};  // toward the eye: its frustum's wide end nearest
         logic.flybys = {first, second};
       },
       0,
       160,
       100},
      {"trigger in room 4 sector 2 3 (switch)",
       {.triggers = true},
       [](LevelRooms& rooms, LevelLogic& logic) {
         rooms.rooms.resize(5);
         Room& room = rooms.rooms[4];
         room.index = 4;
         // Puts the middle of sector 2 3 on the origin: x starts at -2560, so sector 2 runs from
         // -512 to 512, and z starts at -3584, so sector 3 does the same. With 3 by 4 sectors it
         // is the last of the 12.
         room.x = -2 * 1024 - 512;
         room.z = -3 * 1024 - 512;
         room.sectorsX = 3;
         room.sectorsZ = 4;
         logic.rooms.resize(5);
         logic.rooms[4].sectors.resize(12);
         FloorList list;
         list.trigger = Trigger{};
         list.trigger->type = static_cast<uint8_t>(TriggerType::kSwitch);
         logic.floors = {{4, 2, 3, list}};
       },
       90,
       160,
       100},
      {"portal of room 2 to room 3",
       {.portals = true},
       [](LevelRooms& rooms, LevelLogic&) {
         rooms.rooms.resize(3);
         rooms.rooms[2].index = 2;
         RoomPortal portal;
         portal.room = 3;
         // Faces -z, the side on which the eye stands. The corners make a square of 1024 units
         // centred on the origin.
         portal.normal = {0, 0, -1};
         portal.corners = {{{-512, -512, 0}, {512, -512, 0}, {512, 512, 0}, {-512, 512, 0}}};
         rooms.rooms[2].portals = {portal};
       },
       0,
       35,
       100},
  };
  // The steps are run by hand here, without a form: markers are added to a scene, the scene is
  // flattened to geometry, the geometry is drawn while the record is filled, and the pixel is
  // looked up in that record and turned back into a node of the scene.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    LevelRooms rooms;
    LevelLogic logic;
    c.make(rooms, logic);
    Scene scene;
    scene.order = DrawOrder::kDepthBuffer;
    AddMarkers(scene, rooms, logic, c.choice);
    const FlatScene flat = Flatten(scene);
    const Geometry geometry = GeometryOf(flat);
    const ShapeBounds area{0, 0, 320, 200};
    PictureCanvas canvas([&] { return area; });
    FaceList faces;
    PictureRecord record;
    DrawSettings settings;
    settings.mode = ViewMode::k3D;
    settings.view = {c.angleX, 0, 0, 1024};
    // Must be set before the drawing call, since the lookup afterwards reads only what was
    // recorded for this picture.
    settings.marks.record = &record;
    DrawGeometry(geometry, settings, area, faces, canvas);
    const Picked picked = PickedOf(HitAt(record, geometry, c.x, c.y),
                                   {scene, geometry, LevelVersion::Unknown, std::nullopt});
    ASSERT_TRUE(picked.hit);
    EXPECT_EQ(picked.kind, NodeKind::kMarker);
    EXPECT_EQ(PickedDescription(picked), c.words);
    // rfind from position 0 tests for a prefix: the line must start with the words and " at ",
    // while the point after it is left open. For the light, whose words already end in a position,
    // a second " at " follows.
    EXPECT_EQ(PickedLine(picked).rfind(Cat(c.words, " at "), 0), 0u) << PickedLine(picked);
    EXPECT_FALSE(ThingOfPicked(picked, LevelObjects{}));  // selected in its panel instead
    if (c.choice.lights) {
      const QColor pixel = canvas.Picture().pixelColor(c.x, c.y);
      EXPECT_GT(pixel.red(), 200);
      // The light's colour is 1, 0.5, 0, so only the ratio is checked and shading may darken the
      // marker a little: a red of 240 allows a green from 117 to 123.
      EXPECT_NEAR(pixel.green(), pixel.red() / 2.0, 3);
      EXPECT_EQ(pixel.blue(), 0);
    }
  }
}

}  // namespace
}  // namespace facetwell
