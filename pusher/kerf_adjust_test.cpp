// The run-time kerf adjustment screen driven as an operator would, on a station whose drive
// simulator runs on a pseudo-terminal (virtual clock): opened from the run screen at a part
// end and from RUN PAUSED, the keypad, Compute, Update Kerf saving the kerf in inches and the
// kerf labels following, the stops ahead moved, and the paths that change nothing.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <iostream>
#include <string>
#include <vector>

#include "config/messages.h"
#include "config/screen_names.h"
#include "config/units.h"
#include "platform/fs/paths.h"
#include "platform/ui/twips.h"
#include "pusher/frm_cq_auto_run_dialogs.h"
#include "pusher/frm_cq_run_time_kerf_adjust.h"
#include "pusher/frm_pusher_board_run.h"
#include "tests/support/drive_speed.h"
#include "tests/support/pusher_dialog_fixture.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst::test {
namespace {

std::string text(const QLabel* l) { return l->text().toStdString(); }
std::string text(const QLineEdit* e) { return e->text().toStdString(); }

class KerfAdjustTest : public PusherDialogTest<NotingRunScreen> {
 protected:
  void SetUp() override {
    PusherDialogTest::SetUp();
    settings().setSawKerf(0, 0.125);
    settings().setEnableOTFKerfAdjustment(true);
    settings().setIOOption(0);  // the drive's start-up reported its own
  }
  frmCQRunTimeKerfAdjust& kerf() {
    return *station->screens().get<frmCQRunTimeKerfAdjust>(screen::frmCQRunTimeKerfAdjust);
  }
  std::string label(const char* screen, const char* control) {
    return ui::caption(station->screens().at(screen).control(control)).toStdString();
  }
  // The manual run stepped until it rests at a reached part end; the stop's number.
  int restAtAPartEnd() {
    for (int guard = 0; guard < 20; ++guard) {
      run().DoNextSawAction();
      cSawBoard& plan = *mode().CurrentSawBoard;
      const int i = plan.CurrPos();
      if (!clock.pumpUntil([&] { return plan.Item(i).MoveCompleted; }, 60000)) return 0;
      if (plan.Item(i).EndOfPart) return i;
    }
    return 0;
  }
  std::vector<double> positions() {
    std::vector<double> out;
    const cSawBoard& plan = *mode().CurrentSawBoard;
    for (int i = 1; i <= plan.NumPositions(); ++i) out.push_back(plan.Item(i).Position);
    return out;
  }
  // Types on the screen's keypad into the box last clicked.
  void type(const std::string& keys) {
    for (char c : keys) {
      if (c == '.') click(&kerf(), "cmdDecimal");
      else if (c == '<') click(&kerf(), "cmdBackSpace");
      else click(&kerf(), QString("cmdNumber_%1").arg(c));
    }
  }
  void choose(QLineEdit* box) { QTest::mouseClick(box, Qt::LeftButton); }
  // The queued message on show, answered with its OK ("" when none shows).
  std::string message() {
    frmErrorMessageQue& box = station->notices().queueWindow();
    if (!box.Visible()) return "";
    const std::string shown = box.Label1->text().toStdString();
    click(&box, "cmdOK");
    return shown;
  }
  std::string configIniKerf() {
    const std::string ini = readText(*fs::mapPath(services().folders.ConfigIniPath()));
    const std::size_t at = ini.find("SawKerf=");
    return at == std::string::npos ? "" : ini.substr(at + 8, ini.find_first_of("\r\n", at) - at - 8);
  }
};

// The adjustment in a run at either speed of the drive (a fast one is at each stop before the
// step's send returns).
class KerfAdjustRoadTest : public KerfAdjustTest, public ::testing::WithParamInterface<DriveSpeed> {
 protected:
  void SetUp() override {
    fastDrive = GetParam() == DriveSpeed::Fast;
    KerfAdjustTest::SetUp();
  }
};
TSST_AT_BOTH_DRIVE_SPEEDS(KerfAdjustRoadTest);

TEST_P(KerfAdjustRoadTest, AMeasuredPartCorrectsTheKerfAndMovesTheStopsAhead) {
  loadedBoard(false);
  const int i = restAtAPartEnd();
  ASSERT_GT(i, 0);
  hideRedBox();
  const std::vector<double> before = positions();

  // The run screen's Adjust Kerf, offered once the stop is reached.
  auto& runScreen = *station->screens().get<frmPusherBoardRun>(screen::frmPusherBoardRun);
  runScreen.Display(false, false);
  runScreen.SetMoveButton(true, 1);
  click(&runScreen, "cmdAdjustKerf");
  frmCQRunTimeKerfAdjust& k = kerf();
  ASSERT_TRUE(k.Visible());
  EXPECT_EQ(k.OpenedFrom, 0);
  EXPECT_TRUE(k.fraCutLastPart->isVisibleTo(&k));
  EXPECT_EQ(text(k.lblCutAtEndOfPart),
            "The current position is the end of a part. The Target Part Length assumes you have "
            "cut this part (cut at the current position) and are using it as the Last Part "
            "Completed. Click Cancel if you need to cut the part at the current position.");
  EXPECT_EQ(text(k.lblCurrentKerfValue), "0.125");
  EXPECT_EQ(text(k.lblPartLengthValue), "10");

  // The keypad types only into a chosen box, always at its end.
  type("9");
  EXPECT_EQ(text(k.txtMeasuredPartLength), "");
  EXPECT_EQ(text(k.txtNewKerf), "");
  choose(k.txtMeasuredPartLength);
  click(&k, "cmdBackSpace");  // nothing to remove
  k.txtMeasuredPartLength->setCursorPosition(0);
  type("9.9817<<");
  EXPECT_EQ(text(k.txtMeasuredPartLength), "9.98");
  click(&k, "cmdCompute");
  EXPECT_EQ(text(k.lblKerfAdjustmentValue), "0.02");
  EXPECT_EQ(text(k.txtNewKerf), "0.145");
  std::cout << screenshot(&k, "tsst_pusher_kerf_adjust.png") << "\n";

  // Update Kerf: the kerf saved in inches, the labels following, each part end of the stretch
  // ahead moved by its count of 0.02.
  click(&k, "cmdUpdateKerf");
  EXPECT_FALSE(k.Visible());
  EXPECT_DOUBLE_EQ(settings().SawKerf(0), 0.145);
  EXPECT_EQ(configIniKerf(), " .145");
  EXPECT_EQ(label(screen::frmMain, "Label5"), "0.145");
  EXPECT_EQ(label(screen::frmWorkOrder, "lblKerf"), "0.145");
  EXPECT_EQ(label(screen::frmSetup, "lblKerf"), "Saw Kerf: 0.145");
  ui::Screen& setup = station->screens().at(screen::frmSetup);
  ApisOf(*station).shell->DisplayScreen(screen::frmSetup);
  EXPECT_TRUE(setup.control("lblKerf")->isVisibleTo(&setup));
  std::cout << screenshot(&setup, "tsst_setup_kerf_english.png") << "\n";
  const cSawBoard& plan = *mode().CurrentSawBoard;
  int ends = 0;
  for (int s = 1; s <= plan.NumPositions(); ++s) {
    SCOPED_TRACE(s);
    const cSawAction& a = plan.Item(s);
    if (s > i && a.EndOfPart) ++ends;
    EXPECT_NEAR(a.Position, before[s - 1] + 0.02 * ends, 1e-9);
    if (s > i) {
      EXPECT_NEAR(a.TSPosition, plan.TotalBoardLength - a.Position, 1e-9);
    }
  }
  EXPECT_GT(ends, 0);
  EXPECT_EQ(plan.CurrPos(), i);  // the run itself goes on from where it was
  ApisOf(*station).shell->SetSpanish();
  EXPECT_EQ(label(screen::frmSetup, "lblKerf"), "Descarga: 0.145");
  EXPECT_EQ(label(screen::frmMain, "Label5"), "0.145");
  std::cout << screenshot(&setup, "tsst_setup_kerf_spanish.png") << "\n";
  setup.Hide();
  runScreen.Hide();
}

TEST_F(KerfAdjustTest, WithNoTargetANewKerfIsTypedDirectlyInMillimetres) {
  // Millimetres, as the drive's start-up computes them again.
  settings().setMetricUnits("1");
  settings().setDriveScale(0, 3466);
  SetUnitsFactor(settings(), services().units);
  ApisOf(*station).shell->RefreshPositionDisplays();
  run().ShowRunTimeKerfAdjust(0);
  frmCQRunTimeKerfAdjust& k = kerf();
  ASSERT_TRUE(k.Visible());
  EXPECT_FALSE(k.fraCutLastPart->isVisibleTo(&k));
  EXPECT_EQ(ui::geometryTw(k.fraKerfAdjust).top, ui::geometryTw(k.fraCutLastPart).top);
  EXPECT_EQ(text(k.lblCurrentKerfValue), "3.175");
  EXPECT_EQ(text(k.lblPartLengthValue), "NONE");
  click(&k, "cmdCompute");
  EXPECT_EQ(message(),
            "There is no Target Part Length. Computations can not be done.\r\nYou have the "
            "option to enter a New Kerf value directly.");
  click(&k, "cmdUpdateKerf");  // no kerf entered
  EXPECT_EQ(message(), "You must enter a value for New Kerf.");
  EXPECT_TRUE(k.Visible());
  choose(k.txtNewKerf);
  type("3.683");
  click(&k, "cmdUpdateKerf");
  EXPECT_FALSE(k.Visible());
  EXPECT_NEAR(settings().SawKerf(0), 0.145, 1e-12);
  EXPECT_EQ(configIniKerf(), " .145");
  EXPECT_EQ(label(screen::frmMain, "Label5"), "3.683");
  EXPECT_EQ(label(screen::frmSetup, "lblKerf"), "Saw Kerf: 3.683");
  // Every opening starts afresh.
  run().ShowRunTimeKerfAdjust(0);
  EXPECT_EQ(text(k.txtNewKerf), "");
  EXPECT_EQ(k.ActiveBox, 0);
  EXPECT_EQ(text(k.lblCurrentKerfValue), "3.683");
}

TEST_P(KerfAdjustRoadTest, FromRunPausedASmallChangeIsOnlySavedAndALargeOneDropsAPart) {
  add(7, 1);  // three parts: two lie ahead of the first part end
  loadedBoard(false);
  const int i = restAtAPartEnd();
  ASSERT_GT(i, 0);
  hideRedBox();
  // The run as an auto run held at that part end.
  mode().PusherAutoRunMode = true;
  mode().AutoRunStarted = true;
  run().PauseAutoRun();
  auto& paused = *station->screens().get<frmCQAutoRunPaused>(screen::frmCQAutoRunPaused);
  ASSERT_TRUE(paused.cmdKerfAdjust->isVisibleTo(&paused));
  ASSERT_TRUE(clock.pumpUntil([&] { return paused.cmdKerfAdjust->isEnabled(); }, 60000));
  std::cout << screenshot(&paused, "tsst_pusher_run_paused_kerf.png") << "\n";
  click(&paused, "cmdKerfAdjust");
  frmCQRunTimeKerfAdjust& k = kerf();
  ASSERT_TRUE(k.Visible());
  EXPECT_TRUE(paused.Visible());
  EXPECT_EQ(k.OpenedFrom, 1);
  EXPECT_FALSE(k.fraCutLastPart->isVisibleTo(&k));  // never from RUN PAUSED
  std::cout << screenshot(&k, "tsst_pusher_kerf_adjust_from_paused.png") << "\n";
  const std::vector<double> before = positions();

  // CANCEL: nothing saved, nothing moved.
  choose(k.txtNewKerf);
  type("1");
  click(&k, "cmdCancel");
  EXPECT_FALSE(k.Visible());
  EXPECT_DOUBLE_EQ(settings().SawKerf(0), 0.125);
  EXPECT_EQ(positions(), before);

  // A change of a ten-thousandth: saved, the plan left alone.
  click(&paused, "cmdKerfAdjust");
  choose(k.txtNewKerf);
  type(".1251");
  click(&k, "cmdUpdateKerf");
  EXPECT_DOUBLE_EQ(settings().SawKerf(0), 0.1251);
  EXPECT_EQ(configIniKerf(), " .1251");
  EXPECT_EQ(positions(), before);

  // A kerf so large that the last part no longer fits on the board.
  click(&paused, "cmdKerfAdjust");
  choose(k.txtNewKerf);
  type("20");
  click(&k, "cmdUpdateKerf");
  EXPECT_LT(mode().CurrentSawBoard->NumPositions(), static_cast<int>(before.size()));
  EXPECT_EQ(message(),
            "The change in the Kerf means the last part no longer fits on this run and has been "
            "removed from this run.");
  // The run stays held in its dialog.
  EXPECT_TRUE(mode().AutoRunPaused);
  EXPECT_TRUE(paused.Visible());
}

}  // namespace
}  // namespace tsst::test
