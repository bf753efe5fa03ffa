// The textures window opened beside the real window on the 13-page level of
// 1,840 pieces (offscreen platform): from its making to its first picture
// painted, its pages read and converted, every piece outlined.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <memory>

#include "app/TForm1.h"
#include "app/TexturesWindow.h"
#include "bench/BenchInputs.h"
#include "bench/Targets.h"
#include "tests/support/FakeDialogs.h"

namespace facetwell::bench {
namespace {

void BM_OpenTexturesWindow(benchmark::State& state) {
  const LevelFileOnDisk file(TexturedLevel(), "textured.tr2");
  testing::FakeDialogs dialogs;
  TForm1 form(&dialogs);
  form.show();
  QCoreApplication::processEvents();
  form.OpenFile(QString::fromStdString(file.path()));
  QCoreApplication::processEvents();
  if (!dialogs.errors.isEmpty()) {
    state.SkipWithError("the 13-page level did not open");
    return;
  }
  int errors = 0;
  size_t pieces = 0;
  auto guard = [&errors](const std::function<void()>& handler) {
    try {
      handler();
    } catch (const RunError&) {
      ++errors;
    }
  };
  for (auto _ : state) {
    auto window = std::make_unique<TexturesWindow>(form.form(), guard, &form);
    window->ShowRaised();
    window->Sheet->repaint();
    QCoreApplication::processEvents();
    state.PauseTiming();
    pieces = window->Pieces().size();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["pieces"] = static_cast<double>(pieces);
  state.counters["errors"] = errors;
}
BENCHMARK(BM_OpenTexturesWindow)
    ->Name("OpenTexturesWindow/pages:13")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace facetwell::bench
