// The textures window: the level's texture pages as pictures in the truest
// colours the file holds (32-bit, else 16-bit, else 8-bit through the
// palette), at 1:1, 2:1 or 4:1, side by side or one at a time, each object
// texture outlined on its page (see-through, additive and sprite pieces in
// colours of their own). Pointing at a piece tells its index, attribute and
// corners on the status line; clicking it lists the meshes and objects whose
// faces use it, and choosing one of those shows it in the main window. View ›
// "Pieces of what is shown" outlines only the pieces of the mesh or object the
// main window shows. The "Sprites" tab lists the sprite sequences with their
// frames cut from the pages. View › Textures (F4) of the main window opens it;
// it follows each File/Open while shown.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "level/Sprites.h"
#include "render/PagePieces.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QScrollArea;
class QTabWidget;
class QTreeWidget;

namespace facetwell {

class MainForm;

// The pages as one picture: side by side, or one of them; scaled; outlined.
class PageSheet : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kGap = 8;  // between pages side by side

  explicit PageSheet(QWidget* parent = nullptr);

  // What is drawn: one picture per page (a null one for a page that could
  // not be read), the pieces and the sprites over them.
  void SetPages(std::vector<QImage> pages, const std::vector<PieceOutline>* pieces,
                const std::vector<PieceOutline>* sprites);
  void SetScale(int scale);
  // -1: every page side by side; else that page alone.
  void SetSinglePage(int page);
  // Only the pieces flagged are outlined and found (every one when null);
  // sprites are outlined only when every piece is.
  void SetShown(const std::vector<bool>* shown);
  void SetChosen(int piece);

  // Where texel (x, y) of `page` lies in the sheet; and the page and texel at
  // a point of the sheet (page -1 where there is none).
  [[nodiscard]] QPoint PointOf(int page, double x, double y) const;
  struct Spot {
    int page = -1;
    double x = 0;
    double y = 0;
  };
  [[nodiscard]] Spot SpotAt(QPoint point) const;
  // The piece under a point of the sheet, or -1.
  [[nodiscard]] int PieceAt(QPoint point) const;

 signals:
  void pointed(int piece);
  void clicked(int piece);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  [[nodiscard]] std::vector<int> PagesDrawn() const;
  [[nodiscard]] QPoint Origin(int slot) const;
  void Resize();

  std::vector<QImage> pages_;
  const std::vector<PieceOutline>* pieces_ = nullptr;
  const std::vector<PieceOutline>* sprites_ = nullptr;
  const std::vector<bool>* shown_ = nullptr;
  int scale_ = 1;
  int single_ = -1;
  int chosen_ = -1;
};

class TexturesWindow : public QWidget {
  Q_OBJECT

 public:
  // Runs a handler and shows the error it raises (the main window's guard).
  using Guarded = std::function<void(const std::function<void()>&)>;

  // A window of its own beside `parent`, closed with it, showing the level
  // of `form`.
  TexturesWindow(const MainForm& form, Guarded guard, QWidget* parent);

  // Shows the window, raised and active, with the level shown now.
  void ShowRaised();
  // Takes the main window's level when File/Open showed another since the
  // last call (pages, pieces and sprites read anew), and the pieces of what
  // it shows. While hidden it waits until it is shown. Raises the file error
  // when the level cannot be read again, and one range error naming every
  // piece, sprite or page that cannot be shown once the rest is.
  void FollowLevel();

  // The controls.
  QAction* ShownPiecesOnly = nullptr;  // View › "Pieces of what is shown", checkable
  QComboBox* PageChoice = nullptr;     // "All pages", then "Page N"
  QComboBox* ScaleChoice = nullptr;    // "1:1", "2:1", "4:1"
  QTabWidget* Tabs = nullptr;          // "Pages" and "Sprites"
  QScrollArea* PageArea = nullptr;
  PageSheet* Sheet = nullptr;
  QListWidget* Users = nullptr;    // the meshes and objects using the piece clicked
  QTreeWidget* Sprites = nullptr;  // sequences, each with its frames
  QLabel* Status = nullptr;        // the piece pointed at

  [[nodiscard]] const std::vector<PieceOutline>& Pieces() const { return pieces_; }
  [[nodiscard]] int ChosenPiece() const { return chosen_; }

 signals:
  // A user chosen from the list: mesh `index` of the mesh list, or entry
  // `index` of the object list.
  void meshChosen(int index);
  void objectChosen(int index);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  void ReadLevel();
  void FillSprites();
  void FollowShown();
  void Point(int piece);
  void Choose(int piece);
  void ChooseUser(int row);

  const MainForm& form_;
  Guarded guard_;
  uint64_t serial_ = UINT64_MAX;  // the level followed (none yet)
  std::vector<PieceOutline> pieces_;
  std::vector<PieceOutline> spritePieces_;
  LevelSprites sprites_;
  std::vector<QImage> pages_;
  std::vector<bool> shown_;
  bool usesCounted_ = false;
  PieceUses uses_;
  int chosen_ = -1;
  // The users listed: mesh numbers, then object entries.
  std::vector<int32_t> userMeshes_;
  std::vector<int32_t> userObjects_;
};

}  // namespace facetwell
