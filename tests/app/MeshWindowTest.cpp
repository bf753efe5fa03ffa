// The mesh selection in the real window: choosing a mesh in the mesh list
// fills the info list and the count labels; a failing record shows its error
// once and the info list keeps the lines up to the failing value.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QTest>

#include "app/TForm1.h"
#include "tests/mesh/WorkedExample.h"
#include "tests/support/TempFile.h"
#include "tests/support/WindowDriver.h"
#include "tests/support/WindowTest.h"
#include "tools/LevelBuilder.h"

namespace facetwell {
namespace {

// A TR2 level whose mesh 3 is the worked example; meshes 0 to 2 are an empty
// record. `damage` is applied to the mesh data first.
std::vector<uint8_t> WorkedExampleLevel(void (*damage)(std::vector<uint8_t>&) = nullptr) {
  build::Level level;
  level.palette = build::GradientPalette();
  level.rooms = {build::Room{2, 1, 1, 1, 1, 1}};
  level.meshData = testing::WorkedExampleMeshData();
  if (damage) damage(level.meshData);
  level.pointers = {0, 0, 0, testing::kWorkedExampleOffset};
  return build::BuildLevel(level);
}

class MeshWindow : public testing::WindowTest {
 protected:
  // Chooses entry `index` of the mesh list as a user does, by the keyboard.
  void ChooseMesh(int index) { testing::Choose(Ui(form).ComboBox1, index); }
};

TEST_F(MeshWindow, ChoosingTheWorkedExampleListsItsLinesAndCounts) {
  Open(WorkedExampleLevel());
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  EXPECT_EQ(InfoLines().size(), 7u);  // the empty record of mesh 0
  EXPECT_EQ(Ui(form).ComboBox1->itemText(3), "3: 40");

  ChooseMesh(testing::kWorkedExampleMesh);
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  EXPECT_EQ(InfoLines(), testing::kWorkedExampleLines);
  EXPECT_EQ(Ui(form).ListBox2->model()->rowCount(), 27);
  EXPECT_EQ(Captions(), testing::kWorkedExampleCaptions);
}

TEST_F(MeshWindow, AFailingRecordShowsItsErrorAndTheLinesUpToTheFailingValue) {
  Open(WorkedExampleLevel([](std::vector<uint8_t>& data) {
    data[101] = 0x80;  // the high byte of tri2 face 1's colour word: 0x80B4
  }));
  ChooseMesh(testing::kWorkedExampleMesh);
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].startsWith("Range error: mesh 3 at offset 40: "))
      << dialogs.errors[0].toStdString();
  EXPECT_TRUE(dialogs.errors[0].contains("at offset 100 is 32948 (0x80B4)"))
      << dialogs.errors[0].toStdString();
  std::vector<std::string> expected = testing::kWorkedExampleLines;
  expected.back() = "1: color: 80B4";
  EXPECT_EQ(InfoLines(), expected);
  EXPECT_EQ(Captions(), testing::kWorkedExampleCaptions);
}

}  // namespace
}  // namespace facetwell
