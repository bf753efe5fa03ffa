// The view controls of the control band: the view-mode box ("3 sides", "3D
// view", "3D textured"); in "3 sides" the scale box, whose typed text is
// committed by Enter or by leaving it; in the 3D modes the angles about x, y
// and z, the zoom, the distance and "0,0,0". Setting a value from code
// reports it unless the setter says "quietly"; the user's choices are
// reported by the signals.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <cstdint>

#include "render/ViewMode.h"

class QComboBox;
class QPushButton;
class QWidget;

namespace facetwell {

class SpinEdit;

class ViewControls : public QObject {
  Q_OBJECT

 public:
  // The controls in `band`, disabled, those of the 3D modes hidden; the
  // view-mode box as wide as its longest entry, "0,0,0" beside it.
  explicit ViewControls(QWidget* band);

  // The view-mode box's choice; kNone when nothing is chosen.
  facetwell::ViewMode Mode() const;
  // The scale box's selected index, 0 for "1:1", -1 for none.
  int ScaleIndex() const;
  int32_t AngleX() const;
  int32_t AngleY() const;
  int32_t AngleZ() const;
  int32_t Distance() const;
  int32_t Zoom() const;  // in percent
  bool Enabled() const;
  // The band's x just right of the controls' first row.
  int Right() const;

  void SetEnabled(bool enabled);
  // "1:1" and "3 sides", as at the start.
  void ChooseFirstEntries();
  // The controls `mode` uses shown, the others hidden; nothing for kNone.
  void ShowControlsOf(facetwell::ViewMode mode);
  void SetScaleIndexQuietly(int index);
  void SetDistanceQuietly(int32_t distance);
  void SetZoomQuietly(int32_t zoom);
  void SetAnglesQuietly(int32_t x, int32_t y, int32_t z);
  // Turns about y by -movement.x() and about x by movement.y() degrees,
  // wrapped within 0 to 359; gives whether either changed.
  bool TurnQuietly(QPoint movement);
  // The distance, or the zoom, `steps` steps on within its range.
  void StepDistance(int steps);
  void StepZoom(int steps);
  // The scale `steps` entries on within the list; gives whether it changed.
  bool StepScale(int steps);
  // "0,0,0": the three angles set to 0, each change reported.
  void ResetAngles();
  // The controls' tab order, after `previous`.
  void SetTabOrderAfter(QWidget* previous);
  // The number fields: the angles, the distance and the zoom.
  QList<QWidget*> NumberFields() const;

  // The test kit's way to the widgets (tests/support/WindowWidgets.h).
  struct TestAccess;

 signals:
  void viewModeChosen();   // by the user
  void viewModeChanged();  // by the user or from code
  void scaleChosen();      // from the list, or typed and committed as another entry
  void angleXChanged();
  void angleYChanged();
  void angleZChanged();
  void distanceChanged();
  void zoomChanged();
  void resetChosen();  // "0,0,0"

 private:
  // Text typed into the scale box, once committed: the entry it names is
  // chosen; any other text gives way to the scale in use.
  void CommitScaleText();

  QComboBox* ComboBox3 = nullptr;  // the view mode
  QComboBox* ComboBox2 = nullptr;  // the scale
  SpinEdit* SpinEdit1 = nullptr;   // the angle about x
  SpinEdit* SpinEdit2 = nullptr;   // about y
  SpinEdit* SpinEdit3 = nullptr;   // about z
  SpinEdit* zoomField = nullptr;   // the 3D modes' zoom in percent, left of the distance
  SpinEdit* SpinEdit4 = nullptr;   // the distance
  QPushButton* Button1 = nullptr;  // "0,0,0"
};

}  // namespace facetwell
