// The optimise screen in a whole station, on a real parts list: StartOptimizer called as the
// cut-list run calls it, PART CUT pressed as the operator presses it, and the list's quantities
// read with sqlite3 on a connection of its own while the station runs.
#include "cutlist/frm_optimize.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <sqlite3.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <iostream>

#include "config/messages.h"
#include "config/screen_names.h"
#include "platform/fs/paths.h"
#include "platform/host/off_loop.h"
#include "platform/joystick/joystick.h"
#include "platform/ui/frame.h"
#include "shell/parent_form.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst::cutlist {
namespace {

using Calls = std::vector<std::string>;

// The cut-list run as the optimise screen meets it: the open list, the stacked count, and
// every call noted.
class FakeRun : public CutListRunStandIn {
 public:
  std::shared_ptr<db::Connection> list;
  long stacked = 1;
  bool ownsRedButton = false;
  std::shared_ptr<db::Connection> DBCon() override { return list; }
  long StackedExtrusions() override { return stacked; }
  bool OwnsRedButton() override { return ownsRedButton; }
  void SetOwnsRedButton(bool owns) override { ownsRedButton = owns; }
};

class OptimizeScreenTest : public test::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    layoutPath = (test::home() / "Layout.mdb").string();
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "LayoutDefaults.mdb").string(), layoutPath));
    fs::makeFolder("C:\\Cutlists");
    listPath = "C:\\Cutlists\\Job 12.tdb";
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "ManualPartsTemplateDefault.mdb").string(),
                             listPath));
    run.list = db::Connection::open(listPath, db::Origin::Outside);
    options.wireApis = [this](Station& s) { ApisOf(s).cutListRun.wire(run); };
    build();
    station->services().units.useForTests(1, 1);
    settings().setSawKerf(0, 0.125);
    settings().setFirstFit(false);
    settings().setMaxIter(10000);
    settings().setIOOption(0);
    settings().setDefectPort("0");
    loadLayout("NONE");
    screen().Load();
  }

  void loadLayout(const std::string& secondaryOp) {
    layout.LoadLayoutTable(layoutPath);
    layout.ReadLayoutColumns(secondaryOp);
    screen().setOpenList(&layout, &groupings);
    screen().Initialize();
  }

  frmOptimize& screen() { return *dynamic_cast<frmOptimize*>(&ApisOf(*station).optimize.get()); }
  ui::Grid& grid() { return *screen().fgOptList; }

  // A part line; returns its AutoIDNum.
  int64_t add(const std::string& material, double length, int64_t quantity,
              const std::string& uf1 = "") {
    run.list->execute(
        "INSERT INTO tblParts (SEQ_NUM, MATERIAL, PART, LENGTH, QUANTITY, UF_1) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {++seq, material, "P" + std::to_string(seq), length, static_cast<long long>(quantity),
         uf1});
    return run.list->lastInsertRowid();
  }

  // The run's part: groupings of the list as it now is, then StartOptimizer.
  std::pair<bool, std::string> optimise(double span, long grouping = 1) {
    groupings.BuildPartGroupings(run.list, layout, {});
    screen().setClearSpan(span);
    screen().setMaterialNum(grouping);
    bool ok = false;
    std::string message = "unchanged";
    screen().StartOptimizer(ok, message);
    return {ok, message};
  }

  // The part's quantity as another program reading the file sees it now.
  int64_t fileQuantity(int64_t id) {
    sqlite3* db = nullptr;
    const char* real = sqlite3_db_filename(run.list->handle(), "main");
    EXPECT_EQ(sqlite3_open_v2(real, &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT QUANTITY FROM tblParts WHERE AutoIDNum = ?", -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, id);
    int64_t q = -999;
    if (sqlite3_step(st) == SQLITE_ROW) q = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return q;
  }

  std::string cell(int row, long col) {
    return grid().TextMatrix(row, static_cast<int>(col)).toStdString();
  }
  std::vector<std::string> column(long col) {
    std::vector<std::string> out;
    for (int r = 1; r < grid().Rows(); ++r) out.push_back(cell(r, col));
    return out;
  }
  std::vector<std::string> ids() { return column(0); }
  std::vector<std::string> lengths() { return column(layout.GetLengthGridCol()); }
  std::vector<std::string> quantities() { return column(layout.GetQuantityGridCol()); }
  bool struck(int row) { return grid().CellFontStrikethru(row, 2); }

  void partCut() { test::click(&screen(), "cmdPartCut"); }
  // The operator touches a row of the list.
  void touchRow(int row) {
    QRect r = grid().cellRect(row, static_cast<int>(layout.GetLengthGridCol()));
    QTest::mouseClick(grid().view()->viewport(), Qt::LeftButton, {}, r.center());
  }
  std::string redText() { return station->notices().redBox().Label1->text().toStdString(); }
  bool redShown() { return station->notices().redBox().isVisible(); }
  bool has(const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  Calls movesAndPrints() {
    Calls out;
    for (const auto& c : calls)
      if (c.starts_with("frmMainCQ.AddMove") || c.starts_with("frmMainCQ.PrintTheLabel"))
        out.push_back(c);
    return out;
  }

  FakeRun run;
  Layout layout;
  PartGroupings groupings;
  std::string layoutPath, listPath;
  long long seq = 0;
};

TEST_F(OptimizeScreenTest, ListsTheChosenPiecesAndCutsThemIntoTheFileAtOnce) {
  const int64_t a = add("OAK", 30, 2);
  const int64_t b = add("OAK", 30, 1);
  const int64_t c = add("OAK", 50, 1);
  add("PINE", 30, 9);  // another grouping: never offered
  auto [ok, message] = optimise(91);
  ASSERT_TRUE(ok);
  EXPECT_EQ(message, "unchanged");
  // Three pieces of 30 (+ kerf .125 = 90.375): the first part's two, then the second's.
  EXPECT_EQ(ids(), (Calls{std::to_string(a), std::to_string(a), std::to_string(b)}));
  EXPECT_EQ(lengths(), (Calls{"30", "30", "30"}));
  EXPECT_EQ(quantities(), (Calls{"1", "1", "1"}));
  EXPECT_EQ(cell(1, 1), "1");
  EXPECT_EQ(grid().TextMatrix(0, 4).toStdString(), "LENGTH");
  EXPECT_TRUE(grid().ColHidden(0));
  EXPECT_TRUE(grid().ColHidden(1));
  EXPECT_EQ(grid().CellBackColor(1, 1), ui::vbWhite);
  EXPECT_TRUE(screen().Visible());
  EXPECT_TRUE(screen().InSawStopOptimize());
  EXPECT_FALSE(run.ownsRedButton);
  EXPECT_EQ(ui::caption(screen().Label4).toStdString(), "Saw Stop Mode - Optimize");
  EXPECT_EQ(screen().lblResidual->text().toStdString(), "0.625");
  EXPECT_FALSE(screen().lblIterations->text().isEmpty());
  EXPECT_EQ(screen().lblQtyLeftToCut->text().toStdString(), "3");
  EXPECT_EQ(screen().SelectedRow(), 1);
  EXPECT_TRUE(screen().cmdPartCut->isEnabled());
  EXPECT_TRUE(has("frmMainCQ.OnScreenLabel " + std::to_string(a) + " 1"));
  EXPECT_EQ(movesAndPrints(), (Calls{"frmMainCQ.AddMove REG1=30.000"}));

  calls.clear();
  partCut();
  // Label first, the file at once, the row done and struck, the next row selected and moved to.
  EXPECT_EQ(movesAndPrints(), (Calls{"frmMainCQ.PrintTheLabel " + std::to_string(a),
                                     "frmMainCQ.AddMove REG1=30.000"}));
  EXPECT_EQ(fileQuantity(a), 1);
  EXPECT_EQ(quantities(), (Calls{"0", "1", "1"}));
  EXPECT_TRUE(struck(1));
  EXPECT_FALSE(struck(2));
  EXPECT_EQ(screen().SelectedRow(), 2);
  EXPECT_TRUE(grid().IsSelected(2));
  EXPECT_FALSE(grid().IsSelected(1));
  EXPECT_EQ(screen().lblQtyLeftToCut->text().toStdString(), "2");

  partCut();
  EXPECT_EQ(fileQuantity(a), 0);
  partCut();
  EXPECT_EQ(fileQuantity(b), 0);
  EXPECT_EQ(fileQuantity(c), 1);
  // Every row done: handed back; the 50 is still to cut, so no "No Parts Left".
  EXPECT_FALSE(screen().Visible());
  EXPECT_FALSE(screen().InSawStopOptimize());
  EXPECT_TRUE(run.ownsRedButton);
  EXPECT_TRUE(screen().ArePartsLeft());
  EXPECT_TRUE(has("frmMainCQ.UpdateQuantity"));
  EXPECT_FALSE(redShown());
}

TEST_F(OptimizeScreenTest, TheNoResultMessages) {
  struct Case {
    const char* name;
    long stacked;
    std::vector<std::pair<double, int64_t>> parts;
    double span;
    std::string message;
  };
  const Case cases[] = {
      {"nothing left", 1, {{30, 0}, {40, 0}}, 100, "No Parts Found For Current Material Type."},
      {"stacks of 3, every part below 3", 3, {{30, 2}, {40, 1}}, 100,
       "No Parts Found For Current Material Type.\r\n"
       "Try a longer piece or reduce the # of stacked parts."},
      {"bar too short", 1, {{12.5, 3}}, 12.5,
       "For the current Material Type there are no parts which fit the Clear Span of 12.5"},
  };
  // A list shown before stays as it was.
  add("ASH", 20, 1);
  ASSERT_TRUE(optimise(50, 1).first);
  const Calls before = lengths();
  screen().Hide();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string material = "M" + std::to_string(++n);
    for (auto [length, quantity] : c.parts) add(material, length, quantity);
    run.stacked = c.stacked;
    groupings.BuildPartGroupings(run.list, layout, {});
    long g = 0;
    for (long i = 1; i <= groupings.PartGroupingCount(); ++i)
      if (groupings.GetPartGrouping(i)->SortItemValue(1) == material) g = i;
    auto [ok, message] = optimise(c.span, g);
    EXPECT_FALSE(ok);
    EXPECT_EQ(message, c.message);
    EXPECT_FALSE(screen().Visible());
    EXPECT_EQ(lengths(), before);
  }
}

TEST_F(OptimizeScreenTest, StackedMaterialCountsInStacksAndLowersTheFileByTheStack) {
  // 7 pieces in stacks of 3: two stacks offered, the piece left over is not.
  const int64_t a = add("OAK", 20, 7);
  run.stacked = 3;
  auto [ok, message] = optimise(70);
  ASSERT_TRUE(ok) << message;
  EXPECT_EQ(lengths(), (Calls{"20", "20"}));
  EXPECT_EQ(screen().StackedPieces(), 3);
  EXPECT_FALSE(screen().lblCQStackParts->isHidden());
  EXPECT_EQ(screen().lblCQStackParts->text().toStdString(), "NOTE: Load 3 Pieces of Material");
  EXPECT_TRUE(screen().Timer1.enabled());
  // The note flashes yellow and green, once a second.
  const uint32_t first = ui::backColor(screen().lblCQStackParts);
  clock.advance(1000);
  const uint32_t second = ui::backColor(screen().lblCQStackParts);
  clock.advance(1000);
  EXPECT_NE(first, second);
  EXPECT_EQ(std::min(second, ui::backColor(screen().lblCQStackParts)), 0x008000u);
  EXPECT_EQ(std::max(second, ui::backColor(screen().lblCQStackParts)), 0x00FFFFu);
  partCut();
  EXPECT_EQ(fileQuantity(a), 4);
  EXPECT_EQ(quantities(), (Calls{"0", "1"}));
  partCut();
  EXPECT_EQ(fileQuantity(a), 1);
  // The one piece left still counts as a part left.
  EXPECT_TRUE(screen().ArePartsLeft());
  EXPECT_FALSE(redShown());

  // Without the stacked feature the run's count is not used.
  settings().setStackedExtrusionsFeature(false);
  add("OAK", 20, 2);
  ASSERT_TRUE(optimise(70).first);
  EXPECT_EQ(screen().StackedPieces(), 1);
  EXPECT_TRUE(screen().lblCQStackParts->isHidden());
  EXPECT_FALSE(screen().Timer1.enabled());
}

TEST_F(OptimizeScreenTest, LargeQuantitiesDoNotWrap) {
  // Beyond a 16-bit count, stacked and not.
  for (long stacked : {1L, 2L}) {
    SCOPED_TRACE(stacked);
    const int64_t a = add("BIG" + std::to_string(stacked), 10, 70000);
    run.stacked = stacked;
    groupings.BuildPartGroupings(run.list, layout, {});
    long g = 0;
    for (long i = 1; i <= groupings.PartGroupingCount(); ++i)
      if (groupings.GetPartGrouping(i)->SortItemValue(1) == "BIG" + std::to_string(stacked)) g = i;
    auto [ok, message] = optimise(100, g);
    ASSERT_TRUE(ok) << message;
    EXPECT_EQ(grid().Rows() - 1, 9);  // 9 x 10.125 in 100
    partCut();
    EXPECT_EQ(fileQuantity(a), 70000 - stacked);
    screen().cmdDone_Click();
  }
}

TEST_F(OptimizeScreenTest, MetricLengthsAreFoundAgainExactly) {
  // Millimetres: lengths such as 304.79999999999995 (12 inches) have no short text.
  station->services().units.useForTests(1 / 25.4, station->services().units.DriveUnitsPerInch());
  const double twelveInches = 304.79999999999995;
  const double oddLength = 0.1 + 0.2 + 500;  // 500.30000000000001
  const int64_t a = add("ALU", twelveInches, 2);
  const int64_t b = add("ALU", oddLength, 1);
  auto [ok, message] = optimise(1200);
  ASSERT_TRUE(ok) << message;
  // 2 x (304.8 + 3.175) + 503.475 = 1119.425 fits in 1200.
  EXPECT_EQ(ids(), (Calls{std::to_string(a), std::to_string(a), std::to_string(b)}));
  EXPECT_FALSE(redShown());
  partCut();
  partCut();
  partCut();
  EXPECT_EQ(fileQuantity(a), 0);
  EXPECT_EQ(fileQuantity(b), 0);
}

TEST_F(OptimizeScreenTest, PartCutOnTheLowestOpenRowWithRowsSkippedLeavesPartCutDisabled) {
  const int64_t a = add("OAK", 10, 1);
  const int64_t b = add("OAK", 20, 1);
  const int64_t c = add("OAK", 30, 1);
  ASSERT_TRUE(optimise(100).first);
  EXPECT_EQ(lengths(), (Calls{"10", "20", "30"}));
  calls.clear();
  touchRow(3);
  EXPECT_EQ(screen().SelectedRow(), 3);
  EXPECT_EQ(movesAndPrints(), (Calls{"frmMainCQ.AddMove REG1=30.000"}));
  // Touching the selected row again sends nothing.
  touchRow(3);
  EXPECT_EQ(movesAndPrints().size(), 1u);
  partCut();
  EXPECT_EQ(fileQuantity(c), 0);
  EXPECT_EQ(fileQuantity(a), 1);
  EXPECT_EQ(fileQuantity(b), 1);
  EXPECT_TRUE(screen().Visible());
  EXPECT_FALSE(screen().cmdPartCut->isEnabled());
  // The red button and the saw-cycled report do nothing while PART CUT is disabled.
  screen().GotRedButton();
  EXPECT_EQ(fileQuantity(a), 1);
  // A done row still sends its move but cannot be cut again.
  touchRow(2);
  touchRow(3);
  EXPECT_FALSE(screen().cmdPartCut->isEnabled());
  // The operator goes back to row 1 and the red button cuts it.
  touchRow(1);
  EXPECT_TRUE(screen().cmdPartCut->isEnabled());
  screen().GotRedButton();
  EXPECT_EQ(fileQuantity(a), 0);
  EXPECT_EQ(screen().SelectedRow(), 2);
}

TEST_F(OptimizeScreenTest, DoneMidListHandsBackAndTheLastPartGivesNoPartsLeft) {
  const int64_t a = add("OAK", 10, 1);
  const int64_t b = add("OAK", 20, 1);
  ASSERT_TRUE(optimise(100).first);
  partCut();
  calls.clear();
  test::click(&screen(), "cmdDone");
  EXPECT_EQ(fileQuantity(a), 0);
  EXPECT_EQ(fileQuantity(b), 1);
  EXPECT_FALSE(screen().Visible());
  EXPECT_TRUE(screen().ArePartsLeft());
  EXPECT_EQ(calls, (Calls{"frmMainCQ.Show", "frmMainCQ.UpdateQuantity"}));
  EXPECT_FALSE(redShown());

  // The last part of the grouping: handed back with "No Parts Left".
  ASSERT_TRUE(optimise(100).first);
  partCut();
  EXPECT_EQ(fileQuantity(b), 0);
  EXPECT_FALSE(screen().Visible());
  EXPECT_FALSE(screen().ArePartsLeft());
  EXPECT_TRUE(redShown());
  EXPECT_EQ(redText(), "No Parts Left for Current Material Type.");
}

TEST_F(OptimizeScreenTest, SingleListModeCountsOneSyncPerBarAndNeverSaysNoPartsLeft) {
  settings().setSingleCutlistMode(true);
  ASSERT_TRUE(settings().SingleCutlistMode());
  add("OAK", 10, 1);
  add("OAK", 20, 1);
  ASSERT_TRUE(optimise(100).first);
  calls.clear();
  partCut();
  partCut();
  EXPECT_FALSE(screen().Visible());
  EXPECT_FALSE(redShown());
  const Calls want = {"frmMainCQ.Show", "frmMainCQ.UpdateQuantity", "frmMainCQ.CountForSync 1",
                      "frmMainCQ.SetSyncAutoContinue False", "frmMainCQ.CHECKFORSYNCFLAG"};
  Calls got;
  for (const auto& c : calls)
    if (!c.starts_with("frmMainCQ.AddMove") && !c.starts_with("frmMainCQ.PrintTheLabel") &&
        !c.starts_with("frmMainCQ.OnScreenLabel"))
      got.push_back(c);
  EXPECT_EQ(got, want);
}

TEST_F(OptimizeScreenTest, SecondaryOperationsFollowTheirPieceInStopMode) {
  settings().setSecondaryOperationEnable(true);
  settings().setSecondaryOperationDBName("UF_1");
  settings().setSecondaryOperationOffsetIn(5);
  settings().setSecondaryOperationMessage("PERFORM MANUAL SECONDARY OPERATION");
  loadLayout("UF_1");
  const long opCol = layout.GetSecondaryOpGridCol();
  ASSERT_GT(opCol, 1);
  struct Case {
    bool incremental;
    std::string field;
    Calls lengths;
  };
  const Case cases[] = {
      {true, "10|20", {"100", "95", "75"}},
      {false, "10|20", {"100", "95", "85"}},
      // Quotes removed, a word skipped.
      {true, " \"10\"|x|\"20\" ", {"100", "95", "75"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    settings().setSecondaryOperationPosIncremental(c.incremental);
    const std::string material = "S" + std::to_string(++n);
    const int64_t id = add(material, 100, 1, c.field);
    groupings.BuildPartGroupings(run.list, layout, {});
    long g = 0;
    for (long i = 1; i <= groupings.PartGroupingCount(); ++i)
      if (groupings.GetPartGrouping(i)->SortItemValue(1) == material) g = i;
    ASSERT_TRUE(optimise(200, g).first);
    EXPECT_EQ(lengths(), c.lengths);
    EXPECT_EQ(ids(), (Calls{std::to_string(id), "-1", "-1"}));
    EXPECT_EQ(cell(2, opCol), "Sec. Op.");
    EXPECT_EQ(grid().CellBackColor(2, 1), 0x80FF80u);
    partCut();
    EXPECT_EQ(fileQuantity(id), 0);
    // The operation row: its message on the button, no label, no write.
    EXPECT_EQ(screen().cmdPartCut->text().toStdString(), "PERFORM MANUAL SECONDARY OPERATION");
    calls.clear();
    partCut();
    EXPECT_FALSE(has("frmMainCQ.PrintTheLabel " + std::to_string(id)));
    EXPECT_TRUE(struck(2));
    partCut();
    EXPECT_FALSE(screen().Visible());
  }
  // Disabled: no operation rows.
  settings().setSecondaryOperationEnable(false);
  add("S9", 100, 1, "10|20");
  groupings.BuildPartGroupings(run.list, layout, {});
  ASSERT_TRUE(optimise(200, groupings.PartGroupingCount()).first);
  EXPECT_EQ(lengths(), (Calls{"100"}));
}

TEST_F(OptimizeScreenTest, SinglePartSecondaryOperationsStepAndHandThePartBack) {
  settings().setSecondaryOperationEnable(true);
  settings().setSecondaryOperationDBName("UF_1");
  settings().setSecondaryOperationOffsetIn(5);
  settings().setSecondaryOperationPosIncremental(false);
  loadLayout("UF_1");
  const int64_t id = add("OAK", 100, 4);
  run.stacked = 2;
  calls.clear();
  screen().DisplaySecondaryOperationsForSinglePart("10|bad|20", 100);
  EXPECT_TRUE(screen().Visible());
  EXPECT_TRUE(screen().SecondaryOperationMode());
  EXPECT_EQ(ui::caption(screen().Label4).toStdString(), "Processing Secondary Operations");
  EXPECT_TRUE(screen().Label1->isHidden());
  EXPECT_EQ(lengths(), (Calls{"95", "85"}));
  EXPECT_EQ(movesAndPrints(), (Calls{"frmMainCQ.AddMove REG1=95.000"}));
  partCut();
  EXPECT_EQ(quantities(), (Calls{"-1", "1"}));
  EXPECT_TRUE(struck(1));
  EXPECT_EQ(screen().SelectedRow(), 2);
  partCut();
  // The part itself is counted by the run: MainCQPartCut, and the file is not touched here.
  EXPECT_FALSE(screen().Visible());
  EXPECT_FALSE(screen().SecondaryOperationMode());
  EXPECT_TRUE(has("frmMainCQ.MainCQPartCut"));
  EXPECT_FALSE(has("frmMainCQ.UpdateQuantity"));
  EXPECT_EQ(fileQuantity(id), 4);
  EXPECT_TRUE(run.ownsRedButton);

  // DONE in this mode still hands the part to the run.
  calls.clear();
  screen().DisplaySecondaryOperationsForSinglePart("10", 100);
  test::click(&screen(), "cmdDone");
  EXPECT_TRUE(has("frmMainCQ.MainCQPartCut"));
}

TEST_F(OptimizeScreenTest, TheSawCycledReportCutsWhenAutomaticPartCutIsTicked) {
  settings().setIOOption(2);
  add("OAK", 10, 1);
  const int64_t b = add("OAK", 20, 2);
  ASSERT_TRUE(optimise(100).first);
  ASSERT_FALSE(screen().chkNext->isHidden());
  // Not ticked: the report changes nothing.
  station->drive().DispatchMDriveLine("SC");
  EXPECT_EQ(screen().SelectedRow(), 1);
  screen().chkNext->setChecked(true);
  station->drive().DispatchMDriveLine("SC");
  EXPECT_EQ(screen().SelectedRow(), 2);
  station->drive().DispatchMDriveLine("SC");
  EXPECT_EQ(fileQuantity(b), 1);
  // A defect board takes the place of the automatic part cut; the red hint shows.
  settings().setDefectPort("3");
  ASSERT_TRUE(optimise(100).first);
  EXPECT_TRUE(screen().chkNext->isHidden());
  EXPECT_FALSE(screen().Shape1->isHidden());
}

TEST_F(OptimizeScreenTest, AFailedWriteLeavesTheGridAsTheFileIs) {
  const int64_t a = add("OAK", 10, 1);
  add("OAK", 20, 1);
  ASSERT_TRUE(optimise(100).first);
  // The list becomes read-only under the station.
  ASSERT_EQ(sqlite3_exec(run.list->handle(), "PRAGMA query_only = ON", nullptr, nullptr, nullptr),
            SQLITE_OK);
  partCut();
  EXPECT_TRUE(redShown());
  EXPECT_TRUE(redText().starts_with("cmdPartCut_Click Error #: ")) << redText();
  EXPECT_EQ(quantities(), (Calls{"1", "1"}));
  EXPECT_FALSE(struck(1));
  EXPECT_EQ(screen().SelectedRow(), 1);
  EXPECT_EQ(fileQuantity(a), 1);
  EXPECT_TRUE(screen().Visible());
  // Writable again: the same PART CUT goes through.
  ASSERT_EQ(sqlite3_exec(run.list->handle(), "PRAGMA query_only = OFF", nullptr, nullptr, nullptr),
            SQLITE_OK);
  partCut();
  EXPECT_EQ(fileQuantity(a), 0);
  EXPECT_EQ(quantities(), (Calls{"0", "1"}));
}

TEST_F(OptimizeScreenTest, AQueryOrColumnThatFailsShowsItsMessageAndNoList) {
  add("OAK", 10, 1, "10");
  ASSERT_TRUE(optimise(100).first);
  const Calls before = lengths();
  screen().Hide();
  // A secondary-operation column the list lacks.
  settings().setSecondaryOperationEnable(true);
  settings().setSecondaryOperationDBName("UF_99");
  auto [ok, message] = optimise(100);
  EXPECT_FALSE(ok);
  EXPECT_EQ(message, "No Parts Found For Current Material Type.");
  EXPECT_TRUE(redText().starts_with("StartOptimizer Error #: 3265")) << redText();
  EXPECT_FALSE(screen().Visible());
  EXPECT_EQ(lengths(), before);
  // The parts query fails (the list's connection is closed).
  settings().setSecondaryOperationEnable(false);
  groupings.BuildPartGroupings(run.list, layout, {});
  run.list->close();
  bool ok2 = true;
  std::string message2;
  screen().StartOptimizer(ok2, message2);
  EXPECT_FALSE(ok2);
  EXPECT_EQ(message2, "No Parts Found For Current Material Type.");
  EXPECT_TRUE(redText().starts_with("GetParts Error #: ")) << redText();
  EXPECT_FALSE(screen().Visible());
  EXPECT_EQ(lengths(), before);
}

TEST_F(OptimizeScreenTest, Screenshot) {
  const std::string aluminium = "C:\\Cutlists\\Aluminum.tdb";
  ASSERT_TRUE(fs::copyFile((fs::programFolder() / "AluminumExampleList.tdb").string(), aluminium));
  run.list = db::Connection::open(aluminium, db::Origin::Outside);
  settings().setIOOption(2);
  ParentForm& frame = station->parentForm();
  frame.show();
  frame.resize(1024, 768);
  QCoreApplication::processEvents();
  groupings.BuildPartGroupings(run.list, layout, {});
  long g = 0;
  for (long i = 1; i <= groupings.PartGroupingCount(); ++i)
    if (groupings.GetPartGrouping(i)->SortItemValue(1) == "6063-T5 TRANSOM 2X4-1/2") g = i;
  ASSERT_GT(g, 0);
  screen().setClearSpan(240);
  screen().setMaterialNum(g);
  bool ok = false;
  std::string message;
  screen().StartOptimizer(ok, message);
  ASSERT_TRUE(ok) << message;
  partCut();
  QCoreApplication::processEvents();
  std::cout << test::screenshot(&frame, "tsst_frmOptimize.png") << "\n";

  // The frame resized with the list on show (the grid's font grows with it): every heading still
  // fits its column.
  frame.setStartUpCompleteForTests(true);
  frame.resize(1280, 1024);
  QCoreApplication::processEvents();
  QFontMetrics metrics(grid().font());
  for (int c = 1; c < grid().Cols(); ++c) {
    if (grid().ColHidden(c)) continue;
    const double heading = ui::pxToTwips(metrics.horizontalAdvance(grid().TextMatrix(0, c)));
    EXPECT_GE(grid().ColWidth(c), heading) << grid().TextMatrix(0, c).toStdString();
  }
  std::cout << test::screenshot(&frame, "tsst_frmOptimize_resized.png") << "\n";
}


// The pendant held on its E-stop buttons from the start: its 50 ms poll raises the E-stop as
// soon as the loop turns.
class OptimizeWhileEStopTest : public OptimizeScreenTest {
 protected:
  void SetUp() override {
    options.joysticks = pad;
    OptimizeScreenTest::SetUp();
    station->parentForm().tmrJoystick.setEnabled(true);
  }
  std::shared_ptr<joystick::FakeJoysticks> pad = std::make_shared<joystick::FakeJoysticks>();
};

TEST_F(OptimizeWhileEStopTest, TheEStopIsServedWhileABarIsOptimisedAndNothingElseStarts) {
  // Thirty lengths, no first fit and a high iteration limit: the search runs long enough for
  // the pendant's poll and a second request to come during it.
  // A list of the bar before is up, its PART CUT armed.
  const int64_t ash = add("ASH", 30, 2);
  for (int i = 0; i < 30; ++i) add("OAK", 7.3 + i * 0.413, 4);
  groupings.BuildPartGroupings(run.list, layout, {});
  screen().setClearSpan(97.3);
  screen().setMaterialNum(1);
  bool before = false;
  std::string unused;
  screen().StartOptimizer(before, unused);
  ASSERT_TRUE(before);
  ASSERT_TRUE(screen().cmdPartCut->isEnabled());
  settings().setMaxIter(4'000'000);
  screen().setMaterialNum(2);
  ui::Screen& estop = station->screens().at(screen::frmEStop);
  ui::Screen& wait = station->screens().at(screen::frmWait);
  pad->buttons = ~uint32_t{0x1FF};
  struct Seen {
    bool estop = false, wait = false, running = false, second = true;
    std::string secondMessage = "unchanged";
  } seen;
  Timer during(200, [&] {
    if (!longWorkRunning()) return;
    seen.estop = estop.Visible();
    seen.wait = wait.Visible();
    seen.running = true;
    screen().StartOptimizer(seen.second, seen.secondMessage);
    partCut();
  });
  during.setEnabled(true);
  bool ok = false;
  std::string message = "unchanged";
  screen().StartOptimizer(ok, message);
  during.setEnabled(false);
  ASSERT_TRUE(seen.running) << "the optimisation ended before the loop had turned for 200 ms";
  EXPECT_TRUE(seen.estop);
  EXPECT_TRUE(seen.wait);
  EXPECT_FALSE(seen.second);
  EXPECT_EQ(seen.secondMessage, "");
  // PART CUT of the list before did nothing while the next bar's parts were read.
  EXPECT_EQ(fileQuantity(ash), 2);
  // The bar's list is shown, the wait screen is gone and the E-stop stays in front of the list.
  EXPECT_TRUE(ok);
  EXPECT_GE(std::stoll(ui::caption(screen().lblIterations).toStdString()), 4000000);
  EXPECT_TRUE(screen().Visible());
  EXPECT_FALSE(wait.Visible());
  EXPECT_TRUE(estop.Visible());
  EXPECT_GT(estop.frontAt(), screen().frontAt());
}

}  // namespace
}  // namespace tsst::cutlist
