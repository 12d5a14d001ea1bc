// Row selection, part cut and the quantity buttons: their plain rules as tables, then the run
// screen in a whole station on the delivered wood example list, worked as the operator works
// it, with the list's file read back through its own sqlite3 connection.
#include "cutlist_run/part_cut.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <random>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "config/runtime_folders.h"
#include "config/screen_names.h"
#include "cutlist/frm_optimize.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_main_cq.h"
#include "labels/api/printing_api.h"
#include "labels/label_printer.h"
#include "platform/fs/paths.h"
#include "platform/host/off_loop.h"
#include "platform/printing/recording_printer.h"
#include "presets/api/offsets_api.h"
#include "tests/support/run_screen.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"
#include "tests/support/vb_error.h"

namespace tsst::cutlist_run {
namespace {

TEST(PartCutRules, SecondaryOperationTextsAndStackedChoices) {
  const std::pair<const char*, bool> secOps[] = {
      {"12.5|30|44", true}, {"7", true},  {" 3 |", true}, {"-2|4", true}, {"0|5", false},
      {"0", false},         {"abc|1", false}, {"", false}, {"   ", false}, {"|5", false}};
  for (const auto& [text, valid] : secOps) EXPECT_EQ(IsValidSecOp(text), valid) << text;
  // The "# Stacked" text: trimmed, rounded half to even, raised to 1; beyond 16 bits Overflow.
  const std::pair<const char*, long> stacked[] = {
      {"3", 3},   {" 3 ", 3}, {"2.5", 2}, {"3.5", 4}, {"2.6", 3}, {"0", 1},        {"-4", 1},
      {"abc", 1}, {"x", 1},   {"", 1},    {"20", 20}, {"25", 25}, {"32767", 32767}};
  for (const auto& [text, n] : stacked) EXPECT_EQ(StackedPieces(text), n) << text;
  for (const char* text : {"40000", "32767.5", "-40000"})
    EXPECT_EQ(test::errorNumber([text] { StackedPieces(text); }), 6) << text;
}

TEST(PartCutRules, ACutTakesOffOnlyWhatTheRowHadAndTheButtonsStopAtZero) {
  struct Case {
    long quantity, pieces, left, change, extra;
  } cases[] = {{3, 1, 2, -1, 0}, {1, 1, 0, -1, 0}, {3, 5, 0, -3, 2}, {4, 4, 0, -4, 0},
               {0, 1, 0, 0, 1},  {0, 3, 0, 0, 3},  {-2, 1, 0, 0, 1}};
  for (const Case& c : cases) {
    const PartCutCount cut = CountPartCut(c.quantity, c.pieces);
    EXPECT_EQ(cut.left, c.left) << c.quantity << "-" << c.pieces;
    EXPECT_EQ(cut.change, c.change) << c.quantity << "-" << c.pieces;
    EXPECT_EQ(cut.extra, c.extra) << c.quantity << "-" << c.pieces;
  }
  EXPECT_EQ(StepQuantity(1, -1), 0);
  EXPECT_EQ(StepQuantity(0, -1), std::nullopt);
  EXPECT_EQ(StepQuantity(0, +1), 1);
  EXPECT_EQ(StepQuantity(-3, +1), 1);
  EXPECT_EQ(StackedWarningText(2),
            "The stacked quantity was more than the remaining quantity of this line item. You now "
            "have 2 extra part(s).  Tap this message to dismiss it.");
  // The next row is searched below the selected one only.
  const std::vector<long> q = {0, 0, 5, 0, 0, 2};
  auto of = [&](long r) { return q[static_cast<size_t>(r)]; };
  EXPECT_EQ(NextRowWithQuantity(3, 5, of), 5);
  EXPECT_EQ(NextRowWithQuantity(3, 4, of), 0);
  EXPECT_EQ(NextRowWithQuantity(5, 5, of), 0);
}

// Label printing that notes each call and the file's quantity of the part when it printed.
struct NotingPrinting : PrintingStandIn {
  bool enabled = true;
  std::function<long(long)> quantityInFile;
  std::vector<std::string> notes;
  bool LabelPrintingEnabled() override { return enabled; }
  void PrintCutQueueLabel(db::Recordset& parts, int32_t id, const std::string& name) override {
    notes.push_back("print " + std::to_string(id) + " " + name + " at " +
                    std::to_string(quantityInFile(id)));
    parts.setFilter({{"AutoIDNum", db::Op::Eq, id}});  // the caller clears it
  }
  std::string OnScreenLabelText(db::Recordset&, int32_t id, const std::string&) override {
    return "part " + std::to_string(id);
  }
};

class PartCutTest : public test::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    options.wireApis = [this](Station& s) {
      ApisOf(s).printing.wire(printing);
      ApisOf(s).offsets.wire(offset);
    };
    build();
    test::PrepareRunList(services().folders, settings());
    settings().setSecondaryOperationDBName("UF_3");
    settings().setSecondaryOperationEnable(true);
    settings().setOnScreenLabelFontSize(14);
    printing.quantityInFile = [this](long id) { return fileQuantity(id); };
  }

  // The run shown with the wood list open at RED OAK 4/4: rows 2 to 4 are 34.5 (2 left),
  // 30.25 (4) and 11.5 (4).
  void openRedOak() {
    run().DisplayForm();
    files.choose(kWood);
    test::click(&screen(), "cmdOpen");
    ASSERT_TRUE(run().state().ListIsOpen);
    run().FillTheGrid3(4);
    ASSERT_EQ(cell(0, 5), "RED OAK 4/4");
    ASSERT_EQ(grid().Rows(), 5);
    ASSERT_EQ(cell(2, lengthCol()), "34.5");
    // The grouping list the open showed is left.
    station->screens().at(screen::frmPartGroupings).Hide();
  }
  frmMainCQ& screen() { return *station->screens().get<frmMainCQ>(screen::frmMainCQ); }
  CutListRun& run() { return screen().run(); }
  ui::Grid& grid() { return *screen().fgCutList; }
  long qtyCol() { return run().layout().GetQuantityGridCol(); }
  long lengthCol() { return run().layout().GetLengthGridCol(); }
  std::string cell(int r, long c) { return grid().TextMatrix(r, static_cast<int>(c)).toStdString(); }
  long gridQuantity(int r) { return std::stol(cell(r, qtyCol())); }
  long id(int r) { return std::stol(cell(r, 0)); }
  std::string redText() { return station->notices().redBox().Label1->text().toStdString(); }
  bool redShown() { return station->notices().redBox().Visible(); }
  // The operator touches a row.
  void touch(int row) { test::touchRow(grid(), row, lengthCol()); }
  void partCut() { test::click(&screen(), "cmdPartCut"); }
  void stack(int pieces) { screen().cmboStackedExtrusions->setCurrentIndex(pieces - 1); }

  // The list's file as another program sees it.
  int64_t fileScalar(const std::string& sql) { return test::FileScalar(kWood, sql); }
  long fileQuantity(long autoId) {
    return static_cast<long>(
        fileScalar("SELECT QUANTITY FROM tblParts WHERE AutoIDNum = " + std::to_string(autoId)));
  }
  long groupingTotal() { return run().groupings().GetPartGrouping(4)->TotalQuantity(); }
  double groupingLength() { return run().groupings().GetPartGrouping(4)->TotalLength(); }
  bool struck(int r) { return grid().CellFontStrikethru(r, 2); }

  static constexpr const char* kWood = "C:\\Cutlists\\WoodExampleList.tdb";
  NotingPrinting printing;
  test::FixedOffset offset;
};

TEST_F(PartCutTest, TouchingAPartSelectsItOnceAndQueuesItsMoveInSawStopModeOnly) {
  offset.offset = 0.25;
  openRedOak();
  touch(3);
  EXPECT_EQ(run().state().SelectedRow, 3);
  EXPECT_TRUE(screen().cmdPartCut->isEnabled());
  EXPECT_EQ(screen().cmdPartCut->text().toStdString(), "PART CUT");
  EXPECT_EQ(screen().txtOnScreenLabel->toPlainText().toStdString(), "part " + std::to_string(id(3)));
  EXPECT_EQ(screen().txtOnScreenLabel->font().pointSize(), settings().OnScreenLabelFontSize());
  EXPECT_EQ(run().moveQueue(), (std::deque<std::string>{"REG1=30.500"}));
  // The same row again changes nothing.
  touch(3);
  EXPECT_EQ(run().moveQueue().size(), 1u);

  // Only part rows of an open list in saw-stop mode queue a move.
  for (long row : {0L, 1L, 5L, 99L}) run().SendNewMove(row);
  EXPECT_EQ(run().moveQueue().size(), 1u);
  settings().setOptMode(1);
  touch(2);
  EXPECT_EQ(run().state().SelectedRow, 2);
  EXPECT_EQ(screen().txtOnScreenLabel->toPlainText().toStdString(), "part " + std::to_string(id(2)));
  EXPECT_FALSE(screen().cmdPartCut->isEnabled());  // the pusher run counts the parts
  EXPECT_EQ(run().moveQueue().size(), 1u);
  settings().setOptMode(0);
  test::click(&screen(), "cmdCloseList");
  run().SendNewMove(2);
  EXPECT_EQ(run().moveQueue().size(), 1u);
  EXPECT_EQ(run().state().SelectedRow, 0);
  EXPECT_TRUE(screen().txtOnScreenLabel->toPlainText().isEmpty());
}

TEST_F(PartCutTest, PartCutCountsTheFileFirstThenGridTotalsAndSync) {
  settings().setStackedExtrusionsFeature(true);
  struct Case {
    int row, pieces;
    long left, taken;
    const char* warning;  // the stacked warning's extra parts, nullptr: none
    int selectedAfter;
  } cases[] = {
      {3, 1, 3, 1, nullptr, 3},  // 4 left: one off, the same row stays selected
      {2, 5, 0, 2, "3", 3},      // 2 left, 5 stacked: the 2 taken off, 3 extra; the next row
      {3, 3, 0, 3, nullptr, 4},  // 3 left, 3 stacked: used up, the next row below
  };
  openRedOak();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    stack(c.pieces);
    touch(c.row);
    ASSERT_EQ(run().state().SelectedRow, c.row);
    const long before = gridQuantity(c.row), total = groupingTotal(), sync = run().syncCount();
    const double length = groupingLength();
    const double partLength = std::stod(cell(c.row, lengthCol()));
    printing.notes.clear();
    partCut();
    EXPECT_FALSE(redShown()) << redText();
    // The label first, while the file still held the count before the cut.
    ASSERT_EQ(printing.notes.size(), 1u);
    EXPECT_EQ(printing.notes[0], "print " + std::to_string(id(c.row)) + " WoodExampleList at " +
                                     std::to_string(before));
    EXPECT_EQ(gridQuantity(c.row), c.left);
    EXPECT_EQ(fileQuantity(id(c.row)), c.left);
    EXPECT_EQ(groupingTotal(), total - c.taken);
    EXPECT_DOUBLE_EQ(groupingLength(), length - static_cast<double>(c.taken) * partLength);
    EXPECT_EQ(run().syncCount(), sync + c.pieces);
    EXPECT_EQ(struck(c.row), c.left == 0);
    EXPECT_EQ(screen().cmdQtyWarning->isVisibleTo(&screen()), c.warning != nullptr);
    if (c.warning) {
      EXPECT_EQ(screen().cmdQtyWarning->text().replace('\n', ' ').toStdString(),
                StackedWarningText(std::stol(c.warning)));
      test::screenshot(&screen(), "tsst-run-stacked-warning.png");
    }
    EXPECT_EQ(run().state().SelectedRow, c.selectedAfter);
    EXPECT_TRUE(grid().IsSelected(c.selectedAfter));
    if (c.warning) {
      test::click(&screen(), "cmdQtyWarning");
      EXPECT_FALSE(screen().cmdQtyWarning->isVisibleTo(&screen()));
    }
  }
  EXPECT_EQ(cell(0, qtyCol()), std::to_string(groupingTotal()));
}

// A cut that comes while long work holds the list (a recount, another screen's work) is not
// lost: the button's and the drive's are both counted, in the file too, once the work is done.
TEST_F(PartCutTest, ACutDuringLongWorkIsCountedWhenTheWorkEnds) {
  openRedOak();
  touch(3);
  const long before = gridQuantity(3);
  std::atomic<bool> release{false};
  Timer cutter(10, [&] {
    cutter.setEnabled(false);
    partCut();                // the operator's button
    run().MainCQPartCut();    // the drive's automatic cut
    EXPECT_EQ(gridQuantity(3), before);  // nothing counted while the work runs
    release = true;
  });
  cutter.setEnabled(true);
  ASSERT_TRUE(runOffLoop<int>([&] {
                while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return 0;
              }).has_value());
  clock.advance(50);
  EXPECT_EQ(gridQuantity(3), before - 2);
  EXPECT_EQ(fileQuantity(id(3)), before - 2);
}

// The "# Stacked" box worked as the operator works it, picked or typed, with label printing on a
// recording paper printer: the copies of the label and the pieces the cut takes off both come
// from the box's text by the one rule.
class StackedBoxTest : public PartCutTest {
 protected:
  void SetUp() override {
    PartCutTest::SetUp();
    labels = std::make_unique<LabelPrinter>(
        services(), [](long) { return std::string(); },
        [this](const std::string& t) { labelErrors.push_back(t); },
        LabelPrinter::Calls{apis().cutListRun, apis().autoPusher, apis().inkJet}, paper);
    labels->GetPrintLabelInfo();
    labels->SetLabelPrintingEnabled(true);
    labels->SetPrinterState(1);  // the paper printer
    apis().printing.wire(*labels);
    settings().setStackedExtrusionsFeature(true);
    settings().setCQPrintOneLabel(false);
  }
  void TearDown() override {
    apis().printing.wire(printing);
    PartCutTest::TearDown();
  }
  // A click into the box, everything in it selected, the text typed over it.
  void typeStacked(const char* text) {
    QLineEdit* edit = screen().cmboStackedExtrusions->lineEdit();
    ASSERT_NE(edit, nullptr) << "the box takes no typed text";
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
  }

  printing::RecordingPrinter paper;
  std::unique_ptr<LabelPrinter> labels;
  std::vector<std::string> labelErrors;
};

TEST_F(StackedBoxTest, TheTypedOrPickedCountGivesTheCopiesAndThePiecesCut) {
  openRedOak();
  // The run's first display read the label settings: each copy prints the part's name.
  labels->LabelFieldNames.at(1) = "PART";
  QComboBox* box = screen().cmboStackedExtrusions;
  ASSERT_EQ(box->count(), 20);
  struct Case {
    const char* typed;  // nullptr: the list's entry `pick` picked instead
    int pick, row;
    size_t copies;
    long left, extra;
  } cases[] = {
      {"2.5", 0, 3, 2, 2, 0},     // 4 left: half to even
      {" 3 ", 0, 4, 3, 1, 0},     // 4 left: trimmed
      {"abc", 0, 4, 1, 0, 0},     // 1 left: no number, one piece
      {"25", 0, 2, 25, 0, 23},    // 2 left: beyond the list's 20
      {nullptr, 1, 3, 1, 1, 0},   // 2 left: the list's "1"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "picked");
    if (c.typed)
      typeStacked(c.typed);
    else
      box->setCurrentIndex(c.pick - 1);
    touch(c.row);
    ASSERT_EQ(run().state().SelectedRow, c.row);
    const size_t printed = paper.ended.size();
    partCut();
    EXPECT_FALSE(redShown()) << redText();
    EXPECT_TRUE(labelErrors.empty()) << labelErrors.front();
    EXPECT_EQ(paper.ended.size() - printed, c.copies);
    EXPECT_EQ(fileQuantity(id(c.row)), c.left);
    EXPECT_EQ(gridQuantity(c.row), c.left);
    EXPECT_EQ(screen().cmdQtyWarning->isVisibleTo(&screen()), c.extra > 0);
    if (c.extra > 0) {
      EXPECT_EQ(screen().cmdQtyWarning->text().replace('\n', ' ').toStdString(),
                StackedWarningText(c.extra));
      test::click(&screen(), "cmdQtyWarning");
    }
    station->screens().at(screen::frmPartGroupings).Hide();
  }
  // What was typed never joined the list.
  EXPECT_EQ(box->count(), 20);

  // Beyond a 16-bit count: no label and no count off the row; each reports the overflow.
  typeStacked("40000");
  const size_t printed = paper.ended.size();
  partCut();
  EXPECT_EQ(paper.ended.size(), printed);
  ASSERT_EQ(labelErrors.size(), 1u);
  EXPECT_EQ(labelErrors[0].rfind("Error #: 6, Overflow", 0), 0u) << labelErrors[0];
  EXPECT_TRUE(redShown());
  EXPECT_EQ(redText().rfind("Error #: 6, Overflow", 0), 0u) << redText();
  EXPECT_EQ(fileQuantity(id(3)), 1);
  EXPECT_EQ(gridQuantity(3), 1);
}

TEST_F(PartCutTest, TheLastPieceMovesForwardOnlyThenTheGroupingListOpens) {
  settings().setStackedExtrusionsFeature(true);
  openRedOak();
  // Row 2 above keeps its 2 parts; the cut of row 3 moves on to row 4, then past the end.
  stack(4);
  touch(3);
  partCut();
  EXPECT_EQ(run().state().SelectedRow, 4);
  EXPECT_EQ(run().moveQueue().back(), "REG1=11.500");
  EXPECT_FALSE(station->screens().get<ui::Screen>(screen::frmPartGroupings)->Visible());
  partCut();
  EXPECT_EQ(gridQuantity(4), 0);
  EXPECT_EQ(gridQuantity(2), 2);
  EXPECT_EQ(run().state().SelectedRow, 4);
  // Four groupings: the operator picks the next one.
  EXPECT_TRUE(station->screens().get<ui::Screen>(screen::frmPartGroupings)->Visible());
  EXPECT_FALSE(screen().cmdPartCut->isEnabled());
}

TEST_F(PartCutTest, AUsedUpPartAsksToAddOneInEachMode) {
  struct Case {
    long optMode;
    MsgResult answer;
    const char* question;
  } cases[] = {
      {0, MsgResult::OK, "Quantity is at Zero. Press OK to Add One to the Quantity and Move to Position."},
      {0, MsgResult::Cancel, "Quantity is at Zero. Press OK to Add One to the Quantity and Move to Position."},
      {1, MsgResult::OK, "Quantity is at Zero. Press OK to Add One to the Quantity."},
      {1, MsgResult::Cancel, "Quantity is at Zero. Press OK to Add One to the Quantity."},
  };
  openRedOak();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.optMode) + (c.answer == MsgResult::OK ? " OK" : " Cancel"));
    run().DBCon()->execute("UPDATE tblParts SET QUANTITY = 0 WHERE AutoIDNum = ?", {id(2)});
    run().UpdateQuantity();
    ASSERT_EQ(gridQuantity(2), 0);
    ASSERT_TRUE(struck(2));
    settings().setOptMode(c.optMode);
    run().ResetMoveArray();
    const long total = groupingTotal();
    boxes.answer(c.answer);
    touch(2);
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().text, c.question);
    EXPECT_EQ(boxes.shown().back().title, "");
    const bool ok = c.answer == MsgResult::OK;
    EXPECT_EQ(gridQuantity(2), ok ? 1 : 0);
    EXPECT_EQ(fileQuantity(id(2)), ok ? 1 : 0);
    EXPECT_EQ(groupingTotal(), total + (ok ? 1 : 0));
    EXPECT_EQ(struck(2), !ok);
    EXPECT_EQ(run().state().SelectedRow, ok ? 2 : 0);
    EXPECT_EQ(run().moveQueue().size(), ok && c.optMode == 0 ? 1u : 0u);
    EXPECT_EQ(screen().cmdPartCut->isEnabled(), ok && c.optMode == 0);
  }
}

TEST_F(PartCutTest, ASecondaryOperationGoesToTheOptimiseScreenBeforeTheCut) {
  struct Case {
    const char* text;
    bool enabled;
    const char* caption;
  } cases[] = {{"12.5|20", true, "PART CUT & PROCESS SECONDARY OPERATION"},
               {"8", true, "PART CUT & PROCESS SECONDARY OPERATION"},
               {"0|12", true, "PART CUT"},
               {"x|12", true, "PART CUT"},
               {"12.5|20", false, "PART CUT"}};
  openRedOak();
  auto& optimize = *station->screens().get<cutlist::frmOptimize>(screen::frmOptimize);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    settings().setSecondaryOperationEnable(c.enabled);
    run().setCellForTests(3, run().layout().GetSecondaryOpGridCol(), c.text);
    touch(2);
    touch(3);
    EXPECT_EQ(screen().cmdPartCut->text().replace("&&", "&").toStdString(), c.caption);
    partCut();
    const bool handedOn = std::string(c.caption) != "PART CUT";
    EXPECT_EQ(optimize.Visible(), handedOn);
    optimize.Hide();
    if (handedOn) {
      EXPECT_EQ(run().state().SelectedSecOpText, c.text);
      EXPECT_DOUBLE_EQ(run().state().SelectedPartLength, 30.25);
    }
  }
  // Two cuts went through at once, three waited for the optimise screen.
  EXPECT_EQ(fileQuantity(id(3)), 1);
}

TEST_F(PartCutTest, TheQuantityButtonsWriteTheFileAndNeverGoBelowZero) {
  openRedOak();
  touch(2);  // 2 left
  const long total = groupingTotal();
  test::click(&screen(), "cmdQuantityDown");
  test::click(&screen(), "cmdQuantityDown");
  EXPECT_EQ(gridQuantity(2), 0);
  EXPECT_TRUE(struck(2));
  EXPECT_FALSE(screen().cmdPartCut->isEnabled());
  test::click(&screen(), "cmdQuantityDown");  // at 0: nothing
  EXPECT_EQ(gridQuantity(2), 0);
  EXPECT_EQ(fileQuantity(id(2)), 0);
  EXPECT_EQ(groupingTotal(), total - 2);
  test::click(&screen(), "cmdQuantityUp");
  EXPECT_EQ(gridQuantity(2), 1);
  EXPECT_EQ(fileQuantity(id(2)), 1);
  EXPECT_FALSE(struck(2));
  EXPECT_TRUE(screen().cmdPartCut->isEnabled());
  EXPECT_EQ(groupingTotal(), total - 1);
  // Neither counts for the sync, prints or moves.
  EXPECT_EQ(run().syncCount(), 0);
  EXPECT_TRUE(printing.notes.empty());
  EXPECT_EQ(run().moveQueue().size(), 1u);  // the touch's move only
}

TEST_F(PartCutTest, AFailedWriteLeavesTheScreenAsTheFileIs) {
  openRedOak();
  touch(3);
  const long total = groupingTotal();
  const std::string row = cell(3, qtyCol());
  // Another program took the part out of the list meanwhile.
  EXPECT_EQ(fileScalar("DELETE FROM tblParts WHERE AutoIDNum = " + std::to_string(id(3))), -999);
  for (const char* button : {"cmdPartCut", "cmdQuantityDown", "cmdQuantityUp"}) {
    SCOPED_TRACE(button);
    station->notices().redBox().Hide();
    test::click(&screen(), button);
    EXPECT_TRUE(redShown());
    EXPECT_EQ(redText().rfind("Error #: " + std::to_string(db::kErrRowNotFound) + ", ", 0), 0u)
        << redText();
    EXPECT_EQ(cell(3, qtyCol()), row);
    EXPECT_EQ(groupingTotal(), total);
  }
  EXPECT_EQ(run().syncCount(), 0);
  // The file cannot be written at all: the same.
  station->notices().redBox().Hide();
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(fs::mapPathOrInvalid(kWood).c_str(), &holder), SQLITE_OK);
  sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  touch(2);
  const long before = gridQuantity(2);
  partCut();
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_TRUE(redShown());
  EXPECT_EQ(gridQuantity(2), before);
  EXPECT_EQ(fileQuantity(id(2)), before);
  EXPECT_EQ(run().syncCount(), 0);
}

TEST_F(PartCutTest, TheRefreshReadsWhatOthersWroteUnlessAnotherRunSourceDrives) {
  openRedOak();
  touch(3);
  fileScalar("UPDATE tblParts SET QUANTITY = 1 WHERE AutoIDNum = " + std::to_string(id(2)));
  fileScalar("UPDATE tblParts SET QUANTITY = 0 WHERE AutoIDNum = " + std::to_string(id(4)));
  settings().setRunSource(1);
  run().UpdateQuantity();
  EXPECT_EQ(gridQuantity(2), 2);
  settings().setRunSource(0);
  run().UpdateQuantity();
  EXPECT_EQ(gridQuantity(2), 1);
  EXPECT_EQ(gridQuantity(4), 0);
  EXPECT_TRUE(struck(4));
  EXPECT_EQ(groupingTotal(), 5);
  EXPECT_DOUBLE_EQ(groupingLength(), 34.5 + 4 * 30.25);
  EXPECT_EQ(cell(0, qtyCol()), "5");
  EXPECT_EQ(cell(0, lengthCol()), "155.5");
  EXPECT_EQ(screen().lblTotalQtyAllParts->text().toStdString(), "Total QTY for All Parts: 27");
  // Without AutoMoveNext the selection goes.
  EXPECT_EQ(run().state().SelectedRow, 0);
}

TEST_F(PartCutTest, WithLabelsOffNothingPrintsAndTheCutGoesOn) {
  printing.enabled = false;
  openRedOak();
  touch(3);
  partCut();
  EXPECT_TRUE(printing.notes.empty());
  EXPECT_EQ(fileQuantity(id(3)), 3);
  EXPECT_EQ(run().state().SelectedRow, 3);
}

TEST_F(PartCutTest, TheOptimiseScreensMovesAndCutsReachTheRunScreen) {
  openRedOak();
  // No drive is connected here: the moves stay queued (the recount after a cut lets the clock
  // move), so the red box tells only of the cuts.
  run().Timer1.setEnabled(false);
  auto& optimize = *station->screens().get<cutlist::frmOptimize>(screen::frmOptimize);
  // A bar of 40: one piece of 34.5, cut on the optimise screen, which hands back when done.
  apis().optimize->setMaterialNum(4);
  apis().optimize->setClearSpan(40);
  bool solved = false;
  std::string message;
  apis().optimize->StartOptimizer(solved, message);
  ASSERT_TRUE(solved) << message;
  ASSERT_TRUE(optimize.Visible());
  EXPECT_EQ(run().moveQueue().back(), "REG1=34.500");  // its move waits in the run's queue
  // Its on-screen label is the run's, for this screen.
  EXPECT_EQ(optimize.txtOnScreenLabel->toPlainText().toStdString(), "part " + std::to_string(id(2)));
  EXPECT_EQ(optimize.txtOnScreenLabel->font().pointSize(), settings().OnScreenLabelFontSize());
  test::click(&optimize, "cmdPartCut");
  EXPECT_FALSE(optimize.Visible());
  EXPECT_EQ(fileQuantity(id(2)), 1);
  EXPECT_EQ(gridQuantity(2), 1);
  EXPECT_EQ(groupingTotal(), 9);
  EXPECT_EQ(cell(0, qtyCol()), "9");

  // A part with secondary operations: the optimise screen steps through its two positions, then
  // the run counts the part.
  run().setCellForTests(3, run().layout().GetSecondaryOpGridCol(), "12.5|20");
  touch(3);
  partCut();
  ASSERT_TRUE(optimize.Visible());
  EXPECT_EQ(run().moveQueue().back().substr(0, 5), "REG1=");
  EXPECT_EQ(fileQuantity(id(3)), 4);
  test::click(&optimize, "cmdPartCut");
  test::click(&optimize, "cmdPartCut");
  EXPECT_FALSE(optimize.Visible());
  EXPECT_FALSE(redShown()) << redText();
  EXPECT_EQ(gridQuantity(3), 3);
  EXPECT_EQ(fileQuantity(id(3)), 3);
  EXPECT_EQ(run().syncCount(), 1);
}

// ---- A run killed while it cuts ----

constexpr const char* kChildSwitch = "TSST_PART_CUT_CHILD";

// The child: the run screen cutting one part after another until it is killed, reporting each
// cut after its PART CUT returned.
TEST_F(PartCutTest, ChildCutsUntilKilled) {
  if (!getenv(kChildSwitch)) GTEST_SKIP() << "the child of AKilledRunKeepsEveryCutItReported";
  printing.enabled = false;
  fileScalar("UPDATE tblParts SET QUANTITY = 1000000 WHERE LENGTH = 30.25");
  openRedOak();
  touch(3);
  std::printf("HOME %s\nFILE %s\nID %ld\n", test::home().c_str(),
              fs::mapPathOrInvalid(kWood).c_str(), id(3));
  std::fflush(stdout);
  for (;;) {
    partCut();
    if (redShown()) {
      std::printf("ERROR %s\n", redText().c_str());
      std::fflush(stdout);
      return;
    }
    std::printf("CUT %ld\n", gridQuantity(3));
    std::fflush(stdout);
  }
}

TEST(PartCutCrash, AKilledRunKeepsEveryCutItReported) {
  if (getenv(kChildSwitch)) GTEST_SKIP();
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<int> pause(5, 300);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildSwitch, "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=PartCutTest.ChildCutsUntilKilled"});
    ASSERT_TRUE(child.waitForStarted(5000));
    std::string out, home, file;
    long id = 0, lastLeft = -1;
    auto parse = [&] {
      out += child.readAllStandardOutput().toStdString();
      size_t start = 0, end;
      while ((end = out.find('\n', start)) != std::string::npos) {
        const std::string line = out.substr(start, end - start);
        start = end + 1;
        if (line.rfind("HOME ", 0) == 0) home = line.substr(5);
        if (line.rfind("FILE ", 0) == 0) file = line.substr(5);
        if (line.rfind("ID ", 0) == 0) id = std::stol(line.substr(3));
        if (line.rfind("CUT ", 0) == 0) lastLeft = std::stol(line.substr(4));
        ASSERT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
      }
      out.erase(0, start);
    };
    // The first cut is reported; then the child is killed at a random moment.
    for (int i = 0; i < 300 && lastLeft < 0; ++i) {
      child.waitForReadyRead(100);
      parse();
    }
    ASSERT_GE(lastLeft, 0) << "the child never cut";
    const int wait = pause(random);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < wait) {
      child.waitForReadyRead(5);
      parse();
    }
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished(5000);
    parse();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "SELECT QUANTITY FROM tblParts WHERE AutoIDNum = ?", -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, id);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const long inFile = static_cast<long>(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Every cut reported is in the file, and at most the one in flight more.
    EXPECT_TRUE(inFile == lastLeft || inFile == lastLeft - 1)
        << "reported " << lastLeft << ", file " << inFile << " after " << wait << " ms";
    EXPECT_LT(lastLeft, 1000000);
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }
}

}  // namespace
}  // namespace tsst::cutlist_run
