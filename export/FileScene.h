// What an export writes, in the plain terms the file writers share: images
// (texture pages), materials, meshes made of primitives, and a tree of nodes.
// Positions are in the export's axes (y up, faces counter-clockwise seen from
// their front), not the level's; the scene export turns them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export/FileValue.h"

namespace facetwell {

// An image of 8-bit red, green, blue and alpha, rows from the top; or the
// same already encoded as a PNG file, which the writers then take as it is
// (so that a page written into many files is encoded once).
struct FileImage {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  std::shared_ptr<const std::vector<uint8_t>> png;
};

enum class FileAlpha {
  kOpaque,
  kMask,   // texels with alpha below one half are not drawn
  kBlend,  // texels are blended with what lies behind
};

// How a material is lit: by the viewer's lights, or not at all, showing its
// colour (and vertex colours: the level's baked light) as it is
// (KHR_materials_unlit).
enum class FileLighting { kLit, kUnlit };

struct FileMaterial {
  std::string name;
  int image = -1;                              // the texture's image, or none
  std::array<float, 4> colour = {1, 1, 1, 1};  // multiplies the texture (linear 0..1)
  FileAlpha alpha = FileAlpha::kOpaque;
  FileLighting lighting = FileLighting::kLit;
};

// Triangles of one material. Every face has corners of its own, so that it
// keeps its texture coordinates and its flat normal.
struct FilePrimitive {
  int material = 0;
  std::vector<std::array<float, 3>> positions;
  std::vector<std::array<float, 3>> normals;       // one per position
  std::vector<std::array<float, 2>> uvs;           // one per position, or none
  std::vector<uint32_t> indices;                   // three per triangle
  std::vector<std::array<float, 4>> colours = {};  // one per position (COLOR_0), or none
  // A skinned mesh's: the joint (FileScene::skins) each position follows
  // with all its weight, one per position; or none.
  std::vector<uint16_t> joints = {};
};

struct FileMesh {
  std::string name;
  std::vector<FilePrimitive> primitives;
};

// A mesh placed by `matrix` (column-major, as glTF stores it) relative to its
// parent; or, for a node an animation moves (which glTF allows no matrix),
// by `translation` and `rotation` in its place.
struct FileNode {
  std::string name;
  int mesh = -1;    // none for a node that only groups
  int parent = -1;  // none for a root
  std::array<float, 16> matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  bool moved = false;  // placed by translation and rotation, not by matrix
  std::array<float, 3> translation{};
  std::array<float, 4> rotation = {0, 0, 0, 1};  // a unit quaternion (x, y, z, w), as glTF's
  // A room that stands in for room `alternateOf` (glTF extras), or none.
  int alternateOf = -1;
  // A sprite's quad, which a viewer turns to the eye (glTF extras).
  bool sprite = false;
  int skin = -1;  // the skin its mesh is bound by, or none
  // What the node stands for, for other tools (glTF extras; an object), or none.
  FileValue extras = {};
  int light = -1;   // the light it places (FileScene::lights), or none
  int camera = -1;  // the camera it places (FileScene::cameras), or none
};

// A light placed by the nodes that name it, as glTF's punctual lights
// (KHR_lights_punctual): a point light shines every way from the node, a
// spot and a directional light down the node's -Z.
enum class FileLightType : uint8_t { kPoint, kSpot, kDirectional };
struct FileLight {
  std::string name;
  FileLightType type = FileLightType::kPoint;
  std::array<float, 3> colour = {1, 1, 1};  // linear 0..1
  float intensity = 1;                      // candela (point, spot) or lux (directional)
  float range = 0;                          // where the light may end; 0: nowhere
  float innerCone = 0;                      // a spot's cone angles from its axis, radians
  float outerCone = 0.7853982f;
};

// A perspective camera placed by the nodes that name it, looking down the
// node's -Z with +Y up.
struct FileCamera {
  std::string name;
  float yfov = 1;     // the vertical field of view, radians
  float znear = 1;    // the near plane's distance
  float zfar = 1000;  // the far plane's distance
};

// The joints a skinned mesh follows (nodes of the file, parents first) and
// each joint's inverse bind matrix (column-major): what takes a position
// of the mesh as it is written into that joint's frame.
struct FileSkin {
  std::string name;
  std::vector<int> joints;
  std::vector<std::array<float, 16>> inverseBinds;
};

// A further scene of the file: its own root nodes, shown in place of the
// first scene's (glTF scenes after the default one).
struct FileAlternateScene {
  std::string name;
  std::vector<int> roots;
};

// What one channel of an animation moves: a node's translation, a vector
// per key, or its rotation, a unit quaternion (x, y, z, w) per key.
struct FileChannel {
  int node = 0;
  std::vector<std::array<float, 3>> translations;  // or
  std::vector<std::array<float, 4>> rotations;
};

// An animation: key times in seconds, rising, and channels with a value per
// key, between keys interpolated linearly (rotations spherically).
struct FileAnimation {
  std::string name;
  std::vector<float> times;
  std::vector<FileChannel> channels;
};

struct FileScene {
  std::string name;
  std::vector<FileImage> images;
  std::vector<FileMaterial> materials;
  std::vector<FileMesh> meshes;
  std::vector<FileNode> nodes;
  std::vector<FileAnimation> animations;
  std::vector<FileSkin> skins;
  // The default scene's root nodes; when empty, every node without a parent.
  std::vector<int> roots;
  std::vector<FileAlternateScene> alternates;
  std::vector<FileLight> lights;
  std::vector<FileCamera> cameras;
};

}  // namespace facetwell
