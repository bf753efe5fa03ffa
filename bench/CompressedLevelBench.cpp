// File/Open of TR4 and TRC levels of about 3 MB: the header, the page chunks
// passed by, the level data chunk unpacked and walked, the mesh list, the
// first mesh decoded and drawn in "3 sides", from a file on disk.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/BenchInputs.h"
#include "bench/Targets.h"
#include "paint/PictureCanvas.h"
#include "tools/CompressedLevelBuilder.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"

namespace facetwell::bench {
namespace {

std::vector<uint8_t> Noise(size_t size, uint32_t seed) {
  std::minstd_rand random(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random() >> 8);
  return bytes;
}

// About 3 MB on disk: six pages of texels that do not compress (2.4 MB in
// both page chunks), and level data of about 1.2 MB unpacked (rooms, 300,000
// bytes of mesh data, 1001 pointers, and 600,000 bytes of sections after them
// that do not compress either).
std::vector<uint8_t> ThreeMegabyteLevel(bool trc) {
  build::CompressedLevel level;
  level.trc = trc;
  level.compressLevelData = false;
  level.pageCounts = {4, 2, 0};
  level.pages32 = Noise(size_t{6} * 262144, 1);
  level.pages16 = Noise(size_t{6} * 131072, 3);
  if (trc) {
    level.xelaRoomSizes.assign(120, 2000);
  } else {
    level.rooms.assign(120, build::Room{1000, 4, 10, 12, 6, 5});
  }
  level.floorWords = 10000;
  // The first mesh: a square of the compressed formats' record.
  build::CompressedRecord square;
  square.vertices = {{-40, -40, 0}, {40, -40, 0}, {40, 40, 0}, {-40, 40, 0}};
  square.rect1 = {{0, 1, 2, 3, 0, 0}};
  level.meshData = build::BuildCompressedRecord(square);
  level.meshData.resize(300000, 0);
  level.pointers.assign(1001, 0);
  level.tail = Noise(600000, 2);
  return build::BuildCompressedLevel(level);
}

void OpenCompressedLevel(benchmark::State& state) {
  const bool trc = state.range(0) == 5;
  const LevelFileOnDisk file(ThreeMegabyteLevel(trc), trc ? "big.trc" : "big.tr4");
  const ShapeBounds shape;
  PictureCanvas canvas([&shape] { return shape; });
  HeadlessControls controls(canvas);
  controls.shape = shape;
  MainForm form(controls);
  for (auto _ : state) {
    form.OpenLevel(file.path());
    benchmark::DoNotOptimize(canvas.Picture().constBits());
  }
  if (controls.meshItems.size() != 1001) state.SkipWithError("the level was not opened whole");
  state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(OpenCompressedLevel)
    ->Name("OpenCompressedLevel")
    ->ArgName("format")
    ->Arg(4)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace facetwell::bench
