// Rooms: reading every room of a level of 300 rooms from its file on disk, as
// on first need (the file opened again, each room's place, vertices with
// their light, faces and static instances, then the static meshes and items).
#include <benchmark/benchmark.h>

#include "bench/BenchInputs.h"
#include "bench/Targets.h"
#include "level/LevelReader.h"
#include "level/Rooms.h"
#include "tools/RoomLevel.h"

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

}  // namespace
}  // namespace facetwell::bench
