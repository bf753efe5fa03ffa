// The browser: a window beside the main window with a grid of thumbnails of
// every mesh and every object of the open level, each captioned with what it
// is and its counts of vertices and faces. View › Browser (F3) opens it.
//
// The thumbnails are drawn by the main window's drawing routines in its
// current view mode, turned to a fixed three-quarter view and fitted to the
// cell. They are drawn only as cells come into sight (those in sight first,
// then a screen ahead), in batches of at most kBatchBudget milliseconds from
// the event loop, so the window keeps answering while a large level's
// thumbnails come in; thumbnails far from sight are let go when they hold
// more than kThumbnailBudget bytes. A mesh that fails to decode or draw shows
// its error in its cell.
//
// A click or Enter on a cell reports meshChosen or objectChosen, which the
// main window answers by showing that mesh or object as choosing it from the
// mesh list or the object list does. The browser follows each File/Open that
// succeeds (a failed one changes nothing); closing it changes nothing in the
// main window. It knows the main window only as a widget to stand beside and
// the MainForm whose level it shows.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "level/Objects.h"
#include "render/Canvas.h"
#include "render/ViewMode.h"

class QLabel;
class QLineEdit;
class QListView;
class QSlider;

namespace facetwell {

class BrowserFilterModel;
class BrowserModel;
class MainForm;
class PictureCanvas;
class ThumbnailDelegate;
class ThumbnailRenderer;

class BrowserWindow : public QWidget {
  Q_OBJECT

 public:
  // The longest a batch of thumbnails goes on drawing before it lets the
  // event loop run (one thumbnail more may finish after it).
  static constexpr int kBatchBudget = 16;                         // milliseconds
  static constexpr int64_t kThumbnailBudget = int64_t{64} << 20;  // bytes
  // The thumbnail sizes the slider (and Ctrl+wheel) offer.
  static constexpr int kSmallest = 48;
  static constexpr int kLargest = 256;
  static constexpr int kStep = 16;
  static constexpr int kDefaultSize = 128;

  // A window of its own beside `beside`, owned by it and closed with it,
  // showing the level of `form`, its thumbnails drawn in `viewMode`.
  BrowserWindow(QWidget& beside, MainForm& form, ViewMode viewMode);
  ~BrowserWindow() override;

  // Shows the browser beside the main window (to its right where the screen
  // has room, else to its left) the first time, raised and active.
  void ShowBeside();
  // Takes the main window's level when File/Open showed another since the
  // last call: its cells anew, nothing drawn. Cheap when nothing changed;
  // while the browser is hidden it waits until it is shown.
  void FollowLevel();

  // The controls: the filter box, the thumbnail size and its label, the
  // grid, and the line that counts the cells and tells what could not be read.
  QLineEdit* Filter = nullptr;
  QSlider* SizeSlider = nullptr;
  QLabel* SizeLabel = nullptr;
  QListView* Grid = nullptr;
  QLabel* Status = nullptr;

  // The grid's model before the filter (one row per cell).
  [[nodiscard]] const BrowserModel& Cells() const { return *model_; }
  // Whether cells in sight or a screen ahead wait for their thumbnails.
  [[nodiscard]] bool Pending() const;
  // The longest batch so far, in nanoseconds, and its count; for measuring.
  [[nodiscard]] int64_t LongestBatch() const { return longestBatch_; }
  [[nodiscard]] int Batches() const { return batches_; }
  void ResetBatchRecord() {
    longestBatch_ = 0;
    batches_ = 0;
  }

 public slots:
  // The main window's view mode changed: the thumbnails are drawn again in it.
  void SetViewMode(ViewMode viewMode);

 signals:
  // A click or Enter on the cell of mesh `index` of the level's mesh list.
  void meshChosen(int index);
  // A click or Enter on the cell of entry `object` of the level's object list.
  void objectChosen(int object);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void CreateControls();
  // The thumbnails' size, the main window's view mode and the screen's
  // pixel ratio: when one changes, every thumbnail is drawn again.
  void Restyle();
  void ScheduleBatch();
  void DrawBatch();
  // The rows of the model whose cells are in sight, then those a screen
  // below and above, in that order.
  [[nodiscard]] std::vector<int> WantedRows() const;
  void DrawCell(int row);
  // Lets thumbnails go, other than those of `wanted`, while they hold too much.
  void LetGo(const std::vector<int>& wanted);
  void Choose(const QModelIndex& index);
  void UpdateStatus();

  QWidget& beside_;
  MainForm& form_;
  ViewMode wantedViewMode_;  // the main window's view mode
  BrowserModel* model_ = nullptr;
  BrowserFilterModel* filter_ = nullptr;
  ThumbnailDelegate* delegate_ = nullptr;
  QTimer batchTimer_;
  bool placed_ = false;

  // The level followed: the main form's level serial (none yet: the largest value).
  uint64_t serial_ = UINT64_MAX;
  LevelObjects objects_;
  int32_t rooms_ = 0;  // the room cells: the rooms the main window listed
  QString objectsError_;
  std::unique_ptr<ThumbnailRenderer> renderer_;
  std::unique_ptr<PictureCanvas> canvas_;
  ShapeBounds cellBounds_;
  ViewMode viewMode_ = ViewMode::kThreeSides;
  qreal ratio_ = 1.0;

  int wheelEighths_ = 0;  // Ctrl+wheel turned short of a notch

  int64_t longestBatch_ = 0;
  int batches_ = 0;
};

}  // namespace facetwell
