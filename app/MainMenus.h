// The main window's menus and its tool bar. File: "Open", "Recent levels",
// "Save picture...", "Export...", "Next level", "Previous level", "Exit";
// View: "Fit", "Fit each mesh", "Alternate rooms", "Level light", "Show"
// (the markers: "Trigger sectors", "Lights", "Cameras", "Sound sources",
// "Flyby paths", "Portals"), "Animate textures", "Browser", "Textures",
// "Panels" (the window's docks); Go: "Room...", "Item...";
// Help: "Keys", "About Facetwell". The tool bar below the menu holds "Fit"
// and "Fit each mesh", always in sight whatever the control band shows, and
// at its left the object list. Each command is a signal of its own; the
// window wires them to its handlers.
#pragma once

#include <QObject>
#include <array>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace facetwell {

class MainMenus : public QObject {
  Q_OBJECT

 public:
  // Fills `window`'s menu bar and puts the tool bar at its top. Save picture,
  // Export, Fit, Next level and Previous level start disabled.
  explicit MainMenus(QMainWindow& window);

  // File › "Recent levels", for the list that fills it.
  QMenu* RecentLevelsMenu() const { return recentMenu; }
  // The tool bar, for the object list at its left.
  QToolBar* ToolBar() const { return toolBar; }
  // View › "Panels", for the docks' own actions.
  QMenu* PanelsMenu() const { return panelsMenu; }
  // The height of the menu bar and the tool bar together.
  int BarsHeight() const;

  // View › Show's entries, in the menu's order, each checkable and
  // unchecked at start.
  static constexpr std::array<const char*, 6> kShowEntries = {
      "Trigger sectors", "Lights", "Cameras", "Sound sources", "Flyby paths", "Portals"};
  // Checks or unchecks Show's entry `entry` or "Animate textures" quietly
  // (no signal), as the settings kept them.
  void SetShown(int entry, bool on);
  void SetAnimateTextures(bool on);

  // Save picture, Export and Fit: there while anything is shown.
  void SetPictureCommandsEnabled(bool enabled);
  // Next and Previous level: there once a file was opened or tried.
  void SetLevelStepsEnabled(bool enabled);

  // The test kit's way to the menus and actions (tests/support/WindowWidgets.h).
  struct TestAccess;

 signals:
  void openChosen();           // "Open", Ctrl+O
  void exitChosen();           // "Exit", Ctrl+Q
  void savePictureChosen();    // "Save picture...", Ctrl+Shift+S
  void exportChosen();         // "Export...", Ctrl+E
  void nextLevelChosen();      // "Next level", Ctrl+Page Down
  void previousLevelChosen();  // "Previous level", Ctrl+Page Up
  void fitChosen();            // "Fit", F, and the tool bar's button
  void fitEachMeshToggled(bool on);
  void alternateRoomsToggled(bool on);
  void levelLightToggled(bool on);
  void showToggled(int entry, bool on);  // View › Show's entry `entry` (kShowEntries)
  void animateTexturesToggled(bool on);  // View › "Animate textures"
  void browserChosen();                  // "Browser", F3
  void texturesChosen();                 // "Textures", F4
  void aboutChosen();                    // "About Facetwell"
  void keysChosen();                     // "Keys", F1
  void goRoomChosen();                   // Go › "Room..."
  void goItemChosen();                   // Go › "Item...", Ctrl+G

 private:
  QMenuBar* MainMenu1 = nullptr;
  QMenu* me1 = nullptr;                     // "File"
  QAction* me1p1 = nullptr;                 // "Open"
  QMenu* recentMenu = nullptr;              // "Recent levels", newest first
  QAction* savePictureAction = nullptr;     // "Save picture..."
  QAction* exportAction = nullptr;          // "Export..."
  QAction* nextLevelAction = nullptr;       // "Next level"
  QAction* previousLevelAction = nullptr;   // "Previous level"
  QAction* me1p2 = nullptr;                 // "Exit"
  QMenu* viewMenu = nullptr;                // "View"
  QAction* fitAction = nullptr;             // "Fit"
  QAction* fitEachMeshAction = nullptr;     // "Fit each mesh", checkable, unchecked at start
  QAction* alternateRoomsAction = nullptr;  // "Alternate rooms", checkable, unchecked at start
  QAction* levelLightAction = nullptr;      // "Level light", checkable, checked at start
  QMenu* showMenu = nullptr;                // "Show"
  std::array<QAction*, kShowEntries.size()> showActions{};  // its entries
  QAction* animateTexturesAction = nullptr;  // "Animate textures", checkable, unchecked at start
  void CreateShowEntries();
  QAction* browserAction = nullptr;   // "Browser"
  QAction* texturesAction = nullptr;  // "Textures"
  QMenu* panelsMenu = nullptr;        // "Panels"
  QMenu* goMenu = nullptr;            // "Go"
  QAction* goRoomAction = nullptr;    // "Room..."
  QAction* goItemAction = nullptr;    // "Item..."
  QMenu* helpMenu = nullptr;          // "Help"
  QAction* keysAction = nullptr;      // "Keys"
  QAction* aboutAction = nullptr;     // "About Facetwell"
  QToolBar* toolBar = nullptr;
  QToolButton* fitButton = nullptr;  // the tool bar's "Fit"
};

}  // namespace facetwell
