/*
 * Checks that cut records start empty and answer only to indexes from 1 to the count, and that
 * yield figures come out rounded to two decimals. Results are compared exactly, since the kept
 * numbers are read back from two-decimal text.
 */
#include "boards/board_cuts.h"

#include <gtest/gtest.h>

#include "tests/support/vb_error.h"

namespace tsst {
namespace {

TEST(BoardCutsTest, ANewRecordIsEmptyAndFieldsAreWrittenAlone) {
  cBoardCuts cuts;
  EXPECT_EQ(cuts.NumSawCuts(), 0);
  cuts.AddACut();
  ASSERT_EQ(cuts.NumSawCuts(), 1);
  SawCut& c = cuts.Cut(1);
  EXPECT_EQ(c.CutStart, 0);
  EXPECT_EQ(c.IJField4, "");
  EXPECT_EQ(c.BarCode2, "");
  EXPECT_FALSE(c.PrintThePart);
  // The end is written before the start, to show that setting CutStart leaves it alone.
  c.CutEnd = 31;
  c.CutStart = 5;
  EXPECT_EQ(cuts.Cut(1).CutEnd, 31);
}

TEST(BoardCutsTest, AnIndexOutsideTheCountRaisesError9) {
  cBoardCuts cuts;
  EXPECT_EQ(test::errorNumber([&] { cuts.Cut(1); }), 9);
  cuts.AddACut();
  EXPECT_EQ(test::errorNumber([&] { cuts.Cut(0); }), 9);
  EXPECT_EQ(test::errorNumber([&] { cuts.Cut(2); }), 9);
}

TEST(BoardStatsTest, LengthsAreKeptToTwoDecimals) {
  cBoardStats s;
  // The last pair shows a half rounding away from zero on the negative side.
  for (const auto& [written, kept] :
       {std::pair{96.126, 96.13}, std::pair{96.1249, 96.12}, std::pair{-0.005, -0.01}}) {
    s.setBoardLength(written);
    s.setClearLength(written);
    EXPECT_EQ(s.BoardLength(), kept) << written;
    EXPECT_EQ(s.ClearLength(), kept) << written;
  }
}

TEST(BoardStatsTest, ComputeGivesTheThreePercentages) {
  cBoardStats s;
  s.setBoardLength(96);
  s.setLengthPartsCut(80.5);
  s.setNetBoardLength(96);
  s.setClearLength(90);
  s.Compute();
  // 80.5 / 96 is 83.854 percent, and 80.5 / 90 is 89.444.
  EXPECT_EQ(s.TotalYieldPer(), 83.85);
  EXPECT_EQ(s.ClearPer(), 93.75);
  EXPECT_EQ(s.ClearYieldPer(), 89.44);
}

// A percentage of a zero length cannot be computed: it is 0 instead of a division failure.
TEST(BoardStatsTest, APercentageOfAZeroLengthIsZero) {
  // BoardLength and NetBoardLength keep their initial 0, so all three percentages have a zero
  // base.
  cBoardStats s;
  s.setLengthPartsCut(10);
  s.setClearLength(0.001);  // kept as 0
  s.Compute();
  EXPECT_EQ(s.TotalYieldPer(), 0);
  EXPECT_EQ(s.ClearPer(), 0);
  EXPECT_EQ(s.ClearYieldPer(), 0);
}

}  // namespace
}  // namespace tsst
