// The two views drawn into a picture of the drawing area's size (689 × 309),
// as the window draws them, for relief meshes of 100 to 500 faces; and the 3D
// view while one angle steps round.
#include <benchmark/benchmark.h>

#include "bench/BenchInputs.h"
#include "bench/Targets.h"
#include "level/LevelData.h"
#include "mesh/MeshShape.h"
#include "paint/PictureCanvas.h"
#include "render/Geometry.h"
#include "render/ThreeSideView.h"
#include "render/View3D.h"

namespace facetwell::bench {
namespace {

Palette GradientLevelPalette() {
  const build::RawPalette raw = build::GradientPalette();
  Palette palette;
  for (size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {static_cast<uint8_t>(raw[3 * i] * 4), static_cast<uint8_t>(raw[3 * i + 1] * 4),
                  static_cast<uint8_t>(raw[3 * i + 2] * 4)};
  }
  return palette;
}

// One three-side redraw at scale 1:1, the picture then taken as the window takes it.
void BM_ThreeSideView(benchmark::State& state) {
  const MeshShape mesh = ShapeOfMesh(MeshOf(ReliefRecord(static_cast<int>(state.range(0)))), 0);
  const ShapeBounds shape;
  PictureCanvas canvas([&] { return shape; });
  FaceList faces;
  for (auto _ : state) {
    DrawThreeSides(GeometryOf(mesh), ScaleAt(0), shape, faces, canvas);
    benchmark::DoNotOptimize(canvas.Picture().constBits());
  }
  state.counters["faces"] = faces.count();
}
BENCHMARK(BM_ThreeSideView)
    ->Name("ThreeSideView")
    ->ArgName("faces")
    ->DenseRange(100, 500, 100)
    ->Unit(benchmark::kMicrosecond);

// One 3D redraw at the starting angles, where every face faces the eye and is painted.
void BM_View3D(benchmark::State& state) {
  const MeshShape mesh = ShapeOfMesh(MeshOf(ReliefRecord(static_cast<int>(state.range(0)))), 0);
  const Palette palette = GradientLevelPalette();
  const ShapeBounds shape;
  const ViewSettings settings;
  PictureCanvas canvas([&] { return shape; });
  FaceList faces;
  for (auto _ : state) {
    Draw3D(GeometryOf(mesh), palette, settings, shape, faces, canvas);
    benchmark::DoNotOptimize(canvas.Picture().constBits());
  }
  state.counters["faces_painted"] = faces.count();
}
BENCHMARK(BM_View3D)
    ->Name("View3D")
    ->ArgName("faces")
    ->DenseRange(100, 500, 100)
    ->Unit(benchmark::kMicrosecond);

// The 500-face relief while the y angle steps from 0 to 355 by 5: 72 redraws
// per iteration; about half of them see the relief from behind.
void BM_View3DAngleSweep(benchmark::State& state) {
  const MeshShape mesh = ShapeOfMesh(MeshOf(ReliefRecord(500)), 0);
  const Palette palette = GradientLevelPalette();
  const ShapeBounds shape;
  PictureCanvas canvas([&] { return shape; });
  FaceList faces;
  int64_t painted = 0;
  int64_t redraws = 0;
  for (auto _ : state) {
    for (int angle = 0; angle <= 355; angle += 5) {
      ViewSettings settings;
      settings.angleY = angle;
      Draw3D(GeometryOf(mesh), palette, settings, shape, faces, canvas);
      benchmark::DoNotOptimize(canvas.Picture().constBits());
      painted += faces.count();
      ++redraws;
    }
  }
  state.counters["faces_painted_per_redraw"] =
      static_cast<double>(painted) / static_cast<double>(redraws);
  state.counters["time_per_redraw"] = benchmark::Counter(
      static_cast<double>(redraws), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_View3DAngleSweep)->Name("View3DAngleSweep")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace facetwell::bench
