/*
 * Measures the entries in the popup view's own font and makes the widest, plus room at its sides,
 * the view's minimum width.
 */
#include "app/ComboPopup.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace facetwell {

void FitPopupToEntries(QComboBox& box) {
  QAbstractItemView* list = box.view();
  int widest = 0;
  for (int row = 0; row < box.count(); ++row) {
    widest = std::max(widest, list->fontMetrics().horizontalAdvance(box.itemText(row)));
  }
  // An empty box still gets these and the scroll bar's width.
  const int margins =
      2 * (list->frameWidth() + list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin)) +
      list->fontMetrics().averageCharWidth() * 2;
  list->setMinimumWidth(widest + margins + list->verticalScrollBar()->sizeHint().width());
}

}  // namespace facetwell
