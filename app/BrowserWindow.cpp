/*
 * Runs the browser: it follows the form's level, finds the cells wanted on screen and draws them a
 * few at a time. FollowLevel fills the model and makes the renderer, without which no batch is
 * scheduled, and Restyle settles size, view mode and pixel ratio. Changes of these, scrolling,
 * filtering and resizing end in ScheduleBatch, whose timer runs DrawBatch from the event loop. The
 * model's drawn flag ties it together: forgetting a thumbnail clears the flag, and the next batch
 * that wants the row draws it again.
 */
#include "app/BrowserWindow.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <new>

#include "app/BrowserGrid.h"
#include "paint/PictureCanvas.h"
#include "viewer/BrowserCells.h"
#include "viewer/MainForm.h"
#include "viewer/Thumbnails.h"

namespace facetwell {

namespace {

constexpr QSize kStartSize(640, 560);
constexpr int kGap = 8;  // between the main window and the browser

}  // namespace

// The canvas gets a function instead of fixed bounds, so it can ask for cellBounds_ as Restyle
// last set them. CreateControls ends in Restyle, which uses canvas_, so the canvas has to be made
// in the initialiser list.
BrowserWindow::BrowserWindow(QWidget& beside, MainForm& form, ViewMode viewMode)
    : QWidget(&beside, Qt::Window),
      beside_(beside),
      form_(form),
      wantedViewMode_(viewMode),
      canvas_(std::make_unique<PictureCanvas>([this] { return cellBounds_; })) {
  setWindowTitle(QStringLiteral("Browser"));
  CreateControls();
  // Each batch is asked for singly, so an idle browser has no timer running.
  batchTimer_.setSingleShot(true);
  connect(&batchTimer_, &QTimer::timeout, this, [this] { DrawBatch(); });
  resize(kStartSize);
}

// The child widgets are deleted by QWidget's destructor, after this class's own members are gone.
// A signal sent at that point would run one of the lambdas on dead members.
BrowserWindow::~BrowserWindow() {
  // The grid's signals must not reach a half-destroyed browser.
  for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

void BrowserWindow::CreateControls() {
  Filter = new QLineEdit(this);
  Filter->setPlaceholderText(QStringLiteral("Filter: 42, mesh 10-20, model 7, static, wolf"));
  Filter->setToolTip(
      QStringLiteral("Numbers (a mesh's number or an object's ID), ranges such as 10-20, kinds "
                     "(mesh, model, static, room) and objects' names; a kind followed by "
                     "numbers or a name narrows to those"));
  Filter->setClearButtonEnabled(true);
  SizeSlider = new QSlider(Qt::Horizontal, this);
  SizeSlider->setRange(kSmallest, kLargest);
  SizeSlider->setSingleStep(kStep);
  SizeSlider->setPageStep(2 * kStep);
  // Set before valueChanged is connected, because Restyle needs the grid and the delegate made
  // further down.
  SizeSlider->setValue(kDefaultSize);
  SizeSlider->setToolTip(QStringLiteral("Thumbnail size (Ctrl+wheel over the grid)"));
  SizeSlider->setMaximumWidth(160);
  SizeLabel = new QLabel(this);

  model_ = new BrowserModel(this);
  filter_ = new BrowserFilterModel(this);
  // The view sees only the filter, so an index from the grid must go through mapToSource before it
  // is used on model_.
  filter_->setSourceModel(model_);
  delegate_ = new ThumbnailDelegate(this);
  Grid = new QListView(this);
  Grid->setViewMode(QListView::IconMode);
  Grid->setMovement(QListView::Static);
  Grid->setResizeMode(QListView::Adjust);
  Grid->setUniformItemSizes(true);
  Grid->setWrapping(true);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  Grid->setItemDelegate(delegate_);
  Grid->setModel(filter_);
  Status = new QLabel(this);
  Status->setWordWrap(true);

  auto* bar = new QHBoxLayout;
  bar->addWidget(Filter, 1);
  bar->addWidget(SizeSlider);
  bar->addWidget(SizeLabel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(Grid, 1);
  layout->addWidget(Status);

  connect(Filter, &QLineEdit::textChanged, this, [this](const QString& text) {
    filter_->SetFilter(CellFilter(text.toStdString()));
    UpdateStatus();
    ScheduleBatch();
  });
  connect(SizeSlider, &QSlider::valueChanged, this, [this] { Restyle(); });
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(close, &QShortcut::activated, this, &QWidget::close);
  connect(Grid, &QListView::clicked, this, [this](const QModelIndex& index) { Choose(index); });
  connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ScheduleBatch(); });
  // Key presses arrive at the list view itself, wheel and resize events at its viewport, so both
  // are watched.
  Grid->installEventFilter(this);
  Grid->viewport()->installEventFilter(this);
  Restyle();
}

void BrowserWindow::ShowBeside() {
  // Placed only once; later showings leave the window where the user moved it.
  if (!placed_) {
    placed_ = true;
    const QRect main = beside_.frameGeometry();
    const QScreen* screen = beside_.screen();
    const QRect room =
        screen != nullptr ? screen->availableGeometry() : QRect(QPoint(), main.size());
    const QSize size(std::min(kStartSize.width(), room.width()),
                     std::min(std::max(kStartSize.height(), main.height()), room.height()));
    // QRect's right is the last column inside, hence the +1 here and below. A main window over
    // columns 900 to 1899 of a 1920 wide screen gives 1908; 640 more passes 1920, so the browser
    // goes left to 900 - 8 - 640 = 252.
    int left = main.right() + 1 + kGap;
    if (left + size.width() > room.right() + 1) left = main.left() - kGap - size.width();
    // With room on neither side it stands against the screen's right edge, over the main window.
    if (left < room.left()) left = room.right() + 1 - size.width();
    // The height was cut to the screen's above, which keeps the upper bound from falling below the
    // lower, as std::clamp requires.
    const int top = std::clamp(main.top(), room.top(), room.bottom() + 1 - size.height());
    resize(size);
    move(left, top);
  }
  show();
  raise();
  activateWindow();
}

void BrowserWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Catches up with a level opened while the browser was hidden, when FollowLevel returns at once.
  FollowLevel();
  Restyle();
  // Needed even if the two calls above find nothing changed, since hiding let the thumbnails go.
  ScheduleBatch();
}

void BrowserWindow::hideEvent(QHideEvent* event) {
  // Closed: nothing drawn is kept; the next showing draws what it shows.
  batchTimer_.stop();
  model_->ForgetAll();
  QWidget::hideEvent(event);
}

void BrowserWindow::FollowLevel() {
  if (!isVisible()) return;
  const uint64_t serial = form_.LevelSerial();
  // serial_ starts at the largest value, so the first call goes through even for serial 0, which
  // is treated as no level.
  if (serial == serial_) return;
  serial_ = serial;
  const LevelData& level = form_.state().level;
  // Emptied first, so that a failed read leaves no objects of the former level; the meshes are
  // still listed then and Status shows the error.
  objects_ = LevelObjects{};
  objectsError_.clear();
  int32_t meshes = 0;
  if (serial > 0) {
    // A count below zero gives no mesh cells, and one above kMeshPointerSlots is cut to it.
    meshes = std::clamp(level.MeshPointerCount, 0, kMeshPointerSlots);
    try {
      objects_ = ReadObjects(level);
    } catch (const RunError& error) {
      objectsError_ = QString::fromStdString(error.what());
    } catch (const std::bad_alloc&) {
      objectsError_ = QStringLiteral("Out of memory: the objects could not be held");
    }
  }
  renderer_ = std::make_unique<ThumbnailRenderer>(level, form_.state().textures);
  // The browser is one of the places that first needs the rooms: read now.
  rooms_ = 0;
  if (serial > 0 && level.roomCount > 0) {
    try {
      rooms_ = static_cast<int32_t>(form_.Rooms().rooms.size());
    } catch (const RunError&) {
      rooms_ = 0;  // the rooms' error is the object list's to show
    }
  }
  model_->Reset(BrowserCells(meshes, objects_, rooms_));
  setWindowTitle(serial > 0 ? QStringLiteral("Browser - %1")
                                  .arg(QFileInfo(QString::fromStdString(level.fileName)).fileName())
                            : QStringLiteral("Browser"));
  Grid->scrollToTop();
  // Comes after Reset and rooms_, because the mesh count is worked out from both.
  UpdateStatus();
  ScheduleBatch();
}

void BrowserWindow::SetViewMode(ViewMode viewMode) {
  wantedViewMode_ = viewMode;
  Restyle();
}

void BrowserWindow::Restyle() {
  const int size = SizeSlider->value();
  const ViewMode mode = wantedViewMode_;
  const qreal ratio = Grid->viewport()->devicePixelRatioF();
  SizeLabel->setText(QStringLiteral("%1 px").arg(size));
  // The first three can match their starting values before the grid was ever laid out. The bounds'
  // width is set only below, so it tells whether that has been done for this size.
  if (size == delegate_->ThumbnailSize() && mode == viewMode_ && ratio == ratio_ &&
      cellBounds_.width == size) {
    return;
  }
  // CellSize reads the delegate's size, so this goes before setGridSize.
  delegate_->SetThumbnailSize(size);
  Grid->setGridSize(delegate_->CellSize(Grid->fontMetrics()));
  viewMode_ = mode;
  ratio_ = ratio;
  cellBounds_ = {0, 0, size, size};
  canvas_->SetDevicePixelRatio(ratio);
  model_->ForgetAll();
  ScheduleBatch();
}

void BrowserWindow::ScheduleBatch() {
  // Starting the timer again while it waits only replaces the wait, so several requests in one
  // turn of the event loop make one batch.
  if (isVisible() && renderer_) batchTimer_.start(0);
}

std::vector<int> BrowserWindow::WantedRows() const {
  const QRect sight = Grid->viewport()->rect();
  // One viewport height more on either side: for 500 pixels the rows from -500 to 999 count.
  const QRect ahead = sight.adjusted(0, -sight.height(), 0, sight.height());
  std::vector<int> inSight;
  std::vector<int> below;
  std::vector<int> above;
  const int rows = filter_->rowCount();
  for (int row = 0; row < rows; ++row) {
    const QModelIndex index = filter_->index(row, 0);
    const QRect rect = Grid->visualRect(index);
    const int source = filter_->mapToSource(index).row();
    if (rect.intersects(sight)) {
      inSight.push_back(source);
    } else if (rect.intersects(ahead)) {
      (rect.top() > sight.bottom() ? below : above).push_back(source);
    }
  }
  inSight.insert(inSight.end(), below.begin(), below.end());
  // Rows above were gathered from the top down; taken in reverse, the one nearest to the sight is
  // drawn first.
  inSight.insert(inSight.end(), above.rbegin(), above.rend());
  return inSight;
}

bool BrowserWindow::Pending() const {
  if (!isVisible() || !renderer_) return false;
  const std::vector<int> wanted = WantedRows();
  // A cell whose drawing failed is marked drawn and so is not waited for.
  return std::any_of(wanted.begin(), wanted.end(), [&](int row) { return !model_->at(row).drawn; });
}

void BrowserWindow::DrawBatch() {
  // The ratio can change when the window moves to another screen. This runs before the loop
  // because Restyle marks the cells as not drawn.
  if (Grid->viewport()->devicePixelRatioF() != ratio_) Restyle();
  QElapsedTimer clock;
  clock.start();
  const std::vector<int> wanted = WantedRows();
  bool more = false;
  for (const int row : wanted) {
    if (model_->at(row).drawn) continue;
    // Looked at between cells only: one begun at 15 ms is finished however long it takes, and the
    // rest wait for the next batch.
    if (clock.elapsed() >= kBatchBudget) {
      more = true;
      break;
    }
    DrawCell(row);
  }
  // Runs after drawing, so the bytes just added count, and the rows wanted now are spared.
  LetGo(wanted);
  longestBatch_ = std::max<int64_t>(longestBatch_, clock.nsecsElapsed());
  ++batches_;
  if (more) ScheduleBatch();
}

void BrowserWindow::DrawCell(int row) {
  const BrowserCell& cell = model_->at(row).cell;
  try {
    const std::optional<LevelRooms>& rooms = form_.state().rooms;
    if (cell.kind == CellKind::kRoom &&
        (!rooms || cell.number >= static_cast<int64_t>(rooms->rooms.size()))) {
      // The rooms are only looked up here, not read; a room cell without its room gets an error
      // rather than an index past the end.
      model_->SetFailed(row, QStringLiteral("Error"), QStringLiteral("the room is not read"));
      return;
    }
    const ThumbnailFacts facts =
        cell.kind == CellKind::kMesh
            ? renderer_->DrawMesh(static_cast<int>(cell.number), viewMode_, cellBounds_, *canvas_)
        : cell.kind == CellKind::kRoom
            ? renderer_->DrawRoom(*rooms, rooms->rooms[static_cast<size_t>(cell.number)], viewMode_,
                                  cellBounds_, *canvas_)
            : renderer_->DrawObject(objects_, objects_.list[static_cast<size_t>(cell.object)],
                                    viewMode_, cellBounds_, *canvas_);
    // All cells share the one canvas, so the picture must be taken before the next cell is drawn.
    model_->SetDrawn(row, canvas_->Picture(), facts);
  } catch (const std::bad_alloc&) {
    // This handler has to come before the general one, which would take bad_alloc as well, since
    // it derives from std::exception.
    model_->SetFailed(row, QStringLiteral("Out of memory"),
                      QStringLiteral("the thumbnail could not be drawn"));
  } catch (const std::exception& error) {
    // Nothing may be thrown on into Qt's event loop, which called this through the timer; the
    // error ends in the cell and the batch goes on.
    model_->SetFailed(row, QStringLiteral("Error"), QString::fromStdString(error.what()));
  }
}

void BrowserWindow::LetGo(const std::vector<int>& wanted) {
  if (model_->ThumbnailBytes() <= kThumbnailBudget) return;
  std::vector<bool> keep(static_cast<size_t>(model_->rowCount()), false);
  for (const int row : wanted) keep[static_cast<size_t>(row)] = true;
  // Goes from the first row and stops as soon as the sum fits. At four bytes a pixel a 256 pixel
  // thumbnail takes 256 KiB, so 256 of them fit in 64 MiB. Wanted rows stay even if they exceed
  // the budget alone.
  for (int row = 0; row < model_->rowCount() && model_->ThumbnailBytes() > kThumbnailBudget;
       ++row) {
    if (!keep[static_cast<size_t>(row)]) model_->Forget(row);
  }
}

void BrowserWindow::Choose(const QModelIndex& index) {
  if (!index.isValid()) return;
  const BrowserCell& cell = model_->at(filter_->mapToSource(index).row()).cell;
  if (cell.kind == CellKind::kMesh) {
    emit meshChosen(static_cast<int>(cell.number));
  } else {
    // Cells of every kind but meshes, rooms included, are reported by their entry in the object
    // list.
    emit objectChosen(cell.object);
  }
}

void BrowserWindow::UpdateStatus() {
  const int objects = static_cast<int>(objects_.list.size());
  // Found by subtraction, which relies on one cell for each object and room: 500 rows with 120
  // objects and 10 rooms leave 370 meshes.
  const int meshes = model_->rowCount() - objects - rooms_;
  QString text = serial_ == 0 || serial_ == UINT64_MAX
                     ? QStringLiteral("No level is open.")
                     : QStringLiteral("%1 meshes, %2 objects").arg(meshes).arg(objects);
  if (!Filter->text().trimmed().isEmpty()) {
    text += QStringLiteral("; %1 shown").arg(filter_->rowCount());
  }
  if (!objectsError_.isEmpty())
    text += QStringLiteral("\nThe objects cannot be listed: ") + objectsError_;
  Status->setText(text);
}

bool BrowserWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Choose(Grid->currentIndex());
      // Handled here, so the view does not act on the key as well.
      return true;
    }
  }
  if (watched == Grid->viewport()) {
    // A larger viewport may bring new cells into sight. The event itself goes on to the view.
    if (event->type() == QEvent::Resize) ScheduleBatch();
    if (event->type() == QEvent::Wheel) {
      const auto* wheel = static_cast<const QWheelEvent*>(event);
      if (wheel->modifiers() & Qt::ControlModifier) {
        // A notch is 120 eighths of a degree: one step of the size per notch.
        wheelEighths_ += wheel->angleDelta().y();
        // Division drops the remainder, which is kept for the next event. Three turns of 80 add up
        // to 80, 160 and 120, giving 0, 1 and 1 notches with 80, 40 and 0 left over; turning back
        // works alike with negative numbers.
        const int notches = wheelEighths_ / 120;
        wheelEighths_ -= notches * 120;
        // The slider clamps the value to its range, and a changed value reaches Restyle through
        // valueChanged.
        SizeSlider->setValue(SizeSlider->value() + notches * kStep);
        // Taking the event keeps the grid from scrolling while the size changes.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace facetwell
