#include "cutlist/parts_display_settings.h"

#include <gtest/gtest.h>

#include "config/services.h"

namespace tsst::cutlist {
namespace {

TEST(PartsDisplayRules, RenumberingKeepsTheColumnsOneToN) {
  struct Case {
    int from, to;
    std::vector<int> after;  // by grid position, before the rows are ordered
  };
  const Case cases[] = {
      {7, 3, {1, 2, 4, 5, 6, 7, 3, 8}},  // the former 3 to 6 become 4 to 7
      {5, 2, {1, 3, 4, 5, 2, 6, 7, 8}},
      {2, 6, {1, 6, 2, 3, 4, 5, 7, 8}},  // down: the ones in between move up
      {1, 8, {8, 1, 2, 3, 4, 5, 6, 7}},
      {8, 1, {2, 3, 4, 5, 6, 7, 8, 1}},
      {4, 4, {1, 2, 3, 4, 5, 6, 7, 8}},  // the same number again changes nothing
      {4, 9, {1, 2, 3, 4, 5, 6, 7, 8}},  // beyond the rows: nothing
  };
  for (const Case& c : cases) {
    std::vector<int> numbers{1, 2, 3, 4, 5, 6, 7, 8};
    RenumberColumns(numbers, c.from, c.to);
    EXPECT_EQ(numbers, c.after) << c.from << " -> " << c.to;
  }
}

TEST(PartsDisplayRules, LabelsMustBePresentAndUnique) {
  auto rows = [](std::vector<std::string> labels) {
    std::vector<DisplayRow> out;
    for (auto& l : labels) out.push_back({0, "X", 1, true, l});
    return out;
  };
  struct Case {
    std::vector<std::string> labels;
    GridCheck expected;
  };
  const Case cases[] = {
      {{"qty", " Length ", "mat"}, GridCheck::Ok},
      {{"QTY", "   ", "MAT"}, GridCheck::MissingLabel},
      {{"QTY", "", "QTY"}, GridCheck::MissingLabel},  // a missing label is reported first
      {{"Oak", " OAK  ", "PINE"}, GridCheck::DuplicateLabel},  // case and end blanks do not count
      {{"A B", "AB"}, GridCheck::Ok},
  };
  for (const Case& c : cases) {
    auto r = rows(c.labels);
    EXPECT_EQ(CheckGrid(r), c.expected) << c.labels[0] << "," << c.labels[1];
  }
  auto r = rows({" qty ", "Length"});
  CheckGrid(r);
  EXPECT_EQ(r[0].label, "QTY");
  EXPECT_EQ(r[1].label, "LENGTH");
}

TEST(PartsDisplayRules, OnlyQuantityAndLengthMustBeShown) {
  for (const char* n : {"QUANTITY", " quantity ", "Length"}) EXPECT_TRUE(MustBeShown(n)) << n;
  for (const char* n : {"QTY", "LENGTHS", "", "ORIG_QTY"}) EXPECT_FALSE(MustBeShown(n)) << n;
}

}  // namespace
}  // namespace tsst::cutlist
