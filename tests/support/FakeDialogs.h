// Dialogs that answer from a script and record the error messages shown.
#pragma once

#include <QStringList>

#include "app/Dialogs.h"

namespace facetwell::testing {

class FakeDialogs : public Dialogs {
 public:
  QString OpenFileName(QWidget* /*parent*/, const QString& folder, const QString& filter) override {
    ++openDialogs;
    openFolder = folder;
    openFilter = filter;
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
  }
  QString SaveFileName(QWidget* /*parent*/, const QString& caption, const QString& suggested,
                       const QString& filter) override {
    saveDialogs.append({caption, suggested, filter});
    return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
  }
  // The Export dialog: its file as a save dialog's, its Scale field from `exportScales`.
  ExportChoice ExportFileName(QWidget* parent, const QString& suggested,
                              const QString& filter) override {
    ExportChoice choice{SaveFileName(parent, QStringLiteral("Export"), suggested, filter)};
    if (!exportScales.isEmpty()) choice.scale = exportScales.takeFirst();
    return choice;
  }
  void ShowError(QWidget* /*parent*/, const QString& message) override { errors.append(message); }
  void ShowAbout(QWidget* /*parent*/, const QString& title, const QString& text,
                 const QString& licences) override {
    aboutTitle = title;
    aboutText = text;
    aboutLicences = licences;
  }

  int ChooseFromList(QWidget* /*parent*/, const QString& title,
                     const QStringList& entries) override {
    listTitle = title;
    listEntries = entries;
    return listChoices.isEmpty() ? -1 : listChoices.takeFirst();
  }
  void ShowKeys(QWidget* /*parent*/, const QString& html) override { keysSheet = html; }

  struct SaveDialog {
    QString caption;
    QString suggested;
    QString filter;
  };

  QStringList fileNames;     // the answers of the open dialog, in turn; empty cancels
  QStringList saveNames;     // the answers of the save dialog, in turn; empty cancels
  QStringList exportScales;  // the Export dialog's Scale field, in turn; its start when none left
  QStringList errors;
  QList<int> listChoices;  // the answers of the lists to choose from, in turn; none cancels
  QString listTitle;       // the last list's title and entries
  QStringList listEntries;
  QString keysSheet;  // the sheet Help › Keys showed
  int openDialogs = 0;
  QString openFolder;  // where the last open dialog started
  QString openFilter;  // the file types it offered
  QString aboutTitle;  // the last About box shown
  QString aboutText;
  QString aboutLicences;
  QList<SaveDialog> saveDialogs;  // each save dialog shown, in turn
};

}  // namespace facetwell::testing
