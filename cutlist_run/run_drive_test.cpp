// The run's move queue in a whole station whose drive port is an in-process line to the drive
// simulator, on the virtual clock: what the operator touches reaches the drive as its target
// line, paced by the queue, and the drive's on-target reports lock and free the grid.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "config/runtime_folders.h"
#include "config/screen_names.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_main_cq.h"
#include "tests/support/run_screen.h"
#include "tests/support/drive_link_fixture.h"
#include "tests/support/ui_test.h"
#include "tools/drive_sim/drive_simulator.h"
#include "vadadevoru/reactions/alarm_screens.h"

namespace tsst::cutlist_run {
namespace {

class RunDriveTest : public test::DriveLinkTest {
 protected:
  void SetUp() override {
    DriveLinkTest::SetUp();
    test::PrepareRunList(services().folders, settings());
    services().units.useForTests(3466, 3466);
    settings().setDemoMode(false);
    ApisOf(*station).offsets.wire(offset);
    link_ = std::make_unique<drivesim::InProcessLink>(sim, 9);
    port().setCommPort(9);
    port().setPortOpen(true);
    port().setInputLen(1);
    port().setRThreshold(0);
  }
  void TearDown() override {
    link_.reset();
    DriveLinkTest::TearDown();
  }

  // Time passes: the queue's timers tick, the simulator moves and its reports are parsed.
  void pass(int ms) {
    for (int t = 0; t < ms; t += 10) {
      clock.advance(10);
      QCoreApplication::processEvents();
      while (port().portOpen() && port().inBufferCount() > 0) link().ParseMDriveReply();
    }
  }
  frmMainCQ& screen() { return *station->screens().get<frmMainCQ>(screen::frmMainCQ); }
  CutListRun& run() { return screen().run(); }
  ui::Grid& grid() { return *screen().fgCutList; }
  void touch(int row) { test::touchRow(grid(), row, run().layout().GetLengthGridCol()); }
  // The target lines the drive received, with the virtual time of each.
  std::vector<std::pair<int64_t, std::string>> targets() {
    std::vector<std::pair<int64_t, std::string>> out;
    for (size_t i = 0; i < sim.receivedLines().size(); ++i)
      if (sim.receivedLines()[i].rfind("v1=", 0) == 0)
        out.push_back({sim.receivedAt()[i], sim.receivedLines()[i]});
    return out;
  }
  std::vector<std::string> targetLines() {
    std::vector<std::string> out;
    for (const auto& t : targets()) out.push_back(t.second);
    return out;
  }
  void openRedOak() {
    run().DisplayForm();
    files.choose("C:\\Cutlists\\WoodExampleList.tdb");
    test::click(&screen(), "cmdOpen");
    ASSERT_TRUE(run().state().ListIsOpen);
    run().FillTheGrid3(4);  // RED OAK 4/4: 34.5, 30.25, 11.5
    ASSERT_EQ(grid().Rows(), 5);
  }

  drivesim::DriveSimulator sim;
  std::unique_ptr<drivesim::InProcessLink> link_;
  test::FixedOffset offset;
};

TEST_F(RunDriveTest, TouchedRowsReachTheDrivePacedAndTheGridWaitsForTheStop) {
  offset.offset = 0.25;
  openRedOak();
  touch(3);
  pass(60);
  // 30.25 + 0.25 inches in counts.
  ASSERT_EQ(targetLines(), (std::vector<std::string>{"v1=105713"}));
  // The stop moves: off target locks the grid until on target.
  pass(100);
  EXPECT_FALSE(grid().isEnabled());
  pass(6000);
  EXPECT_TRUE(link().state().DriveOnTarget);
  EXPECT_TRUE(grid().isEnabled());
  EXPECT_FALSE(run().tmrGrid.enabled());

  // Touched quickly one after another: each goes, 450 ms or more apart.
  touch(2);
  touch(4);
  touch(2);
  pass(8000);
  const auto sent = targets();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[3].second, "v1=120444");
  for (size_t i = 2; i < sent.size(); ++i) EXPECT_GE(sent[i].first - sent[i - 1].first, 450);

  // A cut that leaves parts queues the same row again, which the queue drops; after the stall
  // screen's OK the same move goes out again.
  test::click(&screen(), "cmdQuantityUp");  // 3 left
  test::click(&screen(), "cmdPartCut");
  pass(1000);
  EXPECT_EQ(targets().size(), 4u);
  auto& stall = *station->screens().get<frmStall>(screen::frmStall);
  stall.Display();
  test::click(&stall, "Command1");
  EXPECT_TRUE(run().moveQueue().empty());
  EXPECT_EQ(run().queue().LastMoveSent(), "");
  // Without the reset the same row touched again would be dropped.
  ASSERT_TRUE(screen().Visible());
  touch(2);
  EXPECT_EQ(run().state().SelectedRow, 2);
  pass(1000);
  EXPECT_EQ(targets().size(), 5u);
  EXPECT_EQ(targets().back().second, "v1=120444");
}

TEST_F(RunDriveTest, AnOffTargetWithoutOnTargetFreesTheGridAfterFiveSeconds) {
  openRedOak();
  report("O0");
  EXPECT_FALSE(grid().isEnabled());
  EXPECT_TRUE(run().tmrGrid.enabled());
  pass(4900);
  EXPECT_FALSE(grid().isEnabled());
  pass(200);
  EXPECT_TRUE(grid().isEnabled());
  EXPECT_FALSE(run().tmrGrid.enabled());
  // Not while the run screen is hidden.
  screen().Hide();
  report("O0");
  EXPECT_TRUE(grid().isEnabled());
}

TEST_F(RunDriveTest, DemoModeSendsNothingButTakesTheQueueAtItsPace) {
  settings().setDemoMode(true);
  openRedOak();
  touch(2);
  touch(3);
  touch(4);
  pass(60);
  EXPECT_EQ(run().moveQueue().size(), 2u);
  pass(500);
  EXPECT_EQ(run().moveQueue().size(), 1u);
  pass(500);
  EXPECT_TRUE(run().moveQueue().empty());
  EXPECT_TRUE(targets().empty());
}

}  // namespace
}  // namespace tsst::cutlist_run
