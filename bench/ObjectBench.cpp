// Objects: filling the object list of the large level from its file (what
// File/Open would add if it read the objects too), and assembling a model.
#include <benchmark/benchmark.h>

#include "bench/BenchInputs.h"
#include "bench/Targets.h"
#include "level/LevelReader.h"
#include "level/Objects.h"
#include "mesh/ObjectAssembly.h"
#include "paint/PictureCanvas.h"
#include "render/Fit.h"
#include "render/Geometry.h"
#include "render/GeometryView.h"
#include "render/TexturedView.h"
#include "tests/support/CountingOrigin.h"

namespace facetwell::bench {
namespace {

void CountReads(benchmark::State& state, const testing::ReadCount& count,
                const ProcessReads& before) {
  const ProcessReads after = ReadsSoFar();
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["bytes_read"] = static_cast<double>(count.bytes);
  state.counters["reads"] = static_cast<double>(count.reads);
  if (before.bytes >= 0 && after.bytes >= 0) {
    state.counters["os_bytes"] = static_cast<double>(after.bytes - before.bytes) / iterations;
    state.counters["os_reads"] = static_cast<double>(after.calls - before.calls) / iterations;
  }
}

// The object list of the large level with N models (and 47 static meshes),
// read from the file on disk as on first use: the file opened again, the walk
// to the static meshes, the records, the mesh tree, each model's first frame
// and the list's labels.
void BM_ReadObjects(benchmark::State& state) {
  LevelShape shape;
  shape.models = static_cast<int>(state.range(0));
  const LevelFileOnDisk file(LargeLevel(shape));
  const auto origin =
      std::make_shared<testing::CountingOrigin>(std::make_shared<FileOrigin>(file.path()));
  const LevelRead read = ReadLevel(file.path(), origin, nullptr);
  if (!read.Complete()) {
    state.SkipWithError("the level was not read whole");
    return;
  }
  size_t listed = 0;
  const ProcessReads before = ReadsSoFar();
  for (auto _ : state) {
    origin->Reset();
    const LevelObjects objects = ReadObjects(read.level);
    benchmark::DoNotOptimize(objects.list.data());
    listed = objects.list.size();
  }
  CountReads(state, origin->count(), before);
  state.counters["objects"] = static_cast<double>(listed);
}
BENCHMARK(BM_ReadObjects)
    ->Name("ReadObjects")
    ->ArgName("models")
    ->Arg(30)
    ->Arg(60)
    ->Arg(120)
    ->Unit(benchmark::kMicrosecond);

// File/Open's reader and the object list together, from the file on disk:
// what File/Open reads now that it fills the object list.
void BM_ReadLevelAndObjects(benchmark::State& state) {
  const LevelShape shape;
  const LevelFileOnDisk file(LargeLevel(shape));
  const auto origin =
      std::make_shared<testing::CountingOrigin>(std::make_shared<FileOrigin>(file.path()));
  bool whole = false;
  const ProcessReads before = ReadsSoFar();
  for (auto _ : state) {
    origin->Reset();
    const LevelRead read = ReadLevel(file.path(), origin, nullptr);
    const LevelObjects objects = ReadObjects(read.level);
    benchmark::DoNotOptimize(objects.list.data());
    whole = read.Complete() && objects.list.size() == static_cast<size_t>(shape.models) +
                                                          static_cast<size_t>(shape.staticMeshes);
  }
  if (!whole) {
    state.SkipWithError("the level or its objects were not read whole");
    return;
  }
  CountReads(state, origin->count(), before);
  state.counters["needed"] = static_cast<double>(NeededBytes(shape) + ObjectListBytes(shape));
  state.counters["bound"] = static_cast<double>(ReadBound(shape));
}
BENCHMARK(BM_ReadLevelAndObjects)->Name("ReadLevelAndObjects/large")->Unit(benchmark::kMicrosecond);

// Assembling a model of N meshes of 75 faces (250 vertices each) in its rest
// pose: decoding each part, placing its vertices and collecting its faces.
void BM_AssembleObject(benchmark::State& state) {
  const auto meshes = static_cast<int>(state.range(0));
  const LevelRead read =
      ReadLevel("model.tr2", std::make_shared<MemoryOrigin>(ModelLevel(meshes, 75)), nullptr);
  const LevelObjects objects = ReadObjects(read.level);
  size_t faces = 0;
  for (auto _ : state) {
    const AssembledObject object = AssembleObject(objects, objects.list.at(0), read.level);
    benchmark::DoNotOptimize(object.vertices.data());
    faces = object.Complete() ? object.faces.size() : 0;
  }
  if (faces != static_cast<size_t>(meshes) * 75) {
    state.SkipWithError("the model was not assembled whole");
    return;
  }
  state.counters["faces"] = static_cast<double>(faces);
}
BENCHMARK(BM_AssembleObject)
    ->Name("AssembleObject")
    ->ArgName("meshes")
    ->Arg(1)
    ->Arg(20)
    ->Arg(60)
    ->Unit(benchmark::kMicrosecond);

// Choosing a textured model of N meshes of 75 faces in "3D textured", as the
// window does once its textures are read (the first draw reads them, once
// per level): assembling it and drawing it, framed, into a picture of the
// drawing area's size (689 × 309), the picture then taken as the window takes it.
void BM_AssembleAndDrawTexturedObject(benchmark::State& state) {
  const auto meshes = static_cast<int>(state.range(0));
  const LevelRead read = ReadLevel(
      "model.tr2", std::make_shared<MemoryOrigin>(TexturedModelLevel(meshes, 75)), nullptr);
  const LevelObjects objects = ReadObjects(read.level);
  const ShapeBounds shape;
  PictureCanvas canvas([&] { return shape; });
  FaceList faces;
  LevelTextures textures;
  DrawSettings settings;
  settings.mode = ViewMode::kTextured;
  settings.palette = &read.level.LevelPalette;
  settings.textures = &textures;
  {
    const AssembledObject object = AssembleObject(objects, objects.list.at(0), read.level);
    const Geometry geometry = GeometryOf(object);
    textures.Load(read.level, TextureIndices(geometry));
    settings.view.distance =
        FitDistance(DrawnPositions(geometry), settings.view, shape).value_or(2000);
  }
  size_t drawn = 0;
  for (auto _ : state) {
    const AssembledObject object = AssembleObject(objects, objects.list.at(0), read.level);
    DrawGeometry(GeometryOf(object), settings, shape, faces, canvas);
    benchmark::DoNotOptimize(canvas.Picture().constBits());
    drawn = object.Complete() ? object.faces.size() : 0;
  }
  if (drawn != static_cast<size_t>(meshes) * 75) {
    state.SkipWithError("the model was not assembled whole");
    return;
  }
  state.counters["faces"] = static_cast<double>(drawn);
  state.counters["faces_painted"] = faces.count();
}
BENCHMARK(BM_AssembleAndDrawTexturedObject)
    ->Name("AssembleAndDrawTexturedObject")
    ->ArgName("meshes")
    ->Arg(20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace facetwell::bench
