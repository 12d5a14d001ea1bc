#include "cutlist/clear_span_optimiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/vb_error.h"

namespace tsst::cutlist {
namespace {

using test::errorNumber;

struct Size {
  int64_t quantity;
  double cut;
};

struct SearchCase {
  const char* name;
  double span;
  std::vector<Size> sizes;  // added in this order, numbered 1.. by the caller
  bool firstFit = true;
  double unitsPerInch = 1.0;
  // Expected: the sizes accepted (the caller's numbers), their best counts, the residual and the
  // passes. No solution when counts is empty.
  std::vector<int64_t> accepted;
  std::vector<int64_t> counts;
  double residual = 0;
  int64_t iterations = 0;
  double residualTolerance = 0;  // 0: exact
};

cAllOpt search(const SearchCase& c, int64_t maxIter = 10000) {
  OptimiserSettings s;
  s.FirstFit = c.firstFit;
  s.UnitsPerInch = c.unitsPerInch;
  s.MaxIter = maxIter;
  cAllOpt opt(s);
  opt.Reset();
  opt.setClearSpan(c.span);
  for (size_t i = 0; i < c.sizes.size(); ++i) {
    opt.AddASize(c.sizes[i].quantity, c.sizes[i].cut, c.sizes[i].cut - 0.125,
                 static_cast<int64_t>(i + 1));
  }
  opt.FindOptimalSolution();
  return opt;
}

void expectResult(const SearchCase& c, const cAllOpt& opt) {
  SCOPED_TRACE(c.name);
  ASSERT_EQ(opt.NumSizes(), static_cast<int64_t>(c.accepted.size()));
  for (int64_t i = 1; i <= opt.NumSizes(); ++i) {
    EXPECT_EQ(opt.LengthIndex(i), static_cast<double>(c.accepted[static_cast<size_t>(i - 1)]));
  }
  EXPECT_EQ(opt.NumberOfIterations(), c.iterations);
  if (c.counts.empty()) {
    EXPECT_FALSE(opt.IsSolution());
    return;
  }
  ASSERT_TRUE(opt.IsSolution());
  for (int64_t i = 1; i <= opt.NumSizes(); ++i) {
    EXPECT_EQ(opt.OptQuantity(i), c.counts[static_cast<size_t>(i - 1)]) << "size " << i;
  }
  if (c.residualTolerance == 0) {
    EXPECT_EQ(opt.OptResidual(), c.residual);
  } else {
    EXPECT_NEAR(opt.OptResidual(), c.residual, c.residualTolerance);
  }
}

// The cases worked by hand from the rules of the search.
TEST(ClearSpanOptimiser, SearchCases) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<SearchCase> cases = {
      {"every cut longer than the span", 100, {{5, 100.5}, {2, 120}}, true, 1, {}, {}, 0, 0},
      {"every quantity below 1", 100, {{0, 30}, {-3, 40}}, false, 1, {}, {}, 0, 0},
      {"a size longer than the span takes no number", 100, {{1, 120}, {10, 30}}, true, 1,
       {2}, {3}, 10, 0},
      // One size: the maximum count 3 fits, all-fit, no pass.
      {"one size, all fit", 100, {{10, 30}}, false, 1, {1}, {3}, 10, 0},
      // 33, 34, 51 (maximum 3, 2, 1): 218 > 100; best fit 51 + 34 leaves 15.
      {"best fit with FirstFit", 100, {{5, 33}, {5, 34}, {5, 51}}, true, 1, {1, 2, 3},
       {0, 1, 1}, 15, 0},
      // The enumeration: 33x3 leaves 1, 33x2 + 34 leaves 0, ..., the sixth pass stops at
      // 34x2 + 51 > 100 and carries into the end marker.
      {"enumeration finds the exact fill", 100, {{5, 33}, {5, 34}, {5, 51}}, false, 1,
       {1, 2, 3}, {2, 1, 0}, 0, 6},
      // Ties: 25x4 and 25x2 + 50 leave 0 with more pieces than the best fit's 50x2 and stay
      // out; 50x2 again has as many pieces and replaces it.
      {"equal residual keeps the fewer pieces", 100, {{4, 25}, {2, 50}}, false, 1, {1, 2},
       {0, 2}, 0, 3},
      // 2 x 50.000004 is within 0.00001 inch of the span.
      {"all-fit tolerance in inches", 100, {{1, 50.000004}, {1, 50.000004}}, true, 1, {1, 2},
       {1, 1}, -0.000008, 0, 1e-12},
      // The same tolerance scaled to millimetres: 0.000254 mm.
      {"all-fit tolerance in millimetres", 2540, {{1, 1270.0001}, {1, 1270.0001}}, true, 25.4,
       {1, 2}, {1, 1}, -0.0002, 0, 1e-9},
      {"over the tolerance it is no all-fit", 100, {{1, 50.00001}, {1, 50.00001}}, true, 1,
       {1, 2}, {0, 1}, 49.99999, 0, 1e-9},
      // Three cuts of 32.011 fill 96.033 exactly, but 96.033 - 3 x 32.011 is -1.4e-14 in
      // doubles: the best fit keeps them.
      {"exact best fit a hair below zero", 96.033, {{1, 10}, {3, 32.011}}, true, 1, {1, 2},
       {0, 3}, 96.033 - 3 * 32.011, 0},
      // The same fill found by the enumeration, whose sum 32.011 + 32.011 + 32.011 lands a hair
      // over 96.033: before the pass meets it the best fit holds 50 + 32.011 + 10.
      {"exact enumerated fill a hair over the span", 96.033, {{1, 10}, {3, 32.011}, {1, 50}},
       false, 1, {1, 2, 3}, {0, 3, 0}, 96.033 - (32.011 + 32.011 + 32.011), 7},
      // Unusable cut lengths are left out; the others are searched as usual.
      {"cut length zero", 100, {{5, 0}, {10, 30}}, true, 1, {2}, {3}, 10, 0},
      {"cut length negative", 100, {{5, -2}, {10, 30}}, true, 1, {2}, {3}, 10, 0},
      {"cut length not a number", 100, {{5, nan}, {10, 30}}, true, 1, {2}, {3}, 10, 0},
      {"cut length infinite", 100, {{5, -inf}, {10, 30}}, true, 1, {2}, {3}, 10, 0},
      {"cut length below the floor", 100, {{100000, 0.0099}, {10, 30}}, true, 1, {2}, {3},
       10, 0},
      {"cut length at the floor", 0.05, {{100000, 0.01}}, true, 1, {1}, {5}, 0.05 - 0.05, 0,
       1e-15},
      {"span not a number", nan, {{5, 30}}, true, 1, {}, {}, 0, 0},
  };
  for (const auto& c : cases) expectResult(c, search(c));
}

// Exact fills whose count of pieces came out of a quotient that lands a hair under a whole
// number: the count used to be truncated one short.
TEST(ClearSpanOptimiser, ACountThatFillsTheSpanExactlyIsNotTruncatedShort) {
  const std::vector<SearchCase> cases = {
      // (39.714 - 20.015) / 19.699 is 0.9999999999999998: the enumeration filled no 19.699
      // and kept 20.51 alone (19.204 left). Cut lengths as GetParts makes them, part + kerf.
      {"enumeration's fill, inches", 39.714,
       {{1, 19.574 + 0.125}, {1, 19.89 + 0.125}, {1, 20.385 + 0.125}}, false, 1, {1, 2, 3},
       {1, 1, 0}, 0, 4, 1e-9},
      // 2594 - 2 x 764.1 leaves exactly 2 x 532.9, a quotient of 1.9999999999999998: three
      // and one were kept (231.2 mm left).
      {"enumeration's fill, millimetres", 2594.0, {{20, 529.7 + 3.2}, {13, 760.9 + 3.2}}, false,
       25.4, {1, 2}, {2, 2}, 0, 4, 1e-9},
      // The best fit, from the last size: 19.699, then (39.714 - 19.699) / 20.015, again
      // 0.9999999999999998; it kept 19.699 alone (20.015 left).
      {"best fit", 39.714, {{1, 30}, {1, 19.89 + 0.125}, {1, 19.574 + 0.125}}, true, 1,
       {1, 2, 3}, {0, 1, 1}, 0, 0, 1e-9},
  };
  for (const auto& c : cases) expectResult(c, search(c));
}

TEST(ClearSpanOptimiser, MaxCountTakesTheToleranceOnTheQuotient) {
  // 0.3 / 0.1 is 2.9999999999999996 in doubles: the tolerance lets the third piece in.
  cAllOpt opt;
  opt.setClearSpan(0.3);
  opt.AddASize(10, 0.1, 0.1, 1);
  opt.FindOptimalSolution();
  ASSERT_TRUE(opt.IsSolution());
  EXPECT_EQ(opt.OptQuantity(1), 3);
  // Limited to the quantity offered.
  opt.Reset();
  opt.AddASize(2, 0.1, 0.1, 1);
  opt.FindOptimalSolution();
  EXPECT_EQ(opt.OptQuantity(1), 2);
}

TEST(ClearSpanOptimiser, UnusableSizesAreLogged) {
  std::vector<std::string> lines;
  OptimiserSettings s;
  s.log = [&](const std::string& l) { lines.push_back(l); };
  cAllOpt opt(s);
  opt.setClearSpan(96);
  opt.AddASize(3, 0, 0, 4);
  opt.AddASize(3, 0.001, 0.001, 5);
  opt.AddASize(3, 120, 120, 6);  // longer than the span: left out as the search always did
  opt.AddASize(0, 10, 10, 7);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("size 4"), std::string::npos);
  EXPECT_NE(lines[1].find("size 5"), std::string::npos);
  EXPECT_EQ(opt.NumSizes(), 0);
}

TEST(ClearSpanOptimiser, MaxIterCapsThePasses) {
  SearchCase c{"many combinations", 288, {{10, 10.125}, {10, 12.125}, {10, 15.125},
                                          {10, 20.125}, {10, 25.125}}, false, 1, {}, {}, 0, 0, 0};
  cAllOpt full = search(c, 1000000);
  ASSERT_GT(full.NumberOfIterations(), 1001);
  cAllOpt capped = search(c, 1000);
  EXPECT_EQ(capped.NumberOfIterations(), 1001);
  EXPECT_TRUE(capped.IsSolution());
  EXPECT_GE(capped.OptResidual(), full.OptResidual());
  // What is reported is a real fill of the span.
  double used = 0;
  for (int64_t i = 1; i <= capped.NumSizes(); ++i) {
    used += static_cast<double>(capped.OptQuantity(i)) * capped.PartCutLength(i);
  }
  EXPECT_NEAR(288 - used, capped.OptResidual(), 1e-9);
}

TEST(ClearSpanOptimiser, ResultsReadBackAndTheObjectServesTheNextSpan) {
  OptimiserSettings s;
  s.FirstFit = false;
  cAllOpt opt(s);
  opt.setClearSpan(100);
  opt.AddASize(5, 33, 32.875, 11);
  opt.AddASize(5, 34, 33.875, 12);
  opt.AddASize(5, 51, 50.875, 13);
  opt.FindOptimalSolution();
  ASSERT_TRUE(opt.IsSolution());
  EXPECT_EQ(opt.PartLength(1), 32.875);
  EXPECT_EQ(opt.PartCutLength(2), 34);
  EXPECT_EQ(opt.LengthIndex(3), 13.0);
  EXPECT_EQ(errorNumber([&] { opt.OptQuantity(4); }), 9);
  EXPECT_EQ(errorNumber([&] { opt.PartLength(0); }), 9);

  // A second search without Reset starts afresh and gives the same answer.
  opt.FindOptimalSolution();
  EXPECT_EQ(opt.OptQuantity(1), 2);
  EXPECT_EQ(opt.OptQuantity(2), 1);
  EXPECT_EQ(opt.NumberOfIterations(), 6);

  // Reset keeps the span and the last results, and the next span is searched on its own.
  opt.Reset();
  EXPECT_EQ(opt.NumSizes(), 0);
  EXPECT_EQ(opt.ClearSpan(), 100);
  EXPECT_TRUE(opt.IsSolution());
  opt.setClearSpan(60);
  opt.AddASize(4, 25, 24.875, 1);
  opt.AddASize(2, 50, 49.875, 2);
  opt.FindOptimalSolution();
  ASSERT_TRUE(opt.IsSolution());
  EXPECT_EQ(opt.OptQuantity(1), 0);
  EXPECT_EQ(opt.OptQuantity(2), 1);
  EXPECT_EQ(opt.OptResidual(), 10);

  // The span lowered under the first size after it was added: no solution, no pass.
  opt.setClearSpan(20);
  opt.FindOptimalSolution();
  EXPECT_FALSE(opt.IsSolution());
  EXPECT_EQ(opt.NumberOfIterations(), 0);
}

TEST(SubParts, EntriesQuantitiesAndBooking) {
  cSubParts parts;
  EXPECT_EQ(parts.SmallestLengthLeft(), 1000000000.0);
  parts.AddLength(2, 12, 12.125);
  parts.AddLength(3, 12, 99);  // same length as the last entry: its cut length stays
  parts.AddLength(1, 10, 10.125);
  parts.AddLength(4, 12, 12.125);  // after another length: an entry of its own
  parts.AddLength(0, 8, 8.125);
  ASSERT_EQ(parts.NumLengths(), 4);
  EXPECT_EQ(parts.Quantity(1), 5);
  EXPECT_EQ(parts.CutLength(1), 12.125);
  EXPECT_EQ(parts.PartLength(3), 12);
  EXPECT_EQ(parts.Quantity(3), 4);
  EXPECT_EQ(parts.TotalQuantityLeft(), 10);
  // Entry 4 has nothing left: the smallest cut with a quantity is 10.125.
  EXPECT_EQ(parts.SmallestLengthLeft(), 10.125);
  parts.LengthUsed(2, 1);
  EXPECT_EQ(parts.Quantity(2), 0);
  EXPECT_EQ(parts.QuantityUsed(2), 1);
  EXPECT_EQ(parts.TotalQuantityLeft(), 9);
  EXPECT_EQ(parts.SmallestLengthLeft(), 12.125);
  parts.LengthUsed(1, 5);
  parts.LengthUsed(3, 4);
  EXPECT_EQ(parts.SmallestLengthLeft(), 1000000000.0);
  EXPECT_EQ(parts.TotalQuantityLeft(), 0);
  EXPECT_EQ(errorNumber([&] { parts.Quantity(5); }), 9);
  EXPECT_EQ(errorNumber([&] { parts.LengthUsed(0, 1); }), 9);
}

// Quantities of one length that would pass the largest count stay at it (they used to wrap).
TEST(SubParts, QuantitiesSaturateAtTheLargestCount) {
  const int64_t big = 9000000000000000000LL;
  const int64_t most = std::numeric_limits<int64_t>::max();
  cSubParts parts;
  parts.AddLength(big, 12, 12.125);
  parts.AddLength(big, 12, 12.125);
  parts.AddLength(big, 20, 20.125);
  EXPECT_EQ(parts.Quantity(1), most);
  EXPECT_EQ(parts.Quantity(2), big);
  EXPECT_EQ(parts.TotalQuantityLeft(), most);
  parts.LengthUsed(2, 5);
  EXPECT_EQ(parts.TotalQuantityLeft(), most - 5);
  cSubParts negative;
  negative.AddLength(-big, 12, 12.125);
  negative.AddLength(-big, 12, 12.125);
  EXPECT_EQ(negative.Quantity(1), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(negative.TotalQuantityLeft(), std::numeric_limits<int64_t>::min());
}

// The board optimisation's use: one list, one optimiser, clear sections filled in turn and
// booked against the list.
TEST(SubParts, FillingSectionsBooksWhatWasPlaced) {
  cSubParts parts;
  parts.AddLength(3, 20, 20.125);
  parts.AddLength(2, 30, 30.125);
  parts.AddLength(1, 45, 45.125);
  OptimiserSettings s;
  s.FirstFit = false;
  cAllOpt opt(s);
  int64_t placed = 0;
  for (double section : {96.0, 50.0, 19.0, 25.0}) {
    if (section < parts.SmallestLengthLeft()) continue;
    opt.Reset();
    opt.setClearSpan(section);
    for (int64_t i = 1; i <= parts.NumLengths(); ++i) {
      opt.AddASize(parts.Quantity(i), parts.CutLength(i), parts.PartLength(i), i);
    }
    opt.FindOptimalSolution();
    if (!opt.IsSolution()) continue;
    for (int64_t i = 1; i <= opt.NumSizes(); ++i) {
      if (opt.OptQuantity(i) == 0) continue;
      parts.LengthUsed(static_cast<int64_t>(opt.LengthIndex(i)), opt.OptQuantity(i));
      placed += opt.OptQuantity(i);
    }
  }
  // 96: 45.125 + 30.125 + 20.125 leave 0.625; 50: two of 20.125 leave 9.75 (30.125 would
  // leave 19.875); 19 and 25 are shorter than the 30.125 still left.
  EXPECT_EQ(parts.Quantity(1), 0);
  EXPECT_EQ(parts.Quantity(2), 1);
  EXPECT_EQ(parts.Quantity(3), 0);
  EXPECT_EQ(placed, 5);
  EXPECT_EQ(parts.TotalQuantityLeft(), 1);
}

}  // namespace
}  // namespace tsst::cutlist
