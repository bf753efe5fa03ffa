// The levels beside a level in its folder: what File › "Next level" and
// "Previous level" step through.
#pragma once

#include <optional>
#include <string>

namespace facetwell {

// Whether the file's first four bytes are a version the viewer knows
// (RecognizeVersion). False for a file that cannot be read or is shorter.
// Raises nothing.
bool StartsLikeALevel(const std::string& fileName);

// The file of the folder of `fileName` that comes next (`direction` > 0) or
// before it (`direction` < 0) in name order, by the bytes of the names,
// among the regular files that StartsLikeALevel; the rest are skipped.
// `fileName` itself need not exist any more nor be a level. Nothing at
// either end of the folder, or when the folder cannot be read. Raises nothing.
std::optional<std::string> NeighbourLevel(const std::string& fileName, int direction);

}  // namespace facetwell
