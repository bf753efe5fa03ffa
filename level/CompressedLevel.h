// The reader of TR4 and TRC levels, whose texture pages and level data are
// compressed chunks: it tells the two formats apart, passes the page chunks
// by, unpacks the level data chunk and walks it to the mesh data and mesh
// pointers as the other versions are walked.
#pragma once

#include "base/ByteReader.h"
#include "level/LevelReader.h"

namespace facetwell {

// Reads a TR4 or TRC level whose version word `file` has just read, into
// `read` (as far as it comes). Raises our errors.
void ReadCompressedLevel(ByteReader& file, LevelRead& read);

}  // namespace facetwell
