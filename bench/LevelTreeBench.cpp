// The Level panel's work without its widgets: the tree of a level of 300
// rooms, 1200 items and 3000 meshes made as the rooms are read, and narrowed
// as one word is typed into its search box (each key narrows the whole tree
// again).
#include <benchmark/benchmark.h>

#include "bench/BenchInputs.h"
#include "level/LevelReader.h"
#include "level/Objects.h"
#include "level/Rooms.h"
#include "tools/RoomLevel.h"
#include "viewer/LevelTree.h"

namespace facetwell::bench {
namespace {

constexpr int32_t kRooms = 300;
constexpr int32_t kItemsPerRoom = 4;
constexpr int32_t kMeshes = 3000;

// The rooms and items of the level, read from its file.
LevelRooms ManyRoomsWithItems() {
  build::RoomLevel plan = build::ManyRooms(45, kRooms);
  plan.items.clear();
  for (int32_t r = 0; r < kRooms; ++r) {
    for (int32_t i = 0; i < kItemsPerRoom; ++i) {
      plan.items.push_back({0, static_cast<uint16_t>(r), 1536 + 2048 * r, -256, 2560, 0, -1});
    }
  }
  const LevelFileOnDisk file(build::BuildRoomLevel(plan), "rooms.tr2");
  const LevelRead read = ReadLevel(file.path(), std::make_shared<FileOrigin>(file.path()), nullptr);
  return ReadRooms(read.level);
}

void BM_LevelTree(benchmark::State& state) {
  const LevelRooms rooms = ManyRoomsWithItems();
  const LevelObjects objects;
  size_t entries = 0;
  for (auto _ : state) {
    const std::vector<TreeEntry> tree = LevelTree(objects, kMeshes, kRooms, &rooms);
    benchmark::DoNotOptimize(tree.data());
    entries = tree.size();
  }
  if (entries == 0 || rooms.items.size() != static_cast<size_t>(kRooms) * kItemsPerRoom) {
    state.SkipWithError("the tree was not made whole");
    return;
  }
  state.counters["items"] = static_cast<double>(rooms.items.size());
}
BENCHMARK(BM_LevelTree)->Name("LevelTree")->Unit(benchmark::kMicrosecond);

void BM_NarrowLevelTree(benchmark::State& state) {
  const LevelRooms rooms = ManyRoomsWithItems();
  const LevelObjects objects;
  const std::vector<TreeEntry> tree = LevelTree(objects, kMeshes, kRooms, &rooms);
  // "player", typed a letter at a time.
  const std::string word = "player";
  size_t kept = 0;
  for (auto _ : state) {
    for (size_t typed = 1; typed <= word.size(); ++typed) {
      const std::vector<TreeEntry> shown = FilterTree(tree, word.substr(0, typed));
      benchmark::DoNotOptimize(shown.data());
      kept = shown.size();
    }
  }
  if (kept == 0) {
    state.SkipWithError("the search found nothing");
    return;
  }
  state.counters["keys"] = static_cast<double>(word.size());
}
BENCHMARK(BM_NarrowLevelTree)->Name("NarrowLevelTree")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace facetwell::bench
