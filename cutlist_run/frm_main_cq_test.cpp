// The cut-list run screen in a whole station, on the delivered wood example list and layout:
// displayed as start-up and the main screen display it, OPEN FILE answered by script, the
// buttons pressed as the operator presses them, and the list's file read back with sqlite3.
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_main_cq.h"
#include "cutlist_run/run_rows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QGroupBox>
#include <QImage>
#include <filesystem>
#include <atomic>
#include <functional>
#include <chrono>
#include <thread>

#include "config/messages.h"
#include "cutlist/frm_part_groupings.h"
#include "config/runtime_folders.h"
#include "config/screen_names.h"
#include "cutlist/frm_optimize.h"
#include "cutlist/frm_profile_diagram.h"
#include "cutlist/parts_list.h"
#include "shell/parent_form.h"
#include "cutlist_run/frm_path_warning.h"
#include "platform/fs/paths.h"
#include "platform/host/off_loop.h"
#include "platform/joystick/joystick.h"
#include "platform/registry/registry.h"
#include "tests/support/run_screen.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst::cutlist_run {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kWood = "C:\\Cutlists\\WoodExampleList.tdb";

class RunScreenTest : public test::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    test::PrepareRunList(services().folders, settings());
    settings().setCleanup(800);
  }

  frmMainCQ& screen() { return *station->screens().get<frmMainCQ>(screen::frmMainCQ); }
  CutListRun& run() { return screen().run(); }
  ui::Grid& grid() { return *screen().fgCutList; }
  std::string cell(int r, long c) { return grid().TextMatrix(r, static_cast<int>(c)).toStdString(); }
  std::string redText() { return station->notices().redBox().Label1->text().toStdString(); }
  bool redShown() { return station->notices().redBox().Visible(); }
  std::string registry(const std::string& key, const std::string& def = "?") {
    return GetSetting(services().folders.RegistryAppName(), "Settings", key, def);
  }
  bool shown(const char* name) { return station->screens().get<ui::Screen>(name)->Visible(); }

  // OPEN FILE with the dialog answering the path.
  void open(const std::string& path) {
    files.choose(path);
    test::click(&screen(), "cmdOpen");
  }
  std::string copyList(const std::string& to, const char* from = "WoodExampleList.tdb") {
    EXPECT_TRUE(fs::copyFile((fs::programFolder() / from).string(), to));
    return to;
  }
  int64_t fileScalar(const std::string& path, const std::string& sql) {
    return test::FileScalar(path, sql);
  }
  int calledTimes(const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
};

TEST_F(RunScreenTest, FirstDisplayInitialisesOnceLaterOnesKeepTheListAndEmptyTheQueue) {
  EXPECT_FALSE(run().Initialized());
  run().DisplayForm();
  EXPECT_FALSE(redShown()) << redText();
  EXPECT_TRUE(run().Initialized());
  EXPECT_TRUE(screen().Visible());
  EXPECT_TRUE(run().AutoRunActive());
  EXPECT_TRUE(run().OwnsRedButton());
  EXPECT_TRUE(run().Timer1.enabled());
  EXPECT_EQ(calledTimes("GetPrintLabelInfo"), 1);
  ASSERT_EQ(screen().cmboStackedExtrusions->count(), 20);
  EXPECT_EQ(screen().cmboStackedExtrusions->itemText(19).toStdString(), "20");
  EXPECT_EQ(run().StackedExtrusions(), 1);
  // The grid: N + 2 columns from the layout, the two hidden ones first, two fixed rows.
  EXPECT_EQ(grid().Cols(), run().layout().GetNumGridCols() + 2);
  EXPECT_EQ(grid().Rows(), 2);
  EXPECT_EQ(grid().FixedRows(), 2);
  EXPECT_TRUE(grid().ColHidden(0) && grid().ColHidden(1));
  EXPECT_EQ(cell(1, 4), "LENGTH");
  EXPECT_TRUE(grid().ColHidden(14));  // UF_5 is not shown in the grid

  open(kWood);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  run().AddMove("REG1=24.125");
  screen().cmboStackedExtrusions->setCurrentIndex(3);
  screen().Hide();
  run().DisplayForm();
  EXPECT_EQ(calledTimes("GetPrintLabelInfo"), 1);  // not again
  EXPECT_TRUE(run().state().ListIsOpen);
  EXPECT_EQ(run().CurrentPartGroupingNum(), 1);
  EXPECT_EQ(grid().Rows(), 3);
  EXPECT_TRUE(run().moveQueue().empty());
  EXPECT_EQ(run().state().SelectedRow, 0);
  EXPECT_EQ(run().StackedExtrusions(), 4);
}

TEST_F(RunScreenTest, WhatEachDisplayShowsFollowsTheSettings) {
  struct Case {
    bool single, demo, manual, stacked;
    const char* autoUse;  // "CQAutoUseLast"; nullptr: not stored
    bool ticked;
  } cases[] = {
      {false, false, false, false, nullptr, true},
      {true, true, true, true, "0", false},
      {true, false, false, true, "1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.single);
    settings().setSingleCutlistFeature(c.single);
    settings().setSingleCutlistMode(c.single);
    settings().setDemoMode(c.demo);
    settings().setManualPartsFeature(c.manual);
    settings().setStackedExtrusionsFeature(c.stacked);
    if (c.autoUse) SaveSetting(services().folders.RegistryAppName(), "Settings", "CQAutoUseLast", c.autoUse);
    run().DisplayForm();
    for (QWidget* w : {static_cast<QWidget*>(screen().cmdOpen), static_cast<QWidget*>(screen().cmdCloseList),
                       static_cast<QWidget*>(screen().cmdQuantityUp), static_cast<QWidget*>(screen().cmdQuantityDown),
                       static_cast<QWidget*>(screen().cmdQty), static_cast<QWidget*>(screen().cmdManualPLPParts)})
      EXPECT_EQ(w->isVisibleTo(&screen()), !c.single) << w->objectName().toStdString();
    EXPECT_EQ(screen().cmdSync->isVisibleTo(&screen()), c.single);
    EXPECT_EQ(screen().lblSingleCutlistMode->isVisibleTo(&screen()), c.single);
    EXPECT_EQ(screen().cmdRedButton->isVisibleTo(&screen()), c.demo);
    EXPECT_EQ(screen().cmdCreate->isVisibleTo(&screen()), c.manual);
    EXPECT_EQ(screen().cmboStackedExtrusions->isVisibleTo(&screen()), c.stacked);
    EXPECT_FALSE(screen().cmdToggleClamps->isVisibleTo(&screen()));
    EXPECT_EQ(run().AutoUseLengthTicked(), c.ticked);
  }
  // MAIN keeps the box, gives up the run's flags and shows the main screen.
  screen().chkAutoLoadOutUsingLastLength->setChecked(false);
  test::click(&screen(), "cmdMain");
  EXPECT_EQ(registry("CQAutoUseLast"), "0");
  EXPECT_FALSE(run().AutoRunActive());
  EXPECT_FALSE(run().OwnsRedButton());
  EXPECT_FALSE(screen().Visible());
  EXPECT_TRUE(shown(screen::frmMain));
  EXPECT_TRUE(run().Timer1.enabled());  // the queue's timer runs on
}

TEST_F(RunScreenTest, EveryDisplaySendsTheClampWordToThePlcOnlyWithPlcInputs) {
  settings().setIOOption(1);
  settings().setPLCProgramType(0);
  run().DisplayForm();
  run().DisplayForm();
  ASSERT_EQ(plc.writes.size(), 2u);
  EXPECT_EQ(plc.writes[0].address, "1200");
  EXPECT_EQ(plc.writes[0].value, "0108");
  settings().setPLCProgramType(1);
  run().DisplayForm();
  settings().setIOOption(0);
  settings().setPLCProgramType(0);
  run().DisplayForm();
  EXPECT_EQ(plc.writes.size(), 2u);
}

TEST_F(RunScreenTest, OpeningTheWoodListFillsTheGridAndTellsTheFollowers) {
  run().DisplayForm();
  EXPECT_EQ(run().OutOfPartsState(), 0);
  EXPECT_EQ(run().DBCon(), nullptr);
  open("c:\\cutlists\\WoodExampleList.TDB");
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  EXPECT_EQ(run().GetCurrentFilename(), "c:\\cutlists\\WoodExampleList.TDB");
  EXPECT_EQ(run().openfilename(), "WoodExampleList");
  EXPECT_EQ(registry("LastPath"), "c:\\cutlists\\");
  EXPECT_NE(run().DBCon(), nullptr);
  EXPECT_EQ(run().groupings().PartGroupingCount(), 4);
  EXPECT_EQ(screen().lblMaterialTypesNum->text().toStdString(), "Part Grouping 1 of 4");
  EXPECT_EQ(screen().lblFileName->text().toStdString(), "c:\\cutlists\\WoodExampleList.TDB");
  EXPECT_TRUE(screen().cmdStartScanning->isEnabled());
  // Four groupings: GROUPING LIST was pressed after the fill.
  EXPECT_TRUE(shown(screen::frmPartGroupings));
  // It lists the run's groupings: it follows the open list.
  auto* list = station->screens().get<cutlist::frmPartGroupings>(screen::frmPartGroupings);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->fgPartGrouping->Rows(), 5);
  // The first grouping (CHERRY 5/4, one line): summary, titles, one part row.
  const auto& layout = run().layout();
  ASSERT_EQ(grid().Rows(), 3);
  EXPECT_EQ(cell(0, 0), "0");
  EXPECT_EQ(cell(0, 5), "CHERRY 5/4");
  EXPECT_EQ(grid().RowData(0), 1);
  EXPECT_EQ(grid().CellBackColor(0, 1), 0x80FFFFu);
  EXPECT_EQ(grid().CellForeColor(0, 2), ui::vbRed);
  EXPECT_EQ(cell(2, 1), "1");
  EXPECT_EQ(grid().RowData(2), 1);
  EXPECT_EQ(cell(2, 0), std::to_string(fileScalar(kWood, "SELECT AutoIDNum FROM tblParts WHERE MATERIAL = 'CHERRY 5/4'")));
  EXPECT_EQ(grid().CellBackColor(2, 3), ui::vbWhite);
  EXPECT_EQ(grid().CellForeColor(2, 3), ui::vbBlack);
  EXPECT_EQ(cell(2, layout.GetQuantityGridCol()), "2");
  EXPECT_EQ(run().groupings().GetPartGrouping(1)->LastRow(), 2);
  EXPECT_EQ(run().OutOfPartsState(), 2);
  EXPECT_EQ(screen().lblTotalQtyAllParts->text().toStdString(), "Total QTY for All Parts: 32");
  // The open added ORIG_QTY to the file.
  EXPECT_EQ(fileScalar(kWood, "SELECT SUM(ORIG_QTY) FROM tblParts"), 32);
  // The optimise screen follows the run's layout: its grid has the run's columns.
  auto* optimize = station->screens().get<cutlist::frmOptimize>(screen::frmOptimize);
  EXPECT_EQ(optimize->fgOptList->Cols(), grid().Cols());

  // A grouping used up: the summary row is struck through, the state says 1.
  run().DBCon()->execute("UPDATE tblParts SET QUANTITY = 0");
  const long shownNow = run().CurrentPartGroupingNum();
  run().groupings().GetPartGrouping(shownNow)->setTotalQuantity(0);
  run().FillTheGrid3(shownNow);
  EXPECT_EQ(run().OutOfPartsState(), 1);
  EXPECT_TRUE(grid().CellFontStrikethru(0, 2));
  EXPECT_TRUE(grid().CellFontStrikethru(2, 2));
}

// The open dialog hands back the file's place on the host; the operator reads the list's path
// as the station writes it, in either language, whole on its label.
TEST_F(RunScreenTest, TheChosenListIsNamedInTheStationsForm) {
  run().DisplayForm();
  open((test::home() / "C" / "Cutlists" / "WoodExampleList.tdb").string());
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
  station->parentForm().show();
  for (bool english : {true, false}) {
    english ? apis().shell->SetEnglish() : apis().shell->SetSpanish();
    run().DisplayForm();
    QLabel* label = screen().lblFileName;
    EXPECT_EQ(label->text().toStdString(), kWood) << english;
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    test::screenshot(&station->parentForm(),
                     std::string("tsst-run-file-name-") + (english ? "en" : "es") + ".png");
  }
  apis().shell->SetEnglish();
  // A list named at length is named whole too, in a smaller type.
  const std::string longName =
      "Kitchen and bath remodel - north wing apartments of building four, second floor - "
      "cabinet doors, face frames, drawer parts and shelving - second delivery of the week "
      "for the site crew.tdb";
  open(copyList("C:\\Cutlists\\" + longName));
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
  QLabel* label = screen().lblFileName;
  EXPECT_EQ(label->text().toStdString(), "C:\\Cutlists\\" + longName);
  EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
  test::screenshot(&station->parentForm(), "tsst-run-file-name-long.png");
}

TEST_F(RunScreenTest, TheGridShowsOneGroupingAtATime) {
  run().DisplayForm();
  open(kWood);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  const auto& layout = run().layout();
  // Grouping 2 of the material order: HARD MAPLE 4/4, two lines by descending length.
  run().FillTheGrid3(2);
  EXPECT_EQ(cell(0, 5), "HARD MAPLE 4/4");
  ASSERT_EQ(grid().Rows(), 4);
  EXPECT_GE(vb::Val(cell(2, layout.GetLengthGridCol())), vb::Val(cell(3, layout.GetLengthGridCol())));
  EXPECT_EQ(grid().RowData(3), 2);
  EXPECT_EQ(run().state().LastGroupingFilter, run().groupings().GetPartGrouping(2)->FilterSQL());
  // The pusher run selects the same grouping's lines with the bound condition.
  std::string sql;
  std::vector<db::Value> params;
  ASSERT_TRUE(run().PartGroupingSelection(2, sql, params));
  EXPECT_EQ(run().DBCon()->scalar("SELECT count(*) FROM tblParts WHERE " + sql, params).toLong(), 2);
  EXPECT_FALSE(run().PartGroupingSelection(9, sql, params));
  // Numbers of the summary row under United States settings.
  auto g = run().groupings().GetPartGrouping(2);
  g->setTotalLength(1234.5);
  g->setTotalQuantity(1234);
  run().FillTheGrid3(2);
  EXPECT_EQ(cell(0, layout.GetLengthGridCol()), "1,234.500");
  EXPECT_EQ(cell(0, layout.GetQuantityGridCol()), "1,234");
  // Out of range behaves as 0: two rows, the caption back to none, the summary emptied.
  for (long n : {0L, 5L, -1L}) {
    run().FillTheGrid3(n);
    EXPECT_EQ(grid().Rows(), 2) << n;
    EXPECT_EQ(run().CurrentPartGroupingNum(), 0);
    EXPECT_EQ(screen().lblMaterialTypesNum->text().toStdString(), "Part Grouping 0 of 0");
    EXPECT_EQ(cell(0, 5), "");
    EXPECT_EQ(grid().RowData(0), 0);
    EXPECT_EQ(cell(1, 4), "LENGTH");  // the titles stay
  }
  // A grouping whose lines are all gone shows its summary row only.
  run().DBCon()->execute("DELETE FROM tblParts WHERE MATERIAL = 'POPLAR 4/4'");
  run().FillTheGrid3(3);
  EXPECT_EQ(run().CurrentPartGroupingNum(), 3);
  EXPECT_EQ(grid().Rows(), 2);
  EXPECT_EQ(cell(0, 5), "POPLAR 4/4");
  EXPECT_EQ(run().groupings().GetPartGrouping(3)->LastRow(), 1);
}

TEST_F(RunScreenTest, AValueWithAQuoteStillShowsItsRows) {
  const std::string path = copyList("C:\\Cutlists\\Quote.tdb");
  {
    auto list = db::Connection::open(path);
    list->execute("UPDATE tblParts SET MATERIAL = 'O''BRIEN OAK' WHERE MATERIAL = 'RED OAK 4/4'");
  }
  run().DisplayForm();
  open(path);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  const long n = FindGroupingByFilter(run().groupings(), run().groupings().GetPartGrouping(3)->FilterSQL());
  EXPECT_EQ(n, 3);
  long quoted = 0;
  for (long i = 1; i <= run().groupings().PartGroupingCount(); ++i)
    if (run().groupings().GetPartGrouping(i)->SortItemValue(1) == "O'BRIEN OAK") quoted = i;
  ASSERT_NE(quoted, 0);
  run().FillTheGrid3(quoted);
  EXPECT_EQ(grid().Rows(), 2 + 3);
  EXPECT_EQ(cell(2, 5), "O'BRIEN OAK");
}

TEST_F(RunScreenTest, TheSortSettingsOrderTheRows) {
  settings().setCQOrderBy("Width");
  settings().setCQOrderType("desc");
  settings().setCQOrderBy2("Length");
  settings().setCQOrderType2("asc");
  run().DisplayForm();
  open(kWood);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  const auto& layout = run().layout();
  // RED OAK 4/4: widths 1.5 and 2.25 (two lines): wider first.
  run().FillTheGrid3(4);
  ASSERT_EQ(grid().Rows(), 5);
  EXPECT_EQ(cell(2, 8), "2.25");
  EXPECT_LE(vb::Val(cell(2, layout.GetLengthGridCol())), vb::Val(cell(3, layout.GetLengthGridCol())));

  // A sort column that is not in the list: the open is refused with the database's error and
  // the run ends closed.
  settings().setCQOrderBy("LENGTH DESC; DROP TABLE tblParts");
  open(kWood);
  EXPECT_FALSE(run().state().ListIsOpen);
  EXPECT_EQ(run().DBCon(), nullptr);
  EXPECT_EQ(run().GetCurrentFilename(), "");
  EXPECT_EQ(grid().Rows(), 2);
  EXPECT_TRUE(redText().starts_with("Error #: 3265")) << redText();
  EXPECT_EQ(fileScalar(kWood, "SELECT COUNT(*) FROM tblParts"), 7);
}

TEST_F(RunScreenTest, OpenFileFolderRules) {
  run().DisplayForm();
  fs::makeFolder("C:\\Cutlists\\Jobs");
  fs::makeFolder("C:\\Elsewhere");
  copyList("C:\\Cutlists\\Jobs\\Sub.tdb");
  copyList("C:\\Elsewhere\\Out.tdb");
  settings().values().ForceCutlistsFolder = true;
  const std::string app = services().folders.RegistryAppName();

  // The stored folder in lower case: the dialog starts in C:\Cutlists\, the file is taken.
  SaveSetting(app, "Settings", "LastPath", "c:\\cutlists\\jobs\\");
  open("c:\\cutlists\\jobs\\Sub.tdb");
  ASSERT_EQ(files.shown().size(), 1u);
  EXPECT_EQ(files.shown()[0].initialFolder, "C:\\Cutlists\\");
  EXPECT_EQ(files.shown()[0].title, "TALASTOP PARTS LIST FILE");
  EXPECT_EQ(files.shown()[0].filter, "TalaStop Parts List (*.tdb)|*.tdb");
  EXPECT_TRUE(run().state().ListIsOpen) << redText();
  EXPECT_EQ(registry("LastPath"), "c:\\cutlists\\jobs\\");
  EXPECT_EQ(run().openfilename(), "Sub");

  // A file elsewhere: the notice, nothing else changes.
  open("C:\\Elsewhere\\Out.tdb");
  EXPECT_TRUE(shown(screen::frmPathWarning));
  auto* warning = station->screens().get<frmPathWarning>(screen::frmPathWarning);
  EXPECT_EQ(warning->Label1->text().toStdString(),
            "Cutqueue Parts Files must be placed in the C:\\Cutlists\\ folder.");
  EXPECT_EQ(warning->Caption().toStdString(), "C: Path Warning");
  EXPECT_EQ(registry("LastPath"), "c:\\cutlists\\jobs\\");
  EXPECT_EQ(run().GetCurrentFilename(), "c:\\cutlists\\jobs\\Sub.tdb");
  EXPECT_EQ(run().openfilename(), "Sub");
  test::click(warning, "cmdOK");
  EXPECT_FALSE(warning->Visible());
  // Through ".." out of the folder: the same.
  open("C:\\Cutlists\\..\\Elsewhere\\Out.tdb");
  EXPECT_TRUE(shown(screen::frmPathWarning));
  EXPECT_EQ(run().GetCurrentFilename(), "c:\\cutlists\\jobs\\Sub.tdb");

  // Cancel, and an empty name, end silently.
  files.cancel();
  test::click(&screen(), "cmdOpen");
  open("");
  EXPECT_EQ(run().GetCurrentFilename(), "c:\\cutlists\\jobs\\Sub.tdb");
  EXPECT_FALSE(redShown());

  // Not forced: any folder, remembered.
  settings().values().ForceCutlistsFolder = false;
  open("C:\\Elsewhere\\Out.tdb");
  EXPECT_TRUE(run().state().ListIsOpen) << redText();
  EXPECT_EQ(registry("LastPath"), "C:\\Elsewhere\\");
  EXPECT_EQ(files.shown().back().initialFolder, "c:\\cutlists\\jobs\\");  // as stored
}

TEST_F(RunScreenTest, AnOutsideListArmsTheConversion) {
  run().DisplayForm();
  test::writeText(test::home() / "C" / "Cutlists" / "Job 7.csv", "1,2,3\n");
  open("C:\\Cutlists\\Job 7.csv");
  EXPECT_TRUE(run().tmrAutoPLP.enabled());
  EXPECT_EQ(run().state().ConversionSourcePath, "C:\\Cutlists\\Job 7.csv");
  EXPECT_EQ(run().state().ConversionSourceTitle, "Job 7.csv");
  EXPECT_EQ(run().state().ConversionTargetPath, "C:\\Cutlists\\Job 7.tdb");
  EXPECT_EQ(run().state().ConversionStep, 0);
  EXPECT_EQ(run().openfilename(), "Job 7");
  EXPECT_FALSE(run().state().ListIsOpen);
  EXPECT_EQ(run().GetCurrentFilename(), "");
}

TEST_F(RunScreenTest, ASecondListReplacesTheFirstAndCloseFileEmptiesTheRun) {
  run().DisplayForm();
  // CLOSE FILE with nothing open: harmless.
  test::click(&screen(), "cmdCloseList");
  EXPECT_EQ(grid().Rows(), 2);
  EXPECT_EQ(screen().lblFileName->text().toStdString(), "");
  EXPECT_FALSE(screen().cmdStartScanning->isEnabled());
  EXPECT_FALSE(redShown());

  open(kWood);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  auto first = run().DBCon();
  const std::string second = copyList("C:\\Cutlists\\Other.tdb");
  {
    auto list = db::Connection::open(second);
    list->execute("DELETE FROM tblParts WHERE MATERIAL <> 'POPLAR 4/4'");
  }
  station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
  open(second);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  EXPECT_FALSE(shown(screen::frmPartGroupings));  // one grouping: no grouping list
  EXPECT_NE(run().DBCon(), first);
  EXPECT_EQ(run().groupings().PartGroupingCount(), 1);
  EXPECT_EQ(cell(0, 5), "POPLAR 4/4");
  EXPECT_EQ(run().openfilename(), "Other");
  EXPECT_EQ(run().state().SelectedRow, 0);

  test::click(&screen(), "cmdCloseList");
  EXPECT_FALSE(run().state().ListIsOpen);
  EXPECT_EQ(run().DBCon(), nullptr);
  EXPECT_EQ(run().GetCurrentFilename(), "");
  EXPECT_EQ(run().openfilename(), "");  // no list, no name for labels
  EXPECT_EQ(run().CurrentPartGroupingNum(), 0);
  EXPECT_EQ(run().groupings().PartGroupingCount(), 0);
  EXPECT_EQ(grid().Rows(), 2);
  EXPECT_EQ(run().OutOfPartsState(), 0);
  EXPECT_FALSE(screen().cmdStartScanning->isEnabled());
}

TEST_F(RunScreenTest, ARefusedOrFailedOpenEndsClosedAndSaysWhy) {
  run().DisplayForm();
  open(kWood);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  // A list without SEQ_NUM.
  const std::string old = copyList("C:\\Cutlists\\Old.tdb");
  {
    auto list = db::Connection::open(old);
    list->execute("ALTER TABLE tblParts DROP COLUMN SEQ_NUM");
  }
  open(old);
  EXPECT_FALSE(run().state().ListIsOpen);
  EXPECT_EQ(run().DBCon(), nullptr);
  EXPECT_EQ(grid().Rows(), 2);
  EXPECT_EQ(redText(), cutlist::kOlderVersionMessage);
  // A file that is no database: the connection's error first.
  test::writeText(test::home() / "C" / "Cutlists" / "Junk.tdb", "not a database");
  open("C:\\Cutlists\\Junk.tdb");
  EXPECT_FALSE(run().state().ListIsOpen);
  EXPECT_TRUE(redText().starts_with("Error #: ")) << redText();
  EXPECT_EQ(run().GetCurrentFilename(), "");
}

TEST_F(RunScreenTest, AnOpenRefusedWhileOtherLongWorkRunsChangesNothing) {
  run().DisplayForm();
  open(kWood);
  ASSERT_TRUE(run().state().ListIsOpen);
  const auto before = run().DBCon();
  const std::string second = copyList("C:\\Cutlists\\Other.tdb");
  std::atomic<bool> release{false};
  bool tried = false;
  Timer during(50, [&] {
    if (!longWorkRunning() || tried) return;
    tried = true;
    open(second);  // the operator opens another list meanwhile
    release = true;
  });
  during.setEnabled(true);
  runOffLoop<bool>([&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  });
  during.setEnabled(false);
  ASSERT_TRUE(tried);
  EXPECT_TRUE(run().state().ListIsOpen);
  EXPECT_EQ(run().DBCon(), before);
  EXPECT_EQ(run().GetCurrentFilename(), kWood);
  EXPECT_EQ(run().groupings().PartGroupingCount(), 4);
  EXPECT_EQ(redText(), "The list was not opened: other work is still running. Please try again.");
  EXPECT_EQ(fileScalar(second, "SELECT COUNT(*) FROM pragma_table_info('tblParts') WHERE name = 'ORIG_QTY'"), 0);
}

// The pendant held on its E-stop buttons: its 50 ms poll raises the E-stop as soon as the loop
// turns.
class RunWhileEStopTest : public RunScreenTest {
 protected:
  void SetUp() override {
    options.joysticks = pad;
    RunScreenTest::SetUp();
    station->parentForm().tmrJoystick.setEnabled(true);
  }
  std::shared_ptr<joystick::FakeJoysticks> pad = std::make_shared<joystick::FakeJoysticks>();
};

TEST_F(RunWhileEStopTest, TheEStopIsServedWhileALargeListOpensAndTheListIsAsWithout) {
  // The wood list grown to some 28,000 lines: its lines copied over and over.
  const std::string big = copyList("C:\\Cutlists\\Big.tdb");
  {
    auto list = db::Connection::open(fs::mapPathOrInvalid(big).string(), db::Origin::Own);
    std::string fields;
    for (const db::ColumnInfo& c : list->columns("tblParts"))
      if (!db::equalsNoCase(c.name, "AutoIDNum")) fields += (fields.empty() ? "" : ", ") + db::quoteIdentifier(c.name);
    for (int i = 0; i < 12; ++i)
      list->execute("INSERT INTO tblParts (" + fields + ") SELECT " + fields + " FROM tblParts");
  }
  ASSERT_GT(fileScalar(big, "SELECT COUNT(*) FROM tblParts"), 20000);
  run().DisplayForm();
  // The list as an open without the E-stop shows it.
  open(big);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  const int rows = grid().Rows();
  const long qty = run().layout().GetQuantityGridCol();
  std::vector<std::string> shown;
  for (int r : {0, 2, rows / 2, rows - 1})
    for (int c = 0; c < grid().Cols(); ++c) shown.push_back(cell(r, c));
  ASSERT_GT(rows, 2000);
  run().cmdCloseList_Click();

  ui::Screen& estop = station->screens().at(screen::frmEStop);
  pad->buttons = ~uint32_t{0x1FF};
  bool during = false, estopDuring = false;
  Timer watch(20, [&] {
    if (!longWorkRunning()) return;
    during = true;
    estopDuring = estopDuring || estop.Visible();
  });
  watch.setEnabled(true);
  open(big);
  watch.setEnabled(false);
  ASSERT_TRUE(during) << "the open ended before the loop had turned";
  EXPECT_TRUE(estopDuring);
  EXPECT_TRUE(estop.Visible());
  // The same list, rows, quantities and no message.
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  EXPECT_FALSE(redShown()) << redText();
  ASSERT_EQ(grid().Rows(), rows);
  std::vector<std::string> now;
  for (int r : {0, 2, rows / 2, rows - 1})
    for (int c = 0; c < grid().Cols(); ++c) now.push_back(cell(r, c));
  EXPECT_EQ(now, shown);
  EXPECT_EQ(ShownNumber(cell(0, qty)), run().groupings().GetPartGrouping(1)->TotalQuantity());
}

TEST_F(RunScreenTest, RestoringQuantitiesReopensAtTheSameGrouping) {
  run().DisplayForm();
  open(kWood);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  run().FillTheGrid3(2);
  run().DBCon()->execute("UPDATE tblParts SET QUANTITY = 0");
  run().DBCon()->execute("UPDATE tblParts SET ORIG_QTY = NULL WHERE MATERIAL = 'POPLAR 4/4'");
  run().SetAllRemQty(3);
  EXPECT_TRUE(run().state().ListIsOpen);
  EXPECT_EQ(run().CurrentPartGroupingNum(), 2);
  EXPECT_EQ(run().state().SelectedRow, 0);
  EXPECT_EQ(run().GetCurrentFilename(), kWood);
  EXPECT_EQ(run().openfilename(), "WoodExampleList");
  EXPECT_EQ(fileScalar(kWood, "SELECT SUM(QUANTITY) FROM tblParts WHERE MATERIAL <> 'POPLAR 4/4'"),
            3 * (32 - 8));
  // A part whose starting quantity was lost gets it from its quantity first.
  EXPECT_EQ(fileScalar(kWood, "SELECT SUM(ORIG_QTY) FROM tblParts WHERE MATERIAL = 'POPLAR 4/4'"), 0);
  EXPECT_EQ(fileScalar(kWood, "SELECT COUNT(*) FROM tblParts WHERE ORIG_QTY IS NULL"), 0);
  run().SetAllRemQty(1);
  EXPECT_EQ(fileScalar(kWood, "SELECT SUM(QUANTITY) FROM tblParts"), 32 - 8);
}

TEST_F(RunScreenTest, TheUpkeepOfAnOpenShowsInTheGrid) {
  settings().values().TrimLengthsInCutlist = true;
  const std::string path = copyList("C:\\Cutlists\\Labels.tdb");
  {
    auto list = db::Connection::open(path);
    list->execute("UPDATE tblUserLabels SET UserLabel = 'PIECE' WHERE DBName = 'PART'");
    list->execute("UPDATE tblParts SET LENGTH = 12.34567 WHERE MATERIAL = 'CHERRY 5/4'");
  }
  run().DisplayForm();
  EXPECT_EQ(cell(1, 6), "PART");
  open(path);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  // The list's own label went into the layout and the grid shows it from this open on.
  EXPECT_EQ(cell(1, 6), "PIECE");
  EXPECT_EQ(run().layout().GetGridLabel(6), "PIECE");
  auto* optimize = station->screens().get<cutlist::frmOptimize>(screen::frmOptimize);
  EXPECT_EQ(optimize->fgOptList->TextMatrix(0, 6).toStdString(), "PIECE");
  // Lengths rounded to thousandths; the starting quantities taken once.
  EXPECT_EQ(cell(2, run().layout().GetLengthGridCol()), "12.346");
  run().DBCon()->execute("UPDATE tblParts SET QUANTITY = 1");
  test::click(&screen(), "cmdCloseList");
  open(path);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  EXPECT_EQ(fileScalar(path, "SELECT SUM(ORIG_QTY) FROM tblParts"), 32);
}

TEST_F(RunScreenTest, TheFirstPartGivesTheBarLengthAndHiddenColumnsStillHoldTheirValues) {
  settings().setGetStockLengthFromFirstGroupingPart(true);
  settings().setBarLengthDBName("UF_5");
  {
    auto list = db::Connection::open(kWood);
    list->execute("UPDATE tblParts SET UF_5 = ' 144 ' WHERE MATERIAL = 'HARD MAPLE 4/4'");
    list->execute("UPDATE tblParts SET UF_5 = 'long' WHERE MATERIAL = 'POPLAR 4/4'");
  }
  settings().setLastLengthEntered("38");
  run().DisplayForm();
  open(kWood);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  EXPECT_EQ(settings().LastLengthEntered(), "38");  // CHERRY 5/4 has none
  run().FillTheGrid3(2);
  EXPECT_EQ(settings().LastLengthEntered(), "144");
  EXPECT_EQ(screen().cmdNewUseLength->text().toStdString(), "USE LENGTH && LOAD\n144");
  EXPECT_TRUE(grid().ColHidden(14));
  EXPECT_EQ(cell(2, 14), " 144 ");  // the stored text, in its hidden column
  run().FillTheGrid3(3);  // not a number: the length stays
  EXPECT_EQ(settings().LastLengthEntered(), "144");
}

TEST_F(RunScreenTest, InSingleModeAReloadKeepsTheGroupingShown) {
  run().DisplayForm();
  // Switched on after the run was displayed: its OPEN FILE is still on screen (the single
  // list's own open comes with the synchronisation).
  settings().setSingleCutlistFeature(true);
  settings().setSingleCutlistMode(true);
  open(kWood);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  run().FillTheGrid3(3);
  station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
  run().SetConfigHasChanged(true);
  run().ReloadUpdatedLayout();
  EXPECT_EQ(run().CurrentPartGroupingNum(), 3);
  EXPECT_FALSE(shown(screen::frmPartGroupings));
  // Closed and reopened (as the synchronisation does), it comes back there too.
  run().cmdCloseList_Click();
  open(kWood);
  EXPECT_EQ(run().CurrentPartGroupingNum(), 3);
}

TEST_F(RunScreenTest, SingleListCleanupAsksItsTwoQuestions) {
  run().DisplayForm();
  settings().setSingleCutlistFeature(true);
  settings().setSingleCutlistMode(true);
  settings().setCleanup(2);
  open(kWood);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  const auto texts = boxes.texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "There are parts in the list that have quantities greater than 1.  This is not allowed.");
  EXPECT_EQ(boxes.shown()[0].title.value_or(""), "ERROR");
  EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Critical);
  EXPECT_EQ(boxes.shown()[1].title.value_or(""), "Invalid Parameter.");
  EXPECT_EQ(fileScalar(kWood, "SELECT COUNT(*) FROM tblParts"), 7);
}

TEST_F(RunScreenTest, ReloadAfterTheSettingsKeepsTheListOrBuildsColumnsOnly) {
  run().DisplayForm();
  // Without a list: the columns are rebuilt, nothing is filled.
  auto layout = db::Connection::open(services().folders.LayoutDbPath(), db::Origin::Own);
  layout->execute("UPDATE tblLayout SET GridLabel = 'LEN' WHERE DBName = 'LENGTH'");
  run().ReloadUpdatedLayout();  // the settings did not change: nothing
  EXPECT_EQ(cell(1, 4), "LENGTH");
  run().SetConfigHasChanged(true);
  settings().setMaxIter(10000);  // DONE checks it
  auto* parms = station->screens().get<ui::Screen>(screen::frmParms);
  parms->Display();
  test::click(parms, "cmdDone");  // DONE of the cut-list settings
  EXPECT_EQ(cell(1, 4), "LEN");
  EXPECT_EQ(grid().Rows(), 2);
  EXPECT_FALSE(run().ConfigHasChanged());

  open(kWood);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  run().FillTheGrid3(3);
  layout->execute("UPDATE tblLayout SET GridLabel = 'LG' WHERE DBName = 'LENGTH'");
  run().SetConfigHasChanged(true);
  run().ReloadUpdatedLayout();
  EXPECT_TRUE(run().state().ListIsOpen);
  EXPECT_EQ(cell(1, 4), "LG");
  EXPECT_EQ(run().CurrentPartGroupingNum(), 1);  // not single mode: the first grouping
  // The grouping list the reload opened (four groupings) is hidden again.
  EXPECT_FALSE(shown(screen::frmPartGroupings));
  EXPECT_EQ(run().GetCurrentFilename(), kWood);
  EXPECT_EQ(run().openfilename(), "WoodExampleList");

  // A grid column naming no field of the list: the reload's fill fails, the red box says why
  // and the run ends closed rather than half shown.
  layout->execute("UPDATE tblLayout SET DBName = 'NO_SUCH_FIELD' WHERE DBName = 'UF_4'");
  run().SetConfigHasChanged(true);
  run().ReloadUpdatedLayout();
  EXPECT_TRUE(redText().starts_with("Error #: 3265")) << redText();
  EXPECT_FALSE(run().state().ListIsOpen);
  EXPECT_EQ(run().DBCon(), nullptr);
  EXPECT_EQ(grid().Rows(), 2);
}

// ---- Totals, strike-through and the grid's navigation ----

TEST_F(RunScreenTest, QuantityChangesKeepTotalsAndStrikeThroughInStep) {
  run().DisplayForm();
  open(kWood);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  const auto& layout = run().layout();
  const long q = layout.GetQuantityGridCol(), len = layout.GetLengthGridCol();
  run().FillTheGrid3(1);  // CHERRY 5/4: one line of 2 at 35.75
  ASSERT_EQ(grid().Rows(), 3);
  auto setQty = [&](long row, long quantity, long change) {
    run().setCellForTests(row, q, std::to_string(quantity));
    run().UpdateTotalLength(row, change);
    run().CheckForZeroQuantStrikeThrough(row);
  };
  struct Step {
    long quantity, change;
    const char *summaryQty, *summaryLength, *label;
    bool struck;
  };
  // Both parts cut, then one put back: the row and the summary follow, the length with one
  // decimal from the first change on.
  for (const Step& s : {Step{0, -2, "0", "0.0", "Total QTY for All Parts: 30", true},
                        Step{1, 1, "1", "35.8", "Total QTY for All Parts: 31", false}}) {
    setQty(2, s.quantity, s.change);
    EXPECT_EQ(cell(0, q), s.summaryQty);
    EXPECT_EQ(cell(0, len), s.summaryLength);
    EXPECT_EQ(screen().lblTotalQtyAllParts->text().toStdString(), s.label);
    EXPECT_EQ(grid().CellFontStrikethru(2, 2), s.struck) << s.quantity;
    EXPECT_EQ(grid().CellFontStrikethru(0, 2), s.struck) << s.quantity;
  }
  // The summary and title rows carry no part: nothing changes.
  for (long row : {0L, 1L}) {
    run().UpdateTotalLength(row, -5);
    EXPECT_EQ(run().groupings().GetPartGrouping(1)->TotalQuantity(), 1) << row;
    EXPECT_EQ(cell(0, q), "1") << row;
  }
  // The check leaves the titles and rows beyond the grid alone but judges row 0 by its cell.
  run().setCellForTests(1, q, "0");
  run().CheckForZeroQuantStrikeThrough(1);
  EXPECT_FALSE(grid().CellFontStrikethru(1, 2));
  run().CheckForZeroQuantStrikeThrough(3);
  run().CheckForZeroQuantStrikeThrough(99);
  run().setCellForTests(0, q, "0");
  run().CheckForZeroQuantStrikeThrough(0);
  EXPECT_TRUE(grid().CellFontStrikethru(0, 2));
  EXPECT_FALSE(grid().CellFontStrikethru(2, 2));

  // Digit grouping under United States settings.
  run().FillTheGrid3(2);  // HARD MAPLE 4/4: the 21.0 line first
  auto g = run().groupings().GetPartGrouping(2);
  g->setTotalLength(1255.5);
  g->setTotalQuantity(1235);
  run().UpdateTotalLength(2, -1);
  EXPECT_EQ(cell(0, len), "1,234.5");
  EXPECT_EQ(cell(0, q), "1,234");
  EXPECT_FALSE(grid().CellFontStrikethru(0, 2));

  // Nothing left anywhere.
  for (long i = 1; i <= run().PartGroupingCount(); ++i)
    run().groupings().GetPartGrouping(i)->setTotalQuantity(0);
  run().DisplayTotalQuantityForAllParts();
  EXPECT_EQ(screen().lblTotalQtyAllParts->text().toStdString(), "Total QTY for All Parts: 0");
}

class RunScreenScrollTest : public RunScreenTest {
 protected:
  // A grouping of 60 lines, far more than the grid shows at once.
  void openTall() {
    const std::string path = copyList("C:\\Cutlists\\Tall.tdb");
    {
      auto list = db::Connection::open(path);
      for (int i = 0; i < 60; ++i)
        list->execute("INSERT INTO tblParts (SEQ_NUM, QUANTITY, MATERIAL, PART, LENGTH) VALUES (" +
                      std::to_string(100 + i) + ", 1, 'TALL', 'P', " + std::to_string(100 - i) + ")");
    }
    station->parentForm().show();
    run().DisplayForm();
    open(path);
    ASSERT_TRUE(run().state().ListIsOpen) << redText();
    station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
    for (long i = 1; i <= run().PartGroupingCount(); ++i)
      if (run().groupings().GetPartGrouping(i)->SortItemValue(1) == "TALL") run().FillTheGrid3(i);
    QApplication::processEvents();
    ASSERT_EQ(grid().Rows(), 62);
    ASSERT_FALSE(grid().RowIsVisible(61));
  }
  int top() { return grid().TopRow(); }
  int lowestVisible() {
    int r = top();
    while (r + 1 < grid().Rows() && grid().RowIsVisible(r + 1)) ++r;
    return r;
  }
  void press(int index) { test::click(&screen(), ui::arrayName("cmdPageUp", index)); }
};

TEST_F(RunScreenScrollTest, EachScrollButtonTakesItsStep) {
  openTall();
  const int last = grid().Rows() - 1;
  struct Case {
    int startTop, index;
    std::function<bool(int lowestBefore)> ends;
    const char* what;
  };
  const std::vector<Case> cases = {
      {3, 0, [this](int) { return top() == 2; }, "PAGE up near the top goes to the top"},
      {2, 0, [this](int) { return top() == 2; }, "PAGE up at the top stays"},
      {40, 0, [this](int) { return lowestVisible() == 40; }, "PAGE up: the old top ends lowest"},
      {10, 1, [this](int lowest) { return top() == lowest; }, "PAGE down: the lowest becomes top"},
      {2, 2, [this](int) { return top() == 2; }, "TOP"},
      {30, 2, [this](int) { return top() == 2; }, "TOP from below"},
      {2, 3, [this, last](int) { return grid().RowIsVisible(last); }, "BOTTOM"},
      {2, 4, [this](int) { return top() == 2; }, "LINE up at the top"},
      {10, 4, [this](int) { return top() == 9; }, "LINE up"},
      {10, 5, [this](int) { return top() == 11; }, "LINE down"},
  };
  for (const Case& c : cases) {
    grid().setTopRow(c.startTop);
    QApplication::processEvents();
    const int lowest = lowestVisible();
    // TOP, BOTTOM and the LINE buttons are hidden on this screen; their step is the shared one.
    if (screen().cmdPageUp[c.index]->isVisible())
      press(c.index);
    else
      screen().cmdPageUp_Click(c.index);
    QApplication::processEvents();
    EXPECT_TRUE(c.ends(lowest)) << c.what << ": top " << top();
    EXPECT_TRUE(grid().hasFocus() || grid().isAncestorOf(QApplication::focusWidget())) << c.what;
  }
  // PAGE down with everything below in view asks for the last row: the grid stays at the end.
  press(3);
  const int bottomTop = top();
  press(1);
  EXPECT_EQ(top(), bottomTop);
  EXPECT_TRUE(grid().RowIsVisible(last));
}

TEST_F(RunScreenScrollTest, AHeldButtonRepeatsAndItsReleaseAddsOne) {
  openTall();
  // The LINE down button, shown here so that each held step counts one row.
  QPushButton* down = screen().cmdPageUp[5];
  down->show();
  struct Case {
    int holdMs, steps;
  };
  for (const Case& c : {Case{100, 1}, Case{299, 1}, Case{300, 2}, Case{399, 2}, Case{400, 3},
                        Case{700, 6}}) {
    grid().setTopRow(10);
    const int before = top();
    QTest::mousePress(down, Qt::LeftButton);
    clock.advance(c.holdMs);
    QTest::mouseRelease(down, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(top() - before, c.steps) << c.holdMs;
    EXPECT_FALSE(screen().tmrRepeat.enabled());
  }
}

TEST_F(RunScreenTest, NextAndPrevGroupMoveThroughTheGroupings) {
  run().DisplayForm();
  open(kWood);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
  struct Case {
    long shown;
    const char* button;
    long ends;
    bool refilled;
  };
  for (const Case& c : {Case{0, "cmdNextGroup", 1, true}, Case{0, "cmdPrevGroup", 0, false},
                        Case{2, "cmdNextGroup", 3, true}, Case{4, "cmdNextGroup", 4, true},
                        Case{3, "cmdPrevGroup", 2, true}, Case{1, "cmdPrevGroup", 1, false}}) {
    run().FillTheGrid3(c.shown);
    grid().setTextMatrix(0, 2, "mark");
    test::click(&screen(), c.button);
    EXPECT_EQ(run().CurrentPartGroupingNum(), c.ends) << c.button << " from " << c.shown;
    EXPECT_EQ(cell(0, 2) != "mark", c.refilled) << c.button << " from " << c.shown;
  }
  EXPECT_FALSE(redShown());
  // A fill that fails is shown in the red box; the run goes on.
  run().DBCon()->execute("DROP TABLE tblParts");
  test::click(&screen(), "cmdNextGroup");
  EXPECT_TRUE(redShown());
}

TEST_F(RunScreenTest, TheGroupingsProfilePictureAndItsEnlargedView) {
  const stdfs::path dir = test::home() / "C" / "ProfileDiagrams";
  stdfs::create_directories(dir);
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(QString::fromStdString((dir / "oak.BMP").string())));
  test::writeText(dir / "broken.BMP", "not a picture");
  const std::string path = copyList("C:\\Cutlists\\Profiles.tdb");
  {
    auto list = db::Connection::open(path);
    // By material: CHERRY no name, HARD MAPLE found, POPLAR outside the folder, RED OAK broken.
    list->execute("UPDATE tblParts SET UF_1 = CASE MATERIAL WHEN 'HARD MAPLE 4/4' THEN 'oak' "
                  "WHEN 'POPLAR 4/4' THEN '..' WHEN 'RED OAK 4/4' THEN 'broken' ELSE '' END");
  }
  settings().InitProfileDiagramSettings();
  settings().setProfileDiagramDBName("UF_1");
  settings().setProfileDiagramExtensionSelected("BMP");
  station->parentForm().show();
  run().DisplayForm();
  open(path);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
  auto name = [&] { return screen().lblProfileDiagramName->text().toStdString(); };
  auto pixel = [&] { return screen().imgProfileDiagram->pixmap().toImage().pixelColor(5, 5); };
  const QColor noName = cutlist::ProgramPicture("NoFileName2.bmp").toImage().pixelColor(5, 5);
  const QColor notFound = cutlist::ProgramPicture("FileNotFound2.bmp").toImage().pixelColor(5, 5);
  struct Case {
    long grouping;
    const char* name;
    QColor pixel;
  };
  for (const Case& c : {Case{1, "No File Name", noName}, Case{2, "oak", QColor(Qt::blue)},
                        Case{3, "..", notFound}}) {
    test::click(&screen(), c.grouping == 1 ? "cmdPrevGroup" : "cmdNextGroup");
    ASSERT_EQ(run().CurrentPartGroupingNum(), c.grouping);
    EXPECT_TRUE(screen().imgProfileDiagram->isVisible());
    EXPECT_EQ(name(), c.name) << c.grouping;
    EXPECT_EQ(pixel(), c.pixel) << c.grouping;
  }
  EXPECT_FALSE(redShown()) << redText();
  // A picture file that holds no picture is reported; the name still changes.
  test::click(&screen(), "cmdNextGroup");
  EXPECT_TRUE(redShown());
  EXPECT_EQ(redText().rfind("Error Displaying Profile Diagram. Error #: 481, ", 0), 0u) << redText();
  EXPECT_EQ(name(), "broken");
  station->notices().redBox().Hide();
  test::click(&screen(), "cmdPrevGroup");
  station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
  screen().placeInFrame(ui::pxToTwips(station->parentForm().width()),
                     ui::pxToTwips(station->parentForm().height()) - 300);
  QApplication::processEvents();
  std::cout << test::screenshot(&station->parentForm(), "cutlist_run_profile.png") << "\n";

  // A grouping without a profile column keeps what was shown.
  run().FillTheGrid3(2);
  run().groupings().GetPartGrouping(3)->setProfileDiagramStatus(0);
  screen().DisplayProfileDiagram(3);
  EXPECT_EQ(name(), "oak");
  // A name the list gives at length stands whole under the picture, in a smaller type.
  auto& named = *run().groupings().GetPartGrouping(4);
  named.setProfileDiagramStatus(2);
  named.setProfileDiagramFileName("CROWN MOULDING 3-1/4 COVE PROFILE");
  screen().DisplayProfileDiagram(4);
  QLabel* nameLabel = screen().lblProfileDiagramName;
  EXPECT_EQ(name(), "CROWN MOULDING 3-1/4 COVE PROFILE");
  EXPECT_LE(nameLabel->fontMetrics().horizontalAdvance(nameLabel->text()),
            nameLabel->contentsRect().width());
  screen().DisplayProfileDiagram(2);

  // The picture enlarged over the frame; its click closes it.
  auto& big = *station->screens().get<cutlist::frmProfileDiagram>(screen::frmProfileDiagram);
  QTest::mouseClick(screen().imgProfileDiagram, Qt::LeftButton);
  ASSERT_TRUE(big.Visible());
  EXPECT_EQ(big.Label1->text().toStdString(), "oak");
  EXPECT_EQ(big.imgProfileDiagram->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
  QTest::mouseClick(&big, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(big.Visible());
  EXPECT_TRUE(screen().Visible());

  // Closing the list: the empty state, shown only while a profile column is set.
  for (const char* column : {"UF_1", "NONE"}) {
    settings().setProfileDiagramDBName(column);
    run().cmdCloseList_Click();
    EXPECT_EQ(name(), "");
    EXPECT_TRUE(screen().imgProfileDiagram->pixmap().isNull());
    EXPECT_EQ(screen().imgProfileDiagram->isVisible(), std::string(column) != "NONE");
    EXPECT_EQ(screen().lblProfileDiagramName->isVisible(), std::string(column) != "NONE");
  }
}

TEST_F(RunScreenTest, TheToastShowsForThreeSecondsAndTheSameTextKeepsItsCount) {
  station->parentForm().show();
  run().DisplayForm();
  EXPECT_FALSE(screen().frameToast->isVisible());
  screen().ShowToast("Bar loaded");
  EXPECT_TRUE(screen().frameToast->isVisible());
  clock.advance(2000);
  screen().ShowToast("Bar loaded");  // the count goes on
  clock.advance(1000);
  EXPECT_TRUE(screen().frameToast->isVisible());
  clock.advance(10);
  EXPECT_FALSE(screen().frameToast->isVisible());
  EXPECT_EQ(screen().lblToast->text().toStdString(), "");
  EXPECT_FALSE(screen().tmrToast.enabled());
  // Another text starts the count afresh.
  screen().ShowToast("One");
  clock.advance(2000);
  screen().ShowToast("Two");
  clock.advance(2000);
  EXPECT_TRUE(screen().frameToast->isVisible());
  EXPECT_EQ(screen().lblToast->text().toStdString(), "Two");
}

TEST_F(RunScreenTest, Screenshot) {
  station->parentForm().show();
  run().DisplayForm();
  open(kWood);
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
  run().FillTheGrid3(4);
  // The frame as start-up places it: the screen fills it less the usual margins.
  screen().placeInFrame(ui::pxToTwips(station->parentForm().width()),
                     ui::pxToTwips(station->parentForm().height()) - 300);
  QApplication::processEvents();
  std::cout << test::screenshot(&station->parentForm(), "cutlist_run_wood.png") << "\n";
}

// "Defect Board" opens the defecting screen with the grouping's summary: its defining fields,
// and the shortest and longest part left; with no grouping left to cut it only queues its text.
TEST_F(RunScreenTest, DefectBoardOpensTheDefectingScreenWhilePartsAreLeft) {
  run().DisplayForm();
  open("c:\\cutlists\\WoodExampleList.TDB");
  ASSERT_TRUE(run().state().ListIsOpen) << redText();
  test::click(&screen(), "cmdStartScanning");
  ASSERT_TRUE(shown(screen::frmDefecting));
  auto* summary =
      station->screens().at(screen::frmDefecting).findChild<ui::Grid*>("fgPartsSummary");
  ASSERT_NE(summary, nullptr);
  const int cols = summary->Cols();
  EXPECT_EQ(summary->TextMatrix(0, cols - 2).toStdString(), "SHORT");
  double shortest = 0, longest = 0;
  run().GetShortAndLong(shortest, longest);
  EXPECT_GT(longest, 0);
  EXPECT_LE(shortest, longest);
  EXPECT_EQ(summary->TextMatrix(1, cols - 2).toStdString(), vb::CStr(vb::Round(shortest, 3)));
  EXPECT_EQ(summary->TextMatrix(1, cols - 1).toStdString(), vb::CStr(vb::Round(longest, 3)));
  const auto& layout = run().layout();
  const auto grouping = run().groupings().GetPartGrouping(run().CurrentPartGroupingNum());
  ASSERT_GT(layout.GetNumSortItems(), 0);
  for (long i = 1; i <= layout.GetNumSortItems(); ++i) {
    const int c = static_cast<int>(layout.GetSortItemGridCol(i));
    EXPECT_EQ(summary->TextMatrix(1, c).toStdString(), grouping->SortItemValue(i)) << i;
    EXPECT_FALSE(summary->ColHidden(c)) << i;
  }
  EXPECT_FALSE(summary->ColHidden(static_cast<int>(layout.GetQuantityGridCol())));

  // Every quantity set to 0: nothing is left to cut.
  run().SetAllRemQty(0);
  test::click(&screen(), "cmdStartScanning");
  EXPECT_EQ(station->notices().queueWindow().Label1->text().toStdString(),
            "THERE ARE NO PARTS LEFT FOR THE CURRENT PART GROUPING.");
}

}  // namespace
}  // namespace tsst::cutlist_run
