// The real main window, shown on the offscreen platform: File/Open of the
// large level, selecting the mesh at capacity, choosing a 500-face mesh, and
// the 3D view while an angle steps round. "painted:1" includes the window's
// repaint that follows each handler (the event loop runs until it is idle).
#include <benchmark/benchmark.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QStringList>

#include <memory>

#include "app/TForm1.h"
#include "bench/BenchInputs.h"
#include "bench/Targets.h"
#include "mesh/MeshSelection.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/WindowWidgets.h"

namespace facetwell::bench {
namespace {

// The large level on disk and a window that shows it.
class Window {
 public:
  explicit Window(const std::vector<uint8_t>& level = LargeLevel()) : file_(level) {
    form_ = std::make_unique<TForm1>(&dialogs_);
    form_->show();
    Settle();
  }

  TForm1& form() { return *form_; }
  const QStringList& errors() const { return dialogs_.errors; }
  // Runs the event loop until nothing is pending: repaints included.
  static void Settle() { QCoreApplication::processEvents(); }
  // File/Open once its dialog has returned the level's name.
  void Open() { form_->OpenFile(QString::fromStdString(file_.path())); }

 private:
  LevelFileOnDisk file_;
  testing::FakeDialogs dialogs_;  // records the error messages
  std::unique_ptr<TForm1> form_;
};

bool Failed(benchmark::State& state, const Window& window) {
  if (window.errors().isEmpty()) return false;
  state.SkipWithError(window.errors().front().toStdString().c_str());
  return true;
}

// File/Open of the large level: the mesh list filled with 1001 items, the
// first mesh (the 500-face relief) decoded, listed and drawn in "3 sides".
void BM_OpenLargeLevelInWindow(benchmark::State& state) {
  const bool painted = state.range(0) != 0;
  Window window;
  for (auto _ : state) {
    window.Open();
    if (painted) Window::Settle();
  }
  if (Failed(state, window)) return;
  TForm1& form = window.form();
  if (Ui(form).ComboBox1->count() != 1001 || form.InfoLines().size() < 1000) {
    state.SkipWithError("the level did not open whole");
    return;
  }
  state.counters["mesh_items"] = Ui(form).ComboBox1->count();
  state.counters["info_lines"] = static_cast<double>(form.InfoLines().size());
}
BENCHMARK(BM_OpenLargeLevelInWindow)
    ->Name("OpenLargeLevelInWindow")
    ->ArgName("painted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// Selecting the mesh at capacity: the decode, its 9073 lines in the info list
// and the six count labels. (Drawing it is not part of this: its 1680 faces
// are more than the face list holds, which the views report as an error.)
void BM_SelectCapacityMeshInWindow(benchmark::State& state) {
  const bool painted = state.range(0) != 0;
  Window window;
  window.Open();
  Window::Settle();
  TForm1& form = window.form();
  ProgramState& program = form.state();
  for (auto _ : state) {
    SelectMesh(kCapacityMesh, program.level, program.mesh, form);
    if (painted) Window::Settle();
  }
  if (Failed(state, window)) return;
  if (program.mesh.tri2Count != kMaxFaces) {
    state.SkipWithError("the mesh at capacity was not decoded");
    return;
  }
  state.counters["info_lines"] = static_cast<double>(form.InfoLines().size());
}
BENCHMARK(BM_SelectCapacityMeshInWindow)
    ->Name("SelectCapacityMeshInWindow")
    ->ArgName("painted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// Selecting meshes of 100 to 1680 faces: how the decode, the listing and the
// labels grow with the mesh.
void BM_SelectMeshInWindow(benchmark::State& state) {
  const auto mesh = static_cast<int>(state.range(0));
  Window window(GrowingMeshesLevel());
  window.Open();
  Window::Settle();
  TForm1& form = window.form();
  ProgramState& program = form.state();
  for (auto _ : state) {
    SelectMesh(mesh, program.level, program.mesh, form);
    Window::Settle();
  }
  if (Failed(state, window)) return;
  state.SetLabel("faces:" + std::to_string(kGrowingMeshFaces[mesh]));
  state.counters["info_lines"] = static_cast<double>(form.InfoLines().size());
}
BENCHMARK(BM_SelectMeshInWindow)
    ->Name("SelectMeshInWindow")
    ->ArgName("mesh")
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMicrosecond);

// Choosing the 500-face relief in the mesh list: decode, listing, labels and
// the three-side view, then the repaint.
void BM_ChooseReliefInWindow(benchmark::State& state) {
  Window window;
  window.Open();
  Window::Settle();
  TForm1& form = window.form();
  for (auto _ : state) {
    Ui(form).ComboBox1->setCurrentIndex(kReliefMesh);
    form.ComboBox1Change();
    Window::Settle();
  }
  if (Failed(state, window)) return;
  state.counters["faces"] = form.state().faces.count();
}
BENCHMARK(BM_ChooseReliefInWindow)->Name("ChooseReliefInWindow")->Unit(benchmark::kMicrosecond);

// The 3D view of the relief while the y angle steps from 0 to 355 by 5, each
// step redrawn and repainted: 72 redraws per iteration.
void BM_View3DAngleSweepInWindow(benchmark::State& state) {
  Window window;
  window.Open();
  Window::Settle();
  TForm1& form = window.form();
  Ui(form).ComboBox3->setCurrentIndex(1);
  form.ComboBox3Change();
  Window::Settle();
  int64_t redraws = 0;
  for (auto _ : state) {
    for (int angle = 0; angle <= 355; angle += 5) {
      Ui(form).SpinEdit2->setValue(angle);
      Window::Settle();
      ++redraws;
    }
  }
  if (Failed(state, window)) return;
  state.counters["redraws"] = 72;
  state.counters["time_per_redraw"] = benchmark::Counter(
      static_cast<double>(redraws), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_View3DAngleSweepInWindow)
    ->Name("View3DAngleSweepInWindow")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace facetwell::bench
