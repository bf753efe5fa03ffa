// File › "Recent levels": the levels opened last, newest first, at most ten,
// kept with QSettings (organisation "Facetwell") from run to run, and the
// menu that lists them, disabled while the list is empty. The list is read
// once, when the window starts, and kept: settings that cannot be saved
// lose nothing of it in this run.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;

namespace facetwell {

class RecentLevels : public QObject {
  Q_OBJECT

 public:
  // Fills `menu` from the settings; the menu stays the caller's.
  explicit RecentLevels(QMenu* menu);

  // The list, newest first.
  QStringList Levels() const;
  // `fileName` (made absolute) goes first, once, and the oldest past ten go.
  // When the settings cannot be saved, raises the file error naming their
  // file (once a run; the list is kept all the same).
  void Add(const QString& fileName);
  // Entry `index` leaves the list; nothing for an index it does not hold.
  // Raises as Add.
  void Remove(int index);

 signals:
  // The user chose entry `index` of the menu.
  void chosen(int index);

 private:
  void SetLevels(const QStringList& levels);
  void FillMenu();

  QMenu* menu_;
  QStringList levels_;
  bool toldUnsaved_ = false;  // the settings could not be saved, and the user was told
};

}  // namespace facetwell
