// The 3D view: the CurrentMesh, or an object's geometry, turned, pushed away,
// projected in perspective, culled and painted from far to near in white and
// palette colours.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "level/LevelData.h"
#include "mesh/CurrentMesh.h"
#include "render/Canvas.h"
#include "render/FaceList.h"
#include "render/Geometry.h"

namespace facetwell {

// The controls the 3D view reads on every call.
struct ViewSettings {
  int32_t angleX = 0;      // degrees
  int32_t angleY = 0;      // degrees
  int32_t angleZ = 0;      // degrees
  int32_t distance = 200;  // model units
  int viewMode = 1;        // the view-mode box: draws only in mode 1
};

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

// The working table: ten slots more than the mesh has vertex slots.
inline constexpr int kViewVertexSlots = 261;
using ViewVertexTable = std::array<ViewVertex, kViewVertexSlots>;

// The turn of the 3D view at the angles of `settings`: a model position
// turned about x, then y, then z, each stage rounded to single precision, in
// view space before the distance is added (sx and sy are left 0).
class ViewTurn {
 public:
  explicit ViewTurn(const ViewSettings& settings);
  ViewVertex operator()(const MeshVertex& model) const;
  // The same arithmetic for an object's position (a mesh's values give the same result).
  ViewVertex operator()(const ObjectVertex& model) const;

 private:
  ViewVertex Turn(double x, double y, double z) const;
  double sinA_, cosA_, sinB_, cosB_, sinC_, cosC_;
};

// Turns `positions` about x, then y, then z, pushes them away by the
// distance, moves them back so that none lies nearer than depth 1, and
// projects them: the 3D view's arithmetic, into the first entries of `out`
// (as many as both hold). Raises nothing.
void ProjectPositions(std::span<const MeshVertex> positions, const ViewSettings& settings,
                      std::span<ViewVertex> out);
// The same for an object's positions; a projected offset beyond the signed
// 32-bit range is kept at its edge.
void ProjectPositions(std::span<const ObjectVertex> positions, const ViewSettings& settings,
                      std::span<ViewVertex> out);

// Fills entries 0 to vertex count - 1 of `table`: each vertex turned about x,
// then y, then z, pushed away by the distance, moved back so that none lies
// nearer than depth 1, and projected. Returns the number of entries computed
// (0 for a count of 0 or less). Raises the range error for a vertex count the
// mesh cannot hold.
int ProjectVertices(const CurrentMesh& mesh, const ViewSettings& settings, ViewVertexTable& table);

// What the painting of a build reads besides the face list: the projected
// vertices its entries' `vertex` indices name, and the centre of the drawing area.
struct ViewFrame {
  std::span<const ViewVertex> vertices;
  int16_t cx = 0;
  int16_t cy = 0;
};

// What a build of the 3D view leaves besides the face list: the working
// table of this call's vertices and the centre of the drawing area.
struct View3DBuild {
  ViewVertexTable table{};
  int computed = 0;  // entries 0 to computed - 1 hold this call's vertices
  int16_t cx = 0;
  int16_t cy = 0;
  [[nodiscard]] ViewFrame Frame() const {
    return {std::span(table).first(static_cast<size_t>(computed)), cx, cy};
  }
};

// The same for an object: a table of every vertex of the geometry.
struct GeometryView3DBuild {
  std::vector<ViewVertex> vertices;
  int16_t cx = 0;
  int16_t cy = 0;
  [[nodiscard]] ViewFrame Frame() const { return {vertices, cx, cy}; }
};

// The 3D view without its painting: turns and projects the vertices, takes
// the centre, fills `faces` with the faces that pass the facing test and
// sorts them far to near. Raises the errors the 3D view raises before it paints.
void BuildView3D(const CurrentMesh& mesh, const ViewSettings& settings, const ShapeBounds& shape,
                 FaceList& faces, View3DBuild& build);

// The same for an object: every vertex projected (no slots limit them), the
// faces that pass the facing test in a list as long as they need, sorted far
// to near as a mesh's are (SortByDepth), so an object draws as the mesh of
// its placed faces would. Raises CheckGeometry's range error, and the
// errors of the centre and of a corner's screen position, naming the face.
void BuildView3D(const Geometry& geometry, const ViewSettings& settings, const ShapeBounds& shape,
                 FaceList& faces, GeometryView3DBuild& build);

// Repaints the drawing area; in view mode 1 draws the 3D view. Raises our
// errors; nothing is painted from a build that fails.
void DrawView3D(const CurrentMesh& mesh, const Palette& palette, const ViewSettings& settings,
                const ShapeBounds& shape, FaceList& faces, Canvas& canvas);
// The same for an object, with the same painting.
void DrawView3D(const Geometry& geometry, const Palette& palette, const ViewSettings& settings,
                const ShapeBounds& shape, FaceList& faces, Canvas& canvas);

}  // namespace facetwell
