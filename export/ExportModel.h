// What an export writes of a scene's parts before it is put in a file
// format: the parts with their own positions and their placements, every
// face with its material and texture coordinates, the materials and the
// texture pages they show (scene/Scene.h holds what is written; SceneExport.h
// writes a scene). The glTF and OBJ writers both start from it.
//
// Axes: the levels' y runs downward, and a model's front (where it walks)
// is its +z; glTF takes y up and a model's front along +Z. The writers put a
// position (x, y, z) as (-x, -y, z): turned half a turn about z, so the mesh
// stands upright, faces +Z and is not mirrored. A part's placement is turned
// the same way, a rotation (w, x, y, z) becoming (w, -x, -y, z).
//
// Winding: the viewer shows a face whose corners 1, 2, 3 run clockwise on the
// screen; the files take faces whose corners run counter-clockwise seen from
// their front. Faces are written with their corners reversed, corner 1 first:
// a quadrilateral as 1, 4, 3, 2 (in glTF the triangles 1, 4, 3 and 1, 3, 2:
// the textured view's 1-2-3 and 1-3-4, reversed), a triangle as 1, 3, 2.
//
// Materials: a textured face shows its piece of its texture page. The pieces
// a model's faces use (a file's: a model, a room or the whole level) are
// packed into one image of its own, the atlas: each
// piece once however many faces use it, with a texel of padding around it
// that repeats the piece's edge (so nearest-texel sampling at a piece's edge
// never reaches a neighbour), and the faces' texture coordinates point into
// it. One material per kind of piece: "atlas" opaque, "atlas_see_through" for
// pieces whose transparent texels are see-through, "atlas_additive" for
// additive ones. As in the game, the faces of an opaque piece show every
// texel in its colour: their texels are written opaque (alpha 255), and a
// piece that see-through or additive faces use as well, whose transparent
// texels they let through, is held twice (as stored and opaque). A coloured
// face takes the material of its palette entry ("palette_N", N the low byte
// of its colour word). A textured face whose
// texture cannot be had is white ("missing_texture"), as in the textured view.
//
// Scale: every position (a part's own, and where a part is placed) and every
// animated translation is multiplied by the source's scale: kExportMetres
// (metres) unless the user asks for another; 1 keeps the level's units (1024
// to a sector).
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"
#include "export/FileScene.h"
#include "level/Animations.h"
#include "level/LevelData.h"
#include "level/Textures.h"
#include "mesh/ModelPose.h"
#include "scene/Scene.h"

namespace facetwell {

struct LevelRooms;  // level/Rooms.h
struct LevelLogic;  // level/LevelLogic.h

struct ExportFace {
  FaceKind kind = kRect1;
  std::array<int32_t, 4> corner{};  // the part's positions; [3] unused for triangles
  int material = 0;
  bool textured = false;                     // has texture coordinates
  std::array<std::array<float, 2>, 4> uv{};  // per corner, (0, 0) the atlas's top left
};

// A piece of a texture page as the atlas holds it: the page's texels from
// (left, top), `width` by `height`, copied to (x, y) of the atlas, its
// padding in the texels around that; with `opaque`, every texel with alpha
// 255 (the copy that faces of an opaque piece show).
struct AtlasPiece {
  int page = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  bool opaque = false;
};

struct ExportPart {
  std::string name;
  int parent = -1;                               // the part it builds on, -1 for a root
  PartMatrix local = IdentityMatrix();           // relative to its parent, the level's axes
  PartMatrix placement = IdentityMatrix();       // relative to the whole, the level's axes
  std::vector<std::array<double, 3>> positions;  // its own, the level's axes
  std::vector<ExportFace> faces;                 // in the order the views walk them
  // The level's light of each position (red, green, blue, 1) where the
  // geometry carries one and the part is a room's own; none otherwise.
  std::vector<std::array<float, 4>> colours;
  // A skinned mesh's: the joint each position follows, one per position; or none.
  std::vector<uint16_t> joints;
};

// An animation of a model as the export writes it: a key per keyframe at or
// before its last tick E, at k × rate ticks of 1/30 s from its first S, and,
// when its last keyframe lies past E, a last key at E sampled between the
// keyframes about it (so that the clip lasts (E − S) / 30 s exactly); each
// key with the root's offset (times the export's scale) and each part's
// rotation (relative to its parent), in the level's axes.
struct ExportAnimation {
  std::string name;  // "animation A"
  std::vector<float> times;
  std::vector<std::array<double, 3>> rootOffsets;  // one per key
  std::vector<std::vector<Quaternion>> rotations;  // per key, one per part
};

struct ExportModel {
  std::string name;
  std::vector<FileImage> images;        // the atlas, named "atlas", when a face is textured
  std::vector<AtlasPiece> pieces;       // what the atlas holds
  std::vector<FileMaterial> materials;  // colours linear, as glTF takes them
  std::vector<ExportPart> parts;
  // Why textured faces and sprites are written white, to report once the
  // files are written.
  std::optional<MissingTextures> textureProblem;
  // Written only to glTF; OBJ keeps the pose of the parts.
  std::vector<ExportAnimation> animations;
};

// The scale every export is written at unless another is asked for: metres,
// a level unit 1/400 m (a sector of 1024 units 2.56 m, the player about
// 1.7 m tall); as a person writes it in the scale field.
constexpr double kExportMetres = 1.0 / 400;
constexpr std::string_view kExportMetresText = "1/400";

// What an export takes besides the scene: the level (its palette and
// version), its textures, loaded for the faces written, and the factor every
// position is multiplied by.
struct ExportSource {
  const LevelData& level;
  LevelTextures& textures;
  double scale = 1;
  // The whole level's rooms and logic, whose items, lights and cameras an
  // export of the whole level writes (export/LogicExport.h); none elsewhere.
  const LevelRooms* rooms = nullptr;
  const LevelLogic* logic = nullptr;
};

// The scale of an export as a person writes it: a number or a fraction
// ("0.5", "1/1024"), finite and above 0; none for anything else.
std::optional<double> ScaleOfText(std::string_view text);

// One part to write: its name, where it stands (relative to the part it
// builds on, and to the whole), and what it holds: the first vertices of a
// shape its own count names, with its faces and its light; or a sprite's
// upright quad, its sprite texture's edges about its place, facing the
// export's +Z, showing its piece of its page see-through.
struct PartToWrite {
  std::string name;
  int parent = -1;
  PartMatrix local = IdentityMatrix();
  PartMatrix placement = IdentityMatrix();
  const SceneShape* shape = nullptr;
  const SpriteTexture* sprite = nullptr;
};

// The export model of `parts`, named `name`: every position and placement
// multiplied by the source's scale, each face given its material and, when
// textured, its piece in the model's one atlas. Raises the file error when
// the textures cannot be read (the level's file vanished or changed).
ExportModel ModelOfParts(const std::string& name, const std::vector<PartToWrite>& parts,
                         const ExportSource& source);

// The undamaged animations of `animations` as the export writes them (per
// key the root's offset times `scale` and each part's rotation). Raises nothing.
std::vector<ExportAnimation> ExportAnimationsOf(const ModelAnimations& animations, double scale);
// Adds ExportAnimationsOf(animations, scale) to `model`.
void AddAnimations(const ModelAnimations& animations, double scale, ExportModel& model);

// A placement in the level's axes as a glTF matrix in the export's axes.
std::array<float, 16> UprightMatrix(const PartMatrix& m);
// A position in the export's axes.
std::array<float, 3> Upright(const std::array<double, 3>& p);
// The rotation of a placement (its columns 0 to 2), upright, as glTF's
// quaternion (x, y, z, w).
std::array<float, 4> UprightRotationOf(const PartMatrix& m);

// The glTF mesh of `part`: one primitive per material, faces with corners
// of their own (flat normals, their texture coordinates, the part's light as
// vertex colours), positions upright.
FileMesh MeshOfPart(const ExportPart& part);

// The channels of `animation` over the nodes 0 to `parts` - 1 (the parts of
// one model, in order): the root's translation, then each part's rotation,
// consecutive keys' quaternions on the shorter arc.
FileAnimation FileAnimationOf(const ExportAnimation& animation, size_t parts);

// The glTF scene of a model: a node per part in the tree of the parts, each
// with its mesh (MeshOfPart), placed upright. With animations, each node is
// placed by a translation and a rotation, and each animation moves the
// root's translation and every part's rotation (FileAnimationOf).
FileScene FileSceneOf(const ExportModel& model);

}  // namespace facetwell
