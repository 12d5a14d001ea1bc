// The part-line checks over both variants: their order, names, rewrites and settings.
#include "parts_processor/editing/entry_check.h"

#include <gtest/gtest.h>

#include <functional>

namespace tsst::parts_processor {
namespace {

constexpr auto D = EntryVariant::AddPartsDialog;
constexpr auto M = EntryVariant::ManualScreen;

// A line that passes on both screens.
PartLineEntries goodLine() {
  // Each case alters a fresh copy of this line, so any message comes from that alteration. Lists
  // stay empty and ticks off unless a test sets them.
  PartLineEntries e;
  e.seqNum = "1";
  e.quantity = "2";
  e.thickness = "0.75";
  e.width = "10";
  e.length = "30";
  e.part = "Shelf";
  e.material = "Oak";
  return e;
}

// Display labels as the field mapping gives them on the manual screen.
PartLineLabels manualLabels() {
  // The captions differ from the built-in defaults, and most also from the dialog's fixed words,
  // so a message reveals where its name came from: "QTY must be > 0" uses the label, "QUANTITY
  // must be > 0" the fixed word.
  PartLineLabels l;
  l.seqNum = "SEQUENCE NUMBER";
  l.quantity = "QTY";
  l.thickness = "THICK";
  l.width = "WIDE";
  l.length = "LONG";
  l.part = "PART NAME";
  l.material = "STOCK";
  return l;
}

struct Case {
  const char* what;
  EntryVariant variant;
  // The function receives the rules as well as the entries, because some cases depend on a
  // setting, such as a hidden Thickness or an enabled list.
  std::function<void(PartLineEntries&, PartLineRules&)> change;
  std::string message;  // "" passes
};

TEST(PartLineCheck, FirstFailureByVariant) {
  // Cases with two faults pin down the order: an empty quantity is reported before an empty part,
  // and a length of 0 before the missing part. The quantity 3000000000 is above 2147483647, the
  // largest signed 32-bit number, and gets its own message. Scribes "10|20" reach exactly the
  // length 30 and pass, so the limit is inclusive, while "3|4" goes beyond 6.9. Junk in a list
  // that is switched off passes, since the list is emptied without being read.
  const Case cases[] = {
      {"good dialog", D, [](auto&, auto&) {}, ""},
      {"good manual", M, [](auto&, auto&) {}, ""},
      {"seq 0", D, [](auto& e, auto&) { e.seqNum = "0"; }, "SEQUENCE NUMBER must be > 0"},
      {"seq 0 manual", M, [](auto& e, auto&) { e.seqNum = "0"; }, "SEQUENCE NUMBER must be > 0"},
      {"qty 0 dialog", D, [](auto& e, auto&) { e.quantity = "0"; }, "QUANTITY must be > 0"},
      {"qty 0 manual", M, [](auto& e, auto&) { e.quantity = "0"; }, "QTY must be > 0"},
      {"qty empty", D, [](auto& e, auto&) { e.quantity = " "; }, "Value required for QUANTITY."},
      {"qty and part empty", D, [](auto& e, auto&) { e.quantity = ""; e.part = ""; },
       "Value required for QUANTITY."},
      {"qty overflow", D, [](auto& e, auto&) { e.quantity = "3000000000"; },
       "Value entered for QUANTITY is too large for a whole number."},
      {"length abc", D, [](auto& e, auto&) { e.length = "abc"; },
       "Value entered for LENGTH can not be evaluated as a number."},
      {"length abc manual", M, [](auto& e, auto&) { e.length = "abc"; },
       "Value entered for LONG can not be evaluated as a number."},
      {"width 0", D, [](auto& e, auto&) { e.width = "0"; }, "WIDTH must be > 0"},
      {"width 0 manual", M, [](auto& e, auto&) { e.width = "0"; }, "WIDE must be > 0"},
      {"thick -0.5", D, [](auto& e, auto&) { e.thickness = "-0.5"; }, "THICKNESS must be >= 0"},
      {"thick -0.5 manual", M, [](auto& e, auto&) { e.thickness = "-0.5"; }, "THICK must be >= 0"},
      {"thick 0", D, [](auto& e, auto&) { e.thickness = "0"; }, ""},
      {"thick empty dialog shown", D, [](auto& e, auto&) { e.thickness = ""; },
       "Value required for THICKNESS."},
      {"thick bad dialog hidden", D,
       [](auto& e, auto& r) { e.thickness = "x"; r.thicknessShown = false; }, ""},
      {"thick empty manual", M, [](auto& e, auto&) { e.thickness = ""; }, ""},
      {"part empty dialog", D, [](auto& e, auto&) { e.part = "  "; },
       "Please select or enter a part."},
      {"part empty dialog hidden box", D, [](auto& e, auto&) { e.part = ""; e.partShown = false; },
       "Please select or enter a part."},
      {"part empty manual", M, [](auto& e, auto&) { e.part = ""; }, "Please select or enter a PART NAME"},
      {"part empty manual hidden", M, [](auto& e, auto&) { e.part = ""; e.partShown = false; }, ""},
      {"material empty dialog", D, [](auto& e, auto&) { e.material = ""; },
       "Please select or enter a Material."},
      {"material empty manual", M, [](auto& e, auto&) { e.material = ""; },
       "Please select or enter a STOCK"},
      {"material hidden manual", M,
       [](auto& e, auto&) { e.material = ""; e.materialShown = false; }, ""},
      {"length before part", M, [](auto& e, auto&) { e.length = "0"; e.part = ""; }, "LONG must be > 0"},
      {"scribes off ignore junk", D, [](auto& e, auto&) { e.scribes = "junk"; }, ""},
      {"scribes equal length", D, [](auto& e, auto& r) { r.scribesEnabled = true; e.scribes = "10|20"; e.length = "30"; }, ""},
      {"scribes beyond", M,
       [](auto& e, auto& r) { r.scribesEnabled = true; e.scribes = "3|4"; e.length = "6.9"; },
       "The last absolute Scribe position (sum of incremental positions) exceeds the part length."},
      {"scribes empty piece", D, [](auto& e, auto& r) { r.scribesEnabled = true; e.scribes = "3||4"; },
       "A Scribe Location can not be evaluated as a number."},
      {"scribes negative", M, [](auto& e, auto& r) { r.scribesEnabled = true; e.scribes = "-1|2"; },
       "A Scribe Location value is < 0."},
      {"scribes before space balls", D,
       [](auto& e, auto& r) {
         // Both lists are enabled and both are faulty, so the Scribe message proves that scribes
         // are checked first.
         r.scribesEnabled = r.spaceBallsEnabled = true;
         e.scribes = "x";
         e.spaceBalls = "y";
       },
       "A Scribe Location can not be evaluated as a number."},
      {"space balls", M, [](auto& e, auto& r) { r.spaceBallsEnabled = true; e.spaceBalls = "2|x"; },
       "A Space Ball location can not be evaluated as a number."},
      {"space balls trimmed list", D,
       [](auto& e, auto& r) { r.spaceBallsEnabled = true; e.spaceBalls = " 2|4|3 "; }, ""},
  };
  for (const auto& c : cases) {
    // Entries and rules are built anew for each case, because the check rewrites the entries it is
    // given.
    PartLineEntries e = goodLine();
    PartLineRules r;
    c.change(e, r);
    PartLineLabels labels = manualLabels();
    // The dialog takes only the sequence number's name from the labels. The others stay at
    // defaults such as "Width", so an expected "WIDTH must be > 0" shows that the fixed word was
    // used.
    if (c.variant == D) labels = PartLineLabels{.seqNum = "SEQUENCE NUMBER"};
    PartLineValues v;
    const auto result = PartLineCheck(c.variant).Check(e, labels, r, v);
    EXPECT_EQ(result.value_or(""), c.message) << c.what;
    // value_or turns a pass into "", which would look the same as a failure with an empty message;
    // this second check tells them apart.
    EXPECT_EQ(result.has_value(), !c.message.empty()) << c.what;
  }
}

TEST(PartLineCheck, WholeNumbersRoundHalvesToEvenAndAreRewritten) {
  // The two halves are needed together: 2.5 to 2 rules out rounding up, and 3.5 to 4 rules out
  // cutting off the fraction. The other rows show that leading zeros, blanks and a plus sign
  // vanish from the rewritten entry.
  const struct {
    const char* typed;
    const char* shown;
    long value;
  } cases[] = {{"007", "7", 7}, {"2.5", "2", 2}, {"3.5", "4", 4}, {" 12 ", "12", 12}, {"+5", "5", 5}};
  for (auto variant : {D, M}) {
    for (const auto& c : cases) {
      PartLineEntries e = goodLine();
      e.quantity = c.typed;
      // Both whole-number fields get the same text, so one table covers the two steps.
      e.seqNum = c.typed;
      PartLineValues v;
      // Asserted and not merely expected, because the comparisons below mean nothing for a refused
      // line. The empty braces give default labels and rules: Thickness shown, all the other
      // settings off.
      ASSERT_FALSE(PartLineCheck(variant).Check(e, {}, {}, v)) << c.typed;
      EXPECT_EQ(e.quantity, c.shown);
      EXPECT_EQ(e.seqNum, c.shown);
      EXPECT_EQ(v.quantity, c.value);
      EXPECT_EQ(v.seqNum, c.value);
    }
  }
}

TEST(PartLineCheck, RewritesOfThicknessListsAndTicks) {
  // Manual: an empty Thickness becomes "0" and passes.
  PartLineEntries e = goodLine();
  // Blanks alone count as empty, because the text is trimmed before that test.
  e.thickness = "  ";
  PartLineValues v;
  ASSERT_FALSE(PartLineCheck(M).Check(e, {}, {}, v));
  EXPECT_EQ(e.thickness, "0");
  // Dialog, Thickness not offered: "0" whatever was typed.
  e = goodLine();
  // A valid number is used on purpose: the result "0" shows that the entry is replaced even when
  // it would have passed.
  e.thickness = "5";
  PartLineRules hidden;
  hidden.thicknessShown = false;
  ASSERT_FALSE(PartLineCheck(D).Check(e, {}, hidden, v));
  EXPECT_EQ(e.thickness, "0");
  EXPECT_EQ(v.thickness, 0);

  // Settings as start-up leaves them: the lists are emptied and the ticks cleared.
  for (auto variant : {D, M}) {
    // Restored for each variant, since the previous run has emptied the lists and cleared the
    // ticks.
    e = goodLine();
    e.scribes = "1|2";
    e.spaceBalls = "3";
    e.pocketHoles = e.panel = e.bGrade = true;
    // Default rules have both lists and all three ticks switched off, which is what triggers the
    // rewrites checked below.
    ASSERT_FALSE(PartLineCheck(variant).Check(e, {}, {}, v));
    EXPECT_EQ(e.scribes, "");
    EXPECT_EQ(e.spaceBalls, "");
    EXPECT_FALSE(e.pocketHoles || e.panel || e.bGrade);
  }
  // Everything on: the entries stay as typed.
  PartLineRules on{true, true, true, true, true, true};
  e = goodLine();
  // With the lists enabled these texts are really checked: the scribes add up to 3 and the space
  // ball lies at 3, both within the length of 30.
  e.scribes = "1|2";
  e.spaceBalls = "3";
  e.pocketHoles = e.panel = e.bGrade = true;
  ASSERT_FALSE(PartLineCheck(M).Check(e, {}, on, v));
  EXPECT_EQ(e.scribes, "1|2");
  EXPECT_EQ(e.spaceBalls, "3");
  EXPECT_TRUE(e.pocketHoles && e.panel && e.bGrade);
  // Shows that a decimal step delivers its number through the values and not only a pass.
  EXPECT_EQ(v.length, 30);
}

TEST(PartLineCheck, AFailedCheckLeavesLaterEntriesAsTyped) {
  PartLineEntries e = goodLine();
  // The steps run as quantity, thickness, width: "2.5" is rewritten to "2", the empty thickness
  // becomes "0", then the width of 0 stops the check. The default rules would have emptied the
  // scribes and cleared the panel tick, so their survival shows that those steps were not reached.
  e.quantity = "2.5";
  e.width = "0";
  e.thickness = "";
  e.scribes = "junk";
  e.panel = true;
  PartLineValues v;
  // True means that the optional holds a message, so the line was refused.
  ASSERT_TRUE(PartLineCheck(M).Check(e, {}, {}, v));
  EXPECT_EQ(e.quantity, "2");  // an earlier step's rewrite stays
  EXPECT_EQ(e.thickness, "0");
  EXPECT_EQ(e.scribes, "junk");
  EXPECT_TRUE(e.panel);
}

}  // namespace
}  // namespace tsst::parts_processor
