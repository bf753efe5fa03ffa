// Driving the main window as a user does, for the GUI tests.
#pragma once

#include <QComboBox>
#include <QTest>

namespace facetwell::testing {

// A user's choice in a drop-down list, made with the keyboard, so that the
// list reports it as a choice (activated) and its handler runs.
inline void Choose(QComboBox* box, int index) {
  box->setFocus();
  while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
  while (box->currentIndex() > index) QTest::keyClick(box, Qt::Key_Up);
}

}  // namespace facetwell::testing
