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
#include "tools/LevelBuilder.h"

namespace facetwell {
namespace {

using testing::FakeDialogs;
using testing::TempDir;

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
  QImage picture;

  static Shown Of(TForm1& w) {
    QStringList counts;
    for (QLabel* label : {w.Label4, w.Label5, w.Label6, w.Label7, w.Label8, w.Label9}) {
      counts << label->text();
    }
    QStringList items;
    for (int i = 0; i < w.ComboBox1->count(); ++i) items << w.ComboBox1->itemText(i);
    return {w.label1->text(),
            w.label2->text(),
            w.Label3->text(),
            items,
            w.InfoLines(),
            counts,
            w.ComboBox1->currentIndex(),
            w.ComboBox1->isEnabled(),
            w.Shape1->canvas().Picture().copy()};
  }
};

struct Damage {
  const char* name;
  std::function<void(std::vector<uint8_t>&, const build::Layout&)> damage;
  // What the window then shows: label1 (empty: as before), label2 (empty: as
  // before), the number of mesh items, whether the view controls are enabled.
  const char* label1;
  const char* label2;
  int items;
  bool enabled;
  // The mesh selection ran and failed: the listing is emptied, nothing is drawn.
  bool selectionFailed = false;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

const Damage kDamages[] = {
    {"CutInVersion", [](auto& b, auto&) { b.resize(2); }, "", "", 0, false},
    {"CutInPalette", [](auto& b, auto&) { b.resize(300); }, "TR2 Level", "", 0, true},
    {"CutBeforeTheWalk", [](auto& b, auto&) { b.resize(1796); }, "TR2 Level", "", 0, true},
    {"CutInTextiles", [](auto& b, auto& l) { b.resize(l.textileCount + 1000); }, "TR2 Level", "", 0,
     true},
    {"CutInARoom", [](auto& b, auto& l) { b.resize(l.rooms[1] + 10); }, "TR2 Level", "", 0, true},
    {"CutInFloorData", [](auto& b, auto& l) { b.resize(l.floorCount + 5); }, "TR2 Level", "", 0,
     true},
    {"CutAtMeshWords", [](auto& b, auto& l) { b.resize(l.meshWordCount + 1); }, "TR2 Level", "", 0,
     true},
    {"CutInMeshData", [](auto& b, auto& l) { b.resize(l.meshData + 8); }, "Meshdata: 72", "", 0,
     true},
    {"CutInPointers", [](auto& b, auto& l) { b.resize(l.pointers + 9); }, "Meshdata: 72",
     "Meshpointer: 3", 2, true},
    {"NegativeTextiles", [](auto& b, auto& l) { build::PutI32(b, l.textileCount, -1); },
     "TR2 Level", "", 0, true},
    {"NegativeRoomData", [](auto& b, auto& l) { build::PutI32(b, l.rooms[0] + 16, -5000); },
     "TR2 Level", "", 0, true},
    {"NegativeMeshWords", [](auto& b, auto& l) { build::PutI32(b, l.meshWordCount, -1); },
     "Meshdata: -2", "", 0, true},
    {"PaletteByte64", [](auto& b, auto&) { b[4 + 100] = 64; }, "TR2 Level", "", 0, true},
    {"PointerPastTheData", [](auto& b, auto& l) { build::PutI32(b, l.pointers, 5000); },
     "Meshdata: 72", "Meshpointer: 3", 3, true, true},
    {"UnknownVersion", [](auto& b, auto&) { build::PutI32(b, 0, 46); }, "no TR2 Level", "", 0,
     false},
};

class DamagedLevelInTheWindow : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedLevelInTheWindow, ShowsOneErrorKeepsWhatStaysAndRecovers) {
  const Damage& d = GetParam();
  TempDir dir;
  FakeDialogs dialogs;
  TForm1 window(&dialogs);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto open = [&](const std::string& path) {
    dialogs.fileNames = {QString::fromStdString(path)};
    window.me1p1->trigger();
  };

  build::Layout layout;
  const std::vector<uint8_t> goodBytes = build::BuildLevel(GoodLevel(), &layout);
  const std::string good = dir.Write("good.tr2", goodBytes);
  open(good);
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  const Shown before = Shown::Of(window);
  ASSERT_EQ(before.lines.size(), 32);

  std::vector<uint8_t> bytes = goodBytes;
  d.damage(bytes, layout);
  const std::string damaged = dir.Write("damaged.tr2", bytes);
  open(damaged);
  const Shown after = Shown::Of(window);
  const bool unknown = std::string(d.name) == "UnknownVersion";
  EXPECT_EQ(dialogs.errors.size(), unknown ? 0 : 1) << dialogs.errors.join("\n").toStdString();
  EXPECT_EQ(after.label3.toStdString(), damaged);
  EXPECT_EQ(after.label1, *d.label1 ? QString(d.label1) : before.label1);
  EXPECT_EQ(after.label2, *d.label2 ? QString(d.label2) : before.label2);
  EXPECT_EQ(after.items.size(), d.items);
  EXPECT_EQ(after.enabled, d.enabled);
  if (d.selectionFailed) {
    // The selection of the first mesh ran and stopped: its listing is empty,
    // nothing was drawn, and the counts it did not reach stand.
    EXPECT_EQ(after.selected, 0);
    EXPECT_TRUE(after.lines.isEmpty());
  } else {
    // The read stopped before the mesh selection: nothing is selected, and the
    // listing, the counts and the picture are the last level's.
    EXPECT_EQ(after.selected, -1);
    EXPECT_EQ(after.lines, before.lines);
  }
  EXPECT_EQ(after.counts, before.counts);
  EXPECT_EQ(after.picture, before.picture);

  // Meshes already listed can still be chosen.
  if (after.items.size() >= 2) {
    window.ComboBox1->setFocus();
    QTest::keyClick(window.ComboBox1, Qt::Key_Down);
    EXPECT_EQ(window.ComboBox1->currentIndex(), after.selected + 1);
  }

  const int errors = dialogs.errors.size();
  open(good);
  const Shown again = Shown::Of(window);
  EXPECT_EQ(dialogs.errors.size(), errors);
  EXPECT_EQ(again.label1, before.label1);
  EXPECT_EQ(again.label2, before.label2);
  EXPECT_EQ(again.items, before.items);
  EXPECT_EQ(again.selected, 0);
  EXPECT_EQ(again.lines, before.lines);
  EXPECT_EQ(again.counts, before.counts);
  EXPECT_EQ(again.picture, before.picture);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedLevelInTheWindow, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedLevelInTheWindowTooManyMeshes, ListsTheFirst1001EachOfWhichCanBeChosen) {
  TempDir dir;
  FakeDialogs dialogs;
  TForm1 window(&dialogs);
  window.show();
  build::Level level = GoodLevel();
  level.pointers.assign(1002, 0);
  dialogs.fileNames = {QString::fromStdString(dir.Write("many.tr2", build::BuildLevel(level)))};
  window.me1p1->trigger();
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].startsWith("Range error:"));
  EXPECT_EQ(window.label2->text(), "Meshpointer: 1002");
  EXPECT_EQ(window.ComboBox1->count(), 1001);
  EXPECT_EQ(window.ComboBox1->currentIndex(), -1);
  window.ComboBox1->setFocus();
  QTest::keyClick(window.ComboBox1, Qt::Key_End);
  EXPECT_EQ(window.ComboBox1->currentIndex(), 1000);
  EXPECT_EQ(window.InfoLines().size(), 32);
  EXPECT_EQ(dialogs.errors.size(), 1);
}

}  // namespace
}  // namespace facetwell
