/*
 * Paints a caption that drops the middle of its text when room is short, and turns drags on a grip
 * into wanted positions. The grip does not move itself; it emits draggedTo and leaves the move to
 * the receiver.
 */
#include "app/ControlBand.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace facetwell {

CaptionLabel::CaptionLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setToolTip(text);
}

int CaptionLabel::WholeWidth() const {
  const QMargins margins = contentsMargins();
  return fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right() + 2 * margin();
}

void CaptionLabel::SetWholeText(const QString& text) {
  setText(text);
  setToolTip(text);
}

void CaptionLabel::paintEvent(QPaintEvent* event) {
  const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  if (fontMetrics().horizontalAdvance(text()) <= room.width()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width());
  style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                        shown, foregroundRole());
}

ColumnGrip::ColumnGrip(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::SplitHCursor);
  setToolTip(QStringLiteral("Drag to widen or narrow the info list"));
}

void ColumnGrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  grabbedAt_ = event->position().toPoint().x();
}

void ColumnGrip::mouseMoveEvent(QMouseEvent* event) {
  // Measured in the parent, so the result holds while the grip moves under the mouse. Grabbed at 3
  // with the grip at 200, a mouse at 13 gives 213 - 3 = 210; once the grip is at 210 the same
  // mouse point reads 3 and gives 210 again.
  if (dragging_) emit draggedTo(mapToParent(event->position().toPoint()).x() - grabbedAt_);
}

void ColumnGrip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
}

}  // namespace facetwell
