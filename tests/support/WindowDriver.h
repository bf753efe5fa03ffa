// Driving the main window as a user does, for the GUI tests.
#pragma once

#include <QAbstractItemView>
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

// The same choice made in the list the box opens, which reports it
// (activated) even for the entry already selected.
inline void ChooseInTheList(QComboBox* box, int index) {
  box->showPopup();
  QAbstractItemView* list = box->view();
  list->setCurrentIndex(box->model()->index(index, box->modelColumn()));
  QTest::keyClick(list, Qt::Key_Return);
}

}  // namespace facetwell::testing
