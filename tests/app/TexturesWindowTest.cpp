// The textures window beside the real main window, headless: the pages drawn
// texel for texel with their pieces outlined at each scale, pointing at and
// clicking a piece, choosing a user shows it in the main window, the pieces
// of what is shown, the sprites, bad pieces named while the rest shows, and
// following File/Open.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "app/TexturesWindow.h"
#include "tests/support/WindowTest.h"
#include "tests/support/WindowWidgets.h"
#include "tools/TexturePieces.h"

namespace facetwell {
namespace {

// Texels that differ from place to place and page to page; some see-through.
uint16_t Word16(int page, int u, int v) {
  // The blue part tells places apart that red and green repeat: red starts again after 32 columns,
  // so u / 32 (0 to 7) is added to page * 11. Page 0 thus has blues 0 to 7 and page 1 blues 11 to
  // 18, and a texel drawn from the wrong page cannot match. The last argument leaves bit 15 clear
  // on one texel in seven.
  return build::Texel16(u % 32, v % 32, (page * 11 + u / 32) % 32, (u * 3 + v) % 7 != 0);
}
// The colour a texel word should have on the screen. Each 5-bit part is scaled to 0 to 255, with
// 15 added to round to the nearest: 16 gives 4095 / 31 = 132, where plain division would give 131.
// Bit 15 is ignored, so callers check it themselves before they compare.
QRgb Colour16(uint16_t w) {
  auto scale = [](int c) { return (c * 255 + 15) / 31; };
  return qRgb(scale((w >> 10) & 31), scale((w >> 5) & 31), scale(w & 31));
}
// Pages lie back to back without a header, 131072 bytes each (256 × 256 texels of two bytes), so
// page p starts at byte p * 131072.
std::vector<uint8_t> Pages16(int count) {
  std::vector<uint8_t> pages;
  for (int p = 0; p < count; ++p) {
    const auto page = build::Page16([p](int u, int v) { return Word16(p, u, v); });
    pages.insert(pages.end(), page.begin(), page.end());
  }
  return pages;
}

// A mesh record with one face for each surface number given. The faces all reuse the same four
// corners, since these tests care about which piece a face names and not about where it lies.
build::Record Textured(std::vector<uint16_t> quads, std::vector<uint16_t> triangles) {
  build::Record record;
  record.vertices = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
  // The normals are filled from the vertices just to have one for each vertex; their directions
  // play no part here.
  record.normals = record.vertices;
  for (uint16_t surface : quads) record.rect1.push_back({0, 1, 2, 3, surface});
  for (uint16_t surface : triangles) record.tri1.push_back({0, 1, 2, surface});
  return record;
}

// The outline colours expected for attributes 0, 1 and 2 and for sprites, in that order. The alpha
// byte is FF because QImage::pixel returns it as part of the value compared.
constexpr QRgb kYellow = 0xFFFFFF00, kCyan = 0xFF00FFFF, kMagenta = 0xFFFF00FF, kGreen = 0xFF00FF00;

// Two 16-bit pages; pieces 0 (opaque, page 0), 1 (see-through, page 1) and 2
// (additive, page 0); a sprite of 16 × 16 texels at (200, 10) of page 1 in
// sequence 30. Record A has faces of pieces 0, 0 and 2, B one of piece 0, C
// one of piece 1; mesh pointers 0 and 2 lead to A, 1 to B, 3 to C. Model 7
// is mesh 1, static 10 is mesh 3.
build::Level PiecesLevel(std::vector<build::ObjectTexture> extraPieces = {},
                         build::SpriteTexture sprite = {1, 200, 10, 16 << 8 | 0xFF,
                                                        16 << 8 | 0xFF}) {
  std::vector<int32_t> offsets;
  std::vector<uint8_t> data = build::JoinRecords(
      {build::BuildRecord(Textured({0, 0, 2}, {})), build::BuildRecord(Textured({}, {0})),
       build::BuildRecord(Textured({}, {1}))},
      &offsets);
  // The right and bottom edges given to Piece are exclusive: piece 1, made from 100,100 to
  // 140,120, is reported below with corners up to 139,119.
  std::vector<build::ObjectTexture> pieces = {build::Piece(0, 10, 20, 30, 40, 0),
                                              build::Piece(1, 100, 100, 140, 120, 1),
                                              build::Piece(0, 60, 60, 80, 80, 2)};
  // Extra pieces go after the three fixed ones, so the faces' surface numbers 0 to 2 keep their
  // meaning and the first extra piece is number 3.
  pieces.insert(pieces.end(), extraPieces.begin(), extraPieces.end());
  // offsets[0] stands at pointers 0 and 2, which makes two mesh numbers share record A. The tests
  // rely on this to tell meshes from records.
  build::Level level =
      build::TexturedLevel(45, 2, std::vector<uint8_t>(2 * 65536, 5), Pages16(2), pieces,
                           std::move(data), {offsets[0], offsets[1], offsets[0], offsets[2]});
  level.tail->models = {build::Model{7, 1, 1, 0, 0}};
  level.tail->staticMeshes = {build::StaticMesh{10, 3}};
  level.tail->sprites = {sprite};
  level.tail->spriteSequenceRecords = {build::SpriteSequence{30, 1, 0}};
  return level;
}

// Helpers that work the textures window as a user would. Places are given as page and texel and
// turned into widget points by the sheet's PointOf, so the same calls hold at each scale and page
// choice.
class TexturesWindowTest : public testing::WindowTest {
 protected:
  // View › Textures, as the user picks it from the menu.
  TexturesWindow& OpenTextures() {
    QAction* entry = nullptr;
    for (QAction* action : Ui(form).viewMenu->actions()) {
      if (action->text() == QStringLiteral("&Textures")) entry = action;
    }
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void and this one hands
    // back the window.
    EXPECT_NE(entry, nullptr);
    EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::Key_F4));
    entry->trigger();
    TexturesWindow* window = form->Textures();
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    return *window;
  }

  // Sends the move straight to the sheet with no button held, so the real pointer is not needed.
  // sendEvent returns after the event is handled, and the status text can be checked on the next
  // line.
  static void MoveTo(TexturesWindow& window, int page, double x, double y) {
    const QPoint at = window.Sheet->PointOf(page, x, y);
    QMouseEvent move(QEvent::MouseMove, at, window.Sheet->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.Sheet, &move);
  }
  static void ClickAt(TexturesWindow& window, int page, double x, double y) {
    QTest::mouseClick(window.Sheet, Qt::LeftButton, {}, window.Sheet->PointOf(page, x, y));
  }
  static QStringList Users(const TexturesWindow& window) {
    QStringList items;
    for (int row = 0; row < window.Users->count(); ++row) items << window.Users->item(row)->text();
    return items;
  }
  // Picks a row by its exact text, which must occur once. A failing ASSERT leaves this helper but
  // not the calling test, which then goes on without the click.
  static void ClickUser(TexturesWindow& window, const QString& text) {
    const auto found = window.Users->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // Item views take mouse input on their viewport, and visualItemRect is in the viewport's
    // coordinates, so the click goes there and not to the list itself.
    QTest::mouseClick(window.Users->viewport(), Qt::LeftButton, {},
                      window.Users->visualItemRect(found.front()).center());
  }
  // The pixel that shows texel (x, y) of `page` as the sheet paints it.
  static QRgb Pixel(const TexturesWindow& window, const QImage& sheet, int page, int x, int y) {
    const QPoint at = window.Sheet->PointOf(page, x, y);
    return sheet.pixel(at);
  }
  // Looks the object up by its id, so the tests don't depend on the order of the object list. The
  // static empty string keeps the returned reference valid when the id is not found.
  const std::string& ObjectLabel(uint32_t id) const {
    for (const ObjectEntry& entry : form->state().objects.list) {
      if (entry.id == id) return entry.label;
    }
    static const std::string none;
    return none;
  }
  // The object's position in the list, to compare with the selected item or to choose it; -1 if
  // the id is not there.
  int ObjectEntryOf(uint32_t id) const {
    const auto& list = form->state().objects.list;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].id == id) return static_cast<int>(i);
    }
    return -1;
  }
};

TEST_F(TexturesWindowTest, DrawsEachPageTexelForTexelWithItsPiecesOutlinedAtEachScale) {
  Open(build::BuildLevel(PiecesLevel()));
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  TexturesWindow& window = OpenTextures();
  for (int index : {0, 1, 2}) {
    // Items 0, 1 and 2 of the scale box stand for 1, 2 and 4 pixels a texel.
    const int scale = 1 << index;
    SCOPED_TRACE(scale);
    window.ScaleChoice->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the signal
    // is emitted by hand.
    emit window.ScaleChoice->activated(index);
    // -1 stands for all pages (item 0 of the box) and 1 for page 1 alone (item 2), hence the + 1.
    for (int single : {-1, 1}) {
      window.PageChoice->setCurrentIndex(single + 1);
      emit window.PageChoice->activated(single + 1);
      const int pages = single < 0 ? 2 : 1;
      // The gap between pages does not grow with the scale: two pages at scale 2 take 1024 pixels
      // plus kGap, one page takes 512.
      EXPECT_EQ(window.Sheet->width(), pages * 256 * scale + (pages - 1) * PageSheet::kGap);
      const QImage sheet = window.Sheet->grab().toImage();
      // Opaque texels of page 1 away from the pieces, each over its scale × scale pixels.
      for (const auto& [u, v] : {std::pair{5, 200}, std::pair{255, 255}, std::pair{180, 31}}) {
        // Guards the choice of samples: a texel with bit 15 clear would not do for the colour
        // check. For (5, 200), 5 * 3 + 200 = 215 leaves 5 when divided by 7, so it is opaque.
        ASSERT_NE(Word16(1, u, v) & 0x8000, 0);
        // The first and the last pixel of the texel's block, +0 and +3 at scale 4, so a block
        // drawn too small or shifted is caught.
        for (int d : {0, scale - 1}) {
          const QPoint at = window.Sheet->PointOf(1, u, v) + QPoint(d, d);
          EXPECT_EQ(sheet.pixel(at), Colour16(Word16(1, u, v))) << u << "," << v << " +" << d;
        }
      }
      EXPECT_EQ(Pixel(window, sheet, 1, 100, 100), kCyan);
      EXPECT_EQ(Pixel(window, sheet, 1, 120, 100), kCyan);
      EXPECT_EQ(Pixel(window, sheet, 1, 200, 10), kGreen);  // the sprite
      // The right side of the outline falls just past the sprite: 200 + 16 = 216.
      EXPECT_EQ(Pixel(window, sheet, 1, 216, 20), kGreen);
      // Page 0 is on the sheet only when all pages are shown, so its outlines are checked only
      // then.
      if (single < 0) {
        EXPECT_EQ(Pixel(window, sheet, 0, 10, 20), kYellow);
        EXPECT_EQ(Pixel(window, sheet, 0, 30, 40), kYellow);
        EXPECT_EQ(Pixel(window, sheet, 0, 60, 70), kMagenta);
      }
    }
  }
}

TEST_F(TexturesWindowTest, PointingTellsAPieceClickingListsItsUsersAndChoosingOneShowsIt) {
  Open(build::BuildLevel(PiecesLevel()));
  TexturesWindow& window = OpenTextures();
  MoveTo(window, 1, 120, 110);
  EXPECT_EQ(window.Status->text().toStdString(),
            "piece 1: page 1, attribute 1, corners 100,100 139,100 139,119 100,119");
  MoveTo(window, 1, 50, 50);
  EXPECT_EQ(window.Status->text(), QString());

  // Piece 2 lies inside no other; piece 0's users: A by two pointers, B, and model 7 of B.
  ClickAt(window, 0, 20, 30);
  EXPECT_EQ(window.ChosenPiece(), 0);
  // An object by its name in the catalogue, as the object list gives it.
  EXPECT_EQ(Users(window), QStringList({"mesh 0", "mesh 1", "mesh 2",
                                        "model 7: Player: grenade launcher animation"}));
  EXPECT_TRUE(window.Status->text().endsWith("used by 3 faces"))
      << window.Status->text().toStdString();
  // The chosen piece is drawn white over the others.
  EXPECT_EQ(Pixel(window, window.Sheet->grab().toImage(), 0, 20, 20), 0xFFFFFFFFu);

  ClickUser(window, "mesh 2");
  EXPECT_TRUE(form->form().MeshShown());
  EXPECT_EQ(form->SelectedMeshItem(), 2);
  ClickUser(window, QString::fromStdString(ObjectLabel(7)));
  EXPECT_TRUE(form->form().ObjectShown());
  EXPECT_EQ(form->SelectedObjectItem(), ObjectEntryOf(7));

  ClickAt(window, 1, 120, 110);
  EXPECT_EQ(Users(window), QStringList({"mesh 3", QString::fromStdString(ObjectLabel(10))}));
  ClickUser(window, QString::fromStdString(ObjectLabel(10)));
  EXPECT_EQ(form->SelectedObjectItem(), ObjectEntryOf(10));
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
}

TEST_F(TexturesWindowTest, PiecesOfWhatIsShownOutlinesOnlyThoseOfTheMeshOrObjectShown) {
  Open(build::BuildLevel(PiecesLevel()));
  TexturesWindow& window = OpenTextures();
  // The action is a toggle: it is triggered here to limit the outlines and again at the end to
  // bring them all back.
  window.ShownPiecesOnly->trigger();
  struct Case {
    const char* shown;
    std::function<void()> show;
    std::vector<int> outlined;  // of pieces 0, 1, 2
  } cases[] = {
      {"mesh 3 (record C)", [&] { form->ChooseMesh(3); }, {1}},
      {"mesh 0 (record A)", [&] { form->ChooseMesh(0); }, {0, 2}},
      {"model 7 (record B)", [&] { form->ChooseObject(ObjectEntryOf(7)); }, {0}},
  };
  const struct {
    int page, x, y;
    QRgb colour;
  } corners[] = {{0, 10, 20, kYellow}, {1, 100, 100, kCyan}, {0, 60, 60, kMagenta}};
  // The textures window stays open while the main window changes what it shows, so each case also
  // checks that the outlines follow without a new trigger.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    c.show();
    const QImage sheet = window.Sheet->grab().toImage();
    for (int piece = 0; piece < 3; ++piece) {
      const auto& corner = corners[piece];
      const bool outlined =
          std::find(c.outlined.begin(), c.outlined.end(), piece) != c.outlined.end();
      const QRgb texel = Colour16(Word16(corner.page, corner.x, corner.y));
      const QRgb pixel = Pixel(window, sheet, corner.page, corner.x, corner.y);
      if (outlined) {
        EXPECT_EQ(pixel, corner.colour) << "piece " << piece;
      } else if (Word16(corner.page, corner.x, corner.y) & 0x8000) {
        EXPECT_EQ(pixel, texel) << "piece " << piece;
      }
    }
    EXPECT_NE(Pixel(window, sheet, 1, 200, 10), kGreen);  // sprites are no faces' pieces
  }
  // Pointing finds only the pieces outlined.
  MoveTo(window, 1, 120, 110);
  // Model 7 is still shown from the last case, so piece 1 is not outlined and pointing at it gives
  // no text, while piece 0 answers.
  EXPECT_EQ(window.Status->text(), QString());
  MoveTo(window, 0, 20, 30);
  EXPECT_TRUE(window.Status->text().startsWith("piece 0:"));
  window.ShownPiecesOnly->trigger();
  EXPECT_EQ(Pixel(window, window.Sheet->grab().toImage(), 1, 100, 100), kCyan);
}

TEST_F(TexturesWindowTest, ListsTheSpriteSequencesWithTheirFramesCutFromThePages) {
  Open(build::BuildLevel(PiecesLevel()));
  TexturesWindow& window = OpenTextures();
  ASSERT_EQ(window.Sprites->topLevelItemCount(), 1);
  const QTreeWidgetItem* sequence = window.Sprites->topLevelItem(0);
  EXPECT_EQ(sequence->text(0), "sprite sequence 30: 1 frames");
  ASSERT_EQ(sequence->childCount(), 1);
  const QTreeWidgetItem* frame = sequence->child(0);
  EXPECT_EQ(frame->text(0), "frame 0: sprite texture 0, page 1, 16 × 16 texels");
  const QImage icon = frame->icon(0).pixmap(16, 16).toImage();
  // The size must hold before pixels are read, as the samples go up to (15, 15).
  ASSERT_EQ(icon.size(), QSize(16, 16));
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{15, 15}, std::pair{3, 9}}) {
    // The sprite starts at (200, 10) of page 1, so icon pixel (3, 9) must be texel (203, 19).
    const uint16_t word = Word16(1, 200 + x, 10 + y);
    if (word & 0x8000) {
      EXPECT_EQ(icon.pixel(x, y), Colour16(word)) << x << "," << y;
    }
  }
}

TEST_F(TexturesWindowTest, BadPiecesAreNamedInOneMessageTheRestShowsAndFileOpenIsFollowed) {
  // Piece 3 names a page the level lacks; the sprite reaches past its page's right edge.
  Open(build::BuildLevel(
      PiecesLevel({build::Piece(9, 0, 0, 8, 8)}, {1, 250, 10, 16 << 8 | 0xFF, 16 << 8 | 0xFF})));
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  TexturesWindow& window = OpenTextures();
  // Opening the level raised no error; the message comes with the textures window, and both bad
  // entries share it.
  ASSERT_EQ(dialogs.errors.size(), 1);
  const std::string message = dialogs.errors.front().toStdString();
  EXPECT_NE(message.find("Range error: 2 pieces of "), std::string::npos) << message;
  EXPECT_NE(message.find("piece 3 names texture page 9, but the level has 2 pages"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("sprite texture 0 (16 × 16 texels from column 250, row 10) reaches past "
                         "the edge of page 1"),
            std::string::npos)
      << message;
  // The rest shows: the pages, the good pieces, and their users.
  EXPECT_EQ(window.Pieces().size(), 4u);
  const QImage sheet = window.Sheet->grab().toImage();
  EXPECT_EQ(Pixel(window, sheet, 0, 10, 20), kYellow);
  EXPECT_EQ(Pixel(window, sheet, 1, 5, 200), Colour16(Word16(1, 5, 200)));
  ClickAt(window, 1, 120, 110);
  EXPECT_EQ(Users(window).size(), 2);

  // Another level by File/Open: the window takes it, without a message.
  build::Level other = PiecesLevel();
  // The level is cut to one page. The page bytes must shrink with the count, and piece 1 and the
  // sprite must go because they lie on page 1.
  other.textiles = 1;
  other.pages8.resize(65536);
  other.pages16.resize(131072);
  other.tail->objectTextures.resize(1);
  other.tail->sprites.clear();
  other.tail->spriteSequenceRecords.clear();
  Open(build::BuildLevel(other), "other.tr2");
  // The dialog log adds up over the test, so 1 is still the earlier message and the second level
  // added none.
  EXPECT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(window.PageChoice->count(), 2);  // "All pages", "Page 0"
  EXPECT_EQ(window.Pieces().size(), 1u);
  EXPECT_EQ(window.Sprites->topLevelItemCount(), 0);
  // The users listed for the piece clicked in the first level must not remain.
  EXPECT_EQ(window.Users->count(), 0);
  EXPECT_EQ(window.Sheet->width(), 256);
}

}  // namespace
}  // namespace facetwell
