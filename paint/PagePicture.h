// Texture pages as pictures, with the outlines of their pieces, for the
// textures window and the command line's pages.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <span>
#include <vector>

#include "level/Textures.h"
#include "render/PagePieces.h"

namespace facetwell {

// A page's texels as a 256 × 256 picture, texel for texel: 0xAARRGGBB, a
// see-through texel with alpha 0 and its colour kept.
QImage PageImage(const Texel* texels);

// The colour of a piece's outline: opaque pieces yellow, see-through cyan,
// additive magenta, sprites green, a piece that cannot be shown red.
QColor OutlineColour(const PieceOutline& piece);

// Draws the outlines of the pieces of `page` at `scale` picture pixels per
// texel, the page's top left corner at `origin`; only those `shown` marks
// when it is given; `chosen` (a position in `pieces`, or -1) drawn white and
// twice as wide.
void DrawOutlines(QPainter& painter, std::span<const PieceOutline> pieces, int page, int scale,
                  QPoint origin, const std::vector<bool>* shown = nullptr, int chosen = -1);

// PageImage with the outlines of `pieces` on it drawn at 1:1.
QImage PageWithOutlines(const Texel* texels, std::span<const PieceOutline> pieces, int page);

}  // namespace facetwell
