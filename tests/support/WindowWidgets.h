// The main window's widgets for tests and benchmarks, which drive the real
// controls: TForm1 keeps its widgets to itself and lets this one type see
// them. form.ComboBox1 is the mesh list of `form`.
#pragma once

#include <memory>

#include "app/TForm1.h"

namespace facetwell {

struct TForm1::TestAccess {
  explicit TestAccess(const TForm1& form)
      : me1(form.me1),
        me1p1(form.me1p1),
        me1p2(form.me1p2),
        savePictureAction(form.savePictureAction),
        exportAction(form.exportAction),
        nextLevelAction(form.nextLevelAction),
        previousLevelAction(form.previousLevelAction),
        viewMenu(form.viewMenu),
        fitAction(form.fitAction),
        fitEachMeshAction(form.fitEachMeshAction),
        browserAction(form.browserAction),
        recentMenu(form.recentMenu),
        aboutAction(form.aboutAction),
        splitter(form.splitter),
        label1(form.label1),
        label2(form.label2),
        Label3(form.Label3),
        Label4(form.Label4),
        Label5(form.Label5),
        Label6(form.Label6),
        Label7(form.Label7),
        Label8(form.Label8),
        Label9(form.Label9),
        infoGrip(form.infoGrip),
        ComboBox1(form.ComboBox1),
        ComboBox2(form.ComboBox2),
        ComboBox3(form.ComboBox3),
        objectList(form.objectList),
        ListBox2(form.ListBox2),
        Shape1(form.Shape1),
        SpinEdit1(form.SpinEdit1),
        SpinEdit2(form.SpinEdit2),
        SpinEdit3(form.SpinEdit3),
        SpinEdit4(form.SpinEdit4),
        zoomField(form.zoomField),
        Button1(form.Button1),
        fitButton(form.fitButton),
        animationBar(form.animationBar),
        animationList(form.animationList),
        playAction(form.playAction),
        stepBackAction(form.stepBackAction),
        stepForwardAction(form.stepForwardAction),
        frameSlider(form.frameSlider),
        frameLabel(form.frameLabel),
        loopBox(form.loopBox),
        playTimer(form.playTimer) {}

  // The File menu: "Open", "Exit", "Save picture...", "Export...", "Next
  // level", "Previous level"; the View menu: "Fit", "Fit each mesh", "Browser".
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
  QAction* const browserAction;
  QMenu* const recentMenu;     // File › "Recent levels"
  QAction* const aboutAction;  // Help › "About Facetwell"
  QSplitter* const splitter;
  // The mesh data size, the pointer count, the file's name and the six counts.
  QLabel* const label1;
  QLabel* const label2;
  QLabel* const Label3;
  QLabel* const Label4;
  QLabel* const Label5;
  QLabel* const Label6;
  QLabel* const Label7;
  QLabel* const Label8;
  QLabel* const Label9;
  ColumnGrip* const infoGrip;  // widens the info list
  // The mesh list, the scale box, the view-mode box and the object list.
  QComboBox* const ComboBox1;
  QComboBox* const ComboBox2;
  QComboBox* const ComboBox3;
  QComboBox* const objectList;
  QListView* const ListBox2;  // the info list
  DrawingArea* const Shape1;
  // The angles about x, y and z and the distance; "0,0,0"; "Fit".
  SpinEdit* const SpinEdit1;
  SpinEdit* const SpinEdit2;
  SpinEdit* const SpinEdit3;
  SpinEdit* const SpinEdit4;
  SpinEdit* const zoomField;
  QPushButton* const Button1;
  QToolButton* const fitButton;
  // The animation controls: their tool bar, the list, "Play"/"Pause"
  // (Space), "<" (,) and ">" (.), the frame slider and its "frame T", "Loop
  // this animation", and the timer that plays.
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

inline TForm1::TestAccess Ui(const TForm1& form) { return TForm1::TestAccess(form); }
inline TForm1::TestAccess Ui(const std::unique_ptr<TForm1>& form) { return Ui(*form); }

}  // namespace facetwell
