// Framing through the handler chain, on pictures the real paint code drew:
// Fit centres a mesh and an object whose boxes lie far from their origins in
// every mode and frames them through the usual field of view, the view pans
// and "0,0,0" centres it again, and a thumbnail shows a one-sided flat
// object from the side it faces.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <functional>
#include <optional>
#include <string>

#include "base/ByteSource.h"
#include "base/Errors.h"
#include "level/Objects.h"
#include "mesh/MeshShape.h"
#include "paint/PictureCanvas.h"
#include "render/Fit.h"
#include "render/View3D.h"
#include "render/ViewMode.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ImageCheck.h"
#include "tests/support/ObjectLevel.h"
#include "tests/support/TestMesh.h"
#include "tools/RoomLevel.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"
#include "viewer/Thumbnails.h"

namespace facetwell {
namespace {

using testing::PixelColor;
using testing::SaveIfFailed;

constexpr ShapeBounds kUsualArea{0, 48, 689, 309};
constexpr ShapeBounds kLargeArea{0, 48, 1400, 900};

struct Viewer {
  Viewer() : canvas([this] { return controls.shape; }), controls(canvas), form(controls) {}
  void Open(const std::vector<uint8_t>& bytes) {
    const auto error =
        ErrorOf([&] { form.OpenLevel("far.tr2", std::make_shared<MemoryOrigin>(bytes)); });
    ASSERT_FALSE(error) << error->what();
  }
  // Chooses the mesh or the object, fitted as the window chooses objects.
  void Choose(bool object, Framing framing = Framing::kFit) {
    const auto error = ErrorOf([&] {
      if (object) {
        controls.objectSelected = 0;
        form.ShowSelectedObject(framing);
      } else {
        controls.meshSelected = 0;
        form.ShowSelectedMesh(framing);
      }
    });
    EXPECT_FALSE(error) << error->what();
  }
  QImage Picture() { return canvas.Picture().copy(); }

  PictureCanvas canvas;
  HeadlessControls controls;
  MainForm form;
};

bool SameVertex(const ObjectVertex& a, const ObjectVertex& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The box of the pixels inside `within` (picture coordinates) that are
// `colour`, or (when `colour` is none) that are neither grey nor black.
QRect Painted(const QImage& image, const QRect& within, std::optional<Color> colour = {}) {
  QRect box;
  for (int row = within.top(); row <= within.bottom(); ++row) {
    for (int column = within.left(); column <= within.right(); ++column) {
      const Color c = PixelColor(image, column, row);
      if (colour ? c != *colour : c == kShapeGrey || c == kBlack) continue;
      box |= QRect(column, row, 1, 1);
    }
  }
  return box;
}

// Whether `box` lies centred in `room` within 3 pixels, off its edges by the
// margin less one (outlines are a pixel wide), and (when it `fills`) fills
// at least half of its width or height.
::testing::AssertionResult CentredIn(const QRect& box, const QRect& room, bool fills = true) {
  if (box.isEmpty()) return ::testing::AssertionFailure() << "nothing painted";
  const QPointF off = QRectF(box).center() - QRectF(room).center();
  if (std::abs(off.x()) > 3 || std::abs(off.y()) > 3) {
    return ::testing::AssertionFailure() << "off the middle by " << off.x() << ", " << off.y();
  }
  const QRect inner = room.adjusted(kFitMargin - 1, kFitMargin - 1, 1 - kFitMargin, 1 - kFitMargin);
  if (!inner.contains(box)) {
    return ::testing::AssertionFailure() << "inside the margin: " << box.x() << "," << box.y()
                                         << " " << box.width() << "x" << box.height();
  }
  if (fills && 2 * box.width() < room.width() && 2 * box.height() < room.height()) {
    return ::testing::AssertionFailure() << "small: " << box.width() << "x" << box.height();
  }
  return ::testing::AssertionSuccess();
}

// Whether each of the three side views lies centred in its quarter, and one
// of them at least fills half of its room (a long thing is small across its
// length).
::testing::AssertionResult SidesCentred(const QImage& image) {
  const int w = image.width(), h = image.height();
  const int cx = w / 2, cy = h / 2;
  bool fills = false;
  // Views A, B and C; each quarter without the dividers and the outline.
  const QRect quarters[] = {QRect(QPoint(1, 1), QPoint(cx - 1, cy - 1)),
                            QRect(QPoint(cx + 1, 1), QPoint(w - 2, cy - 1)),
                            QRect(QPoint(1, cy + 1), QPoint(cx - 1, h - 2))};
  for (const QRect& quarter : quarters) {
    // The room a view is framed in: its origin (a quarter of the size in)
    // in the middle, out to the divider on the near side.
    const int ox = quarter.left() < cx ? w / 4 : 3 * (w / 4);
    const int oy = quarter.top() < cy ? h / 4 : 3 * (h / 4);
    const int rx = std::min(ox - quarter.left(), quarter.right() - ox) + 1;
    const int ry = std::min(oy - quarter.top(), quarter.bottom() - oy) + 1;
    const QRect room(ox - rx, oy - ry, 2 * rx + 1, 2 * ry + 1);
    const QRect painted = Painted(image, quarter, kRed);
    auto centred = CentredIn(painted, room, false);
    if (!centred) return centred << " (view at " << ox << ", " << oy << ")";
    fills = fills || CentredIn(painted, room);
  }
  if (!fills) return ::testing::AssertionFailure() << "every view is small";
  return ::testing::AssertionSuccess();
}

TEST(Framing, FitCentresAMeshAndAnObjectFarFromTheirOriginsInEveryMode) {
  struct Case {
    bool slanted;  // the box, or the solid whose far side lies off to the side
    bool object;
    ViewMode mode;
    ShapeBounds area;
  };
  std::vector<Case> cases;
  for (const bool slanted : {false, true}) {
    for (const bool object : {false, true}) {
      for (const ViewMode mode : {ViewMode::kThreeSides, ViewMode::k3D, ViewMode::kTextured}) {
        for (const ShapeBounds& area : {kUsualArea, kLargeArea})
          cases.push_back({slanted, object, mode, area});
      }
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << (c.slanted ? "slanted " : "") << (c.object ? "object" : "mesh") << " in mode "
                 << static_cast<int>(c.mode) << " in " << c.area.width << "x" << c.area.height);
    Viewer viewer;
    viewer.controls.shape = c.area;
    viewer.controls.viewMode = c.mode;
    // A mesh is seen as it comes, along z; an object is turned to face the user.
    viewer.controls.angles = {20, 35, 0};
    if (c.slanted) viewer.controls.angles = {0, 0, 0};
    viewer.Open(c.slanted ? testing::FarSlantedLevel() : testing::FarBoxLevel());
    viewer.Choose(c.object);
    const QImage picture = viewer.Picture();
    if (c.mode == ViewMode::kThreeSides) {
      EXPECT_TRUE(SidesCentred(picture));
    } else {
      EXPECT_TRUE(
          CentredIn(Painted(picture, picture.rect().adjusted(1, 1, -1, -1)), picture.rect()));
      // Seen through the usual field of view, from outside the box, with a
      // distance the distance field holds.
      EXPECT_EQ(viewer.controls.zoom, FitZoom(c.area));
      EXPECT_GT(viewer.controls.distance, 300);
      EXPECT_LE(viewer.controls.distance, kLargestDistance);
    }
    SaveIfFailed(picture, "framing");
  }
}

TEST(Framing, WithoutFittingAFarMeshIsNotCentredAndTheZoomIsTheAreasOwn) {
  Viewer viewer;
  viewer.controls.viewMode = ViewMode::k3D;
  viewer.controls.distance = 40000;
  viewer.Open(testing::FarBoxLevel());
  viewer.Choose(false, Framing::kAsSet);
  const QImage picture = viewer.Picture();
  EXPECT_FALSE(CentredIn(Painted(picture, picture.rect().adjusted(1, 1, -1, -1)), picture.rect()));
  EXPECT_EQ(viewer.controls.zoom, 100);
  EXPECT_EQ(viewer.controls.distance, 40000);
}

TEST(Framing, ThePictureFollowsAPanAndZeroZeroZeroCentresItAgain) {
  struct Case {
    ViewMode mode;
    int scaleIndex;  // smaller than fitted, so that a pan stays inside
  } cases[] = {{ViewMode::k3D, 0}, {ViewMode::kThreeSides, 9}};  // "1:10"
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Viewer viewer;
    viewer.controls.viewMode = c.mode;
    viewer.controls.angles = {20, 35, 0};
    viewer.Open(testing::FarBoxLevel());
    viewer.Choose(true);
    // In "3 sides", view A's red; in 3D everything painted.
    const QRect within = c.mode == ViewMode::k3D
                             ? QRect(1, 1, kUsualArea.width - 2, kUsualArea.height - 2)
                             : QRect(1, 1, kUsualArea.width / 2 - 2, kUsualArea.height / 2 - 2);
    const std::optional<Color> colour =
        c.mode == ViewMode::k3D ? std::nullopt : std::optional<Color>(kRed);
    viewer.controls.scaleIndex = c.scaleIndex;
    viewer.controls.distance *= 2;
    viewer.form.DrawCurrentView();
    const QPointF before = QRectF(Painted(viewer.Picture(), within, colour)).center();
    viewer.form.PanView(30, -20);
    const QPointF moved = QRectF(Painted(viewer.Picture(), within, colour)).center() - before;
    // At the centre's depth exactly; the near side a little more.
    EXPECT_NEAR(moved.x(), 30, 3);
    EXPECT_NEAR(moved.y(), -20, 3);

    EXPECT_TRUE(viewer.form.CentreAgain());  // "0,0,0": where the fit put it
    viewer.form.DrawCurrentView();
    const QPointF back = QRectF(Painted(viewer.Picture(), within, colour)).center();
    EXPECT_NEAR(back.x(), before.x(), 1);
    EXPECT_NEAR(back.y(), before.y(), 1);
    EXPECT_FALSE(viewer.form.CentreAgain());  // there already
  }
}

// The view as it stood last: a mesh, an object, a room or the whole level of
// two rooms, shown as the window shows each choice.
enum class Shown : uint8_t { kNothing, kMesh, kObject, kRoom, kLevel };

void ShowFromTwoRooms(Viewer& viewer, Shown shown) {
  if (shown == Shown::kNothing) return;
  viewer.form.OpenLevel("rooms.tr2",
                        std::make_shared<MemoryOrigin>(build::BuildRoomLevel(build::TwoRooms(45))));
  const int items = static_cast<int>(viewer.controls.objectItems.size());
  const auto error = ErrorOf([&] {
    if (shown == Shown::kObject) viewer.Choose(true);
    if (shown == Shown::kRoom || shown == Shown::kLevel) {
      viewer.controls.objectSelected = items - (shown == Shown::kRoom ? 2 : 3);
      viewer.form.ShowSelectedObject(Framing::kFit);
    }
  });
  ASSERT_FALSE(error) << error->what();
}

TEST(Framing, ALevelOpenedShowsItsFirstMeshFramedAfterAnObjectARoomOrTheWholeLevel) {
  struct Case {
    Shown before;
    bool fitEachMesh;
    bool framed;
  } cases[] = {
      {Shown::kNothing, false, false}, {Shown::kMesh, false, false}, {Shown::kObject, false, true},
      {Shown::kRoom, false, true},     {Shown::kLevel, false, true}, {Shown::kNothing, true, true},
      {Shown::kMesh, true, true},      {Shown::kLevel, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "after " << static_cast<int>(c.before)
                                      << (c.fitEachMesh ? ", fitting each mesh" : ""));
    Viewer viewer;
    viewer.controls.viewMode = ViewMode::k3D;
    viewer.form.SetFitEachMesh(c.fitEachMesh);
    ShowFromTwoRooms(viewer, c.before);
    viewer.Open(testing::FarBoxLevel());  // File › Open, Next or Previous level, a recent level
    const QImage picture = viewer.Picture();
    EXPECT_EQ(static_cast<bool>(CentredIn(Painted(picture, picture.rect().adjusted(1, 1, -1, -1)),
                                          picture.rect())),
              c.framed);
    if (!c.framed) {
      EXPECT_TRUE(SameVertex(viewer.form.ViewCentre(), {}));  // about its origin
    }
    EXPECT_EQ(viewer.form.ApplyFit(), !c.framed);  // Fit has nothing left to do
    SaveIfFailed(picture, "opened");
  }
}

TEST(Framing, SwitchingTheViewModeKeepsAnObjectARoomOrTheWholeLevelFramed) {
  struct Case {
    Shown shown;
    bool fitEachMesh;
    ViewMode from, to;
    bool framed;  // framed anew for the mode switched to; else left as it was
  } cases[] = {
      {Shown::kObject, false, ViewMode::kThreeSides, ViewMode::k3D, true},
      {Shown::kObject, false, ViewMode::k3D, ViewMode::kThreeSides, true},
      {Shown::kObject, false, ViewMode::kThreeSides, ViewMode::kTextured, true},
      {Shown::kObject, false, ViewMode::k3D, ViewMode::kTextured, false},  // framed alike
      {Shown::kRoom, false, ViewMode::kThreeSides, ViewMode::k3D, true},
      {Shown::kLevel, false, ViewMode::k3D, ViewMode::kThreeSides, true},
      {Shown::kMesh, true, ViewMode::kThreeSides, ViewMode::k3D, true},
      {Shown::kMesh, false, ViewMode::kThreeSides, ViewMode::k3D, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "shown " << static_cast<int>(c.shown) << " from mode "
                 << static_cast<int>(c.from) << " to " << static_cast<int>(c.to));
    Viewer viewer;
    viewer.controls.viewMode = c.from;
    viewer.form.SetFitEachMesh(c.fitEachMesh);
    if (c.shown == Shown::kMesh || c.shown == Shown::kObject) {
      viewer.Open(testing::FarSlantedLevel());
      // An object is fitted when chosen, as the window chooses objects.
      const bool object = c.shown == Shown::kObject;
      viewer.Choose(object, object ? Framing::kFit : Framing::kAsSet);
    } else {
      ShowFromTwoRooms(viewer, c.shown);
    }
    const ObjectVertex centre = viewer.form.ViewCentre();
    const int32_t distance = viewer.controls.distance;
    viewer.controls.viewMode = c.to;
    EXPECT_EQ(viewer.form.KeepFramed(), c.framed);
    viewer.form.DrawCurrentView();
    if (c.framed) {
      EXPECT_FALSE(viewer.form.ApplyFit());  // as Fit frames it in this mode
    } else {
      EXPECT_TRUE(SameVertex(viewer.form.ViewCentre(), centre));
      EXPECT_EQ(viewer.controls.distance, distance);
    }
    if (c.shown != Shown::kObject) continue;
    const QImage picture = viewer.Picture();
    EXPECT_TRUE(
        c.to == ViewMode::kThreeSides
            ? SidesCentred(picture)
            : CentredIn(Painted(picture, picture.rect().adjusted(1, 1, -1, -1)), picture.rect()));
    SaveIfFailed(picture, "switched");
  }
}

// A square facing one way only: with corners (a, b, c, d) it shows from one
// side, and reversed from the other.
CurrentMesh FlatSquare(bool reversed, bool upright) {
  CurrentMesh mesh;
  auto at = [&](int16_t u, int16_t v) {
    return upright ? testing::AddVertex(mesh, u, v, 0) : testing::AddVertex(mesh, u, 0, v);
  };
  const int16_t a = at(-50, -50), b = at(50, -50), c = at(50, 50), d = at(-50, 50);
  if (reversed) {
    testing::AddFace(mesh, kRect2, {d, c, b, a}, 7);
  } else {
    testing::AddFace(mesh, kRect2, {a, b, c, d}, 7);
  }
  return mesh;
}

TEST(Thumbnails, AOneSidedFlatObjectIsSeenFromTheSideItFaces) {
  const ShapeBounds cell{0, 0, 96, 96};
  bool blankBefore = false;  // seen from the usual angles, some square shows nothing
  for (const bool upright : {false, true}) {
    for (const bool reversed : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "upright " << upright << ", reversed " << reversed);
      const CurrentMesh square = FlatSquare(reversed, upright);
      const MeshShape shape = ShapeOfMesh(square, 0);
      FaceList faces;
      View3DBuild build;
      BuildView3D(GeometryOf(shape), ThumbnailSettings(), cell, faces, build);
      blankBefore |= faces.count() == 0;

      build::Tail tail;
      tail.animations = 1;
      tail.staticMeshes = {{4, 0, {}, 0}};
      tail.boxes = 1;
      tail.entities = 1;
      LevelRead read =
          testing::ReadBuiltLevel(testing::ObjectLevelBytes(45, {testing::RecordOf(square)}, tail));
      ASSERT_FALSE(read.error);
      const LevelObjects objects = ReadObjects(read.level);
      ASSERT_EQ(objects.list.size(), 1u);
      LevelTextures textures;
      ThumbnailRenderer renderer(read.level, textures);
      for (const bool object : {false, true}) {
        PictureCanvas canvas([&] { return cell; });
        const ThumbnailFacts facts =
            object ? renderer.DrawObject(objects, objects.list[0], ViewMode::k3D, cell, canvas)
                   : renderer.DrawMesh(0, ViewMode::k3D, cell, canvas);
        EXPECT_FALSE(facts.error) << facts.error->what();
        const QImage picture = canvas.Picture().copy();
        EXPECT_FALSE(Painted(picture, picture.rect().adjusted(1, 1, -1, -1)).isEmpty())
            << (object ? "object" : "mesh");
        SaveIfFailed(picture, "thumbnail");
      }
    }
  }
  EXPECT_TRUE(blankBefore);
}

}  // namespace
}  // namespace facetwell
