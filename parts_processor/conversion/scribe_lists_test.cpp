// Scribe lists: unit conversion, reversal and the end-mark rules, as tables.
#include <gtest/gtest.h>

#include "parts_processor/conversion/scribe_lists.h"

namespace tsst::parts_processor {
namespace {

TEST(ScribeListsTest, ConvertingUnits) {
  struct Case {
    const char* list;
    double factor;
    int decimals;
    const char* expected;
  };
  for (const Case& c : {
           Case{"1|0|x|2", 25.4, 3, "25.4|50.8"},
           Case{"0|0", 25.4, 3, ""},
           Case{"  ", 25.4, 3, ""},
           Case{" 1 | -2 |3", 25.4, 3, "25.4|76.2"},
           Case{"25.4|10", 1 / 25.4, 4, "1|0.3937"},
           // Halves to the even digit at the given decimals.
           Case{"0.0125|0.0135", 1, 3, "0.012|0.014"},
           Case{"1||2|", 2, 3, "2|4"},
       })
    EXPECT_EQ(ConvertScribeUnits(c.list, c.factor, c.decimals), c.expected) << c.list;
}

TEST(ScribeListsTest, ReversingAndTheEndMarks) {
  EXPECT_EQ(ReverseTheScribes("12.5"), "12.5");
  EXPECT_EQ(ReverseTheScribes("1|2|3"), "3|2|1");
  EXPECT_EQ(ReverseTheScribes("a||b"), "b||a");
  EXPECT_EQ(ReverseTheScribes(""), "");

  struct Case {
    const char* list;
    double length;
    const char* added;    // CheckForAddEndScribe
    const char* removed;  // CheckForRemoveEndScribe
    const char* reversed; // the whole turn end for end
  };
  for (const Case& c : {
           Case{"10|20", 100, "10|20|70", "10|20", "70|20"},
           Case{"10|89.8", 100, "10|89.8", "10", "89.8"},
           Case{"0.1", 100, "0.1", "0.1", "0.1"},
           Case{"95", 100, "95|5", "95", "5"},
           Case{"", 100, "", "", ""},
           Case{"60|60", 100, "60|60", "60", "60"},  // beyond the end: nothing added, last dropped
           Case{"10|x|20", 100, "10|x|20|70", "10|x|20", "70|20|x"},
           Case{"10.1234|20", 100, "10.1234|20|69.877", "10.1234|20", "69.877|20"},
       }) {
    EXPECT_EQ(CheckForAddEndScribe(c.list, c.length), c.added) << c.list;
    EXPECT_EQ(CheckForRemoveEndScribe(c.list, c.length), c.removed) << c.list;
    EXPECT_EQ(ReverseScribeList(c.list, c.length), c.reversed) << c.list;
  }
}

}  // namespace
}  // namespace tsst::parts_processor
