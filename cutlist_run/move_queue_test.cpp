// The move queue on the virtual clock with a drive that notes what it is sent and, as the drive
// commands do, pauses and lets events run inside the send.
#include "cutlist_run/move_queue.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "config/services.h"
#include "platform/vb/vb.h"
#include "vadadevoru/api/drive_api.h"

namespace tsst::cutlist_run {
namespace {

struct NotingDrive : DriveStandIn {
  using DriveApi::SendCommand;
  bool SendCommand(long cmd, std::string& value) override {
    sent.push_back({host().nowMs(), std::to_string(cmd) + " " + value});
    host().sleepMs(60);
    if (duringSend) duringSend();
    host().pumpEvents();
    return true;
  }
  std::vector<std::pair<int64_t, std::string>> sent;
  std::function<void()> duringSend;
};

class MoveQueueTest : public ::testing::Test {
 protected:
  MoveQueueTest() {
    services.units.useForTests(3466, 3466);
    queue.Start();
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& s : drive.sent) out.push_back(s.second);
    return out;
  }

  VirtualHost clock;
  Services services;
  NotingDrive drive;
  DriveStandIn standIn;
  Slot<DriveApi> slot{standIn};
  Timer timer1{50}, timer2{400};
  std::vector<std::string> reds;
  MoveQueue queue{timer1, timer2, slot, services,
                  [this](const std::string& t) { reds.push_back(t); }};
  void SetUp() override { slot.wire(drive); }
};

TEST_F(MoveQueueTest, TheDriveLineIsTheItemInDriveUnitsAndMovesGoAtLeast450msApart) {
  struct Case {
    double unitsFactor, perInch;
    const char* item;
    const char* line;
  };
  // Inches shown on an MDrive (counts), millimetres shown, a MicroLynx in inches.
  const Case cases[] = {{3466, 3466, "REG1=25.750", "0 89249.5"},
                        {3466 / 25.4, 3466, "REG1=254.000", "0 34660"},
                        {1, 1, "REG1=0.500", "0 0.5"},
                        {3466, 3466, "REG1=-1.000", "0 -3466"}};
  for (const Case& c : cases) {
    EXPECT_EQ("0 " + DriveTargetOf(c.item, c.unitsFactor, c.perInch), c.line) << c.item;
  }
  // A, B, A queued at once all go, in order, each 450 ms or more after the last.
  for (const char* m : {"REG1=10.000", "REG1=20.000", "REG1=10.000"}) queue.AddMove(m);
  clock.advance(3000);
  ASSERT_EQ(lines(), (std::vector<std::string>{"0 34660", "0 69320", "0 34660"}));
  for (size_t i = 1; i < drive.sent.size(); ++i)
    EXPECT_GE(drive.sent[i].first - drive.sent[i - 1].first, 450);
  EXPECT_TRUE(queue.items().empty());
  EXPECT_EQ(queue.LastMoveSent(), "REG1=10.000");
}

TEST_F(MoveQueueTest, AnItemEqualToTheOneTakenLastIsDroppedWithoutAPauseUntilAReset) {
  // A, A, B sends A and B; the dropped A costs one 50 ms tick, not a pause.
  for (const char* m : {"REG1=10.000", "REG1=10.000", "REG1=20.000"}) queue.AddMove(m);
  clock.advance(3000);
  ASSERT_EQ(lines(), (std::vector<std::string>{"0 34660", "0 69320"}));
  EXPECT_LT(drive.sent[1].first - drive.sent[0].first, 600);
  // The same move again is dropped; after a reset it goes out again.
  queue.AddMove("REG1=20.000");
  clock.advance(1000);
  EXPECT_EQ(drive.sent.size(), 2u);
  queue.ResetMoveArray();
  EXPECT_EQ(queue.LastMoveSent(), "");
  queue.AddMove("REG1=20.000");
  clock.advance(1000);
  EXPECT_EQ(drive.sent.size(), 3u);
  // A reset drops what waits.
  queue.AddMove("REG1=30.000");
  queue.AddMove("REG1=40.000");
  queue.ResetMoveArray();
  clock.advance(2000);
  EXPECT_EQ(drive.sent.size(), 3u);
}

TEST_F(MoveQueueTest, DemoModeSendsNothingButKeepsThePace) {
  services.settings.setDemoMode(true);
  for (const char* m : {"REG1=1.000", "REG1=2.000", "REG1=3.000"}) queue.AddMove(m);
  clock.advance(300);  // one taken, then the pause
  EXPECT_EQ(queue.items().size(), 2u);
  clock.advance(1000);
  EXPECT_TRUE(queue.items().empty());
  EXPECT_TRUE(drive.sent.empty());
}

TEST_F(MoveQueueTest, ABadItemGivesTheRedBoxAndTheNextGoesOnTheFollowingTick) {
  queue.AddMove("REG1=abc");
  queue.AddMove("REG1=5.000");
  clock.advance(50);
  ASSERT_EQ(reds.size(), 1u);
  EXPECT_EQ(reds[0].rfind("Error #: 13, ", 0), 0u) << reds[0];
  EXPECT_EQ(queue.items().size(), 1u);
  clock.advance(50);
  EXPECT_EQ(lines(), (std::vector<std::string>{"0 17330"}));
  EXPECT_TRUE(queue.items().empty());
}

TEST_F(MoveQueueTest, ATickReachedWhileTheSendLetsEventsRunTakesNothing) {
  // What runs inside the send queues a move and reaches the tick again: the item in flight is
  // already gone, nothing nests, and the new move waits for its own tick after the pause.
  drive.duringSend = [this] {
    drive.duringSend = nullptr;
    queue.AddMove("REG1=7.000");
    queue.Timer1_Timer();
  };
  queue.AddMove("REG1=6.000");
  clock.advance(50);
  EXPECT_EQ(lines(), (std::vector<std::string>{"0 20796"}));
  EXPECT_EQ(queue.items().size(), 1u);
  EXPECT_FALSE(timer1.enabled());
  EXPECT_TRUE(timer2.enabled());
  clock.advance(500);
  EXPECT_EQ(lines(), (std::vector<std::string>{"0 20796", "0 24262"}));
}

}  // namespace
}  // namespace tsst::cutlist_run
