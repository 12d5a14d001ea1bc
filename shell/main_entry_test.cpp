// The main screen's rules without a window: entry forms, fraction keys, the incremental step,
// the screen buttons, the position labels and the language captions.
#include "shell/main_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace tsst::mainscreen {
namespace {

// Each text goes through both readers, which part ways on malformed input: LeadingValue keeps what
// it could read, WholeNumber refuses the whole text. "1 2" shows it best: skipping blanks gives
// 12, while a blank between digits is no plain number. "1e3" reads as 1 because an exponent is not
// part of the accepted form.
TEST(MainEntry, NumericReadings) {
  struct Case {
    const char* text;
    double leading;
    std::optional<double> whole;
  };
  const Case cases[] = {
      {"36", 36, 36},          {" 36.5 ", 36.5, 36.5}, {"+2", 2, 2},         {"-0.5", -0.5, -0.5},
      {".5", 0.5, 0.5},        {"12.5.3", 12.5, {}},   {"1/2", 1, {}},       {"abc", 0, {}},
      {"", 0, {}},             {"-", 0, {}},           {".", 0, {}},         {"1 2", 12, {}},
      {"1e3", 1, {}},          {"&H10", 0, {}},        {"True", 0, {}},      {"0+2", 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(LeadingValue(c.text), c.leading) << c.text;
    // The optionals are compared as such, so a refused text must give nullopt; a 0 in its place
    // would fail.
    EXPECT_EQ(WholeNumber(c.text), c.whole) << c.text;
  }
  EXPECT_EQ(Plain(34680), "34680");
  EXPECT_EQ(Plain(1234.5678), "1234.5678");
  EXPECT_EQ(Plain(-0.40625), "-0.40625");
}

TEST(MainEntry, EntryFormsAndTheirTargets) {
  const double uf = 3468;
  struct Case {
    const char* entry;
    double offset;
    std::optional<double> target;
  };
  // A nonzero position keeps the two kinds of entry apart: "+2" must give 100000 + 2 x 3468 =
  // 106936, while a plain 2 would give 6936.
  const double here = 100000;
  // A zero before "-" makes the entry a step back, yet "0+2" sends nothing, so the two signs are
  // not symmetrical. A missing second number counts as zero: "12+" gives 12 x 3468 = 41616.
  const Case cases[] = {
      {"36", 0, 124848},
      {"36.5", 0.25, 127449},                 // 36.75 x 3468
      {"36+0.125", 0, 125281.5},              // 36.125
      {"36+0.125", 0.5, 127015.5},            // plus the offset
      {"36-0.125", 0, 124414.5},              // 35.875
      {"+2", 0, here + 6936},
      {"+2", 0.5, here + 6936},               // a step is the step alone, offset or not
      {"-2", 0.5, here - 6936},
      {"0-2", 0, here - 6936},
      {"12+", 0, 41616},
      {"12-", 0, 41616},
      {"0+2", 0, {}},
      {"abc+2", 0, {}},
      {"-", 0, {}},
      {"1.2.3", 0, {}},
      {"1/2", 0, {}},
      {"", 0, {}},
      {"99999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999",
       0, {}},
  };
  for (const Case& c : cases) {
    const auto t = EntryTarget(c.entry, {uf, c.offset, here});
    // This must be an ASSERT: it ends the test on a mismatch, so the dereference of c.target below
    // cannot meet an empty optional.
    ASSERT_EQ(t.has_value(), c.target.has_value()) << c.entry;
    if (t) {
      EXPECT_NEAR(*t, *c.target, 1e-6) << c.entry;
    }
  }
  // Rounded to 4 places for lengths, 6 for steps, halves away from zero.
  EXPECT_DOUBLE_EQ(*EntryTarget("1.00001", {1.5, 0, 0}), 1.5);
  // The product is rounded, not the entry: 1.00007 x 1.5 = 1.500105 becomes 1.5001, whereas an
  // entry first rounded to 1.0001 would give 1.50015.
  EXPECT_DOUBLE_EQ(*EntryTarget("1.00007", {1.5, 0, 0}), 1.5001);
  // The half in the seventh place rounds away from zero and gives 10.000001; at the four places of
  // a length the step would vanish and leave 10.
  EXPECT_DOUBLE_EQ(*EntryTarget("+0.0000005", {1, 0, 10}), 10.000001);
}

// A sign anywhere in the entry blocks a second one, even a leading one as in "+5". Fractions add
// to the magnitude and the sign is put back: index 7 is 8/32 = 0.25, so "-3" becomes "-3.25" and
// not "-2.75". Text that is no number counts as 0 and is replaced. Captions show at least three
// decimals, hence "0.250" beside "0.03125".
TEST(MainEntry, KeysThatEditTheEntry) {
  EXPECT_EQ(AppendSign("", '+'), "+");
  EXPECT_EQ(AppendSign("36", '+'), "36+");
  EXPECT_EQ(AppendSign("5-", '+'), "5-");
  EXPECT_EQ(AppendSign("+5", '-'), "+5");
  EXPECT_EQ(AddFraction("10", 7), "10.25");
  EXPECT_EQ(AddFraction("-3", 7), "-3.25");
  EXPECT_EQ(AddFraction("+1", 0), "+1.03125");
  EXPECT_EQ(AddFraction("", 15), "0.5");
  EXPECT_EQ(AddFraction("abc", 15), "0.5");
  EXPECT_EQ(FractionCaption(0), "1/32\n0.03125");
  EXPECT_EQ(FractionCaption(1), "1/16\n0.0625");
  EXPECT_EQ(FractionCaption(3), "1/8\n0.125");
  EXPECT_EQ(FractionCaption(7), "1/4\n0.250");
  EXPECT_EQ(FractionCaption(15), "1/2\n0.500");
  EXPECT_EQ(FractionCaption(23), "3/4\n0.750");
  EXPECT_EQ(FractionCaption(30), "31/32\n0.96875");
  EXPECT_EQ(FractionCaption(31), "CLEAR ALL");
}

TEST(MainEntry, IncrementalStepAndTheLowLimit) {
  // Inch display, MDrive: (2.5 + 0.162) x 3468 back from 50000.
  Step s = IncrementalStep({2.5, 3468, 3468, 0.162, 1, 50000});
  EXPECT_TRUE(s.allowed);
  EXPECT_NEAR(s.target, 50000 - 9231.816, 1e-9);
  // Ending at the low limit is refused.
  s = IncrementalStep({1, 3468, 3468, 0, 1, 2 * 3468});
  // One inch back from 6936 ends at 3468, exactly the 1 inch limit, so equality counts as refused.
  EXPECT_FALSE(s.allowed);
  // Millimetre display: the low limit (2 in = 6936 counts) is compared in counts, not
  // 25.4 times smaller. 10 mm back from 7000 counts ends at 5634.6, below it.
  s = IncrementalStep({10, 3468 / 25.4, 3468, 0, 2, 7000});
  EXPECT_FALSE(s.allowed);
  // The same 10 mm step from 9000 ends near 7634.6, above the 6936 limit.
  s = IncrementalStep({10, 3468 / 25.4, 3468, 0, 2, 9000});
  EXPECT_TRUE(s.allowed);
}

TEST(MainEntry, ScreenButtonsFollowTheEnabledScreens) {
  using V = std::vector<std::string>;
  const V all = {"AUTO CALC SCREEN", "AUTO PUSHER SCREEN", "WORK ORDER SCREEN",
                 "PRESETS SCREEN",   "CUTQUEUE SCREEN",    "BATCH SCREEN"};
  // Characters 2, 4, 5 and 7 are set here. Button order is not character order: character 7 gives
  // PRESETS and character 5 gives BATCH, so PRESETS comes first.
  EXPECT_EQ(ScreenButtonCaptions("1101101", false),
            (V{"AUTO CALC SCREEN", "AUTO PUSHER SCREEN", "PRESETS SCREEN", "BATCH SCREEN"}));
  EXPECT_EQ(ScreenButtonCaptions("1111111", false), all);
  EXPECT_EQ(ScreenButtonCaptions("1000000", false), V{});
  EXPECT_EQ(ScreenButtonCaptions("0000000", true), all);
  EXPECT_EQ(ScreenButtonCaptions("", true), all);
  // A string that ends early leaves the remaining screens disabled; it is not an error.
  EXPECT_EQ(ScreenButtonCaptions("1011", false), (V{"AUTO PUSHER SCREEN", "WORK ORDER SCREEN"}));
  EXPECT_EQ(ScreenButtonCaptions("", false), V{});
  EXPECT_EQ(ScreenButtonCaptions("0000011", false), (V{"PRESETS SCREEN", "CUTQUEUE SCREEN"}));
  // Every combination: the fixed order, no gaps, one button per enabled screen.
  const std::string order[] = {"AUTO CALC SCREEN", "AUTO PUSHER SCREEN", "WORK ORDER SCREEN",
                               "PRESETS SCREEN",   "CUTQUEUE SCREEN",    "BATCH SCREEN"};
  // Entry k is the 1-based character that enables order[k]; the two arrays must stay in step.
  const int charFor[] = {2, 4, 3, 7, 6, 5};
  for (int bits = 0; bits < 64; ++bits) {
    // The first character stays "1" throughout, and bit c sets character c + 2, so 64 values cover
    // all six flags.
    std::string opts = "1000000";
    for (int c = 0; c < 6; ++c)
      if (bits & (1 << c)) opts[c + 1] = '1';
    V want;
    for (int k = 0; k < 6; ++k)
      if (opts[charFor[k] - 1] == '1') want.push_back(order[k]);
    EXPECT_EQ(ScreenButtonCaptions(opts, false), want) << opts;
  }
}

// A label that is absent yields a marker text, so the comparison fails with a readable message
// instead of passing for an empty label.
std::string find(const std::vector<LabelText>& v, const std::string& screen,
                 const std::string& control) {
  for (const auto& t : v)
    if (t.screen == screen && t.control == control) return t.text;
  return "<unwritten>";
}

// 124848 / 3468 is 36 inches, and the 0.25 offset makes it 35.750. The cut-list run and jog labels
// show 36.000 because they leave the offset out.
TEST(MainEntry, PositionLabels) {
  PositionInputs in;
  in.currentCounts = 124848;
  in.unitsFactor = 3468;
  in.driveUnitsPerInch = 3468;
  in.sawKerfInches = 0.162;
  in.activeOffset = 0.25;
  auto v = PositionLabelTexts(in);
  EXPECT_EQ(find(v, "frmMain", "lblPosition"), "35.750");
  EXPECT_EQ(find(v, "frmMainCQ", "lblPos"), "Current Pos: 36.000");
  EXPECT_EQ(find(v, "frmBatchScreen", "lblPos"), "35.750");
  EXPECT_EQ(find(v, "frmScale", "lblPos"), "Current Pos: 35.750");
  EXPECT_EQ(find(v, "frmPresets4", "lblPos"), "Current Pos: 35.750");
  EXPECT_EQ(find(v, "frmJog", "lblPos"), "Current Pos: 36.000");
  EXPECT_EQ(find(v, "frmMain", "Label5"), "0.162");
  EXPECT_EQ(find(v, "frmWorkOrder", "lblKerf"), "0.162");
  EXPECT_EQ(find(v, "frmSetup", "lblKerf"), "Saw Kerf: 0.162");
  EXPECT_EQ(v.size(), 16u);
  in.incremental = true;
  // Incremental mode drops the offset from the main screen's label as well.
  EXPECT_EQ(find(PositionLabelTexts(in), "frmMain", "lblPosition"), "36.000");

  // Millimetres: 4.115 kerf; position in mm.
  in.incremental = false;
  in.unitsFactor = 3468 / 25.4;
  in.activeOffset = 0;
  v = PositionLabelTexts(in);
  // The kerf is stored in inches and shown in display units: 0.162 x 25.4 = 4.1148, written as
  // 4.115.
  EXPECT_EQ(find(v, "frmMain", "Label5"), "4.115");
  EXPECT_EQ(find(v, "frmMain", "lblPosition"), "914.400");

  // Spanish: the labels without a Spanish text keep their English one and follow the stop.
  in.english = false;
  in.currentCounts = -1734;
  in.unitsFactor = 3468;
  v = PositionLabelTexts(in);
  EXPECT_EQ(find(v, "frmImages", "lblPos"), "-0.500");
  EXPECT_EQ(find(v, "frmJog", "lblPos"), "-0.500");
  EXPECT_EQ(find(v, "frmScale", "lblPos"), "Possition Actual: -0.500");
  for (const char* s : {"frmMainCQ", "frmPusherBoardRun", "frmOptimize"})
    EXPECT_EQ(find(v, s, "lblPos"), "Current Pos: -0.500") << s;
  EXPECT_EQ(find(v, "frmBatchScreen", "lblPos"), "-0.500");
  EXPECT_EQ(find(v, "frmWorkOrder", "lblKerf"), "0.162");
  // The label count is the same as in English, so no label goes unwritten after a language switch.
  EXPECT_EQ(v.size(), 16u);
  EXPECT_EQ(find(v, "frmSetup", "lblKerf"), "Descarga: 0.162");
}

TEST(MainEntry, LanguageCaptionsAreCompleteInBothLanguages) {
  std::set<std::string> seen;
  for (const Caption& c : LanguageCaptions()) {
    // insert reports false for a pair already seen, so a control listed twice on one screen fails
    // here.
    EXPECT_TRUE(seen.insert(std::string(c.screen) + "." + c.control).second) << c.control;
    EXPECT_STRNE(c.english, "");
    EXPECT_STRNE(c.spanish, "");
  }
  // The total is pinned at 50, so adding or removing a caption means changing this sum too.
  EXPECT_EQ(LanguageCaptions().size(), 13u + 12u + 14u + 11u);
  EXPECT_EQ(TimerCaption(1, 50, true), "Timer 1: 50ms");
  EXPECT_EQ(TimerCaption(3, 2.5, false), "Contador de Tiempo 3: 2.5ms");
}

}  // namespace
}  // namespace tsst::mainscreen
