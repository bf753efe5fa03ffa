// The control band's right-hand side: the info list (every value of the mesh
// selected, a line each) with the grip at its right edge that widens it, the
// captions of the file's name, the mesh data size and the pointer count, and
// the six counts (vertices, normals, rect1, tri1, rect2, tri2). They lie
// across the band's width: the counts stay whole and the captions give way
// first, showing what their width holds with the whole text as tooltip.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

class QAbstractItemModel;
class QLabel;
class QListView;
class QWidget;

namespace facetwell {

class CaptionLabel;
class ColumnGrip;

class InfoPanel : public QObject {
  Q_OBJECT

 public:
  // The list, the grip, the captions and the counts in `band`.
  explicit InfoPanel(QWidget* band);

  void SetFileName(const QString& caption);
  QString FileName() const;
  void SetMeshDataSize(const QString& caption);
  void SetPointerCount(const QString& caption);
  // Count `section` (0 vertices, 1 normals, 2 rect1, 3 tri1, 4 rect2, 5 tri2).
  void SetCount(int section, int32_t count);
  // The info list's lines, shown from the first.
  void SetLines(std::vector<std::string> lines);
  QStringList Lines() const;
  // The info list's lines, for another view of them (the Info panel's).
  QAbstractItemModel* LineSource() const;
  // The mesh data size and the pointer count are shown (`shown`) where they
  // apply: for a mesh or an object, not for a room or the whole level.
  void SetMeshCaptionsShown(bool shown);

  // The list starts at its usual place, or just right of `right` when the
  // controls left of it reach that far.
  void PlaceRightOf(int right);
  // The band's least width that keeps the counts whole.
  int NarrowestBand() const;
  // The list, its grip, the captions and the counts across the band's width.
  void LayOut();
  // Follows the band's size: the list as high as the band, then LayOut.
  void FitBand();
  // The info list's place in the tab order, after `previous`; gives the list.
  QWidget* SetTabOrderAfter(QWidget* previous);

  // The test kit's way to the widgets (tests/support/WindowWidgets.h).
  struct TestAccess;

 private:
  class LinesModel;

  void SetCaption(QLabel* label, const QString& caption);

  QWidget* band_;
  QListView* ListBox2 = nullptr;
  LinesModel* model_ = nullptr;
  ColumnGrip* infoGrip = nullptr;
  CaptionLabel* Label3 = nullptr;  // the file's name
  CaptionLabel* label1 = nullptr;  // the mesh data size
  CaptionLabel* label2 = nullptr;  // the pointer count
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  int infoWidth_ = 209;  // the info list's width as the grip left it
};

}  // namespace facetwell
