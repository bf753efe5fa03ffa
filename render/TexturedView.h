// The textured view, "3D textured": the 3D view's faces (its turn,
// projection, facing test and far-to-near order, so that every face lies where
// the 3D view puts it) painted as the level shows them: each textured face
// with its piece of its texture page, each coloured face in its palette
// colour, all shaded by a light at the eye, without outlines.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/Errors.h"
#include "level/LevelData.h"

#include "level/Palette.h"
#include "level/Textures.h"
#include "render/Canvas.h"
#include "render/FaceList.h"
#include "render/Geometry.h"
#include "render/View3D.h"

namespace facetwell {

// What the textured view paints besides the controls' settings: the
// geometry, the palette and the textures loaded (LevelTextures::Load) for
// TextureIndices of the geometry.
struct TexturedScene {
  const Geometry& geometry;
  const Palette& palette;
  const LevelTextures& textures;
  // Shade by the geometry's own light (Geometry::light) where it has one.
  bool levelLight = true;
  // The object texture each index shows (TextureStepMap: the animated
  // texture ranges at a step); empty: each shows its own.
  std::span<const uint16_t> textureSteps = {};
};

// The object texture of a textured face: the low 15 bits of its surface word.
inline uint16_t TextureIndex(int16_t surface) {
  return static_cast<uint16_t>(static_cast<uint16_t>(surface) & 0x7FFF);
}

// The object texture indices of every textured face of the geometry, in its
// order (a mesh's rect1, then tri1, up to their slots), each as `steps`
// shows it (TextureSteps.h; empty: as it is): what LevelTextures::Load needs
// for it. Raises nothing.
std::vector<uint16_t> TextureIndices(const Geometry& geometry,
                                     std::span<const uint16_t> steps = {});

// The texture pages the geometry's sprites show, each once.
std::vector<int> SpritePages(const Geometry& geometry);

// How much of its colour a face keeps under the light at the eye, in 256ths:
// 60 % seen edge-on to 100 % facing the eye, from the angle between the
// face's normal and the line from the eye to the middle of its corners
// (`corners` of them, 3 or 4, in view space).
int32_t FaceShade(const std::array<const ViewVertex*, 4>& corner, int corners);

// Where corner position `word` of an object texture lies, in texels: its
// column or row, one further when the low byte marks the far edge (0x80 and
// above).
inline double TexelEdge(uint16_t word) { return (word >> 8) + ((word & 0xFF) >= 0x80 ? 1 : 0); }

// Repaints the drawing area and paints the textured view of the scene's
// geometry in its order (Geometry::order: far to near, or through a depth
// buffer), with the level's light where the geometry carries it and the
// scene asks, each textured face showing the texture the scene's steps
// give it, each part as its look says (Geometry::looks: its tint
// multiplied in, or its own colour, solid or glowing). Raises the errors of
// the 3D view's build (BuildView3D) before anything is painted. A textured face whose texture
// cannot be had (an object texture index past the count, a page number past the level's pages, a
// damaged section or page) is painted white, shaded; once every face is painted, the first such
// face (drawn or not: a mesh's rect1, then tri1, by number; an object's part by part) gives its
// range or file error, naming the mesh or the object, the part and its mesh, the face and the
// value.
// With `marks`, as Draw3D.
void DrawTextured(const TexturedScene& scene, const ViewSettings& settings,
                  const ShapeBounds& shape, FaceList& faces, Canvas& canvas,
                  const PictureMarks* marks = nullptr);

}  // namespace facetwell
