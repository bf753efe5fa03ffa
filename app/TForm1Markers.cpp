// The main window's View › Show (the markers the 3D views show) and
// "Animate textures" (its timer stepping the animated texture ranges from
// the event loop), each entry kept in the window's settings.
#include <QSettings>
#include <QTimer>

#include "app/MainMenus.h"
#include "app/TForm1.h"
#include "render/TextureSteps.h"

namespace facetwell {

namespace {

QSettings MarkerSettings() {
  return QSettings(QStringLiteral("Facetwell"), QStringLiteral("Facetwell"));
}
const QString kShowKey = QStringLiteral("view/show/%1");
const QString kAnimateTexturesKey = QStringLiteral("view/animateTextures");

// The choice's entry `entry` in View › Show's order (MainMenus::kShowEntries).
bool& EntryOf(MarkerChoice& choice, int entry) {
  switch (entry) {
    case 0:
      return choice.triggers;
    case 1:
      return choice.lights;
    case 2:
      return choice.cameras;
    case 3:
      return choice.sounds;
    case 4:
      return choice.flybys;
    default:
      return choice.portals;
  }
}

}  // namespace

void TForm1::ConnectMarkers() {
  MainMenus* const menus = menus_.get();
  textureStepTimer_ = new QTimer(this);
  textureStepTimer_->setObjectName(QStringLiteral("textureStepTimer"));
  textureStepTimer_->setInterval(1000 / kTextureStepsPerSecond);
  connect(textureStepTimer_, &QTimer::timeout, this,
          [this] { Guard([this] { form_.StepTextures(); }); });

  // As the settings kept them; nothing is shown yet, so nothing is drawn.
  const QSettings settings = MarkerSettings();
  MarkerChoice kept;
  for (int entry = 0; entry < static_cast<int>(MainMenus::kShowEntries.size()); ++entry) {
    const bool on = settings.value(kShowKey.arg(entry), false).toBool();
    EntryOf(kept, entry) = on;
    menus->SetShown(entry, on);
  }
  form_.SetShownMarkers(kept);
  const bool animate = settings.value(kAnimateTexturesKey, false).toBool();
  menus->SetAnimateTextures(animate);
  form_.SetAnimateTextures(animate);
  if (animate) textureStepTimer_->start();

  connect(menus, &MainMenus::showToggled, this, [this](int entry, bool on) {
    Guard([this, entry, on] {
      MarkerSettings().setValue(kShowKey.arg(entry), on);
      MarkerChoice choice = form_.ShownMarkers();
      EntryOf(choice, entry) = on;
      form_.SetShownMarkers(choice);
    });
  });
  connect(menus, &MainMenus::animateTexturesToggled, this, [this](bool on) {
    Guard([this, on] {
      MarkerSettings().setValue(kAnimateTexturesKey, on);
      if (on) {
        textureStepTimer_->start();
      } else {
        textureStepTimer_->stop();
      }
      form_.SetAnimateTextures(on);
    });
  });
}

}  // namespace facetwell
