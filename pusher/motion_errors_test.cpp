// The drive's alarms during a pusher run on a station: the drive simulator on a pseudo-terminal
// injects the stall, lock-out and tool-safe reports, the operator answers the run's dialogs by
// their buttons, and what the run does not take reaches the drive link's own handling.
#include <QLabel>
#include <QPushButton>
#include <iostream>
#include <string>
#include <vector>

#include "config/screen_names.h"
#include "pusher/frm_cq_motion_dialogs.h"
#include "tests/support/drive_speed.h"
#include "tests/support/pusher_dialog_fixture.h"
#include "tests/support/ui_test.h"

namespace tsst::test {
namespace {

using Lines = std::vector<std::string>;

class MotionErrorTest : public PusherDialogTest<NotingRunScreen> {
 protected:
  frmCQMotionError& stallDialog() {
    return *station->screens().get<frmCQMotionError>(screen::frmCQMotionError);
  }
  frmCQMotionLockOut& lockOutDialog() {
    return *station->screens().get<frmCQMotionLockOut>(screen::frmCQMotionLockOut);
  }
  frmCQToolSafeError& toolSafeDialog() {
    return *station->screens().get<frmCQToolSafeError>(screen::frmCQToolSafeError);
  }
  // A board of two parts on the run screen, loaded, its first stop sent and under way.
  void boardUnderWay() {
    loadedBoard(false);
    const std::size_t mark = driveSim.receivedLines().size();
    run().DoNextSawAction();
    ASSERT_TRUE(clock.pumpUntil([&] { return driveSim.receivedLines().size() > mark; }, 5000));
    hideRedBox();
  }
  // The simulator's operator command, then the link's reading of what it reported.
  void simSays(const std::string& command) {
    ASSERT_TRUE(driveSim.command(command));
    clock.pumpUntil([] { return false; }, 300);
  }
  Lines linesFrom(std::size_t from) const {
    return Lines(driveSim.receivedLines().begin() + static_cast<long>(from),
                 driveSim.receivedLines().end());
  }
  std::string redText() { return station->notices().redBox().Label1->text().toStdString(); }
  bool stallScreenUp() { return station->screens().at(screen::frmStall).Visible(); }
};

// The stall's ways back at either speed of the drive (a fast one has reported a resent move
// before its send returns).
class MotionErrorRoadTest : public MotionErrorTest,
                            public ::testing::WithParamInterface<DriveSpeed> {
 protected:
  void SetUp() override {
    fastDrive = GetParam() == DriveSpeed::Fast;
    MotionErrorTest::SetUp();
  }
};
TSST_AT_BOTH_DRIVE_SPEEDS(MotionErrorRoadTest);

TEST_P(MotionErrorRoadTest, AStallDuringARunOffersResendAndCancelAndClearsTheStallOnceShown) {
  boardUnderWay();
  ASSERT_TRUE(mode().KeptMoveValid);
  const std::string kept = driveSim.receivedLines().back();
  std::size_t mark = driveSim.receivedLines().size();
  simSays("stall");
  frmCQMotionError& d = stallDialog();
  ASSERT_TRUE(d.Visible());
  EXPECT_TRUE(mode().MotionErrorShown);
  EXPECT_EQ(d.Label1->text().toStdString(), "MOTION ERROR (STALL) DURING PUSHER BAR RUN");
  EXPECT_EQ(d.cmdCancel->text().toStdString(), "CANCEL RUN");
  EXPECT_TRUE(d.cmdResendLastMove->isVisibleTo(&d));
  EXPECT_FALSE(stallScreenUp());
  EXPECT_FALSE(station->notices().redBox().Visible()) << redText();
  EXPECT_EQ(linesFrom(mark), (Lines{"W1=0"}));
  std::cout << screenshot(&d, "tsst_pusher_motion_error_run.png") << "\n";

  mark = driveSim.receivedLines().size();
  click(&d, "cmdResendLastMove");
  EXPECT_FALSE(d.Visible());
  EXPECT_FALSE(mode().MotionErrorShown);
  EXPECT_EQ(linesFrom(mark), (Lines{kept}));

  // A second stall, answered with CANCEL RUN: the run ends as cancelled, nothing is sent.
  simSays("stall");
  ASSERT_TRUE(d.Visible());
  mark = driveSim.receivedLines().size();
  click(&d, "cmdCancel");
  EXPECT_FALSE(d.Visible());
  EXPECT_FALSE(mode().PusherBoardActive);
  EXPECT_FALSE(mode().MotionErrorShown);
  EXPECT_EQ(runScreen.calls.back(), "Cancelled");
}

// The resent move stalls again as it starts: its stall is reported while the resend is still
// being sent, and the dialog is there again for it.
TEST_P(MotionErrorRoadTest, AResentMoveThatStallsAgainShowsTheDialogAgain) {
  boardUnderWay();
  const std::string kept = driveSim.receivedLines().back();
  simSays("stall");
  frmCQMotionError& d = stallDialog();
  ASSERT_TRUE(d.Visible());
  ASSERT_TRUE(driveSim.command("stall next"));
  const std::size_t mark = driveSim.receivedLines().size();
  click(&d, "cmdResendLastMove");
  clock.pumpUntil([] { return false; }, 300);
  EXPECT_EQ(linesFrom(mark), (Lines{kept, "W1=0"}));
  EXPECT_TRUE(d.Visible());
  EXPECT_TRUE(mode().MotionErrorShown);
  EXPECT_FALSE(stallScreenUp());
  // The third try goes through.
  click(&d, "cmdResendLastMove");
  EXPECT_FALSE(d.Visible());
  EXPECT_FALSE(mode().MotionErrorShown);
  ASSERT_TRUE(clock.pumpUntil([&] { return !driveSim.moving(); }, 60000));
  EXPECT_TRUE(mode().PusherBoardActive);
}

TEST_F(MotionErrorTest, BackPusherUpIsClippedInsideTheHighLimitAndItsReportIsSwallowed) {
  boardUnderWay();
  simSays("stall");
  simSays("pos " + std::to_string(45 * 3466));  // 2 inches below the high limit of 47
  frmCQMotionError& d = stallDialog();
  ASSERT_TRUE(d.Visible());
  std::size_t mark = driveSim.receivedLines().size();
  const std::size_t shown = runScreen.calls.size();
  click(&d, "cmdBackPusherUp");
  EXPECT_TRUE(d.Visible());  // the dialog stays for the operator's next choice
  EXPECT_TRUE(mode().BackUpMovePending);
  Lines moves;
  for (const std::string& l : linesFrom(mark)) {
    if (l.rfind("A", 0) == 0) moves.push_back(l);
  }
  ASSERT_EQ(moves.size(), 1u) << ::testing::PrintToString(linesFrom(mark));
  const std::string line = moves.front();
  const double target = std::stod(line.substr(line.find('=') + 1)) / 3466;
  EXPECT_NEAR(target, 46.9, 0.001) << line;  // not 51
  // Its move-complete report changes nothing on the run screen, once.
  ASSERT_TRUE(clock.pumpUntil([&] { return !mode().BackUpMovePending; }, 60000));
  EXPECT_EQ(runScreen.calls.size(), shown);
  EXPECT_EQ(mode().CurrentSawBoard->Item(1).MoveCompleted, false);
  run().PusherMoveComplete();  // the next report is the run's again
  EXPECT_TRUE(mode().CurrentSawBoard->Item(1).MoveCompleted);

  // A stall before the back-up's report ends the swallowing.
  click(&d, "cmdBackPusherUp");
  ASSERT_TRUE(mode().BackUpMovePending);
  simSays("stall");
  EXPECT_FALSE(mode().BackUpMovePending);
  EXPECT_TRUE(d.Visible());
}

TEST_F(MotionErrorTest, AStallOnTheWayToTheDefectStartRestartsDefecting) {
  mode().DefectingScreenActive = true;
  mode().DefectingStarted = false;
  mode().KeptMoveValid = false;
  simSays("stall");
  frmCQMotionError& d = stallDialog();
  ASSERT_TRUE(d.Visible());
  EXPECT_EQ(d.Label1->text().toStdString(), "MOTION ERROR (STALL) DURING MOVE TO DEFECT START");
  EXPECT_EQ(d.cmdCancel->text().toStdString(), "RESTART DEFECTING");
  EXPECT_FALSE(d.cmdResendLastMove->isVisibleTo(&d));
  std::cout << screenshot(&d, "tsst_pusher_motion_error_defect_start.png") << "\n";
  mode().PositioningMoveSent = true;
  click(&d, "cmdCancel");
  EXPECT_FALSE(d.Visible());
  EXPECT_FALSE(mode().PositioningMoveSent);
  EXPECT_FALSE(mode().MotionErrorShown);
}

TEST_F(MotionErrorTest, StallsTheRunDoesNotTakeReachTheDriveLink) {
  struct Case {
    const char* name;
    bool autoRun, board, defecting, started;
  };
  const Case cases[] = {
      {"no automatic screen in charge", false, true, false, false},
      {"neither board nor defect-start move", true, false, false, false},
      {"after Start Defecting", true, false, true, true},
  };
  for (const Case& c : cases) {
    station->screens().at(screen::frmStall).Hide();
    cutList.autoRunActive = c.autoRun;
    mode().PusherBoardActive = c.board;
    mode().DefectingScreenActive = c.defecting;
    mode().DefectingStarted = c.started;
    simSays("stall");
    EXPECT_TRUE(stallScreenUp()) << c.name;
    EXPECT_FALSE(stallDialog().Visible()) << c.name;
    EXPECT_FALSE(mode().MotionErrorShown) << c.name;
  }
  mode().PusherBoardActive = false;
}

TEST_F(MotionErrorTest, ALockOutEndsTheRunBeforeItsDialogShows) {
  boardUnderWay();
  simSays("lockout");
  frmCQMotionLockOut& d = lockOutDialog();
  ASSERT_TRUE(d.Visible());
  EXPECT_TRUE(mode().MotionLockOutShown);
  EXPECT_FALSE(mode().PusherBoardActive);
  EXPECT_EQ(runScreen.calls.back(), "Cancelled");
  EXPECT_EQ(d.Label1->text().toStdString(),
            "\r\n A MOVE WAS REQUESTED WHILE THE SAW WAS NOT IN A SAFE CONDITION FOR PUSHER "
            "MOVEMENT. \r\n\r\nTHE REQUEST HAS BEEN CANCELLED.");
  EXPECT_FALSE(station->notices().redBox().Visible());
  std::cout << screenshot(&d, "tsst_pusher_motion_lock_out.png") << "\n";
  const std::size_t shown = runScreen.calls.size();
  mode().PositioningMoveSent = true;
  click(&d, "cmdDONE");
  EXPECT_FALSE(d.Visible());
  EXPECT_FALSE(mode().MotionLockOutShown);
  EXPECT_FALSE(mode().PositioningMoveSent);
  EXPECT_EQ(runScreen.calls.size(), shown);  // no board left to set buttons for

  // Without a board the lock-out is the link's: its red box.
  simSays("lockout");
  EXPECT_FALSE(d.Visible());
  EXPECT_TRUE(station->notices().redBox().Visible());
}

TEST_F(MotionErrorTest, AToolSafeFaultCancelsAStartedAutoRunOnly) {
  struct Case {
    const char* command;
    bool loader;
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {"toolsafe 1", false, "SAW TOOLSAFE SWITCH ERROR",
       "ToolSafe switch is currently off. It must by On to start a cycle."},
      {"toolsafe 2", false, "SAW TOOLSAFE SWITCH ERROR",
       "ToolSafe switch did not turn off when expected."},
      {"toolsafe 3", false, "SAW TOOLSAFE SWITCH ERROR",
       "ToolSafe switch did not turn On after a saw cycle."},
      {"toolsafe 4", false, "SAW TOOLSAFE SWITCH ERROR",
       "Tool Extended switch is currently on. It must be Off to start a cycle."},
      {"toolsafe 4", true, "SAW TOOLSAFE SWITCH ERROR",
       "The Autoloader's 'Part Present Switch' should not be on at this time. Please check the "
       "switch operation."},
      {"toolsafe 5", false, "SAW TOOLSAFE SWITCH ERROR",
       "Tool Extended switch did not turn on when expected."},
      {"toolsafe 5", true, "WARNING", "The Autoloader detected it is out of material."},
  };
  frmCQToolSafeError& d = toolSafeDialog();
  for (const Case& c : cases) {
    const std::string name = std::string(c.command) + (c.loader ? " (loader)" : "");
    settings().setBundleLoaderEdition(c.loader);
    mode().PusherBoardActive = true;
    mode().PusherAutoRunMode = true;
    mode().AutoRunStarted = true;
    runScreen.calls.clear();
    simSays(c.command);
    ASSERT_TRUE(d.Visible()) << name;
    EXPECT_FALSE(mode().PusherBoardActive) << name;
    EXPECT_EQ(runScreen.calls, (Lines{"Cancelled"})) << name;
    EXPECT_EQ(d.lblTitleBar->text().toStdString(), c.title) << name;
    EXPECT_EQ(d.Label1->text().toStdString(), c.text) << name;
    EXPECT_EQ(d.Label2->text().toStdString(), "THE RUN HAS BEEN CANCELLED");
    if (c.loader && std::string(c.command) == "toolsafe 5") std::cout << screenshot(&d, "tsst_pusher_tool_safe_loader.png") << "\n";
    click(&d, "cmdOK");
    EXPECT_FALSE(d.Visible()) << name;
  }
  std::cout << screenshot(&d, "tsst_pusher_tool_safe.png") << "\n";
  // Before GO the report is the link's: its own red box.
  settings().setBundleLoaderEdition(false);
  mode().PusherBoardActive = true;
  mode().PusherAutoRunMode = true;
  mode().AutoRunStarted = false;
  simSays("toolsafe 4");
  EXPECT_FALSE(d.Visible());
  EXPECT_TRUE(station->notices().redBox().Visible());
}

}  // namespace
}  // namespace tsst::test
