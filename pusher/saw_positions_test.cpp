// The positions table: cut stops with their merges, off-cuts and print texts, the clamp, notch,
// secondary-operation, print and loader stops, their order and targets.
#include "pusher/saw_positions.h"

#include <gtest/gtest.h>

#include "labels/inkjet_text.h"

#include <sqlite3.h>

#include <filesystem>

#include "boards/board_test_fixture.h"
#include "pusher/bar_part.h"
#include "tests/support/stand_alone_runs.h"
#include "tests/support/temp_home.h"

namespace tsst {
namespace {

// Builds label texts from the part's id, so a row shows which cut its text came from: id 7 gives
// A7 to D7, O7 and P7. The ink-jet lines are the same for every part, and the second one is a
// single space.
class Printer : public PrintingStandIn {
 public:
  bool inkJet = false;
  bool enabled = true;
  // Waste must be longer than 4 to be flagged, and ink-jet text needs 6.75 of the part besides its
  // own length.
  double gap = 4, head = 6, label = 0.75;
  long CurrentPrinterState() override { return inkJet ? 2 : 1; }
  bool InkJetPrinterSelected() override { return inkJet; }
  bool LabelPrintingEnabled() override { return enabled; }
  double NotBeingUsedGap() const override { return gap; }
  double InkJetHeadOffset() const override { return head; }
  double InkJetLabelOffset() const override { return label; }
  void BuildPusherLabelText(db::Recordset&, int32_t id, std::string& l1, std::string& l2,
                            std::string& l3, std::string& l4, std::string& o1,
                            std::string& o2) override {
    const std::string n = std::to_string(id);
    l1 = "A" + n, l2 = "B" + n, l3 = "C" + n, l4 = "D" + n, o1 = "O" + n, o2 = "P" + n;
  }
  // The ink-jet lines of every part.
  std::string inkText = "AB";
  void BuildInkJetLines(db::Recordset&, int32_t, std::string& l1, std::string& l2) override {
    l1 = inkText, l2 = " ";
  }
};

class InkJet : public InkJetStandIn {};

// A test changes the settings or the printer, lays out cuts with cutsAt, calls build and then
// reads the table. The helpers return whole columns of the table so that one comparison covers all
// rows.
class SawPositionsTest : public test::BoardModelTest {
 protected:
  SawPositionsTest() {
    // The clamp zone is compared in drive counts, so it depends on this scale as well as on the
    // switch-over setting.
    services.settings.setDriveScale(0, kDrivePerInch);
  }
  // Cuts as (start, end, id); the part length is the cut less nothing (no kerf here).
  void cutsAt(const std::vector<std::tuple<double, double, int>>& list) {
    // Cuts are added to those already present, so tests that loop over cases empty the cuts first.
    for (auto [start, end, id] : list) {
      cuts.AddACut();
      SawCut& c = cuts.Cut(cuts.NumSawCuts());
      c.CutStart = start, c.CutEnd = end, c.PartLength = end - start, c.CutLength = end - start;
      c.IDNum = id;
    }
  }
  bool build(double eob) {
    SawPositionSource src{.eob = eob, .effectEOB = eob, .cuts = cuts, .parts = nullptr,
                          .connection = connection, .groupingQtyLeft = 0,
                          .barParts = &bars, .autoPusherPrintLabels = printLabels};
    return table.BuildSawPositions(src);
  }
  std::vector<double> positions() const {
    std::vector<double> out;
    for (int i = 1; i <= table.SawPositionCount(); ++i) out.push_back(table.Row(i).Position);
    return out;
  }
  std::vector<int> order() const {
    std::vector<int> out;
    // Starts at the filler element, which is why the expected orders begin with 0.
    for (int k = 0; k <= table.SawPositionCount(); ++k) out.push_back(table.Order(k));
    return out;
  }
  std::vector<double> targets() const {
    std::vector<double> out;
    // Reading by row number gives the targets in visiting order, because row k holds the target of
    // the k-th stop.
    for (int i = 1; i <= table.SawPositionCount(); ++i) out.push_back(table.Row(i).TSPosition);
    return out;
  }

  Printer printer;
  InkJet inkJet;
  BinLightsStandIn bins;
  Slot<PrintingApi> printing{printer};
  Slot<InkJetApi> inkJetSlot{inkJet};
  Slot<BinLightsApi> binSlot{bins};
  test::StandAloneRuns runs;
  // Declared after the slots and runs because members are constructed in that order and
  // runs.runs() is called to initialize the table.
  SawPositions table{services, runs.runs(), printing, inkJetSlot, binSlot};
  cBoardCuts cuts;
  std::vector<BarPart> bars;
  bool printLabels = false;
  std::shared_ptr<db::Connection> connection;
};

TEST_F(SawPositionsTest, OneCutGivesStartAndEndWithTheirOffCuts) {
  cutsAt({{10, 30, 7}});
  ASSERT_TRUE(build(40));
  ASSERT_EQ(table.SawPositionCount(), 2);
  const SawPosition& start = table.Row(1);
  EXPECT_EQ(start.Position, 10);
  EXPECT_TRUE(start.StartOfPart);
  EXPECT_EQ(start.Action, 5);
  EXPECT_TRUE(start.PrintNotUsed);
  // The 10 before the cut and the 10 after it are both over the tolerance of 4.
  EXPECT_EQ(start.PieceLength, 10);
  EXPECT_TRUE(start.IsPrintPos);
  EXPECT_EQ(start.PrintField[0], "A7");
  EXPECT_EQ(start.BarCode2, "P7");
  const SawPosition& end = table.Row(2);
  EXPECT_TRUE(end.EndOfPart);
  EXPECT_EQ(end.EOPIDNum, 7);
  EXPECT_EQ(end.EOPPrintField[3], "D7");
  EXPECT_TRUE(end.PrintNotUsed);
  EXPECT_EQ(end.PieceLength, 10);
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2}));
  // 40 - 10 and 40 - 30; here the visiting order and the row order agree.
  EXPECT_EQ(targets(), (std::vector<double>{30, 10}));
}

TEST_F(SawPositionsTest, WholeBoardWithThePlcClampStops) {
  services.settings.setIOOption(1);
  services.settings.setClampSwitchover(12);
  services.settings.setInBoardClampPosition(2);
  cutsAt({{5, 30, 1}, {30, 55, 2}, {60, 90, 3}});
  ASSERT_TRUE(build(100));
  // The cuts that meet at 30 share one row, while the gap from 55 to 60 gives two. The clamp stops
  // at 72 and -2 come last because they are appended after the cut stops.
  EXPECT_EQ(positions(), (std::vector<double>{5, 30, 55, 60, 90, 72, -2}));
  EXPECT_EQ(table.Row(6).Action, 13);
  EXPECT_EQ(table.Row(7).Action, 12);
  EXPECT_TRUE(table.Row(2).EndOfPart && table.Row(2).StartOfPart);
  EXPECT_FALSE(table.Row(2).PrintNotUsed);
  EXPECT_EQ(table.Row(4).PieceLength, 5);
  EXPECT_EQ(table.Row(5).PieceLength, 10);
  // Row 7 at -2 is visited first, and row 6 at 72 falls between the stops at 60 and 90. The first
  // target is therefore 100 + 2 = 102.
  EXPECT_EQ(order(), (std::vector<int>{0, 7, 1, 2, 3, 4, 6, 5}));
  EXPECT_EQ(targets(), (std::vector<double>{102, 95, 70, 45, 40, 28, 10}));
}

TEST_F(SawPositionsTest, CutsCloserThanFourThousandthsShareOneStop) {
  struct Case { double gap; int rows; };
  // A gap of 0.003 leaves a start, a shared stop and an end. At 0.004 the second cut gets its own
  // start row, so row 2 is only an end.
  for (Case c : {Case{0.003, 3}, Case{0.004, 4}}) {
    SCOPED_TRACE(c.gap);
    cuts = {};
    cutsAt({{0, 10, 1}, {10 + c.gap, 20, 2}});
    ASSERT_TRUE(build(20));
    EXPECT_EQ(table.SawPositionCount(), c.rows);
    EXPECT_EQ(table.Row(2).StartOfPart, c.rows == 3);
  }
}

TEST_F(SawPositionsTest, OffCutsLongerThanTheToleranceAreFlaggedOnlyWithoutTheInkJet) {
  struct Case { double gap; bool inkJet; bool flagged; };
  // A gap equal to the tolerance is not flagged, 4.01 is, and with the ink-jet even 5 is not. Row
  // 3 is the second cut's start, which carries the gap before it.
  for (Case c : {Case{4, false, false}, Case{4.01, false, true}, Case{5, true, false}}) {
    SCOPED_TRACE(c.gap);
    printer.inkJet = c.inkJet;
    cuts = {};
    cutsAt({{0, 30, 1}, {30 + c.gap, 60, 2}});
    ASSERT_TRUE(build(60));
    EXPECT_EQ(table.Row(3).PrintNotUsed, c.flagged);
    if (c.flagged) {
      EXPECT_NEAR(table.Row(3).PieceLength, c.gap, 1e-9);
    }
  }
}

TEST_F(SawPositionsTest, InkJetTextPrintsAtTheStartOrAtAStopOfItsOwn) {
  printer.inkJet = true;
  // Text and offsets are added in the same order as in startPrint, so a part of exactly this
  // length compares as equal and the text still fits.
  const double fits = InkJetTextLength("AB") + 6 + 0.75;
  struct Case { double extra; bool enabled; bool atStart; int printStops; };
  // A part 0.001 too short moves the text to a print stop of its own. With label printing off that
  // stop is left out too, and the start stop stays unmarked.
  for (Case c : {Case{0, true, true, 0}, Case{0.001, true, false, 1},
                 Case{0.001, false, false, 0}}) {
    SCOPED_TRACE(c.extra);
    printer.enabled = c.enabled;
    cuts = {};
    cutsAt({{0, fits - c.extra, 4}});
    cuts.Cut(1).PartLength = fits - c.extra;
    ASSERT_TRUE(build(40));
    EXPECT_EQ(table.Row(1).IsPrintPos, c.atStart);
    ASSERT_EQ(table.SawPositionCount(), 2 + c.printStops);
    if (c.atStart) {
      EXPECT_EQ(table.Row(1).PrintField[0], "AB");
      EXPECT_NEAR(table.Row(1).PrintSpaceAvailable, InkJetTextLength("AB"), 1e-9);
    }
    if (c.printStops) {
      // The separate print stop is appended after the cut's start and end rows. Its position is
      // before the board's start because the cut begins at 0.
      const SawPosition& p = table.Row(3);
      EXPECT_EQ(p.Action, 0);
      EXPECT_TRUE(p.IsPrintPos);
      EXPECT_NEAR(p.Position, -6 + 0.75, 1e-9);
      EXPECT_EQ(p.PrintIDNum, 4);
    }
  }
}

TEST_F(SawPositionsTest, InkJetLinesAreCutToFortyEightCharacters) {
  printer.inkJet = true;
  printer.inkText = std::string(60, 'X');
  cutsAt({{0, 100, 1}});
  ASSERT_TRUE(build(100));
  // The shortened line is read from the cut, since that is where cutTexts stores it before any row
  // is made.
  EXPECT_EQ(cuts.Cut(1).IJField1.size(), 48u);
}

TEST_F(SawPositionsTest, ClampStopNeedsRoomBeforeTheZone) {
  services.settings.setIOOption(1);
  services.settings.setClampSwitchover(4);
  services.settings.setInBoardClampPosition(1);
  struct Case { double lastStart; bool added; };
  // From 93 to 100 there are 7 units, more than the 4 + 2 required, so a stop is added at 97. From
  // 94 there are exactly 6, which is not enough.
  for (Case c : {Case{93, true}, Case{94, false}}) {
    SCOPED_TRACE(c.lastStart);
    cuts = {};
    // Stops at 0, 86, lastStart and 100: 100 (target 0) is the first in the zone.
    cutsAt({{0, 86, 1}, {c.lastStart, 100, 2}});
    ASSERT_TRUE(build(100));
    bool found = false;
    for (int i = 1; i <= table.SawPositionCount(); ++i) {
      if (table.Row(i).Action == 13) {
        found = true;
        EXPECT_EQ(table.Row(i).Position, c.lastStart + 4);
      }
    }
    EXPECT_EQ(found, c.added);
  }
}

TEST_F(SawPositionsTest, ClampZoneBoundaryIsOutside) {
  // No board is built here: the zone check depends only on the settings and the units.
  services.settings.setClampSwitchover(4);
  EXPECT_TRUE(table.InClampSwitchoverZone(3.999));
  EXPECT_FALSE(table.InClampSwitchoverZone(4));
  EXPECT_FALSE(table.InClampSwitchoverZone(3.9996));  // rounded to 4.000 first
}

TEST_F(SawPositionsTest, BundleLoaderStopsSortFirst) {
  services.settings.setBundleLoaderEdition(true);
  services.settings.setLoLimit(0, 3);
  cutsAt({{10, 30, 1}});
  ASSERT_TRUE(build(40));
  ASSERT_EQ(table.SawPositionCount(), 4);
  EXPECT_EQ(table.Row(3).Action, 45);
  // The loader stop at -200 comes first, then the low-limit stop, then the cut's start and end.
  EXPECT_EQ(order(), (std::vector<int>{0, 3, 4, 1, 2}));
  // Row 1 is the cut's start at 10, yet it holds the target of the first stop visited, the
  // loader's 40 + 200.
  EXPECT_EQ(table.Row(1).TSPosition, 240);
  EXPECT_NEAR(table.Row(2).TSPosition, 40 + services.settings.LowLimit(0) + 0.5, 1e-9);
}

TEST_F(SawPositionsTest, EqualPositionsKeepTheirRowOrder) {
  services.settings.setIOOption(1);
  services.settings.setInBoardClampPosition(0);  // the in-board clamp stop at 0, as cut 1
  cutsAt({{0, 50, 1}});
  ASSERT_TRUE(build(50));
  // Rows 1 and 3 both lie at 0. The stable sort keeps the cut's start ahead of the clamp stop,
  // which was appended later.
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 3, 2}));
}

TEST_F(SawPositionsTest, AutoPusherLabelsFollowTheCutsPart) {
  runs.runs().setRunSource(RunSource::AutoPusher);
  printLabels = true;
  for (int i = 0; i < 3; ++i) {
    bars.push_back({10, "a" + std::to_string(i), "b", "c" + std::to_string(i), "d"});
  }
  // Every cut laid out: cut 3 takes entry 2; with entry 1 dropped the second cut still takes 2.
  cutsAt({{0, 10, 0}, {10, 20, 1}, {20, 30, 2}});
  ASSERT_TRUE(build(30));
  // Label1 and Label2 are joined by two spaces into the first line, Label3 and Label4 into the
  // second.
  EXPECT_EQ(cuts.Cut(3).IJField1, "a2  b");
  EXPECT_EQ(cuts.Cut(3).IJField2, "c2  d");
  cuts = {};
  cutsAt({{0, 10, 0}, {10, 20, 2}});
  ASSERT_TRUE(build(20));
  EXPECT_EQ(cuts.Cut(2).IJField1, "a2  b");
  // Builds again over the same cuts, so the print flag set by the build before has to be cleared.
  printLabels = false;
  ASSERT_TRUE(build(20));
  EXPECT_FALSE(cuts.Cut(2).PrintThePart);
  EXPECT_FALSE(table.Row(1).IsPrintPos);
}

// Notch and secondary-operation lists from a real parts list.
class SawPositionListsTest : public SawPositionsTest {
 protected:
  SawPositionListsTest() {
    const std::string path = (test::home() / "list.mdb").string();
    sqlite3* raw = nullptr;
    // Creates the table through a plain SQLite handle, which is closed before the connection under
    // test opens the same file.
    sqlite3_open(path.c_str(), &raw);
    sqlite3_exec(raw,
                 "CREATE TABLE tblParts (AutoIDNum INTEGER PRIMARY KEY, QUANTITY INTEGER, "
                 "LENGTH REAL, NOTCHES TEXT, SECOPS TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    connection = db::Connection::open(path);
    connection->execute("INSERT INTO tblParts VALUES (1, 1, 10, ?, ?)",
                        {db::Value("2\"|4\"|x|9\""), db::Value("2|4|x|9|0|-1")});
    services.settings.setEnableDoubleMiterNotches(true);
    // The setting is in lower case while the column is NOTCHES, so the lookup has to ignore case.
    services.settings.setDoubleMiterNotchDBName("notches");
    // The notch offset is added and the secondary-operation offset taken away: a location of 12
    // becomes 12.5 for one and 11.75 for the other.
    services.settings.setDoubleMiterNotchOffsetIn(0.5);
    services.settings.setSecondaryOperationEnable(true);
    services.settings.setSecondaryOperationDBName("SECOPS");
    services.settings.setSecondaryOperationOffsetIn(0.25);
    cutsAt({{10, 20, 1}});
  }
  std::vector<double> rowsOf(long act) {
    std::vector<double> out;
    for (int i = 1; i <= table.SawPositionCount(); ++i) {
      if (table.Row(i).Action == act) out.push_back(table.Row(i).Position);
    }
    return out;
  }
};

TEST_F(SawPositionListsTest, IncrementalAndAbsoluteLocations) {
  struct Case { bool incremental; std::vector<double> notches, secops; };
  // From the part's start at 10, incremental 2 and 4 reach 12 and 16, and 9 more would be 25, past
  // the end at 20. Absolute 2, 4 and 9 all lie inside. The x is skipped in both modes, as are the
  // secondary operations' 0 and -1.
  for (const Case& c : {Case{true, {12.5, 16.5}, {11.75, 15.75}},
                        Case{false, {12.5, 14.5, 19.5}, {11.75, 13.75, 18.75}}}) {
    SCOPED_TRACE(c.incremental);
    services.settings.setDoubleMiterNotchPosIncremental(c.incremental);
    services.settings.setSecondaryOperationPosIncremental(c.incremental);
    ASSERT_TRUE(build(30));
    // Loading strips only the quotes; the x stays in the stored list and is passed over when the
    // stops are made.
    EXPECT_EQ(cuts.Cut(1).Notches, "2|4|x|9");
    EXPECT_EQ(rowsOf(41), c.notches);
    EXPECT_EQ(rowsOf(42), c.secops);
  }
}

TEST_F(SawPositionListsTest, AZeroEntryNotchesThePartStartButIsNoSecondaryOperation) {
  connection->execute("UPDATE tblParts SET NOTCHES = '0|-1', SECOPS = '0|-1'");
  services.settings.setDoubleMiterNotchPosIncremental(false);
  ASSERT_TRUE(build(30));
  // The 0 falls on the part's start and becomes 10.5 with the offset, while -1 lies before the
  // part and gives no stop.
  EXPECT_EQ(rowsOf(41), (std::vector<double>{10.5}));
  EXPECT_TRUE(rowsOf(42).empty());
}

TEST_F(SawPositionListsTest, AColumnTheListLacksIsAnErrorNotSql) {
  // The setting is looked up among the table's columns before any SQL is put together, so this
  // text fails as an unknown column and is not run.
  services.settings.setDoubleMiterNotchDBName("x\" FROM tblParts; DROP TABLE tblParts; --");
  EXPECT_FALSE(build(30));
  // The error ends the build and is shown once; the check on LENGTH below proves that the table
  // still exists.
  ASSERT_EQ(red.size(), 1u);
  EXPECT_NE(red[0].find("Error #: 3265"), std::string::npos);
  EXPECT_TRUE(connection->hasColumn("tblParts", "LENGTH"));
}

}  // namespace
}  // namespace tsst
