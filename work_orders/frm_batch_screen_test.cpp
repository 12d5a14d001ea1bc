// The batch screen, its stock-length keypad and the part entry screen in a whole station: part
// files in a temporary root, keys pressed on the screens, the batch handed to the pusher run and
// its reports, and the move to the low limit as the drive simulator on a pseudo-terminal gets it.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "config/messages.h"
#include "labels/label_printer.h"
#include "platform/fs/paths.h"
#include "platform/printing/qt_printer.h"
#include "platform/registry/registry.h"
#include "shell/frm_entry.h"
#include "shell/frm_main_load_entry.h"
#include "tests/support/work_order_station_fixture.h"
#include "work_orders/frm_batch_load.h"
#include "work_orders/frm_batch_screen.h"
#include "work_orders/frm_part_entry.h"
#include "work_orders/frm_work_order_load_entry.h"

namespace tsst::test {
namespace {

using work_orders::frmBatchLoad;
using work_orders::frmBatchScreen;
using work_orders::frmPartEntry;

class BatchScreenTest : public WorkOrderStationTest {
 protected:
  void SetUp() override {
    WorkOrderStationTest::SetUp();
    settings().setMetricUnits("0");
    settings().setBatchScreenPassword("");
    std::filesystem::create_directories(folder());
  }
  std::filesystem::path folder() { return home() / "C" / "Batch Parts"; }
  frmBatchScreen& bs() { return *station->screens().get<frmBatchScreen>(screen::frmBatchScreen); }
  frmPartEntry& pe() { return *station->screens().get<frmPartEntry>(screen::frmPartEntry); }
  frmBatchLoad& pad() { return *station->screens().get<frmBatchLoad>(screen::frmBatchLoad); }
  frmEntry& entry() { return *station->screens().get<frmEntry>(screen::frmEntry); }
  std::string cap(ui::Screen& s, const char* name) { return ui::caption(s.control(name)).toStdString(); }
  std::string box(ui::Screen& s, const char* name) {
    return s.control<QLineEdit>(name)->text().toStdString();
  }
  QListWidget* list() { return bs().control<QListWidget>("WorkFilesListBox"); }
  std::string app() { return services().folders.RegistryAppName(); }
  std::string stored(const char* key) { return GetSetting(app(), "Settings", key, "(none)"); }
  void part(const std::string& name, const std::string& text) { writeText(folder() / name, text); }
  // Touches line row of the list as the operator does (the release shows the part).
  void pick(int row) {
    QListWidget* l = list();
    const QRect r = l->visualItemRect(l->item(row));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
  }
  // Keys of the entry dialog once it shows: digits, then ENTER ("" cancels).
  void whenEntryOpens(const std::string& typed, bool check = false) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, typed, check] {
          frmEntry& e = entry();
          if (typed.empty()) return e.cmdCancel_Click();
          if (check) e.Check1->setChecked(true);
          for (char c : typed)
            click(&e, c == '.' ? QString("cmdDecimal") : ui::arrayName("cmdNumber", c - '0'));
          e.cmdEnter_Click();
        },
        Qt::QueuedConnection);
  }
  // Types on the part entry keyboard: letters and digits by their keys, '\t' TAB, '^' SHIFT,
  // '#' CAPS, '<' BACKSPACE.
  void type(const std::string& keys) {
    static const std::map<char, const char*> named = {
        {'1', "Command39"}, {'2', "Command40"}, {'3', "Command41"}, {'4', "Command42"},
        {'5', "Command43"}, {'6', "Command44"}, {'7', "Command45"}, {'8', "Command46"},
        {'9', "Command47"}, {'0', "Command48"}, {'-', "Command9"},  {'<', "Command26"},
        {'\t', "Command12"}, {'q', "Command51"}, {'w', "Command2"}, {'e', "Command3"},
        {'r', "Command4"},  {'t', "Command5"},  {'y', "Command6"},  {'u', "Command7"},
        {'i', "Command8"},  {'o', "Command1"},  {'p', "Command10"}, {'#', "Command14"},
        {'a', "Command15"}, {'s', "Command16"}, {'d', "Command17"}, {'f', "Command18"},
        {'g', "Command19"}, {'h', "Command20"}, {'j', "Command21"}, {'k', "Command22"},
        {'l', "Command23"}, {'^', "Command27"}, {'z', "Command28"}, {'x', "Command29"},
        {'c', "Command30"}, {'v', "Command31"}, {'b', "Command32"}, {'n', "Command33"},
        {'m', "Command34"}, {'.', "Command36"}, {' ', "Command38"}};
    for (char c : keys) click(&pe(), named.at(c));
  }
  Texts noted(const std::string& prefix) {
    Texts out;
    for (const std::string& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
  // The queued message on show, then those waiting behind it.
  Texts queued() {
    Notices& n = station->notices();
    Texts out;
    if (n.queueWindow().Visible()) out.push_back(n.queueWindow().Label1->text().toStdString());
    out.insert(out.end(), n.MessageQueue().begin(), n.MessageQueue().end());
    return out;
  }
  void clearMessages() {
    Notices& n = station->notices();
    n.InitMessageQueue();
    n.queueWindow().Hide();
    n.SetMessageShowing(false);
  }
};

TEST_F(BatchScreenTest, PartsCreatedEditedAndDeletedOnTheEntryKeyboard) {
  part("Z-9.txt", "[DETAILS]\r\nCutLength=7\r\n");
  bs().Display();
  click(&bs(), "cmdNew");
  ASSERT_TRUE(pe().Visible());
  click(&pe(), "cmdSave");
  EXPECT_EQ(cap(pe(), "lblErr"), "Must have a Part Number.");
  type("#p-100#\t");
  click(&pe(), "cmdSave");
  EXPECT_EQ(cap(pe(), "lblErr"), "Cut Length must be a valid number.");
  type("24.5\t");
  EXPECT_EQ(cap(pe(), "lblErr"), "");
  click(&pe(), "cmdSave");
  EXPECT_EQ(cap(pe(), "lblErr"), "Must have a Material Type.");
  type("^oak<<^a^k");  // SHIFT is one letter; BACKSPACE removes at the end
  type("\t\t");
  EXPECT_EQ(pe().Keys().ActiveField, 1);
  click(&pe(), "cmdSave");
  ASSERT_FALSE(pe().Visible());
  EXPECT_EQ(readText(folder() / "P-100.txt"), "[DETAILS]\r\nCutLength=24.5\r\nMillLengthPartNo=OAK\r\n");
  ASSERT_EQ(list()->count(), 2);
  EXPECT_EQ(list()->item(0)->text(), "P-100.txt");

  // Edit: the boxes get the captions; a number in another case saves into the same file.
  pick(0);
  EXPECT_EQ(cap(bs(), "lblPartNo"), "P-100");
  EXPECT_EQ(cap(bs(), "lblCutLength"), "24.5");
  click(&bs(), "cmdEdit");
  EXPECT_EQ(box(pe(), "txtMillLength"), "OAK");
  pe().control<QLineEdit>("txtPartNumber")->setText("p-100");
  type("\t<<<<12");
  click(&pe(), "cmdSave");
  EXPECT_EQ(cap(bs(), "lblPartNo"), "");  // no part shows after a save
  EXPECT_FALSE(std::filesystem::exists(folder() / "p-100.txt"));
  EXPECT_NE(readText(folder() / "P-100.txt").find("CutLength=12\r\n"), std::string::npos);

  // A refused name and a failed write keep the screen open with the reason.
  click(&bs(), "cmdNew");
  type("a#\t\t");  // CAPS on: the letter captions show it
  EXPECT_EQ(cap(pe(), "Command15"), "A");
  pe().control<QLineEdit>("txtPartNumber")->setText("../up");
  pe().control<QLineEdit>("txtCutLength")->setText("3");
  pe().control<QLineEdit>("txtMillLength")->setText("ASH");
  click(&pe(), "cmdSave");
  EXPECT_NE(cap(pe(), "lblErr").find("cannot hold"), std::string::npos);
  pe().control<QLineEdit>("txtPartNumber")->setText("W-1");
  fs::failForTests(fs::Op::Open, folder() / "W-1.txt");
  click(&pe(), "cmdSave");
  EXPECT_NE(cap(pe(), "lblErr").find("could not be saved"), std::string::npos);
  EXPECT_TRUE(pe().Visible());
  EXPECT_FALSE(std::filesystem::exists(folder() / "W-1.txt"));
  fs::clearFaultsForTests();
  click(&pe(), "cmdCancel");

  // Delete: nothing selected asks nothing; No keeps the file; a failed delete is reported.
  list()->setCurrentRow(-1);
  click(&bs(), "cmdDelete");
  EXPECT_TRUE(boxes.shown().empty());
  pick(1);
  boxes.answer(MsgResult::No);
  click(&bs(), "cmdDelete");
  EXPECT_TRUE(std::filesystem::exists(folder() / "Z-9.txt"));
  fs::failForTests(fs::Op::Remove, folder() / "Z-9.txt");
  boxes.answer(MsgResult::Yes);
  click(&bs(), "cmdDelete");
  EXPECT_NE(redBox().find("could not be deleted"), std::string::npos);
  fs::clearFaultsForTests();
  pick(1);
  boxes.answer(MsgResult::Yes);
  click(&bs(), "cmdDelete");
  EXPECT_EQ(boxes.shown().back().text, "Are you sure you want to delete this part?");
  EXPECT_FALSE(std::filesystem::exists(folder() / "Z-9.txt"));
  EXPECT_EQ(list()->count(), 1);
}

TEST_F(BatchScreenTest, PasswordPaths) {
  struct Case {
    const char* stored;
    const char* typed;  // nullptr: no prompt expected; "" cancels
    bool opens;
  };
  const Case cases[] = {{"", nullptr, true},    {"none", nullptr, true}, {"123", "123", true},
                        {"123", "00123", true}, {"123", "124", false},   {"123", "", false}};
  for (const Case& c : cases) {
    settings().setBatchScreenPassword(c.stored);
    pe().Hide();
    clock.advance(1100);  // the last toast has gone
    bs().Display();
    if (c.typed) whenEntryOpens(c.typed);
    click(&bs(), "cmdNew");
    QCoreApplication::processEvents();
    EXPECT_EQ(pe().Visible(), c.opens) << c.stored << " " << (c.typed ? c.typed : "-");
    EXPECT_EQ(station->notices().toast().Visible(), !c.opens) << c.stored;
    if (!c.opens) {
      EXPECT_EQ(station->notices().toast().Label1->text(), "Incorrect Password");
    }
  }
}

TEST_F(BatchScreenTest, RunsChainUntilTheQuantityIsMet) {
  part("A.txt", "[DETAILS]\r\nCutLength=10\r\nMillLengthPartNo=OAK\r\n");
  bs().Display();
  click(&bs(), "cmdUseLast");  // no part shown
  EXPECT_EQ(queued(), Texts{"Must select a valid part length > 0"});
  clearMessages();
  pick(0);
  bs().control<QCheckBox>("chkAutoUseLast")->setChecked(true);
  whenEntryOpens("10");
  click(&bs(), "cmdDesiredQty");
  EXPECT_EQ(cap(bs(), "lblQty"), "10");
  calls.clear();
  click(&bs(), "cmdUseLast");
  EXPECT_EQ(noted("AddBarPart"), (Texts{"AddBarPart:0:10", "AddBarPart:1:10"}));
  EXPECT_EQ(noted("RunPusherBoard"), Texts{"RunPusherBoard:96"});
  EXPECT_EQ(noted("frmPusherBoardRun.PressLoadOut").size(), 1u);
  EXPECT_EQ(station->runs().runSource(), RunSource::Batch);
  EXPECT_EQ(stored("AutoUseLast"), "1");
  // The pusher run counts one cut of every stacked piece and shows the counts.
  apis().workOrders->BatchPartCut();
  EXPECT_EQ(cap(bs(), "lblCompleted"), "5");
  const auto info = apis().workOrders->BatchInfo();
  EXPECT_EQ(info.partNo, "A");
  EXPECT_EQ(info.completed, "5");
  EXPECT_EQ(apis().workOrders->BatchTrimCut(), "0.500");
  calls.clear();
  apis().workOrders->CheckIfReachedQty();
  clock.advance(90);
  EXPECT_TRUE(noted("AddBarPart").empty());
  clock.advance(10);  // 100 ms after the run's end: the next board, one cut left
  EXPECT_EQ(noted("AddBarPart"), Texts{"AddBarPart:0:10"});
  apis().workOrders->BatchPartCut();
  calls.clear();
  apis().workOrders->CheckIfReachedQty();
  clock.advance(500);
  EXPECT_TRUE(noted("AddBarPart").empty());
  EXPECT_EQ(queued().back(), "The desired quantity has been met.");

  // No desired quantity: 96 / (10 x 0.7) gives 14 cuts; a cut too long for the stock lists none.
  whenEntryOpens("0", true);
  click(&bs(), "cmdDesiredQty");
  EXPECT_EQ(cap(bs(), "lblCompleted"), "0");
  EXPECT_EQ(stored("SetToZero"), "1");
  calls.clear();
  click(&bs(), "cmdUseLast");
  EXPECT_EQ(noted("AddBarPart").size(), 14u);
  // The pusher run's end: a cancelled run starts no next board, a finished one does 100 ms on.
  calls.clear();
  apis().pusher->EndPusherRun(true);
  clock.advance(500);
  EXPECT_TRUE(noted("AddBarPart").empty());
  click(&bs(), "cmdUseLast");
  calls.clear();
  apis().pusher->EndPusherRun(false);
  EXPECT_TRUE(noted("AddBarPart").empty());
  clock.advance(100);
  EXPECT_EQ(noted("AddBarPart").size(), 14u);
  part("A.txt", "[DETAILS]\r\nCutLength=300\r\n");
  pick(0);
  calls.clear();
  clearMessages();
  click(&bs(), "cmdUseLast");
  EXPECT_TRUE(noted("AddBarPart").empty());
  EXPECT_EQ(queued(), Texts{"No Parts Could Be Found That Fit The Clear Span(s)."});
}

TEST_F(BatchScreenTest, LineUpAndDownStepAndRepeatWhileHeld) {
  for (const char* n : {"a.txt", "b.txt", "c.txt", "d.txt", "e.TXT", "f.doc"}) part(n, "[DETAILS]\r\n");
  bs().Display();
  ASSERT_EQ(list()->count(), 5);
  click(&bs(), "cmdPageUp");  // nothing selected
  EXPECT_EQ(list()->currentRow(), -1);
  QPushButton* down = bs().control<QPushButton>("cmdPageDown");
  QTest::mousePress(down, Qt::LeftButton);
  clock.advance(690);
  EXPECT_EQ(list()->currentRow(), -1);
  clock.advance(10);  // 700 ms
  EXPECT_EQ(list()->currentRow(), 0);
  EXPECT_EQ(cap(bs(), "lblPartNo"), "a");
  clock.advance(200);  // 900 ms
  EXPECT_EQ(list()->currentRow(), 1);
  clock.advance(100);
  QTest::mouseRelease(down, Qt::LeftButton);  // and once more on release
  EXPECT_EQ(list()->currentRow(), 2);
  clock.advance(1000);
  EXPECT_EQ(list()->currentRow(), 2);
  click(&bs(), "cmdPageDown");
  click(&bs(), "cmdPageDown");
  click(&bs(), "cmdPageDown");  // the last line: nothing
  EXPECT_EQ(cap(bs(), "lblPartNo"), "e");
  click(&bs(), "cmdPageUp");
  EXPECT_EQ(cap(bs(), "lblPartNo"), "d");
}

TEST_F(BatchScreenTest, TrimsStockPiecesAndTheKeypadInBothUnits) {
  bs().Display();
  EXPECT_EQ(cap(bs(), "lblTrimCut"), "0.500");
  EXPECT_EQ(cap(bs(), "cmdUseLast"), "USE LENGTH && LOAD (96.000\")");
  whenEntryOpens("0.25");
  click(&bs(), "cmdBatchTrim");
  EXPECT_EQ(cap(bs(), "lblTrimCut"), "0.25");
  EXPECT_EQ(stored("Trim"), "0.25");
  whenEntryOpens("");
  click(&bs(), "cmdEndBatchTrim");  // cancelled: nothing
  EXPECT_EQ(stored("EndTrim"), "(none)");
  click(&bs(), "cmdStackMinus");
  EXPECT_EQ(cap(bs(), "lblNumLoaded"), "4");
  for (int i = 0; i < 4; ++i) click(&bs(), "cmdStackMinus");
  EXPECT_EQ(cap(bs(), "lblNumLoaded"), "1");
  EXPECT_EQ(stored("NumLoaded"), "1");
  bs().Display();
  EXPECT_EQ(cap(bs(), "lblTrimCut"), "0.250");

  // The keypad: the first key replaces the shown length; GO stores inches and loads.
  click(&bs(), "cmdNewLength");
  ASSERT_TRUE(pad().Visible());
  EXPECT_EQ(box(pad(), "txtStockLen"), "96.000");
  for (int d : {1, 2, 0}) click(&pad(), ui::arrayName("cmdNumber", d));
  EXPECT_EQ(box(pad(), "txtStockLen"), "120");
  clearMessages();
  click(&pad(), "cmdGo");
  EXPECT_FALSE(pad().Visible());
  EXPECT_EQ(stored("StockLen"), "120");
  EXPECT_EQ(cap(bs(), "cmdUseLast"), "USE LAST STOCK LENGTH (120.000\")");
  EXPECT_EQ(queued(), Texts{"Must select a valid part length > 0"});  // no part shown yet

  // Millimetres: shown and typed in mm, stored in inches.
  services().units.useForTests(S / 25.4, S);
  settings().setMetricUnits("1");
  SaveSetting(app(), "Settings", "StockLen", "96");
  bs().Display();
  EXPECT_EQ(cap(bs(), "lblTrimCut"), "6.35");
  EXPECT_EQ(cap(bs(), "cmdUseLast"), "USE LENGTH && LOAD (2438.40mm)");
  whenEntryOpens("12.7");
  click(&bs(), "cmdEndBatchTrim");
  EXPECT_EQ(stored("EndTrim"), "0.5");
  click(&bs(), "cmdNewLength");
  EXPECT_EQ(box(pad(), "txtStockLen"), "2438.40");
  click(&pad(), "cmdBackSpace");
  EXPECT_EQ(box(pad(), "txtStockLen"), "");
  for (int d : {2, 4, 3, 8}) click(&pad(), ui::arrayName("cmdNumber", d));
  click(&pad(), "cmdDecimal");
  click(&pad(), ui::arrayName("cmdNumber", 4));
  click(&pad(), "cmdGo");
  EXPECT_EQ(stored("StockLen"), "96");
  EXPECT_EQ(cap(bs(), "cmdUseLast"), "USE LAST STOCK LENGTH (2438.40mm)");
  state().WorkOrderLoadPending = true;
  click(&bs(), "cmdNewLength");
  click(&pad(), "cmdCancel");
  EXPECT_FALSE(state().WorkOrderLoadPending);
  EXPECT_EQ(stored("StockLen"), "96");
}

// The stock length and trim typed on either LOAD keypad are the ones the batch screen shows and
// loads, and the other way round, in millimetres as in inches.
TEST_F(BatchScreenTest, LengthsTypedOnALoadKeypadAreTheBatchScreensInEitherUnit) {
  recordDrive();
  part("A.txt", "[DETAILS]\r\nCutLength=10\r\n");
  ui::Screen& workOrderPad =
      *station->screens().get<work_orders::frmWorkOrderLoadEntry>(screen::frmWorkOrderLoadEntry);
  ui::Screen& mainPad = *station->screens().get<frmMainLoadEntry>(screen::frmMainLoadEntry);
  auto useUnits = [&](bool mm) {
    services().units.useForTests(mm ? S / 25.4 : S, S);
    settings().setMetricUnits(mm ? "1" : "0");
  };
  // Touches the box, then types on the keypad's keys.
  auto type = [&](ui::Screen& pad, const char* box, const std::string& keys) {
    QTest::mouseClick(pad.control<QLineEdit>(box), Qt::LeftButton);
    for (char c : keys)
      click(&pad, c == '.' ? QString("cmdDecimal") : ui::arrayName("cmdNumber", c - '0'));
  };
  struct Case {
    ui::Screen* pad;
    bool mm;
    const char *stock, *trim;
    const char *useLength, *trimShown, *board;
  } cases[] = {
      {&workOrderPad, true, "2438.4", "6.35", "USE LENGTH && LOAD (2438.40mm)", "6.35",
       "RunPusherBoard:2438.4"},
      {&workOrderPad, false, "96", "0.5", "USE LENGTH && LOAD (96.000\")", "0.500",
       "RunPusherBoard:96"},
      {&mainPad, true, "3048", "12.7", "USE LENGTH && LOAD (3048.00mm)", "12.70",
       "RunPusherBoard:3048"},
      {&mainPad, false, "120", "1", "USE LENGTH && LOAD (120.000\")", "1.000",
       "RunPusherBoard:120"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pad->objectName().toStdString() + (c.mm ? " mm" : " inch"));
    useUnits(c.mm);
    c.pad->Display();
    type(*c.pad, "txtStockLen", c.stock);
    type(*c.pad, "txtTrim", c.trim);
    click(c.pad, "cmdGo");
    bs().Display();
    EXPECT_EQ(cap(bs(), "cmdUseLast"), c.useLength);
    EXPECT_EQ(cap(bs(), "lblTrimCut"), c.trimShown);
    pick(0);
    calls.clear();
    click(&bs(), "cmdUseLast");
    EXPECT_EQ(noted("RunPusherBoard"), Texts{c.board});
    // Shown again in the other unit, the same lengths.
    useUnits(!c.mm);
    c.pad->Display();
    const bool mm = !c.mm;
    const double perInch = mm ? 25.4 : 1 / 25.4;
    EXPECT_EQ(box(*c.pad, "txtStockLen"), vb::CStr(vb::Round(vb::Val(c.stock) * perInch, 6)));
    EXPECT_EQ(box(*c.pad, "txtTrim"), vb::CStr(vb::Round(vb::Val(c.trim) * perInch, 6)));
    c.pad->Hide();
  }

  // The batch screen's lengths on the keypads: the stock length of its keypad and its lead trim,
  // both entered in millimetres.
  useUnits(true);
  bs().Display();
  whenEntryOpens("12.7");
  click(&bs(), "cmdBatchTrim");
  click(&bs(), "cmdNewLength");
  click(&pad(), "cmdBackSpace");
  for (char c : std::string("2438.4"))
    click(&pad(), c == '.' ? QString("cmdDecimal") : ui::arrayName("cmdNumber", c - '0'));
  clearMessages();
  click(&pad(), "cmdGo");
  for (ui::Screen* p : {&workOrderPad, &mainPad}) {
    p->Display();
    EXPECT_EQ(box(*p, "txtStockLen"), "2438.4");
    EXPECT_EQ(box(*p, "txtTrim"), "12.7");
    p->Hide();
  }

  // A length an older station's keypad left (no unit mark) is offered as it was typed.
  SaveSetting(app(), "Settings", "StockLen", "1000");
  SaveSetting(app(), "Settings", "StockLenUnit", "");
  workOrderPad.Display();
  EXPECT_EQ(box(workOrderPad, "txtStockLen"), "1000");
}

TEST_F(BatchScreenTest, MissingFolderExitAndPrintDimension) {
  std::filesystem::remove_all(folder());
  bs().Display();
  ASSERT_FALSE(boxes.shown().empty());
  EXPECT_EQ(boxes.shown().back().text, "Please create a folder named 'Batch Parts' on the C: Drive.");
  EXPECT_FALSE(bs().Visible());
  std::filesystem::create_directories(folder());
  part("P.txt", "[DETAILS]\r\nCutLength=24.5\r\n");
  station->runs().setRunSource(RunSource::Batch);
  bs().Display();
  pick(0);
  const auto pdf = home() / "batch-dimension.pdf";
  printing::QtPrinter paper(pdf.string());
  LabelPrinter labels(services(), [](long) { return std::string(); }, [](const std::string&) {},
                      LabelPrinter::Calls{apis().cutListRun, apis().autoPusher, apis().inkJet,
                                          station->runs()}, paper);
  labels.GetPrintLabelInfo();
  labels.SetPrinterState(1);
  apis().printing.wire(labels);
  bs().control("cmdPrint")->setEnabled(true);
  click(&bs(), "cmdPrint");
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(readText(pdf).substr(0, 5), "%PDF-");
  bs().control<QCheckBox>("chkAutoUseLast")->setChecked(false);
  click(&bs(), "cmdMainScreen");
  EXPECT_EQ(station->runs().runSource(), RunSource::CutList);
  EXPECT_EQ(stored("AutoUseLast"), "0");
  EXPECT_FALSE(bs().Visible());
}

TEST_F(BatchScreenTest, MoveToLowLimitReachesTheDrive) {
  driveOnPty();
  bs().Display();
  run(200);
  const size_t before = sim->receivedLines().size();
  click(&bs(), "cmdPushout");
  ASSERT_TRUE(runUntil([&] { return sim->receivedLines().size() > before; }));
  Texts sent(sim->receivedLines().begin() + static_cast<long>(before), sim->receivedLines().end());
  EXPECT_FALSE(sent.empty());
}

// The batch screen, its part entry and its LOAD keypad show each caption whole, in both
// languages.
TEST_F(BatchScreenTest, CaptionsFitInBothLanguages) {
  part("P-100.txt", "[DETAILS]\r\nCutLength=24.5\r\nMillLengthPartNo=OAK\r\n");
  for (bool english : {true, false}) {
    english ? station->SetEnglish() : station->SetSpanish();
    const std::string tag = english ? "-en" : "-es";
    auto fits = [&](const std::string& shot) {
      ExpectCaptionsFit(&station->parentForm(), "tsst-batch-" + shot + tag + ".png");
    };
    bs().Display();
    pick(0);
    fits("screen");
    click(&bs(), "cmdEdit");
    fits("part-entry");
    click(&pe(), "cmdCancel");
    click(&bs(), "cmdNewLength");
    fits("load");
    click(&pad(), "cmdCancel");
  }
}

}  // namespace
}  // namespace tsst::test
