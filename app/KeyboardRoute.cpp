#include "app/KeyboardRoute.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace facetwell {

namespace {

// The picture's moving keys: flying and turning (the arrows), Home, + and -.
bool MovingKey(int key) {
  switch (key) {
    case Qt::Key_W:
    case Qt::Key_A:
    case Qt::Key_S:
    case Qt::Key_D:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus:
      return true;
    default:
      return false;
  }
}

// The keys a list, box, slider or tree moves through its entries with.
bool ListKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

// The keys a window shortcut of the picture's may take from a number
// field: a letter (F), Space, `,` or `.`.
bool LetterOrShortcut(const QKeyEvent& key) {
  return (key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z) || key.key() == Qt::Key_Space ||
         key.key() == Qt::Key_Comma || key.key() == Qt::Key_Period;
}

bool Plain(const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  return modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier;
}

// Whether `widget` takes text: a line edit of its own, not a number field's.
bool TextField(const QWidget* widget) { return qobject_cast<const QLineEdit*>(widget) != nullptr; }

bool MovesThroughEntries(const QWidget* widget) {
  return qobject_cast<const QComboBox*>(widget) != nullptr ||
         qobject_cast<const QAbstractItemView*>(widget) != nullptr ||
         qobject_cast<const QAbstractSlider*>(widget) != nullptr;
}

}  // namespace

KeyboardRoute::KeyboardRoute(QWidget& window, QWidget& picture)
    : QObject(&window), window_(window), picture_(picture) {
  qApp->installEventFilter(this);
  // A choice from a drop-down list arrives as `activated`, whether clicked
  // in the open list or chosen with Enter.
  for (QComboBox* box : window.findChildren<QComboBox*>()) {
    connect(box, &QComboBox::activated, this, [this, box] { BoxChosen(box); });
  }
}

void KeyboardRoute::AddNumberField(QWidget* field) { numberFields_.insert(field); }

void KeyboardRoute::GiveToPicture() {
  if (QApplication::activePopupWidget() != nullptr) return;
  if (!picture_.isVisible()) return;
  // A drop-down list just closed may leave the window to be made active again.
  const QWidget* active = QApplication::activeWindow();
  if (active != &window_ && (active == nullptr || !active->isVisible())) window_.activateWindow();
  picture_.setFocus(Qt::OtherFocusReason);
}

void KeyboardRoute::BoxChosen(QWidget* box) {
  const bool stepped = stepping_ == box;
  stepping_ = nullptr;
  if (!stepped) GiveToPictureLater();
}

void KeyboardRoute::GiveToPictureLater() {
  if (givePending_) return;
  givePending_ = true;
  QTimer::singleShot(0, this, [this] {
    givePending_ = false;
    GiveToPicture();
  });
}

bool KeyboardRoute::InWindow(const QWidget* widget) const {
  if (widget == nullptr) return false;
  const QWidget* top = widget->window();
  if (top == &window_) return true;
  // A panel taken out of the window is still the window's.
  const auto* dock = qobject_cast<const QDockWidget*>(top);
  return dock != nullptr && dock->parentWidget() == &window_;
}

QAction* KeyboardRoute::ShortcutOf(const QKeyEvent& key) const {
  const QKeySequence pressed(key.keyCombination());
  for (QAction* action : window_.findChildren<QAction*>()) {
    if (action->isEnabled() && action->shortcut() == pressed) return action;
  }
  return nullptr;
}

bool KeyboardRoute::ShortcutKey(const QKeyEvent& key) const {
  return LetterOrShortcut(key) && ShortcutOf(key) != nullptr;
}

bool KeyboardRoute::NumberField(const QWidget* widget) const {
  // The field's own line edit has the focus while it is typed in.
  return numberFields_.contains(widget) ||
         (widget->parentWidget() != nullptr && numberFields_.contains(widget->parentWidget()));
}

bool KeyboardRoute::ForPicture(const QWidget* widget, const QKeyEvent& key) const {
  if (widget == &picture_ || !Plain(key)) return false;
  if (NumberField(widget)) return false;
  if (TextField(widget)) return false;
  if (!MovingKey(key.key())) return false;
  return !(MovesThroughEntries(widget) && ListKey(key.key()));
}

bool KeyboardRoute::eventFilter(QObject* watched, QEvent* event) {
  if (forwarding_ || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      if (!InWindow(widget)) return false;
      auto* key = static_cast<QKeyEvent*>(event);
      if (event->type() == QEvent::KeyPress && !key->isAutoRepeat() &&
          (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && widget != &picture_) {
        // Enter makes the choice; the picture then takes the keys.
        GiveToPictureLater();
        return false;
      }
      if (event->type() == QEvent::KeyPress) {
        stepping_ = MovesThroughEntries(widget) && ListKey(key->key()) ? widget : nullptr;
      }
      // A number field gives up the window's shortcuts it would type (F,
      // Space, `,` and `.`); it types the rest.
      if (NumberField(widget) && Plain(*key) && ShortcutKey(*key)) {
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) ShortcutOf(*key)->trigger();
        return true;
      }
      if (!ForPicture(widget, *key)) return false;
      forwarding_ = true;
      QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                     static_cast<quint16>(key->count()));
      QCoreApplication::sendEvent(&picture_, &copy);
      forwarding_ = false;
      return true;
    }
    case QEvent::MouseButtonPress:
      stepping_ = nullptr;
      return false;
    case QEvent::MouseButtonRelease:
      // A click on a button or a slider makes its choice.
      if (InWindow(widget) && (qobject_cast<QAbstractButton*>(widget) != nullptr ||
                               qobject_cast<QAbstractSlider*>(widget) != nullptr)) {
        GiveToPictureLater();
      }
      return false;
    default:
      return false;
  }
}

}  // namespace facetwell
