// The cut-list run without a window: the delivered wood list in a fresh TSST_HOME, the
// subsystems it calls as small fakes that note what they are asked, the operator's answers
// scripted. The operator's touch is what the run screen hands on: a row marked selected and
// made current.
#include "cutlist_run/cutlist_run.h"

#include <gtest/gtest.h>

#include "boards/api/defecting_api.h"
#include "config/runs.h"
#include "config/services.h"
#include "cutlist/api/optimize_api.h"
#include "labels/api/printing_api.h"
#include "parts_processor/api/processor_api.h"
#include "presets/api/offsets_api.h"
#include "pusher/api/pusher_run_api.h"
#include "setup/api/setup_api.h"
#include "shell/api/shell_api.h"
#include "tests/support/run_screen.h"
#include "tests/support/scripted_notices.h"
#include "vadadevoru/api/drive_api.h"
#include "work_orders/api/work_orders_api.h"

namespace tsst::cutlist_run {
namespace {

constexpr const char* kWood = "C:\\Cutlists\\WoodExampleList.tdb";

// Stands for the pusher: a test sets boardActive and offered, and calls keeps the presses in the
// order they arrive, so an expectation checks the sequence as well as the presence of each.
struct NotingPusher : PusherRunStandIn {
  bool boardActive = false;
  LoadOutButton offered = LoadOutButton::None;
  std::vector<std::string> calls;
  bool PusherBoardActive() override { return boardActive; }
  void ShowFinishBarAndStop() override { calls.push_back("FINISH BAR AND STOP"); }
  void PusherMoveComplete() override { calls.push_back("move complete"); }
  LoadOutButton AvailableLoadOut() override { return offered; }
  // A press uses up the offer. AvailableLoadOut answers None afterwards, so a case that wants the
  // button again must set offered again.
  bool PressLoadOut() override {
    calls.push_back("LOAD OUT");
    offered = LoadOutButton::None;
    return true;
  }
};

struct NotingSetup : SetupStandIn {
  int loaderButtonsEnabled = 0;
  void EnableLoaderButtons() override { ++loaderButtonsEnabled; }
};

struct NotingDefecting : DefectingStandIn {
  std::vector<double> bars;
  void RunPusherBoard(double length) override { bars.push_back(length); }
};

struct PlacedDrive : DriveStandIn {
  double counts = 0;
  double CurrentPositionCounts() const override { return counts; }
};

class CutListRunTest : public ::testing::Test {
 protected:
  void SetUp() override { test::PrepareRunList(services.folders, services.settings); }

  // The list open at RED OAK 4/4, recounted as the groupings screen's SELECT does: rows 2 to 4
  // are 34.5 (2 left), 30.25 (4) and 11.5 (4).
  void openRedOak() {
    // An ASSERT that fails in this helper returns from the helper only; the test body goes on. The
    // open reports its trouble through red, hence the last red message in the failure text.
    run.DisplayForm();
    run.OpenChosenList(kWood);
    ASSERT_TRUE(run.state().ListIsOpen) << (red.empty() ? "" : red.back());
    run.FillTheGrid3(4);
    run.DisplayTotalQuantityForAllParts();
    ASSERT_EQ(run.rows().Rows(), 5);
  }
  // The operator touches a part row.
  void touch(int row) {
    run.MarkRowSelected(row, true);
    run.CurrentCellMoved(row, static_cast<int>(run.layout().GetLengthGridCol()));
  }
  // Column 0 of a part row holds its AutoIDNum as text. The quantity is read from the file by that
  // key, so a grid that is out of step with the file shows up.
  long fileQuantity(int row) {
    return static_cast<long>(test::FileScalar(
        kWood, "SELECT QUANTITY FROM tblParts WHERE AutoIDNum = " + run.rows().Text(row, 0)));
  }
  // FileScalar hands back a whole number, so SQL scales the sum by 1000 and rounds it, and the
  // division brings back three decimals: 69 becomes 69000, then 69.0 again. A filter must start
  // with a space because it is appended straight to the table name; an empty one sums the whole
  // list.
  double fileLength(const std::string& where) {
    return static_cast<double>(test::FileScalar(
               kWood, "SELECT CAST(ROUND(SUM(QUANTITY * LENGTH) * 1000) AS INTEGER) FROM tblParts" +
                          where)) /
           1000;
  }

  Services services;
  ShellStandIn shellStandIn;
  DriveStandIn driveStandIn;
  PrintingStandIn printingStandIn;
  OptimizeStandIn optimizeStandIn;
  ProcessorStandIn processorStandIn;
  OffsetsStandIn offsetsStandIn;
  DefectingStandIn defectingStandIn;
  PusherRunStandIn pusherStandIn;
  SetupStandIn setupStandIn;
  WorkOrdersStandIn workOrdersStandIn;
  Slot<ShellApi> shell{shellStandIn};
  Slot<DriveApi> drive{driveStandIn};
  Slot<PrintingApi> printing{printingStandIn};
  Slot<OptimizeApi> optimize{optimizeStandIn};
  Slot<ProcessorApi> processor{processorStandIn};
  Slot<OffsetsApi> offsets{offsetsStandIn};
  Slot<DefectingApi> defecting{defectingStandIn};
  Slot<PusherRunApi> pusher{pusherStandIn};
  Slot<SetupApi> setup{setupStandIn};
  Slot<WorkOrdersApi> workOrders{workOrdersStandIn};
  Runs runs{pusher, workOrders};
  test::ScriptedNotices notices;
  std::vector<std::string> red, queued;
  CutListRun run{services, runs,
                 CutListRun::Calls{shell, drive, printing, optimize, processor, {}, offsets, {},
                                   defecting, pusher, setup},
                 notices,
                 CutListRun::Messages{[this](const std::string& t) { red.push_back(t); },
                                      [this](const std::string& t) { queued.push_back(t); }, {}}};
};

TEST_F(CutListRunTest, TheTotalsAreWhatIsLeftInAllGroupingsAndTheCurrentOne) {
  // No list: nothing left.
  EXPECT_EQ(run.TotalQtyAllParts(), 0);
  EXPECT_EQ(run.TotalLengthAllParts(), 0);
  openRedOak();
  EXPECT_EQ(run.TotalQtyAllParts(), 32);
  EXPECT_DOUBLE_EQ(run.TotalLengthAllParts(), fileLength(""));
  EXPECT_EQ(run.TotalQtyCurrentGroup(), 10);
  // Row by row: 69 + 121 + 46 = 236, for a quantity of 2 + 4 + 4 = 10.
  EXPECT_DOUBLE_EQ(run.TotalLengthCurrentGroup(), 2 * 34.5 + 4 * 30.25 + 4 * 11.5);
  EXPECT_EQ(run.quantityLeft().get(), 32);

  // A part of 30.25 cut: the file first, then the rows and every total.
  touch(3);
  // PartCut takes no row; it works on the part touched just before. One piece of 30.25 leaves 3 in
  // the row, 9 in the grouping and 31 in the list, and the grouping's length falls to 205.75.
  run.PartCut();
  EXPECT_TRUE(red.empty()) << red.front();
  EXPECT_EQ(fileQuantity(3), 3);
  EXPECT_EQ(run.rows().Text(3, run.layout().GetQuantityGridCol()), "3");
  EXPECT_EQ(run.rows().Text(0, run.layout().GetQuantityGridCol()), "9");
  EXPECT_EQ(run.TotalQtyAllParts(), 31);
  EXPECT_DOUBLE_EQ(run.TotalLengthAllParts(), fileLength(""));
  EXPECT_EQ(run.TotalQtyCurrentGroup(), 9);
  EXPECT_DOUBLE_EQ(run.TotalLengthCurrentGroup(), fileLength(" WHERE MATERIAL = 'RED OAK 4/4'"));

  // Nothing left anywhere: no estimate.
  run.SetAllRemQty(0);
  // The argument multiplies the original quantities and is not a count per part: 0 empties the
  // list, and 1 further down brings back all 32, the piece cut above included.
  EXPECT_EQ(run.TotalQtyAllParts(), 0);
  EXPECT_EQ(run.TotalQtyCurrentGroup(), 0);
  EXPECT_EQ(run.TotalLengthAllParts(), 0);
  EXPECT_EQ(run.TotalLengthCurrentGroup(), 0);
  // Closed: none.
  run.SetAllRemQty(1);
  EXPECT_EQ(run.TotalQtyAllParts(), 32);
  run.cmdCloseList_Click();
  EXPECT_EQ(run.TotalQtyAllParts(), 0);
  EXPECT_EQ(run.quantityLeft().get(), 0);
}

TEST_F(CutListRunTest, AUsedUpPartIsAddedOnlyWhenTheOperatorSaysOK) {
  openRedOak();
  // The quantity is changed behind the run's back, in the file alone. UpdateQuantity has to read
  // it back before row 2 can be struck.
  run.DBCon()->execute("UPDATE tblParts SET QUANTITY = 0 WHERE AutoIDNum = ?",
                       {std::stol(run.rows().Text(2, 0))});
  run.UpdateQuantity();
  ASSERT_TRUE(run.rows().Struck(2));
  // Cancel has to come first: OK raises the quantity to 1, after which the part is no longer used
  // up and a touch would have nothing to ask.
  for (MsgResult answer : {MsgResult::Cancel, MsgResult::OK}) {
    SCOPED_TRACE(answer == MsgResult::OK ? "OK" : "Cancel");
    // Selection, queued moves and noted messages are cleared so that each pass sees only what its
    // own touch causes. The answer is scripted before the touch because the question comes up
    // during it.
    run.ClearSelectedRow();
    run.ResetMoveArray();
    notices.clear();
    notices.answer(answer);
    touch(2);
    ASSERT_EQ(notices.shown().size(), 1u);
    EXPECT_EQ(notices.shown()[0].text,
              "Quantity is at Zero. Press OK to Add One to the Quantity and Move to Position.");
    EXPECT_EQ(notices.shown()[0].buttons, MsgButtons::OKCancel);
    const bool ok = answer == MsgResult::OK;
    EXPECT_EQ(fileQuantity(2), ok ? 1 : 0);
    EXPECT_EQ(run.rows().Struck(2), !ok);
    EXPECT_EQ(run.state().SelectedRow, ok ? 2 : 0);
    EXPECT_EQ(run.partCutEnabled().get(), ok);
    // OK queues a single move to the part's length, 34.5, written with three decimals; Cancel
    // queues none.
    EXPECT_EQ(run.moveQueue(), ok ? std::deque<std::string>{"REG1=34.500"} : std::deque<std::string>{});
  }
}

TEST_F(CutListRunTest, TheBundleLoadersReportsActOnlyInItsEdition) {
  NotingPusher pusherRun;
  NotingSetup setupScreen;
  NotingDefecting defects;
  PlacedDrive placed;
  pusher.wire(pusherRun);
  setup.wire(setupScreen);
  defecting.wire(defects);
  drive.wire(placed);
  // With 3466 counts to one unit of length, the 12.5 * 3466 counts set below read back as
  // "12.500".
  services.units.useForTests(3466, 3466);
  // The last length entered is kept as text and comes back as the number 144 in bars, the length
  // given to RunPusherBoard.
  services.settings.setLastLengthEntered("144");
  openRedOak();
  // Each row changes the conditions that decide what a report does. Without the edition nothing is
  // passed on. Under the Batch source the bar is still run, but no remaining length is set. With
  // the pusher run shown, the push-out runs no bar, and a dropped bar also finishes the current
  // one, after LOAD OUT.
  struct Case {
    bool edition, pusherShown, boardActive;
    RunSource runSource;
    std::vector<double> bars;  // after the push-out
    std::vector<std::string> calls;
    std::string remaining;
  } cases[] = {
      {false, false, true, RunSource::CutList, {}, {}, ""},
      {true, false, true, RunSource::Batch, {144}, {"LOAD OUT"}, ""},  // the pusher's own source
      {true, false, false, RunSource::CutList, {144}, {"LOAD OUT"}, "12.500"},
      {true, true, true, RunSource::CutList, {}, {"LOAD OUT", "FINISH BAR AND STOP", "move complete"},
       "12.500"},
  };
  // One run and one set of fakes serve all the cases, so conditions and logs are set anew each
  // time. The remaining length is not reset, which is why the cases expecting it empty stand
  // before those that fill it.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.edition) + std::to_string(c.pusherShown) +
                 std::to_string(c.boardActive) + std::to_string(static_cast<int>(c.runSource)));
    services.settings.setBundleLoaderEdition(c.edition);
    runs.setRunSource(c.runSource);
    c.pusherShown ? runs.enter(Run::PusherRun) : runs.leave(Run::PusherRun);
    pusherRun.boardActive = c.boardActive;
    // Offered afresh for each case, since the press in the case before has set it to None.
    pusherRun.offered = LoadOutButton::AutoRun;
    pusherRun.calls.clear();
    defects.bars.clear();
    setupScreen.loaderButtonsEnabled = 0;
    placed.counts = 12.5 * 3466;
    run.PushoutDone();
    // Checked before the loader reports, so bars covers the push-out alone, while calls, checked
    // later, covers both reports.
    EXPECT_EQ(defects.bars, c.bars);
    run.LoaderHasDroppedABar();
    // "Trigger Loader" comes back whatever the edition.
    EXPECT_EQ(setupScreen.loaderButtonsEnabled, 1);
    EXPECT_EQ(pusherRun.calls, c.calls);
    run.SetRemainingLength();
    EXPECT_EQ(run.RemainingLength(), c.remaining);
  }
}

}  // namespace
}  // namespace tsst::cutlist_run
