// The main window's menus, its client area (the control band, the splitter
// and the drawing area), its place on the screen and its title.
#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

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

void TForm1::CreateMenus() {
  MainMenu1 = menuBar();
  me1 = MainMenu1->addMenu(QStringLiteral("&File"));
  me1p1 = me1->addAction(QStringLiteral("&Open"));
  me1p1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  recentMenu = me1->addMenu(QStringLiteral("&Recent levels"));
  savePictureAction = me1->addAction(QStringLiteral("&Save picture..."));
  exportAction = me1->addAction(QStringLiteral("&Export..."));
  exportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  me1->addSeparator();
  nextLevelAction = me1->addAction(QStringLiteral("&Next level"));
  nextLevelAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
  previousLevelAction = me1->addAction(QStringLiteral("&Previous level"));
  previousLevelAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
  me1->addSeparator();
  me1p2 = me1->addAction(QStringLiteral("E&xit"));
  me1p2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  for (QAction* action : {savePictureAction, exportAction, nextLevelAction, previousLevelAction})
    action->setEnabled(false);

  viewMenu = MainMenu1->addMenu(QStringLiteral("&View"));
  fitAction = viewMenu->addAction(QStringLiteral("&Fit"));
  fitAction->setShortcut(QKeySequence(Qt::Key_F));
  fitAction->setEnabled(false);
  fitEachMeshAction = viewMenu->addAction(QStringLiteral("Fit &each mesh"));
  fitEachMeshAction->setCheckable(true);
  fitEachMeshAction->setChecked(false);
  viewMenu->addSeparator();
  alternateRoomsAction = viewMenu->addAction(QStringLiteral("Alternate rooms"));
  alternateRoomsAction->setCheckable(true);
  alternateRoomsAction->setChecked(false);
  levelLightAction = viewMenu->addAction(QStringLiteral("Level light"));
  levelLightAction->setCheckable(true);
  levelLightAction->setChecked(true);
  viewMenu->addSeparator();
  browserAction = viewMenu->addAction(QStringLiteral("&Browser"));
  browserAction->setShortcut(QKeySequence(Qt::Key_F3));
  texturesAction_ = viewMenu->addAction(QStringLiteral("&Textures"));
  texturesAction_->setShortcut(QKeySequence(Qt::Key_F4));

  // Framing gets its buttons on a tool bar: the control band has no room
  // beside "0,0,0" for a new control in either view mode, and a narrow
  // window folds a tool bar's buttons into a menu rather than cutting them off.
  fitAction->setToolTip(QStringLiteral("Fit the whole mesh into the drawing area (F)"));
  fitEachMeshAction->setToolTip(QStringLiteral("Fit every mesh chosen into the drawing area"));
  toolBar = addToolBar(QStringLiteral("View"));
  toolBar->setMovable(false);
  toolBar->setFloatable(false);
  toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  toolBar->addAction(fitAction);
  toolBar->addAction(fitEachMeshAction);
  fitButton = qobject_cast<QToolButton*>(toolBar->widgetForAction(fitAction));
  CreateHelpMenu();
  FillRecentMenu();
  // Next and Previous level say here when the folder has no further level,
  // and which levels they passed over.
  statusBar()->setSizeGripEnabled(false);
}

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

void TForm1::LayoutPanel() {
  // The info list keeps its usual five pixels below it as the band grows.
  ListBox2->resize(ListBox2->width(), controlBand->height() - (kBandHeight - 41));
}

void TForm1::PlaceOnScreen() {
  const QSize window(kUsualClientWidth, kUsualClientHeight + MainMenu1->sizeHint().height() +
                                            toolBar->sizeHint().height() +
                                            statusBar()->sizeHint().height());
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
