// The level reader alone, on a level file on disk: the time, and what it
// reads, both as the reader asks for it and as the system counts it.
#include <benchmark/benchmark.h>

#include "bench/BenchInputs.h"
#include "bench/Targets.h"
#include "level/LevelReader.h"
#include "tests/support/CountingOrigin.h"

namespace facetwell::bench {
namespace {

void ReadLevelOnDisk(benchmark::State& state, const LevelShape& shape) {
  const LevelFileOnDisk file(LargeLevel(shape));
  const auto origin =
      std::make_shared<testing::CountingOrigin>(std::make_shared<FileOrigin>(file.path()));
  int64_t askedBytes = 0;
  int64_t askedReads = 0;
  bool whole = false;

  const ProcessReads before = ReadsSoFar();
  for (auto _ : state) {
    origin->Reset();
    const LevelRead read = ReadLevel(file.path(), origin, nullptr);
    benchmark::DoNotOptimize(read.level.MeshDataBuffer.data());
    askedBytes = origin->count().bytes;
    askedReads = origin->count().reads;
    whole = read.Complete() && read.pointersRead == shape.pointers;
  }
  const ProcessReads after = ReadsSoFar();
  if (!whole) {
    state.SkipWithError("the level was not read whole");
    return;
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["file_bytes"] = static_cast<double>(file.size());
  state.counters["bytes_read"] = static_cast<double>(askedBytes);
  state.counters["needed"] = static_cast<double>(NeededBytes(shape));
  state.counters["bound"] = static_cast<double>(ReadBound(shape));
  state.counters["reads"] = static_cast<double>(askedReads);
  if (before.bytes >= 0 && after.bytes >= 0) {
    state.counters["os_bytes"] = static_cast<double>(after.bytes - before.bytes) / iterations;
    state.counters["os_reads"] = static_cast<double>(after.calls - before.calls) / iterations;
  }
}

// The large level, as the viewer accepts it at most.
void BM_ReadLevel(benchmark::State& state) { ReadLevelOnDisk(state, LevelShape{}); }
BENCHMARK(BM_ReadLevel)->Name(kReadLevel)->Unit(benchmark::kMicrosecond);

// The same with fewer or more rooms.
void BM_ReadLevelRooms(benchmark::State& state) {
  LevelShape shape;
  shape.rooms = static_cast<int>(state.range(0));
  ReadLevelOnDisk(state, shape);
}
BENCHMARK(BM_ReadLevelRooms)
    ->Name("ReadLevel")
    ->ArgName("rooms")
    ->Arg(0)
    ->Arg(150)
    ->Arg(300)
    ->Arg(600)
    ->Arg(1200)
    ->Unit(benchmark::kMicrosecond);

// The same with less mesh data.
void BM_ReadLevelMeshWords(benchmark::State& state) {
  LevelShape shape;
  shape.meshWords = static_cast<int32_t>(state.range(0));
  ReadLevelOnDisk(state, shape);
}
BENCHMARK(BM_ReadLevelMeshWords)
    ->Name("ReadLevel")
    ->ArgName("mesh_words")
    ->Arg(15000)
    ->Arg(37500)
    ->Arg(75000)
    ->Arg(150000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace facetwell::bench
