// Whole objects through the handler chain: the object list filled on
// File/Open, an object chosen from it drawn in the three view modes exactly
// as a single mesh holding the same placed faces, its counts and info lines,
// and a damaged object showing the parts before it with one message.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "base/ByteSource.h"
#include "base/Errors.h"
#include "paint/PictureCanvas.h"
#include "render/ViewMode.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ImageCheck.h"
#include "tests/support/ObjectLevel.h"
#include "tests/support/TempFile.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"

namespace facetwell {
namespace {

struct Viewer {
  Viewer() : canvas([this] { return controls.shape; }), controls(canvas), form(controls) {
    controls.distance = 256;
    // An object is drawn here at the mesh's angles, to compare the two.
    form.SetTurnChosenObjects(false);
  }
  std::optional<RunError> Run(const std::function<void()>& handler) { return ErrorOf(handler); }
  std::optional<RunError> Open(const std::vector<uint8_t>& bytes) {
    return Run([&] { form.OpenLevel("objects.tr2", std::make_shared<MemoryOrigin>(bytes)); });
  }
  // Chooses mesh `index` of the mesh list, as a choice of the user does.
  QImage Mesh(int index) {
    controls.meshSelected = index;
    const auto error = Run([&] { form.ShowSelectedMesh(); });
    EXPECT_FALSE(error) << error->what();
    return canvas.Picture().copy();
  }
  // Chooses item `index` of the object list; gives its error, if any.
  std::optional<RunError> Object(int index) {
    controls.objectSelected = index;
    return Run([&] { form.ShowSelectedObject(); });
  }

  PictureCanvas canvas;
  HeadlessControls controls;
  MainForm form;
};

constexpr std::array<int32_t, 3> kVersions = {32, 45, 0x38};

TEST(ObjectMode, AnObjectIsDrawnInEveryModeAsTheMeshOfItsPlacedParts) {
  // Model 3 by its name in the catalogue of each kind, static 4 by its record.
  const std::array<std::array<const char*, 2>, kVersions.size()> names = {{
      {"model 3: Player: magnums animation", "static 4: mesh 1"},
      {"model 3: Player: shotgun animation", "static 4: mesh 1"},
      {"model 3: Player: shotgun animation", "static 4: mesh 1"},
  }};
  for (size_t v = 0; v < kVersions.size(); ++v) {
    const int32_t version = kVersions[v];
    Viewer viewer;
    ASSERT_FALSE(viewer.Open(testing::SquareObjectLevel(version)));
    // The objects, then the whole level and the rooms (the builder's one
    // filler room), listed by their count: the rooms are not read yet.
    EXPECT_EQ(viewer.controls.objectItems,
              (std::vector<std::string>{names[v][0], names[v][1], "whole level", "room 0"}));
    EXPECT_FALSE(viewer.form.state().rooms);
    EXPECT_EQ(viewer.controls.objectNote, "");
    for (const ViewMode mode : {ViewMode::kThreeSides, ViewMode::k3D, ViewMode::kTextured}) {
      SCOPED_TRACE(::testing::Message()
                   << "version " << version << ", mode " << static_cast<int>(mode));
      viewer.controls.viewMode = mode;
      const QImage placed = viewer.Mesh(2);
      const auto error = viewer.Object(0);
      ASSERT_FALSE(error) << error->what();
      EXPECT_TRUE(viewer.form.ObjectShown());
      EXPECT_TRUE(viewer.canvas.Picture() == placed);
      testing::SaveIfFailed(viewer.canvas.Picture(), "object");
      // The static mesh is its mesh, where it lies.
      const QImage alone = viewer.Mesh(1);
      EXPECT_EQ(viewer.controls.objectSelected, -1);  // a mesh chosen clears the object list
      ASSERT_FALSE(viewer.Object(1));
      EXPECT_TRUE(viewer.canvas.Picture() == alone);
    }
    // The squares where the tree puts them: at distance 256 a unit is a pixel.
    viewer.controls.viewMode = ViewMode::k3D;
    ASSERT_FALSE(viewer.Object(0));
    const QImage& picture = viewer.canvas.Picture();
    const Color background = testing::PixelColor(picture, 1, 1);
    for (const auto& [x, drawn] : {std::pair{344, true}, {404, false}, {464, true}}) {
      EXPECT_EQ(static_cast<bool>(
                    testing::ClientPixelIs(picture, viewer.controls.shape, {x, 202}, background)),
                !drawn)
          << x;
    }
  }
}

// Choosing an object turns the view to face its front at three-quarters, as
// its thumbnail shows it: a square facing +z, which the usual three-quarter
// view (30 about x, 45 about y) sees from behind, is seen from its front (the
// next quarter about y), and drawn. Choosing a mesh keeps the angles the view
// has.
TEST(ObjectMode, AChosenObjectFacesTheUserFromItsFrontAMeshKeepsItsAngles) {
  build::Record away;
  testing::AddSquare(away, 0, 7);
  std::swap(away.rect2[0][1], away.rect2[0][3]);  // its corners the other way round
  build::Tail tail;
  tail.animations = 1;
  tail.staticMeshes = {{4, 0, {}, 0}};
  tail.boxes = 1;
  tail.entities = 1;
  Viewer viewer;
  viewer.form.SetTurnChosenObjects(true);
  ASSERT_FALSE(viewer.Open(testing::ObjectLevelBytes(45, {away}, tail)));
  viewer.controls.viewMode = ViewMode::k3D;
  viewer.controls.angles = {10, 20, 30};
  viewer.Mesh(0);
  EXPECT_EQ(viewer.controls.angles, (std::array<int32_t, 3>{10, 20, 30}));
  ASSERT_FALSE(viewer.Object(0));
  EXPECT_EQ(viewer.controls.angles, (std::array<int32_t, 3>{30, 45 + 90, 0}));
  const QImage& picture = viewer.canvas.Picture();
  const ShapeBounds& shape = viewer.controls.shape;
  const Color background = testing::PixelColor(picture, 1, 1);
  EXPECT_FALSE(testing::ClientPixelIs(
      picture, shape, {shape.left + shape.width / 2, shape.top + shape.height / 2}, background))
      << "the square is drawn";
  testing::SaveIfFailed(picture, "facing");
  viewer.Mesh(0);
  EXPECT_EQ(viewer.controls.angles, (std::array<int32_t, 3>{30, 135, 0}));  // kept
}

TEST(ObjectMode, FacesOfEqualDepthOverlapAsInTheMesh) {
  // Two overlapping squares of equal depth, then a farther one beside them:
  // the order of the two decides which colour shows where they overlap.
  build::Record tied;
  testing::AddSquare(tied, 0, 7);
  testing::AddSquare(tied, 40, 9);
  testing::AddSquare(tied, -200, 11, 50);
  build::Tail tail;
  tail.animations = 1;
  tail.staticMeshes = {{4, 0, {}, 0}};
  tail.boxes = 1;
  tail.entities = 1;
  Viewer viewer;
  ASSERT_FALSE(viewer.Open(testing::ObjectLevelBytes(0x38, {tied}, tail)));
  for (const ViewMode mode : {ViewMode::k3D, ViewMode::kTextured}) {
    SCOPED_TRACE(static_cast<int>(mode));
    viewer.controls.viewMode = mode;
    const QImage mesh = viewer.Mesh(0);
    ASSERT_FALSE(viewer.Object(0));
    EXPECT_TRUE(viewer.canvas.Picture() == mesh);
    testing::SaveIfFailed(viewer.canvas.Picture(), "tied-static");
  }
}

TEST(ObjectMode, TheCountsAreTheObjectsTotalsAndTheInfoListsEachPartThenItsMesh) {
  Viewer viewer;
  ASSERT_FALSE(viewer.Open(testing::SquareObjectLevel(45)));
  viewer.Mesh(0);
  const std::vector<std::string> mesh0 = viewer.controls.infoLines;
  viewer.Mesh(1);
  const std::vector<std::string> mesh1 = viewer.controls.infoLines;
  ASSERT_FALSE(viewer.Object(0));
  const std::vector<std::string>& lines = viewer.controls.infoLines;
  // Model 3's name (it has no category), then each part and its mesh.
  ASSERT_EQ(lines.size(), 3 + mesh0.size() + mesh1.size());
  EXPECT_EQ(lines[0], "model 3: Player: shotgun animation");
  EXPECT_EQ(lines[1],
            "Part 0: mesh 0 at offset 0; root at (0, 0, 0) units; turned x 0, y 0, z 0 degrees");
  EXPECT_TRUE(std::equal(mesh0.begin(), mesh0.end(), lines.begin() + 2));
  const std::string& part1 = lines[2 + mesh0.size()];
  EXPECT_EQ(part1.rfind("Part 1: mesh 1 at offset ", 0), 0u) << part1;
  EXPECT_NE(part1.find("; placed (120, 0, 0) units from part 0; turned x 0, y 0, z 0 degrees"),
            std::string::npos)
      << part1;
  EXPECT_TRUE(std::equal(mesh1.begin(), mesh1.end(), lines.begin() + 3 + mesh0.size()));
  EXPECT_EQ(viewer.controls.countLabels,
            (std::array<std::string, 6>{"8", "0", "0", "0", "2", "0"}));
}

TEST(ObjectMode, ADamagedObjectShowsThePartsBeforeItAndOneMessage) {
  // Model 3 from mesh 2: its part 1 would be mesh 3, past the three pointers.
  Viewer viewer;
  ASSERT_FALSE(viewer.Open(testing::SquareObjectLevel(45, 2)));
  viewer.controls.viewMode = ViewMode::k3D;
  const QImage partsBefore = viewer.Mesh(2);
  const auto error = viewer.Object(0);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind(), ErrorKind::Range);
  EXPECT_NE(std::string(error->what())
                .find("model 3, part 1: its mesh 3 lies past the mesh pointers (3)"),
            std::string::npos)
      << error->what();
  EXPECT_TRUE(viewer.canvas.Picture() == partsBefore);
  ASSERT_GE(viewer.controls.infoLines.size(), 2u);
  EXPECT_EQ(viewer.controls.infoLines[1].rfind("Part 0: mesh 2", 0), 0u);

  // No object chosen: a range error, nothing else changes.
  EXPECT_TRUE(viewer.Object(-1));
}

TEST(ObjectMode, ExportWritesTheObjectShownWithItsParts) {
  Viewer viewer;
  ASSERT_FALSE(viewer.Open(testing::SquareObjectLevel(45)));
  ASSERT_FALSE(viewer.Object(0));
  testing::TempDir dir;
  const std::string path = (dir.path() / "model.obj").string();
  ASSERT_FALSE(viewer.Run([&] { viewer.form.ExportShown(path, "ignored"); }));
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  // Each part named after its model, as the catalogue names model 3.
  EXPECT_NE(text.str().find("o Player: shotgun animation part 0\n"), std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("o Player: shotgun animation part 1\n"), std::string::npos)
      << text.str();
}

TEST(ObjectMode, ALevelWhoseObjectsCannotBeReadOpensWithAnEmptyListAndANote) {
  std::vector<uint8_t> bytes = testing::SquareObjectLevel(45);
  Viewer bare;
  // The same level cut behind its mesh pointers: no objects and no note.
  const LevelRead read = testing::ReadBuiltLevel(bytes);
  bytes.resize(static_cast<size_t>(read.level.tailOffset));
  ASSERT_FALSE(bare.Open(bytes));
  // No objects: only the whole level and the rooms, which lie before the mesh pointers.
  EXPECT_EQ(bare.controls.objectItems, (std::vector<std::string>{"whole level", "room 0"}));
  EXPECT_EQ(bare.controls.objectNote, "");
  // Cut inside its sections: the open succeeds, the note says why the list is empty.
  bytes = testing::SquareObjectLevel(45);
  bytes.resize(static_cast<size_t>(read.level.tailOffset) + 6);
  Viewer cut;
  ASSERT_FALSE(cut.Open(bytes));
  EXPECT_TRUE(cut.form.MeshShown());
  EXPECT_EQ(cut.controls.objectItems, (std::vector<std::string>{"whole level", "room 0"}));
  EXPECT_NE(cut.controls.objectNote.find("the object list stays empty: "), std::string::npos)
      << cut.controls.objectNote;
}

}  // namespace
}  // namespace facetwell
