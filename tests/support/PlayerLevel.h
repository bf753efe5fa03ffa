// The player's levels of each kind (tools/PlayerLevel.h) as the tests take
// them: with the level version each is read as.
#pragma once

#include <cstdint>
#include <vector>

#include "level/LevelVersion.h"
#include "tests/support/ObjectLevel.h"
#include "tools/PlayerLevel.h"

namespace facetwell::testing {

using build::kHairMeshes;
using build::kPlayerParts;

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

inline std::vector<uint8_t> PlayerLevelBytes(const PlayerKind& kind) {
  return build::PlayerLevel(kind.version, kind.trc);
}

}  // namespace facetwell::testing
