/*
 * Puts the state of the window into words: the eye's place, what a write left on disk and the
 * level's counts. ExportedFiles names the files and WrittenText adds their sizes through SizeText.
 * Both look at the disk when called, so they belong after the write has finished.
 */
#include "viewer/StatusTexts.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/Errors.h"
#include "export/ExportFiles.h"
#include "viewer/MainForm.h"

namespace facetwell {

std::string EyeText(const FlyCamera& camera, std::optional<int32_t> room) {
  auto whole = [](double value) { return static_cast<int64_t>(std::lround(value)); };
  // The yaw is rounded before it is wrapped, so 359.6 gives 0 and never 360. The remainder of a
  // negative number is negative, hence the added turn: -90 becomes 270.
  const int64_t heading = ((whole(camera.yaw) % 360) + 360) % 360;
  return Cat("eye at ", whole(camera.x), " ", whole(camera.y), " ", whole(camera.z), ", heading ",
             heading, "°, ", room ? Cat("in room ", *room) : std::string("outside every room"));
}

std::string SizeText(uintmax_t bytes) {
  if (bytes < 1024) return Cat(bytes, bytes == 1 ? " byte" : " bytes");
  const double kb = static_cast<double>(bytes) / 1024;
  char text[32];
  if (kb < 1024) {
    std::snprintf(text, sizeof text, "%.1f KB", kb);
  } else {
    // MB is the largest unit, so 2 GB reads "2048.0 MB".
    std::snprintf(text, sizeof text, "%.1f MB", kb / 1024);
  }
  return text;
}

std::vector<std::string> ExportedFiles(const std::string& path) {
  if (ExportFormatOf(path) != ExportFormat::kObj) return {path};
  std::vector<std::string> files{path, MtlPathFor(path)};
  std::error_code error;
  const std::string atlas = AtlasPathFor(path);
  // The error_code form does not throw on a failed look-up; the atlas is then left out.
  if (std::filesystem::exists(atlas, error)) files.push_back(atlas);
  return files;
}

std::string WrittenText(std::string_view what, std::span<const std::string> files) {
  std::string text(what);
  for (size_t i = 0; i < files.size(); ++i) {
    std::error_code error;
    // A file whose size cannot be read sets `error` instead of throwing, and is named without a
    // size.
    const uintmax_t size = std::filesystem::file_size(files[i], error);
    text += Cat(i == 0 ? " " : ", ", files[i], error ? "" : Cat(" (", SizeText(size), ")"));
  }
  return text;
}

std::vector<CountLine> LevelCounts(const ProgramState& state, int32_t meshCount) {
  int64_t models = 0;
  int64_t statics = 0;
  for (const ObjectEntry& entry : state.objects.list) {
    // The conditional picks the counter itself, and any entry that is not a model counts as a
    // static mesh.
    ++(entry.kind == ObjectKind::kModel ? models : statics);
  }
  std::vector<CountLine> lines{{"meshes", meshCount},
                               {"models", models},
                               {"static meshes", statics},
                               {"rooms", state.level.roomCount}};
  if (state.rooms) lines.push_back({"items", static_cast<int64_t>(state.rooms->items.size())});
  return lines;
}

}  // namespace facetwell
