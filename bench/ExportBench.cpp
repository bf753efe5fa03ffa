// facetwell-cli export --all of a level as large as real ones get: 1001 mesh
// pointers over the large level's reliefs, 60 models and 47 static meshes,
// 13 texture pages and 1840 object textures, every file written to disk;
// and the same with the models' animations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "bench/BenchInputs.h"
#include "bench/Targets.h"
#include "cli/ExportCommand.h"
#include "level/LevelReader.h"
#include "tools/ObjectBuilder.h"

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

// The same level with animations as real levels hold them: each animated
// model 8 animations of 10 keyframes at rate 2 (ticks 0 to 18), chained one
// to the next, 432 animations and 4,320 keyframes in all; its rest pose
// keyframe 0 of its first.
std::vector<uint8_t> AnimatedExportLevel() {
  build::Level level = TexturedLevelSpec();
  const LevelShape shape;
  level.pointers.clear();
  level.meshData = LargeMeshData(shape, &level.pointers, kTexturedPieces);
  build::Tail tail = ObjectsTail(shape);
  tail.objectTextures = level.tail->objectTextures;
  tail.palette = level.tail->palette;
  tail.animations = 0;
  constexpr int kPerModel = 8;
  constexpr int kKeyframes = 10;
  using R = build::FrameRotation;
  for (build::Model& model : tail.models) {
    if (model.firstAnimation == build::Model{}.firstAnimation) continue;
    const auto first = static_cast<uint16_t>(tail.animationRecords.size());
    model.firstAnimation = first;
    for (int a = 0; a < kPerModel; ++a) {
      std::vector<std::vector<int16_t>> keyframes;
      for (int k = 0; k < kKeyframes; ++k) {
        std::vector<R> rotations;
        for (int part = 0; part < model.meshCount; ++part) {
          const int turn = 31 * k + 7 * part + 50 * a;
          rotations.push_back(part % 2 == 0 ? R{turn % 1024, (3 * turn) % 1024, k, R::kThreeAxes}
                                            : R{0, (5 * turn) % 1024, 0, R::kAboutY});
        }
        keyframes.push_back(build::FrameWords(45, {-100, 100, -300, 0, -50, 50},
                                              {static_cast<int16_t>(20 * k), -200, 0}, rotations));
      }
      build::Animation animation{.frameOffset = static_cast<int32_t>(2 * tail.frames.size()),
                                 .rate = 2,
                                 .lastTick = 2 * (kKeyframes - 1),
                                 .next = static_cast<uint16_t>(first + (a + 1) % kPerModel)};
      const std::vector<int16_t> words = build::KeyframeWords(45, keyframes, &animation.frameSize);
      if (a == 0) model.frameOffset = animation.frameOffset;
      tail.frames.insert(tail.frames.end(), words.begin(), words.end());
      tail.animationRecords.push_back(animation);
    }
  }
  level.tail = tail;
  return build::BuildLevel(level);
}

// export --all of `bytes`, written to disk as a level file.
void ExportAllOf(benchmark::State& state, std::vector<uint8_t> level) {
  const LevelFileOnDisk file(std::move(level));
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
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    bytes += static_cast<int64_t>(entry.file_size());
  }
  state.counters["files"] = static_cast<double>(files);
  state.counters["megabytes"] = static_cast<double>(bytes) / 1e6;
}
// Each model's one animation of filler is damaged: no model has any to write.
void BM_ExportAll(benchmark::State& state) { ExportAllOf(state, ExportLevel()); }
BENCHMARK(BM_ExportAll)->Name(kExportAll)->Unit(benchmark::kMillisecond);

void BM_ExportAllAnimated(benchmark::State& state) { ExportAllOf(state, AnimatedExportLevel()); }
BENCHMARK(BM_ExportAllAnimated)->Name(kExportAllAnimated)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace facetwell::bench
