// Pusher mode's shared values are one set, reached through the station: what one part of
// pusher mode puts there, another finds.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>

#include "pusher/pusher_mode.h"
#include "app/station_apis.h"
#include "tests/support/station_test.h"

namespace tsst {
namespace {

class PusherModeTest : public test::StationTest {};

TEST_F(PusherModeTest, TheStationHoldsOneSetOfTheBoardsObjects) {
  Station& s = build();
  PusherModeState& mode = s.pusherMode();
  EXPECT_EQ(mode.CurrentKnots, nullptr);
  EXPECT_EQ(mode.CurrentSawBoard, nullptr);

  mode.CurrentKnots = std::make_unique<cKnots>(s.services());
  mode.CurrentKnots->AddAKnot(10, 12);
  mode.CurrentSawBoard = std::make_unique<cSawBoard>();
  mode.CurrentSawBoard->Add(std::make_shared<cSawAction>());

  EXPECT_EQ(&s.pusherMode(), &mode);
  EXPECT_EQ(s.pusherMode().CurrentKnots->MarkedKnots().size(), 1u);
  EXPECT_EQ(s.pusherMode().CurrentSawBoard->Count(), 1);
}

// The pusher run is wired into its slot; the auto pusher's trim comes from the auto pusher's
// screen, and the run's own values from pusher mode's state.
TEST_F(PusherModeTest, ThePusherRunAnswersWithThePlaceholdersBehindIt) {
  Station& s = build();
  auto* trim = s.screens().find("frmAutoPusher")->control<QLineEdit>("txtTrim");
  ASSERT_NE(trim, nullptr);
  trim->setText("1.25");
  PusherRunApi& run = *ApisOf(s).pusher;
  EXPECT_EQ(run.AutoPusherTrim(), 1.25);
  EXPECT_FALSE(run.WaitingForSawCycle());
  s.pusherMode().StackedPieces = 3;
  s.pusherMode().UsingRemainingStock = true;
  EXPECT_EQ(run.StackedPieces(), 3);
  EXPECT_TRUE(run.UsingRemainingStock());
  EXPECT_FALSE(run.ShowPusherLockOut());
}

}  // namespace
}  // namespace tsst
