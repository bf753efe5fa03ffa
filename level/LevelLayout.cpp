/*
 * Looks compression up in the layout table; an Unknown version counts as uncompressed.
 */
#include "level/LevelLayout.h"

namespace facetwell {

bool IsCompressedFormat(LevelVersion version) { return LayoutOf(version).compressed; }

}  // namespace facetwell
