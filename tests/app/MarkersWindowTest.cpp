// View › Show and "Animate textures" in the real window, headless: the
// entries off at start and kept in the settings for the next window, the
// timer stepping the textures running only while "Animate textures" is
// checked.
#include <gtest/gtest.h>

#include <QMenu>
#include <QSettings>
#include <QTimer>

#include "app/MainMenus.h"
#include "app/TForm1.h"
#include "tests/support/WindowTest.h"
#include "tests/support/WindowWidgets.h"

namespace facetwell {
namespace {

// Leaves the settings as it found them: no entry checked.
class MarkersWindow : public testing::WindowTest {
 protected:
  void TearDown() override {
    QSettings settings(QStringLiteral("Facetwell"), QStringLiteral("Facetwell"));
    settings.remove(QStringLiteral("view"));
  }
};

TEST_F(MarkersWindow, ShowAndAnimateTexturesStartOffAndTheNextWindowKeepsThem) {
  const auto& menus = Ui(form);
  ASSERT_EQ(menus.showActions.size(), MainMenus::kShowEntries.size());
  QStringList names;
  for (QAction* action : menus.showActions) {
    names << action->text();
    EXPECT_TRUE(action->isCheckable());
    EXPECT_FALSE(action->isChecked());
  }
  EXPECT_EQ(names, (QStringList{"Trigger sectors", "Lights", "Cameras", "Sound sources",
                                "Flyby paths", "Portals"}));
  const QMenu* show = menus.viewMenu->findChild<QMenu*>();
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->title(), "&Show");
  EXPECT_EQ(show->actions().size(), static_cast<qsizetype>(menus.showActions.size()));
  EXPECT_EQ(show->actions().front(), menus.showActions[0]);
  EXPECT_EQ(menus.animateTexturesAction->text(), "Animate textures");
  EXPECT_FALSE(menus.animateTexturesAction->isChecked());
  EXPECT_FALSE(form->form().ShownMarkers().Any());
  auto* timer = form->findChild<QTimer*>(QStringLiteral("textureStepTimer"));
  ASSERT_NE(timer, nullptr);
  EXPECT_FALSE(timer->isActive());

  menus.showActions[1]->trigger();  // "Lights"
  menus.showActions[5]->trigger();  // "Portals"
  menus.animateTexturesAction->trigger();
  EXPECT_EQ(form->form().ShownMarkers(), (MarkerChoice{.lights = true, .portals = true}));
  EXPECT_TRUE(form->form().AnimateTextures());
  EXPECT_TRUE(timer->isActive());
  EXPECT_NEAR(timer->interval(), 1000.0 / 6, 1);

  TForm1 next(&dialogs);
  const auto& kept = Ui(next);
  for (size_t k = 0; k < kept.showActions.size(); ++k) {
    EXPECT_EQ(kept.showActions[k]->isChecked(), k == 1 || k == 5) << k;
  }
  EXPECT_TRUE(kept.animateTexturesAction->isChecked());
  EXPECT_EQ(next.form().ShownMarkers(), (MarkerChoice{.lights = true, .portals = true}));
  EXPECT_TRUE(next.form().AnimateTextures());

  menus.animateTexturesAction->trigger();
  EXPECT_FALSE(timer->isActive());
  EXPECT_FALSE(form->form().AnimateTextures());
}

}  // namespace
}  // namespace facetwell
