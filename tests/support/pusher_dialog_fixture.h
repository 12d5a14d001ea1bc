#pragma once
// For the tests of the pusher run's dialogs: a station over the drive simulator on a
// pseudo-terminal with an automatic run screen in charge, the run's screen a noting fake, the
// frame sized so that the dialogs take its client area, and a loaded board from a real cut list.
#include <memory>
#include <string>

#include "app/station_apis.h"
#include "pusher/board_optimisation.h"
#include "pusher/pusher_fakes.h"
#include "pusher/pusher_run.h"
#include "tests/support/pusher_sim_fixture.h"
#include "shell/parent_form.h"

namespace tsst::test {

template <class ScreenT>
class PusherDialogTest : public PusherSimTest<GroupingCutList> {
 protected:
  void SetUp() override {
    options.wireApis = [this](Station& s) { ApisOf(s).cutListRun.wire(cutList); };
    DriveLinkTest::SetUp();
    portsLeadNowhere();
    services().units.useForTests(3466, 3466);  // inches, 3466 counts to the inch
    pusherMachine(settings());
    realTimePauses();
    driveOnPty();
    run().setScreen(&runScreen);
    cutList.autoRunActive = true;
    station->parentForm().resize(1024, 768);
  }
  void TearDown() override {
    run().setScreen(nullptr);
    PusherSimTest::TearDown();
  }
  // A loaded board of two parts of 10 on a board of 36; the part's id.
  int64_t loadedBoard(bool autoRun) {
    const int64_t id = add(10, 2);
    cutList.group();
    auto knots = std::make_shared<cKnots>(services());
    knots->SetBB(0);
    knots->PassEOB(36);
    PusherBoardOptimiser optimiser(services(), station->runs(), run(),
                                   ApisOf(*station).cutListRun, [](const std::string&) {});
    optimiser.OptimizePusherBoard(knots, {});
    EXPECT_TRUE(flags().boardActive());
    run().setFlagForTests(RunFlag::AutoRunMode, autoRun);
    run().setFlagForTests(RunFlag::BoardLoaded, true);
    return id;
  }
  // The first stop's label has no printer set up here; its red box is no part of these cases.
  void hideRedBox() { station->notices().redBox().Hide(); }

  ScreenT runScreen;
};

}  // namespace tsst::test
