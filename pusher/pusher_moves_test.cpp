// The pusher's moves and speeds: the command each action sends, the kept move, the ink-jet
// wait, the load position and the printer's pre-move.
#include "pusher/pusher_moves.h"

#include <gtest/gtest.h>

#include "boards/board_test_fixture.h"
#include "pusher/saw_positions.h"

namespace tsst {
namespace {

// Records each command before answering, so a refused one still shows in sent; answer set to false
// plays a drive that does not take it.
class Drive : public DriveStandIn {
 public:
  using DriveApi::SendCommand;
  std::vector<std::pair<long, std::string>> sent;
  double counts = 0;
  bool answer = true;
  bool loadSpeedActive = false;
  bool SendCommand(long cmd, std::string& value) override {
    sent.emplace_back(cmd, value);
    return answer;
  }
  double CurrentPositionCounts() const override { return counts; }
  void SetLoadSpeedActive(bool active) override { loadSpeedActive = active; }
};

class InkJet : public InkJetStandIn {
 public:
  bool building = false;
  bool WaitingForBuildComplete() const override { return building; }
};

class Printer : public PrintingStandIn {
 public:
  bool inkJet = true;
  bool InkJetPrinterSelected() override { return inkJet; }
};

// Counts the waits and collects the failure texts separately, so a test can tell a move held for
// the printer from one the drive refused.
class Screen : public PusherRunScreen {
 public:
  int waits = 0;
  std::vector<std::string> failed;
  void StartWaitingForBuildComplete() override { ++waits; }
  void ShowSendFailed(const std::string& text) override { failed.push_back(text); }
};

class PusherMovesTest : public test::BoardModelTest {
 protected:
  PusherMovesTest() {
    services.settings.setDriveScale(0, kDrivePerInch);
    // The load and pre-move tests rest on this limit: a tenth inside it is 119.9.
    services.settings.setHiLimit(0, 120);
  }
  Drive drive;
  InkJet inkJet;
  Printer printer;
  Screen screen;
  // PusherMoves takes a reference to the screen pointer, so it needs a named pointer rather than
  // the address of screen.
  PusherRunScreen* screenPtr = &screen;
  Slot<DriveApi> driveSlot{drive};
  Slot<InkJetApi> inkJetSlot{inkJet};
  Slot<PrintingApi> printing{printer};
  PusherModeState state;
  // Declared last because it keeps references to the members above, which must be built before it
  // and outlive it.
  PusherMoves moves{services, state, driveSlot, inkJetSlot, printing, screenPtr};
};

// Action 5 is the one whose command changes with the option: 1 and 3 give 2, while 0, 2 and 4 give
// 1. Action 0 under option 1 still sends 1, which shows that the option alone does not choose the
// command.
TEST_F(PusherMovesTest, EachActionSendsItsCommandUnderEveryIoOption) {
  struct Case { long action; long io; long command; };
  for (Case c : {Case{0, 1, 1}, Case{5, 0, 1}, Case{5, 2, 1}, Case{5, 1, 2}, Case{5, 3, 2},
                 Case{5, 4, 1}, Case{12, 1, 36}, Case{13, 1, 37}, Case{41, 0, 41},
                 Case{42, 0, 42}, Case{45, 0, 45}}) {
    SCOPED_TRACE(std::to_string(c.action) + " io " + std::to_string(c.io));
    services.settings.setIOOption(c.io);
    drive.sent.clear();
    moves.SendPusherMove(10, c.action, false);
    ASSERT_EQ(drive.sent.size(), 1u);
    EXPECT_EQ(drive.sent[0].first, c.command);
  }
}

TEST_F(PusherMovesTest, TargetIsRoundedToThousandthsThenScaled) {
  moves.SendPusherMove(10.12345, 5, true);
  EXPECT_EQ(drive.sent.at(0).second, vb::CStr(10.123 * kDrivePerInch));
  EXPECT_TRUE(state.KeptMoveValid);
  // The kept position is the unrounded one that was passed in; rounding touches only the value
  // sent.
  EXPECT_EQ(state.KeptMovePosition, 10.12345);
  EXPECT_EQ(state.KeptMoveAction, 5);
  // A move not kept leaves the kept one.
  moves.SendPusherMove(20, 0, false);
  EXPECT_EQ(state.KeptMovePosition, 10.12345);
  EXPECT_EQ(state.KeptMoveAction, 5);
}

TEST_F(PusherMovesTest, WhileTheInkJetBuildsNothingIsSentAndTheWaitRuns) {
  inkJet.building = true;
  moves.SendPusherMove(30, 5, true);
  EXPECT_TRUE(drive.sent.empty());
  EXPECT_EQ(screen.waits, 1);
  // Nothing reached the drive, yet the target is kept, since keeping comes before the printer
  // check.
  EXPECT_EQ(state.KeptMovePosition, 30);
}

TEST_F(PusherMovesTest, AFailedSendIsReportedOnTheRunScreen) {
  drive.answer = false;
  moves.SendPusherMove(30, 0, true);
  ASSERT_EQ(screen.failed.size(), 1u);
  // The drive still refuses, but in demonstration mode that counts as sent, so the count of
  // messages stays at one.
  services.settings.setDemoMode(true);
  moves.SendPusherMove(30, 0, true);
  EXPECT_EQ(screen.failed.size(), 1u);
}

TEST_F(PusherMovesTest, SpeedsAreWholeCountsPerSecond) {
  services.settings.setDriveSpeed(0, 10);
  services.settings.setFirstMoveSpeed(2.5);
  // The fraction tests the rounding: 20.0001 times 3466 is 69320.3466, sent as 69320.
  services.settings.setLoadSpeed(20.0001);
  // The load speed makes the drive's motion download due; the run and first-move speeds
  // each end it again.
  struct Case { PusherSpeed mode; std::string value; bool loadSpeedActive; };
  // Load comes before both Run and FirstMove, so each of those is seen turning the load-speed flag
  // from true to false.
  for (Case c : {Case{PusherSpeed::Load, "69320", true}, Case{PusherSpeed::Run, "34660", false},
                 Case{PusherSpeed::Load, "69320", true},
                 Case{PusherSpeed::FirstMove, "8665", false}}) {
    drive.sent.clear();
    moves.SendPusherSpeed(c.mode);
    ASSERT_EQ(drive.sent.size(), 1u);
    EXPECT_EQ(drive.sent[0].first, 53);
    EXPECT_EQ(drive.sent[0].second, c.value);
    EXPECT_EQ(drive.loadSpeedActive, c.loadSpeedActive);
  }
}

TEST_F(PusherMovesTest, LoadOutStaysATenthInsideTheHighLimit) {
  services.settings.setLoadPositionOffset(0);
  struct Case { double load; double sent; };
  // 121 lies beyond the limit, and 119.95 lies inside it but past 119.9, so both are pulled back.
  // 110 goes out unchanged.
  for (Case c : {Case{121, 119.9}, Case{119.95, 119.9}, Case{110, 110}}) {
    SCOPED_TRACE(c.load);
    drive.sent.clear();
    // Cleared for each case, or the mark left by the case before would satisfy the check below.
    state.PositioningMoveSent = false;
    EXPECT_TRUE(moves.LoadOut(c.load, 0));
    EXPECT_TRUE(state.PositioningMoveSent);
    EXPECT_EQ(drive.sent.at(0).second, vb::CStr(vb::Round(c.sent, 3) * kDrivePerInch));
  }
  // The bundle loader refuses instead, unless in demonstration mode.
  services.settings.setBundleLoaderEdition(true);
  drive.sent.clear();
  state.PositioningMoveSent = false;
  // The refusal comes before the positioning move starts, so neither a command nor the under-way
  // mark is left behind.
  EXPECT_FALSE(moves.LoadOut(121, 0));
  EXPECT_TRUE(drive.sent.empty());
  EXPECT_FALSE(state.PositioningMoveSent);
  // The auto pusher's own load position.
  services.settings.setBundleLoaderEdition(false);
  services.settings.setRunSource(2);
  // The board length of 50 plays no part: the load position passed in, 60.5, is sent without an
  // offset.
  EXPECT_TRUE(moves.LoadOut(50, 60.5));
  EXPECT_EQ(drive.sent.at(0).second, vb::CStr(60.5 * kDrivePerInch));
}

TEST_F(PusherMovesTest, AtLoadPositionWithinAQuarterInch) {
  services.settings.setLoadPositionOffset(2);
  struct Case { double board; double at; bool near; };
  // A board of 98 loads at 100, so 100.25 is just near enough, while 99.74 and 100.26 are a
  // hundredth too far. A board of 119 would load at 121, past the limit of 120, so the distance to
  // the limit decides: 119.8 is 0.2 away and near, 119.7 is 0.3 away and not.
  for (Case c : {Case{98, 100.25, true}, Case{98, 99.74, false}, Case{98, 100.26, false},
                 Case{119, 119.8, true}, Case{119, 119.7, false}}) {
    SCOPED_TRACE(c.at);
    drive.counts = c.at * kDrivePerInch;
    EXPECT_EQ(moves.AtLoadPosition(c.board), c.near);
  }
}

TEST_F(PusherMovesTest, PrinterPreMoveGivesTheHeadFourInches) {
  drive.counts = 50 * kDrivePerInch;
  moves.PrinterPreMove(40);  // 44 is below 50: nothing
  EXPECT_TRUE(drive.sent.empty());
  moves.PrinterPreMove(60);
  EXPECT_EQ(drive.sent.at(0).second, vb::CStr(64 * kDrivePerInch));
  // 118 plus 4 is 122, past the limit, so the move ends at 119.9.
  moves.PrinterPreMove(118);
  EXPECT_EQ(drive.sent.at(1).second, vb::CStr(119.9 * kDrivePerInch));
  printer.inkJet = false;
  moves.PrinterPreMove(60);
  // The same target moved the head before; without an ink-jet printer selected the count stays at
  // two.
  EXPECT_EQ(drive.sent.size(), 2u);
}

// The first pair runs under the option the fixture starts with and must send nothing; option 1
// then lets both words through, 60 and 61 in the order called.
TEST_F(PusherMovesTest, PlcWordsOnlyWithThePlc) {
  moves.SendPLCCode0106();
  moves.SendPLCCode0107();
  EXPECT_TRUE(drive.sent.empty());
  services.settings.setIOOption(1);
  moves.SendPLCCode0106();
  moves.SendPLCCode0107();
  ASSERT_EQ(drive.sent.size(), 2u);
  EXPECT_EQ(drive.sent[0].first, 60);
  EXPECT_EQ(drive.sent[1].first, 61);
}

}  // namespace
}  // namespace tsst
