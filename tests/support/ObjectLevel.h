// Small levels with objects, made by our level-file builder, for the tests
// of object reading, assembly and the command-line tool: marker meshes whose
// placed vertices are easy to work out by hand, and the pose that the tests
// share (a three-part model using push and pop, posed by its first frame).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ByteSource.h"
#include "level/LevelReader.h"
#include "tools/CompressedLevelBuilder.h"
#include "tools/LevelBuilder.h"
#include "tools/ObjectBuilder.h"

namespace facetwell::testing {

// A mesh of two vertices, the marker (x, y, z) and the mesh's own origin,
// and one coloured triangle over them (corners 1, 0, 1).
inline build::Record MarkerMesh(int16_t x, int16_t y, int16_t z) {
  build::Record record;
  record.vertices = {{x, y, z}, {0, 0, 0}};
  record.tri2 = {{1, 0, 1, 7}};
  return record;
}

// A level of `version` with `meshes` (mesh i at pointer i) and `tail`.
inline std::vector<uint8_t> ObjectLevelBytes(int32_t version,
                                             const std::vector<build::Record>& meshes,
                                             build::Tail tail, build::Layout* layout = nullptr) {
  build::Level level;
  level.version = version;
  level.palette = build::GradientPalette();
  level.rooms = {build::Room{1, 0, 1, 1, 0, 0}};
  std::vector<std::vector<uint8_t>> records;
  records.reserve(meshes.size());
  for (const build::Record& mesh : meshes) records.push_back(build::BuildRecord(mesh));
  level.meshData = build::JoinRecords(records, &level.pointers);
  tail.palette = build::GradientPalette();
  level.tail = std::move(tail);
  return build::BuildLevel(level, layout);
}

// A TR4 level (a TRC level when `trc`) of one mesh, the marker (x, y, z)
// and the mesh's own origin under one coloured quadrilateral, and `tail`.
// A TR4 or TRC level (`level.trc`) of one small room whose one mesh is
// `record`, over `level`'s pages, with `tail`; `layout`, when given, learns
// where its parts lie.
inline std::vector<uint8_t> OneMeshCompressedLevel(build::CompressedLevel level,
                                                   const build::CompressedRecord& record,
                                                   const build::CompressedTail& tail,
                                                   build::CompressedLayout* layout = nullptr) {
  if (level.trc) {
    level.xelaRoomSizes = {8};
  } else {
    level.rooms = {build::Room{1, 1, 1, 1, 1, 1}};
  }
  level.meshData = build::BuildCompressedRecord(record);
  level.pointers = {0};
  level.tail = build::BuildCompressedTail(level.trc, tail);
  return build::BuildCompressedLevel(level, layout);
}

inline std::vector<uint8_t> CompressedMarkerLevelBytes(bool trc, const build::CompressedTail& tail,
                                                       std::array<int16_t, 3> marker) {
  build::CompressedRecord record;
  record.vertices = {marker, {0, 0, 0}};
  record.rect1 = {{0, 1, 0, 1, 0, 0}};
  build::CompressedLevel level;
  level.trc = trc;
  return OneMeshCompressedLevel(std::move(level), record, tail);
}

// Reads a built level as File/Open does; the bytes stay with its origin.
inline LevelRead ReadBuiltLevel(std::vector<uint8_t> bytes,
                                const std::string& name = "objects.lvl") {
  return ReadLevel(name, std::make_shared<MemoryOrigin>(std::move(bytes)),
                   [](const std::string&, int32_t) { return 0; });
}

// The meshes of the shared pose: markers at (10, 0, 0), (0, 0, 10), (5, 0, 0).
inline std::vector<build::Record> PoseMeshes() {
  return {MarkerMesh(10, 0, 0), MarkerMesh(0, 0, 10), MarkerMesh(5, 0, 0)};
}

// The first frame of the shared pose, four words into the frames: root
// offset (100, 0, 0); part 0 a quarter turn about y (one word where the
// version has that form), part 1 about x (two words), part 2 about z (one word).
inline constexpr int32_t kPoseFrameOffset = 8;  // bytes
inline std::vector<int16_t> PoseFrames(int32_t version) {
  using R = build::FrameRotation;
  std::vector<int16_t> frames = {11, 22, 33, 44};  // the end of some other frame
  const std::vector<int16_t> frame = build::FrameWords(
      version, {-1, 1, -1, 1, -1, 1}, {100, 0, 0},
      {R{0, 256, 0, R::kAboutY}, R{256, 0, 0, R::kThreeAxes}, R{0, 0, 256, R::kAboutZ}});
  frames.insert(frames.end(), frame.begin(), frame.end());
  return frames;
}

// The mesh tree of the shared pose: part 1 pushes its parent (part 0) and
// hangs 50 units up (y points down); part 2 pops part 0 and sits 20 along z.
inline std::vector<int32_t> PoseTree() {
  std::vector<int32_t> tree;
  for (const auto& node :
       {build::TreeNode(build::kTreePush, 0, -50, 0), build::TreeNode(build::kTreePop, 0, 0, 20)}) {
    tree.insert(tree.end(), node.begin(), node.end());
  }
  return tree;
}

// The shared tail: model 0 (3 meshes from mesh 0, posed), model 5 (no
// meshes: not listed), model 7 (2 meshes from mesh 1, no animation, its tree
// node the pop of the pose, here on an empty stack); static 10 (mesh 2) and
// static 11 (mesh 0).
inline build::Tail PoseTail(int32_t version) {
  build::Tail tail;
  tail.animations = 1;
  tail.meshTree = PoseTree();
  tail.frames = PoseFrames(version);
  tail.models = {
      {0, 3, 0, 0, kPoseFrameOffset, 0},
      {5, 0, 0, 0, 0, 0},
      {7, 2, 1, 4, 0, build::Model{}.firstAnimation},
  };
  tail.staticMeshes = {{10, 2, {}, 0}, {11, 0, {}, 0}};
  tail.boxes = 1;
  tail.entities = 1;
  return tail;
}

// A coloured square of 80 units facing the eye, centred at (x, 0, z).
inline void AddSquare(build::Record& record, int16_t x, uint16_t colour, int16_t z = 0) {
  const auto first = static_cast<uint16_t>(record.vertices.size());
  for (const auto& [dx, dy] : {std::pair{-40, -40}, {40, -40}, {40, 40}, {-40, 40}}) {
    record.vertices.push_back({static_cast<int16_t>(x + dx), static_cast<int16_t>(dy), z});
  }
  record.rect2.push_back({first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                          static_cast<uint16_t>(first + 3), colour});
}

// Squares whose object can be checked against a mesh: mesh 0 a square at
// the origin, mesh 1 another of a second colour, mesh 2 both as model 3
// places them (the second 120 units along x). Model 3 (meshes 0 and 1, its
// tree node 120 units along x, no animation) and static 4 (mesh 1).
inline std::vector<uint8_t> SquareObjectLevel(int32_t version, uint16_t firstMesh = 0) {
  build::Record left, right, both;
  AddSquare(left, 0, 7);
  AddSquare(right, 0, 9);
  AddSquare(both, 0, 7);
  AddSquare(both, 120, 9);
  build::Tail tail;
  tail.animations = 1;
  tail.meshTree = {0, 120, 0, 0};
  tail.frames = {0, 0, 0, 0};
  tail.models = {{3, 2, firstMesh, 0, 0, build::Model{}.firstAnimation}};
  tail.staticMeshes = {{4, 1, {}, 0}};
  tail.boxes = 1;
  tail.entities = 1;
  return ObjectLevelBytes(version, {left, right, both}, tail);
}

// A closed six-sided solid of coloured quadrilaterals, each seen from
// outside with its corners clockwise: its side at z = low[2] the rectangle
// from `low` to `high` in x and y, its side at z = high[2] the rectangle
// from `farLow` to `farHigh` (x, y), which keeps it convex.
inline build::Record SlantedBoxRecord(std::array<int16_t, 3> low, std::array<int16_t, 3> high,
                                      std::array<int16_t, 2> farLow,
                                      std::array<int16_t, 2> farHigh) {
  build::Record record;
  for (const int sx : {0, 1}) {
    for (const int sy : {0, 1}) {
      for (const int sz : {0, 1}) {
        const std::array<int16_t, 2> lowXY = sz ? farLow : std::array<int16_t, 2>{low[0], low[1]};
        const std::array<int16_t, 2> highXY =
            sz ? farHigh : std::array<int16_t, 2>{high[0], high[1]};
        record.vertices.push_back(
            {sx ? highXY[0] : lowXY[0], sy ? highXY[1] : lowXY[1], sz ? high[2] : low[2]});
      }
    }
  }
  // Vertex index: 4 * (x high) + 2 * (y high) + (z high).
  for (const auto& c : {std::array<uint16_t, 4>{0, 4, 6, 2},
                        {1, 3, 7, 5},
                        {0, 1, 5, 4},
                        {2, 6, 7, 3},
                        {0, 2, 3, 1},
                        {4, 5, 7, 6}}) {
    record.rect2.push_back({c[0], c[1], c[2], c[3], 7});
  }
  return record;
}

// A closed box of six coloured quadrilaterals from `low` to `high`, each seen
// from outside with its corners clockwise.
inline build::Record BoxRecord(std::array<int16_t, 3> low, std::array<int16_t, 3> high) {
  return SlantedBoxRecord(low, high, {low[0], low[1]}, {high[0], high[1]});
}

// A level whose mesh 0 is a box far from its origin (its box starts at
// x = -16535), or `box`, shown as a static object too ("static 4: mesh 0").
inline std::vector<uint8_t> FarBoxLevel(
    const build::Record& box = BoxRecord({-16535, -3000, 900}, {-15535, -2400, 1500})) {
  build::Tail tail;
  tail.animations = 1;
  tail.staticMeshes = {{4, 0, {}, 0}};
  tail.boxes = 1;
  tail.entities = 1;
  return ObjectLevelBytes(45, {box}, tail);
}

// The same with a solid far from its origin whose far side, 5,000 units
// deep, is small and off to the side of its near one: perspective puts its
// picture's middle far from its box's.
inline std::vector<uint8_t> FarSlantedLevel() {
  return FarBoxLevel(SlantedBoxRecord({-16535, -3000, 900}, {-15535, -2400, 5900}, {-13000, -1000},
                                      {-12800, -900}));
}

}  // namespace facetwell::testing
