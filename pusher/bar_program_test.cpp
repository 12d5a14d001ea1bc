// The auto pusher's rules without a window: the bar-program file written and read (quoting,
// older files, whole files only), the checks of Enter and LOAD, the bar drawn to scale with its
// fit check, and the part counter's file.
#include "pusher/bar_program.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tsst {
namespace {

using Lines = std::vector<std::string>;

// The base program for the file tests. autoLoad and the four fields after the lead trim keep their
// defaults, so the written text also shows what an untouched field looks like.
BarProgram doorProgram() {
  BarProgram p;
  p.overallLength = "144";
  p.loadPosition = "146.5";
  p.leadTrim = "0.5";
  p.printLabels = true;
  p.reload = true;
  p.cuts.push_back({"30.25", {"Rail", "", "Oak", "A1"}});
  // A comma and an inch mark are the two characters that could break a quoted, comma-separated
  // line, so one cut carries both.
  p.cuts.push_back({"12", {"Stile, left", "6\" wide", "", ""}});
  return p;
}

TEST(BarProgramFile, IsWrittenQuotedWithCrLfAndFlagsAsDigits) {
  // Text goes out in quotes and the three flags as bare digits in the order printLabels, autoLoad,
  // reload, hence 1,0,1. The inch mark in 6" is written as two quotes.
  EXPECT_EQ(WriteBarProgram(doorProgram()),
            "\"144\",\"146.5\",1,0,1\r\n"
            "\"0.5\",\"0\",\"0\",\"0\",\"0\"\r\n"
            "\"30.25\",\"Rail\",\"\",\"Oak\",\"A1\"\r\n"
            "\"12\",\"Stile, left\",\"6\"\" wide\",\"\",\"\"\r\n");
  BarProgram empty;
  // Even an untouched program writes its two header lines. The lead trim defaults to empty text,
  // while its four neighbours default to "0".
  EXPECT_EQ(WriteBarProgram(empty), "\"\",\"\",0,0,0\r\n\"\",\"0\",\"0\",\"0\",\"0\"\r\n");
}

TEST(BarProgramFile, ReadsBackEveryFieldFlagAndLabel) {
  const std::optional<BarProgram> p = ReadBarProgram(WriteBarProgram(doorProgram()));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->overallLength, "144");
  EXPECT_EQ(p->loadPosition, "146.5");
  EXPECT_EQ(p->leadTrim, "0.5");
  EXPECT_TRUE(p->printLabels);
  EXPECT_FALSE(p->autoLoad);
  EXPECT_TRUE(p->reload);
  ASSERT_EQ(p->cuts.size(), 2u);
  // The label's comma must not start a new field, and the doubled quote must come back as one.
  EXPECT_EQ(p->cuts[1].length, "12");
  EXPECT_EQ(p->cuts[1].labels, (PusherCutLabels{"Stile, left", "6\" wide", "", ""}));
  EXPECT_EQ(p->cuts[0].labels, (PusherCutLabels{"Rail", "", "Oak", "A1"}));
  // A program with no cuts is two lines and opens with none.
  BarProgram none;
  none.overallLength = "96";
  const auto q = ReadBarProgram(WriteBarProgram(none));
  ASSERT_TRUE(q);
  EXPECT_TRUE(q->cuts.empty());
}

TEST(BarProgramFile, OlderFilesWithRawInchMarksReadAsBefore) {
  // Written before quotes were doubled: an inch mark inside a label stood raw, and the reader
  // split at every comma and dropped the quotes.
  const std::string older =
      "\"96\",\"98\",0,1,0\r\n\"0\",\"0\",\"0\",\"0\",\"0\"\r\n"
      "\"24\",\"Shelf 24\" long\",\"\",\"\",\"\"\r\n";
  // A lone quote inside a field is dropped rather than taken as its end, so Shelf 24" long loses
  // its inch mark but the later labels stay in their places.
  const auto p = ReadBarProgram(older);
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->autoLoad);
  EXPECT_EQ(p->cuts[0].labels, (PusherCutLabels{"Shelf 24 long", "", "", ""}));
  EXPECT_EQ(BarProgramFields("\"a\"b\",c"), (Lines{"ab", "c"}));
  // Nothing between two commas is still a field, and a field without quotes is accepted.
  EXPECT_EQ(BarProgramFields("\"x\",,7"), (Lines{"x", "", "7"}));
  EXPECT_EQ(StripQuotes("\"\"12\"\""), "12");
  EXPECT_EQ(StripQuotes(""), "");
}

TEST(BarProgramFile, OnlyAWholeProgramIsRead) {
  const std::string good = WriteBarProgram(doorProgram());
  // Both long files hold cuts of 1 on a bar of 999, so the number of cut lines is the only thing
  // that separates the refused file from the accepted one.
  std::string tooMany = "\"999\",\"1000\",0,0,0\r\n\"0\",\"0\",\"0\",\"0\",\"0\"\r\n";
  for (int i = 0; i < 41; ++i) tooMany += "\"1\",\"\",\"\",\"\",\"\"\r\n";
  std::string forty = "\"999\",\"1000\",0,0,0\r\n\"0\",\"0\",\"0\",\"0\",\"0\"\r\n";
  for (int i = 0; i < 40; ++i) forty += "\"1\",\"\",\"\",\"\",\"\"\r\n";
  // Dropping 2 bytes removes just the last CR LF. Dropping 12 ends the text inside the third
  // field, at 6"" w, with its quote open and two labels gone, so the whole program is refused
  // rather than read without that cut.
  const struct {
    const char* what;
    std::string bytes;
    bool read;
  } cases[] = {
      {"whole", good, true},
      {"no line end at the end", good.substr(0, good.size() - 2), true},
      {"forty cuts", forty, true},
      {"forty-one cuts", tooMany, false},
      {"cut short in a cut line", good.substr(0, good.size() - 12), false},
      {"one line", "\"144\",\"146\",0,0,0\r\n", false},
      {"empty", "", false},
      {"an empty line", "\"144\",\"146\",0,0,0\r\n\r\n\"0\",\"0\",\"0\",\"0\",\"0\"\r\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadBarProgram(c.bytes).has_value(), c.read) << c.what;
}

TEST(AutoPusherChecks, EnterAndLoadRefuseWithTheirToasts) {
  using F = AutoPusherApi;
  // For a cut length the last argument is an upper limit that may be met: 100 passes against 100,
  // and 100.5 does not.
  EXPECT_EQ(EnterFieldCheck(3, "12.5", 100), std::nullopt);
  EXPECT_EQ(EnterFieldCheck(3, "100", 100), std::nullopt);
  EXPECT_EQ(EnterFieldCheck(3, "100.5", 100), "Invalid entry in the 'Cut Length' Box.");
  EXPECT_EQ(EnterFieldCheck(3, "1.2.3", 100), "Invalid entry in the 'Cut Length' Box.");
  // Here the limit works the other way: the load position may equal 100 but not fall below it.
  EXPECT_EQ(EnterFieldCheck(F::kLoadPositionField, "100", 100), std::nullopt);
  EXPECT_EQ(EnterFieldCheck(F::kLoadPositionField, "99.9", 100),
            "Invalid entry in the 'Load Position' Box.");
  EXPECT_EQ(EnterFieldCheck(F::kOverallLengthField, "0", 0),
            "Invalid entry in the 'Overall Length' Box.");
  // Text that is no number passes in the lead trim, because Enter raises no toast for that field.
  EXPECT_EQ(EnterFieldCheck(F::kLeadTrimField, "junk", 100), std::nullopt);

  EXPECT_EQ(AddCutsCheck("x", "1", "100", 0), "Invalid entry in the 'Add Cut Length' Box.");
  EXPECT_EQ(AddCutsCheck("10", "0", "100", 0), "Invalid entry in the 'Add Cut Quantity' Box.");
  EXPECT_EQ(AddCutsCheck("10", "1", "", 0),
            "Please enter a length Greater than zero in the 'Overall Length' box.");
  // The last argument counts the cuts already held: 38 + 3 = 41 is over the limit, while 38 + 2 =
  // 40 just meets it.
  EXPECT_EQ(AddCutsCheck("10", "3", "100", 38), "The software can only hold 40 total cuts.");
  EXPECT_EQ(AddCutsCheck("10", "2", "100", 38), std::nullopt);
  EXPECT_EQ(AddCutsCheck("10", "2.5", "100", 37), std::nullopt);  // 39.5 passes
  // The fraction counts as typed: 38 + 2.5 = 40.5 is refused, where a quantity cut down to 2 would
  // have passed.
  EXPECT_EQ(AddCutsCheck("10", "2.5", "100", 38), "The software can only hold 40 total cuts.");

  EXPECT_EQ(LoadCheck(1, 10), "OAL is not valid. ");
  // A load position of 1 is also below the OAL of 10, so this shows that each value is checked by
  // itself before the two are compared.
  EXPECT_EQ(LoadCheck(10, 1), "Load Pos. is not valid.");
  EXPECT_EQ(LoadCheck(10, 9.99), "LOAD POSITION CANNOT BE LESS THAN THE OAL.");
  EXPECT_EQ(LoadCheck(10, 10), std::nullopt);
}

// Gives each drawing test the same machine: a kerf of 0.125, a stroke of 120 and, with the default
// I/O option, an unusable end of 2. Tests change only the fields they are about.
BarGeometry bar(double L, std::vector<double> cuts) {
  BarGeometry g;
  g.overallLength = L;
  g.kerf = 0.125;
  g.stroke = 120;
  g.lowLimit = 2;
  g.clampOffset = 5;
  g.cuts = std::move(cuts);
  return g;
}

TEST(BarDrawing, PiecesTrimAndUnusableEndFallToScale) {
  BarGeometry g = bar(100, {20, 10});
  g.leadTrim = 1;
  const BarDrawing d = DrawBar(g);
  ASSERT_EQ(d.outcome, BarDrawing::Outcome::Drawn);
  EXPECT_EQ(d.trimEnd, 1);
  ASSERT_EQ(d.rows.size(), 2u);
  // The leader stands at the middle of the piece plus one kerf: 1 of trim, half of 20, and 0.125
  // make 11.125.
  EXPECT_DOUBLE_EQ(d.rows[0].leader, 1 + 10 + 0.125);
  // The cut falls at the end of the piece, 1 + 20, before its kerf. The next piece starts after
  // the kerf at 21.125 and so ends at 31.125.
  EXPECT_DOUBLE_EQ(d.rows[0].cut, 21);
  EXPECT_DOUBLE_EQ(d.rows[1].cut, 21.125 + 10);
  EXPECT_DOUBLE_EQ(d.unusableStart, 98);
  // 100 - 1 - 20.125 - 10.125 - 2
  EXPECT_EQ(d.remaining, "66.750\"");
  EXPECT_FALSE(d.errors);

  EXPECT_EQ(DrawBar(bar(0, {})).outcome, BarDrawing::Outcome::NoLength);
  EXPECT_EQ(DrawBar(bar(120, {})).outcome, BarDrawing::Outcome::Drawn);  // the stroke itself
  // Just past the stroke nothing is laid out, so there are no rows although a cut of 10 was given.
  const BarDrawing over = DrawBar(bar(120.01, {10}));
  EXPECT_EQ(over.outcome, BarDrawing::Outcome::OverStroke);
  EXPECT_TRUE(over.errors);
  EXPECT_TRUE(over.rows.empty());
  EXPECT_EQ(over.toast, "The OAL is greater than the capacity of the TalaStop.");
}

TEST(BarDrawing, FitsAtTheShownPrecision) {
  // 12 - (9.875 + 0.125) - 2 = 0; a shortfall below half the last digit still fits.
  const struct {
    double L;
    bool metric;
    const char* remaining;
    bool errors;
  } cases[] = {
      {12, false, "0.000\"", false},
      {11.9996, false, "0.000\"", false},  // 0.0004 short
      {11.9994, false, "-0.001\"", true},  // 0.0006 short
      {11.996, true, "0.00mm", false},      // 0.004 short in millimetres
      {11.994, true, "-0.01mm", true},
  };
  for (const auto& c : cases) {
    BarGeometry g = bar(c.L, {9.875});
    // The flag changes only the unit mark and the rounding, two decimals instead of three; lengths
    // are not converted. 11.996 leaves -0.004, which rounds to 0.00mm and fits, though three
    // decimals would show a shortfall.
    g.metric = c.metric;
    const BarDrawing d = DrawBar(g);
    EXPECT_EQ(d.remaining, c.remaining) << c.L;
    EXPECT_EQ(d.errors, c.errors) << c.L;
    if (c.errors) {
      EXPECT_EQ(d.toast, "The Bar's Overall Length is too short for this many cut-lengths.");
    }
  }
}

TEST(BarDrawing, TheUnusableEndFollowsTheIoOption) {
  // Options 0 and 1 use the low limit even when the clamp offset is larger. Options 2 and 3 use
  // the larger of the two, so 2 against 5 gives 5, and 6 against 5 gives 6. The start is not held
  // at zero: 100 - 127 gives -27.
  const struct {
    int io;
    double lowLimit, clamp;
    bool metric;
    const char* caption;
    double start;
  } cases[] = {
      {0, 2, 5, false, "Home Offset/LL (2.000\")", 98},
      {1, 2, 5, false, "Home Offset/LL (2.000\")", 98},
      {2, 2, 5, false, "Clamp Offset (5.000\")", 95},
      {3, 6, 5, false, "Home Offset/LL (6.000\")", 94},
      {2, 50.8, 127, true, "Clamp Offset (127.00mm)", -27},
  };
  for (const auto& c : cases) {
    BarGeometry g = bar(100, {});
    g.ioOption = c.io;
    g.lowLimit = c.lowLimit;
    g.clampOffset = c.clamp;
    g.metric = c.metric;
    g.stroke = 1000;
    const BarDrawing d = DrawBar(g);
    EXPECT_EQ(d.unusableCaption, c.caption) << c.io;
    EXPECT_DOUBLE_EQ(d.unusableStart, c.start) << c.io;
  }
}

TEST(PusherHistoryFile, CountsByTheStackedCountAndWritesShortestCounts) {
  PusherHistory h;
  h.Load(std::string());
  h.Count("Rail", 3);
  h.Count("Rail", 3);
  h.Count("12.5\"", 1.5);
  // Counts under one name add up, 3 + 3 = 6, and are written without trailing zeros. Names are not
  // quoted, so an inch mark stays as it is.
  EXPECT_EQ(h.Save(), "Rail,6\r\n12.5\",1.5\r\n");
  EXPECT_EQ(h.Lines(), (Lines{"Rail\t6", "12.5\"\t1.5"}));
  EXPECT_EQ(HistoryName({" Rail ", "", "", ""}, "30", false), "Rail");
  // A blank first label falls back to the length exactly as typed, 30.250, with the unit mark
  // added.
  EXPECT_EQ(HistoryName({"  ", "", "", ""}, "30.250", false), "30.250\"");
  EXPECT_EQ(HistoryName({}, "762", true), "762mm");
}

TEST(PusherHistoryFile, LoadKeepsWhatItCanAndANameWithACommaKeepsItsCount) {
  PusherHistory h;
  // The count follows the last comma, so "Stile, left,2" keeps the comma in its name. A line
  // without a comma is dropped.
  h.Load(std::string("Rail,4\r\nno comma\r\nStile, left,2\r\n   ,7\r\n0,5\r\nRail,1\r\n\r\n"));
  // Two entries of one name stay two; counting adds to the later one.
  h.Count("Rail", 1);
  EXPECT_EQ(h.Lines(), (Lines{"Rail\t4", "Stile, left\t2", "Rail\t2"}));
  // The blank name goes at the save; "0" is saved but never listed.
  EXPECT_EQ(h.Save(), "Rail,4\r\nStile, left,2\r\n0,5\r\nRail,2\r\n");
  PusherHistory missing;
  // No file at all starts an empty history, just as an empty file does.
  missing.Load(std::nullopt);
  EXPECT_TRUE(missing.Lines().empty());
  EXPECT_EQ(missing.Save(), "");
}

}  // namespace
}  // namespace tsst
