// The textured view, "3D textured": the 3D view's faces (its turn,
// projection, facing test and far-to-near order, so that every face lies where
// the 3D view puts it) painted as the level shows them: each textured face
// with its piece of its texture page, each coloured face in its palette
// colour, all shaded by a light at the eye, without outlines. A single mesh
// and an object's geometry are painted by the same code.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/Errors.h"
#include "level/LevelData.h"

#include "level/Palette.h"
#include "level/Textures.h"
#include "mesh/CurrentMesh.h"
#include "render/Canvas.h"
#include "render/FaceList.h"
#include "render/Geometry.h"
#include "render/View3D.h"

namespace facetwell {

// What the textured view paints besides the controls' settings.
struct TexturedScene {
  const CurrentMesh& mesh;
  int meshIndex;  // the mesh list's index of the mesh, for messages
  const Palette& palette;
  // Loaded (LevelTextures::Load) for the mesh's TextureIndices.
  const LevelTextures& textures;
};

// The same for an object: its geometry, the palette and the textures loaded
// for TextureIndices of the geometry.
struct TexturedObjectScene {
  const Geometry& geometry;
  const Palette& palette;
  const LevelTextures& textures;
};

// The object texture of a textured face: the low 15 bits of its surface word.
inline uint16_t TextureIndex(int16_t surface) {
  return static_cast<uint16_t>(static_cast<uint16_t>(surface) & 0x7FFF);
}

// The object texture indices of every textured face of the mesh (rect1, then
// tri1), what LevelTextures::Load needs for it. Never raises: a count beyond
// the face slots, which only a failed decode leaves, stops at the last slot.
std::vector<uint16_t> TextureIndices(const CurrentMesh& mesh);
// The same for every textured face of an object's geometry, in its order.
std::vector<uint16_t> TextureIndices(const Geometry& geometry);

// Loads the textures that `indices` name (LevelTextures::Load) before a
// textured picture is drawn. When they cannot be read, the picture is the 3D
// view's instead: `drawAs3DView` draws it (its own error passed over, since
// the file's comes first) and the file's error is raised.
template <class DrawAs3DView>
void LoadTexturesOrDrawAs3DView(LevelTextures& textures, const LevelData& level,
                                std::span<const uint16_t> indices, DrawAs3DView&& drawAs3DView) {
  try {
    textures.Load(level, indices);
  } catch (const RunError&) {
    try {
      drawAs3DView();
    } catch (const RunError&) {
    }
    throw;
  }
}

// How much of its colour a face keeps under the light at the eye, in 256ths:
// 60 % seen edge-on to 100 % facing the eye, from the angle between the
// face's normal and the line from the eye to the middle of its corners
// (`corners` of them, 3 or 4, in view space).
int32_t FaceShade(const std::array<const ViewVertex*, 4>& corner, int corners);

// Where corner position `word` of an object texture lies, in texels: its
// column or row, one further when the low byte marks the far edge (0x80 and
// above).
inline double TexelEdge(uint16_t word) { return (word >> 8) + ((word & 0xFF) >= 0x80 ? 1 : 0); }

// Repaints the drawing area and paints the textured view of the mesh. Raises
// the errors of the 3D view's build (BuildView3D) before anything is painted.
// A textured face whose texture cannot be had (an object texture index past
// the count, a page number past the level's pages, a damaged section or
// page) is painted white, shaded; once every face is painted, the first such
// face of the mesh (rect1, then tri1, by number, drawn or not) gives its range
// or file error, naming the mesh, the face and the value.
void DrawTexturedView(const TexturedScene& scene, const ViewSettings& settings,
                      const ShapeBounds& shape, FaceList& faces, Canvas& canvas);
// The same for an object: the errors of its 3D view's build (BuildView3D of
// the geometry) before anything is painted; once painted, the first textured
// face whose texture cannot be had, part by part, naming the object, the
// part, its mesh, the face and the value.
void DrawTexturedView(const TexturedObjectScene& scene, const ViewSettings& settings,
                      const ShapeBounds& shape, FaceList& faces, Canvas& canvas);

}  // namespace facetwell
