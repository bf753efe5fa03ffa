// A small level with a player drawn as its version draws it, for the tests,
// the fuzz seeds and the benchmarks of the player's assembly: model 0 of 15
// parts whose own meshes are a placeholder (a marker at (99, 99, 99)), each
// part hanging 100 units below the one before (so that in the tree's offsets
// alone part p stands at (0, 100 p, 0)); where the version has them, a body
// model whose mesh p is a marker at (10, 0, 0) with its origin, a joint
// model whose mesh p has a vertex on the body's origin of part p, one 2
// units from it (within 1 unit on no axis: left to part p), one on the
// marker of the part p hangs from, one off both and one within 1 unit of the
// body's origin of part p; and a hair model of 6 meshes, each a marker at
// (0, 10, 0), its tree hanging each 10 units below the one before.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace facetwell::build {

inline constexpr int kPlayerParts = 15;
inline constexpr int kHairMeshes = 6;

// The models a kind draws its player with, by their object IDs (-1: none):
// the body (TR3 315, TR4 and TRC 8), the joints (TR4 and TRC 9), the hair
// (TR2 and TR3 2, TR4 and TRC 30).
struct PlayerModelIds {
  int32_t body = -1;
  int32_t joints = -1;
  int32_t hair = -1;
};
// `version` is 32, 45, 0x38, or 4 with `trc` for TR4 and TRC levels.
PlayerModelIds PlayerModelsOf(int32_t version, bool trc);

// The vertices of joint mesh p, in part p's frame.
std::vector<std::array<int16_t, 3>> JointVertices();

// The level with the player and the models its version draws it with.
std::vector<uint8_t> PlayerLevel(int32_t version, bool trc);

}  // namespace facetwell::build
