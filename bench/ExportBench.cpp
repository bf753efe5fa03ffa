// facetwell-cli export --all of a level as large as real ones get: 1001 mesh
// pointers over the large level's reliefs, 60 models and 47 static meshes,
// 13 texture pages and 1840 object textures, every file written to disk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

#include "bench/BenchInputs.h"
#include "bench/Targets.h"
#include "cli/ExportCommand.h"
#include "level/LevelReader.h"

namespace facetwell::bench {
namespace {

std::vector<uint8_t> ExportLevel() {
  build::Level level = TexturedLevelSpec();
  const LevelShape shape;
  level.pointers.clear();
  level.meshData = LargeMeshData(shape, &level.pointers, kTexturedPieces);
  build::Tail tail = ObjectsTail(shape);
  tail.objectTextures = level.tail->objectTextures;
  tail.palette = level.tail->palette;
  level.tail = tail;
  return build::BuildLevel(level);
}

void BM_ExportAll(benchmark::State& state) {
  const LevelFileOnDisk file(ExportLevel());
  const LevelRead read = ReadLevelFile(file.path(), nullptr);
  if (!read.Complete()) {
    state.SkipWithError("the level was not read whole");
    return;
  }
  const std::filesystem::path folder = std::filesystem::path(file.path()).parent_path() / "out";
  ExportRequest request;
  request.all = true;
  request.force = true;
  request.output = folder.string();
  size_t files = 0;
  int status = 0;
  std::string lastError;
  for (auto _ : state) {
    // Into an empty folder, as a first export goes (replacing files costs
    // the file system more, and that is not the export's work).
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
    // As the command runs: the textures read anew for each run.
    LevelTextures textures;
    std::ostringstream out, err;
    status = RunExport(read.level, read.pointersRead, textures, request, out, err);
    lastError = err.str();
    const std::string written = out.str();
    files = static_cast<size_t>(std::count(written.begin(), written.end(), '\n'));
  }
  if (status != 0)
    state.SkipWithError(("the export reported an error: " + lastError.substr(0, 300)).c_str());
  int64_t bytes = 0;
  std::vector<int64_t> sizes;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    sizes.push_back(static_cast<int64_t>(entry.file_size()));
    bytes += sizes.back();
  }
  std::sort(sizes.begin(), sizes.end());
  state.counters["files"] = static_cast<double>(files);
  state.counters["megabytes"] = static_cast<double>(bytes) / 1e6;
  // The size of the middle file: what one exported mesh or object costs.
  if (!sizes.empty()) {
    state.counters["median_kilobytes"] = static_cast<double>(sizes[sizes.size() / 2]) / 1e3;
  }
}
BENCHMARK(BM_ExportAll)->Name(kExportAll)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace facetwell::bench
