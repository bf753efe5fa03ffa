// The main window on the offscreen platform: its controls at start, the
// drawing area following the window, the view-mode switch, "0,0,0", the spin
// edits and the scale box as a user types into them, File/Open and its errors.
#include <gtest/gtest.h>

#include <filesystem>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <QMimeData>
#include <QUrl>

#include "app/Startup.h"
#include "app/TForm1.h"
#include "tests/support/TempFile.h"
#include "tests/support/WindowDriver.h"
#include "tests/support/WindowTest.h"
#include "tools/LevelBuilder.h"

namespace facetwell {
namespace {

using testing::Choose;

// Builds the bytes of a small level: one room and one mesh record of three vertices and a single
// triangle. Every mesh pointer is offset 0, so all the entries of the mesh list lead to that same
// record and `pointers` decides only how many entries there are. `version` becomes the level's
// version word, which lets a test ask for another kind of level with the same content.
std::vector<uint8_t> SmallLevel(int32_t version = 45, int pointers = 3) {
  build::Level level;
  level.version = version;
  level.palette = build::GradientPalette();
  level.rooms = {build::Room{2, 1, 1, 1, 1, 1}};
  build::Record record;
  record.vertices = {{-50, -50, 0}, {50, -50, 0}, {0, 50, 0}};
  record.tri2 = {{0, 1, 2, 7}};
  level.meshData = build::BuildRecord(record);
  for (int i = 0; i < pointers; ++i) level.pointers.push_back(0);
  return build::BuildLevel(level);
}

// The next widget after `widget` in the focus chain that is not one of its own parts.
const QWidget* NextTabStop(const QWidget* widget) {
  // The focus chain is a ring, so the walk ends at `widget` itself if nothing else qualifies. It
  // looks only at the focus policy, not at whether a widget is enabled or visible, and so it also
  // works on controls that start disabled or hidden.
  const QWidget* next = widget->nextInFocusChain();
  while (next != widget && (widget->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus))) {
    next = next->nextInFocusChain();
  }
  return next;
}

class MainWindow : public testing::WindowTest {
 protected:
  using WindowTest::Open;

  // Selecting everything first lets the first key replace what the field held; otherwise the keys
  // would join the old text. The keys arrive one at a time, so "400" passes through "4" and "40",
  // and whatever listens to text changes sees those steps as well.
  static void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
};

// A menu's or item's text as shown, without its mnemonic's marker.
QString Shown(QString text) { return text.remove('&'); }

TEST_F(MainWindow, StartsWithTheControlsInTheirFirstState) {
  EXPECT_EQ(form->windowTitle(), "Facetwell! beta 3");
  EXPECT_EQ(Shown(Ui(form).me1->title()), "File");
  EXPECT_EQ(Shown(Ui(form).me1p1->text()), "Open");
  EXPECT_EQ(Shown(Ui(form).me1p2->text()), "Exit");
  EXPECT_EQ(Ui(form).Label3->text(), "Filename");
  EXPECT_EQ(Ui(form).label1->text(), "Meshdata");
  EXPECT_EQ(Ui(form).label2->text(), "Meshpointer");
  const QLabel* counts[] = {Ui(form).Label4, Ui(form).Label5, Ui(form).Label6,
                            Ui(form).Label7, Ui(form).Label8, Ui(form).Label9};
  const char* captions[] = {"vertex", "normal", "rect1", "tri1", "rect2", "tri2"};
  // Both arrays run in the same order, so index 0 pairs Label4 with "vertex" and index 5 pairs
  // Label9 with "tri2".
  for (int i = 0; i < 6; ++i) EXPECT_EQ(counts[i]->text(), captions[i]);
  EXPECT_EQ(Ui(form).ComboBox1->geometry(), QRect(0, 0, 153, 21));
  // The info list stands right of "0,0,0", which stands right of the view box
  // as wide as "3D textured" needs.
  EXPECT_EQ(Ui(form).ListBox2->geometry(),
            QRect(std::max(288, Ui(form).Button1->geometry().right() + 4), 0, 209, 41));
  EXPECT_EQ(Ui(form).SpinEdit4->geometry(), QRect(216, 24, 65, 22));
  // "1:1" to "1:25" at their places, then the enlarging and the further
  // reducing scales, and after them those of whole levels, smaller in turn.
  QStringList scales;
  // "1:n" stands at index n - 1, and "2:1" follows at index 25. The scale test below relies on
  // this when it chooses index 2 to get "1:3".
  for (int n = 1; n <= 25; ++n) scales.append(QStringLiteral("1:%1").arg(n));
  scales << "2:1"
         << "4:1"
         << "8:1"
         << "1:50"
         << "1:100"
         << "1:200"
         << "1:500"
         << "1:750"
         << "1:1000"
         << "1:1500"
         << "1:2000"
         << "1:3000"
         << "1:4000"
         << "1:5000";
  QStringList items;
  for (int i = 0; i < Ui(form).ComboBox2->count(); ++i)
    items.append(Ui(form).ComboBox2->itemText(i));
  EXPECT_EQ(items, scales);
  EXPECT_EQ(Ui(form).ComboBox2->currentText(), "1:1");
  EXPECT_EQ(Ui(form).ComboBox3->currentText(), "3 sides");
  EXPECT_EQ(Ui(form).SpinEdit4->value(), 200);
  // Without a level there is nothing to view, so these controls must start disabled. The class
  // name in the failure message narrows down which control broke the rule.
  for (QWidget* control : std::initializer_list<QWidget*>{
           Ui(form).ComboBox1, Ui(form).ComboBox2, Ui(form).ComboBox3, Ui(form).SpinEdit1,
           Ui(form).SpinEdit2, Ui(form).SpinEdit3, Ui(form).SpinEdit4, Ui(form).Button1}) {
    EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
  }
  // The window starts in "3 sides", where the scale box is shown and the angle edits and the reset
  // button are hidden. Being hidden is separate from being disabled, which the loop above checked.
  EXPECT_TRUE(Ui(form).ComboBox2->isVisible());
  EXPECT_FALSE(Ui(form).SpinEdit1->isVisible());
  EXPECT_FALSE(Ui(form).Button1->isVisible());
  EXPECT_TRUE(Ui(form).ListBox2->isEnabled());
  // Tab order: ComboBox1, ListBox2, ComboBox2, SpinEdit1..3, ComboBox3, Button1, SpinEdit4.
  const QWidget* order[] = {Ui(form).ComboBox1, Ui(form).ListBox2,  Ui(form).ComboBox2,
                            Ui(form).SpinEdit1, Ui(form).SpinEdit2, Ui(form).SpinEdit3,
                            Ui(form).ComboBox3, Ui(form).Button1,   Ui(form).SpinEdit4};
  // Nine controls make eight neighbouring pairs. The stop found may be an inner part of the next
  // control instead of the control itself, which is why an ancestor match counts too.
  for (size_t i = 0; i + 1 < std::size(order); ++i) {
    const QWidget* next = NextTabStop(order[i]);
    EXPECT_TRUE(next == order[i + 1] || order[i + 1]->isAncestorOf(next)) << i;
  }
}

TEST_F(MainWindow, DrawingAreaFollowsTheClientArea) {
  form->resize(500, 300);
  // Runs the event loop briefly, so that events the resize left waiting are handled before the
  // sizes are read.
  QTest::qWait(1);
  const QWidget* client = form->centralWidget();
  EXPECT_EQ(form->Shape().width, client->width());
  // The top 48 pixels of the client area belong to the controls, and the drawing area takes the
  // rest. A client area 278 pixels high, for example, leaves 230.
  EXPECT_EQ(form->Shape().height, client->height() - 48);
  EXPECT_EQ(Ui(form).Shape1->geometry(), QRect(0, 48, client->width(), client->height() - 48));
  const QImage picture = Ui(form).Shape1->canvas().Picture();
  // Ends the test on a wrong size, since the two pixel checks below mean something only on a
  // picture that covers the area.
  ASSERT_EQ(picture.size(), QSize(client->width(), client->height() - 48));
  EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black));  // the outline
  EXPECT_EQ(picture.pixelColor(5, 5), QColor(0xDA, 0xDA, 0xDA));

  // A client area lower than 48 pixels gives a negative height; the widget shows nothing.
  form->centralWidget()->setMinimumSize(0, 0);
  // Both minimum sizes have to go first, or the resize below would be held at the smallest size
  // the window allows.
  form->setMinimumSize(0, 0);
  form->resize(200, form->menuBar()->height() + 30);
  QTest::qWait(1);
  // The window may still refuse to become this low, so the checks run only if it did. At a client
  // height of 30, Shape() would report 30 - 48 = -18 while the widget's own height stays at 0.
  if (form->centralWidget()->height() < 48) {
    EXPECT_EQ(form->Shape().height, form->centralWidget()->height() - 48);
    EXPECT_EQ(Ui(form).Shape1->height(), 0);
  }
}

TEST_F(MainWindow, OpenFillsTheLabelsAndTheMeshListAndEnablesTheViewControls) {
  const std::string path = dir.Write("castle.tr2", SmallLevel(45, 3));
  Open(path);
  EXPECT_EQ(Ui(form).Label3->text().toStdString(), path);
  EXPECT_TRUE(Ui(form).label1->text().startsWith("Meshdata: "));
  EXPECT_EQ(Ui(form).label2->text(), "Meshpointer: 3");
  ASSERT_EQ(Ui(form).ComboBox1->count(), 3);
  // An entry reads as the mesh's index, a colon and its offset in the mesh data. SmallLevel gives
  // each pointer offset 0, so the third entry is "2: 0".
  EXPECT_EQ(Ui(form).ComboBox1->itemText(2), "2: 0");
  EXPECT_EQ(Ui(form).ComboBox1->currentIndex(), 0);
  EXPECT_TRUE(Ui(form).ComboBox1->isEnabled());
  EXPECT_TRUE(Ui(form).SpinEdit4->isEnabled());
  EXPECT_TRUE(Ui(form).Button1->isEnabled());
  // Labels fit their captions; the file name, if it must give way to the
  // counts, holds its whole text in its tooltip.
  EXPECT_TRUE(Ui(form).Label3->width() >=
                  Ui(form).Label3->fontMetrics().horizontalAdvance(Ui(form).Label3->text()) ||
              Ui(form).Label3->toolTip() == Ui(form).Label3->text());
  // The tooltip must hold the path even when the label has room for all of it, which the either-or
  // check above would not demand.
  EXPECT_EQ(Ui(form).Label3->toolTip().toStdString(), path);
  EXPECT_GE(Ui(form).label2->width(),
            Ui(form).label2->fontMetrics().horizontalAdvance(Ui(form).label2->text()));
}

TEST_F(MainWindow, CountLabelsMoveAsideForALongFileNameAndReturn) {
  // 112 pixels right of the captions (616 with the info list at 288), the
  // second column at least 40 further and clear of the first.
  const int usual = Ui(form).Label3->x() + 112;
  EXPECT_EQ(Ui(form).Label4->x(), usual);
  EXPECT_GE(Ui(form).Label7->x(), usual + 40);
  EXPECT_GT(Ui(form).Label7->x(), Ui(form).Label4->geometry().right());
  const std::string longName = "a-level-file-with-a-long-name-in-a-deep-folder.tr2";
  const std::string path = dir.Write(longName, SmallLevel());
  Open(path);
  const int rightOfTheName = Ui(form).Label3->geometry().right();
  EXPECT_GT(Ui(form).Label4->x(), rightOfTheName);
  EXPECT_GT(Ui(form).Label7->x(), Ui(form).Label4->geometry().right());
  // right() is the last pixel inside a widget, so in a parent of width w the second column may
  // reach w - 1 at most.
  EXPECT_LE(Ui(form).Label7->geometry().right(), Ui(form).Label7->parentWidget()->width() - 1);
  // The labels move sideways only: the first keeps y 0 and the last y 32.
  EXPECT_EQ(Ui(form).Label4->y(), 0);
  EXPECT_EQ(Ui(form).Label9->y(), 32);
  // The texts are set directly because a file opened from the temporary folder would bring its
  // long path along. All three captions on the left are shortened, so none of them can still push
  // the counts aside.
  form->ShowFileName("a.tr2");
  form->ShowMeshDataSize("Meshdata");
  form->ShowPointerCount("Meshpointer");
  EXPECT_EQ(Ui(form).Label4->x(), usual);
}

TEST_F(MainWindow, CancelledOpenChangesNothing) {
  // No file has been given to the dialogs here, so the request ends as a cancelled one. The dialog
  // count shows that the menu item really asked, and that the unchanged label isn't due to a dead
  // menu item.
  Ui(form).me1p1->trigger();
  EXPECT_EQ(dialogs.openDialogs, 1);
  EXPECT_EQ(Ui(form).Label3->text(), "Filename");
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(MainWindow, AnErrorIsShownOnceAndTheWindowGoesOn) {
  const std::string good = dir.Write("good.tr2", SmallLevel());
  Open(good);
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  // The version word takes four bytes and the file has three, which is where the message gets
  // "ends at byte 3" and "1 more byte".
  const std::string bad = dir.Write("bad.tr2", std::vector<uint8_t>{45, 0, 0});
  Open(bad);
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(dialogs.errors[0].toStdString(),
            "File error: " + bad +
                " is cut short: it ends at byte 3, but the level needs 1 more byte for the "
                "version word at offset 0");
  // The failed file must leave the earlier level in place: its three mesh entries, its enabled
  // list and its name.
  EXPECT_EQ(Ui(form).ComboBox1->count(), 3);
  EXPECT_TRUE(Ui(form).ComboBox1->isEnabled());
  EXPECT_EQ(Ui(form).Label3->text().toStdString(), good);
  // Opening a sound level afterwards must work and add no second message, so the error count stays
  // at 1.
  Open(good);
  EXPECT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(Ui(form).ComboBox1->count(), 3);
}

TEST_F(MainWindow, AFolderIsSaidToBeOneAndTheLevelShownStays) {
  const std::string good = dir.Write("good.tr2", SmallLevel());
  Open(good);
  // The folder carries a level file's extension, so its name alone can't give it away.
  std::filesystem::create_directory(dir.path() / "levels.tr2");
  const std::string folder = (dir.path() / "levels.tr2").string();
  Open(folder);
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(dialogs.errors[0].toStdString(),
            "File error: " + folder + " is a folder, not a level file");
  EXPECT_EQ(Ui(form).Label3->text().toStdString(), good);
}

TEST_F(MainWindow, TheOpenDialogStartsBesideTheLevelShownAndOffersLevelFilesFirst) {
  Ui(form).me1p1->trigger();
  EXPECT_EQ(dialogs.openFilter, "Level files (*.phd *.tub *.tr2 *.tr4 *.trc);;All files (*)");
  std::filesystem::create_directory(dir.path() / "levels");
  const std::string inside = (dir.path() / "levels").string();
  Open(dir.Write("levels/castle.tr2", SmallLevel()));
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  Ui(form).me1p1->trigger();  // cancelled
  EXPECT_EQ(dialogs.openFolder.toStdString(), inside);
  // A file that fails to open leaves the dialog beside the level still shown.
  Open(dir.Write("broken.tr2", std::vector<uint8_t>{45, 0}));
  // broken.tr2 lies one folder above castle.tr2. If a failed open moved the dialog's starting
  // folder, the result here would differ from `inside`.
  Ui(form).me1p1->trigger();
  EXPECT_EQ(dialogs.openFolder.toStdString(), inside);
}

TEST_F(MainWindow, AFileThatIsNoLevelIsReportedAndTheControlsStayDisabled) {
  // Five bytes are enough for a version word, so the complaint is about an unknown version and not
  // a file cut short. The first four, 68 65 6C 6C, are read lowest byte first and give the
  // 0x6C6C6568 in the message.
  const std::string text = dir.Write("readme.txt", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'});
  Open(text);
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(dialogs.errors[0].toStdString(),
            "File error: " + text +
                " is not a level file this viewer knows: its version word is 0x6C6C6568; it "
                "reads PHD/TUB levels (32), TR2 levels (45), TR3 levels (0x38 in the lowest "
                "byte), TR4 and TRC levels (0x00345254)");
  EXPECT_EQ(Ui(form).label1->text(), "Meshdata");
  EXPECT_EQ(Ui(form).Label3->text(), "Filename");
  EXPECT_FALSE(Ui(form).ComboBox1->isEnabled());
  EXPECT_FALSE(Ui(form).ComboBox3->isEnabled());
}

TEST_F(MainWindow, ViewModeSwitchShowsEachModesControls) {
  Open(dir.Write("level.tr2", SmallLevel()));
  // Attached only after the level is open, so pictures drawn while opening don't count. The count
  // is never cleared: it is 1 after the first switch and 2 after the second.
  QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
  Choose(Ui(form).ComboBox3, 1);
  EXPECT_EQ(form->ViewMode(), ViewMode::k3D);
  EXPECT_FALSE(Ui(form).ComboBox2->isVisible());
  for (QWidget* control :
       std::initializer_list<QWidget*>{Ui(form).SpinEdit1, Ui(form).SpinEdit2, Ui(form).SpinEdit3,
                                       Ui(form).SpinEdit4, Ui(form).Button1}) {
    EXPECT_TRUE(control->isVisible());
  }
  EXPECT_EQ(pictures.count(), 1);
  Choose(Ui(form).ComboBox3, 0);
  EXPECT_TRUE(Ui(form).ComboBox2->isVisible());
  EXPECT_FALSE(Ui(form).SpinEdit1->isVisible());
  EXPECT_FALSE(Ui(form).Button1->isVisible());
  EXPECT_EQ(pictures.count(), 2);
}

TEST_F(MainWindow, ResetButtonRedrawsOncePerAngleThatChangesAndKeepsTheDistance) {
  Open(dir.Write("level.tr2", SmallLevel()));
  Choose(Ui(form).ComboBox3, 1);
  Ui(form).SpinEdit2->setValue(30);
  Ui(form).SpinEdit4->setValue(450);
  // The edits above are made before the spy exists, so it counts only what the button causes.
  // SpinEdit2 is the one angle moved from its start, hence one picture for the first click and
  // none for the second, when there is nothing left to reset.
  QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
  QTest::mouseClick(Ui(form).Button1, Qt::LeftButton);
  EXPECT_EQ(pictures.count(), 1);
  EXPECT_EQ(Ui(form).SpinEdit2->value(), 0);
  EXPECT_EQ(Ui(form).SpinEdit4->value(), 450);
  QTest::mouseClick(Ui(form).Button1, Qt::LeftButton);
  EXPECT_EQ(pictures.count(), 1);
}

TEST_F(MainWindow, SpinEditUsesTypedValuesAsTheyStandAndStepsWithinItsRange) {
  Open(dir.Write("level.tr2", SmallLevel()));
  Choose(Ui(form).ComboBox3, 1);
  // The typing has to go to the line edit inside the spin edit, so it is looked up by its type.
  auto* edit = Ui(form).SpinEdit1->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  struct Case {
    // Typed numbers are taken even outside the range that stepping keeps to, such as 400 and -90.
    // Spaces around a number are ignored, and text that isn't a whole number counts as 0, so "12x"
    // gives 0 and not 12.
    const char* typed;
    int32_t value;
  } cases[] = {{"400", 400}, {"-90", -90}, {"abc", 0}, {"", 0}, {" 42 ", 42}, {"12x", 0}};
  for (const Case& c : cases) {
    TypeInto(edit, c.typed);
    EXPECT_EQ(Ui(form).SpinEdit1->value(), c.value) << c.typed;
    // The form's angle follows the typing at once, with no Enter needed, unlike the scale box in
    // the next test.
    EXPECT_EQ(form->AngleX(), c.value) << c.typed;
  }
  TypeInto(edit, "400");
  // A step is 5 and its result is held within 0 to 359. From 400 the step up lands on 359, from
  // 357 it would be 362 and becomes 359, and from 3 the step down would be -2 and becomes 0. The
  // last step, from 0 to 5, shows the plain case.
  QTest::keyClick(edit, Qt::Key_Up);
  EXPECT_EQ(Ui(form).SpinEdit1->value(), 359);
  TypeInto(edit, "357");
  QTest::keyClick(edit, Qt::Key_Up);
  EXPECT_EQ(Ui(form).SpinEdit1->value(), 359);
  TypeInto(edit, "3");
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_EQ(Ui(form).SpinEdit1->value(), 0);
  QTest::keyClick(edit, Qt::Key_Up);
  EXPECT_EQ(Ui(form).SpinEdit1->value(), 5);
}

TEST_F(MainWindow, TypedScaleTextSelectsTheScaleItNamesOrGivesWayToTheScaleInUse) {
  Open(dir.Write("level.tr2", SmallLevel()));
  QLineEdit* edit = Ui(form).ComboBox2->lineEdit();
  struct Case {
    const char* typed;
    const char* shown;  // the box's text once Enter is pressed, from "1:3"
  } cases[] = {
      {"5", "1:5"},     {"1:5", "1:5"},   {" 1 : 7 ", "1:7"},     {"25", "1:25"}, {"2:1", "2:1"},
      {"8:1", "8:1"},   {"100", "1:100"}, {"0", "1:3"},           {"1:0", "1:3"}, {"26", "1:3"},
      {"1:26", "1:3"},  {"3:1", "1:3"},   {"-5", "1:3"},          {"abc", "1:3"}, {"", "1:3"},
      {"1:5:1", "1:3"}, {"1:", "1:3"},    {"99999999999", "1:3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case starts again from "1:3", since the scale in use is what rejected text falls back
    // to. The spy is created after this choice, so its picture isn't counted.
    Choose(Ui(form).ComboBox2, 2);
    ASSERT_EQ(Ui(form).ComboBox2->currentText(), "1:3");
    QSignalSpy pictures(Ui(form).Shape1, &DrawingArea::pictureStarted);
    TypeInto(edit, c.typed);
    EXPECT_EQ(pictures.count(), 0);  // not at every keystroke
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Ui(form).ComboBox2->currentText(), c.shown);
    // The form's scale index must match the place of the text in the list, for example 4 for "1:5"
    // and 25 for "2:1".
    EXPECT_EQ(form->ScaleIndex(), Ui(form).ComboBox2->findText(c.shown));
    // One picture for a new scale, none for the scale in use.
    EXPECT_EQ(pictures.count(), std::string(c.shown) == "1:3" ? 0 : 1);
    // Enter again on the same text is no change.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_LE(pictures.count(), 1);
  }
  // Leaving the box commits too.
  TypeInto(edit, "nonsense");
  // Moving the focus away stands in for Enter. The last case left "1:3" in use, so that is the
  // text the box must return to.
  Ui(form).ComboBox1->setFocus();
  EXPECT_EQ(Ui(form).ComboBox2->currentText(), "1:3");
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
}

TEST_F(MainWindow, ExitClosesTheWindowAndFreesTheMeshData) {
  Open(dir.Write("level.tr2", SmallLevel()));
  // Checked before the exit, so that the false flag and the empty buffer below are known to come
  // from closing the window.
  ASSERT_TRUE(form->state().level.MeshDataAllocated);
  Ui(form).me1p2->trigger();
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->state().level.MeshDataAllocated);
  EXPECT_TRUE(form->state().level.MeshDataBuffer.empty());
}

TEST_F(MainWindow, ALevelNamedOnTheCommandLineOpensOnceTheWindowRuns) {
  // Version 0x38 makes this a TR3 level, and its two pointers give a count that differs from the
  // default of three.
  const std::string path = dir.Write("start.tr2", SmallLevel(0x38, 2));
  OpenFromCommandLine(*form, {"facetwell", QString::fromStdString(path)});
  EXPECT_EQ(Ui(form).Label3->text(), "Filename");  // not before the event loop runs
  QTest::qWait(1);
  EXPECT_EQ(Ui(form).Label3->text().toStdString(), path);
  EXPECT_EQ(Ui(form).label2->text(), "Meshpointer: 2");
  EXPECT_EQ(dialogs.openDialogs, 0);

  // A path that can't be opened must end as one message in the dialogs, just like a failure
  // through the menu.
  OpenFromCommandLine(*form, {"facetwell", QString::fromStdString(path + ".missing")});
  QTest::qWait(1);
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].startsWith("File error: cannot open"));
}

TEST_F(MainWindow, ADroppedFileOpensLikeFileOpen) {
  const std::string path = dir.Write("dropped.tr2", SmallLevel(45, 4));
  QMimeData data;
  // Each call replaces the URLs in the shared `data`, sends a drag-enter event to the window and
  // returns whether it was accepted. The events only point to `data`, so it has to outlive them.
  auto drag = [&](const QList<QUrl>& urls) {
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    return enter.isAccepted();
  };
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
  EXPECT_FALSE(drag({url, url}));  // two files: refused
  // A web address is refused even though its path ends like a level file; a drop has to name a
  // local file.
  EXPECT_FALSE(drag({QUrl("https://example.com/level.tr2")}));
  ASSERT_TRUE(drag({url}));
  // The drop reuses `data` as the last drag left it, holding the single local file. The accepted
  // drag therefore has to come after the refused ones.
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.get(), &drop);
  EXPECT_EQ(Ui(form).Label3->text().toStdString(), path);
  EXPECT_EQ(Ui(form).ComboBox1->count(), 4);
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

}  // namespace
}  // namespace facetwell
