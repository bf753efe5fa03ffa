// The main window: the mesh list, the drawing area and the parts around them
// (the menus and tool bar, the recent levels, the object list, the animation
// bar, the view controls and the info panel), each with its own signals and
// setters, owned and wired here to the handlers. The work of File/Open, the
// mesh selection and the drawing is done by MainForm; every slot wired to a
// widget or a part goes through one guard that shows our errors in a message
// box.
//
// Beyond the controls: the mouse turns the mesh, pans the view and changes
// the distance, the zoom or the scale over the drawing area, the keyboard
// opens, exits and steps through the mesh list, and the File menu saves the
// picture and exports the mesh. "Fit" (key F) frames the mesh, "Fit each
// mesh" frames every mesh chosen, File › "Next level" and "Previous level"
// step through the level's folder. The object list on the tool bar shows the
// level's models and static meshes whole, in every view mode; beside it,
// while a model with animations is shown, its animations with play/pause
// (Space), a frame slider, steps of one frame (, and .) and "Loop this
// animation". A splitter below the control band lets the info list grow, and
// a grip at its right edge widens it; the drawing area keeps a minimum size,
// the window stays wide enough for the six counts, and it starts inside the
// screen. File › "Recent levels" reopens the last ten levels; Help › "About
// Facetwell" names the program; the status bar says what Next and Previous
// level passed over.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QSet>
#include <QString>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>

#include "app/Dialogs.h"
#include "app/DrawingArea.h"
#include "base/Errors.h"
#include "viewer/FormControls.h"
#include "viewer/LevelTree.h"
#include "viewer/MainForm.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QSplitter;
class QTimer;

namespace facetwell {

class AnimationBar;
class BrowserWindow;
class InfoDock;
class InfoPanel;
class LevelPanel;
class LogicPanels;
struct LogicTarget;
class KeyboardRoute;
class MainMenus;
class ObjectChooser;
class RecentLevels;
class TexturesWindow;
class ViewControls;

class TForm1 : public QMainWindow, public FormControls {
  Q_OBJECT

 public:
  // `dialogs` answers the open dialog and shows error messages; null uses the real ones.
  explicit TForm1(Dialogs* dialogs = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

  MainForm& form() { return form_; }
  ProgramState& state() { return form_.state(); }
  // Opens `fileName` as File/Open does once its dialog has returned that name;
  // an error is shown in the message box.
  void OpenFile(const QString& fileName);

  // The test kit's way to the widgets, which the window and its parts keep
  // to themselves (defined in tests/support/WindowWidgets.h): tests and
  // benchmarks drive the real controls through it.
  struct TestAccess;

  // The handlers. Each raises our errors; the slots wired to the widgets
  // and the parts run them through the guard.
  void me1p2Click();
  void me1p1Click();
  void FormCreate();
  void FormClose();
  void ComboBox1Change();
  void FormResize();
  void ComboBox3Change();
  void Button1Click();
  void SpinEdit1Change();
  void SpinEdit4Change();
  void SpinEdit3Change();
  void SpinEdit2Change();
  void ComboBox2Change();
  // An object chosen from the object list: shown whole.
  void ObjectListChange();
  // "Save picture...": the drawing area as a PNG file.
  void SavePictureClick();
  // "Export...": what is shown as a binary glTF file, or as an OBJ file with
  // its MTL and PNG files, by the file type chosen.
  void ExportClick();
  // A left-button drag over the drawing area in "3D view" and "3D textured": right and left
  // turn the mesh about y (SpinEdit2), down and up about x (SpinEdit1), one
  // degree per pixel, the near side following the mouse; angles wrap within
  // 0 to 359. One redraw for both angles.
  void Shape1Drag(QPoint movement);
  // The wheel over the drawing area: in "3D view" and "3D textured" the distance (SpinEdit4) by
  // its step within its range, nearer when turned away from the user; in
  // "3 sides" the next larger or smaller scale, chosen as from the list.
  void Shape1Wheel(int steps);
  // Shift with a left-button drag, or a middle-button drag, over the drawing
  // area: the view centre moves so that the picture follows the mouse
  // (MainForm::PanView), in every view mode.
  void Shape1Pan(QPoint movement);
  // The wheel with Ctrl held: in the 3D modes the zoom (zoomField) by its
  // step within its range, larger when turned away from the user; in
  // "3 sides" the scale, as the wheel alone.
  void Shape1ZoomWheel(int steps);
  // The zoom field changed: the 3D view is drawn again.
  void ZoomFieldChange();
  // Page Up and Page Down in the mesh list: a page of meshes back or on,
  // chosen as from the list.
  void MeshListPage(int pages);
  // "Fit" (the tool bar's button, View › "Fit", key F): puts the centre of
  // what is shown in the middle of the drawing area and sets the scale, zoom
  // and distance at which it fits (MainForm::ApplyFit), then draws once if
  // anything changed.
  void FitClick();
  // View › "Fit each mesh" toggled (`on`: checked): every mesh selection
  // frames the mesh (the scale and the distance) before it draws; turning it
  // on frames the mesh shown now.
  void FitEachMeshClick(bool on);
  // File › "Next level" (direction 1) and "Previous level" (-1): opens the
  // file of the same folder next in name order whose first four bytes are a
  // known version, as File/Open opens it. From the last file opened or tried.
  // A level that fails to open is passed over to the one after it; the status
  // bar names what was passed over, and says so when the folder has no
  // further level.
  void OpenNeighbourLevel(int direction);
  // File › "Recent levels": opens entry `index` of the list as File/Open
  // does. A file that is no longer there is removed from the list and raises
  // the file error saying so.
  void OpenRecentLevel(int index);
  // Help › "About Facetwell": the program, its version, the libraries it
  // uses with their licences and where the objects' names come from, with
  // the object catalogue's notice behind the box's details.
  void AboutClick();
  // View › "Browser" (F3): opens the browser of every mesh and object beside
  // the window, or brings it to the front.
  void BrowserClick();
  // Shows mesh `index` as choosing it from the mesh list does (the browser's
  // click); an error is shown in the message box. Nothing for an index the
  // list does not hold.
  void ChooseMesh(int index);
  // Shows entry `index` of the object list as choosing it there does.
  void ChooseObject(int index);
  // The browser, once View › "Browser" has opened it; null before.
  BrowserWindow* Browser() const { return browser_; }
  // View › "Textures" (F4): opens the window of the level's texture pages and
  // sprites, or brings it to the front; its choices show here.
  void ShowTextures();
  // The textures window, once opened; null before.
  TexturesWindow* Textures() const { return textures_; }

  // The animation bar. Animation `chosen` of the list: shown at its first
  // tick (a damaged one leaves the rest pose and raises its message).
  void AnimationListChange(int chosen);
  // Play/pause (Space): playing runs at 30 ticks a second from the tick shown.
  void PlayClick();
  // The frame slider moved to `tick`: that tick of the animation chosen.
  void FrameSliderChange(int tick);
  // "," (direction -1) and "." (1): one tick back within the animation, or on
  // as playing goes; both pause.
  void StepFrame(int direction);
  // "Loop this animation" toggled: playing stays on the animation chosen.
  void LoopClick(bool on);
  // The play timer's slot, given the time `elapsedMs` since playing started:
  // shows the tick due by then, skipping those a slow frame missed; an error
  // is shown in the message box.
  void AdvanceAnimation(int64_t elapsedMs);

  // FormControls.
  void ClearMeshList() override;
  void SetViewControlsEnabled(bool enabled) override;
  void ShowMeshDataSize(const std::string& caption) override;
  void ShowPointerCount(const std::string& caption) override;
  void AddMeshItems(std::span<const std::string> items) override;
  void SelectFirstMesh() override;
  void SetObjectItems(std::span<const std::string> items, const std::string& note) override;
  void RelabelObjectItems(size_t first, std::span<const std::string> labels) override;
  int SelectedObjectItem() const override;
  void ClearObjectSelection() override;
  void SelectMeshItem(int index) override;
  void SelectObjectItem(int index) override;
  void SetInfoLines(std::vector<std::string> lines) override;
  void SetCountLabel(int section, int32_t count) override;
  void ShowFileName(const std::string& caption) override;
  int SelectedMeshItem() const override;
  bool MeshListEnabled() const override;
  facetwell::ViewMode ViewMode() const override;
  int ScaleIndex() const override;
  int32_t AngleX() const override;
  int32_t AngleY() const override;
  int32_t AngleZ() const override;
  int32_t Distance() const override;
  int32_t Zoom() const override;
  void SetScaleIndexQuietly(int index) override;
  void SetDistanceQuietly(int32_t distance) override;
  void SetZoomQuietly(int32_t zoom) override;
  void SetAnglesQuietly(int32_t x, int32_t y, int32_t z) override;
  ShapeBounds Shape() const override;
  Canvas& Surface() override;

  // Selects `thing` of the level as the Level panel's click does: shows it
  // (MainForm::ShowThing), selects its entry in the Level panel and lists
  // its details in the Info panel. Raises what showing it raises.
  void SelectThing(const LevelThing& thing);
  // Go › "Room..." (kind kRoom) and "Item..." (kItem): the list of the
  // level's rooms or items to choose from, then MainForm::GoTo the one
  // chosen, listed as SelectThing lists it. Nothing for a level without rooms.
  void GoClick(ThingKind kind);
  // Help › "Keys" (F1): the sheet of every key and mouse action.
  void KeysClick();

  // Pointing at the picture (pixels of the picture, from its top left).
  // Hovering: the status bar and a tooltip name what the picture shows at
  // `pixel` (MainForm::PickAt, looked up, not drawn again); the words shown,
  // "" over the background.
  QString PointAt(QPoint pixel);
  // A click: the thing at `pixel` is outlined in the picture, selected in
  // the Level panel and listed in the Info panel, the face pointed at first;
  // over the background the selection is cleared. The view stays.
  void PickClick(QPoint pixel);
  // A double-click or Enter: the view frames the thing selected by the last
  // click and flies to it (MainForm::GoTo). Nothing without a selection.
  void GoToSelection();

  // The lines of the info list, for tests and tools.
  QStringList InfoLines() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // A single file dropped on the window is opened as File/Open opens it.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The parts, each created and wired here. As members they go before the
  // widgets they hold, which QMainWindow tears down after: no slot of theirs
  // runs while those widgets are torn down.
  std::unique_ptr<MainMenus> menus_;
  std::unique_ptr<RecentLevels> recentLevels_;
  std::unique_ptr<ObjectChooser> objectChooser_;
  std::unique_ptr<AnimationBar> animationBar_;
  std::unique_ptr<ViewControls> viewControls_;
  std::unique_ptr<InfoPanel> infoPanel_;
  // The docks: the Level panel and the Info panel.
  std::unique_ptr<LevelPanel> levelPanel_;
  std::unique_ptr<InfoDock> infoDock_;
  // The logic's docks (Items, Triggers, Rooms, Lights, Cameras, Sounds),
  // filled from the level of LevelSerial `logicLevel_` once one is shown.
  std::unique_ptr<LogicPanels> logicPanels_;
  uint64_t logicLevel_ = 0;
  QLabel* pictureStatus = nullptr;           // the status bar's words on the picture
  QLabel* pointedStatus = nullptr;           // the status bar's words on what the pointer rests on
  std::optional<LevelThing> selectedThing_;  // what the last click selected
  bool panelsPlaced_ = false;                // a kept layout, or a large window, placed the panels
  QString levelTreeKey_;                     // what the Level panel's tree was made from
  std::optional<LevelThing> lastShown_;  // what the picture showed when the panels last followed
  QString lastWriteFolder_;              // where Save picture and Export last wrote
  void CreatePanels();
  void ConnectPanels();
  void ConnectPicking();
  // The logic panels (TForm1Logic.cpp): created before the layout kept is
  // restored, wired, filled when one is first shown for a level (reading its
  // logic then), emptied when another level opens.
  void CreateLogicPanels();
  void ConnectLogicPanels();
  void FillLogicPanels();
  void FollowLogicPanels();
  // A panel's row or link: an item or a room selected as a click in the
  // picture selects it (or flown to, with `fly`), a place flown to.
  void ChooseLogicTarget(const LogicTarget& target, bool fly);
  // The Items and Rooms panels choose the item or room selected elsewhere.
  void FollowInLogicPanels(const LevelThing& thing);
  // The picture outlines `thing` when it shows the scene holding it.
  void OutlineThing(const LevelThing& thing);
  // The panels and the status bar follow what a handler did.
  void UpdatePanels();
  // The settings keep the docks' layout.
  void KeepPanelLayout();
  // Selects `thing`'s entry in the Level panel and lists it in the Info panel.
  // `first`, when not empty, goes before its lines (the face a click hit).
  void ListSelected(const LevelThing& thing, const std::string& first = {});
  // The status bar names the files a write made (`what`: "Exported"...),
  // and the next save dialog starts in their folder.
  void ShowWritten(const QString& what, const std::vector<std::string>& files);
  // The client area: the control band above the drawing area, with a
  // splitter handle between them that lets the band, and the info list in
  // it, grow.
  QSplitter* splitter = nullptr;
  QWidget* controlBand = nullptr;
  QComboBox* ComboBox1 = nullptr;  // the mesh list
  DrawingArea* Shape1 = nullptr;
  // Where the keys go: the picture's keys reach it from the whole window.
  KeyboardRoute* keyboardRoute_ = nullptr;
  // Flying through the whole level: the movement keys held over the drawing
  // area, and the timer that moves the eye at the screen's pace while any is.
  QSet<int> flightKeys_;
  QTimer* flightTimer_ = nullptr;
  QElapsedTimer flightClock_;
  bool FlightKey(QKeyEvent* event);
  void FlightTick();

  // Runs a handler; shows our error, if it raises one, in the message box.
  template <class Handler>
  void Guard(Handler&& handler);
  void ShowError(const QString& message);
  // Save picture, Export and Fit are there once a mesh or an object is shown.
  void UpdateFileActions();
  // The browser takes the level a handler opened, if it opened one.
  void FollowInBrowser();
  // A name to offer in a save dialog: beside the level, after it and the mesh
  // or the object shown.
  QString SuggestedFileName(const QString& suffix) const;
  void CreateControls();
  // The animation bar follows what is shown: hidden and empty without
  // animations, else the chosen animation, its ticks and whether it plays.
  void UpdateAnimationControls();
  // The splitter, the control band and the drawing area's minimum size.
  void CreateClientArea();
  // The parts' signals, the mesh list's and the drawing area's, each to its
  // handler through the guard.
  void ConnectHandlers();
  void ConnectMenus();
  void ConnectViewControls();
  void ConnectAnimationBar();
  void ConnectDrawingArea();
  // The window's usual place and size, moved and shrunk to lie inside the screen.
  void PlaceOnScreen();
  // The window's usual caption, then the open file's name.
  void UpdateTitle(const QString& fileName);
  // Next and Previous level are there once a file was opened or tried.
  void UpdateLevelActions();
  // Opens `fileName` as the level on show and puts it first in the recent levels.
  void OpenLevelFile(const QString& fileName);
  // Where the open dialog starts: the folder of the level on show, else of
  // the newest recent level, else the home folder.
  QString OpenFolder() const;

  std::unique_ptr<Dialogs> ownDialogs_;
  Dialogs* dialogs_;
  QWidget* client_ = nullptr;
  QString levelCursor_;  // the file last opened or tried: where Next and Previous start
  BrowserWindow* browser_ = nullptr;    // owned as a child window
  TexturesWindow* textures_ = nullptr;  // View › "Textures" (F4), owned as a child window
  MainForm form_;
};

template <class Handler>
void TForm1::Guard(Handler&& handler) {
  try {
    handler();
  } catch (const RunError& error) {
    ShowError(QString::fromStdString(error.what()));
  } catch (const std::bad_alloc&) {
    ShowError(QStringLiteral("Out of memory: the viewer could not allocate the memory it needed"));
  } catch (const std::exception& error) {
    ShowError(QStringLiteral("Error: %1").arg(QString::fromStdString(error.what())));
  }
  UpdateFileActions();
  UpdateAnimationControls();
  FollowInBrowser();
  UpdatePanels();
}

}  // namespace facetwell
