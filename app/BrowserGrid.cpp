/*
 * Holds the browser's cells as rows of a list model, filters them and paints them. Reset fills the
 * rows, then SetDrawn or SetFailed stores what drawing a row gave and announces it, upon which the
 * view repaints and the delegate reads the cell back through data(). These setters and Forget take
 * rows of the unfiltered model, which differ from the grid's rows once a filter hides some.
 * thumbnailBytes_ is a running sum over the images held, so code that replaces or drops an image
 * must adjust it too.
 */
#include "app/BrowserGrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include "paint/PictureCanvas.h"
#include "render/Canvas.h"

namespace facetwell {

namespace {

constexpr int kPad = 4;  // around the thumbnail, and between it and the caption

// Blank unless both counts are known, so half a pair is not shown.
QString CountsText(const BrowserModel::Entry& entry) {
  if (!entry.vertices || !entry.faces) return {};
  return QString::fromStdString(CountsCaption(*entry.vertices, *entry.faces));
}

}  // namespace

// ---- The model --------------------------------------------------------------

void BrowserModel::Reset(const std::vector<BrowserCell>& cells) {
  // The reset pair makes the view and the filter drop their indexes and read the rows afresh;
  // entries_ may only be replaced between the two calls.
  beginResetModel();
  entries_.clear();
  entries_.reserve(cells.size());
  for (const BrowserCell& cell : cells) {
    Entry entry;
    entry.cell = cell;
    entries_.push_back(std::move(entry));
  }
  thumbnailBytes_ = 0;
  endResetModel();
}

// `row` must be a row of this model, as the access is not range checked.
void BrowserModel::SetDrawn(int row, QImage thumbnail, const ThumbnailFacts& facts) {
  Entry& entry = entries_[static_cast<size_t>(row)];
  // Has to run before the move below, while both sizes can still be read. A null image counts 0
  // bytes; replacing 65536 bytes by 262144 adds 196608.
  thumbnailBytes_ += thumbnail.sizeInBytes() - entry.thumbnail.sizeInBytes();
  entry.thumbnail = std::move(thumbnail);
  entry.vertices = facts.vertices;
  entry.faces = facts.faces;
  // A picture and an error can come together, in which case both are kept and the delegate writes
  // the error over the picture.
  entry.errorKind =
      facts.error ? QString::fromLatin1(ErrorKindName(facts.error->kind())) : QString();
  entry.errorDetail = facts.error ? QString::fromStdString(facts.error->detail()) : QString();
  entry.drawn = true;
  Changed(row);
}

void BrowserModel::SetFailed(int row, const QString& errorKind, const QString& errorDetail) {
  Entry& entry = entries_[static_cast<size_t>(row)];
  thumbnailBytes_ -= entry.thumbnail.sizeInBytes();
  entry.thumbnail = QImage();
  entry.errorKind = errorKind;
  entry.errorDetail = errorDetail;
  // A failure counts as drawn too, otherwise the browser would try the same cell again in batch
  // after batch.
  entry.drawn = true;
  Changed(row);
}

void BrowserModel::Forget(int row) {
  Entry& entry = entries_[static_cast<size_t>(row)];
  // A row not drawn holds no image, so there is nothing to subtract and no need to repaint.
  if (!entry.drawn) return;
  thumbnailBytes_ -= entry.thumbnail.sizeInBytes();
  entry.thumbnail = QImage();
  entry.drawn = false;
  Changed(row);
}

void BrowserModel::ForgetAll() {
  for (Entry& entry : entries_) {
    entry.thumbnail = QImage();
    entry.drawn = false;
  }
  thumbnailBytes_ = 0;
  // One signal covers the whole range. An empty model has no first or last index to name.
  if (!entries_.empty()) emit dataChanged(index(0), index(rowCount() - 1));
}

void BrowserModel::Changed(int row) {
  const QModelIndex changed = index(row);
  emit dataChanged(changed, changed);
}

int BrowserModel::rowCount(const QModelIndex& parent) const {
  // The rows of a flat list have no children, so a valid parent has none to count.
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant BrowserModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Entry& entry = at(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(CellCaption(entry.cell));
    case Qt::ToolTipRole: {
      QString tip = QString::fromStdString(CellCaption(entry.cell));
      if (entry.vertices && entry.faces) {
        // "model 7: 12 vertices, 8 faces", "model 7: Wolf, 12 vertices, 8 faces"
        tip += (entry.cell.name.empty() ? QStringLiteral(": ") : QStringLiteral(", ")) +
               QString::fromStdString(CountsInWords(*entry.vertices, *entry.faces));
      }
      if (!entry.errorKind.isEmpty()) {
        tip += QStringLiteral("\n%1: %2").arg(entry.errorKind, entry.errorDetail);
      }
      return tip;
    }
    case kCountsRole:
      return CountsText(entry);
    case kThumbnailRole:
      return entry.thumbnail;
    case kErrorKindRole:
      return entry.errorKind;
    case kErrorRole:
      return entry.errorDetail;
    case kDrawnRole:
      return entry.drawn;
    default:
      return {};
  }
}

// ---- The filter -------------------------------------------------------------

void BrowserFilterModel::SetFilter(CellFilter filter) {
  filter_ = std::move(filter);
  // Asks filterAcceptsRow about the rows again, so the new filter must already be stored.
  invalidateRowsFilter();
}

bool BrowserFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (sourceParent.isValid()) return false;
  // The cast holds only while the source model is a BrowserModel, which the caller of
  // setSourceModel has to ensure.
  const auto* cells = static_cast<const BrowserModel*>(sourceModel());
  return filter_.Matches(cells->at(sourceRow).cell);
}

// ---- The delegate -----------------------------------------------------------

QSize ThumbnailDelegate::CellSize(const QFontMetrics& metrics) const {
  // The height is padding, picture, padding, two text lines, padding. With size 128 and a line of
  // 15 pixels the cell is 136 wide and 4 + 128 + 4 + 30 + 4 = 170 high; paint lays out the same
  // sums.
  return {size_ + 2 * kPad, kPad + size_ + kPad + 2 * metrics.height() + kPad};
}

QSize ThumbnailDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& /*index*/) const {
  return CellSize(option.fontMetrics);
}

void ThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  // Paired with restore at the end, so the pen and font set here do not carry over into the next
  // cell painted.
  painter->save();
  const QRect cell = option.rect;
  const QPalette& palette = option.palette;
  if (option.state & QStyle::State_Selected) {
    painter->fillRect(cell, palette.brush(QPalette::Highlight));
  }

  const QRect picture(cell.left() + (cell.width() - size_) / 2, cell.top() + kPad, size_, size_);
  const auto thumbnail = index.data(BrowserModel::kThumbnailRole).value<QImage>();
  if (thumbnail.isNull()) {
    // Waiting to be drawn (or a cell whose drawing failed outright).
    painter->fillRect(picture, ToQColor(kShapeGrey));
    painter->setPen(palette.color(QPalette::Mid));
    // An outline drawn by drawRect reaches one pixel past the rectangle's width and height, hence
    // the one taken off.
    painter->drawRect(picture.adjusted(0, 0, -1, -1));
  } else {
    // Drawn without scaling, so the thumbnail must have been made for the present size_.
    painter->drawImage(picture.topLeft(), thumbnail);
  }

  const QString errorKind = index.data(BrowserModel::kErrorKindRole).toString();
  if (!errorKind.isEmpty()) {
    // The error in short over the picture; the tooltip has the whole message.
    const QRect box = picture.adjusted(2, picture.height() / 3, -2, -2);
    // The box starts a third of the way down, 42 pixels for a side of 128, and its alpha of 220
    // out of 255 lets the picture show through faintly.
    painter->fillRect(box, QColor(255, 255, 255, 220));
    painter->setPen(QColor(176, 0, 0));
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    const QRect text = box.adjusted(3, 2, -3, -2);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop, errorKind);
    // Back to the plain font, which the detail, the caption and the counts are measured and drawn
    // in.
    painter->setFont(option.font);
    const QRect detail = text.adjusted(0, option.fontMetrics.height(), 0, 0);
    painter->drawText(detail, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                      index.data(BrowserModel::kErrorRole).toString());
  }

  const QColor textColour = (option.state & QStyle::State_Selected)
                                ? palette.color(QPalette::HighlightedText)
                                : palette.color(QPalette::Text);
  painter->setPen(textColour);
  const int line = option.fontMetrics.height();
  // QRect's bottom is the last row inside it, so the caption starts one row further plus the
  // padding.
  const QRect caption(cell.left() + kPad, picture.bottom() + 1 + kPad, cell.width() - 2 * kPad,
                      line);
  const QRect counts = caption.translated(0, line);
  auto elided = [&](const QString& text) {
    return option.fontMetrics.elidedText(text, Qt::ElideRight, caption.width());
  };
  painter->drawText(caption, Qt::AlignHCenter | Qt::AlignTop, elided(index.data().toString()));
  painter->drawText(counts, Qt::AlignHCenter | Qt::AlignTop,
                    elided(index.data(BrowserModel::kCountsRole).toString()));
  painter->restore();
}

}  // namespace facetwell
