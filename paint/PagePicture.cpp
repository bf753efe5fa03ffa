/*
 * Copies a page's texels into a picture of its own and strokes piece outlines over it in colours
 * picked by the state and kind of each piece. DrawOutlines works on whatever painter it is handed,
 * and PageWithOutlines runs it at scale 1 on a fresh PageImage.
 */
#include "paint/PagePicture.h"

#include <QPolygon>
#include <algorithm>
#include <cstring>

namespace facetwell {

QImage PageImage(const Texel* texels) {
  QImage image(kPageSide, kPageSide, QImage::Format_ARGB32);
  for (int row = 0; row < kPageSide; ++row) {
    std::memcpy(image.scanLine(row), texels + static_cast<ptrdiff_t>(row) * kPageSide,
                kPageSide * sizeof(Texel));
  }
  return image;
}

QColor OutlineColour(const PieceOutline& piece) {
  // A problem outranks the kind: a sprite that cannot be shown is red, not green.
  if (piece.problem) return {255, 0, 0};
  switch (piece.kind) {
    case PieceKind::kSeeThrough:
      return {0, 255, 255};
    case PieceKind::kAdditive:
      return {255, 0, 255};
    case PieceKind::kSprite:
      return {0, 255, 0};
    case PieceKind::kOpaque:
      break;
  }
  return {255, 255, 0};
}

void DrawOutlines(QPainter& painter, std::span<const PieceOutline> pieces, int page, int scale,
                  QPoint origin, const std::vector<bool>* shown, int chosen) {
  // With 256 texels at scale 2, a corner at 256 would land on 512, outside the page, so it is
  // pulled back to 511.
  const int last = kPageSide * scale - 1;  // the far edge is drawn on the last pixel
  auto outline = [&](const PieceOutline& piece) {
    QPolygon polygon;
    for (int k = 0; k < piece.cornerCount; ++k) {
      const OutlinePoint& point = piece.points[static_cast<size_t>(k)];
      polygon << origin + QPoint(std::min(point.x * scale, last), std::min(point.y * scale, last));
    }
    return polygon;
  };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const PieceOutline& piece = pieces[i];
    if (piece.page != page || static_cast<int>(i) == chosen) continue;
    // Pieces past the end of a short `shown` count as hidden.
    if (shown != nullptr && (i >= shown->size() || !(*shown)[i])) continue;
    painter.setPen(QPen(OutlineColour(piece), 0));
    painter.drawPolygon(outline(piece));
  }
  // Drawn last so that no neighbour's outline covers it, and without asking `shown`, so a hidden
  // piece still appears when chosen.
  if (chosen >= 0 && static_cast<size_t>(chosen) < pieces.size() &&
      pieces[static_cast<size_t>(chosen)].page == page) {
    painter.setPen(QPen(Qt::white, 2));
    painter.drawPolygon(outline(pieces[static_cast<size_t>(chosen)]));
  }
  painter.restore();
}

QImage PageWithOutlines(const Texel* texels, std::span<const PieceOutline> pieces, int page) {
  QImage image = PageImage(texels);
  QPainter painter(&image);
  DrawOutlines(painter, pieces, page, 1, QPoint());
  return image;
}

}  // namespace facetwell
