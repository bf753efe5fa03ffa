// facetwell-cli pages and pieces: the level's texture pages as PNG files, and
// its object textures one per line with the faces that use them.
#pragma once

#include <ostream>
#include <string>

#include "level/LevelData.h"
#include "level/Textures.h"

namespace facetwell {

// Writes page N of `level` as "page-NN.png" (two digits from 00) into the
// folder `folder` (made when missing), each 256 × 256 in the truest colours
// the file holds, see-through texels transparent, with the outlines of its
// pieces when `outlines` is set; prints one line per file written. A page
// that cannot be read, pieces that cannot be shown (with `outlines`) and
// files that cannot be written go to `err` in one message each, the rest
// written. Each file is written whole or not at all, and a folder it made
// that holds nothing when it fails is removed again. Gives the exit status:
// 0 when all went well, else 1.
int RunPages(const LevelData& level, LevelTextures& textures, const std::string& folder,
             bool outlines, std::ostream& out, std::ostream& err);

// Prints "piece I: page P, attribute A, corners U,V U,V U,V [U,V], used by N
// faces" for every object texture in order, N counting the textured faces
// of the level's meshes (each distinct mesh once) that name it. Pieces that
// cannot be shown are printed too and named in one message on `err`. Gives
// the exit status.
int RunPieces(const LevelData& level, LevelTextures& textures, std::ostream& out,
              std::ostream& err);

}  // namespace facetwell
