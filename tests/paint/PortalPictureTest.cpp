// Flying through the whole level draws only the rooms the eye can see
// through the portals: the picture is the one drawing every room gives,
// pixel for pixel, while the faces of rooms hidden behind walls are left out.
#include <gtest/gtest.h>

#include <QImage>
#include <array>

#include "paint/PictureCanvas.h"
#include "render/GeometryView.h"
#include "scene/Flatten.h"
#include "scene/SceneBuild.h"
#include "tests/scene/OpenedRooms.h"
#include "tests/support/ImageCheck.h"
#include "tools/RoomLevel.h"

namespace facetwell {
namespace {

constexpr ShapeBounds kArea{0, 48, 689, 309};
constexpr int32_t kJoined = 3;  // rooms 0 to 2 open into each other; room 3 is walled off
constexpr int16_t kAlternate = 4;

struct Drawn {
  QImage image;
  FaceList faces;
};

Drawn Draw(const Geometry& geometry, const FlyCamera& camera, ViewMode mode,
           const Palette& palette) {
  Drawn drawn;
  PictureCanvas canvas([] { return kArea; });
  DrawSettings settings;
  settings.mode = mode;
  settings.view.camera = &camera;
  settings.palette = &palette;
  // Without the level's textures the textured faces are white, shaded, and
  // the textured view says so once the picture is painted.
  try {
    DrawGeometry(geometry, settings, kArea, drawn.faces, canvas);
  } catch (const RunError&) {
  }
  drawn.image = canvas.Picture();
  return drawn;
}

TEST(PortalPicture, FlyingDrawsThePictureOfEveryRoomLeavingOutTheRoomsNoPortalShows) {
  struct Case {
    const char* what;
    FlyCamera camera;
    // Fewer faces kept than drawing every room (the walled-off room lies
    // ahead), or as many (behind the eye, it is left out either way).
    bool culled;
  };
  const Case cases[] = {
      {"in room 0, along the row through the openings", {1536, -512, 1536, 90, 0}, true},
      {"in room 0, at its wall with the row behind", {1536, -512, 1536, -90, 0}, false},
      {"in room 1, aslant and looking down", {4000, -1500, 800, 60, 20}, true},
      {"in room 2, back along the row", {7900, -300, 1700, -90, -5}, false},
      {"in the opening between rooms 0 and 1", {3072, -512, 1536, 80, 0}, true},
      {"outside every room", {-4000, -512, 1536, 90, 0}, false},
  };
  Palette palette{};
  for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    // Room 4 stands in for room 1: the same place and portals, other textures.
    build::RoomLevel plan = build::RoomsInARow(kind, kJoined);
    build::Room alternate = plan.rooms[1];
    for (auto& quad : alternate.content->quads) quad[4] = static_cast<uint16_t>(7 - quad[4]);
    plan.rooms[1].content->alternate = kAlternate;
    plan.rooms.push_back(alternate);
    const testing::OpenedRooms opened = testing::OpenRooms(plan);
    ASSERT_EQ(opened.rooms.rooms.size(), size_t{kAlternate + 1});
    ASSERT_EQ(opened.rooms.rooms[1].portals.size(), size_t{2});
    EXPECT_EQ(opened.rooms.rooms[1].portals[1].room, 2);
    EXPECT_FLOAT_EQ(opened.rooms.rooms[1].portals[1].corners[2][0], 6144);
    EXPECT_FLOAT_EQ(opened.rooms.rooms[1].portals[1].corners[2][1], -1024);
    const Scene scene = SceneOfLevel(opened.rooms, opened.level, opened.objects);
    for (const bool alternates : {false, true}) {
      SCOPED_TRACE(alternates ? "with the alternate rooms" : "with the originals");
      const FlatScene flat = Flatten(scene, {alternates});
      const Geometry walked = GeometryOf(flat);
      ASSERT_NE(walked.rooms, nullptr);
      Geometry every = walked;
      every.rooms = nullptr;
      for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const ViewMode mode : {ViewMode::k3D, ViewMode::kTextured}) {
          SCOPED_TRACE(mode == ViewMode::k3D ? "3D" : "textured");
          const Drawn culled = Draw(walked, c.camera, mode, palette);
          const Drawn whole = Draw(every, c.camera, mode, palette);
          EXPECT_TRUE(culled.image == whole.image);
          testing::SaveIfFailed(culled.image);
          if (c.culled) {
            EXPECT_LT(culled.faces.count(), whole.faces.count());
          } else {
            EXPECT_EQ(culled.faces.count(), whole.faces.count());
          }
          // By room: the faces kept; the walled-off room's none, the far
          // room's some (reached through room 1 or its alternate).
          std::array<int32_t, kAlternate + 1> kept{};
          for (int position = 1; position <= culled.faces.count(); ++position) {
            const ObjectPart& part =
                flat.object.parts[static_cast<size_t>(culled.faces[position].part)];
            ++kept.at(static_cast<size_t>(part.room));
          }
          if (c.culled) {
            EXPECT_EQ(kept[kJoined], 0);
            EXPECT_GT(kept[2], 0);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace facetwell
