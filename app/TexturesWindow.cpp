/*
 * Shows a level's texture pages with their pieces outlined, lists its sprites, and tells which
 * meshes and objects use a piece that is clicked. FollowLevel compares the form's level serial
 * with the one last read; on a difference ReadLevel refills the window's lists and hands them to
 * the sheet, and FollowShown then sets the filter of pieces. The sheet holds plain pointers to the
 * window's vectors, so after changing them the window calls the sheet's setters again to have it
 * repainted. Mouse signals bring piece indexes back to Point and Choose, and a chosen user leaves
 * the window as a signal.
 */
#include "app/TexturesWindow.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Errors.h"
#include "level/Textures.h"
#include "paint/PagePicture.h"
#include "viewer/MainForm.h"

namespace facetwell {

namespace {

constexpr QSize kStartSize(900, 640);
constexpr int kIconSide = 64;  // the largest side of a sprite frame in the list

}  // namespace

// ---- The sheet of pages -----------------------------------------------------

PageSheet::PageSheet(QWidget* parent) : QWidget(parent) {
  // Without tracking, move events would arrive only while a button is held, and pointing at a
  // piece would show nothing.
  setMouseTracking(true);
  Resize();
}

// The images are taken over, but the two outline lists are kept as pointers: they must outlive the
// sheet's use of them. The chosen piece is dropped because its index belonged to the old list.
void PageSheet::SetPages(std::vector<QImage> pages, const std::vector<PieceOutline>* pieces,
                         const std::vector<PieceOutline>* sprites) {
  pages_ = std::move(pages);
  pieces_ = pieces;
  sprites_ = sprites;
  chosen_ = -1;
  // A single page that no longer exists falls back to all pages: page 5 chosen and 3 pages given
  // makes it -1.
  if (single_ >= static_cast<int>(pages_.size())) single_ = -1;
  Resize();
  update();
}

void PageSheet::SetScale(int scale) {
  scale_ = std::clamp(scale, 1, 4);
  Resize();
  update();
}

void PageSheet::SetSinglePage(int page) {
  // An index out of range, such as the -1 sent for "All pages", means all pages side by side.
  single_ = page >= 0 && page < static_cast<int>(pages_.size()) ? page : -1;
  Resize();
  update();
}

// Null means no filter. The vector is not copied, so it has to stay alive until another pointer is
// set.
void PageSheet::SetShown(const std::vector<bool>* shown) {
  shown_ = shown;
  update();
}

void PageSheet::SetChosen(int piece) {
  chosen_ = piece;
  update();
}

// The place in the returned list is the slot on the sheet, the value is the page number. They
// differ when a single page is drawn: page 7 alone stands in slot 0.
std::vector<int> PageSheet::PagesDrawn() const {
  if (single_ >= 0) return {single_};
  std::vector<int> pages(pages_.size());
  for (size_t i = 0; i < pages.size(); ++i) pages[i] = static_cast<int>(i);
  return pages;
}

QPoint PageSheet::Origin(int slot) const { return {slot * (kPageSide * scale_ + kGap), 0}; }

void PageSheet::Resize() {
  const auto count = static_cast<int>(PagesDrawn().size());
  const int side = kPageSide * scale_;
  // Three pages take three sides and two gaps. With no pages the width would be 0, so it is held
  // at 1; the height stays that of one page.
  setFixedSize(std::max(1, count * side + std::max(0, count - 1) * kGap), side);
}

QPoint PageSheet::PointOf(int page, double x, double y) const {
  const std::vector<int> drawn = PagesDrawn();
  const auto slot = std::find(drawn.begin(), drawn.end(), page);
  // A page that is not drawn has no point on the sheet; callers get (-1, -1).
  if (slot == drawn.end()) return {-1, -1};
  return Origin(static_cast<int>(slot - drawn.begin())) +
         QPoint(static_cast<int>(x * scale_), static_cast<int>(y * scale_));
}

// Turns a widget point into a page and texel coordinates, the way back from PointOf. Half a pixel
// is added to measure at the pixel's centre: at scale 4, pixel 5 gives 5.5 / 4 = 1.375, inside
// texel 1. A point in the gap between two pages belongs to neither and gets a default Spot.
PageSheet::Spot PageSheet::SpotAt(QPoint point) const {
  const std::vector<int> drawn = PagesDrawn();
  const int side = kPageSide * scale_;
  for (size_t slot = 0; slot < drawn.size(); ++slot) {
    const QPoint origin = Origin(static_cast<int>(slot));
    if (QRect(origin, QSize(side, side)).contains(point)) {
      return {drawn[slot], (point.x() - origin.x() + 0.5) / scale_,
              (point.y() - origin.y() + 0.5) / scale_};
    }
  }
  return {};
}

int PageSheet::PieceAt(QPoint point) const {
  const Spot spot = SpotAt(point);
  if (spot.page < 0 || pieces_ == nullptr) return -1;
  // Qualified because the member of the same name hides the free function. It gets the same filter
  // as the drawing of the outlines.
  return facetwell::PieceAt(*pieces_, spot.page, spot.x, spot.y, shown_);
}

void PageSheet::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  const std::vector<int> drawn = PagesDrawn();
  const int side = kPageSide * scale_;
  for (size_t slot = 0; slot < drawn.size(); ++slot) {
    const int page = drawn[slot];
    const QRect target(Origin(static_cast<int>(slot)), QSize(side, side));
    // See-through texels show the grey beneath.
    painter.fillRect(target, QColor(96, 96, 96));
    const QImage& image = pages_[static_cast<size_t>(page)];
    if (image.isNull()) {
      painter.setPen(Qt::red);
      painter.drawText(target, Qt::AlignCenter, tr("Page %1 could not be read").arg(page));
      continue;
    }
    painter.drawImage(target, image);
    // Sprite outlines are left out while a filter is set, as its flags are for the object pieces.
    // Those are drawn afterwards and so lie on top.
    if (sprites_ != nullptr && shown_ == nullptr) {
      DrawOutlines(painter, *sprites_, page, scale_, target.topLeft());
    }
    if (pieces_ != nullptr) {
      DrawOutlines(painter, *pieces_, page, scale_, target.topLeft(), shown_, chosen_);
    }
  }
}

void PageSheet::mouseMoveEvent(QMouseEvent* event) {
  // Sent on each move, with -1 when no piece lies under the pointer, so that the receiver can
  // clear its text.
  emit pointed(PieceAt(event->position().toPoint()));
}

void PageSheet::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked(PieceAt(event->position().toPoint()));
}

// ---- The window -------------------------------------------------------------

TexturesWindow::TexturesWindow(const MainForm& form, Guarded guard, QWidget* parent)
    : QWidget(parent, Qt::Window), form_(form), guard_(std::move(guard)) {
  setWindowTitle(QStringLiteral("Textures"));
  CreateControls();
  resize(kStartSize);
}

void TexturesWindow::CreateControls() {
  auto* menuBar = new QMenuBar(this);
  QMenu* view = menuBar->addMenu(QStringLiteral("&View"));
  ShownPiecesOnly = view->addAction(QStringLiteral("Pieces of what is shown"));
  ShownPiecesOnly->setCheckable(true);
  ShownPiecesOnly->setChecked(false);

  PageChoice = new QComboBox(this);
  PageChoice->addItem(QStringLiteral("All pages"));
  PageChoice->setToolTip(QStringLiteral("Every page side by side, or one page"));
  ScaleChoice = new QComboBox(this);
  ScaleChoice->addItems({QStringLiteral("1:1"), QStringLiteral("2:1"), QStringLiteral("4:1")});
  ScaleChoice->setToolTip(QStringLiteral("Screen pixels per texel"));

  // Made without a parent: the scroll area takes ownership in setWidget.
  Sheet = new PageSheet;
  PageArea = new QScrollArea(this);
  PageArea->setWidget(Sheet);
  // The sheet sets its own fixed size from pages and scale; the area scrolls over it instead of
  // stretching it.
  PageArea->setWidgetResizable(false);
  Users = new QListWidget(this);
  Users->setToolTip(QStringLiteral("The meshes and objects whose faces use the piece clicked"));
  auto* pagesSplit = new QSplitter(Qt::Horizontal);
  pagesSplit->addWidget(PageArea);
  pagesSplit->addWidget(Users);
  // The pages take the room; the list of users keeps a narrow column.
  Users->setMinimumWidth(160);
  Users->setMaximumWidth(320);
  pagesSplit->setStretchFactor(0, 1);
  pagesSplit->setStretchFactor(1, 0);
  pagesSplit->setSizes({kStartSize.width() - 220, 200});

  Sprites = new QTreeWidget(this);
  Sprites->setHeaderHidden(true);
  Sprites->setIconSize(QSize(kIconSide, kIconSide));
  Tabs = new QTabWidget(this);
  Tabs->addTab(pagesSplit, QStringLiteral("Pages"));
  Tabs->addTab(Sprites, QStringLiteral("Sprites"));

  Status = new QLabel(this);
  Status->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("Show:"), this));
  bar->addWidget(PageChoice);
  bar->addWidget(new QLabel(QStringLiteral("Scale:"), this));
  bar->addWidget(ScaleChoice);
  bar->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBar);
  layout->addLayout(bar);
  layout->addWidget(Tabs, 1);
  layout->addWidget(Status);

  connect(ShownPiecesOnly, &QAction::toggled, this, [this] { FollowShown(); });
  // The first entry is "All pages", so index 0 becomes -1 and index 1 becomes page 0. ReadLevel
  // has to keep that first entry when it empties the list.
  connect(PageChoice, &QComboBox::activated, this,
          [this](int index) { Sheet->SetSinglePage(index - 1); });
  // The entries' order carries the scale: indexes 0, 1 and 2 give 1, 2 and 4. An entry added or
  // moved here must keep to these powers of two.
  connect(ScaleChoice, &QComboBox::activated, this,
          [this](int index) { Sheet->SetScale(1 << index); });
  connect(Sheet, &PageSheet::pointed, this, [this](int piece) { Point(piece); });
  // A click goes through the guard, because the first one in a level counts the uses over the
  // whole level; pointing looks up a line already at hand.
  connect(Sheet, &PageSheet::clicked, this,
          [this](int piece) { guard_([this, piece] { Choose(piece); }); });
  connect(Users, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ChooseUser(Users->row(item)); });
  connect(Users, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { ChooseUser(Users->row(item)); });
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(close, &QShortcut::activated, this, &QWidget::close);
}

void TexturesWindow::ShowRaised() {
  show();
  raise();
  activateWindow();
}

void TexturesWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Levels opened while the window was hidden were passed over by FollowLevel, so it catches up
  // here.
  FollowLevel();
}

void TexturesWindow::FollowLevel() {
  if (!isVisible()) return;
  const uint64_t serial = form_.LevelSerial();
  // The serial is stored even if the read then fails, so a damaged level is reported once and not
  // read again at the next call.
  if (serial != serial_) {
    // Set first: the guard's own following finds nothing new.
    serial_ = serial;
    guard_([this] { ReadLevel(); });
  }
  // Comes after the read, since the filter is sized by the new pieces_.
  FollowShown();
}

// Empties the window, then reads what it can. Problems are collected rather than thrown at once,
// so that one bad part does not hide the others; they are thrown at the very end, when the sheet
// and the sprite tree are already filled.
void TexturesWindow::ReadLevel() {
  pieces_.clear();
  spritePieces_.clear();
  sprites_ = {};
  pages_.clear();
  shown_.clear();
  usesCounted_ = false;
  uses_ = {};
  chosen_ = -1;
  Users->clear();
  Status->clear();
  // Gives the sheet the addresses of the two member lists, which stay the same while their
  // contents change below.
  Sheet->SetPages({}, &pieces_, &spritePieces_);
  while (PageChoice->count() > 1) PageChoice->removeItem(PageChoice->count() - 1);
  FillSprites();
  const LevelData& level = form_.state().level;
  // Nothing read, or a version not known: the window stays empty without a message.
  if (serial_ == 0 || !KnownVersion(level.version)) return;

  // The window's own cache: the main window's textured view keeps its own.
  LevelTextures textures;
  textures.LoadAllPages(level);
  std::vector<RunError> problems;
  // Without object textures there are no outlines, but the pages are still read and shown.
  if (const auto& problem = textures.ObjectTexturesProblem()) {
    problems.push_back(*problem);
  } else {
    pieces_ = ObjectPieces(textures.ObjectTextures(), level.version, level.pageCount);
  }
  for (int page = 0; page < level.pageCount; ++page) {
    const Texel* texels = textures.Page(page);
    if (texels == nullptr) {
      // The pages after one that cannot be read cannot be either: one message for them all.
      if (auto problem = textures.PageProblem(page)) problems.push_back(*problem);
      // Stopping at the first failure keeps an index in pages_ equal to its page number; the list
      // may be shorter than pageCount, which FillSprites checks before cutting an icon.
      break;
    }
    pages_.push_back(PageImage(texels));
    PageChoice->addItem(QStringLiteral("Page %1").arg(page));
  }
  // A failure in the sprites joins the other problems, so the pages read above still reach the
  // sheet.
  try {
    sprites_ = ReadSprites(level);
    spritePieces_ = SpritePieces(sprites_.textures, level.pageCount);
  } catch (const RunError& error) {
    problems.push_back(error);
  }
  // The sheet gets a copy, cheap because QImage shares its pixels; pages_ itself is still needed
  // for the sprite icons cut next.
  Sheet->SetPages(pages_, &pieces_, &spritePieces_);
  FillSprites();
  // Pieces of both lists that carry a problem are gathered first, so that they add one message
  // together instead of one apiece.
  std::vector<PieceOutline> marked;
  for (const auto* list : {&pieces_, &spritePieces_}) {
    std::copy_if(list->begin(), list->end(), std::back_inserter(marked),
                 [](const PieceOutline& piece) { return piece.problem.has_value(); });
  }
  if (auto problem = PiecesProblem(marked, level.fileName)) problems.push_back(*problem);
  // A lone problem is passed on as it is; several are joined with "; " into one RangeError that
  // names the level.
  if (problems.size() == 1) Raise(problems.front());
  if (!problems.empty()) {
    std::string message;
    for (const RunError& problem : problems)
      message += Cat(message.empty() ? "" : "; ", problem.what());
    throw RangeError(Cat("the textures of ", level.fileName, " show in part: ", message));
  }
}

// Builds the tree from sprites_, spritePieces_ and pages_, so it runs after all three are set.
// With sprites_ empty it just clears the tree.
void TexturesWindow::FillSprites() {
  Sprites->clear();
  for (const SpriteSequence& sequence : sprites_.sequences) {
    auto* item = new QTreeWidgetItem(Sprites);
    item->setText(
        0, QStringLiteral("sprite sequence %1: %2 frames").arg(sequence.id).arg(sequence.Frames()));
    if (const auto problem = SequenceProblem(sequence, sprites_.textures.size())) {
      item->setText(0, item->text(0) + QStringLiteral(" (") + QString::fromStdString(*problem) +
                           QStringLiteral(")"));
    }
    for (int frame = 0; frame < sequence.Frames(); ++frame) {
      const int index = sequence.offset + frame;
      // A sequence may point past the textures: with offset 10, 4 frames and 12 textures, frames 0
      // and 1 are listed and the rest left out.
      if (index < 0 || index >= static_cast<int>(sprites_.textures.size())) break;
      const SpriteTexture& sprite = sprites_.textures[static_cast<size_t>(index)];
      auto* child = new QTreeWidgetItem(item);
      QString text = QStringLiteral("frame %1: sprite texture %2, page %3, %4 × %5 texels")
                         .arg(frame)
                         .arg(index)
                         .arg(sprite.page)
                         .arg(sprite.Columns())
                         .arg(sprite.Rows());
      // Relies on spritePieces_ having an entry for each sprite texture, in the same order.
      const auto& outline = spritePieces_[static_cast<size_t>(index)];
      if (outline.problem) {
        text +=
            QStringLiteral(" (") + QString::fromStdString(*outline.problem) + QStringLiteral(")");
      } else if (sprite.page < pages_.size() && !pages_[sprite.page].isNull()) {
        const QImage cut =
            pages_[sprite.page].copy(sprite.x, sprite.y, sprite.Columns(), sprite.Rows());
        // Large frames are shrunk with their proportions kept, 128 × 32 to 64 × 16; small ones
        // keep their size and are not blown up.
        child->setIcon(
            0, QIcon(QPixmap::fromImage(cut.width() > kIconSide || cut.height() > kIconSide
                                            ? cut.scaled(kIconSide, kIconSide, Qt::KeepAspectRatio)
                                            : cut)));
      }
      child->setText(0, text);
    }
  }
  Sprites->expandAll();
}

void TexturesWindow::FollowShown() {
  const ProgramState& state = form_.state();
  // The menu entry alone does not filter: with neither a mesh nor an object shown, all pieces stay
  // outlined.
  const bool only = ShownPiecesOnly->isChecked() && (form_.MeshShown() || form_.ObjectShown());
  if (!only) {
    shown_.clear();
    Sheet->SetShown(nullptr);
    return;
  }
  // A shown mesh goes before an object. The flags are sized by pieces_, as they are looked up by
  // piece index.
  shown_ = form_.MeshShown()
               ? PiecesOfMesh(state.mesh, state.level.version, pieces_.size())
               : PiecesOfObject(state.flat.object, state.level.version, pieces_.size());
  // The address is the same as last time; the call is still needed, because it repaints the sheet.
  Sheet->SetShown(&shown_);
}

void TexturesWindow::Point(int piece) {
  // Leaving the pieces sends -1, which also wipes the line that Choose wrote.
  if (piece < 0 || piece >= static_cast<int>(pieces_.size())) {
    Status->clear();
    return;
  }
  Status->setText(QString::fromStdString(PieceLine(pieces_[static_cast<size_t>(piece)])));
}

void TexturesWindow::Choose(int piece) {
  Users->clear();
  userMeshes_.clear();
  userObjects_.clear();
  chosen_ = piece;
  // Done before the range check, so that a click beside the pieces takes the old mark away and
  // leaves the list of users empty.
  Sheet->SetChosen(piece);
  if (piece < 0 || piece >= static_cast<int>(pieces_.size())) return;
  // The count goes over the whole level, so it waits for the first piece clicked and is kept until
  // ReadLevel resets it.
  if (!usesCounted_) {
    uses_ = CountPieceUses(form_.state().level, pieces_.size());
    usesCounted_ = true;
  }
  const auto index = static_cast<size_t>(piece);
  const LevelObjects& objects = form_.state().objects;
  userMeshes_ = uses_.meshes[index];
  userObjects_ = ObjectsUsing(objects, userMeshes_);
  // Meshes first, then objects: ChooseUser works out from the row number alone which of the two
  // was chosen.
  for (const int32_t mesh : userMeshes_) Users->addItem(QStringLiteral("mesh %1").arg(mesh));
  for (const int32_t entry : userObjects_) {
    Users->addItem(QString::fromStdString(objects.list[static_cast<size_t>(entry)].label));
  }
  if (Users->count() == 0) {
    auto* none = new QListWidgetItem(QStringLiteral("No mesh uses piece %1").arg(piece), Users);
    // Without flags the row can be neither selected nor activated, as it stands for no user.
    none->setFlags(Qt::NoItemFlags);
  }
  Status->setText(QString::fromStdString(
      Cat(PieceLine(pieces_[index]), ", used by ", uses_.faces[index], " faces")));
}

// Rows follow the order Choose filled them in. With 3 meshes and 2 objects, row 1 is the second
// mesh and row 4 is object entry 4 - 3 = 1; row 5 would match nothing. The "No mesh uses" row also
// falls through, both lists being empty then.
void TexturesWindow::ChooseUser(int row) {
  const auto meshes = static_cast<int>(userMeshes_.size());
  if (row < 0) return;
  if (row < meshes) {
    emit meshChosen(userMeshes_[static_cast<size_t>(row)]);
  } else if (row - meshes < static_cast<int>(userObjects_.size())) {
    emit objectChosen(userObjects_[static_cast<size_t>(row - meshes)]);
  }
}

}  // namespace facetwell
