// The auto run's pause and resume, the RUN PAUSED dialog's buttons following the drive's
// on-target report, the cut question of a cancelled run (also of one the drive's loss stops) and
// leaving pusher mode, on a station whose drive simulator runs on a pseudo-terminal (virtual
// clock).
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "config/messages.h"
#include "config/screen_names.h"
#include "pusher/frm_cq_auto_run_dialogs.h"
#include "shell/frm_home.h"
#include "vadadevoru/reactions/drive_reactions.h"
#include "tests/support/drive_speed.h"
#include "tests/support/pusher_dialog_fixture.h"
#include "tests/support/ui_test.h"

namespace tsst::test {
namespace {

using Lines = std::vector<std::string>;

class CutNotingScreen : public NotingRunScreen {
 public:
  std::vector<long> partsCut;
  bool hidden = false;
  bool goneOn = false;
  void AutoRunGoneOn() override { goneOn = true; }
  void PartCut(long id) override { partsCut.push_back(id); }
  void HideRunScreen() override { hidden = true; }
};

class AutoRunTest : public PusherDialogTest<CutNotingScreen> {
 protected:
  frmCQAutoRunPaused& paused() {
    return *station->screens().get<frmCQAutoRunPaused>(screen::frmCQAutoRunPaused);
  }
  frmCqConfirmCutAfterCancel& question() {
    return *station->screens().get<frmCqConfirmCutAfterCancel>(screen::frmCqConfirmCutAfterCancel);
  }
  void board(bool autoRun) { partId = loadedBoard(autoRun); }
  std::size_t movesSent() const {
    std::size_t n = 0;
    for (const std::string& l : driveSim.receivedLines()) n += l.rfind("A", 0) == 0;
    return n;
  }
  bool waitFor(const std::function<bool()>& f) { return clock.pumpUntil(f, 60000); }
  // The defecting screen up with one mark made; the marks.
  std::shared_ptr<cKnots> defecting() {
    run().DefectingShown();
    defects().StartDefecting(false);
    defects().SetBeginningOfBoard(0);
    defects().knots()->AddAKnot(3, 4);
    return defects().knots();
  }
  void pump(int ms) { clock.pumpUntil([] { return false; }, ms); }

  int64_t partId = 0;
};

TEST_F(AutoRunTest, APausedRunSendsItsNextStopOnceWhateverTheOrderOfReportAndResume) {
  for (const bool reportFirst : {true, false}) {
    SCOPED_TRACE(reportFirst ? "report before RESUME RUN" : "RESUME RUN before the report");
    board(true);
    run().StartAutoRun();
    EXPECT_TRUE(flags().autoRunStarted());
    EXPECT_TRUE(runScreen.goneOn);
    hideRedBox();
    const std::size_t first = movesSent();
    run().PauseAutoRun();
    ASSERT_TRUE(paused().Visible());
    EXPECT_TRUE(flags().autoRunPaused());
    if (reportFirst) {
      ASSERT_TRUE(waitFor([&] { return run().plan()->Item(1).MoveCompleted; }));
      EXPECT_FALSE(flags().autoRunPaused());  // the report only ended the hold
      pump(500);
      EXPECT_EQ(movesSent(), first);
      ASSERT_TRUE(paused().cmdResumeRun->isEnabled());  // on target
      click(&paused(), "cmdResumeRun");
      EXPECT_EQ(movesSent(), first + 1);  // at once
    } else {
      run().ResumeAutoRun();
      paused().Hide();
      EXPECT_EQ(movesSent(), first);
      ASSERT_TRUE(waitFor([&] { return movesSent() == first + 1; }));  // the report goes on
    }
    EXPECT_FALSE(paused().Visible());
    station->runs().CancelAllRuns();
    hideRedBox();
  }
}

TEST_F(AutoRunTest, RunPausedWaitsForTheOnTargetReportInBothLanguages) {
  for (const bool spanish : {false, true}) {
    SCOPED_TRACE(spanish ? "Spanish" : "English");
    if (spanish) ApisOf(*station).shell->SetSpanish();
    board(true);
    run().StartAutoRun();
    hideRedBox();
    run().PauseAutoRun();
    frmCQAutoRunPaused& d = paused();
    ASSERT_TRUE(d.Visible());
    EXPECT_FALSE(d.cmdResumeRun->isEnabled());  // the move is under way
    EXPECT_FALSE(d.cmdCancelRun->isEnabled());
    EXPECT_TRUE(d.Label1->isVisibleTo(&d));
    EXPECT_FALSE(d.cmdGotRM->isVisibleTo(&d));
    EXPECT_FALSE(d.cmdKerfAdjust->isVisibleTo(&d));
    if (!spanish) std::cout << screenshot(&d, "tsst_pusher_run_paused.png") << "\n";
    ASSERT_TRUE(waitFor([&] { return d.cmdResumeRun->isEnabled(); }));
    EXPECT_TRUE(d.cmdCancelRun->isEnabled());
    EXPECT_FALSE(d.Label1->isVisibleTo(&d));
    // CANCEL RUN: the run ends as cancelled without the cut question, the hold cleared.
    click(&d, "cmdCancelRun");
    EXPECT_FALSE(d.Visible());
    EXPECT_FALSE(flags().boardActive());
    EXPECT_FALSE(flags().autoRunPaused());
    EXPECT_FALSE(question().Visible());
    EXPECT_EQ(runScreen.calls.back(), "Cancelled");
  }
}

TEST_F(AutoRunTest, InDemonstrationModeGotRmStandsInForTheReport) {
  board(true);
  run().StartAutoRun();
  hideRedBox();
  settings().setDemoMode(true);
  run().PauseAutoRun();
  frmCQAutoRunPaused& d = paused();
  EXPECT_TRUE(d.cmdGotRM->isVisibleTo(&d));
  EXPECT_TRUE(d.cmdResumeRun->isEnabled());
  EXPECT_FALSE(d.Label1->isVisibleTo(&d));
  click(&d, "cmdGotRM");
  EXPECT_FALSE(flags().autoRunPaused());
  // PAUSE RUN before GO does nothing.
  d.Hide();
  run().setFlagForTests(RunFlag::AutoRunStarted, false);
  run().PauseAutoRun();
  EXPECT_FALSE(d.Visible());
}

// The manual run stepped until it rests at a reached part end; the stop's number.
int restAtAPartEnd(PusherRun& r,
                   const std::function<bool(const std::function<bool()>&)>& waitFor) {
  for (int guard = 0; guard < 20; ++guard) {
    r.DoNextSawAction();
    const cSawBoard& plan = *r.plan();
    const int i = plan.CurrPos();
    if (!waitFor([&] { return plan.Item(i).MoveCompleted; })) return 0;
    if (plan.Item(i).EndOfPart) return i;
  }
  return 0;
}

// The cut question of a cancelled run at either speed of the drive (a fast one has reported
// each stop before the send that asked for it returns). A pause while a stop is under way
// needs a drive still on its way: the cases above.
class AutoRunRoadTest : public AutoRunTest, public ::testing::WithParamInterface<DriveSpeed> {
 protected:
  void SetUp() override {
    fastDrive = GetParam() == DriveSpeed::Fast;
    AutoRunTest::SetUp();
  }
};
TSST_AT_BOTH_DRIVE_SPEEDS(AutoRunRoadTest);

TEST_P(AutoRunRoadTest, TheCancelQuestionCountsASawnPartOnce) {
  struct Case {
    const char* name;
    const char* answer;  // the button pressed while the question waits
    bool redButtonFirst; // the move button steps the run on while it waits
    int counted;
  };
  const Case cases[] = {
      {"sawing done", "cmdSawDone", false, 1},
      {"sawing not done", "cmdSawNotDone", false, 0},
      {"the run stepped on meanwhile, then sawing done", "cmdSawDone", true, 1},
      {"the run stepped on meanwhile, then sawing not done", "cmdSawNotDone", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    board(false);
    const int i = restAtAPartEnd(run(), [this](const auto& f) { return waitFor(f); });
    ASSERT_GT(i, 0);
    settings().setIOOption(0);  // the drive reported its own
    hideRedBox();
    const long id = run().plan()->Item(i).EOPIDNum;
    // The part of that stop: the list still holds parts of the cases before, so it need not
    // be the one just added.
    const int64_t before = quantity(id);
    runScreen.partsCut.clear();
    bool asked = false;
    Timer answer(100, [&] {
      answer.setEnabled(false);
      asked = question().Visible();
      if (!c.redButtonFirst && c.counted) {
        std::cout << screenshot(&question(), "tsst_pusher_confirm_cut.png") << "\n";
      }
      if (c.redButtonFirst) run().DoNextSawAction();
      click(&question(), c.answer);
    });
    answer.setEnabled(true);
    station->runs().CancelAllRuns();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(flags().boardActive());
    // Marked cut once, whoever post-processed the stop.
    EXPECT_EQ(runScreen.partsCut.size(), static_cast<std::size_t>(c.counted));
    // The file counts the part once too.
    EXPECT_EQ(before - quantity(id), c.counted);
    if (c.counted) {
      EXPECT_EQ(runScreen.partsCut.front(), id);
    }
    hideRedBox();
  }
}

// The drive's line goes while the run rests at a reached part end: the home screen is in front
// with the drive's button red ("MDRIVE - NOT ANSWERING") before the run stops and asks whether
// the part was sawn, and the question takes the finger's press over it; then the red box says
// why, and TRY AGAIN is offered.
TEST_P(AutoRunRoadTest, TheDrivesLossIsShownBeforeTheCancelQuestion) {
  board(false);
  ASSERT_GT(restAtAPartEnd(run(), [this](const auto& f) { return waitFor(f); }), 0);
  settings().setIOOption(0);  // the drive reported its own
  hideRedBox();
  station->parentForm().show();
  frmHome& home = station->home();
  frmMessage& red = station->notices().redBox();
  bool asked = false;
  Timer answer(100, [&] {
    if (!question().Visible()) return;
    answer.setEnabled(false);
    asked = true;
    EXPECT_TRUE(home.Visible());
    EXPECT_EQ(ui::caption(home.cmdMdrive).toStdString(), "MDRIVE - NOT ANSWERING");
    EXPECT_EQ(ui::backColor(home.cmdMdrive), ui::vbRed);
    pressAt(question().cmdSawNotDone);
    EXPECT_FALSE(question().Visible());
  });
  answer.setEnabled(true);
  lineGoes(driveLink);
  ASSERT_TRUE(waitFor([&] { return red.Visible(); }));
  EXPECT_TRUE(asked);
  EXPECT_EQ(red.Label1->text().toStdString(), kDriveNotAnswering);
  EXPECT_FALSE(flags().boardActive());
  EXPECT_TRUE(home.Visible());
  EXPECT_FALSE(home.cmdTryAgain->isHidden());
}

TEST_F(AutoRunTest, TheCancelQuestionIsAskedOnlyAtAReachedPartEndWithoutIoOption) {
  struct Case {
    const char* name;
    long ioOption;
    bool atPartEnd;
  };
  const Case cases[] = {{"an I/O option", 1, true}, {"no stop reached", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    board(false);
    if (c.atPartEnd) {
      ASSERT_GT(restAtAPartEnd(run(), [this](const auto& f) { return waitFor(f); }), 0);
    }
    settings().setIOOption(c.ioOption);
    const int64_t before = quantity(partId);
    bool asked = false;
    Timer watch(50, [&] {
      asked = asked || question().Visible();
      if (question().Visible()) click(&question(), "cmdSawDone");
    });
    watch.setEnabled(true);
    station->runs().CancelAllRuns();
    pump(200);
    watch.setEnabled(false);
    EXPECT_FALSE(asked);
    EXPECT_EQ(quantity(partId), before);
    settings().setIOOption(0);
    hideRedBox();
  }
}

TEST_F(AutoRunTest, LeavingPusherModeForHoming) {
  // With no automatic run screen in charge only the run source returns to normal.
  board(false);
  station->runs().setRunSource(RunSource::AutoPusher);
  cutList.autoRunActive = false;
  run().AbortPusherMode();
  EXPECT_EQ(station->runs().runSource(), RunSource::CutList);
  EXPECT_TRUE(flags().boardActive());
  // A board on the run screen: the run ends as cancelled and its screen hides.
  cutList.autoRunActive = true;
  run().setFlagForTests(RunFlag::MotionErrorShown, true);
  run().AbortPusherMode();
  EXPECT_FALSE(flags().boardActive());
  EXPECT_FALSE(flags().motionErrorShown());
  EXPECT_EQ(runScreen.calls.back(), "Cancelled");
  EXPECT_TRUE(runScreen.hidden);
  // During defecting: the defect marks are dropped.
  cutList.autoRunActive = true;
  const auto marked = defecting();
  run().AbortPusherMode();
  EXPECT_NE(defects().knots(), marked);
  EXPECT_FALSE(flags().defectingStarted());
}

TEST_F(AutoRunTest, TheHomeScreensOkDropsTheBoardBeingDefectedBeforeHoming) {
  // The defecting screen is up with a mark made when the drive asks to be homed again.
  station->runs().setRunSource(RunSource::AutoPusher);
  const auto marked = defecting();
  ApisOf(*station).shell->DisplayHomeToReHome();
  ui::Screen& home = station->screens().at(screen::frmHome);
  ASSERT_TRUE(home.Visible());
  EXPECT_EQ(defects().knots(), marked);  // showing the home screen stops runs, not defecting
  click(&home, "Command1");
  EXPECT_NE(defects().knots(), marked);
  EXPECT_FALSE(flags().defectingStarted());
  EXPECT_EQ(station->runs().runSource(), RunSource::CutList);
  EXPECT_FALSE(home.Visible());
}

}  // namespace
}  // namespace tsst::test
