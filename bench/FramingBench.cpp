// Framing: the centre, scale, zoom and distance at which a mesh fits, as
// "Fit" and "Fit each mesh" compute them on every use; and stepping to the next level
// of a folder where every other file has to be looked at first.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchInputs.h"
#include "level/LevelFolder.h"
#include "mesh/MeshShape.h"
#include "render/Fit.h"
#include "render/Geometry.h"
#include "tests/support/TempFile.h"

namespace facetwell::bench {
namespace {

// Both fits of one mesh at turned angles, about the middle of its box: what
// a mesh choice adds with "Fit each mesh" on. The capacity mesh: 251 vertices named by 1,680 faces.
void BM_FitMesh(benchmark::State& state) {
  const MeshShape mesh =
      ShapeOfMesh(MeshOf(state.range(0) == 0 ? ReliefRecord(500) : CapacityRecord()), 0);
  const ShapeBounds shape;
  const ViewSettings settings{20, 35, 10, 200};
  size_t positions = 0;
  for (auto _ : state) {
    const std::vector<ObjectVertex> drawn = DrawnPositions(GeometryOf(mesh));
    benchmark::DoNotOptimize(FitScaleIndex(drawn, shape, kFitMargin, BoxCentre(drawn)));
    benchmark::DoNotOptimize(FitView3D(drawn, settings, shape));
    positions = drawn.size();
  }
  state.counters["positions"] = static_cast<double>(positions);
}
BENCHMARK(BM_FitMesh)
    ->Name("FitMesh")
    ->ArgName("capacity")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// "Next level" from the first level of a folder whose next level comes after
// N files that are not levels, each of which is opened and its first four
// bytes read.
void BM_NextLevel(benchmark::State& state) {
  const testing::TempDir dir;
  const std::vector<uint8_t> level = {45, 0, 0, 0};
  const std::vector<uint8_t> other = {'t', 'e', 'x', 't'};
  const std::string first = dir.Write("a-first.tr2", level);
  for (int i = 0; i < state.range(0); ++i) dir.Write("b-other-" + std::to_string(i), other);
  dir.Write("c-next.tr2", level);
  for (auto _ : state) benchmark::DoNotOptimize(NeighbourLevel(first, 1));
}
BENCHMARK(BM_NextLevel)
    ->Name("NextLevel")
    ->ArgName("others")
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace facetwell::bench
