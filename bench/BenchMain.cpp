// The benchmarks' main: a QApplication on the offscreen platform (the window
// benchmarks drive the real main window), then Google Benchmark with a
// reporter that ends with the table of targets.
#include <benchmark/benchmark.h>
#include <QApplication>

#include <cstdio>
#include <iomanip>
#include <sstream>

#include "bench/Targets.h"
#include "tests/support/TemporarySettings.h"

namespace facetwell::bench {

// Called by the benchmark runner with batches of finished runs. It keeps one figure per benchmark
// name for Finalize's table, then hands the whole batch, skipped runs included, to the console
// reporter so that the usual output still appears.
void TargetReporter::ReportRuns(const std::vector<Run>& reports) {
  for (const Run& run : reports) {
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // Failed runs and aggregates other than the median (mean, standard deviation) leave no figure.
    // A benchmark whose runs all fail therefore shows up as "not run" in the table.
    if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) continue;
    // The run name carries no aggregate suffix, so the repetitions of a benchmark and their median
    // share one entry.
    const std::string name = run.run_name.str();
    Figure& figure = figures_[name];
    // Without a median, each later plain run overwrites the one before, so the last one stands.
    if (figure.median && !median) continue;  // the median stands for the repetitions
    // The adjusted time is per iteration in the run's own unit. Dividing by the unit's multiplier
    // gives seconds: 2500 µs / 1e6 × 1e3 = 2.5 ms.
    figure.milliseconds =
        run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
    // Cleared so that a counter set only by an earlier repetition can't linger beside the new
    // time.
    figure.counters.clear();
    for (const auto& [key, counter] : run.counters) figure.counters[key] = counter.value;
    figure.median = median;
  }
  ConsoleReporter::ReportRuns(reports);
}

// Runs once after the last benchmark, when the figures are complete.
void TargetReporter::Finalize() {
  std::ostream& out = GetOutputStream();
  struct Row {
    const char* what;
    const char* benchmark;
    const char* counter;  // null: the time per iteration in milliseconds
    const char* boundCounter;
    double bound;
    const char* unit;
    // A bound of `bound` times this benchmark's time, in place of a fixed one.
    const char* relativeTo = nullptr;
  };
  // Each benchmark name must equal the reported run name exactly, or the row reads "not run". In
  // rows with a counter the bound of 0 is only a filler, replaced below by the bound counter's
  // value.
  const Row rows[] = {
      {"bytes File/Open reads of the large level's file", kReadLevelAndObjects, "bytes_read",
       "bound", 0, "bytes"},
      {"File/Open of the large level, to the first picture", kOpenInWindow, nullptr, nullptr, 10,
       "ms"},
      {"selecting a mesh at capacity, listing and labels", kSelectCapacity, nullptr, nullptr, 10,
       "ms"},
      {"one 3D-view redraw of 500 faces", kView3D500, nullptr, nullptr, 2, "ms"},
      {"one three-side redraw of 500 faces", kThreeSide500, nullptr, nullptr, 2, "ms"},
      {"File/Open of a 3 MB TR4 level", kOpenTr4, nullptr, nullptr, 30, "ms"},
      {"File/Open of a 3 MB TRC level", kOpenTrc, nullptr, nullptr, 30, "ms"},
      {"filling the object list of 60 models", kReadObjects60, nullptr, nullptr, 5, "ms"},
      {"reading every room of a level of 300 rooms", kReadRooms300, nullptr, nullptr, 20, "ms"},
      {"assembling and drawing, textured, 20 meshes, 1,500 faces, 689 x 309", kDrawObject20,
       nullptr, nullptr, 5, "ms"},
      {"one textured redraw of 500 faces, 689 x 309", kTexturedSmall, nullptr, nullptr, 2, "ms"},
      {"one textured redraw of 500 faces, 1920 x 1080", kTexturedLarge, nullptr, nullptr, 8, "ms"},
      {"one mesh filling 1920 x 1080, textured", kTexturedFilled, nullptr, nullptr, 8, "ms"},
      {"reading and converting the 13 pages of a level", kReadPages, nullptr, nullptr, 10, "ms"},
      {"bytes File/Open reads of the 13-page level", kOpenTextured, "bytes_read", "needed", 0,
       "bytes"},
      {"export --all of 1001 meshes and 107 objects", kExportAll, nullptr, nullptr, 2000, "ms"},
      {"export --all with 432 animations of 54 models", kExportAllAnimated, nullptr, nullptr, 3000,
       "ms"},
      {"median file of export --all, meshes of a few pieces", kExportFewPieces, "median_kilobytes",
       "bound_kilobytes", 0, "KB"},
      {"thumbnails of 1,001 meshes at 128 x 128, 3 sides", kThumbnails3Sides, nullptr, nullptr,
       1000, "ms"},
      {"thumbnails of 1,001 meshes at 128 x 128, 3D view", kThumbnails3D, nullptr, nullptr, 1000,
       "ms"},
      {"the browser opened to its first screen drawn", kBrowserFirstScreen, nullptr, nullptr, 100,
       "ms"},
      {"the browser's longest batch, scrolled to the end", kBrowserScroll, "longest_batch_ms",
       "bound_ms", 0, "ms"},
      {"posing a 15-part model between keyframes", kPose15, nullptr, nullptr, 0.05, "ms"},
      {"one played frame, textured, 20 parts, 1920 x 1080", kPlayFrame20, nullptr, nullptr, 8,
       "ms"},
      {"the textures window opened on 13 pages, painted", kTexturesWindow, nullptr, nullptr, 50,
       "ms"},
      {"one textured redraw of the whole level, 1280 x 720", kWholeLevelSmall, nullptr, nullptr, 33,
       "ms"},
      {"one textured redraw of the whole level, 1920 x 1080", kWholeLevelLarge, nullptr, nullptr,
       50, "ms"},
      {"flying in the whole level, 3840 x 2160", kWholeLevelFlying4K, nullptr, nullptr, 16, "ms"},
      {"99th percentile of flying in the whole level, 1920 x 1080", kWholeLevelFlightRun, "p99_ms",
       "bound_ms", 0, "ms"},
      {"export --level of 300 rooms, some 53,000 faces", kExportLevel, nullptr, nullptr, 2000,
       "ms"},
      {"the player with joints and hair, 1.2 x without them", kPlayerWhole, nullptr, nullptr, 1.2,
       "ms", kPlayerBody},
  };
  out << "\nTargets";
  // Only the first stored figure decides the heading.
  if (!figures_.empty() && figures_.begin()->second.median) out << " (medians of the repetitions)";
  out << "\n";
  out << std::left << std::setw(54) << "target" << std::right << std::setw(14) << "measured"
      << std::setw(14) << "bound"
      << "  unit   verdict\n";
  for (const Row& row : rows) {
    out << std::left << std::setw(54) << row.what << std::right;
    const auto found = figures_.find(row.benchmark);
    if (found == figures_.end()) {
      out << std::setw(14) << "-" << std::setw(14) << "-"
          << "         not run (" << row.benchmark << ")\n";
      continue;
    }
    const Figure& figure = found->second;
    double measured = figure.milliseconds;
    double bound = row.bound;
    if (row.counter != nullptr) {
      // A missing counter gives -1, which the verdict's test for measured >= 0 turns into MISSED
      // rather than a false success.
      measured = figure.counters.count(row.counter) ? figure.counters.at(row.counter) : -1;
      bound = figure.counters.count(row.boundCounter) ? figure.counters.at(row.boundCounter) : -1;
    }
    if (row.relativeTo != nullptr) {
      const auto base = figures_.find(row.relativeTo);
      // With a base time of 4 ms and a factor of 1.2 the bound is 4.8 ms. If the base benchmark
      // has no figure, the bound is -1 and no measured time can meet it.
      bound = base != figures_.end() ? row.bound * base->second.milliseconds : -1;
    }
    // Formatted in streams of their own, so that fixed notation and precision don't stick to the
    // reporter's output stream.
    std::ostringstream m, b;
    const int digits = row.counter != nullptr ? 0 : 3;
    m << std::fixed << std::setprecision(digits) << measured;
    b << std::fixed << std::setprecision(digits) << bound;
    // The verdict compares the unrounded values: 10.0004 ms against a bound of 10 prints as 10.000
    // and is still MISSED.
    out << std::setw(14) << m.str() << std::setw(14) << b.str() << "  " << std::left << std::setw(7)
        << row.unit << (measured >= 0 && measured <= bound ? "met" : "MISSED") << std::right
        << "\n";
  }
  out.flush();
  ConsoleReporter::Finalize();
}

}  // namespace facetwell::bench

namespace {

// The handler that was installed before QuietHandler. It stays null until qInstallMessageHandler
// has returned, hence the fallback to stderr.
QtMessageHandler defaultHandler = nullptr;

// The offscreen platform warns, for every window shown, that it cannot pass
// size hints on; that says nothing about the figures.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Matches on the text alone, whatever the message's type.
  if (message.contains(QLatin1String("propagateSizeHints"))) return;
  if (defaultHandler != nullptr) {
    defaultHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(message));
  }
}

}  // namespace

int main(int argc, char** argv) {
  defaultHandler = qInstallMessageHandler(QuietHandler);
  // Must come before the QApplication, which picks its platform when constructed. A value already
  // set in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const facetwell::testing::TemporarySettings settings;  // the window's recent levels
  // QApplication has already taken Qt's own options out of argv and this call takes out the
  // benchmark flags, so whatever remains is unknown and ends the program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  facetwell::bench::TargetReporter reporter;
  // Passing the reporter replaces the default console display; this call drives both ReportRuns
  // and Finalize.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Missed targets show only in the table; the exit code stays 0.
  return 0;
}
