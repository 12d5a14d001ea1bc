// The ink-jet label text: widths, fitting and filtering, a part's two lines from the label slots,
// and a label's calls to the printer link with the wait flag down on every way out.
#include "labels/inkjet_text.h"

#include <cmath>

#include "tests/support/labels_fixture.h"

namespace tsst::test {
namespace {

using Calls = std::vector<std::string>;
// Written out as 2 + 15/16 = 2.9375 rather than taken from the code under test; one character is
// about 0.113 inch.
constexpr double kChar = 2.9375 / 26;

TEST(InkJetText, WidthsFittingAndFiltering) {
  EXPECT_DOUBLE_EQ(InkJetCharWidth("W"), kChar);
  EXPECT_DOUBLE_EQ(InkJetCharWidth("."), kChar);
  struct Length {
    const char* text;
    double inches;
  };
  // Three blanks alone measure just the margin, while the blank in front of AB counts as a full
  // character.
  for (const Length c : {Length{"", 0.1}, Length{"   ", 0.1}, Length{"AB", 0.1 + 2 * kChar},
                         Length{" AB", 0.1 + 3 * kChar}}) {
    EXPECT_DOUBLE_EQ(InkJetTextLength(c.text), c.inches) << "[" << c.text << "]";
  }
  EXPECT_NEAR(InkJetTextLength("AB"), 0.326, 0.001);

  const std::string thirty(30, 'X');
  struct Fit {
    std::string text;
    double length;
    long chars;
  };
  // In 0.15 inch not even one character fits, as it needs 0.213, so the answer is the fixed 5. The
  // last case offers the length of eight characters, and because a text must need less than the
  // length, it takes 7.
  for (const Fit& c : {Fit{thirty, 1, 7}, Fit{thirty, 0.15, 5}, Fit{thirty, 0, 5}, Fit{thirty, -1, 5},
                       Fit{"  ", 10, 5}, Fit{"AB", 10, 2}, Fit{thirty, 0.1 + 8 * kChar, 7}}) {
    EXPECT_EQ(FitInkJetText(c.text, c.length), c.chars) << c.text.size() << " for " << c.length;
  }

  struct Filter {
    const char* text;
    const char* printed;
  };
  // The accented letter in the last case is two bytes, neither of them in the printer's set, so
  // only the T between the two is left.
  for (const Filter c : {Filter{"ab-12%", "AB-12"}, Filter{"%%%", ""}, Filter{"   ", " "}, Filter{"", " "},
                         Filter{"#$&()*+-.=:/ x", "#$&()*+-.=:/ X"}, Filter{"a,b;c\"d'e\x01", "ABCDE"},
                         Filter{"\xc3\xa9t\xc3\xa9", "T"}}) {
    EXPECT_EQ(FilterInkJetText(c.text), c.printed) << c.text;
  }
}

TEST_F(LabelsTest, APartsInkJetLinesComeFromSlotsOneToSixReducedToWhatThePrinterTakes) {
  struct Case {
    const char* what;
    std::vector<std::pair<size_t, std::string>> fields;
    std::vector<std::pair<size_t, std::string>> seps;
    int32_t id;
    bool fractions;
    std::string line1, line2;
  };
  // In the fractions case the length reads 12 1/2 and the width 3/4. The comma set between them is
  // dropped by the filter, so they run together as 12 1/23/4.
  const Case cases[] = {
      {"an EMPTY slot keeps its blank and separator", {{1, "PartName"}, {3, "Material"}}, {}, 1, false,
       "DOOR   OAK", " "},
      {"slots 4 to 6 make line 2, leads 13 and 14", {{1, "PartName"}, {4, "Qty"}, {5, "PartName"}},
       {{13, "p:"}, {14, "#"}, {4, "x"}}, 1, false, "P:DOOR", "#4XDOOR"},
      {"fractions, and characters the printer lacks dropped", {{1, "LENGTH"}, {2, "Width"}},
       {{1, ","}}, 1, true, "12 1/23/4", " "},
      {"the list's name", {{1, "FileName"}}, {}, 7, false, "JOB42", " "},
      {"a missing id", {{1, "PartName"}}, {}, 99, false, "NO ID MATCH FOUND FOR PART", " "},
  };
  for (const Case& c : cases) {
    // Run again for each case, so that slots and separators of the case before do not carry over.
    SetUp();
    labels.SetDimsAsFractions(c.fractions);
    for (auto& [k, col] : c.fields) slot(k, col);
    for (auto& [k, text] : c.seps) sep(k, text);
    // Starting from a known text shows that both lines are overwritten, even when the new second
    // line is a single blank.
    std::string l1 = "old", l2 = "old";
    labels.BuildInkJetLines(parts, c.id, l1, l2);
    EXPECT_EQ(l1, c.line1) << c.what;
    EXPECT_EQ(l2, c.line2) << c.what;
    EXPECT_EQ(parts.recordCount(), 3) << c.what;  // the filter cleared
  }
  // A missing id is answered with a text on the label and not reported as an error.
  EXPECT_TRUE(red.empty());
  // A slot naming a column the list lacks: the red box, the lines untouched, the filter cleared.
  slot(2, "NoSuchColumn");
  std::string l1 = "old", l2 = "old";
  labels.BuildInkJetLines(parts, 1, l1, l2);
  // BuildInkJetLines assigns its outputs only after composing has succeeded, so the old texts
  // survive the error.
  EXPECT_EQ(l1, "old");
  EXPECT_EQ(l2, "old");
  ASSERT_EQ(red.size(), 1u);
  EXPECT_EQ(red[0].rfind("Error #: ", 0), 0u) << red[0];
  EXPECT_EQ(parts.recordCount(), 3);
}

TEST_F(LabelsTest, AnInkJetLabelIsFittedAndSentWithTheWaitFlagDownOnEveryWayOut) {
  labels.sendInkJet = true;
  labels.SetPrinterState(2);
  labels.SetLabelPrintingEnabled(true);
  // With a line count of 2, the object, line and send calls for the second line are made as well.
  labels.SetInkJetLineCount(2);
  const std::string longLine = "  " + std::string(60, 'A');
  // 25 characters need 2.925 inches and 26 need 3.038, which is why the cut falls at 25.
  labels.PrintPartLabel("DOOR 12", longLine, "", "", "", "", 3);
  // 3 inches take 25 characters: line 2 is its first 25 characters (two blanks and 23 A), trimmed
  // and led by one blank.
  const std::string l2 = " " + std::string(23, 'A');
  EXPECT_EQ(inkJetImpl.calls, (Calls{"Cancel", "Object1: DOOR 12|W", "Object2:" + l2 + "|W", "Line1: DOOR 12",
                                     "Line2:" + l2, "Send1", "Send2", "Print"}));
  EXPECT_FALSE(inkJetImpl.WaitingForBuildComplete());
  // Printer state 2 is ink jet, so the same call must leave the paper printer alone.
  EXPECT_TRUE(paper.ended.empty());

  struct Case {
    const char* failAt;
    size_t callsMade;
  };
  // The failing call is itself counted: Cancel is the first, Line1 the fourth after Cancel and the
  // two objects, and Print the eighth and last.
  for (const Case c : {Case{"Cancel", 1}, Case{"Line1", 4}, Case{"Print", 8}}) {
    inkJetImpl.calls.clear();
    inkJetImpl.failAt = c.failAt;
    red.clear();
    labels.PrintPartLabel("A", "B", "", "", "", "", 3);
    EXPECT_EQ(inkJetImpl.calls.size(), c.callsMade) << c.failAt;
    EXPECT_FALSE(inkJetImpl.WaitingForBuildComplete()) << c.failAt;
    ASSERT_EQ(red.size(), 1u) << c.failAt;
    EXPECT_EQ(red[0], "Error #: 8012, The port is not open, SerialPort");
  }
  // Labels off: nothing at all.
  inkJetImpl.calls.clear();
  inkJetImpl.failAt.clear();
  labels.SetLabelPrintingEnabled(false);
  labels.PrintPartLabel("A", "B", "", "", "", "", 3);
  EXPECT_TRUE(inkJetImpl.calls.empty());
}

}  // namespace
}  // namespace tsst::test
