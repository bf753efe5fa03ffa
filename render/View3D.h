// The 3D view: a geometry turned, pushed away,
// projected in perspective, culled and painted from far to near in white and
// palette colours.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "level/LevelData.h"
#include "render/Canvas.h"
#include "render/FaceList.h"
#include "render/FlyCamera.h"
#include "render/Geometry.h"
#include "render/ViewMode.h"

namespace facetwell {

// The controls the 3D view reads on every call. The view centre is shared
// with the three-side view, which draws it in the middle of each view.
struct ViewSettings {
  int32_t angleX = 0;      // the turn about x, degrees
  int32_t angleY = 0;      // the turn about y, degrees
  int32_t angleZ = 0;      // the turn about z, degrees
  int32_t distance = 200;  // how far the centre is pushed from the eye, model units
  int32_t zoom = 100;      // the focal length, in percent of the area's own (FocalLength)
  // The model point drawn at the middle of the area, which the view turns about.
  ObjectVertex centre{};
  // The whole level flown through: seen from this camera in place of the
  // angles and the distance; faces are cut at depth kFlyNear, those lying
  // wholly nearer left out.
  const FlyCamera* camera = nullptr;
};

// The distance field's range, in model units: from 0 to this.
inline constexpr int32_t kLargestDistance = 1000000;

// The drawing area's shorter side at the window's usual size, where the
// focal length unzoomed is kUsualFocal pixels.
inline constexpr int32_t kUsualShorterSide = 309;
inline constexpr double kUsualFocal = 256.0;

// The focal length of the projection in pixels: kUsualFocal times the
// area's shorter side over kUsualShorterSide (so a mesh fills the same share
// of any larger area), kept at kUsualFocal for areas no larger than the
// window's usual one (a small window and a thumbnail's cell draw as they
// always did), times the zoom in percent. Never below a thousandth of a
// pixel, whatever the zoom.
double FocalLength(const ViewSettings& settings, const ShapeBounds& area);

// One vertex of the 3D view's working table: its place in view space (x to
// the right, y down, z away from the eye) and its projected offset from the
// centre of the drawing area in pixels.
struct ViewVertex {
  float vx = 0;
  float vy = 0;
  float vz = 0;
  int32_t sx = 0;
  int32_t sy = 0;
};

// A mesh's working table holds ten slots more than the mesh has vertex
// slots: a corner naming one of those ten is told it names no vertex of the
// mesh, one past them that it lies outside the table.
inline constexpr int kViewVertexSlots = 261;

// The turn of the 3D view at the angles of `settings`: a model position,
// taken from the view centre, turned about x, then y, then z, each stage
// rounded to single precision, in view space before the distance is added
// (sx and sy are left 0).
class ViewTurn {
 public:
  explicit ViewTurn(const ViewSettings& settings);
  ViewVertex operator()(const ObjectVertex& model) const;
  // The model offset that the turn takes to the view-space offset (vx, vy, vz):
  // the turn undone, in double precision.
  ObjectVertex Back(double vx, double vy, double vz) const;

 private:
  double sinA_, cosA_, sinB_, cosB_, sinC_, cosC_;
  ObjectVertex centre_;
};

// Turns `positions` about the view centre (ViewTurn), pushes them away by
// the distance, moves them back so that none lies nearer than depth 1, and
// projects them at the focal length of `area` (FocalLength): the 3D view's
// arithmetic, into the first entries of `out` (as many as both hold). A
// projected offset beyond the signed 32-bit range is kept at its edge (a
// mesh's never come near it). Raises nothing.
void ProjectPositions(std::span<const ObjectVertex> positions, const ViewSettings& settings,
                      const ShapeBounds& area, std::span<ViewVertex> out);

// Projects the vertices of `geometry` the 3D view turns into `area`: a
// mesh's first ones up to its vertex count, every vertex of an object.
// Raises, for a mesh, the range error for a vertex count the mesh cannot hold.
std::vector<ViewVertex> ProjectVertices(const Geometry& geometry, const ViewSettings& settings,
                                        const ShapeBounds& area);

// What the painting of a build reads besides the face list: the projected
// vertices its entries' `vertex` indices name, and the centre of the drawing area.
struct ViewFrame {
  std::span<const ViewVertex> vertices;
  int16_t cx = 0;
  int16_t cy = 0;
  double focal = kUsualFocal;
  // The depth the painting cuts faces at: what lies nearer is not painted
  // (0 when nothing lies nearer than depth 1, as without the flying camera).
  double nearCut = 0;
  // The direction the level's y axis (down) takes in view space, a unit
  // vector: sprites stand along it.
  std::array<double, 3> down{0, 1, 0};
  // Which of the geometry's sprites are painted (1); empty: all of them.
  std::span<const uint8_t> spritesShown;
};

// What a build of the 3D view leaves besides the face list: this call's
// projected vertices, the centre of the drawing area and the focal length.
struct View3DBuild {
  std::vector<ViewVertex> vertices;
  int16_t cx = 0;
  int16_t cy = 0;
  double focal = kUsualFocal;
  double nearCut = 0;
  std::array<double, 3> down{0, 1, 0};
  // The flying camera's portal walk: which sprites stand in rooms it sees
  // (empty: all), and which parts' faces it kept (empty: all).
  std::vector<uint8_t> spritesShown;
  std::vector<uint8_t> partsShown;
  [[nodiscard]] ViewFrame Frame() const {
    return {vertices, cx, cy, focal, nearCut, down, spritesShown};
  }
};

// The 3D view without its painting: turns and projects the vertices, takes
// the centre, fills `faces` with the faces that pass the facing test and
// sorts them far to near (SortByDepth). Flying through the whole level, the
// faces and sprites of rooms the camera cannot see through the portals are
// left out (RoomsSeen). Raises the errors the 3D view raises
// before it paints.
// A single mesh (MeshRules, DrawRules.h): the vertex count's range error, the centre's,
// then face by face the range error of a corner naming no projected vertex,
// the integer-overflow error of a corner's screen position, the range error
// of the 501st face kept and of a count beyond the slots.
// An object: CheckGeometry's range error, the centre's, then a corner's
// screen position's, naming the face; its list as long as its faces need.
void BuildView3D(const Geometry& geometry, const ViewSettings& settings, const ShapeBounds& shape,
                 FaceList& faces, View3DBuild& build);

struct PictureMarks;

// Repaints the drawing area and draws the 3D view of `geometry`. Raises
// BuildView3D's errors; nothing is painted from a build that fails. With
// `marks`, which face or sprite shows at each pixel is recorded with the
// build (PictureRecord), and the outline is drawn over the picture.
void Draw3D(const Geometry& geometry, const Palette& palette, const ViewSettings& settings,
            const ShapeBounds& shape, FaceList& faces, Canvas& canvas,
            const PictureMarks* marks = nullptr);

// What the 3D modes do with `marks` once a build is painted in `mode`: the
// outline drawn over it, the build and the view's turn recorded.
void FinishPicture(ViewMode mode, const Geometry& geometry, const ViewSettings& settings,
                   const ShapeBounds& shape, const FaceList& faces, View3DBuild&& build,
                   Canvas& canvas, const PictureMarks* marks);

}  // namespace facetwell
