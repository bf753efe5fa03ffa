// The textured view: one redraw of the 500-face relief into a picture of the
// window's usual drawing area and of a full-HD screen, both at the 3D view's
// starting distance and near enough to fill the picture; reading and
// converting the 13 pages of a level; and what File/Open reads of that level.
#include <benchmark/benchmark.h>

#include "bench/BenchInputs.h"
#include "bench/Targets.h"
#include "level/LevelReader.h"
#include "level/Textures.h"
#include "mesh/MeshShape.h"
#include "paint/PictureCanvas.h"
#include "render/Geometry.h"
#include "render/TexturedView.h"
#include "tests/support/CountingOrigin.h"

namespace facetwell::bench {
namespace {

int32_t NoLocator(const std::string&, int32_t) { return 0; }

std::vector<uint16_t> AllPieces() {
  std::vector<uint16_t> indices;
  indices.reserve(kTexturedPieces);
  for (int i = 0; i < kTexturedPieces; ++i) indices.push_back(static_cast<uint16_t>(i));
  return indices;
}

// One redraw, the picture then taken as the window takes it. At distance 200
// the relief covers about 185 × 95 pixels; the nearer distances make it fill
// the picture's width, some 600 000 (689 × 309) or 2.7 million (1920 × 1080)
// pixels painted, faces over faces.
void TexturedRedraw(benchmark::State& state, int32_t width, int32_t height, int32_t distance) {
  const LevelRead read =
      ReadLevel("textured.tr2", std::make_shared<MemoryOrigin>(TexturedLevel()), NoLocator);
  const MeshShape mesh = ShapeOfMesh(MeshOf(ReliefRecord(500)), 0);
  const Geometry geometry = GeometryOf(mesh);
  LevelTextures textures;
  textures.Load(read.level, TextureIndices(geometry));
  const ShapeBounds shape{0, 48, width, height};
  PictureCanvas canvas([&] { return shape; });
  FaceList faces;
  const TexturedScene scene{geometry, read.level.LevelPalette, textures};
  const ViewSettings settings{0, 0, 0, distance};
  for (auto _ : state) {
    DrawTextured(scene, settings, shape, faces, canvas);
    benchmark::DoNotOptimize(canvas.Picture().constBits());
  }
  state.counters["faces_painted"] = faces.count();
  state.counters["pages"] = textures.PagesRead();
}
// The relief as the 3D view's figures take it, at distance 200.
BENCHMARK_CAPTURE(TexturedRedraw, small, 689, 309, 200)
    ->Name(kTexturedSmall)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TexturedRedraw, large, 1920, 1080, 200)
    ->Name(kTexturedLarge)
    ->Unit(benchmark::kMicrosecond);
// The relief near enough to fill the picture's width.
BENCHMARK_CAPTURE(TexturedRedraw, small_filled, 689, 309, 57)
    ->Name("TexturedView/689x309/filled")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TexturedRedraw, large_filled, 1920, 1080, 20)
    ->Name(kTexturedFilled)
    ->Unit(benchmark::kMicrosecond);

// The first textured redraw's reading, from the file on disk: the object
// textures and all 13 pages, each read and converted to 32-bit texels.
void BM_ReadTexturePages(benchmark::State& state) {
  const LevelFileOnDisk file(TexturedLevel(), "textured.tr2");
  const LevelRead read = ReadLevelFile(file.path(), NoLocator);
  const std::vector<uint16_t> indices = AllPieces();
  int pages = 0;
  for (auto _ : state) {
    LevelTextures textures;
    textures.Load(read.level, indices);
    pages = textures.PagesRead();
    benchmark::DoNotOptimize(textures.Find(0).page);
  }
  if (pages != kTexturedPages) state.SkipWithError("not every page was read");
  state.counters["pages"] = pages;
  state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_ReadTexturePages)->Name(kReadPages)->Unit(benchmark::kMillisecond);

// File/Open of the 13-page level: what it reads is what it read before the
// textured view: no byte of a page or an object texture.
void BM_ReadTexturedLevel(benchmark::State& state) {
  const LevelFileOnDisk file(TexturedLevel(), "textured.tr2");
  const auto origin =
      std::make_shared<testing::CountingOrigin>(std::make_shared<FileOrigin>(file.path()));
  bool whole = false;
  for (auto _ : state) {
    origin->Reset();
    const LevelRead read = ReadLevel(file.path(), origin, NoLocator);
    whole = read.Complete();
    benchmark::DoNotOptimize(read.level.MeshDataBuffer.data());
  }
  if (!whole) state.SkipWithError("the level was not read whole");
  state.counters["bytes_read"] = static_cast<double>(origin->count().bytes);
  state.counters["needed"] = static_cast<double>(TexturedLevelNeededBytes());
  state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_ReadTexturedLevel)->Name(kOpenTextured)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace facetwell::bench
