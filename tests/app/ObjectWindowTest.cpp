// The object list in the real window: filled on File/Open, a choice of the
// user (activated) shows the object, a selection set from code runs nothing,
// a mesh chosen goes back to single meshes, and a damaged object shows its
// one message through the window's guard.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include "app/TForm1.h"
#include "tests/support/ObjectLevel.h"
#include "tests/support/WindowDriver.h"
#include "tests/support/WindowTest.h"

namespace facetwell {
namespace {

class ObjectWindow : public testing::WindowTest {};

TEST_F(ObjectWindow, ChoosingAnObjectShowsItAndChoosingAMeshGoesBack) {
  Open(testing::SquareObjectLevel(56));
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  QComboBox* objects = Ui(form).objectList;
  // The objects, then the whole level and the builder's one filler room.
  ASSERT_EQ(objects->count(), 4);
  EXPECT_EQ(objects->itemText(0), "model 3: Player: shotgun animation");
  EXPECT_EQ(objects->itemText(1), "static 4: mesh 1");
  // The box keeps its width; the list it opens shows the longest name whole.
  EXPECT_LT(objects->width(), objects->fontMetrics().horizontalAdvance(objects->itemText(0)));
  EXPECT_GE(objects->view()->minimumWidth(),
            objects->view()->fontMetrics().horizontalAdvance(objects->itemText(0)));
  EXPECT_EQ(objects->itemText(2), "whole level");
  EXPECT_EQ(objects->itemText(3), "room 0");  // marked once the rooms are read
  EXPECT_TRUE(objects->isEnabled());
  EXPECT_EQ(objects->currentIndex(), -1);

  // From code: nothing is shown anew.
  objects->setCurrentIndex(0);
  EXPECT_FALSE(form->form().ObjectShown());
  objects->setCurrentIndex(-1);

  testing::Choose(objects, 0);
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  EXPECT_TRUE(form->form().ObjectShown());
  EXPECT_EQ(InfoLines().at(0), "model 3: Player: shotgun animation");
  EXPECT_EQ(InfoLines().at(1),
            "Part 0: mesh 0 at offset 0; root at (0, 0, 0) units; turned x 0, y 0, z 0 degrees");
  EXPECT_EQ(Captions()[0], "8");

  testing::Choose(Ui(form).ComboBox1, 1);
  EXPECT_TRUE(form->form().MeshShown());
  EXPECT_EQ(objects->currentIndex(), -1);
}

TEST_F(ObjectWindow, ChoosingTheMeshStillSelectedAfterAnObjectShowsThatMesh) {
  Open(testing::SquareObjectLevel(56));
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  const auto meshCaptions = Captions();
  const auto meshLines = InfoLines();
  testing::Choose(Ui(form).objectList, 0);
  ASSERT_TRUE(form->form().ObjectShown());
  ASSERT_NE(InfoLines(), meshLines);
  ASSERT_EQ(Ui(form).ComboBox1->currentIndex(), 0);

  testing::ChooseInTheList(Ui(form).ComboBox1, 0);
  EXPECT_TRUE(form->form().MeshShown());
  EXPECT_EQ(Ui(form).objectList->currentIndex(), -1);
  EXPECT_EQ(Captions(), meshCaptions);
  EXPECT_EQ(InfoLines(), meshLines);
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
}

TEST_F(ObjectWindow, ADamagedObjectShowsOneMessage) {
  Open(testing::SquareObjectLevel(45, 2));
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  testing::Choose(Ui(form).objectList, 0);
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].contains("model 3, part 1: its mesh 3 lies past the mesh pointers"))
      << dialogs.errors[0].toStdString();
  EXPECT_TRUE(form->form().ObjectShown());  // the parts before it
}

}  // namespace
}  // namespace facetwell
