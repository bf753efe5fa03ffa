// View › Show and "Animate textures" in the real window, headless: the
// entries off at start and kept in the settings for the next window, the
// timer stepping the textures running only while "Animate textures" is
// checked; a light's marker named under the pointer and a click on it
// telling the panels which light it is.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <optional>

#include "app/MainMenus.h"
#include "app/TForm1.h"
#include "tests/support/WindowDriver.h"
#include "tests/support/WindowTest.h"
#include "tests/support/WindowWidgets.h"
#include "tools/LogicLevel.h"
#include "viewer/Picking.h"

namespace facetwell {
namespace {

// Leaves the settings as it found them: no entry checked.
class MarkersWindow : public testing::WindowTest {
 protected:
  // Removing "view" also removes the keys stored beneath it. Otherwise the entries checked in one
  // test would already be checked in the window of the next.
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
  // The submenu must hold these entries and nothing else, with the first action in first place.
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
  // Six steps a second is 166.67 milliseconds. The timer's interval is a whole number, so the
  // tolerance of 1 accepts both 166 and 167.
  EXPECT_NEAR(timer->interval(), 1000.0 / 6, 1);

  // The second window is made while the first is still open, so the choices must have been stored
  // when they were made and not when a window closes.
  TForm1 next(&dialogs);
  const auto& kept = Ui(next);
  for (size_t k = 0; k < kept.showActions.size(); ++k) {
    EXPECT_EQ(kept.showActions[k]->isChecked(), k == 1 || k == 5) << k;
  }
  EXPECT_TRUE(kept.animateTexturesAction->isChecked());
  EXPECT_EQ(next.form().ShownMarkers(), (MarkerChoice{.lights = true, .portals = true}));
  EXPECT_TRUE(next.form().AnimateTextures());

  // Unchecking must stop the running timer at once, not merely change the form's flag.
  menus.animateTexturesAction->trigger();
  EXPECT_FALSE(timer->isActive());
  EXPECT_FALSE(form->form().AnimateTextures());
}

TEST_F(MarkersWindow, HoverNamesALightsMarkerAndAClickOnItTellsThePanels) {
  Open(build::BuildRoomLevel(build::LogicLevel(45)), "logic.tr2");
  form->SelectThing(LevelThing{ThingKind::kLevel, 0});
  // The markers are looked for in the 3D view, so the mode is switched before the lights are
  // turned on.
  testing::ChooseInTheList(Ui(form).ComboBox3, 1);  // "3D view"
  Ui(form).showActions[1]->trigger();               // "Lights"
  QCoreApplication::processEvents();
  const QSize area = Ui(form).Shape1->size();
  std::optional<QPoint> lightAt;
  // Where the light lands on screen depends on the view, so the area is searched by picking
  // instead of assuming a point. Trying every second pixel in both directions needs about a
  // quarter of the picks, and both loops stop at the first hit.
  for (int y = 0; y < area.height() && !lightAt; y += 2) {
    for (int x = 0; x < area.width() && !lightAt; x += 2) {
      const Picked picked = form->form().PickAt(x, y);
      if (picked.marker && picked.marker->kind == MarkerKind::kLight) lightAt = QPoint(x, y);
    }
  }
  ASSERT_TRUE(lightAt);
  // Picked again at the point found, to keep the marker and its node as the reference for the
  // status text, the signal and the selection below.
  const Picked light = form->form().PickAt(lightAt->x(), lightAt->y());
  QTest::mouseMove(Ui(form).Shape1, *lightAt);
  EXPECT_EQ(Ui(form).pointedStatus->text().toStdString(), MarkerWords(*light.marker));
  EXPECT_TRUE(Ui(form).pointedStatus->text().startsWith(
      QStringLiteral("light %1 in room 0 (").arg(light.marker->index)));

  QSignalSpy picked(form.get(), &TForm1::markerPicked);
  QTest::mouseClick(Ui(form).Shape1, Qt::LeftButton, {}, *lightAt);
  ASSERT_EQ(picked.count(), 1);
  // The signal's first argument is the marker itself. Its kind, index and room must agree with
  // what was picked under the same point.
  const auto told = picked.at(0).at(0).value<Marker>();
  EXPECT_EQ(told.kind, MarkerKind::kLight);
  EXPECT_EQ(told.index, light.marker->index);
  EXPECT_EQ(told.room, 0);
  EXPECT_EQ(form->form().Selection(), light.node);  // outlined
  Ui(form).showActions[1]->trigger();               // off again: the marker and its selection go
  // The same point is asked again with the lights hidden: a marker that isn't shown must not be
  // picked either.
  EXPECT_FALSE(form->form().PickAt(lightAt->x(), lightAt->y()).marker);
}

}  // namespace
}  // namespace facetwell
