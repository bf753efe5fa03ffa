// The parts of the browser's grid: the model of its cells (what each is, its
// counts, its thumbnail or its error once drawn), the filter in front of it,
// and the delegate that paints a cell: the thumbnail (grey while it waits to
// be drawn), an error over it in short, and the caption with the counts below.
#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStyledItemDelegate>
#include <cstdint>
#include <optional>
#include <vector>

#include "viewer/BrowserCells.h"
#include "viewer/Thumbnails.h"

namespace facetwell {

class BrowserModel : public QAbstractListModel {
 public:
  // Besides the display role (the caption, "mesh 42") and the tooltip role
  // (the caption with the counts in words and the full error message):
  enum Role {
    kCountsRole = Qt::UserRole + 1,  // QString "12 v, 8 f", empty until known
    kThumbnailRole,                  // QImage, null until drawn
    kErrorKindRole,                  // QString "Range error", empty without an error
    kErrorRole,                      // QString, the error's message without its kind
    kDrawnRole,                      // bool: drawn at the current style
  };

  struct Entry {
    BrowserCell cell;
    std::optional<int64_t> vertices;
    std::optional<int64_t> faces;
    QString errorKind;  // empty: no error
    QString errorDetail;
    QImage thumbnail;
    bool drawn = false;
  };

  using QAbstractListModel::QAbstractListModel;

  // The cells of a level shown anew: nothing drawn yet.
  void Reset(const std::vector<BrowserCell>& cells);
  [[nodiscard]] const Entry& at(int row) const { return entries_[static_cast<size_t>(row)]; }

  // What drawing the cell at `row` gave. `errorKind` empty for none.
  void SetDrawn(int row, QImage thumbnail, const ThumbnailFacts& facts);
  void SetFailed(int row, const QString& errorKind, const QString& errorDetail);
  // Lets the thumbnail of `row` go, to be drawn again when wanted; its counts stay.
  void Forget(int row);
  // Lets every thumbnail go (the style changed); counts and errors stay
  // until each cell is drawn again.
  void ForgetAll();
  // The bytes the thumbnails held take.
  [[nodiscard]] int64_t ThumbnailBytes() const { return thumbnailBytes_; }

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

 private:
  void Changed(int row);

  std::vector<Entry> entries_;
  int64_t thumbnailBytes_ = 0;
};

// Shows the rows of a BrowserModel that a CellFilter takes.
class BrowserFilterModel : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  void SetFilter(CellFilter filter);

 protected:
  [[nodiscard]] bool filterAcceptsRow(int sourceRow,
                                      const QModelIndex& sourceParent) const override;

 private:
  CellFilter filter_;
};

// Paints a cell of the grid at the thumbnail size.
class ThumbnailDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The thumbnail's side in pixels, and the cell around it with its caption.
  void SetThumbnailSize(int size) { size_ = size; }
  [[nodiscard]] int ThumbnailSize() const { return size_; }
  [[nodiscard]] QSize CellSize(const QFontMetrics& metrics) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                               const QModelIndex& index) const override;

 private:
  int size_ = 128;
};

}  // namespace facetwell
