/*
 * Puts up Qt dialogs and hands back what the user chose as plain values. Those that ask something
 * wait in exec() and turn a cancel, or an acceptance with nothing selected, into an empty name or
 * -1; ShowKeys alone returns at once and keeps its window for the next call. Both saving dialogs
 * go through PrepareSave, which ties the suffix of a bare name to the chosen type. ChooseFromList
 * joins a search field to a list, with ListKeys passing the moving keys from one to the other.
 */
#include "app/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

#include "viewer/LevelTree.h"

#include "export/ExportModel.h"

namespace facetwell {

QString QtDialogs::OpenFileName(QWidget* parent, const QString& folder, const QString& filter) {
  QFileDialog dialog(parent, QStringLiteral("Open"), folder);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // "A (*.a);;B (*.b)" becomes two types here, and the dialog opens with the first in force.
  dialog.setNameFilters(filter.split(QStringLiteral(";;")));
  // Level files come in upper case as often as in lower ("LEVEL1.PHD").
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  // The second test guards front(), which needs at least one entry.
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
    // In "PNG image (*.png)" the star is at 11 and the bracket at 16, so mid(13, 3) gives "png". A
    // type without "*.", such as "All files (*)", gives an empty string and so no suffix; without
    // a closing bracket the rest of the text is taken.
    const qsizetype star = type.indexOf(QStringLiteral("*."));
    if (star < 0) return QString();
    const qsizetype end = type.indexOf(QLatin1Char(')'), star);
    return type.mid(star + 2, end < 0 ? -1 : end - star - 2);
  };
  // Case does not matter: "MAP.PNG" picks the "*.png" type. When no type matches, the first stays
  // chosen.
  for (const QString& type : dialog.nameFilters()) {
    if (!suffixOf(type).isEmpty() &&
        suggested.endsWith(QLatin1Char('.') + suffixOf(type), Qt::CaseInsensitive)) {
      dialog.selectNameFilter(type);
    }
  }
  // Set by hand once, as the connection below only sees later changes of type.
  dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
  // The dialog is also the connection's context, so the lambda's reference to it is not used after
  // the dialog is gone.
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

namespace {

// The keys that move through a list, typed in the field above it, move
// through the list.
class ListKeys : public QObject {
 public:
  // The list is only pointed to, not owned, and must live as long as keys can arrive; `parent`
  // owns the filter.
  ListKeys(QWidget* list, QObject* parent) : QObject(parent), list_(list) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
          key == Qt::Key_PageDown) {
        // sendEvent delivers before it returns and leaves the event with its owner. Returning true
        // then keeps the key from the field, while other keys pass on and edit the search text.
        QCoreApplication::sendEvent(list_, event);
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* list_;
};

}  // namespace

// Searching hides rows and never removes them, so the row returned is the index in `entries`
// whatever is shown: if only the third entry is left in view, choosing it still gives 2.
int QtDialogs::ChooseFromList(QWidget* parent, const QString& title, const QStringList& entries) {
  QDialog dialog(parent);
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  auto* search = new QLineEdit(&dialog);
  search->setObjectName(QStringLiteral("placeSearch"));
  search->setPlaceholderText(QStringLiteral("Search: name, ID or room"));
  auto* list = new QListWidget(&dialog);
  list->setObjectName(QStringLiteral("placeList"));
  list->addItems(entries);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  search->installEventFilter(new ListKeys(list, &dialog));
  layout->addWidget(search);
  layout->addWidget(list);
  layout->addWidget(buttons);
  // The list is as wide as its longest entry, within the screen.
  list->setMinimumWidth(std::min(list->sizeHintForColumn(0) + 40, 900));
  dialog.resize(dialog.sizeHint().width(), 480);
  // The first row in view, or -1 when the search has hidden them all; setCurrentRow(-1) then
  // leaves no current row.
  auto firstShown = [list] {
    for (int row = 0; row < list->count(); ++row) {
      if (!list->item(row)->isHidden()) return row;
    }
    return -1;
  };
  QObject::connect(search, &QLineEdit::textChanged, &dialog, [=](const QString& text) {
    for (int row = 0; row < list->count(); ++row) {
      list->item(row)->setHidden(
          !PhraseMatches(list->item(row)->text().toStdString(), text.toStdString()));
    }
    // The current row may just have been hidden, so it moves to the first match, which Enter in
    // the field then takes.
    list->setCurrentRow(firstShown());
  });
  QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(search, &QLineEdit::returnPressed, &dialog, &QDialog::accept);
  // Done before the dialog opens, so that Enter without any typing takes the first entry.
  list->setCurrentRow(firstShown());
  search->setFocus();
  // Accepting with nothing in view counts as a cancel.
  if (dialog.exec() != QDialog::Accepted || list->currentItem() == nullptr ||
      list->currentItem()->isHidden()) {
    return -1;
  }
  return list->currentRow();
}

// The sheet is a child of `parent`, which must not be null, and is found again by its object name.
// Closing only hides it, so `html` is read just once, when the sheet is first made.
void QtDialogs::ShowKeys(QWidget* parent, const QString& html) {
  auto* sheet = parent->findChild<QDialog*>(QStringLiteral("keysSheet"));
  if (sheet == nullptr) {
    sheet = new QDialog(parent);
    sheet->setObjectName(QStringLiteral("keysSheet"));
    sheet->setWindowTitle(QStringLiteral("Keys"));
    auto* layout = new QVBoxLayout(sheet);
    auto* text = new QTextBrowser(sheet);
    text->setHtml(html);
    layout->addWidget(text);
    sheet->resize(780, 860);
  }
  // show() does not wait, unlike exec(). The two calls after it bring forward a sheet that is
  // already open behind the window.
  sheet->show();
  sheet->raise();
  sheet->activateWindow();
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
  // Comes after the option above, which Qt wants set before a dialog's other properties.
  PrepareSave(dialog, suggested, filter);
  // Built from pointer and length, so the constant needs no terminating zero.
  auto* exportScale = new QLineEdit(
      QString::fromUtf8(kExportMetresText.data(), static_cast<qsizetype>(kExportMetresText.size())),
      &dialog);
  exportScale->setObjectName(QStringLiteral("exportScale"));
  exportScale->setToolTip(
      QStringLiteral("Every position and animated translation is multiplied by this. 1/400 "
                     "gives metres (a sector of 1024 level units is 2.56 m); 1 keeps the "
                     "level's units."));
  // Only Qt's own dialog has a layout to add to. rowCount() is the first row past those in use, so
  // the field lands at the bottom.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QStringLiteral("Scale:"), &dialog), row, 0);
    grid->addWidget(exportScale, row, 1);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // The scale goes back as text, with only the outer spaces removed; whether it is a usable number
  // is not checked here.
  return {dialog.selectedFiles().front(), exportScale->text().trimmed()};
}

}  // namespace facetwell
