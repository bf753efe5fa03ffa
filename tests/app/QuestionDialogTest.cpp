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

TEST(QuestionDialog, KeepsItsUsualLayout) {
  TForm2 dialog;
  EXPECT_EQ(dialog.windowTitle(), "one question...");
  EXPECT_EQ(dialog.RadioGroup1->title(), "Which TITLE.PHD?");
  EXPECT_EQ(dialog.fullVersion->text(), "from the full version");
  EXPECT_EQ(dialog.demoVersion->text(), "from Vilcabamba demo version");
  EXPECT_TRUE(dialog.fullVersion->isChecked());
  EXPECT_EQ(dialog.Button1->text(), "Continue");
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(dialog.isVisible());
  // At a font small enough for the texts, the usual places and sizes.
  QFont small = dialog.font();
  small.setPixelSize(7);
  dialog.setFont(small);
  EXPECT_EQ(dialog.size(), QSize(193, 104));
  EXPECT_EQ(dialog.RadioGroup1->geometry(), QRect(8, 8, 177, 57));
  EXPECT_EQ(dialog.Button1->geometry(), QRect(56, 72, 75, 25));
}

// Whether `inner`, in `outer`'s coordinates, lies inside `outer`.
::testing::AssertionResult Within(const QWidget* inner, const QWidget* outer) {
  const QRect box(inner->mapTo(outer, QPoint(0, 0)), inner->size());
  if (outer->rect().contains(box)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << inner->metaObject()->className() << " at " << box.x() << "," << box.y() << " "
         << box.width() << "x" << box.height() << " leaves " << outer->width() << "x"
         << outer->height();
}

TEST(QuestionDialog, ShowsItsTextsInFullAtAnyFont) {
  for (int points : {0, 12, 20, 32}) {  // 0: the dialog's own font
    SCOPED_TRACE(points);
    TForm2 dialog;
    if (points > 0) {
      QFont font = dialog.font();
      font.setPointSize(points);
      dialog.setFont(font);
    }
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (const QRadioButton* item : {dialog.fullVersion, dialog.demoVersion}) {
      EXPECT_GE(item->width(), item->sizeHint().width()) << item->text().toStdString();
      EXPECT_GE(item->height(), item->sizeHint().height()) << item->text().toStdString();
      EXPECT_TRUE(Within(item, &dialog)) << item->text().toStdString();
    }
    const QFontMetrics metrics = dialog.Button1->fontMetrics();
    EXPECT_GE(dialog.Button1->width(), metrics.horizontalAdvance("Continue") + 8);
    EXPECT_GE(dialog.Button1->height(), metrics.height() + 4);
    EXPECT_TRUE(Within(dialog.Button1, &dialog));
    EXPECT_GE(dialog.RadioGroup1->width(), dialog.RadioGroup1->minimumSizeHint().width());
    EXPECT_GE(dialog.RadioGroup1->height(), dialog.RadioGroup1->minimumSizeHint().height());
    EXPECT_TRUE(Within(dialog.RadioGroup1, &dialog));
    EXPECT_GE(dialog.Button1->y(), dialog.RadioGroup1->geometry().bottom());  // below the group
    EXPECT_GE(dialog.width(), 193);
    EXPECT_GE(dialog.height(), 104);
  }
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
