// The dialogs the main window shows: the file-open dialog and the error
// message box. Tests pass their own to answer and record them.
#pragma once

#include <QString>

class QWidget;

namespace facetwell {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The file the user chose to open, or an empty string when cancelled.
  virtual QString OpenFileName(QWidget* parent) = 0;
  // Shows an error message and waits until the user dismisses it.
  virtual void ShowError(QWidget* parent, const QString& message) = 0;
};

// The real ones: QFileDialog without a filter, and a modal QMessageBox.
class QtDialogs : public Dialogs {
 public:
  QString OpenFileName(QWidget* parent) override;
  void ShowError(QWidget* parent, const QString& message) override;
};

}  // namespace facetwell
