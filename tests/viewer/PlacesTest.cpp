// Finding one's way in a level without a window: the Level panel's tree and
// its search, the room that holds the eye, Go › Item and Home, and the words
// the status bar says.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/ByteSource.h"
#include "paint/PictureCanvas.h"
#include "render/FlyCamera.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempFile.h"
#include "tools/RoomLevel.h"
#include "viewer/HeadlessControls.h"
#include "viewer/KeySheet.h"
#include "viewer/LevelTree.h"
#include "viewer/MainForm.h"
#include "viewer/Places.h"
#include "viewer/StatusTexts.h"

namespace facetwell {
namespace {

// Opens the two-room level and leaves the choice of what to show to the test. As in the picking
// tests, the canvas reads the shape through this, so the object must stay where it was built.
struct PlacesViewer {
  PlacesViewer() : canvas([this] { return controls.shape; }), controls(canvas), form(controls) {
    controls.shape = {0, 0, 320, 240};
    controls.viewMode = ViewMode::k3D;
    form.OpenLevel("rooms.tr2",
                   std::make_shared<MemoryOrigin>(build::BuildRoomLevel(build::TwoRooms(45))));
  }
  // Asking the form for its rooms reads them if that has not happened yet, so the tree made here
  // has the items and static instances under their rooms.
  std::vector<TreeEntry> Tree() {
    return LevelTree(form.state().objects, static_cast<int32_t>(controls.meshItems.size()),
                     form.state().level.roomCount, &form.Rooms());
  }
  PictureCanvas canvas;
  HeadlessControls controls;
  MainForm form;
};

// The labels of `tree`, depth first, each indented by its depth.
std::vector<std::string> Labels(const std::vector<TreeEntry>& tree,
                                const std::string& indent = "") {
  std::vector<std::string> labels;
  for (const TreeEntry& entry : tree) {
    labels.push_back(indent + entry.label);
    // The temporary list of child labels lives until the loop ends, so binding to its strings is
    // valid. Each level adds two spaces, which lets a flat list of strings check the nesting as
    // well.
    for (std::string& child : Labels(entry.children, indent + "  ")) labels.push_back(child);
  }
  return labels;
}

// The second tree is given no rooms and a mesh count of 0: the room entries then have no children,
// and the group of meshes is left out instead of being shown empty.
TEST(Places, TheLevelTreeHoldsTheRoomsWithWhatTheyHoldAndNamesFromTheCatalogue) {
  PlacesViewer viewer;
  EXPECT_EQ(Labels(viewer.Tree()), (std::vector<std::string>{
                                       "whole level",
                                       "  room 0",
                                       "    instance 0: static 7",
                                       "    item 0 (model 0: Player)",
                                       "    item 1 (sprite sequence 200: Key 4)",
                                       "  room 1",
                                       "    item 2 (model 0: Player)",
                                       "models (1)",
                                       "  model 0: Player",
                                       "static meshes (1)",
                                       "  static 7: mesh 0",
                                       "meshes (1)",
                                       "  mesh 0",
                                   }));
  // Before the rooms are read: the rooms alone, from their count.
  EXPECT_EQ(
      Labels(LevelTree(viewer.form.state().objects, 0, 2, nullptr)),
      (std::vector<std::string>{"whole level", "  room 0", "  room 1", "models (1)",
                                "  model 0: Player", "static meshes (1)", "  static 7: mesh 0"}));
}

TEST(Places, TheSearchKeepsWhatMatchesByNameIdOrRoomWithWhatItHolds) {
  PlacesViewer viewer;
  const std::vector<TreeEntry> tree = viewer.Tree();
  // The kept labels show both directions of the rule. A match keeps its ancestors, so "key 4"
  // brings "whole level" and "room 0" but not the siblings of the item; it also keeps its
  // children, so "room 1" brings item 2, whose own label does not match. Empty text keeps the
  // whole tree.
  struct Case {
    const char* text;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {"pla",
       {"whole level", "  room 0", "    item 0 (model 0: Player)", "  room 1",
        "    item 2 (model 0: Player)", "models (1)", "  model 0: Player"}},
      {"room 1", {"whole level", "  room 1", "    item 2 (model 0: Player)"}},
      {"static 7",
       {"whole level", "  room 0", "    instance 0: static 7", "static meshes (1)",
        "  static 7: mesh 0"}},
      {"key 4", {"whole level", "  room 0", "    item 1 (sprite sequence 200: Key 4)"}},
      {"room 2", {}},  // a number is matched whole: not "room 21"
      {"", Labels(tree)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Labels(FilterTree(tree, c.text)), c.kept);
  }
  // The search goes depth first and ignores case, so the item in room 0 comes before the model of
  // the same name.
  EXPECT_EQ(FirstMatch(tree, "player"), (LevelThing{ThingKind::kItem, 0}));
  // "static 7: mesh 0" holds the text and comes before the entry of the mesh itself. The index 1
  // is the static's place in the object list, after model 0, and not its ID 7.
  EXPECT_EQ(FirstMatch(tree, "mesh 0"), (LevelThing{ThingKind::kStaticMesh, 1}));
  EXPECT_FALSE(FirstMatch(tree, "wolf"));
}

TEST(Places, TheEyeIsInTheRoomWhoseSectorsAndHeightHoldIt) {
  PlacesViewer viewer;
  const LevelRooms& rooms = viewer.form.Rooms();
  // The third row is a corner of the room and counts as inside, so the low x and z edges and the
  // floor belong to it. Y grows downwards: 10 lies below the floor at 0. The first two rows differ
  // only in alternates, which picks room 1 for the same point.
  struct Case {
    double x, y, z;
    bool alternates;
    std::optional<int32_t> room;
  };
  // Room 0 and its alternate, room 1: x 1024 to 3072, z 2048 to 4096, y -1024 to 0.
  const Case cases[] = {
      {2000, -500, 3000, false, 0},  {2000, -500, 3000, true, 1}, {1024, 0, 2048, false, 0},
      {1000, -500, 3000, false, {}}, {2000, 10, 3000, false, {}}, {2000, -500, 4100, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector{c.x, c.y, c.z}));
    EXPECT_EQ(RoomOfPoint(rooms, c.x, c.y, c.z, c.alternates), c.room);
  }
}

TEST(Places, GoToItemShowsTheWholeLevelAndFramesEachItemAndHomeComesBack) {
  PlacesViewer viewer;
  const std::vector<TreeEntry> items = ItemPlaces(viewer.form.Rooms());
  // Asserted, since the lines below index the list up to 2.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].label, "item 0 (model 0: Player) in room 0");
  EXPECT_EQ(items[2].label, "item 2 (model 0: Player) outside every room");
  std::vector<FlyCamera> cameras;
  for (const TreeEntry& entry : items) {
    SCOPED_TRACE(entry.label);
    ASSERT_FALSE(ErrorOf([&] { viewer.form.GoTo(*entry.thing); }));
    EXPECT_EQ(viewer.form.ShownThing(), (LevelThing{ThingKind::kLevel, 0}));
    // The index of an item's entry is its position in the list of items of the level, so it can be
    // used directly to find where the item stands.
    const Item& item = viewer.form.Rooms().items[static_cast<size_t>(entry.thing->index)];
    const std::array<double, 3> seen = CameraView(
        viewer.form.Camera(),
        {static_cast<float>(item.x), static_cast<float>(item.y), static_cast<float>(item.z)});
    // In front of the eye and near the middle of the view.
    EXPECT_GT(seen[2], kFlyNear);
    // View coordinates are sideways, up or down, and depth. Dividing by the depth gives the offset
    // as a slope: at a depth of 1000 the item may lie up to 300 to the side, about 17 degrees. The
    // depth has been checked to be positive first.
    EXPECT_LT(std::abs(seen[0]) / seen[2], 0.3);
    EXPECT_LT(std::abs(seen[1]) / seen[2], 0.3);
    cameras.push_back(viewer.form.Camera());
  }
  // Items 0 and 2 stand far apart, so equal cameras would mean that the view had not followed.
  EXPECT_NE(cameras[0], cameras[2]);
  // Flown away, Home puts the eye back where Go put it.
  viewer.form.Fly(100000, 0, 0);
  viewer.form.GoHome();
  // Home is the last place gone to, here the framing of item 2, and not the first view of the
  // level.
  EXPECT_EQ(viewer.form.Camera(), cameras.back());
}

TEST(Places, ARoomFliesAndGoingToAnItemInItKeepsTheRoom) {
  PlacesViewer viewer;
  // Without this a single room cannot be flown through and the camera would not move below.
  viewer.form.SetFlyInRooms(true);
  viewer.form.ShowThing({ThingKind::kRoom, 0});
  ASSERT_EQ(viewer.form.ShownThing(), (LevelThing{ThingKind::kRoom, 0}));
  EXPECT_TRUE(viewer.form.Flying());
  const FlyCamera before = viewer.form.Camera();
  viewer.form.Fly(100, 0, 0);
  EXPECT_NE(viewer.form.Camera(), before);
  // Item 1 stands in room 0, which is already shown, so only the camera has reason to change.
  ASSERT_FALSE(ErrorOf([&] { viewer.form.GoTo({ThingKind::kItem, 1}); }));
  EXPECT_EQ(viewer.form.ShownThing(), (LevelThing{ThingKind::kRoom, 0}));
  // An item outside the room: the whole level.
  ASSERT_FALSE(ErrorOf([&] { viewer.form.GoTo({ThingKind::kItem, 2}); }));
  EXPECT_EQ(viewer.form.ShownThing(), (LevelThing{ThingKind::kLevel, 0}));
}

// The logic panels' way to a light, a camera or a sound source.
TEST(Places, GoingToAPointFramesItAndKeepsTheRoomThatHoldsIt) {
  struct Case {
    std::array<int32_t, 3> point;
    int32_t room;  // as the panel gives it; -1: the room that holds the point
    LevelThing shown;
  };
  const std::vector<Case> cases = {
      {{1536, -256, 2560}, -1, {ThingKind::kRoom, 0}},
      {{1100, -100, 2100}, 0, {ThingKind::kRoom, 0}},
      {{524288, 0, 524288}, -1, {ThingKind::kLevel, 0}},  // outside every room
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point[0]);
    // A new viewer for each row, because the last row leaves the whole level shown. Each row has
    // to start from room 0 to tell keeping a room from leaving it.
    PlacesViewer viewer;
    viewer.form.SetFlyInRooms(true);
    viewer.form.ShowThing({ThingKind::kRoom, 0});
    ASSERT_FALSE(
        ErrorOf([&] { viewer.form.GoToPoint(c.point[0], c.point[1], c.point[2], c.room); }));
    EXPECT_EQ(viewer.form.ShownThing(), c.shown);
    const std::array<double, 3> seen = CameraView(
        viewer.form.Camera(), {static_cast<float>(c.point[0]), static_cast<float>(c.point[1]),
                               static_cast<float>(c.point[2])});
    EXPECT_GT(seen[2], kFlyNear);
    EXPECT_LT(std::abs(seen[0]) / seen[2], 0.3);
    EXPECT_LT(std::abs(seen[1]) / seen[2], 0.3);
  }
}

// The builder's two rooms name object textures the level lacks: "3D
// textured" tells it once, when the whole level is shown, and going to a
// place in it or Home again says nothing more.
TEST(Places, GoingSomewhereInAPictureDoesNotTellWhatItLacksAgain) {
  PlacesViewer viewer;
  // Changed after the level is opened but before it is shown, so the picture drawn by ShowThing is
  // the first that needs textures.
  viewer.controls.viewMode = ViewMode::kTextured;
  const std::optional<RunError> shown = ErrorOf([&] {
    viewer.form.ShowThing({ThingKind::kLevel, 0});
  });
  // Asserted before the message is read. It also makes the three checks at the end meaningful:
  // they expect silence only because the message has been given once.
  ASSERT_TRUE(shown);
  EXPECT_NE(std::string(shown->what()).find("texture"), std::string::npos) << shown->what();
  EXPECT_FALSE(ErrorOf([&] { viewer.form.GoToPoint(1536, -256, 2560, -1); }));
  EXPECT_FALSE(ErrorOf([&] { viewer.form.GoTo({ThingKind::kItem, 0}); }));
  EXPECT_FALSE(ErrorOf([&] { viewer.form.GoHome(); }));
}

TEST(Places, TheStatusBarNamesWhatIsShownWhereTheEyeIsAndTheFilesWritten) {
  PlacesViewer viewer;
  viewer.form.ShowThing({ThingKind::kLevel, 0});
  const std::string text = viewer.form.PictureText();
  EXPECT_EQ(text.rfind("the whole level; eye at ", 0), 0u) << text;
  EXPECT_NE(text.find(", heading 45°, "), std::string::npos) << text;
  // The heading is brought into 0 to 359, so 370 becomes 10 and -90 becomes 270. Coordinates are
  // rounded to whole units, -1.4 to -1, and an empty room reads as outside every room.
  EXPECT_EQ(EyeText({2000, -500, 3000, 370, 0}, 0),
            "eye at 2000 -500 3000, heading 10°, in room 0");
  EXPECT_EQ(EyeText({-1.4, 0, 0, -90, 0}, {}), "eye at -1 0 0, heading 270°, outside every room");

  const testing::TempDir dir;
  const std::string small = dir.Write("a.png", std::vector<uint8_t>(812));
  const std::string large = dir.Write("a.obj", std::vector<uint8_t>(46182));
  // Only a path, never written: a file that is not there is still named, but without a size.
  const std::string missing = (dir.path() / "a.mtl").string();
  // Sizes count 1024 bytes to the KB: 46182 / 1024 is 45.1, while 812 stays in bytes. The files
  // keep the order in which they are given.
  EXPECT_EQ(WrittenText("Exported", std::vector{large, missing, small}),
            "Exported " + large + " (45.1 KB), " + missing + ", " + small + " (812 bytes)");
  // 3 MB and 200 KB is 3.195 MB, rounded to one decimal.
  EXPECT_EQ(SizeText(3 * 1024 * 1024 + 200 * 1024), "3.2 MB");
}

TEST(Places, TheReadmeHoldsTheSheetOfKeysAsHelpKeysShowsIt) {
  std::ifstream readme(std::string(FACETWELL_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(readme);
  const std::string text{std::istreambuf_iterator<char>(readme), {}};
  const std::string sheet = KeySheetMarkdown();
  // The whole sheet must appear in the README character for character, so a change to the keys
  // needs the same change there. The failure prints the text to paste.
  EXPECT_NE(text.find(sheet), std::string::npos) << "The README lacks:\n" << sheet;
  const std::string html = KeySheetHtml();
  for (const KeySection& section : KeySheet()) {
    // The keys are looked for exactly as the sheet has them, so a key that had to be escaped in
    // HTML would not be found this way.
    for (const KeyRow& row : section.rows) EXPECT_NE(html.find(row.keys), std::string::npos);
  }
}

TEST(Places, TheInfoPanelListsAnItemARoomAndAStaticInstanceAsTheLevelReadsThem) {
  PlacesViewer viewer;
  const ProgramState& state = viewer.form.state();
  auto lines = [&](LevelThing thing) {
    return ThingLines(state.level, state.objects, &viewer.form.Rooms(), thing);
  };
  // A full turn is 65536 units, so 16384 is 90 degrees; the line shows both.
  EXPECT_EQ(lines({ThingKind::kItem, 0}),
            (std::vector<std::string>{"item 0 (model 0: Player)", "at 1536 -256 2560, room 0",
                                      "angle 90 degrees (16384)", "flags 0x3E00, light -1"}));
  const std::vector<std::string> room = lines({ThingKind::kRoom, 0});
  ASSERT_GE(room.size(), 5u);
  // Two sectors of 1024 units each way, so the room reaches from 1024 2048 to 3072 4096.
  EXPECT_EQ(room[1], "at 1024 2048, from y -1024 to 0, 2 × 2 sectors");
  EXPECT_EQ(room[4], "alternate room 1");
  const std::vector<std::string> instance = lines({ThingKind::kStaticInstance, 0, 0});
  ASSERT_GE(instance.size(), 3u);
  EXPECT_EQ(instance[1], "mesh 0");
  EXPECT_EQ(instance[2], "at 1536 -256 2560, turned 90 degrees");
  // The level has items 0 to 2. An index past the end gives one line that says so, not an error or
  // an empty list.
  EXPECT_EQ(lines({ThingKind::kItem, 9}), (std::vector<std::string>{"the level has no item 9"}));
}

}  // namespace
}  // namespace facetwell
