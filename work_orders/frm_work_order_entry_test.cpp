// The work-order entry screen and the work-order LOAD keypad in a whole station: lists typed on
// the keys and saved into a temporary root, and the load move as the drive's command set and the
// drive simulator on a pseudo-terminal receive it.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "tests/support/work_order_station_fixture.h"
#include "work_orders/frm_new_work_order.h"
#include "work_orders/frm_work_order_load_entry.h"
#include "work_orders/work_order_entry.h"

namespace tsst::test {
namespace {

using work_orders::frmNewWorkOrder;
using work_orders::frmWorkOrderLoadEntry;
using work_orders::kMaxEntries;

class WorkOrderEntryTest : public WorkOrderStationTest {
 protected:
  void SetUp() override {
    WorkOrderStationTest::SetUp();
    settings().setMetricUnits("0");
    settings().setHiLimit(0, 120);
    settings().setLoadPositionOffsetInches(5);
  }
  frmNewWorkOrder& entry() { return *station->screens().get<frmNewWorkOrder>(screen::frmNewWorkOrder); }
  frmWorkOrderLoadEntry& pad() {
    return *station->screens().get<frmWorkOrderLoadEntry>(screen::frmWorkOrderLoadEntry);
  }
  QListWidget* list() { return entry().control<QListWidget>("List1"); }
  Texts listed() {
    Texts out;
    for (int i = 0; i < list()->count(); ++i) out.push_back(list()->item(i)->text().toStdString());
    return out;
  }
  QString text(ui::Screen& s, const char* box) { return s.control<QLineEdit>(box)->text(); }
  // Presses the keys named by the characters ("0" to "9", "." and "<" for BackSpace).
  void keys(ui::Screen& s, const std::string& typed) {
    for (char c : typed) {
      if (c == '.') click(&s, "cmdDecimal");
      else if (c == '<') click(&s, "cmdBackSpace");
      else click(&s, ui::arrayName("cmdNumber", c - '0'));
    }
  }
  void enter() { QTest::keyClick(entry().control<QLineEdit>("txtTarget"), Qt::Key_Return); }
  void add(const std::string& length, const std::string& quantity) {
    keys(entry(), length);
    QTest::mouseClick(entry().control<QLineEdit>("txtQty"), Qt::LeftButton);
    keys(entry(), quantity);
    click(&entry(), "cmdAdd");
  }
  std::string app() { return services().folders.RegistryAppName(); }
};

// ---- The entry screen ----

TEST_F(WorkOrderEntryTest, EntriesByTheKeysAndByEnter) {
  entry().Display();
  EXPECT_EQ(entry().ActiveBox(), 0);
  click(&entry(), "cmdAdd");  // no length: nothing
  keys(entry(), "<");         // BackSpace on an empty box: nothing
  QTest::mouseClick(entry().control<QLineEdit>("txtQty"), Qt::LeftButton);
  EXPECT_EQ(entry().ActiveBox(), 1);
  keys(entry(), "7");
  click(&entry(), "cmdAdd");
  EXPECT_EQ(listed(), Texts{});
  EXPECT_EQ(text(entry(), "txtQty"), "7");  // the quantity box untouched
  QTest::mouseClick(entry().control<QLineEdit>("txtTarget"), Qt::LeftButton);
  keys(entry(), "12.5");
  entry().control<QLineEdit>("txtQty")->clear();
  enter();  // Enter presses ADD: an empty quantity is 1
  add("1..5", "0.4");
  add("30", "2.6");
  add("0", "3<4");
  EXPECT_EQ(listed(), (Texts{"12.500,1", "1.000,1", "30.000,3", "0.000,4"}));
  EXPECT_EQ(text(entry(), "txtTarget"), "");
  EXPECT_EQ(entry().ActiveBox(), 0);
  // Right after ADD nothing is selected: DELETE does nothing; a selected entry goes.
  click(&entry(), "cmdDelete");
  EXPECT_EQ(list()->count(), 4);
  list()->setCurrentRow(1);
  click(&entry(), "cmdDelete");
  EXPECT_EQ(listed(), (Texts{"12.500,1", "30.000,3", "0.000,4"}));
  // The millimetre display keeps two decimals.
  settings().setMetricUnits("1");
  add("12.5", "");
  EXPECT_EQ(listed().back(), "12.50,1");
  EXPECT_FALSE(entry().ListSaved());
}

TEST_F(WorkOrderEntryTest, SavedListReopensOnTheWorkOrderScreen) {
  wo().Display();
  click(&wo(), "cmdNew");
  ASSERT_TRUE(entry().Visible());
  EXPECT_FALSE(wo().Visible());
  add("123.123", "2");
  add("45.005", "3");
  add("0", "1");
  const auto file = home() / "C" / "Cutlists" / "New.csv";
  std::filesystem::create_directories(file.parent_path());
  files.choose(file.string());
  click(&entry(), "cmdSaveAs");
  ASSERT_EQ(files.saves().size(), 1u);
  EXPECT_EQ(files.saves()[0].filter, "Comma Seperated Files (*.CSV)|*.csv");
  EXPECT_EQ(files.saves()[0].title, "Save Work Order File");
  EXPECT_EQ(files.saves()[0].initialFolder, "C:\\Cutlists\\");
  EXPECT_EQ(readText(file),
            "Line, Length, Qty,,,,,,,\r\n1,123.123,2,,,,,,,\r\n2,45.005,3,,,,,,,\r\n3,0.000,1,,,,,,,\r\n");
  EXPECT_EQ(listed(), Texts{});
  EXPECT_TRUE(entry().ListSaved());
  EXPECT_EQ(GetSetting(app(), "Settings", "varpath"), "C:\\Cutlists\\");
  // EXIT asks nothing after a save and shows the work-order screen, which opens the file.
  click(&entry(), "cmdExit");
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_TRUE(wo().Visible());
  files.choose(file.string());
  click(&wo(), "cmdOpenWorkOrder");
  EXPECT_EQ(files.shown().back().initialFolder, "C:\\Cutlists\\");
  EXPECT_EQ(wo().list().WorkOrderLineCount(), 4);
  EXPECT_EQ(text(wo(), "Text1_1"), "123.123");
  EXPECT_EQ(text(wo(), "Text1_2"), "2 of 2");
  click(&wo(), "cmdNextLine");
  EXPECT_EQ(text(wo(), "Text1_1"), "45.005");
}

// ADD refuses in the red box what the work-order screen could not read back, keeping the list
// and both boxes as typed; the list saved then opens there whole, its largest quantity counted.
TEST_F(WorkOrderEntryTest, RefusesWhatTheWorkOrderScreenCouldNotOpen) {
  ui::Screen& red = station->screens().at(screen::frmMessage);
  entry().Display();
  add("10", "32767");
  for (const char* quantity : {"32768", "777777"}) {
    add("11", quantity);
    EXPECT_TRUE(red.Visible()) << quantity;
    EXPECT_EQ(redBox(), "The value entered for Quantity must be <= 32767, Please re-enter.");
    EXPECT_EQ(listed(), Texts{"10.000,32767"});
    EXPECT_EQ(text(entry(), "txtTarget"), "11");
    EXPECT_EQ(text(entry(), "txtQty"), quantity);
    click(&red, "cmdOK");
    entry().control<QLineEdit>("txtTarget")->clear();
    entry().control<QLineEdit>("txtQty")->clear();
    QTest::mouseClick(entry().control<QLineEdit>("txtTarget"), Qt::LeftButton);
  }
  // A full list takes no more entries.
  for (int i = 2; i < kMaxEntries; ++i) list()->addItem("1.000,1");
  add("2", "1");
  EXPECT_FALSE(red.Visible());
  add("3", "1");
  EXPECT_TRUE(red.Visible());
  EXPECT_EQ(redBox(), "A work order holds at most 5000 lines.");
  ASSERT_EQ(list()->count(), kMaxEntries);
  EXPECT_EQ(listed().back(), "2.000,1");

  const auto file = home() / "C" / "Cutlists" / "Large.csv";
  std::filesystem::create_directories(file.parent_path());
  files.choose(file.string());
  click(&entry(), "cmdSaveAs");
  click(&entry(), "cmdExit");
  ASSERT_TRUE(wo().Visible());
  files.choose(file.string());
  click(&wo(), "cmdOpenWorkOrder");
  EXPECT_EQ(wo().list().WorkOrderLineCount(), kMaxEntries + 1);
  EXPECT_EQ(text(wo(), "Text1_2"), "32767 of 32767");
}

TEST_F(WorkOrderEntryTest, SaveQuestionsCancelsAndFailures) {
  entry().Display();
  add("10", "1");
  // A cancelled dialog keeps the list; CLEAR answered Yes and then cancelled still empties it.
  click(&entry(), "cmdSaveAs");
  EXPECT_EQ(listed(), Texts{"10.000,1"});
  boxes.answer(MsgResult::Yes);
  click(&entry(), "cmdErase");
  EXPECT_EQ(boxes.texts().back(), "Save File before clearing list?");
  EXPECT_EQ(listed(), Texts{});
  // Answered No: the list goes unsaved.
  add("11", "1");
  boxes.answer(MsgResult::No);
  click(&entry(), "cmdErase");
  EXPECT_EQ(listed(), Texts{});

  // A failed write says why and keeps the list, also through CLEAR and EXIT, and leaves no file.
  const auto file = home() / "C" / "Cutlists" / "Fails.csv";
  std::filesystem::create_directories(file.parent_path());
  fs::failForTests(fs::Op::Write, file);
  add("12", "2");
  files.choose(file.string());
  click(&entry(), "cmdSaveAs");
  EXPECT_EQ(redBox().rfind("The work order could not be saved: ", 0), 0u) << redBox();
  EXPECT_EQ(listed(), Texts{"12.000,2"});
  EXPECT_FALSE(entry().ListSaved());
  boxes.answer(MsgResult::Yes);
  files.choose(file.string());
  click(&entry(), "cmdErase");
  EXPECT_EQ(listed(), Texts{"12.000,2"});
  boxes.answer(MsgResult::Yes);
  files.choose(file.string());
  click(&entry(), "cmdExit");
  EXPECT_EQ(boxes.texts().back(), "Save File before Exiting?");
  EXPECT_TRUE(entry().Visible());
  EXPECT_EQ(listed(), Texts{"12.000,2"});
  EXPECT_FALSE(std::filesystem::exists(file));
  fs::clearFaultsForTests();
  // EXIT answered No leaves; the next Display drops the unsaved list.
  boxes.answer(MsgResult::No);
  click(&entry(), "cmdExit");
  EXPECT_FALSE(entry().Visible());
  entry().Display();
  EXPECT_EQ(listed(), Texts{});
}

// A save onto a file delivered beside the program, anywhere else outside TSST_HOME, or through a
// link under C: left dangling towards a file outside, is refused, named as it was chosen: the file
// stays byte for byte, nothing is created outside and the list is kept.
TEST_F(WorkOrderEntryTest, ASaveBesideTheProgramIsRefused) {
  char tmpl[] = "/tmp/tsst-program-XXXXXX";
  const std::filesystem::path root = mkdtemp(tmpl), program = root / "tsst";
  writeText(program / "WoodExampleList.tdb", "delivered");
  fs::setProgramFolder(program);
  const auto dangling = fs::homeFolder() / "C" / "Cutlists" / "dangle.csv";
  std::filesystem::create_directories(dangling.parent_path());
  std::filesystem::create_symlink(root / "Dangling.csv", dangling);
  entry().Display();
  add("12", "2");
  const struct {
    std::filesystem::path target;
    std::string named;
  } cases[] = {{program / "WoodExampleList.tdb", (program / "WoodExampleList.tdb").string()},
               {root / "Outside.csv", (root / "Outside.csv").string()},
               {dangling, "C:\\Cutlists\\dangle.csv"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    files.choose(c.target.string());
    click(&entry(), "cmdSaveAs");
    EXPECT_EQ(redBox(), "The work order could not be saved: Path not found: " + c.named);
    EXPECT_EQ(listed(), Texts{"12.000,2"});
    EXPECT_FALSE(entry().ListSaved());
  }
  EXPECT_EQ(readText(program / "WoodExampleList.tdb"), "delivered");
  EXPECT_FALSE(std::filesystem::exists(root / "Outside.csv"));
  EXPECT_FALSE(std::filesystem::exists(root / "Dangling.csv"));
  EXPECT_TRUE(std::filesystem::is_symlink(dangling));
  fs::setProgramFolder(builtProgramFolder());
  std::filesystem::remove_all(root);
}

// A work order saved under the longest name a file can hold is written whole, with nothing left
// beside it, and the list is done with.
TEST_F(WorkOrderEntryTest, TheLongestNameAFileCanHoldIsSaved) {
  const auto folder = home() / "C" / "Cutlists";
  std::filesystem::create_directories(folder);
  const auto file = folder / (std::string(fs::longestFileName(folder) - 4, 'W') + ".csv");
  entry().Display();
  add("12", "2");
  files.choose(file.string());
  click(&entry(), "cmdSaveAs");
  EXPECT_FALSE(station->screens().at(screen::frmMessage).Visible()) << redBox();
  EXPECT_EQ(readText(file), "Line, Length, Qty,,,,,,,\r\n1,12.000,2,,,,,,,\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_TRUE(entry().ListSaved());
  EXPECT_EQ(listed(), Texts{});
}

// ---- The LOAD keypad ----

TEST_F(WorkOrderEntryTest, LoadKeypadBoxesKeysAndGo) {
  recordDrive();
  wo().Display();
  station->SetIncrementalMode();
  wo().Display();
  click(&wo(), "cmdLoad");
  ASSERT_TRUE(pad().Visible());
  EXPECT_EQ(text(pad(), "txtStockLen"), "96");
  EXPECT_EQ(text(pad(), "txtTrim"), "1");
  EXPECT_EQ(pad().control<QLineEdit>("txtStockLen")->selectedText(), "96");
  keys(pad(), "4");  // keys append even to a selected text
  EXPECT_EQ(text(pad(), "txtStockLen"), "964");
  keys(pad(), "<");
  // A touch empties a box and makes the keys type into it, every time.
  for (int i = 0; i < 2; ++i) {
    QTest::mouseClick(pad().control<QLineEdit>("txtTrim"), Qt::LeftButton);
    EXPECT_EQ(text(pad(), "txtTrim"), "");
    EXPECT_EQ(pad().ActiveBox(), 1);
    keys(pad(), "1");
  }
  state().WorkOrderComplete = true;
  click(&pad(), "cmdGo");
  EXPECT_EQ(sent(), Texts{cmd(11, 101 * S)});
  EXPECT_FALSE(pad().Visible());
  EXPECT_FALSE(state().WorkOrderComplete);
  EXPECT_TRUE(state().WorkOrderLoadPending);
  EXPECT_EQ(state().LoadStockLength, 96);
  EXPECT_EQ(state().LoadTrimLength, 1);
  EXPECT_EQ(ui::caption(wo().control("lblTrim")), "1");
  EXPECT_FALSE(wo().control("cmdGo")->isEnabled());
  EXPECT_EQ(GetSetting(app(), "Settings", "StockLen"), "96");
  EXPECT_EQ(GetSetting(app(), "Settings", "Trim"), "1");
  EXPECT_EQ(state().LastCommandValue, vb::Format(101 * S, "####.####"));

  // CANCEL disarms the trim cut only.
  click(&wo(), "cmdLoad");
  click(&pad(), "cmdCancel");
  EXPECT_FALSE(state().WorkOrderLoadPending);
  EXPECT_EQ(state().LoadStockLength, 96);
  EXPECT_FALSE(wo().control("cmdGo")->isEnabled());
  EXPECT_EQ(sent(), Texts{});

  // Capped at the high limit; an empty stock length sends the load offset alone; the trim is
  // shown in its shortest form.
  struct Case {
    const char* stock;
    const char* trim;
    double hiLimit, want;
    const char* trimShown;
  } cases[] = {{"96", "0.50", 100, 100, "0.5"}, {"95", "1", 100, 100, "1"}, {"", "12.25", 120, 5, "12.25"}};
  for (const Case& c : cases) {
    settings().setHiLimit(0, c.hiLimit);
    click(&wo(), "cmdLoad");
    pad().control<QLineEdit>("txtStockLen")->setText(c.stock);
    pad().control<QLineEdit>("txtTrim")->setText(c.trim);
    click(&pad(), "cmdGo");
    EXPECT_EQ(sent(), Texts{cmd(11, c.want * S)}) << c.stock;
    EXPECT_EQ(ui::caption(wo().control("lblTrim")), c.trimShown);
  }
}

// With the millimetre display the inch settings are converted: the load position is the same
// place on the fence as with the inch display.
TEST_F(WorkOrderEntryTest, MillimetreLoadPosition) {
  recordDrive();
  settings().setMetricUnits("1");
  services().units.useForTests(S / 25.4, S);
  station->SetIncrementalMode();
  wo().Display();
  click(&wo(), "cmdLoad");
  pad().control<QLineEdit>("txtStockLen")->setText("2438.4");
  click(&pad(), "cmdGo");
  EXPECT_EQ(sent(), Texts{cmd(11, 101 * S)});
  settings().setHiLimit(0, 48);
  click(&wo(), "cmdLoad");
  click(&pad(), "cmdGo");
  EXPECT_EQ(sent(), Texts{cmd(11, 48 * S)});
}

// LOAD, GO's trim cut and the steps after it on the simulator, with a correction table: the
// chain runs on the uncorrected targets, and RESEND right after the LOAD repeats the load move.
TEST_F(WorkOrderEntryTest, LoadThenTrimCutAndStepsOnTheSimulator) {
  const double err = loadCorrectionTable();
  driveOnPty();
  station->SetIncrementalMode();
  wo().Display();
  files.choose((home() / "C" / "Cutlists" / "Run.csv").string());
  writeText(home() / "C" / "Cutlists" / "Run.csv", "h\r\n1,10,2\r\n");
  click(&wo(), "cmdOpenWorkOrder");
  click(&wo(), "cmdLoad");
  pad().control<QLineEdit>("txtStockLen")->setText("100");
  click(&pad(), "cmdGo");
  run(200);
  EXPECT_EQ(driveLines(), Texts{line("A1", 105 * S + err)});
  // RESEND on the stall screen repeats the load move.
  sim->command("stall");
  ui::Screen& stall = station->screens().at(screen::frmStall);
  ASSERT_TRUE(runUntil([&] { return stall.Visible(); }));
  click(&stall, "Command2");
  run(200);
  EXPECT_EQ(driveLines(), (Texts{line("A1", 105 * S + err), "W1=0", line("A1", 105 * S + err)}));
  // "L1" frees GO; the trim cut, then one step of length and kerf without the saw.
  report("L1");
  ASSERT_TRUE(wo().control("cmdGo")->isEnabled());
  click(&wo(), "cmdGo");
  click(&wo(), "cmdGo");
  run(200);
  const Texts lines = driveLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], line("A6", 99 * S + err));
  EXPECT_EQ(lines[4], line("v1", 99 * S - 10.162 * S + err));
}

// The entry of a new order and the LOAD keypad over the work-order screen show each caption
// whole, in both languages.
TEST_F(WorkOrderEntryTest, CaptionsFitInBothLanguages) {
  for (bool english : {true, false}) {
    english ? station->SetEnglish() : station->SetSpanish();
    const std::string tag = english ? "-en" : "-es";
    entry().Display();
    add("123.123", "2");
    add("45.5", "3");
    keys(entry(), "12.7");
    ExpectCaptionsFit(&station->parentForm(), "tsst-work-order-entry" + tag + ".png");
    station->SetIncrementalMode();
    wo().Display();
    click(&wo(), "cmdLoad");
    ExpectCaptionsFit(&station->parentForm(), "tsst-work-order-load" + tag + ".png");
    click(&pad(), "cmdCancel");
    station->SetAbsoluteMode();
  }
}

}  // namespace
}  // namespace tsst::test
