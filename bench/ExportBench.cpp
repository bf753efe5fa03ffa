// facetwell-cli export --all of a level as large as real ones get: 1001 mesh
// pointers over the large level's reliefs, 60 models and 47 static meshes,
// 13 texture pages and 1840 object textures, every file written to disk;
// the same with the models' animations; and of a level whose meshes each use
// a few pieces, as real meshes do, for the size of the files.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

#include "bench/BenchInputs.h"
#include "bench/Targets.h"
#include "cli/ExportCommand.h"
#include "level/LevelData.h"
#include "level/LevelReader.h"
#include "tools/ObjectBuilder.h"
#include "tools/TexturePieces.h"

namespace facetwell::bench {
namespace {

std::vector<uint8_t> ExportLevel() {
  build::Level level = TexturedLevelRecipe();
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
  build::Level level = TexturedLevelRecipe();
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

// 8 pages of texels as varied as real ones (a hash of the texel, which PNG
// cannot shrink much), 16 pieces of 64 × 64 on each, and 1001 mesh pointers:
// as many meshes of 9 to 56 quadrilaterals as the mesh data holds (about
// 430), each showing 2 to 5 pieces of one or two pages beside a few palette
// colours, then pointers to the first mesh, as levels point many entries at
// one placeholder.
std::vector<uint8_t> FewPiecesLevel() {
  constexpr int kPages = 8;
  constexpr int kMeshes = 700;
  constexpr size_t kMeshDataBytes = 290000;  // the mesh data a level holds at most, nearly
  auto hash = [](int u, int v, int p) {
    uint32_t h = static_cast<uint32_t>(u * 73856093) ^ static_cast<uint32_t>(v * 19349663) ^
                 static_cast<uint32_t>(p * 83492791);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
  };
  std::vector<uint8_t> pages8, pages16;
  for (int p = 0; p < kPages; ++p) {
    const auto eight =
        build::Page8([&](int u, int v) { return static_cast<uint8_t>(hash(u, v, p) | 1); });
    const auto sixteen = build::Page16([&](int u, int v) {
      const uint32_t h = hash(u, v, p);
      return build::Texel16(static_cast<int>(h & 31), static_cast<int>((h >> 5) & 31),
                            static_cast<int>((h >> 10) & 31));
    });
    pages8.insert(pages8.end(), eight.begin(), eight.end());
    pages16.insert(pages16.end(), sixteen.begin(), sixteen.end());
  }
  std::vector<build::ObjectTexture> pieces;
  for (int i = 0; i < kPages * 16; ++i) {
    const int u = 64 * (i % 4), v = 64 * ((i / 4) % 4);
    pieces.push_back(build::Piece(static_cast<uint16_t>(i / 16), u, v, u + 64, v + 64,
                                  static_cast<uint16_t>(i % 9 == 0 ? 1 : 0)));
  }
  std::vector<std::vector<uint8_t>> records;
  size_t used = 0;
  for (int n = 0; n < kMeshes; ++n) {
    const int across = 4 + n % 5, down = 4 + (n / 5) % 4;
    const int first = (n * 7) % (kPages * 16 - 5), shown = 2 + n % 4;
    build::Record record;
    for (int j = 0; j < down; ++j) {
      for (int i = 0; i < across; ++i) {
        record.vertices.push_back({static_cast<int16_t>(40 * i), static_cast<int16_t>(40 * j),
                                   static_cast<int16_t>((i * j * 13) % 50)});
        record.normals.push_back({0, 0, -16000});
      }
    }
    for (int j = 0; j + 1 < down; ++j) {
      for (int i = 0; i + 1 < across; ++i) {
        const auto at = [&](int a, int b) { return static_cast<uint16_t>(b * across + a); };
        const int cell = j * (across - 1) + i;
        if (cell % 5 == 4) {
          record.rect2.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1),
                                  static_cast<uint16_t>(16 + (n + cell) % 8)});
        } else {
          record.rect1.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1),
                                  static_cast<uint16_t>(first + cell % shown)});
        }
      }
    }
    records.push_back(build::BuildRecord(record));
    used += records.back().size();
    if (used > kMeshDataBytes) {
      records.pop_back();
      break;
    }
  }
  std::vector<int32_t> offsets;
  std::vector<uint8_t> data = build::JoinRecords(records, &offsets);
  std::vector<int32_t> pointers(offsets);
  pointers.resize(kMeshPointerSlots, offsets[0]);
  return build::BuildLevel(build::TexturedLevel(45, kPages, std::move(pages8), std::move(pages16),
                                                std::move(pieces), std::move(data),
                                                std::move(pointers)));
}

// export --all of `levelBytes`, written to disk as a level file.
void ExportAllOf(benchmark::State& state, const std::vector<uint8_t>& levelBytes) {
  const LevelFileOnDisk file(levelBytes);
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
  state.counters["files"] = static_cast<double>(sizes.size());
  state.counters["megabytes"] = static_cast<double>(bytes) / 1e6;
  // The size of the middle file: what one exported mesh or object costs.
  if (!sizes.empty()) {
    state.counters["median_kilobytes"] = static_cast<double>(sizes[sizes.size() / 2]) / 1e3;
  }
}
// Each model's one animation of filler is damaged: no model has any to write.
void BM_ExportAll(benchmark::State& state) { ExportAllOf(state, ExportLevel()); }
BENCHMARK(BM_ExportAll)->Name(kExportAll)->Unit(benchmark::kMillisecond);

void BM_ExportAllAnimated(benchmark::State& state) { ExportAllOf(state, AnimatedExportLevel()); }
BENCHMARK(BM_ExportAllAnimated)->Name(kExportAllAnimated)->Unit(benchmark::kMillisecond);

// The median file of this export when every file held the whole pages its
// faces touched; the bound is a fifth of it.
constexpr double kWholePagesMedianKilobytes = 255.0;

void BM_ExportAllFewPieces(benchmark::State& state) {
  ExportAllOf(state, FewPiecesLevel());
  state.counters["bound_kilobytes"] = kWholePagesMedianKilobytes / 5;
}
BENCHMARK(BM_ExportAllFewPieces)->Name(kExportFewPieces)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace facetwell::bench
