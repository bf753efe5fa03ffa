// What the main window says of itself in words, free of any widget: where
// the flying eye is, the files a write made with their sizes, and the
// level's own counts for the Info panel.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/FlyCamera.h"

namespace facetwell {

struct ProgramState;

// "eye at X Y Z, heading H°, in room R" (or ", outside every room"): the
// eye's place rounded to whole units and its heading, the flying camera's
// yaw in whole degrees from 0 to 359.
std::string EyeText(const FlyCamera& camera, std::optional<int32_t> room);

// A file's size as a reader takes it in: "812 bytes", "45.1 KB", "3.2 MB"
// (1024 bytes to a KB).
std::string SizeText(uintmax_t bytes);

// The files an export to `path` writes: the file itself, and for OBJ its
// MTL file and, where it was written, the atlas's PNG file beside it.
std::vector<std::string> ExportedFiles(const std::string& path);

// What the status bar says after a write: `what` (such as "Saved the
// picture" or "Exported"), then each of `files` with its size as it now is:
// "Exported /d/a.obj (12.0 KB), /d/a.mtl (312 bytes), /d/a_atlas.png (40.2
// KB)". A file that is not there is named without a size.
std::string WrittenText(std::string_view what, std::span<const std::string> files);

// The level's counts the Info panel lists beside the six counts of what is
// shown: its meshes (`meshCount`, the mesh list's), models, static meshes
// and rooms, and, once the rooms are read, its items.
struct CountLine {
  std::string label;
  int64_t count = 0;
};
std::vector<CountLine> LevelCounts(const ProgramState& state, int32_t meshCount);

}  // namespace facetwell
