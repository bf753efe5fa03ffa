// The dialogs the main window shows: the file-open and file-save dialogs and
// the error message box. Tests pass their own to answer and record them.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace facetwell {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The file the user chose to open, or an empty string when cancelled. The
  // dialog starts in `folder` and offers the file types of `filter`, several
  // separated by ";;", the first chosen.
  virtual QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter) = 0;
  // The file the user chose to write, or an empty string when cancelled.
  // `suggested` is the name offered at first; `filter` names the file types,
  // e.g. "PNG image (*.png)", several separated by ";;": the suggested name's
  // is chosen first, and a bare name gets the chosen type's suffix. Dialogs
  // that never save (a benchmark's, say) may leave it cancelling.
  virtual QString SaveFileName(QWidget* /*parent*/, const QString& /*caption*/,
                               const QString& /*suggested*/, const QString& /*filter*/) {
    return {};
  }
  // The Export dialog: the file to write, as SaveFileName asks for it, and
  // the scale every position is multiplied by, as typed ("1" unless
  // changed). Dialogs without a scale field ask SaveFileName and give "1".
  struct ExportChoice {
    QString fileName;                         // empty when cancelled
    QString scale = QStringLiteral("1/400");  // metres, as the Scale field starts
  };
  virtual ExportChoice ExportFileName(QWidget* parent, const QString& suggested,
                                      const QString& filter) {
    return {SaveFileName(parent, QStringLiteral("Export"), suggested, filter)};
  }
  // The entry of `entries` the user chose from a list that a search field
  // above it narrows (PhraseMatches), or -1 when cancelled.
  virtual int ChooseFromList(QWidget* /*parent*/, const QString& /*title*/,
                             const QStringList& /*entries*/) {
    return -1;
  }
  // Shows the sheet of keys (rich text) in a window of its own, without waiting.
  virtual void ShowKeys(QWidget* /*parent*/, const QString& /*html*/) {}
  // Shows an error message and waits until the user dismisses it.
  virtual void ShowError(QWidget* parent, const QString& message) = 0;
  // Shows what the program is (rich text), with `licences` (plain text) a
  // button away, and waits until the user dismisses it.
  virtual void ShowAbout(QWidget* /*parent*/, const QString& /*title*/, const QString& /*text*/,
                         const QString& /*licences*/) {}
};

// The real ones: QFileDialog (its name filters case-insensitive), and modal QMessageBoxes.
class QtDialogs : public Dialogs {
 public:
  QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter) override;
  QString SaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                       const QString& filter) override;
  // The save dialog with a "Scale:" field below the file type.
  ExportChoice ExportFileName(QWidget* parent, const QString& suggested,
                              const QString& filter) override;
  void ShowError(QWidget* parent, const QString& message) override;
  // A dialog with the search field over the list; a double-click or Enter chooses.
  int ChooseFromList(QWidget* parent, const QString& title, const QStringList& entries) override;
  // A text browser beside the window, reused while it stays open.
  void ShowKeys(QWidget* parent, const QString& html) override;
  // A message box with the program's icon; the licences behind "Show Details...".
  void ShowAbout(QWidget* parent, const QString& title, const QString& text,
                 const QString& licences) override;
};

}  // namespace facetwell
