// The interface font of the viewer's windows: "MS Sans Serif" at 8 points, or the
// closest sans-serif font the system has.
#pragma once

#include <QFont>
#include <QWidget>

namespace facetwell {

inline void UseInterfaceFont(QWidget& window) {
  QFont font = window.font();
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("DejaVu Sans")});
  font.setPointSize(8);
  window.setFont(font);
}

}  // namespace facetwell
