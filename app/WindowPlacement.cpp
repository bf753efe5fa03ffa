#include "app/WindowPlacement.h"

#include <algorithm>

namespace facetwell {

QRect PlaceInside(const QRect& wanted, const QRect& available, const QSize& minimum) {
  const QSize size = wanted.size().boundedTo(available.size()).expandedTo(minimum);
  // The right and bottom edges first, then the left and top, which win.
  const int left =
      std::max(available.left(), std::min(wanted.left(), available.right() + 1 - size.width()));
  const int top =
      std::max(available.top(), std::min(wanted.top(), available.bottom() + 1 - size.height()));
  return {QPoint(left, top), size};
}

}  // namespace facetwell
