// "Please enter a name.": typing a bar program's file name and handing it to the save.
#include "keyboards/frm_keyboard.h"

#include <QApplication>
#include <QTest>

#include "platform/ui/controls.h"
#include "tests/support/keyboards_fixture.h"

namespace tsst::keyboards {
namespace {

// The tests play both sides: the save that waits for an answer, and the operator who gives it. The
// pusher double supplies the starting name and records the calls the dialog makes on it.
class FileNameDialogTest : public test::KeyboardDialogTest {
 protected:
  // What the save operation does: clear the answer, show the dialog and pump events until the
  // answer changes. Returns false when no answer came.
  bool askForName(const std::function<void()>& operatorActs) {
    // Must come before Show: an answer left from an earlier round would satisfy the wait at once,
    // and the operator's steps would not have run.
    pusher.result = KeyboardAnswer::none();
    dialog.Show();
    // Queued, so the steps run from the event loop inside pumpUntil, once the dialog is up, just
    // as real key presses reach a waiting save.
    QMetaObject::invokeMethod(&dialog, operatorActs, Qt::QueuedConnection);
    return host().pumpUntil([&] { return !pusher.result.isNone(); }, 5000);
  }
  frmKeyboard dialog{frame, pusherSlot};
};

TEST_F(FileNameDialogTest, TypedWithTheNamedKeys) {
  ASSERT_TRUE(askForName([&] {
    // SHIFT twice still shifts only the B.
    press(&dialog, {"Command27", "Command27", "Command32", "Command15", "Command4"});
    // The first five keys have left "Bar": the shift was used up by the B, so a and r came out
    // small.
    press(&dialog, {"Command49"});                            // -
    press(&dialog, {"Command14", "Command29", "Command14"});  // CAPS, X, CAPS off
    // A shift lasts for one key: the first press gives "1", the shifted one "!".
    press(&dialog, {"Command39", "Command27", "Command39"});  // 1, SHIFT 1
    press(&dialog, {"Command38", "Command32"});               // SPACE BAR, b
    // Takes off the b and then the space, so "Bar-X1! b" is back to "Bar-X1!".
    press(&dialog, {"Command26", "Command26"});               // two BACKSPACEs
    EXPECT_EQ(dialog.Text1->text(), "Bar-X1!");
    press(&dialog, {"Command26", "Command36", "Command27", "Command13"});  // BACKSPACE . SHIFT |
    EXPECT_EQ(dialog.Text1->text(), "Bar-X1.|");
    press(&dialog, {"Command53"});  // CLEAR
    EXPECT_EQ(dialog.Text1->text(), "");
    // Lower-case letters here show that neither CAPS nor a shift is left over from the keys
    // before.
    press(&dialog, {"Command30", "Command33", "Command41"});  // c, n, 3
    tsst::test::click(&dialog, "Command54");
  }));
  EXPECT_TRUE(pusher.result.isText());
  // The field held "cn3"; csvFileName added the ending.
  EXPECT_EQ(pusher.result.text(), "cn3.csv");
}

TEST_F(FileNameDialogTest, DoneHandsTheNameBackThenShowsTheAutoPusherScreen) {
  pusher.fileName = "/home/op/C/Cutlists/BAR1.csv";
  // Any value other than 100 will do: the 100 expected below must then come from Done.
  pusher.activeField = 7;
  bool hiddenAtDisplay = false;
  // Visibility is sampled inside Display, because a check after the wait could not tell whether
  // Hide came before or after it.
  pusher.onDisplay = [&] { hiddenAtDisplay = !dialog.isVisible(); };
  // The operator changes nothing: the last saved path comes back as it was.
  ASSERT_TRUE(askForName([&] {
    EXPECT_EQ(dialog.Text1->text(), "/home/op/C/Cutlists/BAR1.csv");
    tsst::test::click(&dialog, "Command54");
  }));
  // The ending is cut off and put back, so a path that already has it does not grow a second one.
  EXPECT_EQ(pusher.result, KeyboardAnswer::name("/home/op/C/Cutlists/BAR1.csv"));
  // The answer is stored first and the add-cut box is chosen before Display, which starts from the
  // field it finds set.
  EXPECT_EQ(pusher.log, (std::vector<std::string>{"SetKeyboardResult", "SetPusherActiveField 100",
                                                  "FocusAddCut", "Display"}));
  EXPECT_EQ(pusher.activeFieldAtDisplay, 100);
  EXPECT_EQ(pusher.activeField, 102);  // the auto-pusher screen's Display moved it on
  EXPECT_TRUE(hiddenAtDisplay);
  EXPECT_FALSE(dialog.Visible());
}

TEST_F(FileNameDialogTest, NameEndings) {
  // "csv" has 3 characters, too few to hold the ending, so it is treated as a bare name and
  // becomes "csv.csv".
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"BAR1", "BAR1.csv"}, {"bar1.csv", "bar1.csv"}, {"CUTS.CSV", "CUTS.csv"},
      {"", ".csv"},         {"csv", "csv.csv"},
  };
  for (const auto& [start, result] : cases) {
    // Set before the dialog is shown, since the name is read from the pusher on the Show event.
    // Done hides the dialog, so the next pass gets a new Show event.
    pusher.fileName = start;
    ASSERT_TRUE(askForName([&] { tsst::test::click(&dialog, "Command54"); })) << start;
    EXPECT_EQ(pusher.result, KeyboardAnswer::name(result)) << start;
  }
}

TEST_F(FileNameDialogTest, CancelAndTheCloseBoxAnswerMinusOneAndChangeNothingElse) {
  struct Way {
    const char* what;
    std::function<void()> act;
  };
  // All three ways end in Command51_Click: the button directly, close() through closeEvent, which
  // refuses the close and hides instead, and Esc through the cancel action given to setKeyActions.
  const std::vector<Way> ways = {
      {"Cancel", [&] { tsst::test::click(&dialog, "Command51"); }},
      {"close box", [&] { dialog.close(); }},
      {"Esc", [&] { QTest::keyClick(dialog.Text1, Qt::Key_Escape); }},
  };
  for (const Way& w : ways) {
    // A marker: Done would move it to the add-cut box, Cancel must leave it at 3.
    pusher.activeField = 3;
    // Without this the second pass would find two SetKeyboardResult entries and fail the
    // comparison.
    pusher.log.clear();
    ASSERT_TRUE(askForName([&] {
      // Changes the text first, so that the cancel has something to throw away.
      press(&dialog, {"Command1"});
      w.act();
    })) << w.what << ": the save would wait for ever";
    EXPECT_TRUE(pusher.result.isCancelled()) << w.what;
    EXPECT_EQ(pusher.result.number(), -1) << w.what;
    EXPECT_EQ(pusher.activeField, 3) << w.what;
    EXPECT_EQ(pusher.log, std::vector<std::string>{"SetKeyboardResult"}) << w.what;
    EXPECT_FALSE(dialog.Visible()) << w.what;
    EXPECT_EQ(frame.findScreen("frmKeyboard"), &dialog) << w.what;  // hidden, not gone
  }
}

TEST_F(FileNameDialogTest, ThePhysicalEnterKeyPressesDone) {
  pusher.fileName = "BAR2";
  // Qt reports the main Return key and the keypad Enter as different keys, so both are tried. The
  // pusher's fileName stays "BAR2", because Done writes the result and not the name; both passes
  // therefore give "BAR2x".
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    ASSERT_TRUE(askForName([&] {
      QTest::keyClicks(dialog.Text1, "x");  // a physical key types at the caret
      QTest::keyClick(dialog.Text1, key);
    }));
    EXPECT_EQ(pusher.result, KeyboardAnswer::name("BAR2x.csv"));
    EXPECT_FALSE(dialog.Visible());
  }
}

TEST_F(FileNameDialogTest, ComingBackToTheDialogReloadsTheNameAndClearsCapsAndShift) {
  pusher.fileName = "BAR3.csv";
  dialog.Show();
  dialog.activateWindow();
  // Focus can be checked once the window is really active, and activation arrives as an event some
  // time after the request.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_EQ(QApplication::focusWidget(), dialog.Text1);
  press(&dialog, {"Command14", "Command27", "Command16"});  // CAPS, SHIFT, S
  EXPECT_EQ(dialog.Text1->text(), "BAR3.csvS");
  // Leaves a shift pending on top of CAPS, so that both have something to be cleared.
  press(&dialog, {"Command27"});
  // The operator touches another window of the program, then the dialog again.
  QWidget other;
  other.show();
  other.activateWindow();
  // Losing activation sets active_ to false; without that step the next activation would not run
  // Form_Activate again.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_EQ(QApplication::activeWindow(), &other);
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  // The typed S is gone because the name is read afresh from the pusher.
  EXPECT_EQ(dialog.Text1->text(), "BAR3.csv");
  EXPECT_EQ(dialog.keyboard().state().CAPS, 0);
  EXPECT_EQ(dialog.keyboard().state().SHFT, 0);
  // The caret stands after the 8 characters of "BAR3.csv", so the next key appends.
  EXPECT_EQ(dialog.Text1->cursorPosition(), 8);
  press(&dialog, {"Command16"});
  EXPECT_EQ(dialog.Text1->text(), "BAR3.csvs");
}

TEST_F(FileNameDialogTest, AWindowOfItsOwnCentredOnTheScreen) {
  // Set before the dialog is built, as the constructor places everything in twips. At 15 twips a
  // pixel the window is exactly 688 by 404 pixels.
  ui::setTwipsPerPixel(15);
  frmKeyboard d(frame, pusherSlot);
  d.Show();
  EXPECT_TRUE(d.isWindow());
  EXPECT_EQ(d.windowTitle(), "Please enter a name.");
  EXPECT_DOUBLE_EQ(d.Width(), 10320);
  EXPECT_DOUBLE_EQ(d.Height(), 6060);
  const ui::TwRect desk = frame.screenTw();
  // The tolerance is one pixel, 15 twips, for rounding when the window is centred.
  EXPECT_NEAR(d.Left(), desk.left + (desk.width - 10320) / 2, 15);
  EXPECT_NEAR(d.Top(), desk.top + (desk.height - 6060) / 2, 15);
  EXPECT_EQ(ui::backColor(&d), 0x0000C0u);
  EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(d.control("Command52"), nullptr);  // one field: no ENTER key
  const ui::TwRect name = ui::geometryTw(d.Text1);
  EXPECT_DOUBLE_EQ(name.left, 803);
  EXPECT_DOUBLE_EQ(name.width, 8715);
  EXPECT_DOUBLE_EQ(ui::geometryTw(d.Command54).left, 8400);
  EXPECT_DOUBLE_EQ(ui::geometryTw(d.Command51).left, 6420);
  // The height when no TouchKeyboard options are given; the label designer asks for 495.
  EXPECT_DOUBLE_EQ(ui::geometryTw(d.keyboard().key("Command38")).height, 375);
  pusher.fileName = "";
  d.Hide();
  pusher.fileName = "/home/op/C/Cutlists/DOORS.csv";
  // Showing again reloads the name, so the picture has the DOORS path in the field.
  d.Show();
  press(&d, {"Command27", "Command28"});
  std::cout << tsst::test::screenshot(&d, "tsst_frmKeyboard.png") << "\n";
  ui::setTwipsPerPixel(0);
}

}  // namespace
}  // namespace tsst::keyboards
