// The rules of the preset pages, the entry dialog and the load dialog, without a window.
#include "shell/preset_rules.h"

#include <gtest/gtest.h>

namespace tsst {
namespace {

TEST(PresetRules, ButtonCaptionsShowLabelAndPositionOnTwoLines) {
  EXPECT_EQ(presets::ButtonCaption("Door", "12.5"), "Door\n(12.5)");
  EXPECT_EQ(presets::ButtonCaption("", ""), "\n()");
}

// Each row goes through PresetMove, so it covers reading the stored text as well as the
// arithmetic: (12.5 + 0.5) x 3468 is 45084. The rows without a result are an empty text, two texts
// that are not numbers, and a sum that overflows.
TEST(PresetRules, MovesRoundToFourPlacesAndSendZeroForATargetThatRoundsToZero) {
  struct Case {
    const char* position;
    double offset;
    double unitsFactor;
    std::optional<std::string> sent;
  };
  const Case cases[] = {
      {"12.5", 0, 3468, "43350"},
      {"12.5", 0.5, 3468, "45084"},
      {"1.23456789", 0, 1, "1.2346"},
      {"-3", 0, 1, "-3"},
      {"0", 0, 3468, "0"},
      {"0.00000001", 0, 3468, "0"},  // 0.0000347: "####.####" leaves only "."
      {"-0.00001", 0, 1, "0"},       // no "-0"
      {"", 0, 3468, std::nullopt},
      {"abc", 0, 3468, std::nullopt},
      {"12,5", 0, 3468, std::nullopt},
      {"1e308", 1e308, 3468, std::nullopt},  // not a finite target
  };
  // The position is streamed so that a failure names its row.
  for (const Case& c : cases)
    EXPECT_EQ(presets::PresetMove(c.position, c.offset, c.unitsFactor), c.sent) << c.position;
}

// Trim comes off before the factor is applied: (0 - 0 + 0.5) x 2 gives "1". A trim longer than the
// stock gives a negative target, which is passed on and not refused.
TEST(PresetRules, LoadMoveIsStockPlusOffsetLessTrim) {
  EXPECT_EQ(presets::LoadMove("96", "1", 0, 1), "95");
  EXPECT_EQ(presets::LoadMove("", "", 0.5, 2), "1");           // empty texts read as 0
  EXPECT_EQ(presets::LoadMove("12.5.3", "0", 0, 1), "12.5");   // reading stops at the second point
  EXPECT_EQ(presets::LoadMove("10", "12", 0, 1), "-2");        // sent unchanged
  EXPECT_EQ(presets::LoadMove("1", "1", 0, 3468), "0");
}

TEST(PresetRules, AnEntryAboveZeroSetsThePresetAnythingElseEmptiesIt) {
  PresetTables t;
  // Preset 5 counts from 0, so the checks look in slot 6.
  presets::ApplyEntry(t, 2, 5, 25.375, "Saw, left");
  EXPECT_EQ(t.PresetLabels[2][6], "Saw, left");
  EXPECT_EQ(t.PresetPositions[2][6], "25.375");
  for (double r : {-1.0, -2.0}) {
    // Filled again on each pass, so the empty texts checked below come from this pass's result and
    // not from the one before.
    presets::ApplyEntry(t, 2, 5, 25.375, "x");
    presets::ApplyEntry(t, 2, 5, r, "ignored");
    EXPECT_EQ(t.PresetLabels[2][6], "") << r;
    EXPECT_EQ(t.PresetPositions[2][6], "") << r;
  }
}

// The number field is stricter than the stored position: "1e3" is refused here, while
// PresetPosition reads exponent forms. A zero in any spelling gives -2, and leading zeros or
// blanks around the number do not matter.
TEST(EntryRules, EnterReadsAPlainNumber) {
  struct Case {
    const char* text;
    entry::Outcome outcome;
    double result;
  };
  using O = entry::Outcome;
  const Case cases[] = {
      {"", O::Ignore, 0},       {"12.5", O::Accept, 12.5}, {"0", O::Accept, -2},
      {"0.000", O::Accept, -2}, {"-5", O::Accept, -1},     {"0123", O::Accept, 123},
      {" 7 ", O::Accept, 7},    {"1.2.3", O::Retry, 0},    {".", O::Retry, 0},
      {"12a", O::Retry, 0},     {"1,000", O::Retry, 0},    {"1e3", O::Retry, 0},
  };
  for (const Case& c : cases) {
    const entry::Answer a = entry::ReadEntry(c.text);
    EXPECT_EQ(a.outcome, c.outcome) << c.text;
    EXPECT_EQ(a.result, c.result) << c.text;
  }
}

TEST(EntryRules, APasswordIsAnyTextThatIsNotEmpty) {
  EXPECT_EQ(entry::ReadPassword("").outcome, entry::Outcome::Ignore);
  // As numbers "0" and "0123" would give -2 and 123, and "abc" a retry; as passwords all three
  // give 1, so the result says nothing about the text.
  for (const char* p : {"0", "0123", "abc"}) {
    EXPECT_EQ(entry::ReadPassword(p).outcome, entry::Outcome::Accept) << p;
    EXPECT_EQ(entry::ReadPassword(p).result, 1) << p;
  }
}

// The second row already holds a point and comes back unchanged; the same key in a label field
// adds another.
TEST(EntryRules, TheNumberFieldTakesOnePointTheLabelFieldAny) {
  EXPECT_EQ(entry::AppendPoint("12", true), "12.");
  EXPECT_EQ(entry::AppendPoint("12.", true), "12.");
  EXPECT_EQ(entry::AppendPoint("a.", false), "a..");
}

}  // namespace
}  // namespace tsst
