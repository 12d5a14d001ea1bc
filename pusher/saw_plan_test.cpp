/*
 * Checks the run's cursor, the difference between the list's size and its visit limit, and the
 * index bounds of stops and their text fields. Plans are filled with stops whose Position equals
 * their 1-based index, so a lookup shows which stop it reached.
 */
#include "pusher/saw_plan.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/vb_error.h"

namespace tsst {
namespace {

cSawBoard planOf(int stops) {
  cSawBoard plan;
  for (int i = 1; i <= stops; ++i) {
    auto a = std::make_shared<cSawAction>();
    a->Position = i;
    plan.Add(a);
  }
  return plan;
}

struct CursorCase {
  const char* name;
  int stops;
  int numPositions;  // after ChangeNumPosition; -1 to keep
  int increments;
  int currPos;
  bool outOfParts;
};

class SawPlanCursorTest : public ::testing::TestWithParam<CursorCase> {};

TEST_P(SawPlanCursorTest, TheCursorStopsOnePastTheLastStopVisited) {
  const auto& c = GetParam();
  cSawBoard plan = planOf(c.stops);
  if (c.numPositions >= 0) plan.ChangeNumPosition(c.numPositions);
  for (int i = 0; i < c.increments; ++i) plan.IncrementPosition();
  EXPECT_EQ(plan.CurrPos(), c.currPos);
  EXPECT_EQ(plan.OutOfParts(), c.outOfParts);
  EXPECT_EQ(plan.Count(), c.stops);
}

// Shortened: with a limit of 2 the third increment gives 3, past the limit, though five stops are
// still listed. Empty: the first increment already passes the limit of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SawPlanCursorTest,
    ::testing::Values(CursorCase{"New", 3, -1, 0, 0, false},
                      CursorCase{"First", 3, -1, 1, 1, false},
                      CursorCase{"Last", 3, -1, 3, 3, false},
                      CursorCase{"PastTheLast", 3, -1, 4, 4, true},
                      CursorCase{"StaysPastTheLast", 3, -1, 5, 4, true},
                      CursorCase{"Empty", 0, -1, 1, 1, true},
                      CursorCase{"Shortened", 5, 2, 3, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SawPlanTest, RemoveLowersTheCountButNotThePositions) {
  cSawBoard plan = planOf(3);
  plan.Remove(2);
  EXPECT_EQ(plan.Count(), 2);
  EXPECT_EQ(plan.NumPositions(), 3);
  // The stop from index 3 has moved down to index 2, while the visit limit still says 3.
  EXPECT_EQ(plan.Item(2).Position, 3);
  EXPECT_EQ(&plan.ASawAction(1), &plan.Item(1));
}

TEST(SawPlanTest, AnIndexOutsideTheListRaisesError9) {
  cSawBoard plan = planOf(2);
  // The nearest indexes outside a list of two. Remove looks the stop up before it erases, so the
  // failed calls leave the count alone.
  for (int i : {0, 3}) {
    EXPECT_EQ(test::errorNumber([&] { plan.Item(i); }), 9) << i;
    EXPECT_EQ(test::errorNumber([&] { plan.Remove(i); }), 9) << i;
  }
  EXPECT_EQ(plan.Count(), 2);
  // Shortened below the list, the stops beyond stay addressable by the list's count.
  plan.ChangeNumPosition(1);
  EXPECT_EQ(plan.Item(2).Position, 2);
}

TEST(SawActionTest, PrintFieldsAreEmptyAndBoundedByTheirArrays) {
  cSawAction a;
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(a.PrintField(i), "");
    EXPECT_EQ(a.EOPPrintField(i), "");
  }
  EXPECT_EQ(a.BarCodeField(1), "");
  EXPECT_EQ(a.BarCodeField(2), "");
  a.PrintField(4) = "PART 7";
  EXPECT_EQ(a.PrintField(4), "PART 7");
  // The two label arrays are separate, so writing one leaves the same index of the other empty.
  EXPECT_EQ(a.EOPPrintField(4), "");
  EXPECT_EQ(test::errorNumber([&] { a.PrintField(5); }), 9);
  EXPECT_EQ(test::errorNumber([&] { a.EOPPrintField(-1); }), 9);
  EXPECT_EQ(test::errorNumber([&] { a.BarCodeField(3); }), 9);
}

}  // namespace
}  // namespace tsst
