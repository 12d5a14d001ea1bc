// Pusher mode's values each have one owner, reached through the station: the defect list of the
// board being marked is the defect input's, the plan and state of the board being run are the
// run's; what one part of pusher mode makes there, another finds.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>

#include "app/station_apis.h"
#include "pusher/defect_input.h"
#include "pusher/pusher_run.h"
#include "tests/support/station_test.h"

namespace tsst {
namespace {

class PusherModeTest : public test::StationTest {};

TEST_F(PusherModeTest, TheStationHoldsOneSetOfTheBoardsObjects) {
  build();
  auto& defects = dynamic_cast<DefectInput&>(*recording.defecting.next);
  auto& run = dynamic_cast<PusherRun&>(*recording.pusher.next);
  EXPECT_EQ(defects.knots(), nullptr);
  EXPECT_EQ(run.plan(), nullptr);

  defects.StartDefecting(false);
  defects.knots()->AddAKnot(10, 12);
  auto plan = std::make_unique<cSawBoard>();
  plan->Add(std::make_shared<cSawAction>());
  run.setPlanForTests(std::move(plan));

  EXPECT_EQ(defects.knots()->MarkedKnots().size(), 1u);
  EXPECT_EQ(run.plan()->Count(), 1);
}

// The pusher run is wired into its slot; the auto pusher's trim comes from the auto pusher's
// screen, and the run's own values from the run's state.
TEST_F(PusherModeTest, ThePusherRunAnswersWithThePlaceholdersBehindIt) {
  Station& s = build();
  auto* trim = s.screens().find("frmAutoPusher")->control<QLineEdit>("txtTrim");
  ASSERT_NE(trim, nullptr);
  trim->setText("1.25");
  PusherRunApi& run = *ApisOf(s).pusher;
  EXPECT_EQ(run.AutoPusherTrim(), 1.25);
  EXPECT_FALSE(run.WaitingForSawCycle());
  auto& pusherRun = dynamic_cast<PusherRun&>(*recording.pusher.next);
  pusherRun.StackPieces(3);
  pusherRun.setFlagForTests(RunFlag::UsingRemainingStock, true);
  EXPECT_EQ(run.StackedPieces(), 3);
  EXPECT_TRUE(run.UsingRemainingStock());
  EXPECT_FALSE(run.ShowPusherLockOut());
}

}  // namespace
}  // namespace tsst
