// An auto run end to end as the operator sees it on the run screen: the PLC I/O option, the
// drive simulator on a pseudo-terminal and the PLC simulator on its line, the virtual clock.
// LOAD OUT, GO, then the run steps on by itself at each of the drive's move-complete reports
// ("RM") until Run Complete.
#include <QGroupBox>
#include <QPushButton>
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/station_apis.h"
#include "config/screen_names.h"
#include "pusher/frm_pusher_board_run.h"
#include "pusher/pusher_fakes.h"
#include "pusher/pusher_run.h"
#include "tests/support/pusher_plc_fixture.h"
#include "shell/parent_form.h"
#include "tests/support/ui_test.h"

namespace tsst::test {
namespace {

using Lines = std::vector<std::string>;

class AutoRunPlcTest : public PusherPlcTest {
 protected:
  void SetUp() override {
    PusherPlcTest::SetUp();
    station->parentForm().resize(1024, 768);
  }
  frmPusherBoardRun& screen() {
    return *station->screens().get<frmPusherBoardRun>(screen::frmPusherBoardRun);
  }
  bool waitFor(const std::function<bool()>& f) { return clock.pumpUntil(f, 60000); }
  Lines movesFrom(std::size_t from) const {
    Lines out;
    const Lines& all = driveSim.receivedLines();
    for (std::size_t i = from; i < all.size(); ++i)
      if (all[i].rfind("A", 0) == 0) out.push_back(all[i]);
    return out;
  }
};

TEST_F(AutoRunPlcTest, GoRunsTheBoardToRunCompleteOnTheDrivesReports) {
  const int64_t a = add(10, 2);
  const int64_t b = add(7, 1);
  cutList.group();
  cutList.autoRunActive = true;
  ASSERT_EQ(settings().IOOption(), 1) << "the drive's start-up changed the I/O option";
  frmPusherBoardRun& s = screen();
  ApisOf(*station).defecting->RunPusherBoard(36);
  ASSERT_TRUE(flags().boardActive());
  ASSERT_TRUE(flags().autoRunMode());  // the PLC runs boards automatically
  ASSERT_TRUE(s.fraOpt[3]->isVisibleTo(&s));

  // LOAD OUT; its report offers GO.
  click(&s, "cmdLoadOutAutoRun");
  ASSERT_TRUE(waitFor([&] { return s.cmdGoAutoRun->isVisibleTo(&s) && s.cmdGoAutoRun->isEnabled(); }));
  EXPECT_TRUE(flags().boardLoaded());

  // GO: the PLC word, then every stop sent on the report of the one before, to the end.
  const std::size_t mark = driveSim.receivedLines().size();
  const std::size_t plcMark = plcSim.writes().size();
  click(&s, "cmdGoAutoRun");
  EXPECT_TRUE(flags().autoRunStarted());
  EXPECT_FALSE(s.cmdGoAutoRun->isVisibleTo(&s));
  EXPECT_TRUE(s.cmdAutoRunPauseRun->isVisibleTo(&s));
  EXPECT_EQ(movesFrom(mark).size(), 1u);  // the first stop only, until it is reported
  ASSERT_TRUE(waitFor([&] { return !flags().boardActive(); }));

  // Run Complete: each stop went out once, in plan order (the in-board clamp stop at -1, the
  // trim cut at 0.5, the cuts at 7.5, 17.5 and 27.5 on the board of 36, targets falling), with
  // the PLC's words for the stops and the clamp switch-over zone; every part was counted.
  EXPECT_EQ(movesFrom(mark),
            (Lines{"A7=128242", "A7=123043", "A7=98781", "A7=64121", "A7=29461"}));
  EXPECT_EQ(Lines(plcSim.writes().begin() + static_cast<long>(plcMark), plcSim.writes().end()),
            (Lines{"V1200=0107", "V1200=0016", "V1200=0003", "V1200=0003", "V1200=0003",
                   "V1210=0002", "V1200=0002"}));
  EXPECT_TRUE(s.fraOpt[1]->isVisibleTo(&s));
  EXPECT_FALSE(s.fraOpt[3]->isVisibleTo(&s));
  EXPECT_EQ(quantity(a), 0);
  EXPECT_EQ(quantity(b), 0);
  std::cout << screenshot(&s, "tsst_frmPusherBoardRun_auto_complete.png") << "\n";
}

}  // namespace
}  // namespace tsst::test
