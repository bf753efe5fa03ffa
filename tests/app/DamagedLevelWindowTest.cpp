// The window meets damaged levels: each shows its error once, keeps what the
// read had not reached, and the next good level opens as if nothing happened.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <functional>

#include "app/TForm1.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TempFile.h"
#include "tests/support/WindowWidgets.h"
#include "tools/LevelBuilder.h"

namespace facetwell {
namespace {

using testing::FakeDialogs;
using testing::TempDir;

// Builds the smallest level the tests need: one mesh record, a quadrilateral and two triangles on
// four vertices. All three pointers are 0, so meshes 0, 1 and 2 are the same record and must give
// the same info lines whichever is chosen.
build::Level GoodLevel() {
  build::Level level;
  level.version = 45;
  level.palette = build::GradientPalette();
  level.textiles = 1;
  level.rooms = {build::Room{2, 1, 2, 2, 1, 1}, build::Room{1, 0, 1, 1, 0, 2}};
  level.floorWords = 3;
  build::Record record;
  record.vertices = {{-40, -40, 0}, {40, -40, 0}, {40, 40, 0}, {-40, 40, 0}};
  record.rect1 = {{0, 1, 2, 3, 1}};
  record.tri2 = {{0, 2, 1, 7}, {0, 3, 2, 9}};
  level.meshData = build::BuildRecord(record);
  level.pointers = {0, 0, 0};
  return level;
}

// What the window shows, to compare before and after.
struct Shown {
  QString label1, label2, label3;
  QStringList items, lines, counts;
  int selected;
  bool enabled;
  // Compared pixel by pixel, so a redraw that changes nothing still counts as equal.
  QImage picture;

  static Shown Of(TForm1& w) {
    QStringList counts;
    for (QLabel* label :
         {Ui(w).Label4, Ui(w).Label5, Ui(w).Label6, Ui(w).Label7, Ui(w).Label8, Ui(w).Label9}) {
      counts << label->text();
    }
    QStringList items;
    for (int i = 0; i < Ui(w).ComboBox1->count(); ++i) items << Ui(w).ComboBox1->itemText(i);
    // The values follow the order of the fields above, since this is aggregate initialization.
    // QImage::copy() takes pixels of its own, so a later drawing cannot change a snapshot already
    // taken.
    return {Ui(w).label1->text(),
            Ui(w).label2->text(),
            Ui(w).Label3->text(),
            items,
            w.InfoLines(),
            counts,
            Ui(w).ComboBox1->currentIndex(),
            Ui(w).ComboBox1->isEnabled(),
            Ui(w).Shape1->canvas().Picture().copy()};
  }
};

// One way to spoil a good file. The function edits the good level's bytes in place and finds its
// spot through the Layout, which holds the offsets of that same level's parts.
struct Damage {
  const char* name;
  std::function<void(std::vector<uint8_t>&, const build::Layout&)> damage;
  const char* message;  // a piece the one message must hold, beside the file's name
};

// googletest finds this by argument-dependent lookup and prints a failing case by its name;
// without it the struct would be printed as raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// The fixed sizes and messages hold for GoodLevel() only. CutInMeshData, for example, leaves 8 of
// the record's 72 bytes, hence "64 more bytes"; a vertex added to the record would change that
// number. UnknownVersion writes 46, which the message shows as 0x0000002E.
const Damage kDamages[] = {
    {"Empty", [](auto& b, auto&) { b.clear(); }, "damaged.tr2 is empty"},
    {"CutInVersion", [](auto& b, auto&) { b.resize(2); }, "is cut short"},
    {"CutInPalette", [](auto& b, auto&) { b.resize(300); }, "at offset 4"},
    {"CutBeforeTheWalk", [](auto& b, auto&) { b.resize(1796); }, "at offset 1796"},
    {"CutInTextiles", [](auto& b, auto& l) { b.resize(l.textileCount + 1000); }, "is cut short"},
    {"CutInARoom", [](auto& b, auto& l) { b.resize(l.rooms[1] + 10); }, "is cut short"},
    {"CutInFloorData", [](auto& b, auto& l) { b.resize(l.floorCount + 5); }, "is cut short"},
    {"CutAtMeshWords", [](auto& b, auto& l) { b.resize(l.meshWordCount + 1); }, "is cut short"},
    {"CutInMeshData", [](auto& b, auto& l) { b.resize(l.meshData + 8); },
     "needs 64 more bytes for the mesh data"},
    {"CutInPointers", [](auto& b, auto& l) { b.resize(l.pointers + 9); }, "is cut short"},
    {"MeshDataPastTheEnd", [](auto& b, auto& l) { build::PutI32(b, l.meshWordCount, 5000000); },
     "more bytes for the mesh data at offset"},
    {"NegativeTextiles", [](auto& b, auto& l) { build::PutI32(b, l.textileCount, -1); },
     "before the start"},
    {"NegativeRoomData", [](auto& b, auto& l) { build::PutI32(b, l.rooms[0] + 16, -5000); },
     "File error"},
    {"NegativeMeshWords", [](auto& b, auto& l) { build::PutI32(b, l.meshWordCount, -1); },
     "-1 words of mesh data"},
    {"TooManyMeshes",
     [](auto& b, auto& l) {
       // The old pointers and all that follows are dropped, then 1002 * 4 = 4008 bytes are padded
       // in. The table is thus complete, and the count itself is what gets refused, not a short
       // file.
       b.resize(l.pointers);
       build::PutI32(b, l.pointerCount, 1002);
       build::PadTo(b, l.pointers + 1002 * 4);
     },
     "1002 meshes"},
    {"UnknownVersion", [](auto& b, auto&) { build::PutI32(b, 0, 46); },
     "is not a level file this viewer knows: its version word is 0x0000002E"},
};

class DamagedLevelInTheWindow : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedLevelInTheWindow, ShowsOneErrorAndKeepsThePreviousLevelWhole) {
  const Damage& d = GetParam();
  TempDir dir;
  FakeDialogs dialogs;
  TForm1 window(&dialogs);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The path is set first because the fake dialog hands it out when the menu action asks for a
  // file.
  auto open = [&](const std::string& path) {
    dialogs.fileNames = {QString::fromStdString(path)};
    Ui(window).me1p1->trigger();
  };

  build::Layout layout;
  // BuildLevel fills in the layout that the damage below needs.
  const std::vector<uint8_t> goodBytes = build::BuildLevel(GoodLevel(), &layout);
  const std::string good = dir.Write("good.tr2", goodBytes);
  open(good);
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  // The user has turned the mesh in the 3D view.
  Ui(window).ComboBox3->setFocus();
  // Steps the view mode on to 3D, which a failed open must leave alone.
  QTest::keyClick(Ui(window).ComboBox3, Qt::Key_Down);
  Ui(window).SpinEdit2->setValue(30);
  const Shown before = Shown::Of(window);
  // Makes sure the later comparisons are not between empty lists.
  ASSERT_EQ(before.lines.size(), 32);

  std::vector<uint8_t> bytes = goodBytes;
  d.damage(bytes, layout);
  const std::string damaged = dir.Write("damaged.tr2", bytes);
  open(damaged);
  // The good level raised no error, so this one is the damaged file's. The list is never cleared,
  // and the later checks for size 1 show that nothing more was reported.
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].contains(QString::fromStdString(damaged)))
      << dialogs.errors[0].toStdString();
  EXPECT_TRUE(dialogs.errors[0].contains(d.message)) << dialogs.errors[0].toStdString();
  const Shown after = Shown::Of(window);
  EXPECT_EQ(after.label3, before.label3);
  EXPECT_EQ(after.label1, before.label1);
  EXPECT_EQ(after.label2, before.label2);
  EXPECT_EQ(after.items, before.items);
  EXPECT_EQ(after.selected, before.selected);
  EXPECT_EQ(after.enabled, before.enabled);
  EXPECT_EQ(after.lines, before.lines);
  EXPECT_EQ(after.counts, before.counts);
  EXPECT_EQ(after.picture, before.picture);
  EXPECT_EQ(window.ViewMode(), ViewMode::k3D);
  EXPECT_EQ(Ui(window).SpinEdit2->value(), 30);
  EXPECT_TRUE(Ui(window).exportAction->isEnabled());

  // The previous level's mesh can still be turned, and another chosen.
  Ui(window).SpinEdit2->setValue(0);
  // A new angle must give a new picture, which proves the mesh itself was kept and not just its
  // last image.
  EXPECT_NE(Shown::Of(window).picture, before.picture);
  Ui(window).ComboBox1->setFocus();
  QTest::keyClick(Ui(window).ComboBox1, Qt::Key_Down);
  EXPECT_EQ(Ui(window).ComboBox1->currentIndex(), 1);
  // Mesh 1 shares mesh 0's record, so the lines are equal though the mesh was read anew.
  EXPECT_EQ(window.InfoLines(), before.lines);
  EXPECT_EQ(dialogs.errors.size(), 1);

  open(good);
  const Shown again = Shown::Of(window);
  EXPECT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(again.label1, before.label1);
  EXPECT_EQ(again.items, before.items);
  // Mesh 1 was chosen before, so opening a level goes back to the first mesh.
  EXPECT_EQ(again.selected, 0);
  EXPECT_EQ(again.lines, before.lines);
}

// The names become part of the test names, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedLevelInTheWindow, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the level itself reads well and only a mesh fails, so the window must show the new file,
// its mesh count and an enabled list, with no info lines for the failed mesh.
TEST(DamagedLevelInTheWindow, ALevelWhoseFirstMeshFailsHasOpened) {
  TempDir dir;
  FakeDialogs dialogs;
  TForm1 window(&dialogs);
  window.show();
  build::Level level = GoodLevel();
  // Offset 5000 is far beyond the 72 bytes of mesh data, while meshes 1 and 2 still point to the
  // good record.
  level.pointers = {5000, 0, 0};  // the first mesh lies past the mesh data
  dialogs.fileNames = {QString::fromStdString(dir.Write("first.tr2", build::BuildLevel(level)))};
  Ui(window).me1p1->trigger();
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].startsWith("Range error: mesh 0 at offset 5000"))
      << dialogs.errors[0].toStdString();
  EXPECT_TRUE(Ui(window).Label3->text().endsWith("first.tr2"));
  EXPECT_EQ(Ui(window).label2->text(), "Meshpointer: 3");
  EXPECT_EQ(Ui(window).ComboBox1->count(), 3);
  EXPECT_EQ(Ui(window).ComboBox1->currentIndex(), 0);
  EXPECT_TRUE(Ui(window).ComboBox1->isEnabled());
  EXPECT_TRUE(window.InfoLines().isEmpty());
  // The next mesh is fine.
  Ui(window).ComboBox1->setFocus();
  QTest::keyClick(Ui(window).ComboBox1, Qt::Key_Down);
  // The failed mesh leaves the list usable: mesh 1 shows the record's full 32 lines and adds no
  // error.
  EXPECT_EQ(window.InfoLines().size(), 32);
  EXPECT_EQ(dialogs.errors.size(), 1);
}

}  // namespace
}  // namespace facetwell
