// File › "Recent levels": the levels opened last, newest first, at most ten,
// kept with QSettings (organisation "Facetwell") from run to run, and the
// menu that lists them, disabled while the list is empty.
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
  void Add(const QString& fileName);
  // Entry `index` leaves the list; nothing for an index it does not hold.
  void Remove(int index);

 signals:
  // The user chose entry `index` of the menu.
  void chosen(int index);

 private:
  void SetLevels(const QStringList& levels);
  void FillMenu();

  QMenu* menu_;
};

}  // namespace facetwell
