/*
 * Exercises the defect list through its public methods, from marking and echoing to merging, end
 * settings, deletion and reset. Tests share a fixture that supplies the services and a recording
 * echo, and build their own cKnots. Two parameterized suites run tables of cases: one for the
 * merge gap in both display units, one for how the stop allowance is chosen. Expected positions
 * are mostly compared as start and end pairs, with a tolerance where the kerf and tail margin
 * enter the arithmetic.
 */
#include "boards/knots.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "boards/board_test_fixture.h"
#include "tests/support/vb_error.h"

namespace tsst {
namespace {

struct EchoRow {
  cKnot marked;
  cKnot measured;
  int row;
  int mode;
};

// Keeps the arguments of each echo call in order, so a test can check both what was shown and, by
// an empty list, that nothing was.
class RecordingEcho : public DefectEcho {
 public:
  void AddKnotToGrid(const cKnot& marked, const cKnot& measured, int row, int mode) override {
    rows.push_back({marked, measured, row, mode});
  }
  void ShowBB(double bb) override { bbs.push_back(bb); }
  void ShowEOB(double eob, double raw) override { eobs.emplace_back(eob, raw); }
  std::vector<EchoRow> rows;
  std::vector<double> bbs;
  std::vector<std::pair<double, double>> eobs;
};

using Spans = std::vector<std::pair<double, double>>;

// Reads through the 1-based getters, hence the loop from 1 up to and including the count.
Spans hardKnots(const cKnots& k) {
  Spans out;
  for (int i = 1; i <= k.NumHardKnots(); ++i) out.emplace_back(k.HardKnotStart(i), k.HardKnotEnd(i));
  return out;
}

// Gives the end of each defect as well as its start, so comparisons cover both.
Spans starts(const std::vector<cKnot>& list) {
  Spans out;
  for (const auto& k : list) out.emplace_back(k.KS, k.KE);
  return out;
}

class KnotsTest : public test::BoardModelTest {
 protected:
  // GoogleTest builds a new fixture for each test, so the recorded calls start empty.
  RecordingEcho echo;
};

TEST_F(KnotsTest, DefectsAreSortedInAfterEqualStartsAndEchoedWithTheirRow) {
  cKnots k(services, &echo);
  k.setDefectOptimize(true);
  k.SetBB(10);
  k.AddAKnot(50, 51);  // first defect: row 1, before
  k.AddAKnot(30, 31);  // before all: row 1, before
  // Searching from the end, 50 >= 50 already holds at the second entry, so this one lands behind
  // it.
  k.AddAKnot(50, 52);  // equal start: after the existing one (row 2), after
  k.AddAKnot(40, 41);  // row 1 (the entry at 30), after
  ASSERT_EQ(echo.rows.size(), 4u);
  EXPECT_EQ(std::make_pair(echo.rows[0].row, echo.rows[0].mode), std::make_pair(1, 2));
  EXPECT_EQ(std::make_pair(echo.rows[1].row, echo.rows[1].mode), std::make_pair(1, 2));
  EXPECT_EQ(std::make_pair(echo.rows[2].row, echo.rows[2].mode), std::make_pair(2, 1));
  EXPECT_EQ(std::make_pair(echo.rows[3].row, echo.rows[3].mode), std::make_pair(1, 1));
  // The mark at 50 less the beginning at 10.
  EXPECT_EQ(echo.rows[2].measured.KS, 40);
  EXPECT_EQ(starts(k.MarkedKnots()), (Spans{{30, 31}, {40, 41}, {50, 51}, {50, 52}}));
  EXPECT_EQ(starts(k.BoardKnots()), (Spans{{20, 21}, {30, 31}, {40, 41}, {40, 42}}));
  EXPECT_EQ(echo.bbs, (std::vector<double>{10}));
}

TEST_F(KnotsTest, NothingIsEchoedWithoutDefectOptimize) {
  cKnots k(services, &echo);
  k.SetBB(1);
  k.AddAKnot(5, 6);
  k.PassEOB(97);
  EXPECT_TRUE(echo.rows.empty());
  EXPECT_TRUE(echo.bbs.empty());
  EXPECT_TRUE(echo.eobs.empty());
  // The ends are still worked out when nothing is echoed: 97 - 1 = 96.
  EXPECT_EQ(k.EOB(), 96);
  EXPECT_EQ(k.RawEOB(), 97);
}

TEST_F(KnotsTest, PassEOBIsMeasuredFromBBAndEchoed) {
  cKnots k(services, &echo);
  k.setDefectOptimize(true);
  k.SetBB(4);
  k.PassEOB(100);
  // The measured end comes first in the pair, then the end as marked: 100 - 4 = 96.
  EXPECT_EQ(echo.eobs, (std::vector<std::pair<double, double>>{{96, 100}}));
}

TEST_F(KnotsTest, SetBBLaterMeasuresOnlyLaterDefectsFromIt) {
  cKnots k(services);
  k.AddAKnot(5, 6);
  k.SetBB(2);
  k.AddAKnot(8, 9);
  // The first defect keeps 5 and 6 from when BB was 0; the second is 8 - 2 and 9 - 2.
  EXPECT_EQ(starts(k.BoardKnots()), (Spans{{5, 6}, {6, 7}}));
  k.SetBB(20);
  k.AddAKnot(10, 11);  // before BB: negative measured positions are kept
  // Order follows the marked starts 5, 8 and 10, so this defect is third although 10 - 20 is the
  // lowest measured start.
  EXPECT_EQ(k.BoardKnots()[2].KS, -10);
}

TEST_F(KnotsTest, DeleteAKnotOutOfRangeChangesNothing) {
  cKnots k(services);
  k.DeleteAKnot(1);  // empty list
  k.AddAKnot(1, 2);
  k.AddAKnot(3, 4);
  k.DeleteAKnot(0);
  // One past the two entries, the nearest index that must be refused.
  k.DeleteAKnot(3);
  EXPECT_EQ(k.BoardKnots().size(), 2u);
  k.DeleteAKnot(1);
  EXPECT_EQ(starts(k.MarkedKnots()), (Spans{{3, 4}}));
  EXPECT_EQ(starts(k.BoardKnots()), (Spans{{3, 4}}));
}

struct MergeCase {
  const char* name;
  bool millimetres;
  Spans defects;
  Spans hard;
};

class HardKnotMergeTest : public KnotsTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(HardKnotMergeTest, DefectsCloserThanAQuarterInchJoin) {
  const auto& c = GetParam();
  // The gap is converted when the merge runs, so the display unit has to be set before
  // ProcessTheKnots.
  if (c.millimetres) millimetreDisplay();
  cKnots k(services);
  for (const auto& [s, e] : c.defects) k.AddAKnot(s, e);
  k.ProcessTheKnots();
  // Exact comparison works because BB is 0 and merging copies end points without computing new
  // ones.
  EXPECT_EQ(hardKnots(k), c.hard);
  double length = 0;
  for (const auto& [s, e] : c.hard) length += e - s;
  EXPECT_DOUBLE_EQ(k.LengthHardKnots(), length);
  // ProcessTheKnots also merges the B pairs, which are empty here.
  EXPECT_EQ(k.NumBKnots(), 0);
  EXPECT_EQ(k.LengthBKnots(), 0);
}

// The limit is the earlier end plus the gap, and a start must lie below it to join. In inches 2 +
// 0.25 = 2.25, so 2.2 joins and 2.25 does not. In millimetres the gap is 6.35, so after 20 a start
// of 26.3 joins and 26.35 does not. Below zero, -0.8 is under -1 + 0.25 = -0.75 and joins.
INSTANTIATE_TEST_SUITE_P(
    Cases, HardKnotMergeTest,
    ::testing::Values(MergeCase{"GapUnderAQuarter", false, {{1, 2}, {2.2, 3}}, {{1, 3}}},
                      MergeCase{"GapOfAQuarter", false, {{1, 2}, {2.25, 3}}, {{1, 2}, {2.25, 3}}},
                      MergeCase{"Enclosed", false, {{1, 5}, {2, 3}}, {{1, 5}}},
                      MergeCase{"Millimetres", true, {{10, 20}, {26.3, 30}}, {{10, 30}}},
                      MergeCase{"MillimetreGap", true, {{10, 20}, {26.35, 30}},
                                {{10, 20}, {26.35, 30}}},
                      MergeCase{"NegativeDefect", false, {{-3, -1}, {-0.8, 2}}, {{-3, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KnotsTest, NoDefectsKeepsTheLengthOfTheLastMerge) {
  cKnots k(services);
  k.AddAKnot(1, 3);
  k.ProcessHardKnots2();
  k.DeleteAKnot(1);
  // With the list empty the merge returns early: the hard knots are cleared but the length of 2
  // from {1, 3} remains.
  k.ProcessHardKnots2();
  EXPECT_EQ(k.NumHardKnots(), 0);
  EXPECT_EQ(k.LengthHardKnots(), 2);
}

// One set of end settings with the effective end and the hard knots it must give; the trims are
// the same for each case.
struct EndCase {
  const char* name;
  double lowLimit;  // inches
  int ioOption;
  double clampInches;
  double effectiveEOB;
  Spans hard;
};

class EndSettingsTest : public KnotsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndSettingsTest, TrimsAndTheStopAllowanceBecomeDefects) {
  const auto& c = GetParam();
  services.settings.setStartTrimIn(1);
  services.settings.setEndTrimIn(2);
  services.settings.setLoLimit(0, c.lowLimit);
  services.settings.setIOOption(c.ioOption);
  services.settings.setInBoardClampPosition(c.clampInches);
  cKnots k(services);
  k.SetBB(0);
  k.AddAKnot(40, 41);
  // The end must be known before AdjustEndSettings, which places the end trim and the tail from
  // it.
  k.PassEOB(96);
  k.AdjustEndSettings(RunSource::CutList);
  EXPECT_NEAR(k.EffectiveEOB(), c.effectiveEOB, 1e-9);
  k.ProcessTheKnots();
  const Spans got = hardKnots(k);
  // Stops the test on a wrong count, before the loop indexes both lists.
  ASSERT_EQ(got.size(), c.hard.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].first, c.hard[i].first, 1e-9) << i;
    EXPECT_NEAR(got[i].second, c.hard[i].second, 1e-9) << i;
  }
}

// A low limit of 2 takes 2 + 0.162 kerf + 0.0005 margin off 96, leaving 93.8375; a clamp at 5
// leaves 90.8375. Those tails swallow the end trim from 94 to 96. Without an allowance the trim
// stays, and the zero-length tail at 96 merges into it. A clamp at 1 is nearer than the limit, and
// I/O option 1 ignores the clamp.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndSettingsTest,
    ::testing::Values(
        EndCase{"LowLimit", 2, 0, 0, 93.8375, {{0, 1}, {40, 41}, {93.8375, 96}}},
        EndCase{"NoAllowance", 0, 0, 0, 96, {{0, 1}, {40, 41}, {94, 96}}},
        // With the PLC's I/O a clamp further out than the low limit sets the allowance.
        EndCase{"ClampFurther", 2, 2, 5, 90.8375, {{0, 1}, {40, 41}, {90.8375, 96}}},
        EndCase{"ClampNearer", 2, 2, 1, 93.8375, {{0, 1}, {40, 41}, {93.8375, 96}}},
        EndCase{"ClampWithoutPlc", 2, 1, 5, 93.8375, {{0, 1}, {40, 41}, {93.8375, 96}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The trim is added first, but the tail's start of 93.8375 is below 94, so it is inserted ahead.
TEST_F(KnotsTest, TheTailIsSortedInBeforeTheEndTrim) {
  services.settings.setEndTrimIn(2);
  services.settings.setLoLimit(0, 2);
  cKnots k(services);
  k.PassEOB(96);
  k.AdjustEndSettings(RunSource::CutList);
  EXPECT_EQ(k.BoardKnots().size(), 2u);
  EXPECT_NEAR(k.BoardKnots()[0].KS, 93.8375, 1e-9);
  EXPECT_EQ(k.BoardKnots()[1].KS, 94);
}

// With no trims and no allowance, the tail runs from 96 to 96 and is the one defect left to merge.
TEST_F(KnotsTest, AnUnmarkedBoardWithoutAllowanceHasAZeroLengthHardKnotAtItsEnd) {
  cKnots k(services);
  k.PassEOB(96);
  k.AdjustEndSettings(RunSource::CutList);
  k.ProcessTheKnots();
  EXPECT_EQ(hardKnots(k), (Spans{{96, 96}}));
}

TEST_F(KnotsTest, EndSettingsTwiceMergeIntoTheSameHardKnots) {
  services.settings.setStartTrimIn(1);
  services.settings.setLoLimit(0, 2);
  cKnots k(services);
  k.PassEOB(96);
  k.AdjustEndSettings(RunSource::CutList);
  k.AdjustEndSettings(RunSource::CutList);
  // Each call adds a start trim and a tail; no end trim is set. The repeats overlap their twins,
  // leaving two hard knots.
  EXPECT_EQ(k.BoardKnots().size(), 4u);
  k.ProcessTheKnots();
  EXPECT_EQ(k.NumHardKnots(), 2);
}

TEST_F(KnotsTest, TrimsFollowTheRunSource) {
  services.settings.setStartTrimIn(1);
  services.settings.neighbours.batchTrimCutCaption = [] { return std::string("3.5"); };
  services.settings.neighbours.batchEndTrimCutCaption = [] { return std::string("4"); };
  services.settings.neighbours.autoPusherTrim = [] { return 6.0; };
  struct Case {
    RunSource source;
    Spans defects;
  };
  // The batch trims come from caption texts: "3.5" gives {0, 3.5} and "4" gives 96 - 4 = 92. The
  // {96, 96} in each case is the zero-length tail.
  for (const Case& c : {Case{RunSource::CutList, {{0, 1}, {96, 96}}},
                        Case{RunSource::Batch, {{0, 3.5}, {92, 96}, {96, 96}}},
                        Case{RunSource::AutoPusher, {{0, 6}, {96, 96}}}}) {
    // A new list for each source, since the end settings add to the defects already there.
    cKnots k(services);
    k.PassEOB(96);
    k.AdjustEndSettings(c.source);
    EXPECT_EQ(starts(k.BoardKnots()), c.defects) << static_cast<int>(c.source);
  }
}

TEST_F(KnotsTest, PairListsMergeInOrderOfStart) {
  cKnots k(services);
  // Sorted, these are {1, 2}, {1, 1.5}, {2.1, 3} and {5, 6}. The second lies inside the first and
  // 2.1 is under 2.25, so {1, 3} and {5, 6} remain, with a length of 2 + 1.
  k.DefectPairs() = {{5, 6}, {1, 2}, {2.1, 3}, {1, 1.5}};
  k.ProcessHardKnots();
  EXPECT_EQ(k.NumHardKnotPairs(), 2);
  EXPECT_EQ(k.LengthHardKnots(), 3);
  k.BDefectPairs() = {{8, 9}, {3, 4}};
  k.ProcessBKnots();
  ASSERT_EQ(k.NumBKnots(), 2);
  EXPECT_EQ(k.BKnotStart(1), 3);
  EXPECT_EQ(k.BKnotEnd(2), 9);
  EXPECT_EQ(k.LengthBKnots(), 2);
  k.DefectPairs().clear();
  k.ProcessHardKnots();
  EXPECT_EQ(k.NumHardKnotPairs(), 0);
  // An empty pair list resets the length, unlike an empty defect list in ProcessHardKnots2.
  EXPECT_EQ(k.LengthHardKnots(), 0);
}

TEST_F(KnotsTest, AnIndexOutsideTheHardKnotsRaisesError9) {
  cKnots k(services);
  k.AddAKnot(1, 2);
  k.ProcessTheKnots();
  EXPECT_EQ(k.HardKnotStart(1), 1);
  // Just below and just above the single valid index.
  for (int i : {0, 2}) {
    EXPECT_EQ(test::errorNumber([&] { k.HardKnotStart(i); }), 9) << i;
    EXPECT_EQ(test::errorNumber([&] { k.HardKnotEnd(i); }), 9) << i;
  }
  EXPECT_EQ(test::errorNumber([&] { k.BKnotStart(1); }), 9);
}

TEST_F(KnotsTest, ResetEmptiesTheListsAndKeepsTheEndSettings) {
  services.settings.setLoLimit(0, 2);
  cKnots k(services);
  k.setDefectOptimize(true);
  k.SetBB(3);
  k.AddAKnot(5, 6);
  k.PassEOB(99);
  k.AdjustEndSettings(RunSource::CutList);
  k.ProcessTheKnots();
  k.Reset();
  EXPECT_EQ(k.BB(), 0);
  EXPECT_EQ(k.EOB(), 0);
  // Reset clears the measured end but not the raw or effective one; the latter was 99 - 3 = 96,
  // less 2.1625.
  EXPECT_EQ(k.RawEOB(), 99);
  EXPECT_NEAR(k.EffectiveEOB(), 93.8375, 1e-9);
  EXPECT_TRUE(k.DefectOptimize());
  EXPECT_TRUE(k.BoardKnots().empty());
  EXPECT_EQ(k.NumHardKnots(), 0);
}

}  // namespace
}  // namespace tsst
