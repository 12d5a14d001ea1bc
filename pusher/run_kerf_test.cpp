// The run-time kerf adjustment's rules on hand-made saw plans: the part end at the cursor, the
// target of the last part completed, the figures of Compute, and the move of the stops ahead
// for a new kerf, worked out by hand in inches and again in millimetres.
#include "pusher/run_kerf.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tsst {
namespace {

struct Stop {
  double position;
  int action;
  bool start;
  bool end;
};

// A board of 60 inches cut at a kerf of 0.125 in two clear stretches: parts A, B, C (a print
// stop inside B), an off-cut of 0.025, parts D and E (a clamp switch-over and an in-board clamp
// stop inside E), then the loader's return to its low limit. Lengths scaled by f.
constexpr int kCurrent = 2;  // the end of A was just reached
const std::vector<Stop> kStops = {
    {0.5, 5, true, false},     // 1 trim cut, A starts
    {10.625, 5, true, true},   // 2 A ends, B starts
    {15, 0, false, false},     // 3 print stop
    {20.75, 5, true, true},    // 4 B ends, C starts
    {30.875, 5, false, true},  // 5 C ends the stretch
    {30.9, 5, true, false},    // 6 D starts the next stretch
    {41.025, 5, true, true},   // 7 D ends, E starts
    {45, 13, false, false},    // 8 clamp switch-over
    {48, 12, false, false},    // 9 in-board clamp
    {51.15, 5, false, true},   // 10 E ends
    {-1, 0, false, false},     // 11 the loader's return
};

std::unique_ptr<cSawBoard> plan(double f, double maximum = 55) {
  auto p = std::make_unique<cSawBoard>();
  p->TotalBoardLength = 60 * f;
  p->MaximumPosition = maximum * f;
  for (const Stop& s : kStops) {
    auto a = std::make_shared<cSawAction>();
    a->Position = s.position < 0 ? s.position : s.position * f;
    a->TSPosition = s.position < 0 ? 0.5 : p->TotalBoardLength - a->Position;
    a->Action = s.action;
    a->StartOfPart = s.start;
    a->EndOfPart = s.end;
    a->PartLength = 10 * f;
    p->Add(a);
  }
  for (int i = 0; i < kCurrent; ++i) p->IncrementPosition();
  return p;
}

std::vector<double> positions(const cSawBoard& p) {
  std::vector<double> out;
  for (int i = 1; i <= p.Count(); ++i) out.push_back(p.Item(i).Position);
  return out;
}

TEST(RunKerfTest, TheStopsAheadMoveForTheNewKerfInEitherDisplayUnit) {
  // Kerf 0.125 -> 0.145: the k-th part end of a stretch moves 0.02 x k; C's end (30.915) passes
  // D's start (30.9), so D's stretch is pushed 0.265 to begin a quarter inch beyond it, the
  // in-board clamp stop with it, the clamp switch-over stop staying.
  const std::vector<double> moved = {0.5,    10.625, 15, 20.77,  30.915, 31.165,
                                     41.31, 45,     48.265, 51.455, -1};
  for (const double f : {1.0, 25.4}) {
    SCOPED_TRACE(f);
    auto p = plan(f);
    EXPECT_EQ(AdjustRunKerf(p.get(), true, 0.125 * f, 0.145 * f, f), 0);
    ASSERT_EQ(p->NumPositions(), 11);
    for (int i = 1; i <= 11; ++i) {
      const cSawAction& a = p->Item(i);
      const double want = moved[i - 1] < 0 ? -1 : moved[i - 1] * f;
      EXPECT_NEAR(a.Position, want, 1e-9) << i;
      // Targets rewritten after the current stop; the loader's return keeps its low limit.
      const double target = i == 11 ? 0.5 : 60 * f - (i <= kCurrent ? kStops[i - 1].position * f : want);
      EXPECT_NEAR(a.TSPosition, target, 1e-9) << i;
    }
  }
}

TEST(RunKerfTest, AKerfDecreaseMovesEachStretchBackWithoutOverlapOrLoss) {
  auto p = plan(1);
  EXPECT_EQ(AdjustRunKerf(p.get(), true, 0.145, 0.125, 1), 0);
  const std::vector<double> want = {0.5, 10.625, 15, 20.73, 30.835, 30.9,
                                    41.005, 45,  48, 51.11, -1};
  const std::vector<double> got = positions(*p);
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i + 1;
}

TEST(RunKerfTest, PartsThatNoLongerFitAreDropped) {
  struct Case {
    const char* name;
    double maximum;
    int removed;
    int numPositions;
  };
  const Case cases[] = {
      // E's moved end (51.455) passes the board: the plan ends with D at the stop it shares.
      {"the last part", 51.3, 1, 7},
      // C ends beyond: cut after its start, which B's end shares; C, D and E go.
      {"three parts from a shared start", 30.9, 3, 4},
      // B ends beyond, but it began at the current stop: it stays; C is the first to go.
      {"a part begun at the current stop stays", 20.76, 3, 4},
      {"everything fits", 55, 0, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = plan(1, c.maximum);
    EXPECT_EQ(AdjustRunKerf(p.get(), true, 0.125, 0.145, 1), c.removed);
    EXPECT_EQ(p->NumPositions(), c.numPositions);
    EXPECT_EQ(p->Count(), 11);
  }
  // A part whose start is a pure start stop goes with it.
  auto p = plan(1, 41.2);
  EXPECT_EQ(AdjustRunKerf(p.get(), true, 0.125, 0.145, 1), 2);
  EXPECT_EQ(p->NumPositions(), 5);
}

TEST(RunKerfTest, NothingMovesWithoutARunningPlanOrPastItsEnd) {
  EXPECT_EQ(AdjustRunKerf(nullptr, true, 0.125, 1, 1), 0);
  auto idle = plan(1);
  EXPECT_EQ(AdjustRunKerf(idle.get(), false, 0.125, 1, 1), 0);
  auto done = plan(1);
  for (int i = 0; i < 20; ++i) done->IncrementPosition();
  EXPECT_EQ(AdjustRunKerf(done.get(), true, 0.125, 1, 1), 0);
  for (auto* p : {idle.get(), done.get()}) {
    for (std::size_t i = 0; i < kStops.size(); ++i) {
      EXPECT_EQ(p->Item(static_cast<int>(i) + 1).Position, kStops[i].position);
    }
  }
}

TEST(RunKerfTest, TheTargetIsTheLastPartCompletedOrNone) {
  struct Case {
    const char* name;
    int cursor;
    bool active;
    bool endOfPart;
    const char* length;
  };
  const Case cases[] = {
      {"not started", 0, true, false, "NONE"},
      {"before the first part end", 1, true, false, "NONE"},
      {"at a part end", 2, true, true, "10.5"},
      {"past it, at a print stop", 3, true, false, "10.5"},
      {"the board released", 2, false, false, "NONE"},
      {"past the last stop", 12, true, false, "NONE"},
  };
  EXPECT_EQ(CurrentPartLength(nullptr, true), "NONE");
  EXPECT_FALSE(CurrentStopIsEndOfPart(nullptr, true));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = std::make_unique<cSawBoard>();
    for (const Stop& s : kStops) {
      auto a = std::make_shared<cSawAction>();
      a->StartOfPart = s.start;
      a->EndOfPart = s.end;
      a->PartLength = 10.5;
      p->Add(a);
    }
    for (int i = 0; i < c.cursor; ++i) p->IncrementPosition();
    EXPECT_EQ(CurrentPartLength(p.get(), c.active), c.length);
    EXPECT_EQ(CurrentStopIsEndOfPart(p.get(), c.active), c.endOfPart);
  }
}

TEST(RunKerfTest, ComputeChecksItsEntriesThenAddsTheShortfallToTheKerf) {
  struct Case {
    const char* target;
    const char* measured;
    bool ok;
    const char* result;  // the message, or the adjustment and the new kerf
  };
  const Case cases[] = {
      {"10", "9.980", true, "0.02 0.145"},
      {"10", " 10.03 ", true, "-0.03 0.095"},
      {"10", "9.99995", true, "0 0.125"},  // half to even at the fourth decimal
      {" none ", "9.98", false,
       "There is no Target Part Length. Computations can not be done.\r\nYou have the option to "
       "enter a New Kerf value directly."},
      {"ten", "9.98", false,
       "Target Part Length cannot be evaluated as a number. Computations can not be done.\r\nYou "
       "have the option to enter a New Kerf value directly."},
      {"10", "", false, "You must enter a value for Measured Part Length."},
      {"10", "0", false,
       "The value entered for Measured Part Length must be > 0, Please re-enter."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " / " + c.measured);
    const KerfComputation k = ComputeKerf("0.125", c.target, c.measured);
    EXPECT_EQ(k.ok, c.ok);
    EXPECT_EQ(c.ok ? k.adjustment + " " + k.newKerf : k.message, c.result);
  }
  EXPECT_EQ(RemovedPartsMessage(0), "");
  EXPECT_EQ(RemovedPartsMessage(1),
            "The change in the Kerf means the last part no longer fits on this run and has been "
            "removed from this run.");
  EXPECT_EQ(RemovedPartsMessage(3),
            "The change in the Kerf means the last 3 parts no longer fit on this run and has been "
            "removed from this run.");
}

}  // namespace
}  // namespace tsst
