// Where the keys go in the real window: after a choice from a list, a box, a
// field or a button the picture takes the keyboard, so the next key flies or
// turns; a field being typed in keeps what it is typed with.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "app/SpinEdit.h"
#include "tests/support/WindowDriver.h"
#include "tests/support/WindowTest.h"
#include "tools/RoomLevel.h"

namespace facetwell {
namespace {

using testing::ChooseInTheList;

class KeysWindowTest : public testing::WindowTest {
 protected:
  // The two-room level in "3D view", its whole level chosen from the object list.
  void OpenRoomsFlying() {
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Open(build::BuildRoomLevel(build::TwoRoomsFacingUp(45)), "rooms.tr2");
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
    QComboBox* modes = Ui(form).ComboBox3;
    ChooseInTheList(modes, modes->findText(QStringLiteral("3D view")));
    QComboBox* objects = Ui(form).objectList;
    ChooseInTheList(objects, objects->findText(QStringLiteral("whole level")));
    ASSERT_TRUE(form->form().Flying());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == Ui(form).Shape1; }));
  }
  // Holds `key` where the keyboard is until the eye moves (or a second
  // passes); whether it moved.
  bool HoldMoves(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) return false;
    const FlyCamera before = form->form().Camera();
    QTest::keyPress(focus, key);
    const bool moved = QTest::qWaitFor([&] { return !(form->form().Camera() == before); }, 1000);
    QTest::keyRelease(QApplication::focusWidget(), key);
    return moved;
  }
};

TEST_F(KeysWindowTest, AfterEachKindOfChoiceTheNextKeyFlies) {
  OpenRoomsFlying();
  struct Case {
    const char* choice;
    std::function<void(TForm1&)> choose;
  };
  const Case cases[] = {
      {"the whole level from the object list",
       [](TForm1& f) {
         QComboBox* objects = Ui(f).objectList;
         ChooseInTheList(objects, objects->findText(QStringLiteral("whole level")));
       }},
      {"a view mode from its box",
       [](TForm1& f) { ChooseInTheList(Ui(f).ComboBox3, Ui(f).ComboBox3->currentIndex()); }},
      {"a distance typed with Enter",
       [](TForm1& f) {
         SpinEdit* distance = Ui(f).SpinEdit4;
         distance->setFocus();
         distance->selectAll();
         QTest::keyClicks(distance, QStringLiteral("300"));
         QTest::keyClick(distance, Qt::Key_Return);
       }},
      {"a click on \"0,0,0\"", [](TForm1& f) { QTest::mouseClick(Ui(f).Button1, Qt::LeftButton); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    c.choose(*form);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == Ui(form).Shape1; }));
    EXPECT_TRUE(HoldMoves(Qt::Key_W));
  }
  // S flies back; the object list keeps its entry rather than search for one.
  const QString chosen = Ui(form).objectList->currentText();
  Ui(form).objectList->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), Ui(form).objectList);
  EXPECT_TRUE(HoldMoves(Qt::Key_S));
  EXPECT_EQ(Ui(form).objectList->currentText(), chosen);
}

TEST_F(KeysWindowTest, ANumberFieldKeepsWhatItIsTypedWithAndGivesTheWindowsShortcutsUp) {
  OpenRoomsFlying();
  SpinEdit* angle = Ui(form).SpinEdit1;
  angle->setFocus();
  angle->selectAll();
  QSignalSpy fits(Ui(form).fitAction, &QAction::triggered);
  QTest::keyClicks(angle, QStringLiteral("30"));
  QTest::keyClick(angle, Qt::Key_F);
  EXPECT_EQ(angle->text(), QStringLiteral("30"));
  EXPECT_EQ(fits.count(), 1);
  // Enter, and the next key flies.
  QTest::keyClick(angle, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == Ui(form).Shape1; }));
  EXPECT_TRUE(HoldMoves(Qt::Key_D));
  EXPECT_EQ(form->AngleX(), 30);
}

}  // namespace
}  // namespace facetwell
