#include "level/PaletteLocator.h"

namespace facetwell {

int32_t PhdTubPaletteOffset(const std::string& /*FileName*/, int32_t /*FileSize*/,
                            const uint8_t& /*TitleVariant*/, TitleQuestion* /*question*/) {
  return 0;
}

}  // namespace facetwell
