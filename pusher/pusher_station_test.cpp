// A whole pusher board on a station: the drive simulator on a pseudo-terminal, the PLC
// simulator on its line, the virtual clock. The board is optimised from a real cut list, loaded
// out and stepped to its end through the drive's own report dispatch; the stop-all path ends a
// run midway.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "cutlist/part_groupings.h"
#include "platform/fs/paths.h"
#include "pusher/board_optimisation.h"
#include "pusher/pusher_fakes.h"
#include "tests/support/pusher_plc_fixture.h"
#include "tests/support/pusher_sim_fixture.h"
#include "pusher/pusher_run.h"
#include "shell/frm_main.h"
#include "tests/support/ui_test.h"
#include "tests/support/drive_link_fixture.h"
#include "tools/drive_sim/drive_simulator.h"
#include "tools/plc_sim/plc_simulator.h"

namespace tsst::test {
namespace {

using Lines = std::vector<std::string>;

using Screen = NotingRunScreen;

class PusherStationTest : public PusherPlcTest {
 protected:
  void SetUp() override {
    PusherPlcTest::SetUp();
    run().setScreen(&screen);
  }
  void TearDown() override {
    run().setScreen(nullptr);
    PusherSimTest::TearDown();
  }
  PusherRun& run() { return dynamic_cast<PusherRun&>(*recording.pusher.next); }
  void optimise(double eob, const std::vector<std::pair<double, double>>& defects) {
    cutList.group();
    mode().CurrentKnots = std::make_shared<cKnots>(services());
    mode().CurrentKnots->SetBB(0);
    for (auto [s, e] : defects) mode().CurrentKnots->AddAKnot(s, e);
    mode().CurrentKnots->PassEOB(eob);
    PusherBoardOptimiser optimiser(services(), mode(), run(), ApisOf(*station).cutListRun,
                                   [this](const std::string& t) { queued.push_back(t); });
    optimiser.OptimizePusherBoard();
  }
  // Each stop sent, reported through the drive's dispatch and sawn; the request after the
  // last report ends the run.
  void stepToTheEnd() {
    const int n = mode().CurrentSawBoard->NumPositions();
    for (int k = 1; k <= n; ++k) {
      SCOPED_TRACE(k);
      run().DoNextSawAction();
      ASSERT_TRUE(reported([&] {
        return !mode().CurrentSawBoard || mode().CurrentSawBoard->Item(k).MoveCompleted;
      }));
    }
    run().DoNextSawAction();
  }
  // Waits (virtual time, real bytes) until the move under way has been reported.
  bool reported(const std::function<bool()>& done) {
    return clock.pumpUntil(done, 60000);
  }
  // The drive lines and PLC words since the mark, with their times.
  Lines driveLinesFrom(std::size_t from) const {
    return Lines(driveSim.receivedLines().begin() + static_cast<long>(from),
                 driveSim.receivedLines().end());
  }

  Screen screen;
  Lines queued;
};

TEST_F(PusherStationTest, AMarkedBoardRunsToItsEndOverTheSimulators) {
  const int64_t a = add(10, 2);
  const int64_t b = add(7, 1);
  optimise(36, {{22, 24}});
  ASSERT_TRUE(mode().PusherBoardActive) << ::testing::PrintToString(queued);
  EXPECT_TRUE(mode().PusherAutoRunMode);  // the PLC runs boards automatically
  mode().PusherAutoRunMode = false;       // stepped by hand here
  EXPECT_EQ(plcSim.writes().back(), "V1200=0106");

  // LOAD OUT: the load speed, then the load position; its report finds the board loaded.
  std::size_t mark = driveSim.receivedLines().size();
  run().moves().SendPusherSpeed(PusherSpeed::Load);
  run().LoadOut();
  ASSERT_TRUE(reported([&] { return mode().PusherBoardLoaded; }));
  EXPECT_EQ(driveLinesFrom(mark), (Lines{"Vm=27728", "A6=" + std::to_string(38 * 3466)}));
  // The optimisation offered the auto run's LOAD OUT (not at the load position, no GO yet).
  EXPECT_EQ(screen.calls, (Lines{"AutoLoadOut 2", "Go 0", "LoadOut 0", "Move on 0"}));

  // Every stop: sent, reported through the drive's dispatch, sawn.
  mark = driveSim.receivedLines().size();
  const std::size_t plcMark = plcSim.writes().size();
  stepToTheEnd();
  EXPECT_FALSE(mode().PusherBoardActive);
  EXPECT_EQ(screen.calls.back(), "Complete");

  // Stops at -1 (in-board clamp), 0.5, 10.5, 20.5, 24 and 31 on a board of 36: the first-move
  // speed, the run speed after the clamp stop, each line at least 60 ms after the one before;
  // the last target lies in the clamp switch-over zone, so command 65 goes 300 ms before it.
  EXPECT_EQ(driveLinesFrom(mark), (Lines{"Vm=17330", "A7=128242", "Vm=34660", "A7=123043",
                                         "A7=88383", "A7=53723", "A7=41592", "A7=17330"}));
  const auto& at = driveSim.receivedAt();
  for (std::size_t i = mark + 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 60) << i;
  const Lines words(plcSim.writes().begin() + static_cast<long>(plcMark), plcSim.writes().end());
  EXPECT_EQ(words, (Lines{"V1200=0016", "V1200=0003", "V1200=0003", "V1200=0003",
                          "V1200=0003", "V1210=0002", "V1200=0002"}));
  const auto zone = plcSim.writesAt()[plcMark + 5];
  EXPECT_GE(at.back() - zone, 300);
  // Every part counted once, in the file as it was cut.
  EXPECT_EQ(mode().RunPartIDs.size(), 3u);
  EXPECT_EQ(quantity(a), 0);
  EXPECT_EQ(quantity(b), 0);
}

TEST_F(PusherStationTest, TheClampShiftStopPulsesTheClampForOneSecond) {
  add(10, 1);
  add(5, 1);
  optimise(36, {{11, 29}});
  ASSERT_TRUE(mode().PusherBoardActive) << ::testing::PrintToString(queued);
  mode().PusherAutoRunMode = false;
  run().SetPusherBoardLoaded(true);
  const std::size_t mark = driveSim.receivedLines().size();
  const std::size_t plcMark = plcSim.writes().size();
  stepToTheEnd();
  // The clamp shift 12 inches after the stop at 10.5 (target 13.5), as command 37.
  const Lines lines = driveLinesFrom(mark);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "A7=46791"),
            lines.end());
  const Lines words(plcSim.writes().begin() + static_cast<long>(plcMark), plcSim.writes().end());
  const auto on = std::find(words.begin(), words.end(), "V1231=0001");
  ASSERT_NE(on, words.end()) << ::testing::PrintToString(words);
  ASSERT_EQ(*(on + 1), "V1231=0000");
  const std::size_t i = plcMark + static_cast<std::size_t>(on - words.begin());
  EXPECT_EQ(plcSim.writesAt()[i + 1] - plcSim.writesAt()[i], 1000);
  // One clamp action a board: the stop in the zone that follows gets no command 65.
  EXPECT_EQ(std::count(words.begin(), words.end(), "V1210=0002"), 0);
}

TEST_F(PusherStationTest, StopAllEndsTheRunMidway) {
  add(10, 3);
  optimise(36, {});
  ASSERT_TRUE(mode().PusherBoardActive);
  mode().PusherAutoRunMode = false;
  run().SetPusherBoardLoaded(true);
  run().DoNextSawAction();
  ASSERT_TRUE(reported([&] { return mode().CurrentSawBoard->Item(1).MoveCompleted; }));
  const std::size_t mark = driveSim.receivedLines().size();
  station->runs().CancelAllRuns();
  EXPECT_FALSE(mode().PusherBoardActive);
  EXPECT_EQ(mode().CurrentSawBoard, nullptr);
  EXPECT_EQ(screen.calls.back(), "Cancelled");
  // A late report of nothing finds no board; the run speed was left in the drive.
  EXPECT_EQ(driveLinesFrom(mark), (Lines{"Vm=34660"}));
  run().PusherMoveComplete();
  EXPECT_EQ(driveLinesFrom(mark).size(), 1u);
}

TEST_F(PusherStationTest, AfterTheLoadSpeedTheRunSpeedsLeaveTheMainScreenNothingToDownload) {
  add(10, 2);
  optimise(36, {});
  ASSERT_TRUE(mode().PusherBoardActive) << ::testing::PrintToString(queued);
  mode().PusherAutoRunMode = false;
  // LOAD OUT runs the drive at the load speed: until another speed, the main screen's next
  // move would download the motion parameters first.
  run().moves().SendPusherSpeed(PusherSpeed::Load);
  run().LoadOut();
  ASSERT_TRUE(reported([&] { return mode().PusherBoardLoaded; }));
  EXPECT_TRUE(station->commands().MotionParametersDue());
  // The board's first-move and run speeds put the drive back at speeds of its own.
  stepToTheEnd();
  ASSERT_FALSE(mode().PusherBoardActive);
  EXPECT_FALSE(station->commands().MotionParametersDue());

  // Back on the main screen, a typed length sends its move and nothing before it.
  frmMain& m = station->main();
  m.Display();
  const std::size_t mark = driveSim.receivedLines().size();
  for (const char* k : {"cmdNumber_2", "cmdNumber_0", "cmdEnter"}) click(&m, k);
  ASSERT_TRUE(reported([&] { return driveSim.receivedLines().size() > mark; }));
  clock.advance(500);
  const Lines lines = driveLinesFrom(mark);
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0].substr(0, 3), "v1=");
}

}  // namespace
}  // namespace tsst::test
