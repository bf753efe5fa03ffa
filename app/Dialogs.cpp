#include "app/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>

#include "export/ExportModel.h"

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

namespace {

// Sets up a save dialog: its types from `filter`, the suggested name's first.
void PrepareSave(QFileDialog& dialog, const QString& suggested, const QString& filter) {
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
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, &dialog,
      [&dialog, suffixOf](const QString& type) { dialog.setDefaultSuffix(suffixOf(type)); });
}

}  // namespace

QString QtDialogs::SaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                const QString& filter) {
  QFileDialog dialog(parent, caption, suggested);
  PrepareSave(dialog, suggested, filter);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

void QtDialogs::ShowAbout(QWidget* parent, const QString& title, const QString& text,
                          const QString& licences) {
  QMessageBox box(parent);
  box.setWindowTitle(title);
  box.setTextFormat(Qt::RichText);
  box.setText(text);
  // The program's icon, as QMessageBox::about shows it.
  const QIcon icon = parent != nullptr ? parent->windowIcon() : QApplication::windowIcon();
  if (!icon.isNull()) {
    const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    box.setIconPixmap(icon.pixmap(side, side));
  }
  box.setDetailedText(licences);
  box.exec();
}

void QtDialogs::ShowError(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Facetwell"), message, QMessageBox::Ok,
                  parent);
  box.exec();
}

Dialogs::ExportChoice QtDialogs::ExportFileName(QWidget* parent, const QString& suggested,
                                                const QString& filter) {
  QFileDialog dialog(parent, QStringLiteral("Export"), suggested);
  // Qt's own dialog, which takes a field of ours.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  PrepareSave(dialog, suggested, filter);
  auto* exportScale = new QLineEdit(
      QString::fromUtf8(kExportMetresText.data(), static_cast<qsizetype>(kExportMetresText.size())),
      &dialog);
  exportScale->setObjectName(QStringLiteral("exportScale"));
  exportScale->setToolTip(
      QStringLiteral("Every position and animated translation is multiplied by this. 1/400 "
                     "gives metres (a sector of 1024 level units is 2.56 m); 1 keeps the "
                     "level's units."));
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QStringLiteral("Scale:"), &dialog), row, 0);
    grid->addWidget(exportScale, row, 1);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return {dialog.selectedFiles().front(), exportScale->text().trimmed()};
}

}  // namespace facetwell
