// Dialogs that answer from a script and record the error messages shown.
#pragma once

#include <QStringList>

#include "app/Dialogs.h"

namespace facetwell::testing {

class FakeDialogs : public Dialogs {
 public:
  QString OpenFileName(QWidget* /*parent*/) override {
    ++openDialogs;
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
  }
  void ShowError(QWidget* /*parent*/, const QString& message) override { errors.append(message); }

  QStringList fileNames;  // the answers of the open dialog, in turn; empty cancels
  QStringList errors;
  int openDialogs = 0;
};

}  // namespace facetwell::testing
