/*
 * Keeps a list of level paths in step with a menu and the stored settings. The constructor reads
 * the settings once; from then on levels_ is the working copy. Add and Remove edit a copy of it
 * and pass that to SetLevels, which trims it, rebuilds the menu and then saves.
 */
#include "app/RecentLevels.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include "base/Errors.h"

namespace facetwell {

namespace {

constexpr int kRecentLevels = 10;
const char* const kRecentKey = "recentLevels";

// QSettings writes its file whole or not at all: it saves through QSaveFile
// and, while atomic syncing is required (isAtomicSyncRequired, true unless
// set otherwise), never writes the file in place.
QSettings Settings() { return QSettings(QStringLiteral("Facetwell"), QStringLiteral("Facetwell")); }

}  // namespace

RecentLevels::RecentLevels(QMenu* menu)
    : menu_(menu), levels_(Settings().value(QString::fromLatin1(kRecentKey)).toStringList()) {
  FillMenu();
}

QStringList RecentLevels::Levels() const { return levels_; }

void RecentLevels::Add(const QString& fileName) {
  QStringList levels = Levels();
  const QString path = QFileInfo(fileName).absoluteFilePath();
  // Removing before prepending moves a reopened level to the front: A, B, C becomes C, A, B when C
  // is added. Paths are compared as text, case included.
  levels.removeAll(path);
  levels.prepend(path);
  SetLevels(levels);
}

void RecentLevels::Remove(int index) {
  QStringList levels = Levels();
  if (index < 0 || index >= levels.size()) return;
  levels.removeAt(index);
  SetLevels(levels);
}

void RecentLevels::SetLevels(const QStringList& levels) {
  // List and menu change before the save, so both are already current when the error below is
  // thrown.
  levels_ = levels.mid(0, kRecentLevels);
  FillMenu();
  QSettings settings = Settings();
  settings.setValue(QString::fromLatin1(kRecentKey), levels_);
  settings.sync();
  if (settings.status() == QSettings::NoError || toldUnsaved_) return;
  // Set before the throw, so later failed saves return quietly.
  toldUnsaved_ = true;
  throw FileError(Cat("the recent levels cannot be saved: ", settings.fileName().toStdString(),
                      settings.status() == QSettings::AccessError
                          ? " cannot be written"
                          : " is not a settings file that can be read",
                      "; they are kept until the program ends"));
}

void RecentLevels::FillMenu() {
  menu_->clear();
  const QStringList levels = Levels();
  for (int i = 0; i < levels.size(); ++i) {
    QString text = levels[i];
    // A single & in a menu text would mark a shortcut letter; doubled, it shows as itself.
    QAction* entry = menu_->addAction(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
    connect(entry, &QAction::triggered, this, [this, i] { emit chosen(i); });
  }
  menu_->setEnabled(!levels.isEmpty());
}

}  // namespace facetwell
