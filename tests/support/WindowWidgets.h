// The main window's widgets for tests and benchmarks, which drive the real
// controls: TForm1 and its parts keep their widgets to themselves and let
// these types see them. Ui(form).ComboBox1 is the mesh list of `form`, and
// Ui(form).ComboBox2 its scale box, whichever part holds it.
#pragma once

#include <memory>

#include "app/AnimationBar.h"
#include "app/ControlBand.h"
#include "app/InfoDock.h"
#include "app/InfoPanel.h"
#include "app/LevelPanel.h"
#include "app/LogicPanels.h"
#include "app/MainMenus.h"
#include "app/ObjectChooser.h"
#include "app/SectorMapView.h"
#include "app/SpinEdit.h"
#include "app/TForm1.h"
#include "app/ViewControls.h"

namespace facetwell {

// The File menu: "Open", "Exit", "Save picture...", "Export...", "Next
// level", "Previous level", "Recent levels"; the View menu: "Fit", "Fit each
// mesh", "Browser"; Help › "About Facetwell"; the tool bar's "Fit".
struct MainMenus::TestAccess {
  explicit TestAccess(const MainMenus& menus)
      : me1(menus.me1),
        me1p1(menus.me1p1),
        me1p2(menus.me1p2),
        savePictureAction(menus.savePictureAction),
        exportAction(menus.exportAction),
        nextLevelAction(menus.nextLevelAction),
        previousLevelAction(menus.previousLevelAction),
        viewMenu(menus.viewMenu),
        fitAction(menus.fitAction),
        fitEachMeshAction(menus.fitEachMeshAction),
        alternateRoomsAction(menus.alternateRoomsAction),
        browserAction(menus.browserAction),
        recentMenu(menus.recentMenu),
        aboutAction(menus.aboutAction),
        fitButton(menus.fitButton) {}

  QMenu* const me1;
  QAction* const me1p1;
  QAction* const me1p2;
  QAction* const savePictureAction;
  QAction* const exportAction;
  QAction* const nextLevelAction;
  QAction* const previousLevelAction;
  QMenu* const viewMenu;
  QAction* const fitAction;
  QAction* const fitEachMeshAction;
  QAction* const alternateRoomsAction;  // View › "Alternate rooms"
  QAction* const browserAction;
  QMenu* const recentMenu;     // File › "Recent levels"
  QAction* const aboutAction;  // Help › "About Facetwell"
  QToolButton* const fitButton;
};

// The file's name, the mesh data size, the pointer count, the six counts,
// the info list and the grip that widens it.
struct InfoPanel::TestAccess {
  explicit TestAccess(const InfoPanel& panel)
      : label1(panel.label1),
        label2(panel.label2),
        Label3(panel.Label3),
        Label4(panel.Label4),
        Label5(panel.Label5),
        Label6(panel.Label6),
        Label7(panel.Label7),
        Label8(panel.Label8),
        Label9(panel.Label9),
        infoGrip(panel.infoGrip),
        ListBox2(panel.ListBox2) {}

  QLabel* const label1;
  QLabel* const label2;
  QLabel* const Label3;
  QLabel* const Label4;
  QLabel* const Label5;
  QLabel* const Label6;
  QLabel* const Label7;
  QLabel* const Label8;
  QLabel* const Label9;
  ColumnGrip* const infoGrip;
  QListView* const ListBox2;
};

// The scale box, the view-mode box, the angles about x, y and z, the
// distance, the zoom and "0,0,0".
struct ViewControls::TestAccess {
  explicit TestAccess(const ViewControls& controls)
      : ComboBox2(controls.ComboBox2),
        ComboBox3(controls.ComboBox3),
        SpinEdit1(controls.SpinEdit1),
        SpinEdit2(controls.SpinEdit2),
        SpinEdit3(controls.SpinEdit3),
        SpinEdit4(controls.SpinEdit4),
        zoomField(controls.zoomField),
        Button1(controls.Button1) {}

  QComboBox* const ComboBox2;
  QComboBox* const ComboBox3;
  SpinEdit* const SpinEdit1;
  SpinEdit* const SpinEdit2;
  SpinEdit* const SpinEdit3;
  SpinEdit* const SpinEdit4;
  SpinEdit* const zoomField;
  QPushButton* const Button1;
};

struct ObjectChooser::TestAccess {
  explicit TestAccess(const ObjectChooser& chooser) : objectList(chooser.objectList) {}

  QComboBox* const objectList;
};

// The Level panel: its dock, search box and tree.
struct LevelPanel::TestAccess {
  explicit TestAccess(const LevelPanel& panel)
      : levelDock(panel.levelDock), levelSearch(panel.levelSearch), levelTree(panel.levelTree) {}

  QDockWidget* const levelDock;
  QLineEdit* const levelSearch;
  QTreeWidget* const levelTree;
};

// The Info panel: its dock, the thing selected, the named counts, the
// level's counts and the info list.
struct InfoDock::TestAccess {
  explicit TestAccess(const InfoDock& dock)
      : infoDock(dock.infoDock),
        selectedDetails(dock.selectedDetails),
        shownCounts(dock.shownCounts),
        levelCounts(dock.levelCounts),
        infoList(dock.infoList) {}

  QDockWidget* const infoDock;
  QListWidget* const selectedDetails;
  QLabel* const shownCounts;
  QLabel* const levelCounts;
  QListView* const infoList;
};

// The logic panels: each dock with its filters, lists and links.
struct LogicPanels::TestAccess {
  explicit TestAccess(const LogicPanels& panels)
      : itemsDock(panels.itemsDock),
        itemRoomFilter(panels.itemRoomFilter),
        itemNameFilter(panels.itemNameFilter),
        itemKindFilter(panels.itemKindFilter),
        itemList(panels.itemList),
        itemDetails(panels.itemDetails),
        triggersDock(panels.triggersDock),
        triggerRoomFilter(panels.triggerRoomFilter),
        triggerTypeFilter(panels.triggerTypeFilter),
        triggerList(panels.triggerList),
        triggerActions(panels.triggerActions),
        roomsDock(panels.roomsDock),
        roomList(panels.roomList),
        roomDetails(panels.roomDetails),
        sectorMap(panels.sectorMap),
        sectorLegend(panels.sectorLegend),
        sectorDetails(panels.sectorDetails),
        lightsDock(panels.lightsDock),
        lightList(panels.lightList),
        camerasDock(panels.camerasDock),
        cameraList(panels.cameraList),
        soundsDock(panels.soundsDock),
        soundList(panels.soundList) {}

  QDockWidget* const itemsDock;
  QComboBox* const itemRoomFilter;
  QLineEdit* const itemNameFilter;
  QComboBox* const itemKindFilter;
  QListWidget* const itemList;
  QListWidget* const itemDetails;
  QDockWidget* const triggersDock;
  QComboBox* const triggerRoomFilter;
  QComboBox* const triggerTypeFilter;
  QListWidget* const triggerList;
  QListWidget* const triggerActions;
  QDockWidget* const roomsDock;
  QListWidget* const roomList;
  QListWidget* const roomDetails;
  SectorMapView* const sectorMap;
  QLabel* const sectorLegend;
  QListWidget* const sectorDetails;
  QDockWidget* const lightsDock;
  QListWidget* const lightList;
  QDockWidget* const camerasDock;
  QListWidget* const cameraList;
  QDockWidget* const soundsDock;
  QListWidget* const soundList;
};

// The animation bar, the list, "Play"/"Pause" (Space), "<" (,) and ">" (.),
// the frame slider and its "frame T", "Loop this animation", and the timer
// that plays.
struct AnimationBar::TestAccess {
  explicit TestAccess(const AnimationBar& bar)
      : animationBar(bar.animationBar),
        animationList(bar.animationList),
        playAction(bar.playAction),
        stepBackAction(bar.stepBackAction),
        stepForwardAction(bar.stepForwardAction),
        frameSlider(bar.frameSlider),
        frameLabel(bar.frameLabel),
        loopBox(bar.loopBox),
        playTimer(bar.playTimer) {}

  QToolBar* const animationBar;
  QComboBox* const animationList;
  QAction* const playAction;
  QAction* const stepBackAction;
  QAction* const stepForwardAction;
  QSlider* const frameSlider;
  QLabel* const frameLabel;
  QCheckBox* const loopBox;
  QTimer* const playTimer;
};

// Every widget of the window, by its name, from the window and its parts.
struct TForm1::TestAccess : MainMenus::TestAccess,
                            InfoPanel::TestAccess,
                            ViewControls::TestAccess,
                            ObjectChooser::TestAccess,
                            AnimationBar::TestAccess,
                            LevelPanel::TestAccess,
                            InfoDock::TestAccess,
                            LogicPanels::TestAccess {
  explicit TestAccess(const TForm1& form)
      : MainMenus::TestAccess(*form.menus_),
        InfoPanel::TestAccess(*form.infoPanel_),
        ViewControls::TestAccess(*form.viewControls_),
        ObjectChooser::TestAccess(*form.objectChooser_),
        AnimationBar::TestAccess(*form.animationBar_),
        LevelPanel::TestAccess(*form.levelPanel_),
        InfoDock::TestAccess(*form.infoDock_),
        LogicPanels::TestAccess(*form.logicPanels_),
        pictureStatus(form.pictureStatus),
        pointedStatus(form.pointedStatus),
        splitter(form.splitter),
        ComboBox1(form.ComboBox1),
        Shape1(form.Shape1) {}

  QLabel* const pictureStatus;  // the status bar's words on the picture
  QLabel* const pointedStatus;  // the status bar's words on what the pointer rests on
  QSplitter* const splitter;
  QComboBox* const ComboBox1;  // the mesh list
  DrawingArea* const Shape1;
};

inline TForm1::TestAccess Ui(const TForm1& form) { return TForm1::TestAccess(form); }
inline TForm1::TestAccess Ui(const std::unique_ptr<TForm1>& form) { return Ui(*form); }

}  // namespace facetwell
