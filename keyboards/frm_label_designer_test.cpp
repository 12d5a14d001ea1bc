// "Label Designer": the four label texts of a pusher cut row.
#include "keyboards/frm_label_designer.h"

#include <QApplication>
#include <QTest>

#include "platform/ui/controls.h"
#include "tests/support/keyboards_fixture.h"
#include "tests/support/recording_apis.h"

namespace tsst::keyboards {
namespace {

// Display returns with the dialog on screen and nothing waits for an answer, so the tests press
// keys straight after setLabel. The pusher double holds labels and lengths by row; tests fill them
// first and read them back afterwards.
class LabelDesignerTest : public test::KeyboardDialogTest {
 protected:
  // The row's "Set Label" button: the row becomes PusherActiveField, then Display.
  void setLabel(int row) {
    pusher.activeField = static_cast<int16_t>(row);
    dialog.Display();
  }
  // Copies the four texts in index order, so one comparison checks both their content and their
  // places.
  std::vector<QString> fields() const {
    std::vector<QString> t;
    for (QLineEdit* f : dialog.Text1) t.push_back(f->text());
    return t;
  }
  frmLabelDesigner dialog{frame, pusherSlot};
};

TEST_F(LabelDesignerTest, TypesFourTextsWithEnterAndStoresThemIntoTheRow) {
  // Different texts in the first and last places would reveal swapped or shifted fields.
  pusher.labels[5] = {"OLD1", "", "", "OLD4"};
  setLabel(5);
  ASSERT_TRUE(dialog.Visible());
  EXPECT_EQ(fields(), (std::vector<QString>{"OLD1", "", "", "OLD4"}));
  EXPECT_EQ(QApplication::focusWidget(), dialog.Text1[0]);
  // The caret starts behind "OLD1", so typing without CLEAR would append to it.
  EXPECT_EQ(dialog.Text1[0]->cursorPosition(), 4);

  // CLEAR removes "OLD1"; the shift then applies to the d alone, giving "Door".
  press(&dialog, {"Command53", "Command27", "Command17", "Command9", "Command9", "Command4"});
  press(&dialog, {"Command52"});                                        // ENTER: label 2
  // CAPS raises the letter but leaves the digit key at 1, so label 2 reads "A1".
  press(&dialog, {"Command14", "Command15", "Command39", "Command14"});  // CAPS A 1 CAPS
  // SHIFT, then ENTER: the shift waits for the next key, now in label 3.
  press(&dialog, {"Command27", "Command52", "Command40", "Command12"});
  // Label 4 goes from "OLD4" to "OLD4 n" and back to "OLD4 ". The trailing space must survive into
  // the stored row, as nothing trims the texts.
  press(&dialog, {"Command52", "Command38", "Command33", "Command26"});  // label 4: " n" then BS
  // The fourth ENTER wraps from field 3 to field 0.
  press(&dialog, {"Command52"});                                        // ENTER: label 1 again
  EXPECT_EQ(dialog.keyboard().state().FieldNum, 0);
  EXPECT_EQ(QApplication::focusWidget(), dialog.Text1[0]);
  EXPECT_EQ(dialog.Text1[0]->cursorPosition(), 4);
  EXPECT_EQ(fields(), (std::vector<QString>{"Door", "A1", "@]", "OLD4 "}));

  // Cleared here so that the log holds just what Done does.
  pusher.log.clear();
  tsst::test::click(&dialog, "Command54");
  EXPECT_EQ(pusher.labels[5], (PusherCutLabels{"Door", "A1", "@]", "OLD4 "}));
  // The texts are stored and the bar marked unsaved before Display brings the auto-pusher screen
  // back.
  EXPECT_EQ(pusher.log,
            (std::vector<std::string>{"SetCutLabels 5", "MarkBarUnsaved", "SetPusherActiveField 100",
                                      "FocusAddCut", "Display"}));
  EXPECT_EQ(pusher.activeFieldAtDisplay, 100);
  EXPECT_EQ(pusher.activeField, 102);
  EXPECT_FALSE(dialog.Visible());
  // The other rows started empty, so any text found there was written to the wrong row.
  for (int row = 0; row < AutoPusherApi::kLabelRows; ++row) {
    if (row == 5) continue;
    EXPECT_EQ(pusher.labels[row], PusherCutLabels{}) << row;
  }
}

// Done does not compare old and new texts: it stores the four blanks and marks the bar unsaved all
// the same.
TEST_F(LabelDesignerTest, DoneWithNoChangeStillEnablesSave) {
  setLabel(0);
  EXPECT_EQ(fields(), (std::vector<QString>{"", "", "", ""}));
  tsst::test::click(&dialog, "Command54");
  EXPECT_EQ(pusher.labels[0], PusherCutLabels{});
  EXPECT_TRUE(pusher.saveEnabled);
}

TEST_F(LabelDesignerTest, CancelAndTheCloseBoxStoreNothing) {
  struct Way {
    const char* what;
    std::function<void()> act;
  };
  const std::vector<Way> ways = {
      {"Cancel", [&] { tsst::test::click(&dialog, "Command51"); }},
      {"close box", [&] { dialog.close(); }},
      {"Esc", [&] { QTest::keyClick(dialog.Text1[0], Qt::Key_Escape); }},
  };
  for (const Way& w : ways) {
    // Set again in each pass, so that one way of cancelling cannot spoil the check of the next.
    pusher.labels[2] = {"KEEP", "", "", ""};
    pusher.log.clear();
    setLabel(2);
    // Types an x into label 1 and another into label 2, so two fields differ from the stored row
    // when the dialog is cancelled.
    press(&dialog, {"Command29", "Command52", "Command29"});
    w.act();
    EXPECT_FALSE(dialog.Visible()) << w.what;
    EXPECT_EQ(pusher.labels[2], (PusherCutLabels{"KEEP", "", "", ""})) << w.what;
    // Cancel just hides the dialog: unlike Done, it does not move on to the add-cut box.
    EXPECT_EQ(pusher.activeField, 2) << w.what;
    // Cleared before setLabel, so this also shows that opening the dialog writes nothing to the
    // pusher.
    EXPECT_TRUE(pusher.log.empty()) << w.what;
    EXPECT_FALSE(pusher.saveEnabled) << w.what;
    // "Set Label" on the same row shows what is stored, not what was typed.
    setLabel(2);
    EXPECT_EQ(fields(), (std::vector<QString>{"KEEP", "", "", ""})) << w.what;
    // Hides the dialog again, so the next pass starts from a closed one.
    dialog.Command51_Click();
  }
}

TEST_F(LabelDesignerTest, ThePhysicalEnterKeyIsDoneNotTheOnScreenEnter) {
  setLabel(9);
  // A barcode scanner types into label 1 and ends with Enter.
  QTest::keyClicks(dialog.Text1[0], "PO-4411");
  // The physical key runs the default action, Command54_Click. Had it acted like the on-screen
  // ENTER, the dialog would still be open with label 2 active and nothing stored.
  QTest::keyClick(dialog.Text1[0], Qt::Key_Return);
  EXPECT_FALSE(dialog.Visible());
  EXPECT_EQ(pusher.labels[9], (PusherCutLabels{"PO-4411", "", "", ""}));
}

TEST_F(LabelDesignerTest, InsertLengthAppendsTheRowsFormattedLength) {
  pusher.lengths[4] = "12.5";
  // A decoy: "99.000" in the label would mean that the wrong row was read.
  pusher.lengths[6] = "99";
  setLabel(4);
  press(&dialog, {"Command52", "Command28", "Command38"});  // label 2: "z "
  tsst::test::click(&dialog, "Command57");
  // "12.5" passes through the format "###0.000" and becomes "12.500", appended after the "z "
  // already typed.
  EXPECT_EQ(dialog.Text1[1]->text(), "z Length = 12.500");
  // The caret is at 17, behind the inserted text, so typing goes on from there.
  EXPECT_EQ(dialog.Text1[1]->cursorPosition(), dialog.Text1[1]->text().size());
  EXPECT_EQ(QApplication::focusWidget(), dialog.Text1[1]);
  // It leaves a pending shift alone.
  press(&dialog, {"Command27", "Command57", "Command15"});
  // The second insertion lands between the SHIFT and the a, yet the a still comes out as a
  // capital.
  EXPECT_EQ(dialog.Text1[1]->text(), "z Length = 12.500Length = 12.500A");
}

TEST_F(LabelDesignerTest, TheDialogKeepsTheRowItWasOpenedFor) {
  // The two lengths differ, so the inserted text tells which row it came from: 20.250 for row 3,
  // 30.000 for row 8.
  pusher.lengths[3] = "20.25";
  pusher.lengths[8] = "30";
  setLabel(3);
  press(&dialog, {"Command22"});  // k
  // Meanwhile the operator taps another cut row's length box on the pusher screen, then the
  // add-cut box: each moves PusherActiveField.
  pusher.activeField = 8;
  tsst::test::click(&dialog, "Command57");
  EXPECT_EQ(dialog.Text1[0]->text(), "kLength = 20.250");
  // This value is no cut row at all; a lookup by the current field would have no length to insert.
  pusher.activeField = AutoPusherApi::kAddCutField;
  tsst::test::click(&dialog, "Command57");
  EXPECT_EQ(dialog.Text1[0]->text(), "kLength = 20.250Length = 20.250");
  tsst::test::click(&dialog, "Command54");
  // Done also uses the kept row, though the pusher's active field now points at the add-cut box.
  EXPECT_EQ(pusher.labels[3][0], "kLength = 20.250Length = 20.250");
  EXPECT_EQ(pusher.labels[8], PusherCutLabels{});
}

TEST_F(LabelDesignerTest, SetLabelOfAnotherRowWhileShownReloadsAndResets) {
  pusher.labels[1] = {"R1", "", "", ""};
  pusher.labels[7] = {"R7a", "R7b", "R7c", "R7d"};
  setLabel(1);
  // The shift stays pending through both ENTERs and meets CAPS at the letter key; together they
  // still give a capital Q, in label 3.
  press(&dialog, {"Command14", "Command27", "Command52", "Command52", "Command1"});
  EXPECT_EQ(dialog.Text1[2]->text(), "Q");
  // Called with the dialog still open: Display replaces the row, the texts and the keyboard state
  // without a Hide in between.
  setLabel(7);
  EXPECT_EQ(fields(), (std::vector<QString>{"R7a", "R7b", "R7c", "R7d"}));
  EXPECT_EQ(dialog.keyboard().state().FieldNum, 0);
  EXPECT_EQ(dialog.keyboard().state().CAPS, 0);
  EXPECT_EQ(dialog.keyboard().state().SHFT, 0);
  tsst::test::click(&dialog, "Command54");
  EXPECT_EQ(pusher.labels[7], (PusherCutLabels{"R7a", "R7b", "R7c", "R7d"}));
  // The Q typed for row 1 was dropped by the reload, and Done wrote to row 7.
  EXPECT_EQ(pusher.labels[1], (PusherCutLabels{"R1", "", "", ""}));
}

// Here the keyboard is reset in Display and not on activation, so typing can go on after a look at
// another window. The file-name dialog does the opposite and starts afresh.
TEST_F(LabelDesignerTest, SwitchingWindowsKeepsCapsShiftAndTheActiveField) {
  setLabel(0);
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  // The shift is carried over the ENTER and spent on the Q, while CAPS stays on.
  press(&dialog, {"Command14", "Command27", "Command52", "Command1"});
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_EQ(dialog.keyboard().state().FieldNum, 1);
  EXPECT_EQ(dialog.keyboard().state().CAPS, 1);
  EXPECT_EQ(dialog.Text1[1]->text(), "Q");
}

TEST_F(LabelDesignerTest, DisplayForABoxThatIsNoCutRowOpensNothing) {
  // 42 is the first number past the last cut row, 41, and -1 lies just below the first; 100 is the
  // add-cut box and 102 the field left after the pusher's Display. LabelRow::open refuses all
  // four, so Display returns before it loads any text.
  for (int field : {42, 100, 102, -1}) {
    pusher.activeField = static_cast<int16_t>(field);
    dialog.Display();
    EXPECT_FALSE(dialog.Visible()) << field;
  }
}

TEST_F(LabelDesignerTest, WorksAgainstTheStandInBeforeThePusherIsBuilt) {
  tsst::test::RecordingAutoPusher standIn;
  std::vector<std::string> calls;
  // Attached before the dialog is used, so the list starts with the first call Display makes.
  standIn.setRecorder([&](const std::string& c) { calls.push_back(c); });
  Slot<AutoPusherApi> slot{standIn};
  frmLabelDesigner d(frame, slot);
  d.Display();
  ASSERT_TRUE(d.Visible());
  press(&d, {"Command57"});
  EXPECT_EQ(d.Text1[0]->text(), "Length = ");
  d.Command54_Click();
  // The active field is read once, on opening; the insertion and Done go by the kept row. A
  // further call to the pusher, or a changed order, fails here.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "AutoPusher.PusherActiveField", "AutoPusher.CutLabels",
                       "AutoPusher.CutLength", "AutoPusher.SetCutLabels",
                       "AutoPusher.MarkBarUnsaved", "AutoPusher.SetPusherActiveField",
                       "AutoPusher.FocusAddCut", "AutoPusher.Display"}));
}

TEST_F(LabelDesignerTest, WindowAndLayout) {
  // The scale must be set before the constructor turns its twips into pixels.
  ui::setTwipsPerPixel(15);
  frmLabelDesigner d(frame, pusherSlot);
  EXPECT_TRUE(d.isWindow());
  EXPECT_EQ(d.windowTitle(), "Label Designer");
  EXPECT_DOUBLE_EQ(d.Width(), 10320);
  EXPECT_DOUBLE_EQ(d.Height(), 6060);
  EXPECT_EQ(ui::backColor(&d), 0x0000C0u);
  EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  // The constructor sets its own window flags, so the TopMost kind does not keep this window above
  // others.
  EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  const std::vector<std::pair<double, double>> places = {
      {3653, 300}, {5273, 300}, {3653, 900}, {5273, 900}};
  // Fields 0 and 1 form the upper line, 2 and 3 the lower. A field ends at 3653 + 1395 = 5048,
  // which leaves a gap of 225 before the next at 5273.
  for (int k = 0; k < 4; ++k) {
    const ui::TwRect r = ui::geometryTw(d.Text1[k]);
    EXPECT_DOUBLE_EQ(r.left, places[k].first) << k;
    EXPECT_DOUBLE_EQ(r.top, places[k].second) << k;
    EXPECT_DOUBLE_EQ(r.width, 1395) << k;
    EXPECT_DOUBLE_EQ(r.height, 435) << k;
  }
  EXPECT_EQ(d.Command57->text(), "<-- Insert Length");
  EXPECT_DOUBLE_EQ(ui::geometryTw(d.Command57).left, 7440);
  EXPECT_DOUBLE_EQ(ui::geometryTw(d.Command51).left, 6480);
  EXPECT_DOUBLE_EQ(ui::geometryTw(d.keyboard().key("Command38")).height, 495);
  ASSERT_NE(d.keyboard().key("Command52"), nullptr);
  pusher.labels[12] = {"PO 4411", "Walnut", "Length = 36.500", ""};
  pusher.activeField = 12;
  d.Display();
  // Three ENTERs reach the empty fourth label and the shifted c fills it, so the picture shows
  // text in all four.
  press(&d, {"Command52", "Command52", "Command52", "Command27", "Command30"});
  std::cout << tsst::test::screenshot(&d, "tsst_frmLabelDesigner.png") << "\n";
  ui::setTwipsPerPixel(0);
}

}  // namespace
}  // namespace tsst::keyboards
