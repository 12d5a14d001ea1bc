// The pusher run without a window: its plan stepped stop by stop on the reports, the speeds,
// post-processing (counts in a real parts list, labels, clamp pulse), the move-complete cases
// and the run's end; and the board optimisation over a real cut list.
#include "pusher/pusher_fakes.h"
#include "pusher/pusher_run.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <sstream>
#include <utility>

#include "boards/board_test_fixture.h"
#include "cutlist/part_groupings.h"
#include "cutlist/parts_list.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "pusher/board_optimisation.h"
#include "tests/support/stand_alone_runs.h"
#include "tests/support/temp_home.h"

namespace tsst {
namespace {

using Lines = std::vector<std::string>;

class Drive : public DriveStandIn {
 public:
  using DriveApi::SendCommand;
  Lines sent;
  std::vector<int64_t> at;
  double counts = 0;
  bool SendCommand(long cmd, std::string& value) override {
    sent.push_back(std::to_string(cmd) + ":" + value);
    at.push_back(host().nowMs());
    return true;
  }
  double CurrentPositionCounts() const override { return counts; }
};

class Printer : public PrintingStandIn {
 public:
  Lines printed;
  bool fail = false;
  long CurrentPrinterState() override { return 1; }
  bool LabelPrintingEnabled() override { return true; }
  double NotBeingUsedGap() const override { return 4; }
  void BuildPusherLabelText(db::Recordset&, int32_t id, std::string& l1, std::string& l2,
                            std::string& l3, std::string& l4, std::string& o1,
                            std::string& o2) override {
    l1 = "part " + std::to_string(id), l2 = l3 = l4 = o1 = o2 = "";
  }
  void PrintPartLabel(const std::string& l1, const std::string&, const std::string&,
                      const std::string&, const std::string&, const std::string&,
                      double) override {
    if (fail) throw vb::Error(482, "Printer error", "TSST");
    printed.push_back(l1);
  }
  void PrintNotBeingUsed(double gap) override { printed.push_back("waste " + vb::CStr(gap)); }
};

using CutList = test::GroupingCutList;

class Batch : public WorkOrdersStandIn {
 public:
  int cut = 0;
  void BatchPartCut() override { ++cut; }
};

class AutoPusher : public AutoPusherStandIn {
 public:
  std::vector<long> cut;
  void APPartCut(long row) override { cut.push_back(row); }
};

using Screen = test::NotingRunScreen;

class PusherRunTest : public test::BoardModelTest {
 protected:
  PusherRunTest() {
    services.settings.setDriveScale(0, kDrivePerInch);
    services.settings.setDriveSpeed(0, 10);
    services.settings.setFirstMoveSpeed(5);
    services.settings.setHiLimit(0, 200);
    services.settings.setStartTrimIn(0.5);
    run.setScreen(&screen);
  }
  // Cuts as (start, end, id) on a board of that length, made into the plan.
  void plan(double eob, const std::vector<std::tuple<double, double, int>>& list) {
    auto cuts = std::make_unique<cBoardCuts>();
    for (auto [start, end, id] : list) {
      cuts->AddACut();
      SawCut& c = cuts->Cut(cuts->NumSawCuts());
      c.CutStart = start, c.CutEnd = end, c.PartLength = end - start, c.IDNum = id;
    }
    ASSERT_TRUE(run.positions().BuildSawPositions(
        {.eob = eob, .effectEOB = eob, .cuts = *cuts, .parts = nullptr, .connection = nullptr}));
    PusherBoard board;
    board.LaidOut(std::move(cuts), 0, 0);
    run.TakeBoard(std::move(board));
    run.BuildSawBoard();
    run.setFlagForTests(RunFlag::BoardActive, true);
    run.setFlagForTests(RunFlag::BoardLoaded, true);
  }
  std::string move(double target, int cmd = 1) {
    return std::to_string(cmd) + ":" + vb::CStr(vb::Round(target, 3) * kDrivePerInch);
  }
  std::string speed(double ips) { return "53:" + vb::Format(ips * kDrivePerInch, "#######"); }
  void step() { run.DoNextSawAction(); }
  void reached() { run.PusherMoveComplete(); }

  VirtualHost clock;
  Drive drive;
  Printer printer;
  InkJetStandIn inkJet;
  BinLightsStandIn bins;
  CutList cutList;
  Batch batch;
  AutoPusher autoPusher;
  Screen screen;
  Slot<DriveApi> driveSlot{drive};
  Slot<PrintingApi> printing{printer};
  Slot<InkJetApi> inkJetSlot{inkJet};
  Slot<BinLightsApi> binSlot{bins};
  Slot<CutListRunApi> cutListSlot{cutList};
  Slot<WorkOrdersApi> batchSlot{batch};
  Slot<AutoPusherApi> autoPusherSlot{autoPusher};
  Lines queued;
  test::StandAloneRuns runs;
  PusherRun run{services, runs.runs(),
                PusherRunCalls{driveSlot, printing, inkJetSlot, binSlot, cutListSlot, batchSlot,
                               autoPusherSlot},
                [this](const std::string& t) { queued.push_back(t); }};
};

TEST_F(PusherRunTest, ManualRunStepsThroughItsStopsAndEnds) {
  runs.runs().setRunSource(RunSource::Batch);  // counts go to the batch screen
  plan(60, {{5, 30, 1}, {30, 55, 2}});
  step();
  EXPECT_EQ(drive.sent, (Lines{speed(5), move(55, 1)}));
  // A request before the report sends the same stop again and finishes nothing.
  step();
  EXPECT_EQ(drive.sent.back(), move(55));
  EXPECT_EQ(batch.cut, 0);
  reached();
  EXPECT_EQ(screen.calls, (Lines{"SawPos 5", "Move on 1"}));
  step();  // the first stop sawn: run speed, then the next
  EXPECT_EQ(Lines(drive.sent.begin() + 3, drive.sent.end()), (Lines{speed(10), move(30)}));
  EXPECT_EQ(printer.printed, (Lines{"waste 5"}));  // a batch part has no label texts
  reached();
  step();
  EXPECT_EQ(batch.cut, 1);
  reached();
  EXPECT_EQ(screen.calls.back(), "Move on 2");
  step();  // the last stop sawn: counted, nothing sent, the run ends
  EXPECT_EQ(batch.cut, 2);
  EXPECT_EQ(drive.sent.back(), move(5));
  EXPECT_EQ(screen.calls.back(), "Complete");
  EXPECT_FALSE(run.state().boardActive());
  EXPECT_EQ(run.plan(), nullptr);
  EXPECT_EQ(cutList.calls, (Lines{"Sync False", "UpdateQuantity"}));
  // Each stop's saw-done marker once.
  EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), "SawDone 1"), 1);
}

TEST_F(PusherRunTest, WithoutStartTrimTheFirstCutIsAPlainMoveThatChains) {
  services.settings.setStartTrimIn(0);
  services.settings.setIOOption(3);  // a cut is command 2 here
  plan(60, {{5, 30, 1}});
  step();
  reached();  // stop 1 is a plain move: its report sends stop 2 at once
  EXPECT_EQ(drive.sent, (Lines{speed(5), move(55, 1), move(30, 2)}));
  EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), "SawDone 1"), 0);
}

TEST_F(PusherRunTest, TheClampPulseOnceAndNotAfterTheSwitchOverCommand) {
  services.settings.setIOOption(1);
  services.settings.setClampSwitchover(12);
  services.settings.setInBoardClampPosition(2);
  plan(100, {{5, 30, 1}, {30, 55, 2}, {60, 90, 3}});
  // Stops: -2 (12), 5, 30, 55, 60, 72 (13), 90.
  for (int i = 0; i < 7; ++i) step(), reached();
  Lines pulse, zone;
  std::vector<int64_t> times;
  for (std::size_t i = 0; i < drive.sent.size(); ++i) {
    if (drive.sent[i].rfind("66:", 0) == 0 || drive.sent[i].rfind("65:", 0) == 0) {
      pulse.push_back(drive.sent[i]);
      times.push_back(drive.at[i]);
    }
  }
  EXPECT_EQ(pulse, (Lines{"66:1", "66:0"}));
  EXPECT_EQ(times.at(1) - times.at(0), 1000);
  // The in-board clamp first, as command 36.
  EXPECT_EQ(drive.sent.at(1), move(102, 36));
  EXPECT_EQ(std::count(drive.sent.begin(), drive.sent.end(), move(28, 37)), 1);

  // A board whose first stop in the zone comes before the clamp stop is run gets command 65
  // and no pulse.
  drive.sent.clear();
  run.setFlagForTests(RunFlag::FirstMoveSpeedSent, false);
  run.setFlagForTests(RunFlag::RunSpeedSent, false);
  plan(20, {{5, 15, 1}});
  for (int i = 0; i < 4; ++i) step(), reached();
  EXPECT_EQ(std::count(drive.sent.begin(), drive.sent.end(), "65:"), 1);
  EXPECT_EQ(std::count(drive.sent.begin(), drive.sent.end(), "66:1"), 0);
}

TEST_F(PusherRunTest, MoveCompleteCases) {
  services.settings.setLoadPositionOffset(2);
  struct Case {
    const char* name;
    std::function<void()> arrange;
    Lines screen;
    size_t sentAfter;
  };
  const std::vector<Case> cases = {
      {"back-up move", [&] { run.setFlagForTests(RunFlag::BackUpMovePending, true); }, {}, 1},
      {"manual, not at the load position",
       [&] { run.setFlagForTests(RunFlag::BoardLoaded, false); }, {"LoadOut 2", "Move off 5"}, 1},
      {"manual, at the load position",
       [&] {
         run.setFlagForTests(RunFlag::BoardLoaded, false);
         drive.counts = 42 * kDrivePerInch;
       },
       {"LoadOut 0", "Move on 0"}, 1},
      {"auto, waiting for GO",
       [&] {
         run.setFlagForTests(RunFlag::AutoRunMode, true);
         run.setFlagForTests(RunFlag::BoardLoaded, false);
         drive.counts = 42 * kDrivePerInch;
       },
       {"AutoLoadOut 0", "Go 2"}, 1},
      {"auto run goes on",
       [&] {
         run.setFlagForTests(RunFlag::AutoRunMode, true);
         run.setFlagForTests(RunFlag::AutoRunStarted, true);
       },
       {"SawPos 5", "SawDone 1"}, 3},
      {"auto run held",
       [&] {
         run.setFlagForTests(RunFlag::AutoRunMode, true);
         run.setFlagForTests(RunFlag::AutoRunStarted, true);
         run.setFlagForTests(RunFlag::AutoRunPaused, true);
       },
       {"SawPos 5"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.resetForTests();
    drive.sent.clear();
    drive.counts = 0;
    plan(40, {{5, 30, 1}});
    step();  // first-move speed and stop 1 out
    drive.sent.erase(drive.sent.begin());
    screen.calls.clear();
    c.arrange();
    reached();
    EXPECT_EQ(screen.calls, c.screen);
    EXPECT_EQ(drive.sent.size(), c.sentAfter);
    EXPECT_FALSE(run.state().backUpMovePending());
    EXPECT_FALSE(run.state().autoRunPaused());
  }
}

// What the run's end and a new board must clear: left over, a hold would swallow the next
// board's report, a stack would count its parts again, a positioning move would keep the
// defecting screen's start disabled, a GO would let PAUSE RUN hold a board not yet started.
TEST_F(PusherRunTest, TheRunsEndAndANewBoardClearWhatTheLastRunLeft) {
  plan(40, {{5, 30, 1}});
  run.setFlagForTests(RunFlag::AutoRunMode, true);
  run.StartAutoRun();
  run.PauseAutoRun();
  run.StackPieces(3);
  ASSERT_TRUE(run.moves().LoadOut(40, 0));
  ASSERT_TRUE(run.state().autoRunPaused());
  ASSERT_TRUE(run.state().positioningMoveSent());
  run.EndPusherRun(true);
  EXPECT_FALSE(run.state().boardActive());
  EXPECT_FALSE(run.state().autoRunPaused());
  EXPECT_FALSE(run.state().positioningMoveSent());
  EXPECT_EQ(run.state().stackedPieces(), 1);
  EXPECT_EQ(run.plan(), nullptr);
  EXPECT_EQ(run.board().cuts(), nullptr);

  // The next board, as the optimisation begins it: not started, so PAUSE RUN holds nothing.
  run.NewBoard();
  EXPECT_FALSE(run.state().autoRunStarted());
  plan(40, {{5, 30, 1}});
  run.setFlagForTests(RunFlag::AutoRunMode, true);
  run.PauseAutoRun();
  EXPECT_FALSE(run.state().autoRunPaused());
}

TEST_F(PusherRunTest, EndingWithoutABoardShowsNoRunEnd) {
  run.EndPusherRun(true);
  EXPECT_EQ(drive.sent, (Lines{speed(10)}));  // the drive left at its run speed
  EXPECT_EQ(cutList.calls, (Lines{"Sync False", "UpdateQuantity"}));
  EXPECT_TRUE(screen.calls.empty());
  plan(40, {{5, 30, 1}});
  step();
  run.EndPusherRun(true);
  EXPECT_EQ(screen.calls.back(), "Cancelled");
}

TEST_F(PusherRunTest, AFailedLabelIsShownAndTheStopIsNotDoneTwice) {
  printer.fail = true;
  plan(40, {{5, 30, 1}});
  step(), reached(), step();
  ASSERT_EQ(red.size(), 1u);
  EXPECT_EQ(red[0], "Error #: 482, Printer error, TSST");
  step();  // the resend of stop 2 does not post-process stop 1 again
  EXPECT_EQ(red.size(), 1u);
}

TEST_F(PusherRunTest, BundleLoaderJumpsToStopFourOnTheRemainingPiece) {
  services.settings.setBundleLoaderEdition(true);
  services.settings.setLoLimit(0, 3);
  run.setFlagForTests(RunFlag::UsingRemainingStock, true);
  plan(40, {{5, 30, 1}});
  // Stops: -200 (45), low limit, 5, 30, and the return to the low limit.
  ASSERT_EQ(run.plan()->NumPositions(), 5);
  EXPECT_EQ(run.plan()->Item(5).TSPosition, services.settings.LowLimit(0));
  step();
  EXPECT_EQ(run.plan()->CurrPos(), 4);
  EXPECT_FALSE(run.state().usingRemainingStock());
  EXPECT_EQ(drive.sent.back(), move(10));
}

TEST_F(PusherRunTest, DemonstrationModeShowsEachStopSent) {
  services.settings.setDemoMode(true);
  plan(40, {{5, 30, 1}});
  step();
  EXPECT_EQ(screen.calls.back(), "Position 1 sent.");
}

// A real cut list: the grouping's rows read with bound values, each stack one piece, the
// counts written into tblParts at once and never below nothing.
class PusherBoardTest : public PusherRunTest {
 protected:
  PusherBoardTest() {
    EXPECT_TRUE(cutList.openTemplateList(services));
    services.settings.setSawKerf(0, 0);
    services.settings.setFirstFit(false);
    services.settings.setMaxIter(10000);
  }
  int64_t add(const std::string& material, double length, int64_t quantity) {
    cutList.list->execute(
        "INSERT INTO tblParts (SEQ_NUM, MATERIAL, PART, LENGTH, QUANTITY) VALUES (?, ?, ?, ?, ?)",
        {++seq, material, "P" + std::to_string(seq), length, static_cast<long long>(quantity)});
    return cutList.list->lastInsertRowid();
  }
  int64_t quantity(int64_t id) {
    return cutList.list->scalar("SELECT QUANTITY FROM tblParts WHERE AutoIDNum = ?", {id})
        .toLong();
  }
  // A clear board of that length with defects at the given spans (by the fixture's optimiser
  // unless another is given).
  void optimise(double eob, const std::vector<std::pair<double, double>>& defects = {},
                PusherBoardOptimiser* by = nullptr) {
    cutList.group();
    auto knots = std::make_shared<cKnots>(services);
    knots->SetBB(0);
    for (auto [s, e] : defects) knots->AddAKnot(s, e);
    knots->PassEOB(eob);
    (by ? *by : optimiser).OptimizePusherBoard(knots, barParts);
  }
  // Loaded, then every stop sawn and reported.
  void runToEnd() {
    run.setFlagForTests(RunFlag::BoardLoaded, true);
    for (int i = 0; i < 100 && run.plan(); ++i) step(), reached();
  }
  std::unique_ptr<PusherBoardOptimiser> newOptimiser() {
    return std::make_unique<PusherBoardOptimiser>(
        services, runs.runs(), run, cutListSlot,
        [this](const std::string& t) { queued.push_back(t); });
  }
  // What the last board came to, as text: whether it runs, the grouping's count left, its cuts
  // (place, part length, part, label), its stops, and the messages since the last board.
  std::string outcome(const PusherBoardOptimiser& by) {
    std::ostringstream out;
    out.precision(17);
    out << "active " << run.state().boardActive() << " left " << by.groupingQtyLeft() << "\n";
    if (const cBoardCuts* cuts = run.board().cuts()) {
      for (int i = 1; i <= cuts->NumSawCuts(); ++i) {
        const SawCut& c = cuts->Cut(i);
        out << "cut " << c.CutStart << " " << c.CutEnd << " " << c.PartLength << " #" << c.IDNum
            << " " << c.IJField1 << "\n";
      }
    }
    if (const cSawBoard* plan = run.plan()) {
      for (int k = 1; k <= plan->Count(); ++k) {
        const cSawAction& a = plan->Item(k);
        out << "stop " << a.TSPosition << " " << a.Action << " " << a.EOPIDNum << " "
            << a.PrintIDNum << "\n";
      }
    }
    for (const std::string& m : std::exchange(red, {})) out << "red " << m << "\n";
    for (const std::string& m : std::exchange(queued, {})) out << "queued " << m << "\n";
    return out.str();
  }
  // Every part's quantity in the file, as text.
  std::string quantities() {
    db::Recordset rs = db::Recordset::query(
        cutList.list, "SELECT AutoIDNum, QUANTITY FROM tblParts ORDER BY AutoIDNum");
    std::string out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
      out += rs.text("AutoIDNum") + ":" + rs.text("QUANTITY") + " ";
    }
    return out;
  }
  long seq = 0;
  std::vector<BarPart> barParts;  // a batch or auto-pusher bar's
  PusherBoardOptimiser optimiser{services, runs.runs(), run, cutListSlot,
                                 [this](const std::string& t) { queued.push_back(t); }};
};

TEST_F(PusherBoardTest, AMarkedBoardIsFilledLaidOutAndCountedInTheList) {
  const int64_t a = add("OAK", 30, 1);
  const int64_t b = add("OAK", 20, 3);
  add("PINE", 10, 5);  // another grouping
  optimise(100, {{45, 50}});
  ASSERT_TRUE(run.state().boardActive()) << ::testing::PrintToString(red)
                                       << ::testing::PrintToString(queued);
  const cBoardCuts& cuts = *run.board().cuts();
  ASSERT_GE(cuts.NumSawCuts(), 2);
  long fromA = 0, fromB = 0;
  for (int i = 1; i <= cuts.NumSawCuts(); ++i) {
    (cuts.Cut(i).IDNum == a ? fromA : fromB) += 1;
    EXPECT_TRUE(cuts.Cut(i).IDNum == a || cuts.Cut(i).IDNum == b);
  }
  EXPECT_EQ(fromA, 1);
  // Stepped to the end: each part counted once, in the file at once.
  runToEnd();
  EXPECT_FALSE(run.state().boardActive());
  EXPECT_EQ(quantity(a), 0);
  EXPECT_EQ(quantity(b), 3 - fromB);
}

TEST_F(PusherBoardTest, StacksOfThreeOfferWholeStacksOnly) {
  cutList.stacked = 3;
  const int64_t seven = add("OAK", 10, 7);
  add("OAK", 11, 2);  // fewer than a stack: not read
  optimise(200);
  EXPECT_EQ(run.state().stackedPieces(), 3);
  EXPECT_EQ(optimiser.groupingQtyLeft(), 7);
  EXPECT_EQ(run.board().cuts()->NumSawCuts(), 2);
  runToEnd();
  EXPECT_EQ(quantity(seven), 1);  // two stacks of three
}

TEST_F(PusherBoardTest, NothingFitsStartsNoRun) {
  add("OAK", 60, 1);
  services.settings.setStackedExtrusionsFeature(true);
  optimise(50);
  EXPECT_FALSE(run.state().boardActive());
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0],
            "No Parts Could Be Found That Fit The Clear Span(s).\r\n"
            "Try a longer piece or reduce the # of stacked parts.");
  EXPECT_TRUE(drive.sent.empty());
}

TEST_F(PusherBoardTest, AStackedCountBeyondAWholeNumberStartsNoRun) {
  add("OAK", 30, 1);
  services.settings.setStackedExtrusionsFeature(true);
  cutList.stackedOverflows = true;
  optimise(40);
  ASSERT_EQ(red.size(), 1u);
  EXPECT_EQ(red[0].rfind("Error #: 6, Overflow", 0), 0u) << red[0];
  EXPECT_FALSE(run.state().boardActive());
  EXPECT_TRUE(drive.sent.empty());
}

TEST_F(PusherBoardTest, AFailedPositionsTableStartsNoRun) {
  add("OAK", 30, 1);
  services.settings.setEnableDoubleMiterNotches(true);
  services.settings.setDoubleMiterNotchDBName("NO_SUCH_COLUMN");
  optimise(40);
  ASSERT_EQ(red.size(), 1u);
  EXPECT_EQ(red[0].rfind("Error #: 3265", 0), 0u);
  EXPECT_FALSE(run.state().boardActive());
  EXPECT_EQ(run.plan(), nullptr);
  EXPECT_EQ(run.board().clearBoards(), nullptr);
  EXPECT_TRUE(screen.calls.empty());
}

TEST_F(PusherBoardTest, ACountNeverLeavesANegativeQuantity) {
  const int64_t id = add("OAK", 30, 1);
  optimise(40);
  ASSERT_TRUE(run.state().boardActive());
  cutList.list->execute("UPDATE tblParts SET QUANTITY = 1");
  run.StackPieces(2);
  run.CountPartCut(id);
  EXPECT_EQ(quantity(id), 0);
  run.CountPartCut(999);  // no such part: nothing changes
  EXPECT_EQ(quantity(id), 0);
}

TEST_F(PusherBoardTest, BarPartsOfTheAutoPusherAreCountedByTheirRow) {
  runs.runs().setRunSource(RunSource::AutoPusher);
  for (double length : {30, 30, 20, 30}) barParts.push_back({length, "", "", "", ""});
  optimise(200);
  ASSERT_TRUE(run.state().boardActive());
  EXPECT_EQ(optimiser.subParts().NumLengths(), 3);
  runToEnd();
  std::sort(autoPusher.cut.begin(), autoPusher.cut.end());
  EXPECT_EQ(autoPusher.cut, (std::vector<long>{0, 1, 2, 3}));
}

// A run of boards, each sawn to its end: the layout and part list kept from board to board give
// every board what a fresh read gives it (the same cuts, parts, labels, stops, counts left and
// messages) and leave the same quantities in the list; stacked or not, FIRSTFIT or not, ordered
// by length or by SEQ_NUM. The list is read once for the whole run.
TEST_F(PusherBoardTest, ARunOfBoardsFromKeptPartsMatchesAFreshReadPerBoard) {
  // Equal lengths in several rows, rows that run out during the run.
  std::vector<std::pair<int64_t, int64_t>> parts;  // id, quantity
  for (auto [length, quantity] : std::vector<std::pair<double, int64_t>>{
           {30, 2}, {20, 1}, {30, 1}, {12.5, 3}, {20, 2}, {45, 1}, {12.5, 1}, {8, 4}, {30, 1},
           {20, 3}, {16, 2}, {8, 1}, {61, 1}, {30, 4}}) {
    parts.emplace_back(add("OAK", length, quantity), quantity);
  }
  add("PINE", 20, 5);  // another grouping, never cut
  // SEQ_NUM in the reverse of the rows' order.
  cutList.list->execute("UPDATE tblParts SET SEQ_NUM = 100 - SEQ_NUM");
  const std::string start = quantities();
  const std::vector<std::pair<double, std::vector<std::pair<double, double>>>> boards = {
      {96, {}}, {120, {{40, 42}}}, {72, {}}, {144, {{20, 21}, {90, 93}}}, {96, {}}, {60, {}},
      {130, {}}, {50, {}}};
  services.settings.setStackedExtrusionsFeature(true);
  services.settings.setMaxIter(2000);
  struct Case {
    long stacked;
    bool firstFit;
    int orderBy;
  };
  for (const Case& c : {Case{1, false, 0}, Case{1, true, 0}, Case{2, false, 0},
                        Case{1, false, 1}, Case{2, true, 1}}) {
    SCOPED_TRACE("stacked " + std::to_string(c.stacked) + ", FIRSTFIT " +
                 std::to_string(c.firstFit) + ", order " + std::to_string(c.orderBy));
    cutList.stacked = c.stacked;
    services.settings.setFirstFit(c.firstFit);
    services.settings.setOrderByOption(c.orderBy);
    // keep: one optimiser for the run; else a new one, reading afresh, for every board.
    auto runOfBoards = [&](bool keep) {
      for (auto [id, q] : parts) {
        cutList.list->execute("UPDATE tblParts SET QUANTITY = ? WHERE AutoIDNum = ?", {q, id});
      }
      std::vector<std::string> outcomes;
      const auto kept = newOptimiser();
      for (const auto& [eob, defects] : boards) {
        const auto fresh = keep ? nullptr : newOptimiser();
        PusherBoardOptimiser& by = keep ? *kept : *fresh;
        optimise(eob, defects, &by);
        outcomes.push_back(outcome(by));
        runToEnd();
      }
      outcomes.push_back(quantities());
      if (keep) {
        EXPECT_EQ(kept->keptParts().reads(), 1);
        EXPECT_EQ(kept->keptLayout().reads(), 1);
      }
      return outcomes;
    };
    const std::vector<std::string> kept = runOfBoards(true);
    const std::vector<std::string> fresh = runOfBoards(false);
    EXPECT_EQ(kept, fresh);
    // The run cut parts and ran out of what fits.
    EXPECT_NE(kept.back(), start);
    EXPECT_NE(kept[kept.size() - 2].find("No Parts Could Be Found"), std::string::npos);
  }
}

// The sync program closes the list, changes it and opens it again: the next board reads the list
// anew, even where the new connection has written as little as the old one had.
TEST_F(PusherBoardTest, AListOpenedAgainIsReadAgain) {
  add("OAK", 30, 1);
  const int64_t oak20 = add("OAK", 20, 1);
  const std::string file = "C:\\Cutlists\\Job.tdb";
  cutList.list = db::Connection::open(file);
  optimise(52);
  ASSERT_EQ(run.board().cuts()->NumSawCuts(), 2);
  run.ReleasePusherBoard();  // cancelled before a cut
  cutList.list.reset();
  db::Connection::open(file)->execute("UPDATE tblParts SET QUANTITY = 0 WHERE LENGTH = 30");
  cutList.list = db::Connection::open(file);
  optimise(52);
  ASSERT_EQ(run.board().cuts()->NumSawCuts(), 1);
  EXPECT_EQ(run.board().cuts()->Cut(1).IDNum, oak20);
  EXPECT_EQ(optimiser.keptParts().reads(), 2);
}

// What may change between two boards of a run.
enum class Change {
  Nothing,
  QuantityEditedThroughTheList,  // the run screen's PART CUT or quantity edit
  QuantityChangedByAnotherProgram,
  AnotherGroupingChosen,
  StackedCountChanged,
  LayoutChanged,
  LayoutFileReplaced,
  SecondaryOperationColumnChanged,
};

class PusherBoardChangeTest : public PusherBoardTest,
                              public ::testing::WithParamInterface<std::pair<Change, const char*>> {
 protected:
  PusherBoardChangeTest() { cutList.list->execute("UPDATE tblParts SET WIDTH = 10"); }
  // Another connection to the list's file, as another program has.
  void elsewhere(const std::string& sql) {
    db::Connection::open("C:\\Cutlists\\Job.tdb")->execute(sql, {});
  }
  // A layout whose LENGTH is the parts' WIDTH column, in that file.
  static void lengthFromWidth(const std::string& layoutFile) {
    auto layout = db::Connection::open(layoutFile, db::Origin::Own);
    layout->execute("UPDATE tblLayout SET OpName = '' WHERE OpName = 'LENGTH'");
    layout->execute("UPDATE tblLayout SET OpName = 'LENGTH' WHERE DBName = 'WIDTH'");
  }
  void change(Change c) {
    const std::string noOak30 =
        "UPDATE tblParts SET QUANTITY = 0 WHERE AutoIDNum = " + std::to_string(oak30);
    switch (c) {
      case Change::Nothing:
        break;
      case Change::QuantityEditedThroughTheList:
        cutlist::WriteRemainingQuantity(*cutList.list, cutList.layout, oak30, 0);
        break;
      case Change::QuantityChangedByAnotherProgram:
        elsewhere(noOak30);
        break;
      case Change::AnotherGroupingChosen:
        for (long g = 1; g <= cutList.groupings.PartGroupingCount(); ++g) {
          std::string sql;
          std::vector<db::Value> params;
          cutList.PartGroupingSelection(g, sql, params);
          if (std::find(params.begin(), params.end(), db::Value("PINE")) != params.end()) {
            cutList.grouping = g;
          }
        }
        ASSERT_NE(cutList.grouping, 1);
        break;
      case Change::StackedCountChanged:
        services.settings.setStackedExtrusionsFeature(true);
        cutList.stacked = 3;
        break;
      case Change::LayoutChanged:
        lengthFromWidth(services.folders.LayoutDbPath());
        break;
      case Change::LayoutFileReplaced:
        ASSERT_TRUE(fs::copyFile(services.folders.LayoutDbPath(), "C:\\Data\\Other.mdb"));
        lengthFromWidth("C:\\Data\\Other.mdb");
        ASSERT_TRUE(fs::copyFile("C:\\Data\\Other.mdb", services.folders.LayoutDbPath()));
        break;
      case Change::SecondaryOperationColumnChanged:
        services.settings.setSecondaryOperationDBName("UF_1");
        break;
    }
  }
  // What the second board shows of the change.
  void expectSeen(Change c) {
    std::vector<long> ids;
    std::vector<double> lengths;
    if (const cBoardCuts* cuts = run.board().cuts()) {
      for (int i = 1; i <= cuts->NumSawCuts(); ++i) {
        ids.push_back(cuts->Cut(i).IDNum);
        lengths.push_back(cuts->Cut(i).PartLength);
      }
    }
    std::sort(ids.begin(), ids.end());
    const auto oak20Only = std::count(ids.begin(), ids.end(), oak20);
    switch (c) {
      case Change::Nothing:
        EXPECT_EQ(ids, (std::vector<long>{oak30, oak20}));
        EXPECT_EQ(optimiser.keptParts().reads(), 1);
        EXPECT_EQ(optimiser.keptLayout().reads(), 1);
        break;
      case Change::QuantityEditedThroughTheList:
      case Change::QuantityChangedByAnotherProgram:
        EXPECT_EQ(oak20Only, 2);
        EXPECT_EQ(ids.size(), 2u);
        break;
      case Change::AnotherGroupingChosen:
        EXPECT_EQ(ids, (std::vector<long>{pine25, pine25}));
        break;
      case Change::StackedCountChanged:
        // Two of each part are left: no row holds a stack of three, none is read.
        EXPECT_EQ(optimiser.groupingQtyLeft(), 0);
        EXPECT_FALSE(run.state().boardActive());
        break;
      case Change::LayoutChanged:
      case Change::LayoutFileReplaced:
        // The grouping's four parts left, each now 10 long.
        EXPECT_EQ(lengths, std::vector<double>(4, 10.0));
        EXPECT_EQ(optimiser.keptLayout().reads(), 2);
        break;
      case Change::SecondaryOperationColumnChanged:
        ASSERT_NE(run.board().layout(), nullptr);
        EXPECT_EQ(run.board().layout()->GetSecondaryOpGridCol(), 10);
        EXPECT_EQ(optimiser.keptLayout().reads(), 2);
        break;
    }
  }
  int64_t oak30 = add("OAK", 30, 3);
  int64_t oak20 = add("OAK", 20, 3);
  int64_t pine25 = add("PINE", 25, 3);
};

// A change between two boards of a run is seen by the next board, which comes to what a fresh
// read gives it.
TEST_P(PusherBoardChangeTest, IsSeenByTheNextBoard) {
  const Change c = GetParam().first;
  optimise(52);
  ASSERT_TRUE(run.state().boardActive());
  runToEnd();
  ASSERT_EQ(quantity(oak30), 2);
  change(c);
  optimise(52);
  const std::string kept = outcome(optimiser);
  expectSeen(c);
  run.ReleasePusherBoard();
  const auto fresh = newOptimiser();
  optimise(52, {}, fresh.get());
  EXPECT_EQ(kept, outcome(*fresh));
}

INSTANTIATE_TEST_SUITE_P(
    BetweenBoards, PusherBoardChangeTest,
    ::testing::Values(
        std::pair{Change::Nothing, "Nothing"},
        std::pair{Change::QuantityEditedThroughTheList, "QuantityEditedThroughTheList"},
        std::pair{Change::QuantityChangedByAnotherProgram, "QuantityChangedByAnotherProgram"},
        std::pair{Change::AnotherGroupingChosen, "AnotherGroupingChosen"},
        std::pair{Change::StackedCountChanged, "StackedCountChanged"},
        std::pair{Change::LayoutChanged, "LayoutChanged"},
        std::pair{Change::LayoutFileReplaced, "LayoutFileReplaced"},
        std::pair{Change::SecondaryOperationColumnChanged, "SecondaryOperationColumnChanged"}),
    [](const auto& info) { return std::string(info.param.second); });

}  // namespace
}  // namespace tsst
