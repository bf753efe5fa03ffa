// What an export writes, in the plain terms the file writers share: images
// (texture pages), materials, meshes made of primitives, and a tree of nodes.
// Positions are in the export's axes (y up, faces counter-clockwise seen from
// their front), not the level's; the scene builder turns them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace facetwell {

// An image of 8-bit red, green, blue and alpha, rows from the top; or the
// same already encoded as a PNG file, which the writers then take as it is
// (so that a page written into many files is encoded once).
struct SceneImage {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  std::shared_ptr<const std::vector<uint8_t>> png;
};

enum class SceneAlpha {
  kOpaque,
  kMask,   // texels with alpha below one half are not drawn
  kBlend,  // texels are blended with what lies behind
};

struct SceneMaterial {
  std::string name;
  int image = -1;                              // the texture's image, or none
  std::array<float, 4> colour = {1, 1, 1, 1};  // multiplies the texture (linear 0..1)
  SceneAlpha alpha = SceneAlpha::kOpaque;
};

// Triangles of one material. Every face has corners of its own, so that it
// keeps its texture coordinates and its flat normal.
struct ScenePrimitive {
  int material = 0;
  std::vector<std::array<float, 3>> positions;
  std::vector<std::array<float, 3>> normals;       // one per position
  std::vector<std::array<float, 2>> uvs;           // one per position, or none
  std::vector<uint32_t> indices;                   // three per triangle
  std::vector<std::array<float, 4>> colours = {};  // one per position (COLOR_0), or none
};

struct SceneMesh {
  std::string name;
  std::vector<ScenePrimitive> primitives;
};

// A mesh placed by `matrix` (column-major, as glTF stores it) relative to its parent.
struct SceneNode {
  std::string name;
  int mesh = -1;    // none for a node that only groups
  int parent = -1;  // none for a root
  std::array<float, 16> matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // A room that stands in for room `alternateOf` (glTF extras), or none.
  int alternateOf = -1;
};

struct Scene {
  std::string name;
  std::vector<SceneImage> images;
  std::vector<SceneMaterial> materials;
  std::vector<SceneMesh> meshes;
  std::vector<SceneNode> nodes;
};

}  // namespace facetwell
