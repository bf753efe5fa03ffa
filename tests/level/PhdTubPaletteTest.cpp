// The palette a PHD/TUB level really gets, seen where it shows: the fill of a
// coloured face in the 3D view.
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/TempFile.h"
#include "tools/LevelBuilder.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"

namespace facetwell {
namespace {

using testing::CanvasCall;
using testing::RecordingCanvas;
using testing::TempDir;

constexpr size_t kColourIndex = 5;

// A PHD/TUB level with one coloured triangle facing the eye, in palette entry 5.
// Every byte up to its mesh pointers stays below 64.
std::vector<uint8_t> PhdLevel(build::Layout* layout = nullptr) {
  build::Level level;
  level.version = 32;
  build::Record record;
  record.vertices = {{0, 0, 0}, {60, 0, 0}, {0, 60, 0}};
  record.tri2 = {{0, 1, 2, static_cast<uint16_t>(0x0100 | kColourIndex)}};
  level.meshData = build::BuildRecord(record);
  level.pointers = {0};
  return build::BuildLevel(level, layout);
}

// A palette whose entry 5 is (10, 20, 30) and the rest small values.
build::RawPalette MarkedPalette() {
  build::RawPalette palette{};
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i % 7);
  palette[3 * kColourIndex] = 10;
  palette[3 * kColourIndex + 1] = 20;
  palette[3 * kColourIndex + 2] = 30;
  return palette;
}

// Opens `path` in the 3D view and returns the brush of the painted face; checks
// that it is the level palette's entry 5.
Color FaceColour(const std::string& path, std::optional<uint8_t> answer = std::nullopt) {
  RecordingCanvas canvas;
  HeadlessControls controls(canvas);
  controls.viewMode = ViewMode::k3D;
  MainForm form(controls);
  std::optional<FixedTitleAnswer> question;
  if (answer) {
    question.emplace(*answer);
    form.SetTitleQuestion(&*question);
  }
  form.OpenLevel(path);
  const auto brushes = canvas.Of(CanvasCall::kBrush);
  EXPECT_EQ(canvas.Count(CanvasCall::kPolygon), 1);
  const PaletteEntry entry = form.state().level.LevelPalette[kColourIndex];
  const Color colour = PackColor(entry.red, entry.green, entry.blue);
  EXPECT_EQ(brushes.empty() ? 0xFFFFFFFFu : brushes.back().color, colour);
  return colour;
}

TEST(PhdTubPalette, KnownFileReadsThePaletteAtTheTablesOffset) {
  TempDir dir;
  std::vector<uint8_t> bytes = PhdLevel();
  build::PlaceAt(bytes, 503254, MarkedPalette());
  EXPECT_EQ(FaceColour(dir.Write("data/cut1.phd", bytes)), PackColor(40, 80, 120));
}

TEST(PhdTubPalette, TitleFileReadsThePaletteOfTheEditionTheUserNames) {
  TempDir dir;
  std::vector<uint8_t> bytes = PhdLevel();
  build::RawPalette demo = MarkedPalette();
  demo[3 * kColourIndex] = 50;
  build::PlaceAt(bytes, 207028, demo);
  build::PlaceAt(bytes, 215336, MarkedPalette());
  build::PadTo(bytes, 316138);
  const std::string path = dir.Write("TITLE.PHD", bytes);
  EXPECT_EQ(FaceColour(path, 0), PackColor(40, 80, 120));
  EXPECT_EQ(FaceColour(path, 1), PackColor(200, 80, 120));
}

TEST(PhdTubPalette, UnknownFileWithSixBitBytesAtItsStartUsesThemTimesFour) {
  // The first 768 bytes serve as the palette when none of them exceeds 63.
  TempDir dir;
  build::Layout layout;
  std::vector<uint8_t> bytes = PhdLevel(&layout);
  build::PutI32(bytes, layout.textileCount + 4, 0);  // the skipped word after the textile count
  build::PadTo(bytes, 768);
  for (size_t i = layout.end; i < 768; ++i) bytes[i] = 63;
  const std::string path = dir.Write("renamed.phd", bytes);
  const uint8_t* entry = &bytes[3 * kColourIndex];
  EXPECT_EQ(FaceColour(path), PackColor(entry[0] * 4, entry[1] * 4, entry[2] * 4));
}

TEST(PhdTubPalette, UnknownFileFallsBackToShadesOfRed) {
  // The builder's filler (0xCD) lies within the first 768 bytes: entry i is (255, i, i).
  TempDir dir;
  std::vector<uint8_t> bytes = PhdLevel();
  build::PadTo(bytes, 2000);
  EXPECT_EQ(FaceColour(dir.Write("LEVEL1.PHD", bytes)), PackColor(255, 5, 5));
}

TEST(PhdTubPalette, APaletteOffsetPastTheEndIsAReadErrorAndOpensNothing) {
  TempDir dir;
  const std::string path = dir.Write("CUT4.PHD", PhdLevel());
  RecordingCanvas canvas;
  HeadlessControls controls(canvas);
  MainForm form(controls);
  try {
    form.OpenLevel(path);
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("at offset 778356"), std::string::npos);
  }
  EXPECT_TRUE(controls.meshItems.empty());
  EXPECT_EQ(controls.fileName, "Filename");
}

}  // namespace
}  // namespace facetwell
