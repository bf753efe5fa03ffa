// Animations: the pose of a model at a tick between two keyframes (the two
// keyframes decoded, each part's rotation interpolated), alone and with the
// assembly that places its parts' vertices; and one frame as playing draws
// it: the pose, the assembly and the textured view at 1920 × 1080.
#include <benchmark/benchmark.h>

#include "bench/BenchInputs.h"
#include "bench/Targets.h"
#include "level/Animations.h"
#include "level/LevelReader.h"
#include "level/Objects.h"
#include "mesh/ModelPose.h"
#include "paint/PictureCanvas.h"
#include "render/Fit.h"
#include "render/GeometryView.h"
#include "render/TexturedView.h"
#include "scene/Flatten.h"
#include "scene/SceneBuild.h"
#include "viewer/AnimationPlayer.h"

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

// The same pose as the window shows it: the model's scene in it, flattened.
void BM_PoseModelScene(benchmark::State& state) {
  const AnimatedModel animated = ReadAnimatedModel(static_cast<int>(state.range(0)), 75);
  size_t faces = 0;
  AssemblyCache cache;  // as the window keeps it between ticks
  for (auto _ : state) {
    const std::optional<ObjectPose> pose = PoseAt(animated.model, {0, 13});
    const FlatScene flat =
        Flatten(SceneOfObject(animated.objects, animated.objects.list.at(0), animated.read.level,
                              pose ? &*pose : nullptr, &cache));
    benchmark::DoNotOptimize(flat.object.vertices.data());
    faces = flat.object.Complete() ? flat.object.faces.size() : 0;
  }
  if (faces != static_cast<size_t>(state.range(0)) * 75) {
    state.SkipWithError("the model was not assembled whole");
    return;
  }
  state.counters["faces"] = static_cast<double>(faces);
}
BENCHMARK(BM_PoseModelScene)
    ->Name("PoseModelScene")
    ->ArgName("parts")
    ->Arg(15)
    ->Unit(benchmark::kMicrosecond);

// One frame of playing a textured model of N parts (75 faces each) over
// the 13 pages' pieces, once its textures are read: the player moves on a
// tick, then the pose, the model's scene in it and its flattening, and the
// textured view, framed, into a picture of 1920 × 1080. Every tick of the animation in turn, most
// between two keyframes.
void BM_PlayTexturedFrame(benchmark::State& state) {
  const auto parts = static_cast<int>(state.range(0));
  const LevelRead read =
      ReadLevel("animated.tr2",
                std::make_shared<MemoryOrigin>(TexturedAnimatedModelLevel(parts, 75, 7)), nullptr);
  const LevelObjects objects = ReadObjects(read.level);
  AnimationPlayer player;
  player.Load(ReadAnimations(read.level, objects, objects.list.at(0)));
  player.SetLoop(true);
  const ShapeBounds shape{0, 0, 1920, 1080};
  PictureCanvas canvas([&] { return shape; });
  FaceList faces;
  LevelTextures textures;
  DrawSettings settings = TexturedSettings(read.level, textures);
  {
    const AssembledObject object = AssembleObject(objects, objects.list.at(0), read.level);
    const Geometry geometry = GeometryOf(object);
    textures.Load(read.level, TextureIndices(geometry));
    settings.view.distance =
        FitDistance(DrawnPositions(geometry), settings.view, shape).value_or(2000);
  }
  size_t drawn = 0;
  AssemblyCache cache;  // as the window keeps it between ticks
  for (auto _ : state) {
    player.StepForward();
    const std::optional<ObjectPose> pose = PoseAt(player.Model(), player.At());
    // As the window shows a tick: the model's scene in the pose, flattened.
    const FlatScene object = Flatten(
        SceneOfObject(objects, objects.list.at(0), read.level, pose ? &*pose : nullptr, &cache));
    DrawGeometry(GeometryOf(object), settings, shape, faces, canvas);
    benchmark::DoNotOptimize(canvas.Picture().constBits());
    drawn = object.object.Complete() && pose ? object.object.faces.size() : 0;
  }
  if (drawn != static_cast<size_t>(parts) * 75) {
    state.SkipWithError("the model was not posed and assembled whole");
    return;
  }
  state.counters["faces_painted"] = faces.count();
}
BENCHMARK(BM_PlayTexturedFrame)
    ->Name("PlayTexturedFrame")
    ->ArgName("meshes")
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

// One frame of the player as the window shows a tick: the pose (every part
// turned a little, the root moved), the player's scene in it and its
// flattening, and the textured view into 1920 × 1080, framed, its textures
// read before. `extras:1` draws its joints (welded to the body) and its hair
// as well; `extras:0` the same body without them.
void BM_PlayerFrame(benchmark::State& state) {
  const bool extras = state.range(0) != 0;
  const LevelRead read =
      ReadLevel("player.tr4", std::make_shared<MemoryOrigin>(PlayerLevel(75, extras)), nullptr);
  const LevelObjects objects = ReadObjects(read.level);
  const ObjectEntry& player = *FindObject(objects, ObjectKind::kModel, 0);
  const ShapeBounds shape{0, 0, 1920, 1080};
  PictureCanvas canvas([&] { return shape; });
  FaceList faces;
  LevelTextures textures;
  DrawSettings settings = TexturedSettings(read.level, textures);
  settings.view.angleX = 20;
  {
    const FlatScene rest = Flatten(SceneOfObject(objects, player, read.level));
    const Geometry geometry = GeometryOf(rest);
    textures.Load(read.level, TextureIndices(geometry));
    const auto fit = FitView3D(DrawnPositions(geometry), settings.view, shape);
    if (fit) settings.view = *fit;
  }
  int32_t tick = 0;
  size_t drawn = 0;
  AssemblyCache cache;  // as the window keeps it between ticks
  for (auto _ : state) {
    ObjectPose pose;
    pose.rootOffset = {0, static_cast<double>(tick % 7), 0};
    for (int p = 0; p < kPlayerParts; ++p) {
      const std::array<int32_t, 3> angles = {(p * 40 + tick * 8) % 512, (tick * 12) % 4096, 0};
      pose.rotations.push_back(PoseMatrix({0, 0, 0}, angles));
      pose.angles.push_back(angles);
    }
    ++tick;
    const FlatScene flat = Flatten(SceneOfObject(objects, player, read.level, &pose, &cache));
    DrawGeometry(GeometryOf(flat), settings, shape, faces, canvas);
    benchmark::DoNotOptimize(canvas.Picture().constBits());
    drawn = flat.object.Complete() ? flat.object.faces.size() : 0;
  }
  const size_t expected = size_t{kPlayerParts} * 75 + (extras ? (kPlayerParts - 1 + 6) * 12 : 0);
  if (drawn != expected) {
    state.SkipWithError("the player was not assembled whole");
    return;
  }
  state.counters["faces"] = static_cast<double>(drawn);
  state.counters["faces_painted"] = faces.count();
}
BENCHMARK(BM_PlayerFrame)
    ->Name("PlayerFrame")
    ->ArgName("extras")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);  // kPlayerBody, kPlayerWhole

}  // namespace
}  // namespace facetwell::bench
