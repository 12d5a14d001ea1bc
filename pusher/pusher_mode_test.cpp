// Pusher mode's shared values are one set, reached through the station: what one part of
// pusher mode puts there, another finds.
#include <gtest/gtest.h>

#include <memory>

#include "pusher/pusher_mode.h"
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

}  // namespace
}  // namespace tsst
