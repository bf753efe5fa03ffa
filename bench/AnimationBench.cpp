// Animations: the pose of a model at a tick between two keyframes (the two
// keyframes decoded, each part's rotation interpolated), alone and with the
// assembly that places its parts' vertices.
#include <benchmark/benchmark.h>

#include "bench/BenchInputs.h"
#include "bench/Targets.h"
#include "level/Animations.h"
#include "level/LevelReader.h"
#include "mesh/ModelPose.h"

namespace facetwell::bench {
namespace {

struct AnimatedModel {
  LevelRead read;
  LevelObjects objects;
  ModelAnimations model;
};

AnimatedModel ReadAnimatedModel(int parts, int facesPerMesh) {
  AnimatedModel animated{
      ReadLevel("animated.tr2",
                std::make_shared<MemoryOrigin>(AnimatedModelLevel(parts, facesPerMesh, 7)),
                nullptr),
      {},
      {}};
  animated.objects = ReadObjects(animated.read.level);
  animated.model =
      ReadAnimations(animated.read.level, animated.objects, animated.objects.list.at(0));
  return animated;
}

// A model of N parts posed at tick 13 of an animation at rate 5: three
// fifths of the way from keyframe 2 to keyframe 3.
void BM_PoseModel(benchmark::State& state) {
  const AnimatedModel animated = ReadAnimatedModel(static_cast<int>(state.range(0)), 75);
  size_t parts = 0;
  for (auto _ : state) {
    const std::optional<ObjectPose> pose = PoseAt(animated.model, {0, 13});
    benchmark::DoNotOptimize(pose->rotations.data());
    parts = pose->rotations.size();
  }
  if (parts != static_cast<size_t>(state.range(0))) state.SkipWithError("no pose of every part");
}
BENCHMARK(BM_PoseModel)
    ->Name("PoseModel")
    ->ArgName("parts")
    ->Arg(15)
    ->Unit(benchmark::kMicrosecond);

// The same pose assembled: each part of 75 faces (250 vertices) decoded and placed.
void BM_PoseAndAssembleModel(benchmark::State& state) {
  const AnimatedModel animated = ReadAnimatedModel(static_cast<int>(state.range(0)), 75);
  size_t faces = 0;
  for (auto _ : state) {
    const std::optional<ObjectPose> pose = PoseAt(animated.model, {0, 13});
    const AssembledObject object = AssembleObject(animated.objects, animated.objects.list.at(0),
                                                  animated.read.level, pose ? &*pose : nullptr);
    benchmark::DoNotOptimize(object.vertices.data());
    faces = object.Complete() ? object.faces.size() : 0;
  }
  if (faces != static_cast<size_t>(state.range(0)) * 75) {
    state.SkipWithError("the model was not assembled whole");
    return;
  }
  state.counters["faces"] = static_cast<double>(faces);
}
BENCHMARK(BM_PoseAndAssembleModel)
    ->Name("PoseAndAssembleModel")
    ->ArgName("parts")
    ->Arg(15)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace facetwell::bench
