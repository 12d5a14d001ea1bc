// The label text of a part: every slot kind, separators and lead texts, fractions by column
// name, missing rows and columns, the filter cleared on every way out, and the date and time
// from the clock.
#include "labels/label_text.h"

#include <ctime>

#include "tests/support/labels_fixture.h"

namespace tsst::test {
namespace {

// Goes the opposite way to LabelDateTime, from local calendar parts to milliseconds, so the
// expected texts hold in whatever time zone the test runs.
int64_t localEpochMs(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  // A negative value lets mktime decide whether daylight saving applies on that date; 0 would
  // shift summer times by the saving.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm)) * 1000;
}

TEST_F(LabelsTest, EachSlotKindMakesItsFieldAndKeepsItsSeparator) {
  struct Case {
    const char* what;
    std::vector<std::pair<size_t, std::string>> fields;  // slot, column
    std::vector<std::pair<size_t, std::string>> seps;   // separator, text
    int32_t id;
    bool fractions;
    std::string line1;
  };
  // The three blanks in "Door   Oak" are the separator after Door, the blank that stands for the
  // empty slot 2, and that slot's own separator; the blank after Oak is trimmed. PartLength stays
  // 12.5 because the whole column name must match, while "Width" matches in spite of its case.
  const Case cases[] = {
      {"name, EMPTY, material", {{1, "PartName"}, {3, "Material"}}, {}, 1, false, "Door   Oak"},
      {"a comma after slot 3 stays", {{1, "PartName"}, {3, "Material"}}, {{3, ","}}, 1, false, "Door   Oak,"},
      {"separators and a lead", {{1, "PartName"}, {2, "Qty"}}, {{1, "-"}, {2, "pcs"}, {13, "P:"}}, 1, false,
       "P:Door-4pcs"},
      {"an empty separator is a blank", {{1, "PartName"}, {2, "Qty"}}, {{1, ""}}, 1, false, "Door 4"},
      {"a Null keeps its place and separator", {{1, "PartName"}, {2, "Material"}}, {{1, "/"}, {2, "/"}}, 2,
       false, "Shelf/ /"},
      {"fractions by the column's name", {{1, "LENGTH"}, {2, "Width"}, {3, "PartLength"}}, {}, 1, true,
       "12 1/2 3/4 12.5"},
      {"no fractions when off", {{1, "LENGTH"}, {2, "Width"}}, {}, 1, false, "12.5 0.75"},
      {"a Null dimension is a blank", {{1, "LENGTH"}, {2, "PartName"}}, {}, 2, true, "Shelf"},
      {"FileName is the list's name, not the column", {{1, "FileName"}}, {}, 1, false, "Job42"},
      {"all EMPTY is an empty line", {}, {}, 1, false, ""},
      {"no such part", {{1, "PartName"}}, {}, 99, false, ""},
  };
  for (const Case& c : cases) {
    // The framework runs SetUp once before the test body, so it is called again here to start each
    // case from the fixture's settings and not from the slots of the case before.
    SetUp();
    labels.SetDimsAsFractions(c.fractions);
    for (auto& [k, col] : c.fields) slot(k, col);
    for (auto& [k, text] : c.seps) sep(k, text);
    EXPECT_EQ(pusherTexts(c.id)[0], c.line1) << c.what;
    // A count of 3 shows the whole list is visible again; a filter left on one part would give 1
    // or 0.
    EXPECT_EQ(parts.recordCount(), 3) << c.what;
  }
  EXPECT_TRUE(red.empty());
}

TEST_F(LabelsTest, TheFourLinesAndTwoObjectsWithTheDateAndTimeFromTheClock) {
  clock.setEpochMs(localEpochMs(2026, 3, 5, 14, 7));
  for (size_t k = 1; k <= 12; ++k) slot(k, "EMPTY");
  slot(1, "PartName");
  slot(4, "DATE/TIME");
  slot(5, "Material");
  slot(8, "Qty");
  slot(12, "FileName");
  slot(14, "LENGTH");
  // Separator 14 has nothing to do with slot 14: it is the lead of the second line, while slot 14
  // is the second object.
  sep(14, "D ");
  labels.SetDimsAsFractions(true);
  // The six texts are the four lines at 0 to 3 followed by the two objects at 4 and 5.
  const auto t = pusherTexts(1);
  EXPECT_EQ(t[0], "Door");
  EXPECT_EQ(t[1], "D 03/5/26 14:07 Oak");
  EXPECT_EQ(t[2], "4");
  EXPECT_EQ(t[3], "Job42");
  EXPECT_EQ(t[4], "");  // an EMPTY object stays empty, not a blank
  EXPECT_EQ(t[5], "12 1/2");

  // The on-screen label leaves the date out: its place is a blank and its separator (trimmed
  // before the lead text), and empty lines are left out.
  EXPECT_EQ(labels.OnScreenLabelText(parts, 1, "Shown"), " Door\n D Oak\n 4\n Shown\n");
  EXPECT_EQ(parts.recordCount(), 3);
  // A two-digit day and a single-digit hour show that the hour is padded to 09, where the day
  // above stayed a plain 5.
  EXPECT_EQ(LabelDateTime(localEpochMs(2026, 11, 23, 9, 5)), "11/23/26 09:05");
}

TEST_F(LabelsTest, TwelveSeparatorsGiveNoLeadTextsAndNoFailure) {
  slot(10, "PartName");
  // Slot 10 opens the fourth line, and 16 is that line's lead (13 plus 3).
  sep(16, "L:");
  EXPECT_EQ(pusherTexts(7)[3], "L:Lid");
  // Thirteen elements leave indexes 0 to 12: each slot still has its separator, but the lead set
  // above is gone.
  labels.LabelSeparators.resize(13);
  EXPECT_EQ(pusherTexts(7)[3], "Lid");
  EXPECT_TRUE(red.empty());
}

TEST_F(LabelsTest, FailuresAreReportedAndClearTheFilter) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string message;  // the start of the red box's text
    std::array<std::string, 6> texts;
    bool screenFails = true;  // the on-screen label reads slots 1 to 12 only
  };
  // A failure in slots 1 to 12 loses all six texts, but one in slot 13 comes after the lines are
  // composed, so "Door" remains. Cutting the names to 13 elements keeps slot 12 and makes slot 13
  // the first one out of range.
  const Case cases[] = {
      {"a column the list lacks", [&] { slot(2, "Colour"); }, "Error #: 3265, ", {}},
      {"an empty slot name", [&] { slot(5, ""); }, "Error #: 3265, ", {}},
      {"a slot list too short", [&] { labels.LabelFieldNames.resize(13); }, "Error #: 9, ",
       {"Door", "", "", "", "", ""}, false},
      {"an object column the list lacks", [&] { slot(13, "Barcode"); }, "Error #: 3265, ",
       {"Door", "", "", "", "", ""}, false},
      {"settings never loaded", [&] { labels.LabelFieldNames.clear(); labels.LabelSeparators.clear(); },
       "Error #: 9, ", {}},
  };
  for (const Case& c : cases) {
    SetUp();
    red.clear();
    slot(1, "PartName");
    c.arrange();
    // The list starts out filtered to another part. The "Door" texts then prove that the filter is
    // replaced by part 1, and the count of 3 that it is removed and not put back.
    parts.setFilter({{"AutoIDNum", db::Op::Eq, db::Value(7)}});
    EXPECT_EQ(pusherTexts(1), c.texts) << c.what;
    ASSERT_EQ(red.size(), 1u) << c.what;
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message and leaves its wording free.
    EXPECT_EQ(red[0].rfind(c.message, 0), 0u) << c.what << ": " << red[0];
    EXPECT_EQ(parts.recordCount(), 3) << c.what;

    // The on-screen label stays empty.
    EXPECT_EQ(labels.OnScreenLabelText(parts, 1, "x"), c.screenFails ? "" : " Door\n") << c.what;
    // Where the on-screen label fails too, it adds a second message of its own; otherwise the
    // count stays at the one from the pusher texts.
    EXPECT_EQ(red.size(), c.screenFails ? 2u : 1u) << c.what;
    EXPECT_EQ(parts.recordCount(), 3) << c.what;
  }
}

TEST_F(LabelsTest, APartNotInTheListGivesEmptyTextsAndNoMessage) {
  slot(1, "PartName");
  // A line slot and an object slot are both filled, so either would show text if a row were
  // wrongly found.
  slot(13, "PartName");
  EXPECT_EQ(pusherTexts(5), (std::array<std::string, 6>{}));
  EXPECT_EQ(labels.OnScreenLabelText(parts, 5, "x"), "");
  EXPECT_TRUE(red.empty());
  EXPECT_EQ(parts.recordCount(), 3);
}

}  // namespace
}  // namespace tsst::test
