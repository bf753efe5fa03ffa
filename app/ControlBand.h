// Two small widgets of the main window's control band: a caption that shows
// as much of its text as its width holds, and the grip between the info list
// and the captions that widens the list.
#pragma once

#include <QLabel>
#include <QWidget>

namespace facetwell {

// A label whose text, when wider than the label, is shown elided in the
// middle; text() stays the whole text, and the tooltip holds it too.
class CaptionLabel : public QLabel {
 public:
  CaptionLabel(const QString& text, QWidget* parent);
  // The width the whole text needs.
  int WholeWidth() const;
  // Sets the text and makes the tooltip the whole text.
  void SetWholeText(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A thin upright handle that reports where a drag would put it.
class ColumnGrip : public QWidget {
  Q_OBJECT

 public:
  explicit ColumnGrip(QWidget* parent);

 signals:
  // A left-button drag would put the grip's left edge at `left` in its parent.
  void draggedTo(int left);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool dragging_ = false;
  int grabbedAt_ = 0;  // where in the grip the drag took hold
};

}  // namespace facetwell
