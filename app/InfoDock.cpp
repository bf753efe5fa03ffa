/*
 * Builds a dock on the window's right side that stacks the selected thing's details, two count
 * labels and a list of lines. The constructor makes the widgets once, and the setters only replace
 * their contents. SetCount stores a single number and has ShowCounts write the whole label anew
 * from counts_, while SetLevelCounts and SetSelected keep nothing but the text they show.
 */
#include "app/InfoDock.h"

#include <QDockWidget>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QVBoxLayout>
#include <array>

namespace facetwell {

namespace {

// The order is that of the `section` numbers SetCount takes, and ShowCounts places the names by
// position, so a change here must be matched in both.
constexpr std::array<const char*, 6> kCountNames = {"vertices",       "normals",
                                                    "textured quads", "textured triangles",
                                                    "coloured quads", "coloured triangles"};

}  // namespace

// Qt's parent chain runs from the window through the dock to its contents, so the window deletes
// them all. The view does not take over `infoLines`, which must outlive it or be detached.
InfoDock::InfoDock(QMainWindow& window, QAbstractItemModel* infoLines) {
  infoDock = new QDockWidget(QStringLiteral("Info"), &window);
  infoDock->setObjectName(QStringLiteral("infoDock"));
  auto* contents = new QWidget(infoDock);
  auto* layout = new QVBoxLayout(contents);
  layout->setContentsMargins(2, 2, 2, 2);
  selectedDetails = new QListWidget(contents);
  // Room for about eight lines; longer details scroll.
  selectedDetails->setMaximumHeight(selectedDetails->fontMetrics().height() * 8);
  selectedDetails->setWordWrap(true);
  selectedDetails->hide();
  shownCounts = new QLabel(contents);
  shownCounts->setTextInteractionFlags(Qt::TextSelectableByMouse);
  levelCounts = new QLabel(contents);
  levelCounts->setTextInteractionFlags(Qt::TextSelectableByMouse);
  infoList = new QListView(contents);
  infoList->setModel(infoLines);
  // Each line wraps at the panel's width rather than being cut off; the
  // rows are laid out in batches, as a mesh may list thousands.
  infoList->setWordWrap(true);
  infoList->setLayoutMode(QListView::Batched);
  infoList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  infoList->setResizeMode(QListView::Adjust);
  infoList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(selectedDetails);
  layout->addWidget(shownCounts);
  layout->addWidget(levelCounts);
  // The stretch of 1 gives the list the height the others leave over.
  layout->addWidget(infoList, 1);
  infoDock->setWidget(contents);
  window.addDockWidget(Qt::RightDockWidgetArea, infoDock);
  infoDock->hide();
  ShowCounts();
}

void InfoDock::SetCount(int section, int32_t count) {
  // at() throws for a section out of range, and a negative one becomes a huge index and throws
  // too.
  counts_.at(static_cast<size_t>(section)) = count;
  ShowCounts();
}

void InfoDock::ShowCounts() {
  QStringList parts;
  for (size_t i = 0; i < kCountNames.size(); ++i) {
    parts.append(QStringLiteral("%1 %2").arg(counts_[i]).arg(QLatin1String(kCountNames[i])));
  }
  // Three lines of two: the vertices and normals, then each kind of face.
  shownCounts->setText(QStringLiteral("%1, %2\n%3, %4\n%5, %6")
                           .arg(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]));
}

void InfoDock::SetLevelCounts(const std::vector<CountLine>& counts) {
  QStringList parts;
  for (const CountLine& line : counts) {
    // A copy, as it may be cut. Labels come as plurals, which 0 keeps: "rooms" loses one letter
    // for a count of 1, "meshes" two.
    QString label = QString::fromStdString(line.label);
    // One of each: "1 mesh", "1 static mesh", "1 room".
    if (line.count == 1) label.chop(label.endsWith(QStringLiteral("shes")) ? 2 : 1);
    parts.append(QStringLiteral("%1 %2").arg(line.count).arg(label));
  }
  // Without counts the label is emptied rather than left with its opening words alone.
  levelCounts->setText(parts.isEmpty() ? QString()
                                       : QStringLiteral("The level: %1").arg(parts.join(", ")));
  levelCounts->setWordWrap(true);
}

void InfoDock::SetSelected(const std::vector<std::string>& lines) {
  selectedDetails->clear();
  for (const std::string& line : lines) selectedDetails->addItem(QString::fromStdString(line));
  // Hidden when empty, so that the layout gives its space to the list below.
  selectedDetails->setVisible(!lines.empty());
}

}  // namespace facetwell
