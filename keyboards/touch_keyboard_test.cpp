// The key block as a widget any screen can host: places, captions, focus and the caret.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "keyboards/touch_keyboard.h"
#include "platform/ui/controls.h"
#include "platform/ui/fonts.h"
#include "tests/support/keyboards_fixture.h"

namespace tsst::keyboards {
namespace {

using test::KeyboardDialogTest;

// A host of its own: two fields and the key block, as a later entry screen would have.
class Host : public QWidget {
 public:
  Host() {
    ui::setGeometryTw(this, {0, 0, 10320, 6060});
    a = ui::addTextBox(this, "Text1_0", "", {803, 300, 4000, 315});
    b = ui::addTextBox(this, "Text1_1", "", {5000, 300, 4000, 315});
    kb = new TouchKeyboard(this, {.enterKey = true});
    kb->setFields({a, b});
  }
  QLineEdit* a;
  QLineEdit* b;
  TouchKeyboard* kb;
};

class TouchKeyboardTest : public KeyboardDialogTest {
 protected:
  void SetUp() override {
    ui::setTwipsPerPixel(15);
    host = std::make_unique<Host>();
    host->show();
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    host->kb->ResetKeyboard();
  }
  void TearDown() override { ui::setTwipsPerPixel(0); }
  std::unique_ptr<Host> host;
};

// Place of a key in the host's twips.
ui::TwRect inHost(QWidget* key) {
  ui::TwRect r = ui::geometryTw(key);
  const ui::TwRect block = ui::geometryTw(key->parentWidget());
  r.left += block.left;
  r.top += block.top;
  return r;
}

TEST_F(TouchKeyboardTest, KeysStandWhereTheLayoutPutsThem) {
  struct Place {
    const char* control;
    const char* caption;
    double left, top, width, height;
  };
  const std::vector<Place> places = {
      {"Command39", "   !        1", 360, 1680, 495, 495},
      {"Command50", "   +       =", 8280, 1680, 495, 495},
      {"Command26", "BACKSPACE", 9000, 1680, 1095, 495},
      {"Command1", "Q", 600, 2400, 495, 495},
      {"Command10", "P", 7080, 2400, 495, 495},
      {"Command13", "   |       \\", 9240, 2400, 495, 495},
      {"Command14", "CAPS", 360, 3120, 735, 495},
      {"Command15", "A", 1320, 3120, 495, 495},
      {"Command23", "L", 7080, 3120, 495, 495},
      {"Command25", "   \"       '", 8520, 3120, 495, 495},
      {"Command52", "ENTER", 9240, 3120, 855, 495},
      {"Command27", "SHIFT", 480, 3840, 855, 495},
      {"Command28", "Z", 1560, 3840, 495, 495},
      {"Command34", "M", 5880, 3840, 495, 495},
      {"Command37", "   ?       /", 8040, 3840, 495, 495},
      {"Command53", "CLEAR", 8760, 3840, 1215, 495},
      {"Command38", "SPACE BAR", 1320, 4560, 7515, 375},
  };
  for (const Place& p : places) {
    QPushButton* k = host->kb->key(p.control);
    ASSERT_NE(k, nullptr) << p.control;
    EXPECT_EQ(k->text(), QString(p.caption)) << p.control;
    const ui::TwRect r = inHost(k);
    EXPECT_DOUBLE_EQ(r.left, p.left) << p.control;
    EXPECT_DOUBLE_EQ(r.top, p.top) << p.control;
    EXPECT_DOUBLE_EQ(r.width, p.width) << p.control;
    EXPECT_DOUBLE_EQ(r.height, p.height) << p.control;
    EXPECT_EQ(k->focusPolicy(), Qt::NoFocus) << p.control;
  }
  // 26 letters, 20 two-symbol keys, five others and ENTER.
  EXPECT_EQ(host->kb->findChildren<QPushButton*>().size(), 52);
  // Only the "7" key has a font of its own.
  EXPECT_EQ(host->kb->key("Command45")->font().family(), ui::screenFamily("Times New Roman"));
  EXPECT_DOUBLE_EQ(host->kb->key("Command45")->font().pointSizeF(), 8.25);
  EXPECT_EQ(host->kb->key("Command46")->font(), host->kb->key("Command1")->font());
}

TEST_F(TouchKeyboardTest, CaptionsNeverShowCapsOrShift) {
  auto captions = [&] {
    QStringList l;
    for (QPushButton* k : host->kb->findChildren<QPushButton*>()) l << k->text();
    return l;
  };
  const QStringList before = captions();
  QString letters;
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) letters += host->kb->key("Command" + QString::number(n))->text();
  EXPECT_EQ(letters, "QWERTYUIOP");
  press(host.get(), {"Command14", "Command27"});  // CAPS, SHIFT
  EXPECT_EQ(host->kb->state().CAPS, 1);
  EXPECT_EQ(host->kb->state().SHFT, 1);
  EXPECT_EQ(captions(), before);
}

TEST_F(TouchKeyboardTest, EveryKeyGivesTheFocusBackToTheActiveFieldAtItsEnd) {
  host->a->setText("ABCD");
  // The operator taps into the middle of the field: typing still goes to its end.
  host->a->setFocus();
  host->a->setCursorPosition(2);
  press(host.get(), {"Command14", "Command29"});  // CAPS, X
  EXPECT_EQ(host->a->text(), "ABCDX");
  EXPECT_EQ(host->a->cursorPosition(), 5);
  EXPECT_EQ(QApplication::focusWidget(), host->a);

  // Tapping the other field makes it the active one.
  QTest::mouseClick(host->b, Qt::LeftButton);
  EXPECT_EQ(host->kb->state().FieldNum, 1);
  press(host.get(), {"Command15", "Command38", "Command39"});  // A, SPACE BAR, 1
  EXPECT_EQ(host->b->text(), "A 1");
  EXPECT_EQ(host->a->text(), "ABCDX");
  EXPECT_EQ(QApplication::focusWidget(), host->b);

  // ENTER from the last field goes back to the first, caret at its end.
  host->a->setCursorPosition(0);
  press(host.get(), {"Command52"});
  EXPECT_EQ(host->kb->state().FieldNum, 0);
  EXPECT_EQ(QApplication::focusWidget(), host->a);
  EXPECT_EQ(host->a->cursorPosition(), 5);

  // CLEAR empties only the active field and keeps caps lock.
  press(host.get(), {"Command53"});
  EXPECT_EQ(host->a->text(), "");
  EXPECT_EQ(host->b->text(), "A 1");
  EXPECT_EQ(host->kb->state().CAPS, 1);
  EXPECT_EQ(QApplication::focusWidget(), host->a);
}

TEST_F(TouchKeyboardTest, APhysicalKeyboardStillTypesAtTheCaret) {
  host->a->setText("AC");
  host->a->setFocus();
  host->a->setCursorPosition(1);
  QTest::keyClicks(host->a, "b");
  EXPECT_EQ(host->a->text(), "AbC");
  press(host.get(), {"Command26"});  // BACKSPACE takes the last character, not the one at the caret
  EXPECT_EQ(host->a->text(), "Ab");
}

}  // namespace
}  // namespace tsst::keyboards
