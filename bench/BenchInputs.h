// The inputs of the benchmarks, made by our level-file builder at the sizes
// the viewer accepts: the large level, a mesh at capacity, and a relief mesh
// of up to 500 faces. Also a byte source that counts what the reader asks for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ByteSource.h"
#include "mesh/CurrentMesh.h"
#include "render/GeometryView.h"
#include "tools/LevelBuilder.h"

namespace facetwell::bench {

// The size of the large level: what the viewer accepts at most, and the room
// and floor data of a big level around it.
struct LevelShape {
  int32_t textiles = 40;
  int rooms = 300;
  int32_t floorWords = 10000;
  int32_t meshWords = 150000;  // 300000 bytes: every byte the mesh decoder can reach
  int32_t pointers = 1001;
  // The objects behind the pointers (File/Open fills the object list from them): models of
  // 1 to 20 meshes posed by first frames spread over the frame words, and
  // static meshes, as many as the largest real levels hold.
  int models = 60;
  int staticMeshes = 47;
  int32_t frameWords = 200000;
};

// "3D textured" over `level`, its palette and `textures` (read on the first
// redraw), the view at its starting angles.
inline DrawSettings TexturedSettings(const LevelData& level, LevelTextures& textures) {
  DrawSettings settings;
  settings.mode = ViewMode::kTextured;
  settings.palette = &level.LevelPalette;
  settings.textures = &textures;
  settings.level = &level;
  return settings;
}

// Where the meshes of the large level lie in its mesh list.
inline constexpr int kReliefMesh = 0;    // the first mesh: the 500-face relief
inline constexpr int kCapacityMesh = 1;  // 251 vertices, 251 normals, 420 faces of each kind

// A relief: a 25 × 10 grid of vertices (250) seen from the front, every cell a
// quadrilateral and, for the first cells, also two triangles over it, so that
// at the view's starting angles all `faces` (at most 500) face the eye. The
// kinds alternate: rect1 and rect2 for the quadrilaterals, tri1 and tri2 for
// the triangles. Carries 250 normals, as a real mesh does.
build::Record ReliefRecord(int faces = 500);

// 251 vertices, 251 normals and 420 faces of each of the four kinds, with
// values of every width, so that its listing is as long as a listing gets.
build::Record CapacityRecord(int objectTextures = 32768);

// The mesh a record decodes into (valid records only).
CurrentMesh MeshOf(const build::Record& record);

// The large level (version 45): the relief first, the capacity mesh second,
// then smaller reliefs until the mesh data holds `shape.meshWords` words.
std::vector<uint8_t> LargeLevel(const LevelShape& shape = {}, build::Layout* layout = nullptr);

// The large level's mesh data (the relief, the capacity mesh, then smaller
// reliefs) and its `shape.pointers` pointers to the records it holds whole;
// the capacity mesh's textured faces use the first `objectTextures` pieces.
std::vector<uint8_t> LargeMeshData(const LevelShape& shape, std::vector<int32_t>* pointers,
                                   int objectTextures = 32768);

// The sections behind the pointers of a level with `shape.models` models and
// `shape.staticMeshes` static meshes over `shape.pointers` mesh pointers.
build::Tail ObjectsTail(const LevelShape& shape);

// A level (version 45) whose one model has `meshes` meshes of `facesPerMesh`
// faces each (reliefs), placed by a tree that pushes and pops and posed by a
// frame that uses both rotation forms.
std::vector<uint8_t> ModelLevel(int meshes, int facesPerMesh);

// ModelLevel's model with one animation of `keyframes` keyframes at rate 5
// (ticks 0 to 5 × (keyframes − 1)), every part turning in both rotation
// forms and the root moving from one keyframe to the next.
std::vector<uint8_t> AnimatedModelLevel(int meshes, int facesPerMesh, int keyframes);
// The same animated model over TexturedLevel's pages and pieces.
std::vector<uint8_t> TexturedAnimatedModelLevel(int meshes, int facesPerMesh, int keyframes);

// A TR4 level whose player (model 0, its 15 mesh pointers a placeholder's)
// is drawn with a body of 15 textured reliefs of `facesPerMesh` faces (model
// 8), standing one above the other as the tree places them; with `extras`,
// also its joints (model 9: 15 rings of 12 vertices and 12 faces, a ring at
// the foot of each part, where it meets the part above) and its hair (model
// 30: 6 such rings hanging from the head). Two 32-bit pages and 300 pieces.
std::vector<uint8_t> PlayerLevel(int facesPerMesh, bool extras);
// The player's 15 parts.
inline constexpr int kPlayerParts = 15;

// A small level whose meshes grow: reliefs of 100, 200, 300, 400 and 500
// faces (meshes 0 to 4), then the mesh at capacity (mesh 5, 1680 faces).
std::vector<uint8_t> GrowingMeshesLevel();
inline constexpr int kGrowingMeshFaces[] = {100, 200, 300, 400, 500, 1680};

// A TR2 level as real ones are at most: 13 texture pages (8-bit and 16-bit,
// some texels transparent), 1840 object textures (piece i on page i % 13,
// every tenth see-through, every seventeenth additive), and the 500-face
// relief (mesh 0), whose textured faces use object textures 0 to 215.
inline constexpr int kTexturedPages = 13;
inline constexpr int kTexturedPieces = 1840;
std::vector<uint8_t> TexturedLevel();
// The same as the builder's description, for levels that take its pages and pieces.
build::Level TexturedLevelRecipe();
// The same pages and pieces with one model of `meshes` reliefs of
// `facesPerMesh` faces, placed and posed as ModelLevel's.
std::vector<uint8_t> TexturedModelLevel(int meshes, int facesPerMesh);
// What File/Open reads of it: its counts, palette, mesh data and pointers.
int64_t TexturedLevelNeededBytes();

// The whole level of the level benchmarks: a TR2 level over TexturedLevelRecipe's
// 13 pages and 1840 pieces, of 300 rooms laid side by side on a grid 20 rooms
// along x and 15 along z. Each room is a box of 7 × 6 sectors of 1024 units,
// 2 or 3 sectors high, filling its place on the grid, its floor a step higher
// or lower than its neighbours', opening into each of them through the two
// middle sectors of the wall between, a sector high, with a portal each way
// (as a real level's rooms join): a floor and a ceiling
// quad per sector (every fourth floor sector two triangles, as a slope is),
// walls of a quad per sector and storey, and vertex light bright in the
// middle of the room and dimmer towards its walls. Its faces use every piece
// in turn (opaque, see-through and additive). One or two instances of three
// static meshes (a crate, a pillar, a column) stand in each room, and every
// sixth room holds an item of one of two models (five boxes, three reliefs).
// Some 53,000 faces in all.
inline constexpr int kWholeLevelRooms = 300;
inline constexpr int kWholeLevelAcross = 20;  // rooms along x; 15 along z
build::Level WholeLevelRecipe();
std::vector<uint8_t> WholeLevel();
// The faces the whole level shows: the rooms', the static instances' and the items' models'.
int64_t WholeLevelFaces();

// What File/Open may read of a level at most: what the reader and the
// object list need, plus 64 KiB.
int64_t ReadBound(const LevelShape& shape);
// What the reader needs: the bytes of its mesh data, pointers, palette and counts alone.
int64_t NeededBytes(const LevelShape& shape);
// What filling the object list needs: the eight counts up to the static
// meshes, the mesh tree, the models, the static meshes and each animated
// model's first frame (as far as the frames hold it).
int64_t ObjectListBytes(const LevelShape& shape);

// A level written to a file in a fresh temporary directory, removed with it.
class LevelFileOnDisk {
 public:
  explicit LevelFileOnDisk(const std::vector<uint8_t>& bytes,
                           const std::string& name = "large.tr2");
  ~LevelFileOnDisk();
  LevelFileOnDisk(const LevelFileOnDisk&) = delete;
  LevelFileOnDisk& operator=(const LevelFileOnDisk&) = delete;

  const std::string& path() const { return path_; }
  int64_t size() const { return size_; }

 private:
  std::filesystem::path directory_;
  std::string path_;
  int64_t size_ = 0;
};

// The bytes this process has read through read system calls so far, and the
// number of those calls (Linux /proc/self/io; both -1 where it is missing).
struct ProcessReads {
  int64_t bytes = -1;
  int64_t calls = -1;
};
ProcessReads ReadsSoFar();

}  // namespace facetwell::bench
