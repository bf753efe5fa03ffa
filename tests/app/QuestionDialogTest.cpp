// The question dialog as a user meets it: its look, the answers, and its close box.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "app/TForm2.h"
#include "level/PaletteLocator.h"

namespace facetwell {
namespace {

// Runs `action` on the dialog once it is showing.
void WhenShown(TForm2& dialog, const std::function<void()>& action) {
  QTimer::singleShot(0, &dialog, [&dialog, action] {
    EXPECT_TRUE(dialog.isVisible());
    action();
  });
}

TEST(QuestionDialog, LooksAsDesigned) {
  TForm2 dialog;
  EXPECT_EQ(dialog.windowTitle(), "one question...");
  EXPECT_EQ(dialog.size(), QSize(193, 104));
  EXPECT_EQ(dialog.RadioGroup1->title(), "Which TITLE.PHD?");
  EXPECT_EQ(dialog.RadioGroup1->geometry(), QRect(8, 8, 177, 57));
  EXPECT_EQ(dialog.fullVersion->text(), "from the full version");
  EXPECT_EQ(dialog.demoVersion->text(), "from Vilcabamba demo version");
  EXPECT_TRUE(dialog.fullVersion->isChecked());
  EXPECT_EQ(dialog.Button1->text(), "Continue");
  EXPECT_EQ(dialog.Button1->geometry(), QRect(56, 72, 75, 25));
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(dialog.isVisible());
}

TEST(QuestionDialog, AnswersKeepTheirSelectionFromOneShowingToTheNext) {
  TForm2 dialog;
  auto ask = [&] { return PhdTubPaletteOffset("title.phd", 316138, &dialog); };

  WhenShown(dialog, [&] { QTest::mouseClick(dialog.Button1, Qt::LeftButton); });
  EXPECT_EQ(ask(), 215336);
  EXPECT_FALSE(dialog.isVisible());

  WhenShown(dialog, [&] {
    QTest::mouseClick(dialog.demoVersion, Qt::LeftButton);
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  });
  EXPECT_EQ(ask(), 207028);
  EXPECT_EQ(dialog.TitleVariant, 1);

  // The previous answer stands: "Continue" alone repeats it.
  WhenShown(dialog, [&] {
    EXPECT_TRUE(dialog.demoVersion->isChecked());
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  });
  EXPECT_EQ(ask(), 207028);

  // Closing by the close box is the same as "Continue" with the selected item.
  WhenShown(dialog, [&] {
    QTest::mouseClick(dialog.fullVersion, Qt::LeftButton);
    dialog.close();
  });
  EXPECT_EQ(ask(), 215336);
  EXPECT_EQ(dialog.TitleVariant, 0);
}

}  // namespace
}  // namespace facetwell
