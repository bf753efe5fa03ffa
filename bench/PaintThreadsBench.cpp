// Handing a redraw's shares of painting to other threads: a job of 2 or 4
// shares, each as small as a share gets (a row of 1920 pixels filled), run
// by the painting threads, started once and waiting between jobs, and by
// threads started for the job and joined after it, as every redraw painted
// on several threads once did. The difference is what such a redraw saves.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "render/Canvas.h"
#include "render/PaintThreads.h"

namespace facetwell::bench {
namespace {

constexpr int32_t kRow = 1920;

struct Rows {
  explicit Rows(int32_t shares) : pixels(static_cast<size_t>(shares) * kRow) {}
  void Fill(int32_t share) {
    Pixel* row = pixels.data() + static_cast<ptrdiff_t>(share) * kRow;
    for (int32_t x = 0; x < kRow; ++x) row[x] = 0xFF000000u | static_cast<Pixel>(x);
    benchmark::DoNotOptimize(row);
  }
  std::vector<Pixel> pixels;
};

void BM_SharesOnPaintThreads(benchmark::State& state) {
  const auto shares = static_cast<int32_t>(state.range(0));
  PaintThreads threads(shares - 1);
  Rows rows(shares);
  threads.Run(shares, [&rows](int32_t share) { rows.Fill(share); });  // starts the workers
  for (auto _ : state) {
    threads.Run(shares, [&rows](int32_t share) { rows.Fill(share); });
  }
  benchmark::ClobberMemory();
}
BENCHMARK(BM_SharesOnPaintThreads)
    ->Name("HandOutShares/paint_threads")
    ->ArgName("shares")
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond);

void BM_SharesOnThreadsStartedPerJob(benchmark::State& state) {
  const auto shares = static_cast<int32_t>(state.range(0));
  Rows rows(shares);
  for (auto _ : state) {
    std::vector<std::thread> others;
    others.reserve(static_cast<size_t>(shares - 1));
    for (int32_t share = 1; share < shares; ++share) {
      others.emplace_back([&rows, share] { rows.Fill(share); });
    }
    rows.Fill(0);
    for (std::thread& other : others) other.join();
  }
  benchmark::ClobberMemory();
}
BENCHMARK(BM_SharesOnThreadsStartedPerJob)
    ->Name("HandOutShares/started_per_job")
    ->ArgName("shares")
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace facetwell::bench
