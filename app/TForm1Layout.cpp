// The main window's client area (the control band, the splitter and the
// drawing area), its place on the screen and its title.
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <algorithm>

#include "app/MainMenus.h"
#include "app/TForm1.h"
#include "app/WindowPlacement.h"

namespace facetwell {

namespace {

// The control band is this high at first and at least; the splitter's handle
// below it brings the drawing area's top to 48, its usual place.
constexpr int kBandHeight = 46;
constexpr int kHandleWidth = 2;
// Below this the drawing area does not shrink, so that the window always
// leaves it room for a picture (and never a negative height).
constexpr QSize kMinimumShape(320, 160);
// The window's usual place (of its frame) and size (without the frame).
constexpr QPoint kUsualPlace(15, 148);
constexpr int kUsualClientWidth = 763;
constexpr int kUsualClientHeight = 357;
// What a frame adds around the window: the usual outer size of 779 x 415
// less the client area and a menu bar of 19.
constexpr QSize kFrameAllowance(779 - kUsualClientWidth, 415 - kUsualClientHeight - 19);

}  // namespace

void TForm1::CreateClientArea() {
  splitter = new QSplitter(Qt::Vertical, this);
  splitter->setHandleWidth(kHandleWidth);
  splitter->setChildrenCollapsible(false);
  setCentralWidget(splitter);
  client_ = splitter;

  controlBand = new QWidget(splitter);
  controlBand->setMinimumHeight(kBandHeight);
  Shape1 = new DrawingArea(splitter);
  Shape1->setMinimumSize(kMinimumShape);
  splitter->addWidget(controlBand);
  splitter->addWidget(Shape1);
  // The band keeps its height when the window grows; the drawing area takes the rest.
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({kBandHeight, kUsualClientHeight - kBandHeight - kHandleWidth});
}

void TForm1::PlaceOnScreen() {
  const QSize window(kUsualClientWidth,
                     kUsualClientHeight + menus_->BarsHeight() + statusBar()->sizeHint().height());
  const QScreen* screen = QGuiApplication::screenAt(kUsualPlace);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    move(kUsualPlace);
    resize(window);
    return;
  }
  // The width that keeps the counts whole is asked for only where the screen
  // has it: a window wider than its screen could not be seen whole at all.
  controlBand->setMinimumWidth(std::min(
      controlBand->minimumWidth(), screen->availableGeometry().width() - kFrameAllowance.width()));
  const QRect frame = PlaceInside(QRect(kUsualPlace, window + kFrameAllowance),
                                  screen->availableGeometry(), minimumSizeHint() + kFrameAllowance);
  move(frame.topLeft());
  resize(frame.size() - kFrameAllowance);
}

void TForm1::UpdateTitle(const QString& fileName) {
  setWindowTitle(QStringLiteral("Facetwell! beta 3 - %1").arg(QFileInfo(fileName).fileName()));
}

}  // namespace facetwell
