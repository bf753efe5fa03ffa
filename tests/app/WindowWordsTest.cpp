// What the window says and where it says it: the captions and counts at the
// window's narrowest, the info list's lines in full, the view box's entries,
// File › "Recent levels" and Help › "About Facetwell" with its licences.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "app/Dialogs.h"
#include "app/TForm1.h"
#include "level/ObjectNames.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempFile.h"
#include "tests/support/WindowTest.h"
#include "tests/support/WindowWidgets.h"
#include "tools/LevelBuilder.h"

namespace facetwell {
namespace {

using testing::FakeDialogs;
using testing::TempDir;

// A TR2 level of one mesh with `vertices` vertices in a row and a triangle.
std::vector<uint8_t> LevelOf(int vertices) {
  // The face at the end names vertices 0, 1 and 2, so a call needs at least 3 vertices; the tests
  // here pass 250, 4 and 3.
  build::Record record;
  for (int i = 0; i < vertices; ++i) {
    // The height runs 0 to 6 and starts again, so the row is not one straight line: vertex 8 lies
    // at (8, 1, 0).
    record.vertices.push_back({static_cast<int16_t>(i), static_cast<int16_t>(i % 7), 0});
  }
  record.tri2 = {{0, 1, 2, 7}};
  return build::BuildLevel(testing::WindowTestLevel(build::BuildRecord(record), {0}));
}

// The base fixture supplies the window, the fake dialogs, the temporary folder and Open; the class
// just names the suite.
class WindowWords : public testing::WindowTest {};

TEST_F(WindowWords, TheCaptionsAndCountsStayReadableDownToTheNarrowestWindow) {
  // The long name makes the path wider than its caption, and 250 vertices give a count of three
  // digits.
  const std::string path =
      dir.Write("a-level-file-with-a-rather-long-name-to-show-in-its-folder.tr2", LevelOf(250));
  Open(path);
  // Without a loaded level the labels would hold no texts worth measuring, so the test stops here
  // and prints the messages.
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  const auto ui = Ui(form);
  const QLabel* captions[] = {ui.Label3, ui.label1, ui.label2};
  const QLabel* counts[] = {ui.Label4, ui.Label5, ui.Label6, ui.Label7, ui.Label8, ui.Label9};
  for (int width : {640, 1}) {  // 1: as narrow as the window goes
    SCOPED_TRACE(width);
    // Qt holds a resize to the window's minimum size, so asking for 1 ends at the narrowest width
    // the layout allows.
    form->resize(width, 400);
    // Layouts move their widgets when events are handled; the geometry read below would otherwise
    // be the one from before the resize.
    QTest::qWait(1);
    // A widget's geometry is given in its parent's coordinates, so the right edges of the counts
    // are measured against the parent of the labels.
    const QWidget* band = ui.Label3->parentWidget();
    ASSERT_LE(form->width(), 640);
    for (const QLabel* count : counts) {
      // A count must have room for its full text, since a number cut short would read as another
      // number. Captions may be cut, which is why they carry tooltips.
      EXPECT_GE(count->width(), count->fontMetrics().horizontalAdvance(count->text()))
          << count->text().toStdString();
      // QRect's right() is the last column inside the rectangle: in a band 400 wide that is at
      // most 399.
      EXPECT_LE(count->geometry().right(), band->width() - 1) << count->text().toStdString();
      EXPECT_GT(count->x(), ui.Label3->geometry().right());
    }
    EXPECT_GT(ui.Label7->x(), ui.Label4->geometry().right());
    EXPECT_EQ(ui.Label4->text(), "250");
    for (const QLabel* caption : captions) {
      EXPECT_GT(caption->x(), ui.ListBox2->geometry().right());
      EXPECT_LE(caption->geometry().right(), ui.Label4->x());
      EXPECT_EQ(caption->toolTip(), caption->text());  // the whole text
    }
    EXPECT_EQ(ui.Label3->toolTip().toStdString(), path);
    // This shows that the path really is too long for its caption, so the tooltip check above
    // covers a text that cannot be read in full.
    EXPECT_LT(ui.Label3->width(), ui.Label3->fontMetrics().horizontalAdvance(ui.Label3->text()));

    // The view box shows each of its entries whole.
    QComboBox* viewBox = ui.ComboBox3;
    // QComboBox keeps initStyleOption protected, so the option is filled in by hand. The style
    // then tells how wide the text field is once the arrow and the frame are taken off.
    QStyleOptionComboBox option;
    option.initFrom(viewBox);
    option.editable = false;
    option.subControls = QStyle::SC_All;
    const QRect field = viewBox->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, viewBox);
    for (int i = 0; i < viewBox->count(); ++i) {
      EXPECT_LE(viewBox->fontMetrics().horizontalAdvance(viewBox->itemText(i)), field.width())
          << viewBox->itemText(i).toStdString();
    }
    EXPECT_LE(viewBox->geometry().right(), ui.ListBox2->x());
  }
}

TEST_F(WindowWords, TheInfoListWidensByItsGripAndShowsEachLineWholeAsTooltip) {
  Open(dir.Write("level.tr2", LevelOf(4)));
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  // At this width the list has room to grow by the whole length of the drag.
  form->resize(1000, 400);
  QTest::qWait(1);
  const auto ui = Ui(form);
  const int listWidth = ui.ListBox2->width();
  const int captionsLeft = ui.Label3->x();
  // The pointer goes from x 3 to x 123 on the grip, which is 120 pixels; the list and the captions
  // beside it must move by that much.
  QTest::mousePress(ui.infoGrip, Qt::LeftButton, {}, QPoint(3, 10));
  QTest::mouseMove(ui.infoGrip, QPoint(123, 10));
  QTest::mouseRelease(ui.infoGrip, Qt::LeftButton, {}, QPoint(123, 10));
  EXPECT_EQ(ui.ListBox2->width(), listWidth + 120);
  // The grip stays against the list's edge with no gap, as right() + 1 is the first column past
  // the list.
  EXPECT_EQ(ui.infoGrip->x(), ui.ListBox2->geometry().right() + 1);
  EXPECT_EQ(ui.Label3->x(), captionsLeft + 120);
  EXPECT_GT(ui.Label4->x(), ui.Label3->geometry().right());

  const QAbstractItemModel* lines = ui.ListBox2->model();
  // An empty list would pass the loop below without a single check.
  ASSERT_GT(lines->rowCount(), 0);
  for (int row = 0; row < lines->rowCount(); ++row) {
    const QModelIndex line = lines->index(row, 0);
    EXPECT_EQ(lines->data(line, Qt::ToolTipRole).toString(),
              lines->data(line, Qt::DisplayRole).toString());
  }
}

TEST_F(WindowWords, AboutNamesTheProgramItsVersionAndItsLibrariesWithTheirLicences) {
  Ui(form).aboutAction->trigger();
  EXPECT_EQ(dialogs.aboutTitle, "About Facetwell");
  for (const QString& piece :
       {QStringLiteral("Facetwell</b> " FACETWELL_VERSION), QStringLiteral("Qt 6"),
        QStringLiteral("LGPL-3.0"), QStringLiteral("zlib: zlib licence"),
        QStringLiteral("tinygltf: MIT"), QStringLiteral("stb: MIT / public domain"),
        QStringLiteral("nlohmann json (through tinygltf): MIT"),
        QStringLiteral("object catalogue (object-names.tsv)"), QStringLiteral("MIT License")}) {
    EXPECT_TRUE(dialogs.aboutText.contains(piece)) << piece.toStdString();
  }
  // The catalogue's notice, whole, a button away.
  EXPECT_EQ(dialogs.aboutLicences.toStdString(), ObjectCatalogueNotice());
}

// The real About box: the program's words, and the notice behind its details button.
TEST(AboutBox, ShowsTheTextWithTheLicencesBehindItsDetails) {
  QString text;
  QString details;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    text = box->text();
    details = box->detailedText();
    box->accept();
  });
  QtDialogs dialogs;
  dialogs.ShowAbout(nullptr, QStringLiteral("About Facetwell"), QStringLiteral("<b>Facetwell</b>"),
                    QStringLiteral("The MIT License (MIT)"));
  EXPECT_EQ(text, "<b>Facetwell</b>");
  EXPECT_EQ(details, "The MIT License (MIT)");
}

// The real open dialog, answered from a timer: it starts in the folder it is
// given, offers the filter's types in order, and lists level files whatever
// the case of their names.
TEST(OpenDialog, StartsInTheFolderGivenAndListsLevelFilesOfEitherCase) {
  TempDir dir;
  // The endings come in capitals, in small letters and mixed, plus one file the filter must turn
  // away. One byte is enough, as the files are listed and not opened.
  for (const char* name : {"LEVEL1.PHD", "level2.tr2", "City.Tr4", "notes.txt"}) {
    dir.Write(name, std::vector<uint8_t>{1});
  }
  const QString folder = QString::fromStdString(dir.path().string());
  QString startedIn;
  QStringList types;
  QStringList listed;
  // OpenFileName does not return until the dialog closes, so the timer is set first and fires
  // inside the dialog's own event loop. Its findings go to the variables outside and are compared
  // after the call.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    startedIn = dialog->directory().absolutePath();
    types = dialog->nameFilters();
    const auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QModelIndex root = model->index(folder);
    // The folder is read in the background; the files the type filter turns
    // away are left out (or shown disabled, as the platform prefers).
    (void)QTest::qWaitFor([&] { return model->rowCount(root) >= 3; }, 2000);
    for (int row = 0; row < model->rowCount(root); ++row) {
      const QModelIndex entry = model->index(row, 0, root);
      if (model->flags(entry) & Qt::ItemIsEnabled) listed.append(model->fileName(entry));
    }
    // Rejecting ends the dialog's loop and makes the call below return an empty name.
    dialog->reject();
  });
  QtDialogs dialogs;
  const QString chosen = dialogs.OpenFileName(
      nullptr, folder,
      QStringLiteral("Level files (*.phd *.tub *.tr2 *.tr4 *.trc);;All files (*)"));
  EXPECT_TRUE(chosen.isEmpty());
  EXPECT_EQ(startedIn, folder);
  EXPECT_EQ(types, (QStringList{"Level files (*.phd *.tub *.tr2 *.tr4 *.trc)", "All files (*)"}));
  // The model's order need not be the alphabet's. This sort puts capitals before small letters,
  // hence City, LEVEL1, level2.
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"City.Tr4", "LEVEL1.PHD", "level2.tr2"}));
}

// The entries of File › "Recent levels".
QStringList RecentEntries(const TForm1& window) {
  QStringList entries;
  for (const QAction* action : Ui(window).recentMenu->actions()) {
    // Qt takes a single & in a menu text as the mark of a shortcut letter, so a real one is
    // written twice. Undoing that allows comparison with the paths, which contain " & ".
    entries.append(action->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
  }
  return entries;
}

TEST(RecentLevels, ListTheLastTenOpenedNewestFirstFromRunToRun) {
  // The list outlives the window in these settings; entries from an earlier test would upset the
  // order expected below.
  QSettings(QStringLiteral("Facetwell"), QStringLiteral("Facetwell")).clear();
  TempDir dir;
  FakeDialogs dialogs;
  auto window = std::make_unique<TForm1>(&dialogs);
  EXPECT_FALSE(Ui(window).recentMenu->isEnabled());
  QStringList paths;
  // Twelve openings are two more than the list holds, so levels 0 and 1 drop out.
  for (int i = 0; i < 12; ++i) {
    paths.append(QString::fromStdString(dir.Write(std::to_string(i) + " & co.tr2", LevelOf(3))));
    dialogs.fileNames = {paths.back()};
    Ui(window).me1p1->trigger();
  }
  dialogs.fileNames = {paths[5]};  // opened again: first, and once
  Ui(window).me1p1->trigger();
  ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
  // After the loop the list runs from 11 down to 2. Opening 5 again moves it to the front and
  // pushes nothing out, so 2 is still last.
  const QStringList want = {paths[5], paths[11], paths[10], paths[9], paths[8],
                            paths[7], paths[6],  paths[4],  paths[3], paths[2]};
  EXPECT_EQ(RecentEntries(*window), want);

  // The next run lists them too; choosing one opens it.
  window = std::make_unique<TForm1>(&dialogs);
  EXPECT_EQ(RecentEntries(*window), want);
  // Entry 3 counts from 0: 5, 11, 10, then 9. Choosing it must also bring 9 to the front.
  Ui(window).recentMenu->actions()[3]->trigger();
  EXPECT_EQ(Ui(window).Label3->text(), paths[9]);
  EXPECT_EQ(RecentEntries(*window).front(), paths[9]);
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
}

TEST(RecentLevels, AMissingLevelIsSaidAndRemoved) {
  QSettings(QStringLiteral("Facetwell"), QStringLiteral("Facetwell")).clear();
  TempDir dir;
  FakeDialogs dialogs;
  TForm1 window(&dialogs);
  const QString kept = QString::fromStdString(dir.Write("kept.tr2", LevelOf(3)));
  const QString gone = QString::fromStdString(dir.Write("gone.tr2", LevelOf(3)));
  // The level to be deleted is opened first, so it ends up second in the list and the other one
  // stays on show.
  for (const QString& path : {gone, kept}) {
    dialogs.fileNames = {path};
    Ui(window).me1p1->trigger();
  }
  // The order is asserted because the entry is triggered by its position below.
  ASSERT_EQ(RecentEntries(window), (QStringList{kept, gone}));
  std::filesystem::remove(gone.toStdString());
  Ui(window).recentMenu->actions()[1]->trigger();
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(dialogs.errors[0],
            "File error: " + gone + " is no longer there; it was removed from the recent levels");
  EXPECT_EQ(RecentEntries(window), QStringList{kept});
  EXPECT_EQ(Ui(window).Label3->text(), kept);  // the level shown stays
}

// Settings that cannot be saved (their file's place taken by a folder, which
// even root cannot write as a file) are said once, naming the file; the list
// stays as it is for the run.
TEST(RecentLevels, SettingsThatCannotBeSavedAreSaidOnceAndTheListIsKept) {
  const QString file =
      QSettings(QStringLiteral("Facetwell"), QStringLiteral("Facetwell")).fileName();
  QSettings(QStringLiteral("Facetwell"), QStringLiteral("Facetwell")).clear();
  std::filesystem::remove_all(file.toStdString());
  ASSERT_TRUE(std::filesystem::create_directories(file.toStdString()));
  TempDir dir;
  FakeDialogs dialogs;
  TForm1 window(&dialogs);
  QStringList paths;
  for (int i = 0; i < 2; ++i) {
    paths.prepend(QString::fromStdString(dir.Write(std::to_string(i) + ".tr2", LevelOf(3))));
    dialogs.fileNames = {paths.front()};
    Ui(window).me1p1->trigger();
  }
  ASSERT_EQ(dialogs.errors.size(), 1) << dialogs.errors.join("\n").toStdString();
  EXPECT_EQ(dialogs.errors[0], "File error: the recent levels cannot be saved: " + file +
                                   " cannot be written; they are kept until the program ends");
  EXPECT_EQ(RecentEntries(window), paths);
  EXPECT_EQ(Ui(window).Label3->text(), paths.front());  // the level opened is shown
  std::filesystem::remove_all(file.toStdString());
}

}  // namespace
}  // namespace facetwell
