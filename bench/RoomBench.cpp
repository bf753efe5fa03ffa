// Logic: reading what a level of 300 rooms says beside its geometry (each
// room's sectors with their function lists and triggers, its lights), after
// its rooms, as on first need.
// Rooms: reading every room of a level of 300 rooms from its file on disk, as
// on first need (the file opened again, each room's place, vertices with
// their light, faces and static instances, then the static meshes and items),
// and a room damaged by thousands of instances of a missing mesh.
// The whole level of 300 rooms: one redraw in "3D textured" with the level's
// light, framed from above as its first showing frames it and from a camera
// flying inside it; and export --level of it as the command runs it.
#include <benchmark/benchmark.h>
#include <QBuffer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "bench/BenchInputs.h"
#include "bench/Targets.h"
#include "cli/Cli.h"
#include "level/LevelLogic.h"
#include "level/LevelReader.h"
#include "level/Objects.h"
#include "level/Rooms.h"
#include "paint/PictureCanvas.h"
#include "paint/PictureFile.h"
#include "render/FlyCamera.h"
#include "render/Geometry.h"
#include "render/GeometryView.h"
#include "render/Picking.h"
#include "scene/Flatten.h"
#include "scene/SceneBuild.h"
#include "tools/LogicLevel.h"
#include "tools/RoomLevel.h"
#include "viewer/Picking.h"

namespace facetwell::bench {
namespace {

void BM_ReadRooms(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  const LevelFileOnDisk file(build::BuildRoomLevel(build::ManyRooms(45, count)), "rooms.tr2");
  const LevelRead read = ReadLevel(file.path(), std::make_shared<FileOrigin>(file.path()), nullptr);
  if (!read.Complete()) {
    state.SkipWithError("the level was not read whole");
    return;
  }
  size_t vertices = 0;
  for (auto _ : state) {
    const LevelRooms rooms = ReadRooms(read.level);
    benchmark::DoNotOptimize(rooms.rooms.data());
    vertices = 0;
    for (const Room& room : rooms.rooms) vertices += room.vertices.size();
  }
  if (vertices != static_cast<size_t>(count) * 4) {
    state.SkipWithError("the rooms were not read whole");
    return;
  }
  state.counters["rooms"] = static_cast<double>(count);
}
BENCHMARK(BM_ReadRooms)
    ->Name("ReadRooms")
    ->ArgName("rooms")
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond);

// `count` rooms of `kind` (RoomsInARow's and its hidden one), each of 3 × 3
// sectors: a portal sector each way, the others a floor slant and a trigger
// of two actions, a light each and an item; a camera and a sound source per
// ten rooms.
build::RoomLevel LogicRooms(int32_t kind, int32_t count) {
  build::RoomLevel plan = build::RoomsInARow(kind, count - 1);
  const build::Light light = build::LogicLights(kind)[0];
  for (size_t r = 0; r < plan.rooms.size(); ++r) {
    build::RoomContent& room = *plan.rooms[r].content;
    room.sectors.assign(9, build::Sector{0, 0, 255, 0, 255, -8});
    for (size_t s = 0; s < 9; ++s) {
      const auto item = static_cast<uint16_t>(r);
      room.sectors[s].floorData = build::AddFloorList(
          plan.floorData,
          s == 1 || s == 7
              ? std::vector{build::PortalFunction(static_cast<uint16_t>(r))}
              : std::vector{build::FloorSlant(1, -1),
                            build::TriggerFunction(0, build::TriggerSetup(0, false, 31),
                                                   std::nullopt, {{0, item}, {8, 5}})});
    }
    build::Light own = light;
    own.x += 3072 * static_cast<int32_t>(r);
    room.lights = {own};
    plan.items.push_back(
        {0, static_cast<uint16_t>(r), 3072 * static_cast<int32_t>(r) + 1536, 0, 1536, 0, -1, 0});
    if (r % 10 == 0) {
      plan.cameras.push_back(
          {3072 * static_cast<int32_t>(r) + 1536, -512, 1536, static_cast<int16_t>(r), 0});
      plan.sounds.push_back({3072 * static_cast<int32_t>(r) + 1536, -512, 1536, 3, 0xC0});
    }
  }
  return plan;
}

void BM_ReadLevelLogic(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  const LevelFileOnDisk file(build::BuildRoomLevel(LogicRooms(45, count)), "logic.tr2");
  const LevelRead read = ReadLevel(file.path(), std::make_shared<FileOrigin>(file.path()), nullptr);
  if (!read.Complete()) {
    state.SkipWithError("the level was not read whole");
    return;
  }
  const LevelRooms rooms = ReadRooms(read.level);
  size_t triggers = 0;
  bool whole = false;
  for (auto _ : state) {
    const LevelLogic logic = ReadLevelLogic(read.level, rooms);
    benchmark::DoNotOptimize(logic.floors.data());
    triggers =
        static_cast<size_t>(std::count_if(logic.floors.begin(), logic.floors.end(),
                                          [](const SectorFloor& f) { return f.list.trigger; }));
    whole = logic.damage.empty();
  }
  if (!whole || triggers != static_cast<size_t>(count) * 7) {
    state.SkipWithError("the logic was not read whole");
    return;
  }
  state.counters["rooms"] = static_cast<double>(count);
}
BENCHMARK(BM_ReadLevelLogic)
    ->Name("ReadLevelLogic")
    ->ArgName("rooms")
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond);

// A damaged room: N static mesh instances that name a mesh the level lacks
// (a flipped byte in a real level's rooms gives thousands). Every one is
// dropped and the room names the first; the time grows with N, not N².
void BM_ReadDamagedRooms(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  build::RoomLevel plan = build::TwoRooms(32);
  build::RoomContent& room = *plan.rooms[0].content;
  room.statics.assign(count, build::StaticInstance{1536, -256, 2560, 0, 0, 99});
  const LevelFileOnDisk file(build::BuildRoomLevel(plan), "damaged.phd");
  const LevelRead read = ReadLevel(file.path(), std::make_shared<FileOrigin>(file.path()), nullptr);
  if (!read.Complete()) {
    state.SkipWithError("the level was not read whole");
    return;
  }
  bool dropped = false;
  for (auto _ : state) {
    const LevelRooms rooms = ReadRooms(read.level);
    dropped = rooms.rooms[0].damage && rooms.rooms[0].statics.empty();
    benchmark::DoNotOptimize(rooms.rooms.data());
  }
  if (!dropped) state.SkipWithError("the instances were not dropped");
  state.counters["instances"] = static_cast<double>(count);
}
BENCHMARK(BM_ReadDamagedRooms)
    ->Name("ReadDamagedRooms")
    ->ArgName("instances")
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMicrosecond);

// The whole level read as the window reads it on its first showing: the
// level, its objects and its rooms, made its scene and flattened once (the
// window keeps both between redraws).
struct WholeLevelShown {
  LevelRead read;
  LevelObjects objects;
  LevelRooms rooms;
  Scene scene;
  FlatScene built;
  std::string problem;  // why the level is not whole, if it is not
};

WholeLevelShown ShowWholeLevel(const std::string& path) {
  WholeLevelShown shown;
  shown.read = ReadLevelFile(path, nullptr);
  if (!shown.read.Complete()) {
    shown.problem = "the level was not read whole";
    return shown;
  }
  shown.objects = ReadObjects(shown.read.level);
  shown.rooms = ReadRooms(shown.read.level);
  for (const Room& room : shown.rooms.rooms) {
    if (room.damage) {
      shown.problem = room.damage->what();
      return shown;
    }
  }
  shown.scene = SceneOfLevel(shown.rooms, shown.read.level, shown.objects);
  shown.built = Flatten(shown.scene);
  const auto faces = static_cast<int64_t>(shown.built.object.faces.size());
  if (shown.built.object.error) {
    shown.problem = shown.built.object.error->what();
  } else if (shown.rooms.rooms.size() != kWholeLevelRooms || faces != WholeLevelFaces()) {
    shown.problem = "the whole level has not every room or face";
  }
  return shown;
}

// The camera of `WholeLevelFlying`: standing in the first room of the middle
// row, half a sector above its floor, looking along the row (+x) a little down.
FlyCamera InsideTheLevel(const LevelRooms& rooms) {
  const Room& room = rooms.rooms[static_cast<size_t>(kWholeLevelAcross) * 7];
  FlyCamera camera;
  camera.x = room.x + 1024.0;
  camera.y = room.yBottom - 512.0;
  camera.z = room.z + 512.0 * room.sectorsZ;
  camera.yaw = 90;
  camera.pitch = 10;
  return camera;
}

// How a picture of the whole level is drawn: as the window draws it,
// recording which face drew each pixel (for pointing at it), or without.
enum class Recorded : bool { kNo, kYes };

// The whole level of `WholeLevel()` as the window shows it in "3D textured"
// shaded by its own light, drawn through DrawGeometry into a picture of
// `width` × `height` from `camera`, the textures read by a first redraw
// (not timed).
struct WholeLevelPicture {
  WholeLevelPicture(int32_t width, int32_t height, Recorded recorded)
      : file(WholeLevel(), "whole.tr2"),
        shown(ShowWholeLevel(file.path())),
        shape{0, 48, width, height},
        canvas([this] { return shape; }) {
    if (!shown.problem.empty()) return;
    geometry = GeometryOf(shown.built);
    settings = TexturedSettings(shown.read.level, textures);
    settings.view.camera = &camera;
    settings.levelLight = true;
    if (recorded == Recorded::kYes) settings.marks.record = &record;
  }
  // False, having said why, when the level is not whole.
  bool Whole(benchmark::State& state) const {
    if (shown.problem.empty()) return true;
    state.SkipWithError(shown.problem.c_str());
    return false;
  }
  void Redraw() {
    DrawGeometry(geometry, settings, shape, faces, canvas);
    benchmark::DoNotOptimize(canvas.Picture().constBits());
  }
  LevelFileOnDisk file;
  WholeLevelShown shown;
  const ShapeBounds shape;
  PictureCanvas canvas;
  Geometry geometry;
  FaceList faces;
  LevelTextures textures;
  PictureRecord record;
  FlyCamera camera;
  DrawSettings settings;
};

// One redraw of the whole level, from above at three-quarters as
// FrameFromAbove frames it, or from inside.
void WholeLevelRedraw(benchmark::State& state, int32_t width, int32_t height, bool flying,
                      Recorded recorded = Recorded::kYes) {
  WholeLevelPicture picture(width, height, recorded);
  if (!picture.Whole(state)) return;
  picture.camera = flying ? InsideTheLevel(picture.shown.rooms)
                          : FrameFromAbove(picture.shown.built.object.vertices, picture.shape);
  picture.Redraw();  // the first redraw reads the pages
  for (auto _ : state) picture.Redraw();
  state.counters["vertices"] = static_cast<double>(picture.geometry.vertices.size());
  state.counters["faces"] = static_cast<double>(picture.geometry.faces.size());
  state.counters["faces_drawn"] = picture.faces.count();
  state.counters["rooms"] = picture.shown.built.counts.rooms;
  state.counters["items"] = picture.shown.built.counts.items;
}
BENCHMARK_CAPTURE(WholeLevelRedraw, small, 1280, 720, false)
    ->Name(kWholeLevelSmall)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeLevelRedraw, large, 1920, 1080, false)
    ->Name(kWholeLevelLarge)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeLevelRedraw, flying, 1920, 1080, true)
    ->Name(kWholeLevelFlying)
    ->Unit(benchmark::kMillisecond);
// As `render --level --view textured --size 3840x2160` draws it.
BENCHMARK_CAPTURE(WholeLevelRedraw, picture, 3840, 2160, false)
    ->Name("WholeLevel/3840x2160")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeLevelRedraw, flying4k, 3840, 2160, true)
    ->Name(kWholeLevelFlying4K)
    ->Unit(benchmark::kMillisecond);
// The cost of the identities: the same redraw without them.
BENCHMARK_CAPTURE(WholeLevelRedraw, unrecorded, 1920, 1080, true, Recorded::kNo)
    ->Name("WholeLevelFlying/1920x1080/unrecorded")
    ->Unit(benchmark::kMillisecond);

// The camera `step` of `steps` of a flight through the level: from the
// camera of InsideTheLevel along its row, turning left and right and
// looking up and down as it goes.
FlyCamera AlongTheFlight(const LevelRooms& rooms, int step, int steps) {
  FlyCamera camera = InsideTheLevel(rooms);
  const double part = static_cast<double>(step) / steps;
  constexpr double kTurn = 6.283185307179586;
  camera.x += part * 1024.0 * 2 * (kWholeLevelAcross - 1);
  camera.yaw += 60.0 * std::sin(part * kTurn * 3);
  camera.pitch += 20.0 * std::sin(part * kTurn * 2);
  return camera;
}

// Flying through the whole level at 1920 x 1080 as the window draws it: a
// redraw per camera of a flight of 240, each timed; the counters give the
// median and the 99th percentile of the redraws, in milliseconds.
void BM_WholeLevelFlight(benchmark::State& state) {
  constexpr int kSteps = 240;
  WholeLevelPicture picture(1920, 1080, Recorded::kYes);
  if (!picture.Whole(state)) return;
  picture.camera = AlongTheFlight(picture.shown.rooms, 0, kSteps);
  picture.Redraw();  // the first redraw reads the pages
  std::vector<double> redraws;
  int step = 0;
  for (auto _ : state) {
    picture.camera = AlongTheFlight(picture.shown.rooms, step, kSteps);
    step = (step + 1) % kSteps;
    const auto start = std::chrono::steady_clock::now();
    picture.Redraw();
    redraws.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(redraws.begin(), redraws.end());
  auto at = [&](double share) {
    return redraws[std::min(redraws.size() - 1,
                            static_cast<size_t>(share * static_cast<double>(redraws.size())))];
  };
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["bound_ms"] = 20;
}
BENCHMARK(BM_WholeLevelFlight)
    ->Name(kWholeLevelFlight)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(480);

// Hovering over the picture of the whole level flown through: what lies at
// a pixel, looked up in what the picture recorded and named as the window
// names it (the status bar's words), without drawing again; per pixel.
void BM_HoverLookup(benchmark::State& state) {
  WholeLevelPicture picture(1920, 1080, Recorded::kYes);
  if (!picture.Whole(state)) return;
  picture.camera = InsideTheLevel(picture.shown.rooms);
  picture.Redraw();
  const PickedSource source{picture.shown.scene, picture.geometry, picture.shown.read.level.version,
                            std::nullopt};
  int32_t x = 0, y = 0;
  size_t hits = 0;
  for (auto _ : state) {
    const Picked picked = PickedOf(HitAt(picture.record, picture.geometry, x, y), source);
    const std::string words = PickedDescription(picked);
    benchmark::DoNotOptimize(words.data());
    hits += picked.hit ? 1 : 0;
    x = (x + 37) % picture.shape.width;
    y = (y + 23) % picture.shape.height;
  }
  state.counters["hit_share"] =
      static_cast<double>(hits) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_HoverLookup)->Name(kHoverLookup)->Unit(benchmark::kMicrosecond);

// That picture saved as PNG into memory, as `render` saves it (fast = 1) or
// as QImage::save saves it by default (fast = 0).
void BM_SaveWholeLevelPicture(benchmark::State& state) {
  WholeLevelPicture picture(3840, 2160, Recorded::kNo);
  if (!picture.Whole(state)) return;
  picture.camera = FrameFromAbove(picture.shown.built.object.vertices, picture.shape);
  picture.Redraw();
  qsizetype bytes = 0;
  const QImage& image = picture.canvas.Picture();
  for (auto _ : state) {
    if (state.range(0) != 0) {
      bytes = PicturePng(image).size();
    } else {
      QBuffer png;
      png.open(QIODevice::WriteOnly);
      if (!image.save(&png, "PNG")) state.SkipWithError("the picture was not written");
      bytes = png.size();
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveWholeLevelPicture)
    ->Name("WholeLevel/3840x2160/save")
    ->ArgName("fast")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The whole level chosen from the object list, once its rooms are read: its
// scene made (every room, static mesh instance and item) and flattened for
// the picture.
void BM_WholeLevelScene(benchmark::State& state) {
  const LevelFileOnDisk file(WholeLevel(), "whole.tr2");
  const WholeLevelShown shown = ShowWholeLevel(file.path());
  if (!shown.problem.empty()) {
    state.SkipWithError(shown.problem.c_str());
    return;
  }
  size_t nodes = 0, faces = 0;
  for (auto _ : state) {
    const Scene scene = SceneOfLevel(shown.rooms, shown.read.level, shown.objects);
    const FlatScene flat = Flatten(scene);
    nodes = scene.nodes.size();
    faces = flat.object.faces.size();
    benchmark::DoNotOptimize(flat.object.vertices.data());
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["faces"] = static_cast<double>(faces);
}
BENCHMARK(BM_WholeLevelScene)->Name("WholeLevelScene")->Unit(benchmark::kMillisecond);

// facetwell-cli export FILE --level -o OUT.glb, as the command runs it: the
// level opened and read whole (objects, rooms, textures), its scene made and
// written.
void BM_ExportLevel(benchmark::State& state) {
  const LevelFileOnDisk file(WholeLevel(), "whole.tr2");
  const std::string output =
      (std::filesystem::path(file.path()).parent_path() / "whole.glb").string();
  int status = kCliOk;
  std::string lastError;
  for (auto _ : state) {
    std::ostringstream out, err;
    status = RunCli({"export", file.path(), "--level", "-o", output, "--force"}, out, err);
    lastError = err.str();
  }
  if (status != kCliOk) {
    state.SkipWithError(("the export reported an error: " + lastError.substr(0, 300)).c_str());
    return;
  }
  state.counters["level_megabytes"] = static_cast<double>(file.size()) / 1e6;
  state.counters["megabytes"] = static_cast<double>(std::filesystem::file_size(output)) / 1e6;
  state.counters["faces"] = static_cast<double>(WholeLevelFaces());
}
BENCHMARK(BM_ExportLevel)->Name(kExportLevel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace facetwell::bench
