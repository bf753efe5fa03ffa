// The browser's thumbnails, free of any widget: a mesh or an object of the
// open level drawn by the main window's one drawing entry (DrawGeometry) into a drawing
// surface the size of a cell, in a view mode of the main window, turned to
// the three-quarter view that shows the most of it (ThumbnailView) and
// fitted to the cell: moved so that the middle of its box lies where the
// views draw the origin, then framed.
//
// A renderer has its own decoded mesh and face list, so drawing thumbnails
// changes nothing the main window shows. It reads the level data (read-only
// once File/Open has finished) and fills the texture cache it is given with
// what the textured view needs; neither may be shared with another thread
// while it draws.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/Errors.h"
#include "level/LevelData.h"
#include "level/Objects.h"
#include "level/Rooms.h"
#include "level/Textures.h"
#include "mesh/CurrentMesh.h"
#include "mesh/ObjectAssembly.h"
#include "render/Canvas.h"
#include "render/FaceList.h"
#include "render/Geometry.h"
#include "render/View3D.h"
#include "render/ViewMode.h"

namespace facetwell {

// The usual three-quarter view of the 3D modes: turned 30 degrees about x
// (seen a little from above) and 45 about y.
inline constexpr int32_t kThumbnailAngleX = 30;
inline constexpr int32_t kThumbnailAngleY = 45;
inline constexpr int32_t kThumbnailAngleZ = 0;

// What drawing a thumbnail found out, for the cell's caption.
struct ThumbnailFacts {
  // The vertices and faces of the mesh or the assembled object; none when
  // the mesh could not be decoded.
  std::optional<int64_t> vertices;
  std::optional<int64_t> faces;
  // Why the picture is missing or incomplete: the mesh's decode error, the
  // drawing routine's error, the textures' or the object's assembly error.
  std::optional<RunError> error;
};

class ThumbnailRenderer {
 public:
  // `level` and `textures` must outlive the renderer.
  ThumbnailRenderer(const LevelData& level, LevelTextures& textures);
  ~ThumbnailRenderer();
  ThumbnailRenderer(const ThumbnailRenderer&) = delete;
  ThumbnailRenderer& operator=(const ThumbnailRenderer&) = delete;

  // Draws mesh `meshNumber` into `canvas`, whose drawing area is `cell`,
  // centred on its box (unless that moves a vertex out of the 16-bit range):
  // in "3 sides" the three projections at the scale that fits them into the
  // cell; in "3D view" and "3D textured" at the angles of ThumbnailView and the
  // distance that fits the cell, the textured view reading the textures it
  // needs first (when they cannot be read, the picture is the 3D view's).
  // No mode draws as "3D view". Raises nothing of ours: what goes wrong is
  // in the facts, the cell keeping what was drawn up to it (grey for a mesh
  // that cannot be decoded).
  ThumbnailFacts DrawMesh(int meshNumber, ViewMode mode, const ShapeBounds& cell, Canvas& canvas);

  // Assembles `entry` of `objects` and draws it into `canvas` as the main
  // window draws an object in `mode`, centred and fitted to the cell as a mesh is.
  // Raises nothing of ours: an assembly or drawing error is in the facts,
  // and the parts assembled before it are drawn.
  ThumbnailFacts DrawObject(const LevelObjects& objects, const ObjectEntry& entry, ViewMode mode,
                            const ShapeBounds& cell, Canvas& canvas);

  // Builds room `room` of `rooms` with its static meshes placed and draws it
  // as the main window draws a room, centred and fitted to the cell. Raises
  // nothing of ours: the room's damage or its geometry's error is in the facts.
  ThumbnailFacts DrawRoom(const LevelRooms& rooms, const Room& room, ViewMode mode,
                          const ShapeBounds& cell, Canvas& canvas);

 private:
  // Draws `geometry` in `mode` at the scale or distance that fits it into the cell.
  void DrawFitted(const Geometry& geometry, ViewMode mode, const ShapeBounds& cell, Canvas& canvas);

  const LevelData& level_;
  LevelTextures& textures_;
  // Both large: on the heap, once per renderer.
  std::unique_ptr<CurrentMesh> mesh_;
  std::unique_ptr<FaceList> faces_;
};

// The settings of a thumbnail in the 3D modes: the usual three-quarter
// angles and the distance 200 (what fitting replaces).
ViewSettings ThumbnailSettings();

// The settings of ThumbnailSettings turned to the three-quarter view of
// `geometry` that shows the most of it in `cell`: the usual one, then the
// same from the other three quarters, then all four from below (330 degrees
// about x), each scored by the area its faces that face the eye would cover
// once fitted to the cell (seen from afar); the first of the largest wins.
// So a one-sided flat object shows its face from whichever side it faces.
// Faces naming no vertex count for nothing. Raises nothing.
ViewSettings ThumbnailView(const Geometry& geometry, const ShapeBounds& cell);

}  // namespace facetwell
