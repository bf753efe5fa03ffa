// A small level with a player drawn as its version draws it, made by our
// level-file builder, for the tests of the player's assembly: model 0 of 15
// parts whose own meshes are a placeholder (a marker at (99, 99, 99)), each
// part hanging 100 units below the one before (so that in the tree's offsets
// alone part p stands at (0, 100 p, 0)); where the version has them, a body
// model whose mesh p is a marker at (10, 0, 0) with its origin, a joint
// model whose mesh p has a vertex on the body's origin of part p, one 2
// units from it (welded, within 1 unit on no axis: left to part p), one on
// the marker of the part p hangs from, one off both and one within 1 unit
// of the body's origin of part p; and a hair model of 6 meshes, each a
// marker at (0, 10, 0), its tree hanging each 10 units below the one before.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "level/LevelLayout.h"
#include "tests/support/ObjectLevel.h"
#include "tools/CompressedLevelBuilder.h"

namespace facetwell::testing {

// The kinds with a player of other models: v45 (hair only), v38 (body and
// hair), F4 and F5 (body, joints and hair); and v32, whose player is its own.
struct PlayerKind {
  int32_t version;  // 32, 45, 0x38, or 4 with `trc` for F4 and F5
  bool trc = false;
  const char* name;
  LevelVersion level;
};
inline const std::vector<PlayerKind>& PlayerKinds() {
  static const std::vector<PlayerKind> kinds = {
      {32, false, "v32", LevelVersion::PhdTub}, {45, false, "v45", LevelVersion::Tr2},
      {0x38, false, "v38", LevelVersion::Tr3},  {4, false, "F4", LevelVersion::Tr4},
      {4, true, "F5", LevelVersion::Trc},
  };
  return kinds;
}

inline constexpr int kPlayerParts = 15;
inline constexpr int kHairMeshes = 6;

// The vertices of joint mesh p, in part p's frame: on the body's origin of
// part p, 2 units off it along x, on the marker (10, 0, 0) of the part p
// hangs from (100 units up), off everything, and within 1 unit of part p's
// origin on each axis.
inline std::vector<std::array<int16_t, 3>> JointVertices() {
  return {{0, 0, 0}, {2, 0, 0}, {10, -100, 0}, {50, -50, 0}, {1, -1, 1}};
}

// The level's meshes, in pointer order: 15 placeholders, the body's 15, the
// joints' 15 and the hair's 6; the vertices of each.
inline std::vector<std::vector<std::array<int16_t, 3>>> PlayerMeshVertices() {
  std::vector<std::vector<std::array<int16_t, 3>>> meshes;
  for (int p = 0; p < kPlayerParts; ++p) meshes.push_back({{99, 99, 99}, {0, 0, 0}});
  for (int p = 0; p < kPlayerParts; ++p) meshes.push_back({{10, 0, 0}, {0, 0, 0}});
  for (int p = 0; p < kPlayerParts; ++p) meshes.push_back(JointVertices());
  for (int k = 0; k < kHairMeshes; ++k) meshes.push_back({{0, 10, 0}, {0, 0, 0}});
  return meshes;
}

// The level of `kind` with the player and the models its version draws it with.
inline std::vector<uint8_t> PlayerLevelBytes(const PlayerKind& kind) {
  const PlayerLayout player = LayoutOf(kind.level).player;
  std::vector<int32_t> tree;
  for (int p = 1; p < kPlayerParts; ++p) {
    const auto node = build::TreeNode(0, 0, 100, 0);
    tree.insert(tree.end(), node.begin(), node.end());
  }
  const auto hairTree = static_cast<int32_t>(tree.size());
  for (int k = 1; k < kHairMeshes; ++k) {
    const auto node = build::TreeNode(0, 0, 10, 0);
    tree.insert(tree.end(), node.begin(), node.end());
  }
  std::vector<build::Model> models = {{0, kPlayerParts, 0, 0, 0, build::Model{}.firstAnimation}};
  if (player.bodyModel >= 0) {
    models.push_back({player.bodyModel, kPlayerParts, kPlayerParts, 0, 0, 0xFFFF});
  }
  if (player.jointModel >= 0) {
    models.push_back({player.jointModel, kPlayerParts, 2 * kPlayerParts, 0, 0, 0xFFFF});
  }
  if (player.hairModel >= 0) {
    models.push_back({player.hairModel, kHairMeshes, 3 * kPlayerParts, hairTree, 0, 0xFFFF});
  }
  const auto meshes = PlayerMeshVertices();
  if (kind.version != 4) {
    std::vector<build::Record> records;
    for (const auto& vertices : meshes) {
      build::Record record;
      record.vertices = vertices;
      record.tri2 = {{0, 1, static_cast<uint16_t>(vertices.size() - 1), 7}};
      records.push_back(record);
    }
    build::Tail tail;
    tail.animations = 1;
    tail.meshTree = tree;
    tail.frames = {0, 0, 0, 0};
    tail.models = models;
    tail.boxes = 1;
    tail.entities = 1;
    return ObjectLevelBytes(kind.version, records, tail);
  }
  build::CompressedTail tail;
  tail.meshTree = tree;
  tail.frames = {0, 0, 0, 0};
  tail.models = models;
  build::CompressedLevel level;
  level.trc = kind.trc;
  if (kind.trc) {
    level.xelaRoomSizes = {8};
  } else {
    level.rooms = {build::Room{1, 1, 1, 1, 1, 1}};
  }
  std::vector<std::vector<uint8_t>> records;
  for (const auto& vertices : meshes) {
    build::CompressedRecord record;
    record.vertices = vertices;
    record.tri1 = {{0, 1, static_cast<uint16_t>(vertices.size() - 1), 0, 0}};
    records.push_back(build::BuildCompressedRecord(record));
  }
  level.meshData = build::JoinRecords(records, &level.pointers);
  level.tail = build::BuildCompressedTail(kind.trc, tail);
  return build::BuildCompressedLevel(level);
}

}  // namespace facetwell::testing
