// View › Show through the handler chain, end to end on a builder level of
// every kind that says what it does: the markers the whole level gets from
// its logic, a pixel over a light's marker naming that light, the water
// room tinted, the level's counts and its export the same with markers as
// without, the markers taken away again, and a room shown with its own
// markers only.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "base/ByteSource.h"
#include "paint/PictureCanvas.h"
#include "scene/SceneBuild.h"
#include "tests/support/TempFile.h"
#include "tools/LogicLevel.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"
#include "viewer/Picking.h"

namespace facetwell {
namespace {

constexpr MarkerChoice kEverything{true, true, true, true, true, true};

std::map<MarkerKind, int> MarkerCounts(const Scene& scene) {
  std::map<MarkerKind, int> counts;
  for (const SceneNode& node : scene.nodes) {
    if (node.marker) ++counts[node.marker->kind];
  }
  return counts;
}

class MarkersOfEveryKind : public ::testing::TestWithParam<int32_t> {};

TEST_P(MarkersOfEveryKind, TheWholeLevelShowsItsLogicAndALightIsPickedByItsMarker) {
  const int32_t kind = GetParam();
  PictureCanvas canvas([] { return ShapeBounds{0, 0, 320, 200}; });
  HeadlessControls controls(canvas);
  controls.shape = {0, 0, 320, 200};
  controls.viewMode = ViewMode::k3D;
  MainForm form(controls);
  form.SetFitEachMesh(true);
  form.OpenLevel("logic.tr2",
                 std::make_shared<MemoryOrigin>(build::BuildRoomLevel(build::LogicLevel(kind))));
  form.ShowObjects();
  controls.objectSelected = static_cast<int>(form.state().objects.list.size());
  form.ShowSelectedObject();
  const size_t nodes = form.state().scene.nodes.size();
  EXPECT_TRUE(MarkerCounts(form.state().scene).empty());  // none at start
  const testing::TempDir dir;
  // The file the export writes, whatever it says of the builder level's
  // textures (its faces may lack them; the file is written all the same).
  const auto exported = [&](const std::string& name) {
    const std::filesystem::path file = dir.path() / name;
    try {
      form.ExportShown(file.string(), "level");
    } catch (const RunError& error) {
      EXPECT_NE(std::string(error.what()).find("texture"), std::string::npos) << error.what();
    }
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string unmarkedFile = exported("unmarked.glb");
  const std::vector<std::string> unmarkedLines = controls.infoLines;

  form.SetShownMarkers(kEverything);
  const LevelLogic& logic = form.Logic();
  const bool flybys = !logic.flybys.empty();
  const std::map<MarkerKind, int> expected = {
      {MarkerKind::kTrigger, 5},
      {MarkerKind::kLight, static_cast<int>(logic.rooms.at(0).lights.size())},
      {MarkerKind::kCamera, 1},
      {MarkerKind::kSink, 1},
      {MarkerKind::kSound, 2},
      {MarkerKind::kPortal, 2},
  };
  std::map<MarkerKind, int> counts = MarkerCounts(form.state().scene);
  // F4 and F5: three flyby cameras and the line from index 0 to 1 of sequence 0.
  EXPECT_EQ(counts[MarkerKind::kFlyby], flybys ? 4 : 0);
  counts.erase(MarkerKind::kFlyby);
  EXPECT_EQ(counts, expected);

  // Room 0 is under water: its faces are tinted.
  const FlatScene& flat = form.state().flat;
  ASSERT_EQ(flat.looks.size(), flat.object.parts.size());
  for (size_t p = 0; p < flat.object.parts.size(); ++p) {
    const SceneNode& node =
        form.state().scene.nodes.at(static_cast<size_t>(flat.object.parts[p].node));
    if (node.kind == NodeKind::kRoom) {
      EXPECT_EQ(flat.looks[p].tint == kWaterTint, node.room == 0) << node.room;
    }
  }

  // Some pixel shows room 0's first light; it names the light where it stands.
  form.DrawCurrentView();
  const RoomLightSource& light = logic.rooms[0].lights.at(0);
  const std::string words = Cat("light 0 in room 0 (", LightKindName(light.kind), ") at ", light.x,
                                " ", light.y, " ", light.z);
  bool found = false;
  for (int y = 0; y < 200 && !found; ++y) {
    for (int x = 0; x < 320 && !found; ++x) {
      const Picked picked = form.PickAt(x, y);
      found = picked.marker && picked.marker->kind == MarkerKind::kLight &&
              picked.marker->index == 0 && picked.marker->room == 0;
      if (found) {
        EXPECT_EQ(PickedDescription(picked), words);
      }
    }
  }
  EXPECT_TRUE(found);

  // Markers show the level; they are not part of it: its counts and its
  // file (where lights and cameras are written as what they are) stay the same.
  form.ShowSelectedObject();  // shown again, with its markers
  EXPECT_GT(MarkerCounts(form.state().scene).size(), 0U);
  EXPECT_EQ(controls.infoLines, unmarkedLines);
  const std::string markedFile = exported("marked.glb");
  EXPECT_EQ(markedFile.find("\"portal of room 0 to room 1\""), std::string::npos);
  EXPECT_NE(markedFile.find("\"room 0 light 0\""), std::string::npos);
  EXPECT_EQ(markedFile, unmarkedFile);

  form.SetShownMarkers({});
  EXPECT_EQ(form.state().scene.nodes.size(), nodes);

  // Room 1 on its own: only its markers (the sink and the sound source
  // standing in it, its portal back), built as the room is shown.
  form.SetShownMarkers(kEverything);
  controls.objectSelected = static_cast<int>(form.state().objects.list.size()) + 2;
  form.ShowSelectedObject();
  counts = MarkerCounts(form.state().scene);
  counts.erase(MarkerKind::kFlyby);
  const std::map<MarkerKind, int> inRoom1 = {
      {MarkerKind::kSink, 1}, {MarkerKind::kSound, 1}, {MarkerKind::kPortal, 1}};
  EXPECT_EQ(counts, inRoom1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MarkersOfEveryKind, ::testing::ValuesIn(build::kRoomKinds));

}  // namespace
}  // namespace facetwell
