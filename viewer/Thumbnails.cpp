#include "viewer/Thumbnails.h"

#include <span>
#include <vector>

#include "mesh/MeshSelection.h"
#include "mesh/ObjectAssembly.h"
#include "render/Fit.h"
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
  try {
    textures_.Load(level_, TextureIndices(*mesh_));
  } catch (const RunError&) {
    // As in the main window: the textures cannot be had, so the picture is
    // the 3D view's, and the file's error is the one to tell.
    ViewSettings asView3D = settings;
    asView3D.viewMode = k3DViewMode;
    try {
      DrawView3D(*mesh_, level_.LevelPalette, asView3D, cell, *faces_, canvas);
    } catch (const RunError&) {
    }
    throw;
  }
  const TexturedScene scene{*mesh_, meshNumber, level_.LevelPalette, textures_};
  DrawTexturedView(scene, settings, cell, *faces_, canvas);
}

ThumbnailFacts ThumbnailRenderer::DrawObject(const LevelObjects& objects, const ObjectEntry& entry,
                                             int viewMode, const ShapeBounds& cell,
                                             Canvas& canvas) {
  const AssembledObject object = AssembleObject(objects, entry, level_);
  ThumbnailFacts facts;
  facts.vertices = static_cast<int64_t>(object.vertices.size());
  facts.faces = static_cast<int64_t>(object.faces.size());
  facts.error = object.error;
  const std::vector<MeshVertex> positions = ObjectPositions(object);
  DrawObjectView3D(object, level_.LevelPalette, FittedSettings(positions, viewMode, cell), cell,
                   canvas);
  return facts;
}

}  // namespace facetwell
