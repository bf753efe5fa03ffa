// The targets the viewer is held to, and the reporter that prints them after
// Google Benchmark's own table: each target with its measured figure (the
// median when the benchmarks run with repetitions) and its bound.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace facetwell::bench {

// The benchmarks the targets read.
inline constexpr char kReadLevel[] = "ReadLevel/large";
inline constexpr char kReadLevelAndObjects[] = "ReadLevelAndObjects/large";
// Google Benchmark builds this name from three parts in WindowBench.cpp: Name
// "OpenLargeLevelInWindow", ArgName "painted" and Arg 1. A change to one of them there must be
// made here too, or the string no longer matches a run. The painted:0 run has no constant here.
inline constexpr char kOpenInWindow[] = "OpenLargeLevelInWindow/painted:1";
inline constexpr char kSelectCapacity[] = "SelectCapacityMeshInWindow/painted:1";
inline constexpr char kView3D500[] = "View3D/faces:500";
inline constexpr char kThreeSide500[] = "ThreeSideView/faces:500";
inline constexpr char kOpenTr4[] = "OpenCompressedLevel/format:4";
inline constexpr char kOpenTrc[] = "OpenCompressedLevel/format:5";
inline constexpr char kReadObjects60[] = "ReadObjects/models:60";
inline constexpr char kAssemble20[] = "AssembleObject/meshes:20";
inline constexpr char kDrawObject20[] = "AssembleAndDrawTexturedObject/meshes:20";
// TextureBench.cpp passes this constant to Name() itself, so the registered name and this one
// cannot drift apart. The size is plain text in the name, not a benchmark argument; the real width
// and height stand in BENCHMARK_CAPTURE and must be kept in step by hand.
inline constexpr char kTexturedSmall[] = "TexturedView/689x309";
inline constexpr char kTexturedLarge[] = "TexturedView/1920x1080";
inline constexpr char kTexturedFilled[] = "TexturedView/1920x1080/filled";
inline constexpr char kReadPages[] = "ReadTexturePages/pages:13";
inline constexpr char kOpenTextured[] = "ReadLevel/textured";
inline constexpr char kExportAll[] = "ExportAll/large";
inline constexpr char kExportAllAnimated[] = "ExportAllAnimated/large";
inline constexpr char kExportFewPieces[] = "ExportAll/few-pieces";
inline constexpr char kThumbnails3Sides[] = "Thumbnails1001/mode:0";
inline constexpr char kThumbnails3D[] = "Thumbnails1001/mode:1";
inline constexpr char kBrowserFirstScreen[] = "BrowserFirstScreen";
inline constexpr char kBrowserScroll[] = "BrowserScroll";
inline constexpr char kPose15[] = "PoseModel/parts:15";
inline constexpr char kPlayFrame20[] = "PlayTexturedFrame/meshes:20";
inline constexpr char kReadRooms300[] = "ReadRooms/rooms:300";
// TexturesWindowBench.cpp spells the same name out as a literal, so the two must be changed
// together.
inline constexpr char kTexturesWindow[] = "OpenTexturesWindow/pages:13";
inline constexpr char kWholeLevelSmall[] = "WholeLevel/1280x720";
inline constexpr char kWholeLevelLarge[] = "WholeLevel/1920x1080";
inline constexpr char kWholeLevelFlying[] = "WholeLevelFlying/1920x1080";
inline constexpr char kWholeLevelFlying4K[] = "WholeLevelFlying/3840x2160";
inline constexpr char kWholeLevelFlight[] = "WholeLevelFlight/1920x1080";
// Its run's name, with its fixed count of redraws.
inline constexpr char kWholeLevelFlightRun[] = "WholeLevelFlight/1920x1080/iterations:480";
inline constexpr char kHoverLookup[] = "HoverLookup";
inline constexpr char kExportLevel[] = "ExportLevel";
inline constexpr char kPlayerBody[] = "PlayerFrame/extras:0";
inline constexpr char kPlayerWhole[] = "PlayerFrame/extras:1";

// Gathers figures while the benchmarks run and keeps them to the end: the library calls ReportRuns
// as groups of runs finish and Finalize once after the last, so what Finalize needs has to be held
// in the reporter between those calls.
class TargetReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override;
  void Finalize() override;

 private:
  struct Figure {
    double milliseconds = 0;
    std::map<std::string, double> counters;
    // Tells a median over repetitions from the figure of a single run.
    bool median = false;
  };
  // Holds one Figure per key, for as long as the reporter lives.
  std::map<std::string, Figure> figures_;
};

}  // namespace facetwell::bench
