// The scribe and space-ball list checks: pieces, signs, empty pieces and the sum against the
// part length.
#include "parts_processor/core/position_lists.h"

#include <gtest/gtest.h>

namespace tsst::parts_processor {
namespace {

// The texts are written out again and not taken from the code under test, so a change of wording
// there fails here.
constexpr const char* kNotNumber = "A Scribe Location can not be evaluated as a number.";
constexpr const char* kNegative = "A Scribe Location value is < 0.";
constexpr const char* kBeyond =
    "The last absolute Scribe position (sum of incremental positions) exceeds the part length.";

// The pairs of cases fix the order of the checks: "2|-1|x" stops at the negative piece, "2|x|-1"
// at the piece that is no number. "1e3" shows that exponents are read, as 1000.
TEST(PositionLists, ScribeListCases) {
  struct Case {
    const char* list;
    double length;
    const char* message;  // "" passes
  } cases[] = {
      {"", 1, ""},          {"   ", 1, ""},          {"3|4", 7, ""},
      {" 3 | 4 ", 7, ""},   {"3|4", 6.9, kBeyond},  {"3||4", 100, kNotNumber},
      {"3|4|", 100, kNotNumber}, {"|3", 100, kNotNumber}, {"-1|2", 100, kNegative},
      {"2|-1|x", 100, kNegative}, {"2|x|-1", 100, kNotNumber}, {"0|0", 0, ""},
      {"1e3", 5000, ""},    {"1e3", 999, kBeyond},  {"1e", 5000, kNotNumber},
      {"1.5|2.5", 4, ""},
  };
  for (const auto& c : cases) {
    bool isError = false;
    // A leftover text shows that the check clears the message when a list passes.
    std::string message = "old";
    CheckScribeList(c.list, isError, message, c.length);
    EXPECT_EQ(isError, std::string(c.message) != "") << c.list;
    EXPECT_EQ(message, c.message) << c.list;
  }
}

// The same two variables serve all the calls, so the last one also proves that an earlier fault is
// wiped out.
TEST(PositionLists, SpaceBallListHasItsOwnMessages) {
  bool isError = false;
  std::string message;
  CheckSpaceBallList("a", isError, message, 10);
  EXPECT_TRUE(isError);
  EXPECT_EQ(message, "A Space Ball location can not be evaluated as a number.");
  CheckSpaceBallList("-2", isError, message, 10);
  EXPECT_EQ(message, "A Space Ball location is < 0.");
  // 6 + 5 = 11 is beyond 10, although each piece alone would fit.
  CheckSpaceBallList("6|5", isError, message, 10);
  EXPECT_EQ(message,
            "The last absolute Space Ball position (sum of incremental positions) exceeds the "
            "part length.");
  // 2 + 4 + 3 = 9 equals the length, the highest sum that passes.
  CheckSpaceBallList("2|4|3", isError, message, 9);
  EXPECT_FALSE(isError);
  EXPECT_EQ(message, "");
}

}  // namespace
}  // namespace tsst::parts_processor
