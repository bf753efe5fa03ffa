#include "viewer/Thumbnails.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "mesh/MeshSelection.h"
#include "mesh/MeshShape.h"
#include "mesh/ObjectAssembly.h"
#include "render/Fit.h"
#include "render/Geometry.h"
#include "render/GeometryView.h"
#include "render/Scale.h"
#include "scene/Flatten.h"
#include "scene/SceneBuild.h"

namespace facetwell {

namespace {

int64_t FaceTotal(const CurrentMesh& mesh) {
  return int64_t{mesh.rect1Count} + mesh.tri1Count + mesh.rect2Count + mesh.tri2Count;
}

// The middle of the box of `positions` in whole units, each axis's low and
// high ends given to `middle`.
template <class Middle>
std::array<float, 3> BoxMiddle(std::span<const ObjectVertex> positions, Middle&& middle) {
  std::array<int64_t, 3> low{INT64_MAX, INT64_MAX, INT64_MAX};
  std::array<int64_t, 3> high{INT64_MIN, INT64_MIN, INT64_MIN};
  for (const ObjectVertex& p : positions) {
    const std::array<int64_t, 3> axes{WholeUnits(p.x), WholeUnits(p.y), WholeUnits(p.z)};
    for (size_t axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], axes[axis]);
      high[axis] = std::max(high[axis], axes[axis]);
    }
  }
  std::array<float, 3> at{};
  for (size_t axis = 0; axis < 3; ++axis) at[axis] = middle(low[axis], high[axis]);
  return at;
}

// Moves a mesh's vertices so that the middle of its box lies at the origin,
// which the views turn about and draw around: a mesh whose own origin lies
// at its edge (a limb, a door) then fills its cell as well as any. Its box
// is that of its drawn positions, its middle taken in whole units (halves
// truncated toward zero, as its coordinates are); its vertices are left as
// they are when a moved one would leave the signed 16-bit range.
void CentreMeshOnBox(FlatScene& mesh) {
  const Geometry geometry = GeometryOf(mesh);
  const std::vector<ObjectVertex> drawn = DrawnPositions(geometry);
  if (drawn.empty()) return;
  // Truncated toward zero, as the mesh's coordinates are.
  const std::array<float, 3> middle = BoxMiddle(drawn, [](int64_t low, int64_t high) {
    const int64_t whole = (low + high) / 2;
    return static_cast<float>(whole);
  });
  const std::span<ObjectVertex> moving =
      std::span<ObjectVertex>(mesh.object.vertices).first(DrawableVertices(geometry));
  const auto fits = [](float value) { return value >= INT16_MIN && value <= INT16_MAX; };
  for (const ObjectVertex& v : moving) {
    if (!fits(v.x - middle[0]) || !fits(v.y - middle[1]) || !fits(v.z - middle[2])) return;
  }
  for (ObjectVertex& v : moving) v = {v.x - middle[0], v.y - middle[1], v.z - middle[2]};
}

// The same for anything assembled whole: its box that of all its vertices
// in whole units, its middle possibly on a half.
void CentreOnBox(FlatScene& scene) {
  std::vector<ObjectVertex>& vertices = scene.object.vertices;
  if (vertices.empty()) return;
  const std::array<float, 3> middle = BoxMiddle(
      vertices, [](int64_t low, int64_t high) { return static_cast<float>(low + high) / 2.0F; });
  for (ObjectVertex& v : vertices) v = {v.x - middle[0], v.y - middle[1], v.z - middle[2]};
}

// The area, in the cell's pixels, that the faces of `geometry` facing the
// eye cover at the angles of `settings`, seen from afar and fitted to `cell`.
double ShownArea(const Geometry& geometry, const ViewSettings& settings, const ShapeBounds& cell) {
  const ViewTurn turn(settings);
  std::vector<ViewVertex> turned(DrawableVertices(geometry));
  for (size_t i = 0; i < turned.size(); ++i) turned[i] = turn(geometry.vertices[i]);
  double area = 0;
  float left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
  auto corner = [&](int32_t index) -> const ViewVertex* {
    return index >= 0 && static_cast<size_t>(index) < turned.size()
               ? &turned[static_cast<size_t>(index)]
               : nullptr;
  };
  // Twice the signed area of a triangle on the screen (y down): positive
  // when it runs clockwise, as the 3D view's facing test wants seen from afar.
  auto twice = [](const ViewVertex& a, const ViewVertex& b, const ViewVertex& c) {
    return (double{b.vx} - a.vx) * (double{c.vy} - a.vy) -
           (double{c.vx} - a.vx) * (double{b.vy} - a.vy);
  };
  try {
    ForEachWalkedFace(geometry, [&](const ObjectFace& face) {
      std::array<const ViewVertex*, 4> v{};
      for (int k = 0; k < face.corners(); ++k) {
        v[static_cast<size_t>(k)] = corner(face.corner[static_cast<size_t>(k)]);
        if (v[static_cast<size_t>(k)] == nullptr) return;
      }
      for (int k = 0; k < face.corners(); ++k) {
        const ViewVertex& p = *v[static_cast<size_t>(k)];
        left = std::min(left, p.vx), right = std::max(right, p.vx);
        top = std::min(top, p.vy), bottom = std::max(bottom, p.vy);
      }
      const double first = twice(*v[0], *v[1], *v[2]);
      if (first <= 0) return;
      area += first / 2;
      if (face.corners() == 4) area += std::max(0.0, twice(*v[0], *v[2], *v[3]) / 2);
    });
  } catch (const RunError&) {
    // A count beyond the slots: the faces before it count.
  }
  if (area <= 0) return 0;
  const double width = right - left, height = bottom - top;
  const double scale = std::min(width > 0 ? cell.width / width : INFINITY,
                                height > 0 ? cell.height / height : INFINITY);
  return std::isfinite(scale) ? area * scale * scale : area;
}

}  // namespace

ViewSettings ThumbnailView(const Geometry& geometry, const ShapeBounds& cell) {
  constexpr std::array<std::array<int32_t, 2>, 8> kTurns = {
      {{kThumbnailAngleX, kThumbnailAngleY},
       {kThumbnailAngleX, kThumbnailAngleY + 90},
       {kThumbnailAngleX, kThumbnailAngleY + 180},
       {kThumbnailAngleX, kThumbnailAngleY + 270},
       {360 - kThumbnailAngleX, kThumbnailAngleY},
       {360 - kThumbnailAngleX, kThumbnailAngleY + 90},
       {360 - kThumbnailAngleX, kThumbnailAngleY + 180},
       {360 - kThumbnailAngleX, kThumbnailAngleY + 270}}};
  ViewSettings best = ThumbnailSettings();
  double most = 0;
  for (const auto& [aboutX, aboutY] : kTurns) {
    ViewSettings trial = ThumbnailSettings();
    trial.angleX = aboutX;
    trial.angleY = aboutY;
    const double area = ShownArea(geometry, trial, cell);
    if (area > most) {
      most = area;
      best = trial;
    }
  }
  return best;
}

ViewSettings ThumbnailSettings() {
  ViewSettings settings;
  settings.angleX = kThumbnailAngleX;
  settings.angleY = kThumbnailAngleY;
  settings.angleZ = kThumbnailAngleZ;
  return settings;
}

ThumbnailRenderer::ThumbnailRenderer(const LevelData& level, LevelTextures& textures)
    : level_(level),
      textures_(textures),
      mesh_(std::make_unique<CurrentMesh>()),
      faces_(std::make_unique<FaceList>()) {}

ThumbnailRenderer::~ThumbnailRenderer() = default;

ThumbnailFacts ThumbnailRenderer::DrawMesh(int meshNumber, ViewMode mode, const ShapeBounds& cell,
                                           Canvas& canvas) {
  ThumbnailFacts facts;
  try {
    DecodeMesh(meshNumber, level_, *mesh_);
  } catch (const RunError& error) {
    facts.error = error;
    canvas.RepaintShape();
    return facts;
  }
  facts.vertices = mesh_->vertexCount;
  facts.faces = FaceTotal(*mesh_);
  FlatScene shape = Flatten(SceneOfMesh(*mesh_, meshNumber));
  CentreMeshOnBox(shape);
  try {
    DrawFitted(GeometryOf(shape), mode, cell, canvas);
  } catch (const RunError& error) {
    facts.error = error;
  }
  return facts;
}

ThumbnailFacts ThumbnailRenderer::DrawObject(const LevelObjects& objects, const ObjectEntry& entry,
                                             ViewMode mode, const ShapeBounds& cell,
                                             Canvas& canvas) {
  FlatScene object = Flatten(SceneOfObject(objects, entry, level_));
  CentreOnBox(object);
  ThumbnailFacts facts;
  facts.vertices = static_cast<int64_t>(object.object.vertices.size());
  facts.faces = static_cast<int64_t>(object.object.faces.size());
  facts.error = object.object.error;
  try {
    DrawFitted(GeometryOf(object), mode, cell, canvas);
  } catch (const RunError& error) {
    // The parts before a damaged one are drawn; its error is the one to tell.
    if (!facts.error) facts.error = error;
  }
  return facts;
}

ThumbnailFacts ThumbnailRenderer::DrawRoom(const LevelRooms& rooms, const Room& room, ViewMode mode,
                                           const ShapeBounds& cell, Canvas& canvas) {
  FlatScene geometry = Flatten(SceneOfRoom(rooms, room, level_));
  CentreOnBox(geometry);
  ThumbnailFacts facts;
  facts.vertices = static_cast<int64_t>(geometry.object.vertices.size());
  facts.faces = static_cast<int64_t>(geometry.object.faces.size());
  facts.error = room.damage ? room.damage : geometry.object.error;
  try {
    DrawFitted(GeometryOf(geometry), mode, cell, canvas);
  } catch (const RunError& error) {
    if (!facts.error) facts.error = error;
  }
  return facts;
}

void ThumbnailRenderer::DrawFitted(const Geometry& geometry, ViewMode mode, const ShapeBounds& cell,
                                   Canvas& canvas) {
  const std::vector<ObjectVertex> positions = DrawnPositions(geometry);
  DrawSettings settings;
  settings.mode = mode == ViewMode::kNone ? ViewMode::k3D : mode;
  settings.palette = &level_.LevelPalette;
  settings.textures = &textures_;
  settings.level = &level_;
  settings.view = UsesScale(settings.mode) ? ThumbnailSettings() : ThumbnailView(geometry, cell);
  if (UsesScale(settings.mode)) {
    settings.scale = ScaleAt(FitScaleIndex(positions, cell).value_or(0));
  } else if (const auto distance = FitDistance(positions, settings.view, cell)) {
    settings.view.distance = *distance;
  }
  DrawGeometry(geometry, settings, cell, *faces_, canvas);
}

}  // namespace facetwell
