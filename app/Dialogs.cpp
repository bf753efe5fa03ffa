#include "app/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace facetwell {

QString QtDialogs::OpenFileName(QWidget* parent, const QString& folder, const QString& filter) {
  QFileDialog dialog(parent, QStringLiteral("Open"), folder);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(filter.split(QStringLiteral(";;")));
  // Level files come in upper case as often as in lower ("LEVEL1.PHD").
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

QString QtDialogs::SaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                const QString& filter) {
  QFileDialog dialog(parent, caption, suggested);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filter.split(QStringLiteral(";;")));
  // A name typed without a suffix gets the chosen type's own ("*.png" gives
  // "png"); the type first chosen is the suggested name's.
  auto suffixOf = [](const QString& type) {
    const qsizetype star = type.indexOf(QStringLiteral("*."));
    if (star < 0) return QString();
    const qsizetype end = type.indexOf(QLatin1Char(')'), star);
    return type.mid(star + 2, end < 0 ? -1 : end - star - 2);
  };
  for (const QString& type : dialog.nameFilters()) {
    if (!suffixOf(type).isEmpty() &&
        suggested.endsWith(QLatin1Char('.') + suffixOf(type), Qt::CaseInsensitive)) {
      dialog.selectNameFilter(type);
    }
  }
  dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&](const QString& type) { dialog.setDefaultSuffix(suffixOf(type)); });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

void QtDialogs::ShowAbout(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::about(parent, title, text);
}

void QtDialogs::ShowError(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Facetwell"), message, QMessageBox::Ok,
                  parent);
  box.exec();
}

}  // namespace facetwell
