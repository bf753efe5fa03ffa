// The main window's viewing commands: "Fit", "Fit each mesh", the keys over
// the drawing area, and stepping to the next or previous level of the folder.
#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>

#include "app/BrowserWindow.h"
#include "app/TForm1.h"
#include "app/TexturesWindow.h"
#include "level/LevelFolder.h"
#include "render/ViewMode.h"

namespace facetwell {

void TForm1::ConnectViewerCommands() {
  connect(fitAction, &QAction::triggered, this, [this] { Guard([this] { FitClick(); }); });
  connect(fitEachMeshAction, &QAction::triggered, this,
          [this] { Guard([this] { FitEachMeshClick(); }); });
  connect(nextLevelAction, &QAction::triggered, this,
          [this] { Guard([this] { OpenNeighbourLevel(1); }); });
  connect(previousLevelAction, &QAction::triggered, this,
          [this] { Guard([this] { OpenNeighbourLevel(-1); }); });
  connect(browserAction, &QAction::triggered, this, [this] { Guard([this] { BrowserClick(); }); });
  connect(texturesAction_, &QAction::triggered, this,
          [this] { Guard([this] { ShowTextures(); }); });
  // The arrow keys turn as a drag of 5 pixels would, 5 degrees; + and - act as the wheel.
  connect(Shape1, &DrawingArea::turnKey, this,
          [this](QPoint degrees) { Guard([&] { Shape1Drag(degrees); }); });
  connect(Shape1, &DrawingArea::zoomKey, this,
          [this](int steps) { Guard([&] { Shape1Wheel(steps); }); });
}

void TForm1::FitClick() {
  if (!form_.MeshShown() && !form_.ObjectShown()) return;
  if (!SpinEdit4->isEnabled()) return;
  if (form_.ApplyFit()) form_.DrawCurrentView();
}

void TForm1::FitEachMeshClick() {
  form_.SetFitEachMesh(fitEachMeshAction->isChecked());
  if (!fitEachMeshAction->isChecked() || (!form_.MeshShown() && !form_.ObjectShown())) return;
  form_.ApplyFit();
  form_.DrawCurrentView();
}

void TForm1::OpenNeighbourLevel(int direction) {
  if (levelCursor_.isEmpty()) return;
  const std::optional<std::string> next = NeighbourLevel(levelCursor_.toStdString(), direction);
  if (!next) return;  // the first or last level of the folder: nothing to step to
  // A level that fails to open is passed over by the next step, not tried again.
  levelCursor_ = QString::fromStdString(*next);
  form_.OpenLevel(*next);
}

void TForm1::BrowserClick() {
  if (browser_ == nullptr) {
    browser_ = new BrowserWindow(*this, form_, ViewMode());
    connect(ComboBox3, &QComboBox::currentIndexChanged, browser_,
            [this] { browser_->SetViewMode(ViewMode()); });
    // A cell chosen in the browser is shown fitted, whatever "Fit each mesh" says.
    connect(browser_, &BrowserWindow::meshChosen, this, [this](int index) {
      if (!ComboBox1->isEnabled() || index < 0 || index >= ComboBox1->count()) return;
      ComboBox1->setCurrentIndex(index);
      Guard([this] { form_.ShowSelectedMesh(Framing::kFit); });
    });
    connect(browser_, &BrowserWindow::objectChosen, this, &TForm1::ChooseObject);
  }
  browser_->ShowBeside();
}

void TForm1::ChooseMesh(int index) {
  if (!ComboBox1->isEnabled() || index < 0 || index >= ComboBox1->count()) return;
  ComboBox1->setCurrentIndex(index);
  Guard([this] { ComboBox1Change(); });
}

void TForm1::ChooseObject(int index) {
  if (!objectList->isEnabled() || index < 0 || index >= objectList->count()) return;
  objectList->setCurrentIndex(index);
  Guard([this] { ObjectListChange(); });
}

void TForm1::FollowInBrowser() {
  if (browser_ != nullptr) browser_->FollowLevel();
  if (textures_ != nullptr) textures_->FollowLevel();
}

void TForm1::ShowTextures() {
  if (textures_ == nullptr) {
    textures_ = new TexturesWindow(
        form_, [this](const std::function<void()>& handler) { Guard(handler); }, this);
    connect(textures_, &TexturesWindow::meshChosen, this, [this](int index) { ChooseMesh(index); });
    connect(textures_, &TexturesWindow::objectChosen, this,
            [this](int index) { ChooseObject(index); });
  }
  textures_->ShowRaised();
}

void TForm1::UpdateLevelActions() {
  nextLevelAction->setEnabled(!levelCursor_.isEmpty());
  previousLevelAction->setEnabled(!levelCursor_.isEmpty());
}

void TForm1::SetScaleIndexQuietly(int index) {
  const QSignalBlocker blocker(ComboBox2);
  ComboBox2->setCurrentIndex(index);
}

void TForm1::SetDistanceQuietly(int32_t distance) {
  const QSignalBlocker blocker(SpinEdit4);
  SpinEdit4->setValue(distance);
}

void TForm1::SetZoomQuietly(int32_t zoom) {
  const QSignalBlocker blocker(zoomField);
  zoomField->setValue(zoom);
}

}  // namespace facetwell
