/*
 * Turns a version word into a kind of level, and a kind into its label. RecognizeVersion never
 * gives Trc.
 */
#include "level/LevelVersion.h"

namespace facetwell {

LevelVersion RecognizeVersion(int32_t version) {
  if (version == 45) return LevelVersion::Tr2;
  if (version == 32) return LevelVersion::PhdTub;
  // Only the lowest byte counts, so 0x12340038 is Tr3 too. The other accepted words end in 0x2D,
  // 0x20 or 0x54, so no word fits two tests.
  if ((version & 0xFF) == 0x38) return LevelVersion::Tr3;
  if (version == 0x00345254 || version == 0x63345254) return LevelVersion::Tr4;
  return LevelVersion::Unknown;
}

bool KnownVersion(LevelVersion version) { return version != LevelVersion::Unknown; }

const char* VersionLabel(LevelVersion version) {
  switch (version) {
    case LevelVersion::Tr2:
      return "TR2 Level";
    case LevelVersion::PhdTub:
      return "PHD/TUB Level";
    case LevelVersion::Tr3:
      return "TR3 Level";
    case LevelVersion::Tr4:
      return "TR4 Level";
    case LevelVersion::Trc:
      return "TRC Level";
    case LevelVersion::Unknown:
      break;
  }
  return "no TR2 Level";
}

}  // namespace facetwell
