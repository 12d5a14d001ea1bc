// Fractions of an inch: nearest 64th in lowest terms, ties to the lower 64th, the 1/128 limit,
// the carry to the next whole inch, and texts that are not numbers.
#include "labels/fractions.h"

#include <gtest/gtest.h>

namespace tsst {
namespace {

TEST(FractionsTest, DecimalTextsBecomeWholeInchesAndSixtyFourths) {
  const std::pair<const char*, const char*> cases[] = {
      {"12.5", "12 1/2"},       {"12.125", "12 1/8"},  {"0.25", "1/4"},      {"0.75", "3/4"},
      {"3", "3"},               {"3.0", "3"},          {"3.007", "3"},       {"2.999", "3"},
      {"0.997", "1"},           {"0.004", "0"},        {"2.0078125", "2"},   // exactly 1/128 over
      {"2.0234375", "2 1/64"},  // halfway between 1/64 and 1/32: the lower
      {"0.9921875", "63/64"},   // halfway between 63/64 and 1
      {"5.96875", "5 31/32"},   {" 7.25 ", "7 1/4"},  {"1E1", "10"},
      // Negative values: the magnitude's form after a minus sign; none is "-0".
      {"-12.5", "-12 1/2"},     {"-0.25", "-1/4"},     {"-0.004", "0"},
      // Not numbers: unchanged.
      {"", ""},                 {"abc", "abc"},        {"12.5in", "12.5in"}, {"1,000", "1,000"},
      {"True", "True"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(FormatAsFraction(text), expected) << text;
}

TEST(FractionsTest, TheTableHoldsTheSixtyThreeFractionsInLowestTerms) {
  const std::pair<long, const char*> cases[] = {
      {1, "1/64"},  {2, "1/32"},  {3, "3/64"},   {4, "1/16"},   {8, "1/8"},  {16, "1/4"}, {24, "3/8"},
      {32, "1/2"},  {40, "5/8"},  {48, "3/4"},   {56, "7/8"},   {62, "31/32"}, {63, "63/64"},
      {0, ""},      {64, ""},     {-1, ""},
  };
  for (const auto& [n, expected] : cases) EXPECT_EQ(GetFractionText(n), expected) << n;
  const auto table = BuildFractionTable();
  EXPECT_EQ(table[0], "");
  for (size_t n = 1; n < 64; ++n) EXPECT_EQ(table[n], GetFractionText(static_cast<long>(n)));
}

}  // namespace
}  // namespace tsst
