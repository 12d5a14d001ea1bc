// The work order's moves in drive units, against a drive that corrects the targets it sends
// as the correction table does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/services.h"
#include "platform/vb/vb.h"
#include "presets/api/offsets_api.h"
#include "vadadevoru/api/drive_api.h"
#include "work_orders/work_order_moves.h"
#include "work_orders/work_order_state.h"

namespace tsst::work_orders {
namespace {

constexpr double S = 3466;  // drive units per inch

// Notes each command with the value it was handed, then leaves the corrected value in it.
class CorrectingDrive : public DriveStandIn {
 public:
  using DriveApi::SendCommand;
  bool SendCommand(long cmd, std::string& value) override {
    sent.push_back({cmd, vb::Val(value)});
    if (cmd != 9) value = vb::CStr(vb::Val(value) + correction);
    return takes;
  }
  struct Sent {
    long code;
    double value;
  };
  std::vector<Sent> sent;
  double correction = 0;
  // False: it takes no move (held by the E-stop, a stop not homed, a closed port).
  bool takes = true;
};

class Offset : public OffsetsStandIn {
 public:
  double ActiveOffset() override { return offset; }
  double offset = 0;
};

class MovesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services.units.useForTests(S, S);
    services.settings.setSawKerf(0, 0.162);
    services.settings.setLoLimit(0, 0);
  }
  void expectSent(long code, double value) {
    ASSERT_FALSE(drive.sent.empty());
    EXPECT_EQ(drive.sent.back().code, code);
    EXPECT_NEAR(drive.sent.back().value, value, 1e-6);
  }
  Services services;
  CorrectingDrive drive;
  Offset offset;
  Slot<DriveApi> driveSlot{drive};
  Slot<OffsetsApi> offsetSlot{offset};
  WorkOrderState state;
  WorkOrderMoves moves{state, services, driveSlot, offsetSlot};
};

TEST_F(MovesTest, TrimCutThenStepsOfLengthAndKerf) {
  state.LoadStockLength = 96;
  state.LoadTrimLength = 1;
  state.WorkOrderLoadPending = true;
  EXPECT_EQ(moves.TrimCut(true), MoveResult::Sent);
  expectSent(2, 95 * S);
  EXPECT_FALSE(state.WorkOrderLoadPending);
  EXPECT_TRUE(state.ShowMachineSafeWait);
  state.ShowMachineSafeWait = false;
  EXPECT_EQ(moves.MoveCut(10), MoveResult::Sent);
  expectSent(38, 95 * S - 10.162 * S);
  EXPECT_TRUE(state.ShowMachineSafeWait);
  EXPECT_EQ(moves.MoveIncremental(5), MoveResult::Sent);
  expectSent(0, 95 * S - 15.324 * S);
  // Without the saw the trim cut is command 1 and no notice is due.
  state.ShowMachineSafeWait = false;
  EXPECT_EQ(moves.TrimCut(false), MoveResult::Sent);
  expectSent(1, 95 * S);
  EXPECT_FALSE(state.ShowMachineSafeWait);
}

TEST_F(MovesTest, AbsoluteMoveAddsTheOffset) {
  offset.offset = 0.5;
  EXPECT_EQ(moves.MoveAbsolute(24.25), MoveResult::Sent);
  expectSent(0, vb::Round(24.75 * S, 4));
  EXPECT_EQ(state.LastCommandCode, 0);
}

TEST_F(MovesTest, BelowTheLowLimitNothingIsSent) {
  services.settings.setLoLimit(0, 2);
  state.LastCommandCode = 11;
  state.LastCommandValue = "1";  // as after the screen's Display
  EXPECT_EQ(moves.MoveIncremental(0.5), MoveResult::Refused);
  EXPECT_EQ(moves.MoveCut(0.5), MoveResult::Refused);
  EXPECT_EQ(moves.MoveAbsolute(1.999), MoveResult::Refused);
  state.LoadStockLength = 3;
  state.LoadTrimLength = 1.5;
  state.WorkOrderLoadPending = true;
  EXPECT_EQ(moves.TrimCut(true), MoveResult::Refused);
  EXPECT_FALSE(state.WorkOrderLoadPending);  // cleared also when refused
  EXPECT_FALSE(state.ShowMachineSafeWait);
  EXPECT_TRUE(drive.sent.empty());
  EXPECT_EQ(state.LastCommandCode, 11);
  EXPECT_EQ(state.LastCommandValue, "1");
  // At the limit exactly the move goes.
  EXPECT_EQ(moves.MoveAbsolute(2), MoveResult::Sent);
}

// A move the drive does not take (held by the E-stop, a stop not homed) leaves the stop where it
// stood: nothing is noted for it, so the next incremental step goes from the last move that went
// and RESEND repeats that one; no machine-safe notice waits for it, and a trim cut not taken
// leaves the load pending, its GO to be pressed again.
TEST_F(MovesTest, AMoveTheDriveDoesNotTakeIsNotedForNothing) {
  state.LoadStockLength = 96;
  state.LoadTrimLength = 1;
  state.WorkOrderLoadPending = true;
  ASSERT_EQ(moves.TrimCut(true), MoveResult::Sent);
  state.ShowMachineSafeWait = false;
  const WorkOrderState went = state;
  drive.takes = false;
  EXPECT_EQ(moves.MoveCut(10), MoveResult::NotSent);
  EXPECT_EQ(moves.MoveIncremental(5), MoveResult::NotSent);
  EXPECT_EQ(moves.MoveAbsolute(24), MoveResult::NotSent);
  EXPECT_FALSE(state.ShowMachineSafeWait);
  EXPECT_EQ(state.LastCommandCode, went.LastCommandCode);
  EXPECT_EQ(state.LastCommandValue, went.LastCommandValue);
  EXPECT_EQ(state.ResendMove(), went.ResendMove());
  EXPECT_FALSE(moves.Load(96));
  EXPECT_EQ(state.ResendMove(), went.ResendMove());
  state.WorkOrderLoadPending = true;
  EXPECT_EQ(moves.TrimCut(true), MoveResult::NotSent);
  EXPECT_TRUE(state.WorkOrderLoadPending);
  EXPECT_FALSE(state.ShowMachineSafeWait);
  // Taken again: the step goes from the trim cut, the last move that went.
  drive.takes = true;
  EXPECT_EQ(moves.MoveCut(10), MoveResult::Sent);
  expectSent(38, 95 * S - 10.162 * S);
  EXPECT_TRUE(state.ShowMachineSafeWait);
}

// The correction table corrects each target as it is sent: the chain and RESEND run on the
// uncorrected targets, so the correction is never added twice.
TEST_F(MovesTest, CorrectionIsAddedOnlyByTheDrive) {
  drive.correction = 40;
  state.LastCommandValue = vb::CStr(90 * S);
  moves.MoveCut(10);
  moves.MoveCut(10);
  expectSent(38, 90 * S - 2 * 10.162 * S);
  EXPECT_NEAR(vb::Val(state.LastCommandValue), 90 * S - 2 * 10.162 * S, 1e-6);
  moves.ReSend();
  expectSent(38, 90 * S - 2 * 10.162 * S);
  EXPECT_EQ(drive.sent.size(), 3u);
}

TEST_F(MovesTest, LoadPositionCappedAtTheHighLimit) {
  services.settings.setMetricUnits("0");
  services.settings.setLoadPositionOffsetInches(5);
  services.settings.setHiLimit(0, 120);
  moves.Load(96);
  expectSent(11, 101 * S);
  EXPECT_EQ(state.LastCommandValue, "350066.");
  EXPECT_EQ(state.ResendMove(), (SentMove{11, "350066."}));
  offset.offset = 0.5;
  moves.Load(0);
  expectSent(11, 5.5 * S);
  services.settings.setHiLimit(0, 100);
  moves.Load(96);
  expectSent(11, 100 * S);
  // Millimetres: the inch settings are converted, so the stop goes to the same place.
  offset.offset = 0;
  services.settings.setMetricUnits("1");
  services.units.useForTests(S / 25.4, S);
  services.settings.setHiLimit(0, 120);
  moves.Load(2438.4);
  expectSent(11, 101 * S);
  services.settings.setHiLimit(0, 48);
  moves.Load(2438.4);
  expectSent(11, 48 * S);
}

TEST_F(MovesTest, ResendRepeatsOnlyAMoveNoted) {
  moves.ReSend();
  EXPECT_TRUE(drive.sent.empty());
  moves.Unload();
  expectSent(9, 1);
  EXPECT_EQ(state.LastCommandValue, "1");
  moves.ReSend();
  expectSent(9, 1);
  EXPECT_EQ(drive.sent.size(), 2u);
  state.ForgetResendMove();
  moves.ReSend();
  EXPECT_EQ(drive.sent.size(), 2u);
}

}  // namespace
}  // namespace tsst::work_orders
