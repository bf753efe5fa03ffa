// Where the main window's keys go. The view's keys (W A S D, the arrows,
// Home, + and -, and the shortcuts F, Space, `,` and `.`) act on the picture
// wherever the focus is in the window (its panels too), but in a text field,
// which takes every key while it is typed in, and a number field, which
// takes what it is typed with but the window's shortcuts (F, Space, `,` and
// `.` act while it is typed in). A list, box, slider or tree keeps the keys it moves
// through its entries with (the arrows, Home, End, Page Up and Page Down).
// After a choice (Enter in any field or list, a click on an entry of an
// open drop-down list, a click on a button or slider) the picture takes the
// keyboard, so that the next key acts on it; stepping through a closed
// drop-down list with its keys leaves the keyboard with it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>

class QAction;
class QKeyEvent;
class QWidget;

namespace facetwell {

class KeyboardRoute : public QObject {
  Q_OBJECT

 public:
  // Watches the keys and clicks of `window` (its panels too) for `picture`;
  // the route lives as long as the window.
  KeyboardRoute(QWidget& window, QWidget& picture);

  // `field` takes numbers (its letters, Space, `,` and `.` are the picture's).
  void AddNumberField(QWidget* field);
  // The picture takes the keyboard now, unless a drop-down list or menu is open.
  void GiveToPicture();
  // The same once the event on hand is handled (a dialog or list closed).
  void GiveToPictureLater();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether `widget` is the window's own or one of its panels', not a
  // dialog's or a drop-down list's.
  bool InWindow(const QWidget* widget) const;
  // A drop-down list of the window made its choice.
  void BoxChosen(QWidget* box);
  // The window's enabled action whose shortcut is `key`; null for none.
  QAction* ShortcutOf(const QKeyEvent& key) const;
  // Whether `key` is a window shortcut a number field gives up.
  bool ShortcutKey(const QKeyEvent& key) const;
  // Whether `widget` is one of the number fields, or their line edit.
  bool NumberField(const QWidget* widget) const;
  // Whether `key`, reaching `widget`, is the picture's.
  bool ForPicture(const QWidget* widget, const QKeyEvent& key) const;

  QWidget& window_;
  QWidget& picture_;
  QSet<const QWidget*> numberFields_;
  const QWidget* stepping_ = nullptr;  // the box whose keys step through it now
  bool forwarding_ = false;
  bool givePending_ = false;
};

}  // namespace facetwell
