#include "app/TForm1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <algorithm>
#include <new>
#include <optional>

#include "app/AnimationBar.h"
#include "app/BrowserWindow.h"
#include "app/InfoDock.h"
#include "app/InfoPanel.h"
#include "app/InterfaceFont.h"
#include "app/KeyboardRoute.h"
#include "app/LevelPanel.h"
#include "app/LogicPanels.h"
#include "app/MainMenus.h"
#include "app/ObjectChooser.h"
#include "app/RecentLevels.h"
#include "app/TexturesWindow.h"
#include "app/ViewControls.h"
#include "base/Errors.h"
#include "export/ExportModel.h"
#include "render/Scale.h"
#include "render/ViewMode.h"
#include "viewer/StatusTexts.h"

namespace facetwell {

// Flying: the turn of one pixel dragged (degrees) and the move of one step
// of the wheel (the flight of an eighth of a second).
constexpr double kFlightDragTurn = 0.25;
constexpr double kFlightWheelSeconds = 0.125;

namespace {

constexpr int kShapeTop = 48;

QStringList ToQStringList(std::span<const std::string> lines) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) list.append(QString::fromStdString(line));
  return list;
}

}  // namespace

TForm1::TForm1(Dialogs* dialogs, QWidget* parent)
    : QMainWindow(parent),
      ownDialogs_(dialogs ? nullptr : std::make_unique<QtDialogs>()),
      dialogs_(dialogs ? dialogs : ownDialogs_.get()),
      form_(*this) {
  CreateControls();
  CreatePanels();
  ConnectHandlers();
  FormCreate();
  // The window flies through a room as through the whole level.
  form_.SetFlyInRooms(true);
  keyboardRoute_ = new KeyboardRoute(*this, *Shape1);
  for (QWidget* field : viewControls_->NumberFields()) keyboardRoute_->AddNumberField(field);
  ConnectPanels();
  UpdatePanels();
}

TForm1::~TForm1() {
  // The controls outlive this part of the window while it is torn down; a
  // focus change then (a field finishing its edit) must not reach the
  // handlers. The parts, members of this class, go before the controls.
  for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

void TForm1::CreateControls() {
  setWindowTitle(QStringLiteral("Facetwell! beta 3"));
  UseInterfaceFont(*this);

  menus_ = std::make_unique<MainMenus>(*this);
  recentLevels_ = std::make_unique<RecentLevels>(menus_->RecentLevelsMenu());
  // Next and Previous level say here when the folder has no further level,
  // and which levels they passed over.
  statusBar()->setSizeGripEnabled(false);
  objectChooser_ = std::make_unique<ObjectChooser>(menus_->ToolBar());
  animationBar_ = std::make_unique<AnimationBar>(*this);
  CreateClientArea();

  ComboBox1 = new QComboBox(controlBand);
  ComboBox1->setGeometry(0, 0, 153, 21);
  ComboBox1->setEnabled(false);
  viewControls_ = std::make_unique<ViewControls>(controlBand);
  infoPanel_ = std::make_unique<InfoPanel>(controlBand);

  Shape1->SetBounds({0, kShapeTop, 689, 309});
  Shape1->canvas().RepaintShape();

  viewControls_->SetTabOrderAfter(infoPanel_->SetTabOrderAfter(ComboBox1));

  // The info list keeps its place beside the view controls unless they need
  // more room; the window goes no narrower than keeps the counts whole.
  infoPanel_->PlaceRightOf(viewControls_->Right());
  controlBand->setMinimumWidth(infoPanel_->NarrowestBand());
  infoPanel_->LayOut();
  setAcceptDrops(true);
  PlaceOnScreen();
  client_->installEventFilter(this);
  controlBand->installEventFilter(this);
  ComboBox1->installEventFilter(this);
}

void TForm1::ConnectHandlers() {
  connect(ComboBox1, &QComboBox::activated, this, [this] { Guard([this] { ComboBox1Change(); }); });
  connect(objectChooser_.get(), &ObjectChooser::chosen, this,
          [this] { Guard([this] { ObjectListChange(); }); });
  connect(recentLevels_.get(), &RecentLevels::chosen, this,
          [this](int index) { Guard([this, index] { OpenRecentLevel(index); }); });
  ConnectMenus();
  ConnectViewControls();
  ConnectAnimationBar();
  ConnectDrawingArea();
}

void TForm1::ConnectMenus() {
  MainMenus* const menus = menus_.get();
  connect(menus, &MainMenus::openChosen, this, [this] { Guard([this] { me1p1Click(); }); });
  connect(menus, &MainMenus::exitChosen, this, [this] { Guard([this] { me1p2Click(); }); });
  connect(menus, &MainMenus::savePictureChosen, this,
          [this] { Guard([this] { SavePictureClick(); }); });
  connect(menus, &MainMenus::exportChosen, this, [this] { Guard([this] { ExportClick(); }); });
  connect(menus, &MainMenus::nextLevelChosen, this,
          [this] { Guard([this] { OpenNeighbourLevel(1); }); });
  connect(menus, &MainMenus::previousLevelChosen, this,
          [this] { Guard([this] { OpenNeighbourLevel(-1); }); });
  connect(menus, &MainMenus::fitChosen, this, [this] { Guard([this] { FitClick(); }); });
  connect(menus, &MainMenus::fitEachMeshToggled, this,
          [this](bool on) { Guard([this, on] { FitEachMeshClick(on); }); });
  connect(menus, &MainMenus::alternateRoomsToggled, this,
          [this](bool on) { Guard([this, on] { form_.SetShowAlternates(on); }); });
  connect(menus, &MainMenus::levelLightToggled, this,
          [this](bool on) { Guard([this, on] { form_.SetLevelLight(on); }); });
  connect(menus, &MainMenus::browserChosen, this, [this] { Guard([this] { BrowserClick(); }); });
  connect(menus, &MainMenus::texturesChosen, this, [this] { Guard([this] { ShowTextures(); }); });
  connect(menus, &MainMenus::aboutChosen, this, [this] { Guard([this] { AboutClick(); }); });
}

void TForm1::ConnectViewControls() {
  ViewControls* const view = viewControls_.get();
  connect(view, &ViewControls::viewModeChosen, this,
          [this] { Guard([this] { ComboBox3Change(); }); });
  connect(view, &ViewControls::scaleChosen, this, [this] { Guard([this] { ComboBox2Change(); }); });
  connect(view, &ViewControls::resetChosen, this, [this] { Guard([this] { Button1Click(); }); });
  connect(view, &ViewControls::angleXChanged, this,
          [this] { Guard([this] { SpinEdit1Change(); }); });
  connect(view, &ViewControls::angleYChanged, this,
          [this] { Guard([this] { SpinEdit2Change(); }); });
  connect(view, &ViewControls::angleZChanged, this,
          [this] { Guard([this] { SpinEdit3Change(); }); });
  connect(view, &ViewControls::distanceChanged, this,
          [this] { Guard([this] { SpinEdit4Change(); }); });
  connect(view, &ViewControls::zoomChanged, this, [this] { Guard([this] { ZoomFieldChange(); }); });
}

void TForm1::UpdateFileActions() {
  menus_->SetPictureCommandsEnabled(form_.AnythingShown());
  UpdateLevelActions();
}

void TForm1::ShowError(const QString& message) { dialogs_->ShowError(this, message); }

void TForm1::OpenFile(const QString& fileName) {
  Guard([&] { OpenLevelFile(fileName); });
}

// ---- Handlers -------------------------------------------------------------

void TForm1::me1p2Click() { close(); }

void TForm1::me1p1Click() {
  const QString fileName = dialogs_->OpenFileName(
      this, OpenFolder(),
      QStringLiteral("Level files (*.phd *.tub *.tr2 *.tr4 *.trc);;All files (*)"));
  if (fileName.isEmpty()) return;
  OpenLevelFile(fileName);
}

void TForm1::FormCreate() {
  form_.state().level.MeshDataAllocated = false;
  viewControls_->ChooseFirstEntries();
}

void TForm1::FormClose() { form_.FreeMeshData(); }

void TForm1::ComboBox1Change() { form_.ShowSelectedMesh(); }

void TForm1::FormResize() {
  // The drawing area starts below the control band and the splitter's handle
  // (48 at the band's first height) and reaches the bottom of the client area.
  const int top = controlBand->height() + splitter->handleWidth();
  const ShapeBounds bounds{0, top, client_->width(), client_->height() - top};
  if (bounds == Shape1->Bounds()) return;
  Shape1->SetBounds(bounds);
  form_.RedrawQuietly();
}

void TForm1::ComboBox3Change() {
  // An object, a room or the whole level stays framed in the new mode.
  form_.KeepFramed();
  if (UsesScale(ViewMode())) {
    viewControls_->ShowControlsOf(ViewMode());
    QCoreApplication::processEvents();
    form_.DrawThreeSides();
  }
  if (UsesViewControls(ViewMode())) {
    viewControls_->ShowControlsOf(ViewMode());
    QCoreApplication::processEvents();
    form_.Draw3D();
  }
}

void TForm1::Button1Click() {
  // The centre goes back where the choice or the last fit put it; the
  // angles' own change handlers draw, or this one when only the centre moved.
  const bool centred = form_.CentreAgain();
  const bool turned = AngleX() != 0 || AngleY() != 0 || AngleZ() != 0;
  if (centred && !turned) form_.DrawCurrentView();
  viewControls_->ResetAngles();
  QCoreApplication::processEvents();
}

void TForm1::SpinEdit1Change() { form_.Draw3D(); }
void TForm1::SpinEdit4Change() { form_.Draw3D(); }
void TForm1::SpinEdit3Change() { form_.Draw3D(); }
void TForm1::SpinEdit2Change() { form_.Draw3D(); }
void TForm1::ZoomFieldChange() { form_.Draw3D(); }
void TForm1::ComboBox2Change() { form_.DrawThreeSides(); }

// An object chosen is shown fitted, whatever "Fit each mesh" says.
void TForm1::ObjectListChange() { form_.ShowSelectedObject(Framing::kFit); }

QString TForm1::SuggestedFileName(const QString& suffix) const {
  const QFileInfo level(infoPanel_->FileName());
  const QString shown =
      form_.ObjectShown()
          ? QString::fromStdString(form_.state().scene.name).remove(QLatin1Char(' '))
      : form_.SceneShown()
          ? QString::fromStdString(form_.state().scene.name).remove(QLatin1Char(' '))
          : QStringLiteral("mesh%1").arg(ComboBox1->currentIndex());
  // Beside the level, or where the last picture or export was written.
  const QDir folder = lastWriteFolder_.isEmpty() ? level.dir() : QDir(lastWriteFolder_);
  return folder.filePath(QStringLiteral("%1-%2.%3").arg(level.completeBaseName(), shown, suffix));
}

void TForm1::SavePictureClick() {
  const QString fileName =
      dialogs_->SaveFileName(this, QStringLiteral("Save picture"), SuggestedFileName("png"),
                             QStringLiteral("PNG image (*.png)"));
  if (fileName.isEmpty()) return;
  Shape1->SavePicture(fileName);
  ShowWritten(QStringLiteral("Saved the picture"), {fileName.toStdString()});
}

void TForm1::ExportClick() {
  const Dialogs::ExportChoice choice = dialogs_->ExportFileName(
      this, SuggestedFileName("glb"),
      QStringLiteral("Binary glTF (*.glb);;Wavefront OBJ with MTL and PNG files (*.obj)"));
  if (choice.fileName.isEmpty()) return;
  const std::optional<double> scale = ScaleOfText(choice.scale.toStdString());
  if (!scale) {
    throw RangeError(Cat("the scale \"", choice.scale.toStdString(),
                         "\" is no number above 0 (such as 0.5 or 1/1024)"));
  }
  const QString name = QFileInfo(SuggestedFileName("glb")).completeBaseName();
  // The files written are named even when the export had something to say.
  try {
    form_.ExportShown(choice.fileName.toStdString(), name.toStdString(), *scale);
  } catch (const RunError&) {
    if (QFileInfo::exists(choice.fileName))
      ShowWritten(QStringLiteral("Exported"), ExportedFiles(choice.fileName.toStdString()));
    throw;
  }
  ShowWritten(QStringLiteral("Exported"), ExportedFiles(choice.fileName.toStdString()));
}

void TForm1::Shape1Drag(QPoint movement) {
  if (form_.Flying() && UsesViewControls(ViewMode())) {
    form_.TurnFlight(movement.x() * kFlightDragTurn, movement.y() * kFlightDragTurn);
    return;
  }
  if (!UsesViewControls(ViewMode()) || !viewControls_->Enabled()) return;
  // Both angles change quietly, then the 3D view is drawn once.
  if (viewControls_->TurnQuietly(movement)) SpinEdit1Change();
}

void TForm1::Shape1Wheel(int steps) {
  if (form_.Flying() && UsesViewControls(ViewMode())) {
    form_.Fly(steps * kFlightWheelSeconds * form_.FlightSpeed(), 0, 0);
    return;
  }
  if (!viewControls_->Enabled()) return;
  if (UsesViewControls(ViewMode())) {
    // Redraws through SpinEdit4's own change handler when the value changes.
    viewControls_->StepDistance(-steps);
  } else if (UsesScale(ViewMode()) && viewControls_->StepScale(steps)) {
    ComboBox2Change();
  }
}

void TForm1::Shape1Pan(QPoint movement) {
  if (!viewControls_->Enabled() || (!form_.MeshShown() && !form_.ObjectShown())) return;
  form_.PanView(movement.x(), movement.y());
}

void TForm1::Shape1ZoomWheel(int steps) {
  if (UsesViewControls(ViewMode()) && viewControls_->Enabled()) {
    // Redraws through the zoom field's own change handler when the value changes.
    viewControls_->StepZoom(steps);
  } else {
    Shape1Wheel(steps);
  }
}

void TForm1::MeshListPage(int pages) {
  if (!ComboBox1->isEnabled() || ComboBox1->count() == 0) return;
  const int current = ComboBox1->currentIndex();
  const int next =
      std::clamp(current + pages * ComboBox1->maxVisibleItems(), 0, ComboBox1->count() - 1);
  if (next == current) return;
  ComboBox1->setCurrentIndex(next);
  ComboBox1Change();
}

// ---- Window events --------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event) {
  if (browser_ != nullptr) browser_->close();
  if (textures_ != nullptr) textures_->close();
  FormClose();
  KeepPanelLayout();
  QMainWindow::closeEvent(event);
}

namespace {

// The local file a drag carries, when it carries exactly one.
QString DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString fileName = DroppedFile(event->mimeData());
  if (fileName.isEmpty()) return;
  event->acceptProposedAction();
  OpenFile(fileName);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Flying: the movement keys over the drawing area move the eye while held.
  if (watched == Shape1 && form_.Flying() &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    if (FlightKey(static_cast<QKeyEvent*>(event))) return true;
  }
  if (watched == client_ && event->type() == QEvent::Resize) FormResize();
  if (watched == controlBand && event->type() == QEvent::Resize) {
    infoPanel_->FitBand();
    FormResize();
  }
  // The list steps one mesh on the arrow keys by itself, and only one on
  // Page Up and Page Down too: those go a page.
  if (watched == ComboBox1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->modifiers() == Qt::NoModifier &&
        (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
      Guard([&] { MeshListPage(key->key() == Qt::Key_PageDown ? 1 : -1); });
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- What the handlers see of the window ----------------------------------

void TForm1::ClearMeshList() { ComboBox1->clear(); }

void TForm1::SetViewControlsEnabled(bool enabled) {
  ComboBox1->setEnabled(enabled);
  viewControls_->SetEnabled(enabled);
}

void TForm1::ShowMeshDataSize(const std::string& caption) {
  infoPanel_->SetMeshDataSize(QString::fromStdString(caption));
}

void TForm1::ShowPointerCount(const std::string& caption) {
  infoPanel_->SetPointerCount(QString::fromStdString(caption));
}

void TForm1::ShowFileName(const std::string& caption) {
  infoPanel_->SetFileName(QString::fromStdString(caption));
  UpdateTitle(infoPanel_->FileName());
}

void TForm1::AddMeshItems(std::span<const std::string> items) {
  // Adding to an empty list would select its first item; the selection stays as it was.
  const int selected = ComboBox1->currentIndex();
  ComboBox1->addItems(ToQStringList(items));
  ComboBox1->setCurrentIndex(selected);
}

void TForm1::SelectFirstMesh() {
  if (ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
}

void TForm1::SetObjectItems(std::span<const std::string> items, const std::string& note) {
  objectChooser_->SetItems(items, note);
}

void TForm1::RelabelObjectItems(size_t first, std::span<const std::string> labels) {
  objectChooser_->Relabel(first, labels);
}

int TForm1::SelectedObjectItem() const { return objectChooser_->Selected(); }
void TForm1::ClearObjectSelection() { objectChooser_->ClearSelection(); }

void TForm1::SelectMeshItem(int index) {
  const QSignalBlocker blocker(ComboBox1);
  ComboBox1->setCurrentIndex(index);
}

void TForm1::SelectObjectItem(int index) { objectChooser_->Select(index); }

void TForm1::SetInfoLines(std::vector<std::string> lines) {
  infoPanel_->SetLines(std::move(lines));
}

void TForm1::SetCountLabel(int section, int32_t count) {
  infoPanel_->SetCount(section, count);
  infoDock_->SetCount(section, count);
}

int TForm1::SelectedMeshItem() const { return ComboBox1->currentIndex(); }
bool TForm1::MeshListEnabled() const { return ComboBox1->isEnabled(); }
facetwell::ViewMode TForm1::ViewMode() const { return viewControls_->Mode(); }
int TForm1::ScaleIndex() const { return viewControls_->ScaleIndex(); }
int32_t TForm1::AngleX() const { return viewControls_->AngleX(); }
int32_t TForm1::AngleY() const { return viewControls_->AngleY(); }
int32_t TForm1::AngleZ() const { return viewControls_->AngleZ(); }
int32_t TForm1::Distance() const { return viewControls_->Distance(); }
int32_t TForm1::Zoom() const { return viewControls_->Zoom(); }

void TForm1::SetScaleIndexQuietly(int index) { viewControls_->SetScaleIndexQuietly(index); }
void TForm1::SetDistanceQuietly(int32_t distance) { viewControls_->SetDistanceQuietly(distance); }
void TForm1::SetZoomQuietly(int32_t zoom) { viewControls_->SetZoomQuietly(zoom); }
void TForm1::SetAnglesQuietly(int32_t x, int32_t y, int32_t z) {
  viewControls_->SetAnglesQuietly(x, y, z);
}

ShapeBounds TForm1::Shape() const { return Shape1->Bounds(); }
Canvas& TForm1::Surface() { return Shape1->canvas(); }

QStringList TForm1::InfoLines() const { return infoPanel_->Lines(); }

}  // namespace facetwell
