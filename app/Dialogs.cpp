#include "app/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace facetwell {

QString QtDialogs::OpenFileName(QWidget* parent) { return QFileDialog::getOpenFileName(parent); }

QString QtDialogs::SaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                const QString& filter) {
  QFileDialog dialog(parent, caption, suggested, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // A name typed without a suffix gets the type's own ("*.png" gives "png").
  const qsizetype star = filter.indexOf(QStringLiteral("*."));
  if (star >= 0) {
    const qsizetype end = filter.indexOf(QLatin1Char(')'), star);
    dialog.setDefaultSuffix(filter.mid(star + 2, end < 0 ? -1 : end - star - 2));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

void QtDialogs::ShowError(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Facetwell"), message, QMessageBox::Ok,
                  parent);
  box.exec();
}

}  // namespace facetwell
