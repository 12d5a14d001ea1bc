// The work-order screen in a whole station: work-order files from a temporary root opened
// through the scripted file dialog, the moves as the drive's command set receives them, and
// the automatic advance and RESEND against the drive simulator on a pseudo-terminal.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "labels/label_printer.h"
#include "platform/host/termination.h"
#include "platform/msgbox/msgbox.h"
#include "platform/printing/qt_printer.h"
#include "platform/printing/recording_printer.h"
#include "platform/registry/registry.h"
#include "platform/ui/controls.h"
#include "shell/frm_main.h"
#include "tests/support/work_order_station_fixture.h"

namespace tsst::test {
namespace {

using Calls = std::vector<std::string>;

class Offset : public OffsetsStandIn {
 public:
  double ActiveOffset() override { return offset; }
  double offset = 0;
};

class Printing : public PrintingStandIn {
 public:
  long CurrentPrinterState() override { return state; }
  bool LabelPrintingEnabled() override { return enabled; }
  long state = 1;
  bool enabled = true;
};

class WorkOrderScreenTest : public WorkOrderStationTest {
 protected:
  QString box(int k) { return wo().control<QLineEdit>(ui::arrayName("Text1", k))->text(); }
  QString caption(const char* control) { return ui::caption(wo().control(control)); }
  QCheckBox* check(const char* name) { return wo().control<QCheckBox>(name); }
  bool shown(const char* control) { return !wo().control(control)->isHidden(); }
  bool enabled(const char* control) { return wo().control(control)->isEnabled(); }

  // A work-order file under C:\Cutlists (its Linux path).
  std::string order(const std::string& name, const std::string& text) {
    const auto file = home() / "C" / "Cutlists" / name;
    writeText(file, text);
    return file.string();
  }
  void open(const std::string& path) {
    files.choose(path);
    click(&wo(), "cmdOpenWorkOrder");
  }
  // What the LOAD keypad leaves: the load move sent, its trim cut due.
  void loaded(double stock, double trim) {
    state().LoadStockLength = stock;
    state().LoadTrimLength = trim;
    state().WorkOrderLoadPending = true;
    state().NoteSent(11, vb::CStr(stock * S));
  }
  void incremental(bool on) {
    on ? station->SetIncrementalMode() : station->SetAbsoluteMode();
    wo().Display();
  }
  // The push/pull advance ticked (I/O option 2) over an absolute order of three lines, the
  // middle one an orientation marker; the drive's lines recorded.
  void openPushPullOrder() {
    recordDrive();
    settings().setIOOption(2);
    const std::string app = services().folders.RegistryAppName();
    SaveSetting(app, "Settings", "chkAuto", "1");
    SaveSetting(app, "Settings", "chkPushPull", "1");
    incremental(false);
    open(order("Push.csv", "h\r\n1,10,1\r\n2,0,1\r\n3,20,1\r\n"));
  }
};

// The roads that move the stop, at either speed of the drive (a fast one has reached the target
// before the send that asked for it returns): each must end the same.
class WorkOrderRoadTest : public WorkOrderScreenTest,
                          public ::testing::WithParamInterface<DriveSpeed> {
 protected:
  void SetUp() override {
    fastDrive = GetParam() == DriveSpeed::Fast;
    WorkOrderScreenTest::SetUp();
  }
  // The stop reached the target of the last line sent and the lamp says so.
  bool arrived() {
    return runUntil([&] {
      const auto lines = driveLines();
      return !lines.empty() && !sim->moving() && caption("lblLamp") == "ON Target";
    });
  }
};
TSST_AT_BOTH_DRIVE_SPEEDS(WorkOrderRoadTest);

// A cut with the saw waits for the machine-safe input until the saw has cycled; a plain move
// after it waits for nothing.
TEST_P(WorkOrderRoadTest, ASawCutThenAPlainMoveLeaveNoWaitBehind) {
  driveOnPty();
  incremental(true);
  open(order("Cut.csv", "h\r\n1,10,2\r\n"));
  loaded(96, 1);
  check("chkSaw")->setChecked(true);
  click(&wo(), "cmdGo");
  ASSERT_TRUE(arrived());
  run(300);
  EXPECT_FALSE(shown("lblSawCycled"));
  EXPECT_FALSE(state().ShowMachineSafeWait);
  check("chkSaw")->setChecked(false);
  click(&wo(), "cmdMoveToPosition");
  ASSERT_TRUE(runUntil([&] { return driveLines().size() == 2; }));
  ASSERT_TRUE(arrived());
  run(300);
  EXPECT_EQ(driveLines(), (Calls{line("A7", 95 * S), line("v1", 95 * S - 10.162 * S)}));
  EXPECT_FALSE(shown("lblSawCycled"));
  EXPECT_TRUE(enabled("cmdGo"));
  EXPECT_TRUE(enabled("cmdMoveToPosition"));
}

// The incremental road as the operator takes it: LOAD sends the stop to the load position, and
// the drive's word at the end of that move ("L1") frees GO; GO makes the trim cut, MOVE TO
// POSITION the first part's step.
TEST_P(WorkOrderRoadTest, LoadFreesGoForTheTrimCutThenMoveToPosition) {
  settings().setHiLimit(0, 120);
  settings().setLoadPositionOffsetInches(5);
  driveOnPty();
  incremental(true);
  open(order("Load.csv", "h\r\n1,10,2\r\n"));
  ui::Screen& pad = station->screens().at(screen::frmWorkOrderLoadEntry);
  click(&wo(), "cmdLoad");
  ASSERT_TRUE(pad.Visible());
  pad.control<QLineEdit>("txtStockLen")->setText("100");
  pad.control<QLineEdit>("txtTrim")->setText("1");
  click(&pad, "cmdGo");
  EXPECT_FALSE(pad.Visible());
  ASSERT_TRUE(runUntil([&] { return enabled("cmdGo"); })) << "GO stays disabled after the load";
  EXPECT_EQ(driveLines(), Calls{line("A1", 105 * S)});
  click(&wo(), "cmdGo");
  ASSERT_TRUE(runUntil([&] { return driveLines().size() == 2; }));
  ASSERT_TRUE(arrived());
  click(&wo(), "cmdMoveToPosition");
  ASSERT_TRUE(runUntil([&] { return driveLines().size() == 3; }));
  ASSERT_TRUE(arrived());
  run(300);
  EXPECT_EQ(driveLines(), (Calls{line("A1", 105 * S), line("A6", 99 * S), line("v1", 99 * S - 10.162 * S)}));
  EXPECT_FALSE(state().WorkOrderLoadPending);
  EXPECT_TRUE(enabled("cmdGo"));
  EXPECT_TRUE(enabled("cmdMoveToPosition"));
  EXPECT_NEAR(sim->position(), 99 * S - 10.162 * S, 1);
}

// ---- The file ----

TEST_F(WorkOrderScreenTest, OpensWorkOrderFilesAndKeepsTheFolder) {
  wo().Display();
  EXPECT_EQ(caption("txtPath"), "None Selected.");
  EXPECT_EQ(caption("Label2_3"), "User 1:");
  const std::string odd = order("Odd.csv",
                                "Line,Length,Qty, Colour, Grade\r\n"
                                "A,\"36.25\",2.5,red\r\n"
                                "\r\n"
                                "B,\"36.25,3.5\r\n"
                                "C,1,1,u1,u2,u3,u4,u5,u6,u7,u8\r\n");
  open(odd);
  ASSERT_EQ(files.shown().size(), 1u);
  EXPECT_EQ(files.shown()[0].filter, "TalaStop Files|*.csv");
  EXPECT_EQ(files.shown()[0].initialFolder, "C:\\Cutlists\\");
  EXPECT_EQ(GetSetting(services().folders.RegistryAppName(), "Settings", "varpath"), "C:\\Cutlists\\");
  // The host path the dialog handed back, shown in the station's form.
  EXPECT_EQ(caption("txtPath").toStdString(), "C:\\Cutlists\\Odd.csv");
  EXPECT_EQ(caption("Label2_3"), " Colour");
  EXPECT_EQ(caption("Label2_4"), " Grade");
  EXPECT_EQ(caption("Label2_5"), "");
  EXPECT_EQ(wo().list().WorkOrderLineCount(), 5);
  EXPECT_EQ(box(0), "A");
  EXPECT_EQ(box(1), "36.25");
  EXPECT_EQ(box(2), "2 of 2");
  EXPECT_EQ(box(3), "red");
  click(&wo(), "cmdNextLine");  // the blank line
  EXPECT_EQ(box(1), "0");
  EXPECT_EQ(box(2), "0 of 0");
  click(&wo(), "cmdNextLine");
  EXPECT_EQ(box(1), "36.2");
  EXPECT_EQ(box(2), "4 of 4");
  click(&wo(), "cmdNextLine");
  EXPECT_EQ(box(8), "u6");
  EXPECT_EQ(box(9), "");  // eleven fields: no seventh user field

  // The next open starts in the folder kept; a file in a folder of its own moves it.
  const std::string other = order("Jobs/Two.csv", "Line, Length, Qty,,,,,,,\r\n1,12.500,3,,,,,,,\r\n");
  open(other);
  EXPECT_EQ(files.shown()[1].initialFolder, "C:\\Cutlists\\");
  EXPECT_EQ(GetSetting(services().folders.RegistryAppName(), "Settings", "varpath"),
            "C:\\Cutlists\\Jobs\\");
  EXPECT_EQ(box(1), "12.5");
  EXPECT_EQ(box(2), "3 of 3");
  for (int k = 3; k < 10; ++k) EXPECT_EQ(caption(ui::arrayName("Label2", k).toUtf8().constData()), "");
}

// A file that cannot be taken keeps the order shown and says why; a cancelled open empties
// the user columns and counts no line, and nothing then moves to the length still shown.
TEST_F(WorkOrderScreenTest, FailedAndCancelledOpens) {
  recordDrive();
  wo().Display();
  open(order("Good.csv", "L,Len,Q,Colour\r\n1,24.25,2,red\r\n2,30,1,blue\r\n"));
  click(&wo(), "cmdNextLine");
  open(order("Bad.csv", "h\r\n1,1,40000\r\n"));
  EXPECT_EQ(redBox(), "Line 1 of the work order has a quantity out of range.");
  EXPECT_EQ(box(1), "30");
  EXPECT_EQ(caption("Label2_3"), "Colour");
  EXPECT_EQ(wo().list().WorkOrderLineCount(), 3);
  click(&wo(), "cmdMoveToPosition");
  EXPECT_EQ(sent(), Calls{cmd(0, 30 * S)});

  files.cancel();
  click(&wo(), "cmdOpenWorkOrder");
  EXPECT_EQ(wo().list().WorkOrderLineCount(), 0);
  EXPECT_EQ(caption("Label2_3"), "");
  EXPECT_EQ(box(3), "");
  EXPECT_EQ(box(1), "30");  // the first three boxes keep what they showed
  click(&wo(), "cmdMoveToPosition");
  click(&wo(), "cmdNextLine");
  click(&wo(), "cmdPartCut");
  EXPECT_EQ(sent(), Calls{});
  EXPECT_FALSE(state().WorkOrderComplete);
}

// A link under C:\Cutlists that leads out of TSST_HOME is refused as a file elsewhere is; the
// File Name box names it where the operator chose it, in the station's form.
TEST_F(WorkOrderScreenTest, ARefusedLinkIsNamedInTheStationsForm) {
  char tmpl[] = "/tmp/tsst-outside-XXXXXX";
  const std::filesystem::path outside = mkdtemp(tmpl);
  writeText(outside / "order.csv", "h\r\n1,24.25,2\r\n");
  const auto link = home() / "C" / "Cutlists" / "Link.csv";
  std::filesystem::create_directories(link.parent_path());
  std::filesystem::create_symlink(outside / "order.csv", link);
  wo().Display();
  open(link.string());
  EXPECT_EQ(caption("txtPath").toStdString(), "C:\\Cutlists\\Link.csv");
  EXPECT_EQ(redBox(), "The work order could not be read.");
  EXPECT_EQ(wo().list().WorkOrderLineCount(), 0);
  std::filesystem::remove_all(outside);
}

// ---- The moves of I/O option 3 ----

TEST_F(WorkOrderScreenTest, MovesOfBothLooks) {
  recordDrive();
  Offset offset;
  apis().offsets.wire(offset);
  wo().Display();
  open(order("Moves.csv", "h\r\n1,24.25,2\r\n2,10,3\r\n"));
  // Absolute: the length plus the offset, four decimals.
  for (double off : {0.0, 0.5}) {
    offset.offset = off;
    click(&wo(), "cmdMoveToPosition");
    EXPECT_EQ(sent(), Calls{cmd(0, vb::Round((24.25 + off) * S, 4))}) << off;
  }
  // UNLOAD: command 9 with "1", which the next incremental move starts from.
  click(&wo(), "cmdUnload");
  EXPECT_EQ(sent(), Calls{cmd(9, 1)});
  EXPECT_EQ(state().LastCommandValue, "1");

  // Incremental: a LOAD, GO's trim cut with the saw, then a step of length + kerf with the saw
  // and one without; the offset is not added.
  incremental(true);
  click(&wo(), "cmdNextLine");
  loaded(96, 1);
  check("chkSaw")->setChecked(true);
  click(&wo(), "cmdGo");
  EXPECT_EQ(sent(), Calls{cmd(2, 95 * S)});
  EXPECT_TRUE(state().ShowMachineSafeWait);
  click(&wo(), "cmdGo");
  EXPECT_EQ(sent(), Calls{cmd(38, 95 * S - 10.162 * S)});
  check("chkSaw")->setChecked(false);
  click(&wo(), "cmdMoveToPosition");
  EXPECT_EQ(sent(), Calls{cmd(0, 95 * S - 2 * 10.162 * S)});
  // Without a kerf, the step is the length alone; GO without the saw after a LOAD is command 1.
  settings().setSawKerf(0, 0);
  loaded(50, 0.5);
  click(&wo(), "cmdGo");
  EXPECT_EQ(sent(), Calls{cmd(1, 49.5 * S)});
  click(&wo(), "cmdGo");
  EXPECT_EQ(sent(), Calls{cmd(0, 39.5 * S)});
}

TEST_F(WorkOrderScreenTest, LowLimitRefusal) {
  recordDrive();
  wo().Display();
  open(order("Short.csv", "h\r\n1,10,1\r\n"));
  incremental(true);
  // Right after Display the chain starts from 1 drive unit: refused.
  click(&wo(), "cmdMoveToPosition");
  EXPECT_EQ(redBox(), "Requested Position Exceeds the Maximum Travel.");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "frmWorkOrder.cmdCancel_Click"), calls.end());
  EXPECT_EQ(sent(), Calls{});
  EXPECT_EQ(state().LastCommandValue, "1");
  EXPECT_TRUE(enabled("cmdGo"));
  // Absolute moves below the low limit are refused too.
  settings().setLoLimit(0, 12);
  incremental(false);
  click(&wo(), "cmdMoveToPosition");
  EXPECT_EQ(sent(), Calls{});
}

// ---- The screen's controls by I/O option and look ----

TEST_F(WorkOrderScreenTest, DisplayByIoOptionAndLook) {
  Printing printing;
  apis().printing.wire(printing);
  struct Case {
    int io;
    bool incremental;
    bool autoShown, sawShown, cancelShown, pushPullShown;
  } cases[] = {
      {0, true, false, false, false, false},  {0, false, false, false, false, false},
      {1, true, true, true, true, false},     {1, false, false, false, false, false},
      {2, true, true, false, true, false},    {2, false, true, false, true, true},
      {3, true, true, true, true, false},     {3, false, false, false, false, false},
      {4, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    settings().setIOOption(c.io);
    // Print Dimension follows its rule at every Display, the absolute look of option 3 too.
    printing.state = c.io == 3 ? 0 : 1;
    wo().control("cmdPrint")->setEnabled(true);
    incremental(c.incremental);
    const std::string name = std::to_string(c.io) + (c.incremental ? " incremental" : " absolute");
    EXPECT_EQ(shown("chkAuto"), c.autoShown) << name;
    EXPECT_EQ(enabled("chkAuto"), c.autoShown) << name;
    EXPECT_EQ(shown("chkSaw"), c.sawShown) << name;
    EXPECT_EQ(enabled("chkSaw"), c.sawShown) << name;
    EXPECT_EQ(shown("cmdCancel"), c.cancelShown) << name;
    EXPECT_EQ(shown("chkPushPull"), c.pushPullShown) << name;
    EXPECT_EQ(enabled("cmdPrint"), c.io != 3) << name;
    EXPECT_EQ(state().LastCommandValue, "1") << name;
  }
  // The looks the shell sets land on the screen's own controls.
  for (bool inc : {true, false}) {
    inc ? station->SetIncrementalMode() : station->SetAbsoluteMode();
    for (const char* c : {"cmdLoad", "cmdGo", "Label6", "Label8", "lblKerf", "lblTrim", "shpIncrementalMode"})
      EXPECT_EQ(shown(c), inc) << c;
    for (const char* c : {"cmdUnload", "cmdOffset", "Image1", "shpAbsoluteMode"}) EXPECT_EQ(shown(c), !inc) << c;
  }
}

TEST_F(WorkOrderScreenTest, AutoAdvanceArmsAndCancelDisarms) {
  settings().setIOOption(1);
  incremental(true);
  const char* locked[] = {"cmdPartCut", "cmdAbsoluteMode", "cmdIncrementalMode", "cmdNew",
                          "cmdOpenWorkOrder", "cmdMainScreen", "cmdPushout", "cmdPreviousLine",
                          "cmdNextLine", "cmdMoveToPosition", "chkSaw"};
  EXPECT_FALSE(enabled("cmdCancel"));
  click(&wo(), "chkSaw");
  click(&wo(), "chkAuto");
  for (const char* c : locked) EXPECT_FALSE(enabled(c)) << c;
  EXPECT_TRUE(enabled("cmdGo"));
  EXPECT_TRUE(enabled("cmdLoad"));
  EXPECT_TRUE(enabled("cmdCancel"));
  EXPECT_TRUE(apis().workOrders->AutoRun());
  wo().control("lblSawCycled")->show();
  click(&wo(), "cmdCancel");
  EXPECT_FALSE(check("chkAuto")->isChecked());
  EXPECT_FALSE(check("chkSaw")->isChecked());
  for (const char* c : locked) EXPECT_TRUE(enabled(c)) << c;
  EXPECT_FALSE(enabled("cmdCancel"));
  EXPECT_FALSE(shown("lblSawCycled"));
  // The absolute look unticks the advance and gives the buttons back.
  click(&wo(), "chkAuto");
  station->SetAbsoluteMode();
  EXPECT_FALSE(check("chkAuto")->isChecked());
  EXPECT_TRUE(enabled("cmdMainScreen"));
  // There, ticking the box arms the advance only.
  settings().setIOOption(2);
  wo().Display();
  click(&wo(), "chkAuto");
  EXPECT_TRUE(enabled("cmdMainScreen"));
  EXPECT_FALSE(enabled("cmdCancel"));
}

// ---- I/O option 2: the push/pull advance ----

TEST_F(WorkOrderScreenTest, AutoMoveWithPushPullAndTheRerunQuestion) {
  openPushPullOrder();
  const std::string app = services().folders.RegistryAppName();
  ASSERT_TRUE(check("chkAuto")->isChecked());
  ASSERT_TRUE(check("chkPushPull")->isChecked());
  // Line 1 cut: the zero line is an orientation marker, skipped after the message.
  report("SC");
  EXPECT_EQ(boxes.texts().back(), "Change part orientation in gripper and press OK");
  EXPECT_EQ(box(0), "3");
  EXPECT_EQ(sent(), Calls{cmd(0, 20 * S)});
  // The last part: the question with the warning. No changes nothing and asks again.
  boxes.answer(MsgResult::No);
  report("SC");
  EXPECT_EQ(boxes.shown().back().text, "Press YES to run Work Order again. WARNING- Vadadevoru will move.");
  EXPECT_EQ(boxes.shown().back().title.value_or(""), "Order Complete");
  EXPECT_EQ(sent(), Calls{});
  EXPECT_EQ(box(2), "0 of 1");
  EXPECT_TRUE(check("chkAuto")->isChecked());
  boxes.answer(MsgResult::Yes);
  report("SC");
  EXPECT_EQ(boxes.shown().size(), 3u);
  EXPECT_EQ(box(0), "1");
  EXPECT_EQ(box(2), "1 of 1");
  EXPECT_EQ(sent(), Calls{cmd(0, 10 * S)});

  // Push/pull unticked: the zero line gets MOVE TO POSITION, which does nothing.
  check("chkPushPull")->setChecked(false);
  report("SC");
  EXPECT_EQ(box(0), "2");
  EXPECT_EQ(sent(), Calls{});
  EXPECT_EQ(boxes.shown().size(), 3u);

  // MAIN SCREEN keeps the boxes in the registry (the advance always unticked by then) and
  // leaves the length as the main screen's increment.
  check("chkPushPull")->setChecked(true);
  click(&wo(), "cmdMainScreen");
  EXPECT_EQ(GetSetting(app, "Settings", "chkAuto"), "0");
  EXPECT_EQ(GetSetting(app, "Settings", "chkPushPull"), "1");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "frmMain.Label2 = 0"), calls.end());
  EXPECT_FALSE(wo().Visible());
  EXPECT_TRUE(station->main().Visible());
  EXPECT_EQ(ui::caption(station->main().control("Label2")), "0");
}

// The orientation box the saw's report put up, broken off by the program's end: the end is no
// OK, so the advance takes no next line and sends no move.
TEST_F(WorkOrderScreenTest, AutoMovesOrientationBoxBrokenOffByTheEndTakesNoNextStep) {
  openPushPullOrder();
  // The program ends while the box stands.
  struct EndingBoxes : MessageBoxes {
    MsgResult show(const MsgRequest& request) override {
      texts.push_back(request.text);
      endProgramNow();
      return MsgResult::Cancel;
    }
    Texts texts;
  } ending;
  setMessageBoxes(&ending);
  report("SC");
  setMessageBoxes(&boxes);
  EXPECT_EQ(ending.texts, Texts{"Change part orientation in gripper and press OK"});
  EXPECT_EQ(endProgramCalls, 1);
  // At the orientation marker still, nothing sent.
  EXPECT_EQ(box(0), "2");
  EXPECT_EQ(sent(), Texts{});
}

// ---- The automatic incremental run against the simulator ----

TEST_P(WorkOrderRoadTest, IncrementalRunAdvancesOnTheDrivesReports) {
  driveOnPty();
  incremental(true);
  open(order("Run.csv", "h\r\n1,10,1\r\n2,5,2\r\n"));
  loaded(96, 1);
  click(&wo(), "chkSaw");
  click(&wo(), "chkAuto");
  const double trim = 95 * S, first = trim - 5.162 * S, second = first - 5.162 * S;
  boxes.answer(MsgResult::No);
  click(&wo(), "cmdGo");
  // The trim cut; each saw cycle counts a part of the line shown and steps by the length of
  // the line then shown: line 1's part, then line 2's two.
  ASSERT_TRUE(runUntil([&] { return boxes.shown().size() == 1; }, 20000)) << driveLines().size();
  EXPECT_EQ(driveLines(), (Calls{line("A7", trim), line("A7", first), line("A7", second)}));
  EXPECT_EQ(boxes.shown()[0].text, "Press YES to run Work Order again. ");
  EXPECT_EQ(boxes.shown()[0].title.value_or(""), "Order Complete");
  // The order ran to its end: CANCEL unticked the advance; NO leaves the last line at 0.
  EXPECT_FALSE(check("chkAuto")->isChecked());
  EXPECT_EQ(box(0), "2");
  EXPECT_EQ(box(2), "0 of 2");
  EXPECT_EQ(caption("lblLamp"), "ON Target");

  // Again, answered YES: every count restarts on line 1 and nothing moves.
  boxes.answer(MsgResult::Yes);
  const size_t before = driveLines().size();
  click(&wo(), "chkAuto");
  sim->command("sc");
  ASSERT_TRUE(runUntil([&] { return boxes.shown().size() == 2; }));
  EXPECT_EQ(box(0), "1");
  EXPECT_EQ(box(2), "1 of 1");
  EXPECT_FALSE(state().WorkOrderComplete);
  run(300);
  EXPECT_EQ(driveLines().size(), before);

  // The next cut past the low limit offers the LOAD keypad instead of moving.
  settings().setLoLimit(0, 90);
  click(&wo(), "chkAuto");
  sim->command("sc");
  ASSERT_TRUE(runUntil([&] { return station->screens().at(screen::frmWorkOrderLoadEntry).Visible(); }));
  run(300);
  EXPECT_EQ(driveLines().size(), before);
}

// RESEND on the stall screen repeats the last move this screen sent, once corrected; after
// Display there is nothing to repeat.
TEST_F(WorkOrderScreenTest, ResendAfterAStallWithACorrectionTable) {
  const double err = loadCorrectionTable();
  driveOnPty();
  incremental(true);
  open(order("Stall.csv", "h\r\n1,10,1\r\n"));
  loaded(96, 1);
  check("chkSaw")->setChecked(true);
  click(&wo(), "cmdGo");
  click(&wo(), "cmdGo");
  const double trim = 95 * S, cut = trim - 10.162 * S;
  EXPECT_EQ(driveLines(), (Calls{line("A7", trim + err), line("A7", cut + err)}));
  sim->command("stall");
  ui::Screen& stall = station->screens().at(screen::frmStall);
  ASSERT_TRUE(runUntil([&] { return stall.Visible(); }));
  ASSERT_FALSE(stall.control("Command2")->isHidden());
  click(&stall, "Command2");
  run(200);
  EXPECT_EQ(driveLines(), (Calls{line("A7", trim + err), line("A7", cut + err), "W1=0", line("A7", cut + err)}));

  // After Display, RESEND has nothing to repeat (the old code with "1" would cycle the saw).
  wo().Display();
  sim->command("stall");
  ASSERT_TRUE(runUntil([&] { return stall.Visible(); }));
  click(&stall, "Command2");
  run(200);
  EXPECT_EQ(driveLines().back(), "W1=0");
  EXPECT_EQ(driveLines().size(), 5u);
}

// ---- Print Dimension, the lamp, the shell's labels and the captions ----

TEST_F(WorkOrderScreenTest, PrintDimensionToPdf) {
  const auto pdf = home() / "dimension.pdf";
  printing::QtPrinter paper(pdf.string());
  printing::RecordingPrinter recorded;
  auto labelsOn = [&](printing::Printer& p) {
    auto labels = std::make_unique<LabelPrinter>(
        services(), [](long) { return std::string(); }, [](const std::string&) {},
        LabelPrinter::Calls{apis().cutListRun, apis().autoPusher, apis().inkJet, station->runs()}, p);
    labels->GetPrintLabelInfo();
    labels->SetPrinterState(1);
    apis().printing.wire(*labels);
    return labels;
  };
  auto labels = labelsOn(recorded);
  wo().Display();
  open(order("Print.csv", "h\r\n1,12.500,3\r\n"));
  wo().control("cmdPrint")->setEnabled(true);
  click(&wo(), "cmdPrint");
  ASSERT_EQ(recorded.ended.size(), 1u);
  EXPECT_NE(recorded.ended[0].back().find(": "), std::string::npos);
  EXPECT_EQ(recorded.ended[0].back().substr(recorded.ended[0].back().size() - 4), "12.5");
  labels = labelsOn(paper);
  click(&wo(), "cmdPrint");
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(readText(pdf).substr(0, 5), "%PDF-");
}

// The language buttons turn the lamp's words at once, with no drive report between: the same
// state and colour, in the other language.
TEST_F(WorkOrderScreenTest, LampFollowsTheLanguageButtons) {
  wo().Display();
  struct Case {
    const char* report;
    const char* english;
    const char* spanish;
    uint32_t colour;
  } cases[] = {{"O1", "ON Target", "el Blanco", ui::vbGreen}, {"O0", "OFF Target", "en Blanco", ui::vbRed}};
  for (const Case& c : cases) {
    link().DispatchMDriveLine(c.report);
    click(&wo(), "imgLang_1");
    EXPECT_EQ(caption("lblLamp"), c.spanish) << c.report;
    EXPECT_EQ(caption("cmdNextLine"), "Linea Siguiente");
    click(&wo(), "imgLang_0");
    EXPECT_EQ(caption("lblLamp"), c.english) << c.report;
    EXPECT_EQ(ui::backColor(wo().control("Shape1")), c.colour) << c.report;
  }
}

TEST_F(WorkOrderScreenTest, CaptionsLabelsAndLooksInBothLanguages) {
  wo().Display();
  open(order("Look.csv", "Line,Length,Qty,Colour,Grade\r\n1,12.500,3,Oak,No. 1\r\n"));
  for (bool english : {true, false}) {
    english ? station->SetEnglish() : station->SetSpanish();
    for (bool inc : {false, true}) {
      incremental(inc);
      link().DispatchMDriveLine("O0");
      link().DispatchMDriveLine("O1");
      services().units.useForTests(S, S);
      station->RefreshPositionDisplays();
      EXPECT_EQ(caption("cmdNextLine"), english ? "NEXT LINE" : "Linea Siguiente");
      EXPECT_EQ(caption("Label3"), english ? "TalaStop WorkOrder Screen" : "Pantalla de la Order de trabajo");
      EXPECT_EQ(caption("lblLamp"), english ? "ON Target" : "el Blanco");
      EXPECT_EQ(caption("lblPosition"), "0.000");
      if (english) {
        EXPECT_EQ(caption("lblKerf"), "0.162");
      }
      screenshot(&station->parentForm(), std::string("tsst-work-order-") + (english ? "en" : "es") +
                                             (inc ? "-incremental" : "-absolute") + ".png");
    }
  }
}

}  // namespace
}  // namespace tsst::test
