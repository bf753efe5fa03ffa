// Where a window goes on the screen: as near to the place and size it wants
// as the screen's available area allows.
#pragma once

#include <QRect>
#include <QSize>

namespace facetwell {

// `wanted` (a window's frame) shrunk to fit `available`, but never below
// `minimum`, then moved the least needed to lie inside `available` (its top
// left corner stays inside even when the window cannot fit whole).
QRect PlaceInside(const QRect& wanted, const QRect& available, const QSize& minimum);

}  // namespace facetwell
