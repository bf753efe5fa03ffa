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
#include <QToolBar>
#include <QToolButton>

#include "app/TForm1.h"
#include "app/WindowPlacement.h"

namespace facetwell {

namespace {

// The control band is this high at first and at least; the splitter's handle
// below it brings the drawing area's top to 48, where the design has it.
constexpr int kBandHeight = 46;
constexpr int kHandleWidth = 2;
// Below this the drawing area does not shrink, so that the window always
// leaves it room for a picture (and never a negative height).
constexpr QSize kMinimumShape(320, 160);
// The design's window: its frame's place, and its size without the frame.
constexpr QPoint kDesignPlace(15, 148);
constexpr int kDesignClientWidth = 763;
constexpr int kDesignClientHeight = 357;
// What a frame adds around the window: the design's outer size of 779 x 415
// less the client area and a menu bar of 19.
constexpr QSize kFrameAllowance(779 - kDesignClientWidth, 415 - kDesignClientHeight - 19);

}  // namespace

void TForm1::CreateMenus() {
  MainMenu1 = menuBar();
  me1 = MainMenu1->addMenu(QStringLiteral("&File"));
  me1p1 = me1->addAction(QStringLiteral("&Open"));
  me1p1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  me1p3 = me1->addAction(QStringLiteral("&Save picture..."));
  me1p4 = me1->addAction(QStringLiteral("&Export..."));
  me1p4->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  me1->addSeparator();
  me1p5 = me1->addAction(QStringLiteral("&Next level"));
  me1p5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
  me1p6 = me1->addAction(QStringLiteral("&Previous level"));
  me1p6->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
  me1->addSeparator();
  me1p2 = me1->addAction(QStringLiteral("E&xit"));
  me1p2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  for (QAction* action : {me1p3, me1p4, me1p5, me1p6}) action->setEnabled(false);

  me2 = MainMenu1->addMenu(QStringLiteral("&View"));
  me2p1 = me2->addAction(QStringLiteral("&Fit"));
  me2p1->setShortcut(QKeySequence(Qt::Key_F));
  me2p1->setEnabled(false);
  me2p2 = me2->addAction(QStringLiteral("Fit &each mesh"));
  me2p2->setCheckable(true);
  me2p2->setChecked(false);
  me2->addSeparator();
  me2p3 = me2->addAction(QStringLiteral("&Browser"));
  me2p3->setShortcut(QKeySequence(Qt::Key_F3));
  texturesAction_ = me2->addAction(QStringLiteral("&Textures"));
  texturesAction_->setShortcut(QKeySequence(Qt::Key_F4));

  // Framing gets its buttons on a tool bar: the control band has no room
  // beside "0,0,0" for a new control in either view mode, and a narrow
  // window folds a tool bar's buttons into a menu rather than cutting them off.
  me2p1->setToolTip(QStringLiteral("Fit the whole mesh into the drawing area (F)"));
  me2p2->setToolTip(QStringLiteral("Fit every mesh chosen into the drawing area"));
  ToolBar1 = addToolBar(QStringLiteral("View"));
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ToolBar1->addAction(me2p1);
  ToolBar1->addAction(me2p2);
  Button2 = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(me2p1));
}

void TForm1::CreateClientArea() {
  Splitter1 = new QSplitter(Qt::Vertical, this);
  Splitter1->setHandleWidth(kHandleWidth);
  Splitter1->setChildrenCollapsible(false);
  setCentralWidget(Splitter1);
  client_ = Splitter1;

  Panel1 = new QWidget(Splitter1);
  Panel1->setMinimumHeight(kBandHeight);
  Shape1 = new DrawingArea(Splitter1);
  Shape1->setMinimumSize(kMinimumShape);
  Splitter1->addWidget(Panel1);
  Splitter1->addWidget(Shape1);
  // The band keeps its height when the window grows; the drawing area takes the rest.
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({kBandHeight, kDesignClientHeight - kBandHeight - kHandleWidth});
}

void TForm1::LayoutPanel() {
  // The info list keeps the design's five pixels below it as the band grows.
  ListBox2->resize(ListBox2->width(), Panel1->height() - (kBandHeight - 41));
}

void TForm1::PlaceOnScreen() {
  const QSize window(kDesignClientWidth, kDesignClientHeight + MainMenu1->sizeHint().height() +
                                             ToolBar1->sizeHint().height());
  const QScreen* screen = QGuiApplication::screenAt(kDesignPlace);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    move(kDesignPlace);
    resize(window);
    return;
  }
  const QRect frame = PlaceInside(QRect(kDesignPlace, window + kFrameAllowance),
                                  screen->availableGeometry(), minimumSizeHint() + kFrameAllowance);
  move(frame.topLeft());
  resize(frame.size() - kFrameAllowance);
}

void TForm1::UpdateTitle(const QString& fileName) {
  setWindowTitle(QStringLiteral("Facetwell! beta 3 - %1").arg(QFileInfo(fileName).fileName()));
}

}  // namespace facetwell
