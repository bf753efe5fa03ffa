#include "app/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace facetwell {

QString QtDialogs::OpenFileName(QWidget* parent) { return QFileDialog::getOpenFileName(parent); }

void QtDialogs::ShowError(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Facetwell"), message, QMessageBox::Ok,
                  parent);
  box.exec();
}

}  // namespace facetwell
