// The fixture of the tests that drive the real main window, headless: a shown
// window whose dialogs answer from a script, a temporary folder, and the ways
// a test opens a level and looks at what the window shows.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTest>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/TForm1.h"
#include "mesh/CurrentMesh.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestMesh.h"
#include "tests/support/WindowWidgets.h"
#include "tools/LevelBuilder.h"

namespace facetwell::testing {

// A TR2 level with one small room and a palette that differs from entry to
// entry, holding `meshData` and `pointers`.
inline build::Level WindowTestLevel(std::vector<uint8_t> meshData, std::vector<int32_t> pointers) {
  build::Level level;
  level.version = 45;
  level.palette = build::GradientPalette();
  level.rooms = {build::Room{2, 1, 1, 1, 1, 1}};
  level.meshData = std::move(meshData);
  level.pointers = std::move(pointers);
  return level;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm1>(&dialogs);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }

  // File/Open with the open dialog answering `path`.
  void Open(const std::string& path) {
    dialogs.fileNames = {QString::fromStdString(path)};
    Ui(form).me1p1->trigger();
  }
  // File/Open of `bytes`, written as `name` in the test's folder; gives the path.
  std::string Open(const std::vector<uint8_t>& bytes, const std::string& name = "level.tr2") {
    std::string path = dir.Write(name, bytes);
    Open(path);
    return path;
  }
  // File/Open of a TR2 level of `meshes`, each with its own pointer, then
  // pointers at `extraOffsets`; no error may be shown. Gives the path.
  std::string OpenLevelWith(const std::vector<CurrentMesh>& meshes,
                            const std::vector<int32_t>& extraOffsets = {}) {
    std::vector<std::vector<uint8_t>> records;
    records.reserve(meshes.size());
    for (const CurrentMesh& mesh : meshes) records.push_back(build::BuildRecord(RecordOf(mesh)));
    std::vector<int32_t> pointers;
    std::vector<uint8_t> data = build::JoinRecords(records, &pointers);
    pointers.insert(pointers.end(), extraOffsets.begin(), extraOffsets.end());
    std::string path = Open(build::BuildLevel(WindowTestLevel(data, pointers)));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
    return path;
  }

  const QImage& Picture() { return Ui(form).Shape1->canvas().Picture(); }

  // The colour of palette entry `index` of the open level.
  Color PaletteColour(int index) const {
    const PaletteEntry& entry = form->state().level.LevelPalette[static_cast<size_t>(index)];
    return PackColor(entry.red, entry.green, entry.blue);
  }

  std::vector<std::string> InfoLines() const {
    std::vector<std::string> lines;
    for (const QString& line : form->InfoLines()) lines.push_back(line.toStdString());
    return lines;
  }

  // The captions of the six count labels.
  std::array<std::string, 6> Captions() const {
    std::array<std::string, 6> captions;
    const QLabel* labels[] = {Ui(form).Label4, Ui(form).Label5, Ui(form).Label6,
                              Ui(form).Label7, Ui(form).Label8, Ui(form).Label9};
    for (size_t i = 0; i < captions.size(); ++i) captions[i] = labels[i]->text().toStdString();
    return captions;
  }

  FakeDialogs dialogs;
  std::unique_ptr<TForm1> form;
  TempDir dir;
};

}  // namespace facetwell::testing
