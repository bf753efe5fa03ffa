// The main window's ways to a level besides File › Open: File › "Recent
// levels", kept in the settings from run to run, and where the open dialog
// starts; and Help › "About Facetwell".
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QtGlobal>

#include "app/TForm1.h"
#include "base/Errors.h"

namespace facetwell {

namespace {

// Applied when the list is written, in SetRecentLevels; reading takes the stored list as it is.
constexpr int kRecentLevels = 10;
const char* const kRecentKey = "recentLevels";

// Each call makes a short-lived object. QSettings objects for the same store share their data
// within the process, so a read right after a write sees the new value.
QSettings Settings() { return QSettings(QStringLiteral("Facetwell"), QStringLiteral("Facetwell")); }

}  // namespace

void TForm1::CreateHelpMenu() {
  helpMenu = MainMenu1->addMenu(QStringLiteral("&Help"));
  aboutAction = helpMenu->addAction(QStringLiteral("&About Facetwell"));
  connect(aboutAction, &QAction::triggered, this, [this] { Guard([this] { AboutClick(); }); });
}

void TForm1::AboutClick() {
  const QString text =
      QStringLiteral(
          "<p><b>Facetwell</b> %1</p>"
          "<p>A viewer for the meshes of the level files of PHD/TUB, TR2, TR3, TR4 and TRC "
          "levels.</p>"
          "<p>It uses these libraries:</p><ul>"
          "<li>Qt %2: LGPL-3.0</li>"
          "<li>zlib: zlib licence</li>"
          "<li>tinygltf: MIT</li>"
          "<li>stb: MIT / public domain</li>"
          "<li>nlohmann json (through tinygltf): MIT</li>"
          "</ul>")
          .arg(QStringLiteral(FACETWELL_VERSION), QString::fromLatin1(qVersion()));
  dialogs_->ShowAbout(this, QStringLiteral("About Facetwell"), text);
}

QStringList TForm1::RecentLevels() const {
  return Settings().value(QString::fromLatin1(kRecentKey)).toStringList();
}

// Refilling the menu belongs to every write, because its entries hold positions in the stored
// list, not file names.
void TForm1::SetRecentLevels(const QStringList& levels) {
  Settings().setValue(QString::fromLatin1(kRecentKey), levels.mid(0, kRecentLevels));
  FillRecentMenu();
}

void TForm1::FillRecentMenu() {
  recentMenu->clear();
  const QStringList levels = RecentLevels();
  for (int i = 0; i < levels.size(); ++i) {
    QString text = levels[i];
    // A menu takes a single & as the mark of a shortcut letter, so "R&D" is passed as "R&&D" to
    // show as written. The replacement works on a copy.
    QAction* entry = recentMenu->addAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
    connect(entry, &QAction::triggered, this,
            [this, i] { Guard([this, i] { OpenRecentLevel(i); }); });
  }
  recentMenu->setEnabled(!levels.isEmpty());
}

void TForm1::OpenRecentLevel(int index) {
  QStringList levels = RecentLevels();
  if (index < 0 || index >= levels.size()) return;
  const QString fileName = levels[index];
  if (!QFileInfo::exists(fileName)) {
    // The entry is removed and the menu refilled before the throw, so the dead name is gone by the
    // time the error is reported.
    levels.removeAt(index);
    SetRecentLevels(levels);
    throw FileError(
        Cat(fileName.toStdString(), " is no longer there; it was removed from the recent levels"));
  }
  OpenLevelFile(fileName);
}

void TForm1::OpenLevelFile(const QString& fileName) {
  statusBar()->clearMessage();  // what Next or Previous level said is past
  // Set before the level is opened, so that Next and Previous go on from a file that failed
  // instead of meeting it again.
  levelCursor_ = fileName;
  // If this throws, the recent levels stay unchanged.
  form_.OpenLevel(fileName.toStdString());
  QStringList levels = RecentLevels();
  // Absolute paths let a file opened by two spellings of its folder match; removing and then
  // prepending moves it to the front without a duplicate.
  const QString path = QFileInfo(fileName).absoluteFilePath();
  levels.removeAll(path);
  levels.prepend(path);
  SetRecentLevels(levels);
}

// Prefers the open level's folder, then that of the latest recent level, then the home folder.
QString TForm1::OpenFolder() const {
  QString level = QString::fromStdString(form_.state().level.fileName);
  if (level.isEmpty() && !RecentLevels().isEmpty()) level = RecentLevels().front();
  if (level.isEmpty()) return QDir::homePath();
  return QFileInfo(level).absolutePath();
}

}  // namespace facetwell
