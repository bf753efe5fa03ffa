/*
 * Builds the window's menu bar and its tool bar once, in the constructor, then turns each command
 * the user gives into a signal of this object. It acts on no command itself: the window connects
 * to the signals and reports back through the setters, which grey commands out or tick entries.
 * The actions are created first, as the tool bar and the connections at the end use them. A
 * command's text, shortcut, enabled state and tick all live in its QAction, so the menu and the
 * tool bar can't disagree.
 */
#include "app/MainMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace facetwell {

MainMenus::MainMenus(QMainWindow& window) {
  MainMenu1 = window.menuBar();
  me1 = MainMenu1->addMenu(QStringLiteral("&File"));
  me1p1 = me1->addAction(QStringLiteral("&Open"));
  me1p1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  recentMenu = me1->addMenu(QStringLiteral("&Recent levels"));
  savePictureAction = me1->addAction(QStringLiteral("&Save picture..."));
  savePictureAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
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
  // A disabled action ignores its shortcut as well as clicks, so none of these four signals is
  // sent until SetPictureCommandsEnabled or SetLevelStepsEnabled enables its action.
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
  // Needs viewMenu to exist already. Menus keep the order of the calls, so calling it here puts
  // "Show" and "Animate textures" after "Level light" and before the separator.
  CreateShowEntries();
  viewMenu->addSeparator();
  browserAction = viewMenu->addAction(QStringLiteral("&Browser"));
  browserAction->setShortcut(QKeySequence(Qt::Key_F3));
  texturesAction = viewMenu->addAction(QStringLiteral("&Textures"));
  texturesAction->setShortcut(QKeySequence(Qt::Key_F4));
  panelsMenu = viewMenu->addMenu(QStringLiteral("&Panels"));

  goMenu = MainMenu1->addMenu(QStringLiteral("&Go"));
  goRoomAction = goMenu->addAction(QStringLiteral("&Room..."));
  goItemAction = goMenu->addAction(QStringLiteral("&Item..."));
  goItemAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));

  // Framing gets its buttons on a tool bar: the control band has no room
  // beside "0,0,0" for a new control in either view mode, and a narrow
  // window folds a tool bar's buttons into a menu rather than cutting them off.
  fitAction->setToolTip(QStringLiteral("Fit the whole mesh into the drawing area (F)"));
  fitEachMeshAction->setToolTip(QStringLiteral("Fit every mesh chosen into the drawing area"));
  toolBar = window.addToolBar(QStringLiteral("View"));
  // Fixed and not floatable, the bar stays at the top under the menu bar, which BarsHeight relies
  // on when it adds the two heights.
  toolBar->setMovable(false);
  toolBar->setFloatable(false);
  toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  toolBar->addAction(fitAction);
  toolBar->addAction(fitEachMeshAction);
  // The tool bar makes the button when the action is added, so this lookup has to follow
  // addAction; before it, the result would be null.
  fitButton = qobject_cast<QToolButton*>(toolBar->widgetForAction(fitAction));

  helpMenu = MainMenu1->addMenu(QStringLiteral("&Help"));
  keysAction = helpMenu->addAction(QStringLiteral("&Keys"));
  keysAction->setShortcut(QKeySequence(Qt::Key_F1));
  aboutAction = helpMenu->addAction(QStringLiteral("&About Facetwell"));

  // These connections use triggered, not toggled: it fires when the user activates an action, but
  // not on setChecked, so the setters below stay quiet. It carries the new checked state, which
  // the toggled signals pass on and the chosen signals drop.
  connect(me1p1, &QAction::triggered, this, &MainMenus::openChosen);
  connect(me1p2, &QAction::triggered, this, &MainMenus::exitChosen);
  connect(savePictureAction, &QAction::triggered, this, &MainMenus::savePictureChosen);
  connect(exportAction, &QAction::triggered, this, &MainMenus::exportChosen);
  connect(nextLevelAction, &QAction::triggered, this, &MainMenus::nextLevelChosen);
  connect(previousLevelAction, &QAction::triggered, this, &MainMenus::previousLevelChosen);
  connect(fitAction, &QAction::triggered, this, &MainMenus::fitChosen);
  connect(fitEachMeshAction, &QAction::triggered, this, &MainMenus::fitEachMeshToggled);
  connect(alternateRoomsAction, &QAction::triggered, this, &MainMenus::alternateRoomsToggled);
  connect(levelLightAction, &QAction::triggered, this, &MainMenus::levelLightToggled);
  connect(browserAction, &QAction::triggered, this, &MainMenus::browserChosen);
  connect(texturesAction, &QAction::triggered, this, &MainMenus::texturesChosen);
  connect(aboutAction, &QAction::triggered, this, &MainMenus::aboutChosen);
  connect(keysAction, &QAction::triggered, this, &MainMenus::keysChosen);
  connect(goRoomAction, &QAction::triggered, this, &MainMenus::goRoomChosen);
  connect(goItemAction, &QAction::triggered, this, &MainMenus::goItemChosen);
}

// Adds size hints rather than actual heights, so the sum doesn't depend on the window having been
// laid out.
int MainMenus::BarsHeight() const {
  return MainMenu1->sizeHint().height() + toolBar->sizeHint().height();
}

void MainMenus::CreateShowEntries() {
  showMenu = viewMenu->addMenu(QStringLiteral("&Show"));
  for (size_t k = 0; k < kShowEntries.size(); ++k) {
    QAction* action = showMenu->addAction(QString::fromLatin1(kShowEntries[k]));
    action->setCheckable(true);
    action->setChecked(false);
    // The lambda runs long after the loop, so it captures its own copy of the index. Ticking
    // "Lights", for example, emits showToggled(1, true).
    const int entry = static_cast<int>(k);
    connect(action, &QAction::triggered, this,
            [this, entry](bool on) { emit showToggled(entry, on); });
    showActions[k] = action;
  }
  animateTexturesAction = viewMenu->addAction(QStringLiteral("Animate textures"));
  animateTexturesAction->setCheckable(true);
  animateTexturesAction->setChecked(false);
  connect(animateTexturesAction, &QAction::triggered, this, &MainMenus::animateTexturesToggled);
}

// An index outside the menu is ignored: with six entries, 0 to 5 are accepted, while -1 and 6
// change nothing.
void MainMenus::SetShown(int entry, bool on) {
  if (entry >= 0 && static_cast<size_t>(entry) < showActions.size()) {
    showActions[static_cast<size_t>(entry)]->setChecked(on);
  }
}

void MainMenus::SetAnimateTextures(bool on) { animateTexturesAction->setChecked(on); }

void MainMenus::SetPictureCommandsEnabled(bool enabled) {
  // The tool bar's "Fit" button shares fitAction, so it greys out along with the menu entry. "Fit
  // each mesh" is left alone and can be set with nothing shown.
  for (QAction* action : {savePictureAction, exportAction, fitAction}) action->setEnabled(enabled);
}

void MainMenus::SetLevelStepsEnabled(bool enabled) {
  nextLevelAction->setEnabled(enabled);
  previousLevelAction->setEnabled(enabled);
}

}  // namespace facetwell
