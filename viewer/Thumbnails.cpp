#include "viewer/Thumbnails.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "mesh/MeshSelection.h"
#include "mesh/ObjectAssembly.h"
#include "render/Fit.h"
#include "render/Geometry.h"
#include "render/ObjectView.h"
#include "render/Scale.h"
#include "render/TexturedView.h"
#include "render/ThreeSideView.h"
#include "viewer/ViewModes.h"

namespace facetwell {

namespace {

int64_t FaceTotal(const CurrentMesh& mesh) {
  return int64_t{mesh.rect1Count} + mesh.tri1Count + mesh.rect2Count + mesh.tri2Count;
}

// The settings at the distance that fits `positions` into `cell`; the
// distance stays 200 when nothing is to be fitted.
ViewSettings FittedSettings(std::span<const MeshVertex> positions, int viewMode,
                            const ShapeBounds& cell) {
  ViewSettings settings = ThumbnailSettings(viewMode);
  if (const auto distance = FitDistance(positions, settings, cell)) settings.distance = *distance;
  return settings;
}

// Moves the mesh's vertices so that the middle of the box around the drawn
// ones lies at the origin, which the views turn about and draw around: a
// mesh whose own origin lies at its edge (a limb, a door) then fills its
// cell as well as any. Left as it is when a moved vertex would leave the
// 16-bit range.
void CentreOnBox(CurrentMesh& mesh) {
  const std::vector<MeshVertex> positions = DrawnPositions(mesh);
  if (positions.empty()) return;
  std::array<int32_t, 3> low{INT16_MAX, INT16_MAX, INT16_MAX};
  std::array<int32_t, 3> high{INT16_MIN, INT16_MIN, INT16_MIN};
  for (const MeshVertex& p : positions) {
    const std::array<int32_t, 3> axes{p.x, p.y, p.z};
    for (size_t axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], axes[axis]);
      high[axis] = std::max(high[axis], axes[axis]);
    }
  }
  std::array<int32_t, 3> middle{};
  for (size_t axis = 0; axis < 3; ++axis) middle[axis] = (low[axis] + high[axis]) / 2;
  const int count = std::clamp<int>(mesh.vertexCount, 0, kMaxVertices);
  const auto moved = [&](int16_t value, size_t axis) { return int32_t{value} - middle[axis]; };
  const auto fits = [](int32_t value) { return value >= INT16_MIN && value <= INT16_MAX; };
  for (int i = 0; i < count; ++i) {
    const MeshVertex& v = mesh.vertices[static_cast<size_t>(i)];
    if (!fits(moved(v.x, 0)) || !fits(moved(v.y, 1)) || !fits(moved(v.z, 2))) return;
  }
  for (int i = 0; i < count; ++i) {
    MeshVertex& v = mesh.vertices[static_cast<size_t>(i)];
    v = {static_cast<int16_t>(moved(v.x, 0)), static_cast<int16_t>(moved(v.y, 1)),
         static_cast<int16_t>(moved(v.z, 2))};
  }
}

// The same for an object's vertices.
void CentreOnBox(AssembledObject& object) {
  const auto box = RoundedBox(object);
  if (!box) return;
  // The box is in whole units: the middle may fall on a half.
  const auto middle = [&](size_t axis) {
    return static_cast<float>((*box)[2 * axis] + (*box)[2 * axis + 1]) / 2.0F;
  };
  const float x = middle(0), y = middle(1), z = middle(2);
  for (ObjectVertex& v : object.vertices) v = {v.x - x, v.y - y, v.z - z};
}

}  // namespace

ViewSettings ThumbnailSettings(int viewMode) {
  ViewSettings settings;
  settings.angleX = kThumbnailAngleX;
  settings.angleY = kThumbnailAngleY;
  settings.angleZ = kThumbnailAngleZ;
  settings.viewMode = viewMode;
  return settings;
}

ThumbnailRenderer::ThumbnailRenderer(const LevelData& level, LevelTextures& textures)
    : level_(level),
      textures_(textures),
      mesh_(std::make_unique<CurrentMesh>()),
      faces_(std::make_unique<FaceList>()) {}

ThumbnailRenderer::~ThumbnailRenderer() = default;

ThumbnailFacts ThumbnailRenderer::DrawMesh(int meshNumber, int viewMode, const ShapeBounds& cell,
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
  CentreOnBox(*mesh_);
  try {
    DrawMeshView(meshNumber, viewMode, cell, canvas);
  } catch (const RunError& error) {
    facts.error = error;
  }
  return facts;
}

void ThumbnailRenderer::DrawMeshView(int meshNumber, int viewMode, const ShapeBounds& cell,
                                     Canvas& canvas) {
  const std::vector<MeshVertex> positions = DrawnPositions(*mesh_);
  if (viewMode == kThreeSidesMode) {
    const int scale = FitScaleIndex(positions, cell).value_or(0);
    DrawThreeSideView(*mesh_, ScaleAt(scale), cell, *faces_, canvas);
    return;
  }
  if (viewMode != kTexturedMode) {
    DrawView3D(*mesh_, level_.LevelPalette, FittedSettings(positions, k3DViewMode, cell), cell,
               *faces_, canvas);
    return;
  }
  const ViewSettings settings = FittedSettings(positions, kTexturedMode, cell);
  LoadTexturesOrDrawAs3DView(textures_, level_, TextureIndices(*mesh_), [&] {
    ViewSettings asView3D = settings;
    asView3D.viewMode = k3DViewMode;
    DrawView3D(*mesh_, level_.LevelPalette, asView3D, cell, *faces_, canvas);
  });
  const TexturedScene scene{*mesh_, meshNumber, level_.LevelPalette, textures_};
  DrawTexturedView(scene, settings, cell, *faces_, canvas);
}

ThumbnailFacts ThumbnailRenderer::DrawObject(const LevelObjects& objects, const ObjectEntry& entry,
                                             int viewMode, const ShapeBounds& cell,
                                             Canvas& canvas) {
  AssembledObject object = AssembleObject(objects, entry, level_);
  CentreOnBox(object);
  ThumbnailFacts facts;
  facts.vertices = static_cast<int64_t>(object.vertices.size());
  facts.faces = static_cast<int64_t>(object.faces.size());
  facts.error = object.error;
  try {
    DrawObjectThumbnail(object, viewMode, cell, canvas);
  } catch (const RunError& error) {
    // The parts before a damaged one are drawn; its error is the one to tell.
    if (!facts.error) facts.error = error;
  }
  return facts;
}

void ThumbnailRenderer::DrawObjectThumbnail(const AssembledObject& object, int viewMode,
                                            const ShapeBounds& cell, Canvas& canvas) {
  const Geometry geometry = GeometryOf(object);
  const std::vector<ObjectVertex> positions = DrawnPositions(geometry);
  ObjectViewSettings settings;
  settings.viewMode = viewMode;
  settings.palette = &level_.LevelPalette;
  settings.view = ThumbnailSettings(viewMode);
  if (viewMode == kThreeSidesMode) {
    settings.scale = ScaleAt(FitObjectScaleIndex(positions, cell).value_or(0));
  } else if (const auto distance = FitObjectDistance(positions, settings.view, cell)) {
    settings.view.distance = *distance;
  }
  if (viewMode == kTexturedMode) {
    LoadTexturesOrDrawAs3DView(textures_, level_, TextureIndices(geometry), [&] {
      ObjectViewSettings asView3D = settings;
      asView3D.viewMode = k3DViewMode;
      DrawObjectView(geometry, asView3D, cell, *faces_, canvas);
    });
    settings.textures = &textures_;
  }
  DrawObjectView(geometry, settings, cell, *faces_, canvas);
}

}  // namespace facetwell
