/*
 * Builds the bytes of a level whose player is spread over up to four models drawing on one mesh
 * list and one mesh tree array. PlayerModelsOf picks the extra models' IDs, PlayerMeshVertices
 * fixes the mesh order, and PlayerLevel points the models into both before encoding everything
 * with the plain builder or, for version 4, the compressed one. Only that second path depends on
 * `trc`.
 */
#include "tools/PlayerLevel.h"

#include "tools/CompressedLevelBuilder.h"
#include "tools/LevelBuilder.h"
#include "tools/ObjectBuilder.h"

namespace facetwell::build {

PlayerModelIds PlayerModelsOf(int32_t version, bool trc) {
  (void)trc;
  switch (version) {
    case 45:
      return {-1, -1, 2};
    case 0x38:
      return {315, -1, 2};
    case 4:
      return {8, 9, 30};
    default:
      return {};
  }
}

std::vector<std::array<int16_t, 3>> JointVertices() {
  // Seen from part p, the part it hangs from lies 100 units up, at y -100, so that part's marker
  // (10, 0, 0) becomes (10, -100, 0) here.
  return {{0, 0, 0}, {2, 0, 0}, {10, -100, 0}, {50, -50, 0}, {1, -1, 1}};
}

namespace {

// The level's meshes, in pointer order: 15 placeholders, the body's 15, the
// joints' 15 and the hair's 6; the vertices of each.
std::vector<std::vector<std::array<int16_t, 3>>> PlayerMeshVertices() {
  // Models refer to this order by first mesh: body 15, joints 30, hair 45. The 51 meshes are made
  // even for versions without those models, so the indices stay the same.
  std::vector<std::vector<std::array<int16_t, 3>>> meshes;
  for (int p = 0; p < kPlayerParts; ++p) meshes.push_back({{99, 99, 99}, {0, 0, 0}});
  for (int p = 0; p < kPlayerParts; ++p) meshes.push_back({{10, 0, 0}, {0, 0, 0}});
  for (int p = 0; p < kPlayerParts; ++p) meshes.push_back(JointVertices());
  for (int k = 0; k < kHairMeshes; ++k) meshes.push_back({{0, 10, 0}, {0, 0, 0}});
  return meshes;
}

}  // namespace

std::vector<uint8_t> PlayerLevel(int32_t version, bool trc) {
  const PlayerModelIds player = PlayerModelsOf(version, trc);
  std::vector<int32_t> tree;
  for (int p = 1; p < kPlayerParts; ++p) {
    // Flags 0 neither pop nor push, so each part hangs from the one before. The root has no node,
    // hence the loop from 1.
    const auto node = TreeNode(0, 0, 100, 0);
    tree.insert(tree.end(), node.begin(), node.end());
  }
  // An offset in words, not nodes: 14 nodes of 4 words give 56. Body and joints use offset 0, the
  // player's own tree.
  const auto hairTree = static_cast<int32_t>(tree.size());
  for (int k = 1; k < kHairMeshes; ++k) {
    const auto node = TreeNode(0, 0, 10, 0);
    tree.insert(tree.end(), node.begin(), node.end());
  }
  std::vector<Model> models = {{0, kPlayerParts, 0, 0, 0, Model{}.firstAnimation}};
  if (player.body >= 0) models.push_back({player.body, kPlayerParts, kPlayerParts, 0, 0, 0xFFFF});
  if (player.joints >= 0) {
    models.push_back({player.joints, kPlayerParts, 2 * kPlayerParts, 0, 0, 0xFFFF});
  }
  if (player.hair >= 0) {
    models.push_back({player.hair, kHairMeshes, 3 * kPlayerParts, hairTree, 0, 0xFFFF});
  }
  const auto meshes = PlayerMeshVertices();
  if (version != 4) {
    std::vector<std::vector<uint8_t>> records;
    for (const auto& vertices : meshes) {
      Record record;
      record.vertices = vertices;
      // The last index is 1 in the two-vertex meshes, giving the face 0, 1, 1, and 4 in the
      // joints' meshes.
      record.tri2 = {{0, 1, static_cast<uint16_t>(vertices.size() - 1), 7}};
      records.push_back(BuildRecord(record));
    }
    Level level;
    level.version = version;
    level.palette = GradientPalette();
    level.rooms = {Room{1, 0, 1, 1, 0, 0}};
    level.meshData = JoinRecords(records, &level.pointers);
    Tail tail;
    tail.animations = 1;
    tail.meshTree = tree;
    tail.frames = {0, 0, 0, 0};
    tail.models = models;
    tail.boxes = 1;
    tail.entities = 1;
    tail.palette = GradientPalette();
    level.tail = tail;
    return BuildLevel(level);
  }
  CompressedTail tail;
  tail.meshTree = tree;
  tail.frames = {0, 0, 0, 0};
  tail.models = models;
  CompressedLevel level;
  level.trc = trc;
  if (trc) {
    level.xelaRoomSizes = {8};
  } else {
    level.rooms = {Room{1, 1, 1, 1, 1, 1}};
  }
  std::vector<std::vector<uint8_t>> records;
  for (const auto& vertices : meshes) {
    CompressedRecord record;
    record.vertices = vertices;
    record.tri1 = {{0, 1, static_cast<uint16_t>(vertices.size() - 1), 0, 0}};
    records.push_back(BuildCompressedRecord(record));
  }
  // The records must still be in the order of `meshes`, since the models count their first mesh in
  // it.
  level.meshData = JoinRecords(records, &level.pointers);
  level.tail = BuildCompressedTail(trc, tail);
  return BuildCompressedLevel(level);
}

}  // namespace facetwell::build
