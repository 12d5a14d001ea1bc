// The settings screens' shared rules: typed distances, QR boxes and keyed rows.
#include <gtest/gtest.h>

#include "labels/settings_screen_rules.h"
#include "tests/support/temp_home.h"

namespace tsst {
namespace {

TEST(SettingsScreenRules, DistancesAreAllCheckedBeforeAnyIsTaken) {
  struct Case {
    std::vector<NumberEntry> entries;
    std::optional<std::vector<double>> numbers;
    std::string message;
  };
  // In the second case both entries are bad and only A's message appears, so checking stops at the
  // first refusal. In the last two A is good, yet no numbers come back at all.
  const Case cases[] = {
      {{{"A", " 1.5 "}, {"B", "0"}}, std::vector<double>{1.5, 0}, ""},
      {{{"A", ""}, {"B", "x"}}, std::nullopt, "You must enter a value for A."},
      {{{"A", "1"}, {"B", "x"}}, std::nullopt,
       "The value entered for B can not be evaluated as a number. Please re-enter."},
      {{{"A", "1"}, {"B", "-1"}}, std::nullopt, "The value entered for B must be >= 0, Please re-enter."},
  };
  for (const Case& c : cases) {
    std::string message;
    // The second entry labels a failure, so each case needs at least two entries.
    EXPECT_EQ(CheckDistanceEntries(c.entries, message), c.numbers) << c.entries[1].text;
    EXPECT_EQ(message, c.message);
  }
}

TEST(SettingsScreenRules, BoxNumbersAreReadOnceThenBoundedAndRounded) {
  struct Case {
    const char* text;
    int32_t least, most, value;
    bool clamped;
  };
  // Text without a number reads as 0, which counts as clamped only when 0 is out of range: "abc"
  // with a least of 1 becomes 1 and is clamped, while "" with a least of 0 is not.
  const Case cases[] = {{"7", 1, 5, 5, true},     {"0", 1, 5, 1, true},   {"abc", 1, 5, 1, true},
                        {"3x", 1, 5, 3, false},   {"2.5", 1, 5, 2, false}, {"3.5", 1, 5, 4, false},
                        {"9", 0, 3, 3, true},     {"-2", 0, 3, 0, true},  {"", 0, 3, 0, false}};
  for (const Case& c : cases) {
    const BoxNumber n = ReadBoundedBox(c.text, c.least, c.most);
    EXPECT_EQ(n.value, c.value) << c.text;
    EXPECT_EQ(n.clamped, c.clamped) << c.text;
  }
}

TEST(SettingsScreenRules, AKeyedRowIsUpdatedOrAdded) {
  test::writeText(test::home() / "rows.db", "");  // an empty file is an empty database
  auto conn = db::Connection::open((test::home() / "rows.db").string(), db::Origin::Own);
  conn->execute("CREATE TABLE t (FieldName TEXT, FieldText TEXT)");
  // Two rows share the key A, so the result "A9,A2" shows that only the first is changed.
  conn->execute("INSERT INTO t VALUES ('A', '1'), ('A', '2')");
  db::Recordset rs = db::Recordset::openTable(conn, "t");
  WriteKeyedRow(rs, "FieldName", "A", "FieldText", "9");
  // The call before left the filter on A; B is still looked up in the whole table, not found, and
  // added as a third row.
  WriteKeyedRow(rs, "FieldName", "B", "FieldText", "5");
  EXPECT_EQ(conn->scalar("SELECT group_concat(FieldName || FieldText, ',') FROM t").toText(), "A9,A2,B5");
}

}  // namespace
}  // namespace tsst
