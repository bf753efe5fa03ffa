#include "app/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace facetwell {

QString QtDialogs::OpenFileName(QWidget* parent) { return QFileDialog::getOpenFileName(parent); }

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

void QtDialogs::ShowError(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Facetwell"), message, QMessageBox::Ok,
                  parent);
  box.exec();
}

}  // namespace facetwell
