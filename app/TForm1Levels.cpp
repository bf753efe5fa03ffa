// The main window's ways to a level besides File › Open: File › "Recent
// levels" and where the open dialog starts; and Help › "About Facetwell".
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QtGlobal>

#include "app/RecentLevels.h"
#include "app/TForm1.h"
#include "base/Errors.h"
#include "level/ObjectNames.h"

namespace facetwell {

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
          "</ul>"
          "<p>The objects' names come from Facetwell's object catalogue (object-names.tsv), "
          "derived from a public table under the MIT License; the catalogue's notice is under "
          "Show Details.</p>")
          .arg(QStringLiteral(FACETWELL_VERSION), QString::fromLatin1(qVersion()));
  // The notice is a view with no promise of a closing null, so its length is passed along with its
  // pointer.
  const std::string_view notice = ObjectCatalogueNotice();
  dialogs_->ShowAbout(this, QStringLiteral("About Facetwell"), text,
                      QString::fromUtf8(notice.data(), static_cast<qsizetype>(notice.size())));
}

void TForm1::OpenRecentLevel(int index) {
  // A list of its own, so fileName still refers to a valid string after Remove has changed the
  // recent levels.
  const QStringList levels = recentLevels_->Levels();
  if (index < 0 || index >= levels.size()) return;
  const QString& fileName = levels[index];
  if (!QFileInfo::exists(fileName)) {
    // Removed before the throw, so the dead entry is gone even though the command ends in an
    // error.
    recentLevels_->Remove(index);
    throw FileError(
        Cat(fileName.toStdString(), " is no longer there; it was removed from the recent levels"));
  }
  OpenLevelFile(fileName);
}

void TForm1::OpenLevelFile(const QString& fileName) {
  statusBar()->clearMessage();  // what Next or Previous level said is past
  // Set before the level is opened: if OpenLevel throws, the cursor already stands at the file
  // tried, while the recent levels stay without it, since Add comes after.
  levelCursor_ = fileName;
  form_.OpenLevel(fileName.toStdString());
  recentLevels_->Add(fileName);
}

QString TForm1::OpenFolder() const {
  // The open level's folder comes first, then that of the first recent entry, then the home
  // folder. With "/games/data/a.phd" open the answer is "/games/data".
  QString level = QString::fromStdString(form_.state().level.fileName);
  const QStringList recent = recentLevels_->Levels();
  if (level.isEmpty() && !recent.isEmpty()) level = recent.front();
  if (level.isEmpty()) return QDir::homePath();
  return QFileInfo(level).absolutePath();
}

}  // namespace facetwell
