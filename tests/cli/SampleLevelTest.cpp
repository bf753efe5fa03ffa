// The sample level that ships in samples/ is the one our builder makes, and it
// opens and draws without an error: its meshes, and its room with what stands
// in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "base/ByteSource.h"
#include "cli/Cli.h"
#include "level/Rooms.h"
#include "tests/support/RecordingCanvas.h"
#include "tools/SampleLevel.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"

namespace facetwell {
namespace {

const std::string kSample = std::string(FACETWELL_SOURCE_DIR) + "/samples/demo.tr2";

TEST(SampleLevel, TheCheckedInFileIsTheBuildersOutput) {
  std::ifstream in(kSample, std::ios::binary);
  ASSERT_TRUE(in) << kSample;
  const std::vector<uint8_t> shipped((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
  EXPECT_EQ(shipped, build::BuildSampleLevel())
      << "samples/demo.tr2 is stale: rebuild it with facetwell-mksample";
  // Small but for its one texture page, which a TR2 level stores twice (8-bit
  // and 16-bit: 192 KiB), and the sections behind the mesh pointers that hold
  // its object textures (the light map alone is 8 KiB).
  EXPECT_LT(shipped.size(), 32u * 1024u + 196608u);
}

TEST(SampleLevel, EveryMeshListsAndDrawsInEveryView) {
  std::ostringstream out, err;
  ASSERT_EQ(RunCli({"open", kSample}, out, err), kCliOk) << err.str();
  const std::string listed = out.str();
  const int meshes = static_cast<int>(std::count(listed.begin(), listed.end(), '\n')) - 3;
  EXPECT_GE(meshes, 4);
  const std::string png = ::testing::TempDir() + "/sample.png";
  for (int i = 0; i < meshes; ++i) {
    for (const char* view : {"sides", "3d", "textured"}) {
      std::ostringstream o, e;
      EXPECT_EQ(RunCli({"render", kSample, std::to_string(i), "-o", png, "--view", view, "--angles",
                        "20,35,0"},
                       o, e),
                kCliOk)
          << i << " " << view << ": " << e.str();
    }
  }
}

TEST(SampleLevel, ItsRoomIsListedWholeWithItsCountsAndBox) {
  std::ostringstream out, err;
  ASSERT_EQ(RunCli({"rooms", kSample}, out, err), kCliOk) << err.str();
  EXPECT_EQ(out.str(),
            "room 0: at 2048 1024, 150 vertices, 84 quads, 0 triangles, 2 static meshes, box 3072 "
            "5120 -512 0 2048 4096\n");
  EXPECT_EQ(err.str(), "");
}

// The object list as the window fills it, then "whole level" chosen from it.
class SampleLevelScene : public ::testing::Test {
 protected:
  void SetUp() override {
    form.ShowLevel(form.ReadLevel(kSample, std::make_shared<FileOrigin>(kSample)));
    ASSERT_FALSE(form.ShowObjects());
    const auto whole = std::ranges::find(controls.objectItems, "whole level");
    ASSERT_NE(whole, controls.objectItems.end());
    controls.objectSelected = static_cast<int>(whole - controls.objectItems.begin());
    controls.viewMode = ViewMode::kTextured;
    form.ShowSelectedObject();
  }

  testing::RecordingCanvas canvas;
  HeadlessControls controls{canvas};
  MainForm form{controls};
};

TEST_F(SampleLevelScene, TheWholeLevelShowsItsRoomAndPlacesItsItem) {
  EXPECT_EQ(std::ranges::count(controls.objectItems, "room 0"), 1);
  for (const std::string& item : controls.objectItems) {
    EXPECT_EQ(item.find("damaged"), std::string::npos) << item;
  }
  ASSERT_EQ(controls.infoLines.size(), 3u);
  EXPECT_EQ(controls.infoLines[0], "the whole level: 1 of 1 rooms shown");
  EXPECT_EQ(controls.infoLines[2],
            "1 items: 1 models placed, 0 sprites placed, 0 left out (outside every room)");
}

// Every face of the room is seen from inside it (a room's faces show one
// side only: a wall wound the other way vanishes from inside and blocks the
// view from outside), its light runs from bright by the dais to dark in the
// corners, and the globes and the model stand inside it.
TEST_F(SampleLevelScene, TheRoomFacesInwardIsLitUnevenlyAndHoldsWhatStandsInIt) {
  const LevelRooms& rooms = form.Rooms();
  ASSERT_EQ(rooms.rooms.size(), 1u);
  const Room& room = rooms.rooms[0];
  ASSERT_FALSE(room.damage);

  // A point in the hall, above the floor and the dais, before the dais's front.
  const std::array<double, 3> inside{room.x + 2048.0, -400.0, room.z + 1792.0};
  auto at = [&](int32_t corner) {
    const RoomVertex& v = room.vertices.at(static_cast<size_t>(corner));
    return std::array<double, 3>{v.x, v.y, v.z};
  };
  for (size_t f = 0; f < room.quads.size(); ++f) {
    const RoomFace& face = room.quads[f];
    const auto a = at(face.corner[0]), b = at(face.corner[1]), c = at(face.corner[2]);
    const std::array<double, 3> ab{b[0] - a[0], b[1] - a[1], b[2] - a[2]},
        ac{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const std::array<double, 3> normal{ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2],
                                       ab[0] * ac[1] - ab[1] * ac[0]};
    // Seen from `inside`, the corners run clockwise: the normal points away.
    double away = 0;
    for (int k = 0; k < 3; ++k) away += normal[k] * (a[k] - inside[k]);
    EXPECT_GT(away, 0) << "quad " << f << " turns its back to the hall";
  }

  float darkest = 1, brightest = 0;
  for (const RoomVertex& v : room.vertices) {
    darkest = std::min(darkest, v.light[0]);
    brightest = std::max(brightest, v.light[0]);
  }
  EXPECT_LT(darkest, 0.25f);
  EXPECT_GT(brightest, 0.75f);

  ASSERT_EQ(room.statics.size(), 2u);
  for (const StaticInstance& globe : room.statics) {
    EXPECT_EQ(globe.meshId, 20);
    EXPECT_TRUE(InRoom(room, Item{.x = globe.x, .y = globe.y, .z = globe.z}))
        << globe.x << " " << globe.y << " " << globe.z;
  }
  ASSERT_EQ(rooms.items.size(), 1u);
  const Item& model = rooms.items[0];
  EXPECT_EQ(model.modelId, 0);
  EXPECT_FALSE(model.sprite);
  EXPECT_EQ(model.room, 0);
  EXPECT_TRUE(InRoom(room, model));
  EXPECT_EQ(rooms.itemsOutside, 0);
}

}  // namespace
}  // namespace facetwell
