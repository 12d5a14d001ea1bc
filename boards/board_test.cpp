/*
 * Runs defect lists through cKnots and checks the clear boards, sections, cuts and messages that
 * cBoard makes of them. A test builds a list with knots, passes it to boardOf, and compares the
 * spans with positions worked by hand, to within 1e-9. Each board ends one kerf beyond its clear
 * span, which is why a 96 inch board is expected to end at 96.162. Errors that cBoard traps are
 * looked for in red, and those its accessors throw are checked by number.
 */
#include "boards/board.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boards/board_test_fixture.h"
#include "tests/support/vb_error.h"

namespace tsst {
namespace {

using Spans = std::vector<std::pair<double, double>>;

class BoardTest : public test::BoardModelTest {
 protected:
  // A defect list of the given defects and end (from BB 0), its end settings made and merged.
  std::shared_ptr<cKnots> knots(const Spans& defects, double eob) {
    // The end settings depend on the end of the board, and the merge comes last so that it takes
    // in the trims they add.
    auto k = std::make_shared<cKnots>(services);
    for (const auto& [s, e] : defects) k->AddAKnot(s, e);
    k->PassEOB(eob);
    k->AdjustEndSettings(RunSource::CutList);
    k->ProcessTheKnots();
    return k;
  }
  // Sectioning must come second, because determining the boards drops their sections. The returned
  // board still refers to the fixture's services, which outlive it.
  cBoard boardOf(const std::shared_ptr<cKnots>& k) {
    cBoard b(services);
    b.setKnots(k);
    b.DetermineTheBoards();
    b.SectionTheBoards();
    return b;
  }
  static Spans clearBoards(const cBoard& b) {
    Spans out;
    for (int i = 1; i <= b.NumBoards(); ++i) out.emplace_back(b.bstart(i), b.bend(i));
    return out;
  }
  static Spans sections(const cBoard& b, int ib) {
    Spans out;
    for (int i = 1; i <= b.NumSections(ib); ++i) {
      out.emplace_back(b.SectionStart(ib, i), b.SectionEnd(ib, i));
    }
    return out;
  }
  // ASSERT_EQ leaves only this helper: with different counts the indexing below is not reached,
  // but the calling test goes on.
  static void expectSpans(const Spans& got, const Spans& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << i;
      EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << i;
    }
  }
};

struct ClearCase {
  const char* name;
  Spans defects;
  Spans boards;
};

class ClearBoardsTest : public BoardTest, public ::testing::WithParamInterface<ClearCase> {};

// Kerf 0.162: a clear span must be longer than 1.162.
TEST_P(ClearBoardsTest, SpansLongerThanAnInchAndAKerfBecomeClearBoards) {
  const auto& c = GetParam();
  const cBoard b = boardOf(knots(c.defects, 96));
  expectSpans(clearBoards(b), c.boards);
  for (int i = 1; i <= b.NumBoards(); ++i) {
    // No B defects are given, so each board is a single A section with its whole length free, the
    // added kerf included.
    EXPECT_EQ(b.NumSections(i), 1);
    EXPECT_TRUE(b.TypeA(i, 1));
    EXPECT_NEAR(b.LenLeft(i, 1), b.bend(i) - b.bstart(i), 1e-9);
  }
}

// From 11 to 12.1 is 1.1, too short for a board; from 11 to 12.2 is 1.2, which makes one ending at
// 12.2 + 0.162 = 12.362. In KerfBump the first board ends at 10.162, already past the defect's end
// at 10.1, so the next start moves to 10.162 + 0.162 = 10.324.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClearBoardsTest,
    ::testing::Values(
        ClearCase{"NoDefect", {}, {{0, 96.162}}},
        ClearCase{"StartTrimAndDefect", {{0, 1}, {40, 41}}, {{1, 40.162}, {41, 96.162}}},
        ClearCase{"GapTooShort", {{10, 11}, {12.1, 13}}, {{0, 10.162}, {13, 96.162}}},
        ClearCase{"GapJustLongEnough", {{10, 11}, {12.2, 13}},
                  {{0, 10.162}, {11, 12.362}, {13, 96.162}}},
        ClearCase{"FirstDefectNearTheStart", {{0.5, 1}}, {{1, 96.162}}},
        ClearCase{"FirstDefectFurtherOn", {{2, 3}}, {{0, 2.162}, {3, 96.162}}},
        ClearCase{"DefectBeforeTheBoard", {{-3, -1}}, {{0, 96.162}}},
        ClearCase{"DefectAcrossTheStart", {{-1, 2}}, {{2, 96.162}}},
        ClearCase{"DefectPastTheEnd", {{96, 97}}, {{0, 96.162}}},
        // A defect thinner than a kerf: the next board starts one kerf after the last one ends.
        ClearCase{"KerfBump", {{10, 10.1}}, {{0, 10.162}, {10.324, 96.162}}}),
    [](const auto& info) { return std::string(info.param.name); });

// With a kerf of a quarter inch the minimum span, 1.25, is exact: a span of exactly that
// length is no clear board.
TEST_F(BoardTest, ASpanOfExactlyTheMinimumIsNoClearBoard) {
  // In the first list the span before 1.25 and the gap from 2 to 3.25 are both exactly 1.25 and
  // fail the strict comparison; the second list widens each to 1.5.
  services.settings.setSawKerf(0, 0.25);
  expectSpans(clearBoards(boardOf(knots({{1.25, 2}, {3.25, 4}}, 96))), {{4, 96.25}});
  expectSpans(clearBoards(boardOf(knots({{1.5, 2}, {3.5, 4}}, 96))),
              {{0, 1.75}, {2, 3.75}, {4, 96.25}});
}

TEST_F(BoardTest, OnlyDefectsInTheUsableBoardCountInTheirLength) {
  // The first defect ends before the board and the last starts at its end, so neither counts; [-1,
  // 2] gives 3 and [40, 41] gives 1.
  const cBoard b = boardOf(knots({{-3, -1.5}, {-1, 2}, {40, 41}, {96, 97}}, 96));
  EXPECT_NEAR(b.LengthOfKnots(), 4, 1e-9);
  EXPECT_EQ(b.EOB(), 96);
  EXPECT_EQ(b.EffectEOB(), 96);
}

// Marks to sections, worked by hand: BB 0, EOB 96 in, one defect [40, 41], start trim 1 in,
// end trim 2 in, low limit 2 in, kerf 0.162 in: usable end 96 - 2.162 - 0.0005 = 93.8375.
TEST_F(BoardTest, OneBoardFromMarksToSectionsInBothDisplayUnits) {
  for (const double scale : {1.0, 25.4}) {
    if (scale == 1.0) inchDisplay(); else millimetreDisplay();
    services.settings.setStartTrimIn(1 * scale);
    services.settings.setEndTrimIn(2 * scale);
    // Unlike the trims, the low limit is not scaled: it is in inches in both rounds.
    services.settings.setLoLimit(0, 2);
    auto k = std::make_shared<cKnots>(services);
    // Marks are measured from this beginning, so 45 to 46 becomes 40 to 41 and the end at 101
    // becomes 96.
    k->SetBB(5 * scale);
    k->AddAKnot(45 * scale, 46 * scale);
    k->PassEOB(101 * scale);
    k->AdjustEndSettings(RunSource::CutList);
    k->ProcessTheKnots();
    Spans hard;
    for (int i = 1; i <= k->NumHardKnots(); ++i) {
      hard.emplace_back(k->HardKnotStart(i), k->HardKnotEnd(i));
    }
    // The end trim alone would start at 94; the unusable tail from 93.8375 takes it in, leaving
    // one defect at the end.
    expectSpans(hard, {{0, 1 * scale}, {40 * scale, 41 * scale}, {93.8375 * scale, 96 * scale}});
    const cBoard b = boardOf(k);
    EXPECT_NEAR(b.EffectEOB(), 93.8375 * scale, 1e-9);
    // The last board ends at 93.8375 + 0.162 = 93.9995.
    expectSpans(clearBoards(b), {{1 * scale, 40.162 * scale}, {41 * scale, 93.9995 * scale}});
    expectSpans(sections(b, 2), {{41 * scale, 93.9995 * scale}});
    // The defect at the end starts right at the usable end and is not counted, which leaves 1 for
    // the start trim and 1 for the mark.
    EXPECT_NEAR(b.LengthOfKnots(), 2 * scale, 1e-9);
  }
}

// The board under test is [1, 40.162]. A B defect inside it gives A, B, A, while one reaching over
// an end is cut back to the board and has no A section on that side.
TEST_F(BoardTest, BKnotsSplitAClearBoardIntoSections) {
  struct Case {
    Spans bKnots;
    Spans sections;
    std::vector<bool> typeA;
  };
  for (const Case& c : {Case{{{5, 6}}, {{1, 5}, {5, 6}, {6, 40.162}}, {true, false, true}},
                        Case{{{39, 45}}, {{1, 39}, {39, 40.162}}, {true, false}},
                        Case{{{0, 3}}, {{1, 3}, {3, 40.162}}, {false, true}},
                        Case{{{5, 6}, {8, 9}},
                             {{1, 5}, {5, 6}, {6, 8}, {8, 9}, {9, 40.162}},
                             {true, false, true, false, true}}}) {
    auto k = knots({{0, 1}, {40, 41}}, 96);
    k->BDefectPairs() = c.bKnots;
    k->ProcessBKnots();
    const cBoard b = boardOf(k);
    expectSpans(sections(b, 1), c.sections);
    for (int i = 1; i <= b.NumSections(1); ++i) {
      EXPECT_EQ(b.TypeA(1, i), c.typeA[static_cast<std::size_t>(i - 1)]) << i;
    }
  }
}

TEST_F(BoardTest, ACutLongerThanTheRoomLeftIsAcceptedAndSectioningAgainEmptiesTheCuts) {
  cBoard b = boardOf(knots({{0, 1}, {40, 41}}, 96));
  ASSERT_NEAR(b.LenLeft(1, 1), 39.162, 1e-9);
  b.AddACut(1, 1, 30.162, 30, "A");
  b.AddACut(1, 1, 12.162, 12, "A");
  // 39.162 less 30.162 and 12.162 is -3.162.
  EXPECT_NEAR(b.LenLeft(1, 1), -3.162, 1e-9);
  EXPECT_EQ(b.NumCuts(1, 1), 2);
  EXPECT_EQ(b.CutLength(1, 1, 2), 12.162);
  EXPECT_EQ(b.BoardLength(1, 1, 1), 30);
  EXPECT_EQ(b.Grade(1, 1, 2), "A");
  b.SectionTheBoards();
  EXPECT_EQ(b.NumCuts(1, 1), 0);
  EXPECT_NEAR(b.LenLeft(1, 1), 39.162, 1e-9);
}

TEST_F(BoardTest, BSectionRoomRunsIntoNeighbouringSectionsWithoutCuts) {
  auto k = knots({{0, 1}, {40, 41}}, 96);
  k->BDefectPairs() = {{5, 6}, {20, 22}};
  k->ProcessBKnots();
  cBoard b = boardOf(k);  // A [1, 5], B [5, 6], A [6, 20], B [20, 22], A [22, 40.162]
  // With no cuts placed, the B section may use the whole board, 40.162 - 1, and not just its own
  // inch.
  EXPECT_NEAR(b.GetBSectionLengthLeft(1, 2), 39.162, 1e-9);
  b.AddACut(1, 1, 2, 2, "A");   // lo rises to 1 and grows by 2
  b.AddACut(1, 3, 4, 4, "A");   // hi falls to 20 and shrinks by 4
  b.AddACut(1, 2, 0.5, 0.5, "B");
  EXPECT_NEAR(b.GetBSectionLengthLeft(1, 2), 16 - 3 - 0.5, 1e-9);
  // The board has five sections, so this call reports Error 9 and returns 0.
  EXPECT_EQ(b.GetBSectionLengthLeft(1, 9), 0);
  EXPECT_EQ(red, (std::vector<std::string>{"Error #: 9, Subscript out of range, TSST"}));
}

TEST_F(BoardTest, WithoutADefectListTheErrorIsReported) {
  cBoard b(services);
  b.DetermineTheBoards();
  EXPECT_EQ(b.NumBoards(), 0);
  ASSERT_EQ(red.size(), 1u);
  // Only the start is compared, so the test does not depend on the rest of the message.
  EXPECT_EQ(red[0].rfind("Error #: 91, ", 0), 0u) << red[0];
}

TEST_F(BoardTest, AnIndexOutsideTheCountsRaisesError9) {
  // One board with one section and no cuts, so the three lookups below fail at a different level
  // each: board, section and cut.
  cBoard b = boardOf(knots({}, 96));
  EXPECT_EQ(test::errorNumber([&] { b.bstart(2); }), 9);
  EXPECT_EQ(test::errorNumber([&] { b.LenLeft(1, 0); }), 9);
  EXPECT_EQ(test::errorNumber([&] { b.CutLength(1, 1, 1); }), 9);
  b.AddACut(2, 1, 1, 1, "A");  // trapped and reported
  EXPECT_EQ(red, (std::vector<std::string>{"Error #: 9, Subscript out of range, TSST"}));
}

TEST_F(BoardTest, OperatorAndSupplierAreTrimmed) {
  cBoard b(services);
  b.setOperator("  Ann ");
  b.setSupplier(" Mill");
  EXPECT_EQ(b.Operator(), "Ann");
  EXPECT_EQ(b.Supplier(), "Mill");
}

}  // namespace
}  // namespace tsst
