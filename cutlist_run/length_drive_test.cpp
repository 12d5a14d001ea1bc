// A bar length from the keypad and from the scanner, end to end: the drive simulator on a
// pseudo-terminal, the run screen shown in its frame, the length typed key by key or scanned,
// and the stop moving to the first part that fits. Screenshots of the keypad and of the
// no-fit notice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "config/screen_names.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_main_cq.h"
#include "cutlist_run/frm_manual_length.h"
#include "cutlist_run/frm_no_fit.h"
#include "shell/parent_form.h"
#include "tests/support/drive_pty_fixture.h"
#include "tests/support/run_screen.h"
#include "tests/support/ui_test.h"

namespace tsst::cutlist_run {
namespace {

// Fixture for the drive tests. SetUp puts the settings in a known state and starts the drive on
// the pseudo-terminal. A test then calls openRedOak() and checks both what the simulator received
// and where its position ends.
class LengthDriveTest : public test::DrivePtyTest {
 protected:
  void SetUp() override {
    DrivePtyTest::SetUp();
    test::PrepareRunList(services().folders, settings());
    // The same S converts inches in counts() below, so the expected targets agree with the drive's
    // only while both use it.
    services().units.useForTests(S, S);
    settings().setLoLimit(0, 0);
    settings().setDemoMode(false);
    settings().setOptMode(0);
    settings().setOptOnScan(false);
    // Differs from the 33 typed in the first test, so finding "33" there shows that ENTER stored
    // it.
    settings().setLastLengthEntered("38");
    settings().setScanNum(64);
    settings().setScanDist(64);
    settings().setScanNum2(325);
    settings().setScanDist2(325);
    // Comes after the four scanner values because the line is computed from them. Both points, 64
    // to 64 and 325 to 325, have the reading equal to the distance, so a scan of 12 means 12
    // inches.
    settings().ComputeScannerLine();
    ApisOf(*station).offsets.wire(offset);
    station->parentForm().resize(1024, 768);
    station->parentForm().show();
    driveOnPty();
  }

  frmMainCQ& screen() { return *station->screens().get<frmMainCQ>(screen::frmMainCQ); }
  CutListRun& cutRun() { return screen().run(); }
  frmManualLength& keypad() { return *station->screens().get<frmManualLength>(screen::frmManualLength); }
  // The first target line the simulator received after the first `before` lines.
  std::string targetAfter(size_t before) {
    // Polls in steps of 10 up to 3000, letting the station run between looks. Starting at `before`
    // keeps an earlier move's target from being taken for the new one, and a timeout gives "none",
    // which matches no expected number.
    for (int t = 0; t < 3000; t += 10) {
      const auto& lines = sim->receivedLines();
      for (size_t i = before; i < lines.size(); ++i)
        if (lines[i].rfind("v1=", 0) == 0) return lines[i].substr(3);
      run(10);
    }
    return "none";
  }
  // A length in inches as the drive's whole counts.
  static double counts(double inches) { return std::floor(inches * S + 0.5); }
  // Exact comparison of doubles works here because counts() yields whole numbers. On a timeout it
  // just returns, so callers check the position again afterwards.
  void waitForStop(double target) {
    for (int t = 0; t < 8000 && sim->position() != target; t += 10) run(10);
  }
  // A failed ASSERT in here leaves only this helper, and the calling test continues with its next
  // line.
  void openRedOak() {
    cutRun().DisplayForm();
    // The file choice is set up before the click because the click's handling asks for it.
    files.choose("C:\\Cutlists\\WoodExampleList.tdb");
    test::click(&screen(), "cmdOpen");
    ASSERT_TRUE(cutRun().state().ListIsOpen);
    // The grouping is chosen by the direct FillTheGrid3 call below, so its screen is put away
    // first.
    station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
    cutRun().FillTheGrid3(4);  // RED OAK 4/4: 34.5, 30.25, 11.5
    screen().placeInFrame(ui::pxToTwips(station->parentForm().width()),
                       ui::pxToTwips(station->parentForm().height()) - 300);
  }

  test::FixedOffset offset;
};

TEST_F(LengthDriveTest, ATypedAndAScannedLengthMoveTheStopToTheFirstPartThatFits) {
  openRedOak();
  // 33 on the keypad: 34.5 does not fit, 30.25 does.
  size_t before = sim->receivedLines().size();
  // Queued before the click on cmdNewEnterLength, because the keypad is worked while that click is
  // still being handled. The lambda runs once the handling processes events, and the row is
  // already selected when the click returns.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [this] {
        frmManualLength& k = keypad();
        // The first 3 replaces the pre-filled text and the second is added to it, giving 33.
        test::click(&k, ui::arrayName("cmdNumber", 3));
        test::click(&k, ui::arrayName("cmdNumber", 3));
        QApplication::processEvents();
        for (bool english : {true, false}) {
          english ? apis().shell->SetEnglish() : apis().shell->SetSpanish();
          QApplication::processEvents();
          std::cout << test::screenshot(&k, std::string("length_keypad_") + (english ? "en" : "es") + ".png")
                    << "\n";
        }
        apis().shell->SetEnglish();
        test::click(&k, "cmdEnter");
      },
      Qt::QueuedConnection);
  test::click(&screen(), "cmdNewEnterLength");
  // Row 3 holds 30.25 and row 4 holds 11.5, so the search passed over 34.5 and stopped at the
  // first length not above 33.
  EXPECT_EQ(cutRun().state().SelectedRow, 3);
  EXPECT_EQ(settings().LastLengthEntered(), "33");
  EXPECT_EQ(targetAfter(before), std::to_string(static_cast<long>(counts(30.25))));
  waitForStop(counts(30.25));
  EXPECT_EQ(sim->position(), counts(30.25));

  // A scan of 12 (the delivered calibration reads it as 12 inches): 11.5 fits.
  run(1000);
  // Counted afresh so that targetAfter() can't find the 30.25 target again.
  before = sim->receivedLines().size();
  QApplication::setActiveWindow(&station->parentForm());
  QWidget* focus = QApplication::focusWidget();
  // The scanner types like a keyboard, so the keys go to the focused widget if it lies inside the
  // run screen, otherwise to the screen itself.
  QWidget* target = focus && screen().isAncestorOf(focus) ? focus : &screen();
  QTest::keyClicks(target, "12");
  // Return ends the scan: the digits are only gathered until it arrives.
  QTest::keyClick(target, Qt::Key_Return);
  EXPECT_EQ(cutRun().state().SelectedRow, 4);
  EXPECT_EQ(targetAfter(before), std::to_string(static_cast<long>(counts(11.5))));
  waitForStop(counts(11.5));
  EXPECT_EQ(sim->position(), counts(11.5));
  // A scan leaves the stored length alone; it still holds the 33 from the keypad.
  EXPECT_EQ(settings().LastLengthEntered(), "33");
}

// UNLOAD and Move to Low Limit as the drive receives them.
TEST_F(LengthDriveTest, UnloadAndMoveToLowLimitReachTheDrive) {
  settings().setUnloadDistance(3);
  // Replaces the 0 from SetUp before the list is opened, so the move to the low limit has a target
  // of its own, 2 inches.
  settings().setLoLimit(0, 2);
  openRedOak();
  size_t before = sim->receivedLines().size();
  test::click(&screen(), "cmdUnload");
  run(200);
  const auto& lines = sim->receivedLines();
  // UNLOAD sends its distance as an "A5=" line, not as a "v1=" target, so targetAfter() can't be
  // used. The search skips the lines received before the click.
  EXPECT_NE(std::find(lines.begin() + static_cast<long>(before), lines.end(),
                      "A5=" + std::to_string(static_cast<long>(counts(3)))),
            lines.end());
  before = sim->receivedLines().size();
  test::click(&screen(), "cmdPushout");
  EXPECT_EQ(targetAfter(before), std::to_string(static_cast<long>(counts(2))));
  waitForStop(counts(2));
  EXPECT_EQ(sim->position(), counts(2));
}

// A bar of 5 is shorter than the shortest part, 11.5, so no row fits and the notice comes up.
TEST_F(LengthDriveTest, ScreenshotOfTheNoFitNotice) {
  settings().setOptOnScan(true);
  openRedOak();
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [this] {
        frmManualLength& k = keypad();
        test::click(&k, ui::arrayName("cmdNumber", 5));
        test::click(&k, "cmdEnter");
      },
      Qt::QueuedConnection);
  test::click(&screen(), "cmdNewEnterLength");
  auto& notice = *station->screens().get<frmNoFit>(screen::frmNoFit);
  // The notice is still open after the click has returned, so it can be captured and closed from
  // here without a queued call.
  ASSERT_TRUE(notice.Visible());
  for (bool english : {true, false}) {
    english ? apis().shell->SetEnglish() : apis().shell->SetSpanish();
    QApplication::processEvents();
    std::cout << test::screenshot(&notice, std::string("length_no_fit_") + (english ? "en" : "es") + ".png")
              << "\n";
  }
  // The loop above ends on Spanish, so this picture is taken with that language set.
  std::cout << test::screenshot(&station->parentForm(), "length_run_screen.png") << "\n";
  test::click(&notice, "cmdOK");
  EXPECT_FALSE(notice.Visible());
}

}  // namespace
}  // namespace tsst::cutlist_run
