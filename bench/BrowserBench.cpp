// The browser: thumbnails of all 1,001 meshes of the large level at 128 ×
// 128 drawn one after another, as the browser's batches draw them; and the
// real browser beside the real window on the offscreen platform, from its
// opening to its first screen drawn, and then scrolled to the end a page at a
// time, with the longest batch it drew between two turns of the event loop.
#include <benchmark/benchmark.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <memory>

#include "app/BrowserGrid.h"
#include "app/BrowserWindow.h"
#include "app/TForm1.h"
#include "bench/BenchInputs.h"
#include "bench/Targets.h"
#include "level/LevelReader.h"
#include "paint/PictureCanvas.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/WindowWidgets.h"
#include "viewer/Thumbnails.h"

namespace facetwell::bench {
namespace {

constexpr int kThumbnail = 128;

// Every mesh of the large level drawn into a 128 × 128 picture in view mode
// `state.range(0)` (0 "3 sides" or 1 "3D view"), each picture then taken as the
// browser takes it. The relief meshes hold 100 to 500 faces; the mesh at
// capacity has more faces than the face list holds, and its cell shows that
// error.
void BM_Thumbnails(benchmark::State& state) {
  const ViewMode mode = state.range(0) == 0 ? ViewMode::kThreeSides : ViewMode::k3D;
  const LevelRead read =
      ReadLevel("large.tr2", std::make_shared<MemoryOrigin>(LargeLevel()), nullptr);
  LevelTextures textures;
  ThumbnailRenderer renderer(read.level, textures);
  const ShapeBounds cell{0, 0, kThumbnail, kThumbnail};
  PictureCanvas canvas([&] { return cell; });
  int errors = 0;
  for (auto _ : state) {
    errors = 0;
    for (int mesh = 0; mesh < read.level.MeshPointerCount; ++mesh) {
      const ThumbnailFacts facts = renderer.DrawMesh(mesh, mode, cell, canvas);
      if (facts.error) ++errors;
      benchmark::DoNotOptimize(canvas.Picture().constBits());
    }
  }
  state.counters["thumbnails"] = read.level.MeshPointerCount;
  state.counters["errors"] = errors;
}
BENCHMARK(BM_Thumbnails)
    ->Name("Thumbnails1001")
    ->ArgName("mode")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The main window with the large level open.
class OpenWindow {
 public:
  OpenWindow() : file_(LargeLevel()) {
    form_ = std::make_unique<TForm1>(&dialogs_);
    form_->show();
    QCoreApplication::processEvents();
    form_->OpenFile(QString::fromStdString(file_.path()));
    QCoreApplication::processEvents();
  }
  TForm1& form() { return *form_; }
  bool ok() const { return dialogs_.errors.isEmpty() && Ui(form_).ComboBox1->count() == 1001; }

 private:
  LevelFileOnDisk file_;
  testing::FakeDialogs dialogs_;
  std::unique_ptr<TForm1> form_;
};

// Turns the event loop until the cells in sight and a screen ahead are drawn.
void DrawWanted(const BrowserWindow& browser) {
  while (browser.Pending()) QCoreApplication::processEvents();
}

// A new browser opened beside the window of the large level (1,108 cells)
// in "3D view", until the cells in sight are drawn, and those a screen below
// them too: more than the first screen.
void BM_BrowserFirstScreen(benchmark::State& state) {
  OpenWindow window;
  if (!window.ok()) {
    state.SkipWithError("the large level did not open");
    return;
  }
  Ui(window.form()).ComboBox3->setCurrentIndex(1);
  int cells = 0;
  int drawn = 0;
  for (auto _ : state) {
    auto browser =
        std::make_unique<BrowserWindow>(window.form(), window.form().form(), ViewMode::k3D);
    browser->ShowBeside();
    DrawWanted(*browser);
    state.PauseTiming();
    cells = browser->Cells().rowCount();
    drawn = 0;
    for (int row = 0; row < cells; ++row) drawn += browser->Cells().at(row).drawn ? 1 : 0;
    browser.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["cells"] = cells;
  state.counters["drawn"] = drawn;
}
BENCHMARK(BM_BrowserFirstScreen)->Name("BrowserFirstScreen")->Unit(benchmark::kMillisecond);

// The browser scrolled from the top to the end of the large level's cells a
// page at a time, each page drawn before the next; the longest batch drawn
// between two turns of the event loop, in milliseconds.
void BM_BrowserScroll(benchmark::State& state) {
  OpenWindow window;
  if (!window.ok()) {
    state.SkipWithError("the large level did not open");
    return;
  }
  Ui(window.form()).ComboBox3->setCurrentIndex(1);
  BrowserWindow browser(window.form(), window.form().form(), ViewMode::k3D);
  browser.ShowBeside();
  DrawWanted(browser);
  QScrollBar& bar = *browser.Grid->verticalScrollBar();
  int64_t longest = 0;
  int batches = 0;
  for (auto _ : state) {
    bar.setValue(0);
    DrawWanted(browser);
    browser.ResetBatchRecord();
    while (bar.value() < bar.maximum()) {
      bar.setValue(bar.value() + bar.pageStep());
      DrawWanted(browser);
    }
    longest = std::max(longest, browser.LongestBatch());
    batches += browser.Batches();
  }
  state.counters["longest_batch_ms"] = static_cast<double>(longest) / 1e6;
  state.counters["bound_ms"] = 50;
  state.counters["batches"] = batches / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BrowserScroll)->Name("BrowserScroll")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace facetwell::bench
