#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/controls.h"
#include "pusher/run_screen.h"
#include "shell/frm_wait.h"
#include "shell/station.h"
#include "tests/support/drive_link_fixture.h"
#include "vadadevoru/reactions/alarm_screens.h"
#include "work_orders/frm_work_order.h"
#include "work_orders/work_order_state.h"

namespace tsst::test {

namespace {

using Calls = std::vector<std::string>;

class MDriveReplyTest : public DriveLinkTest {
 protected:
  void SetUp() override {
    DriveLinkTest::SetUp();
    attachLine();
  }
  ui::Screen& screen(const char* name) { return station->screens().at(name); }
};

TEST_F(MDriveReplyTest, AssemblesLinesOneCharacterPerCall) {
  // Every position report recomputes the units factor from the settings: 100 counts per inch.
  settings().setDriveScale(0, 100);
  struct Case {
    std::vector<std::string> chunks;
    double position;
    bool dispatched;
  };
  const Case cases[] = {
      {{"PA12345\r\n"}, 12345, true},
      {{"P", "A", ">", "1", "2", "\r"}, 12, true},
      {{"PA1~2\r"}, 12, true},
      {{"PA1", "\x7f\xe9", "<3\r"}, 13, true},
      {{"PA1,5\r"}, 1, true},
      {{"PA\r"}, 0, true},
      // A leading number knows no radix prefix and no "D" exponent; blanks are skipped.
      {{"PA&H10\r"}, 0, true},
      {{"PA1D2\r"}, 1, true},
      {{"PA 1 2e1x\r"}, 120, true},
      {{"\r"}, -1, false},
      {{"\r\r\n\r"}, -1, false},
  };
  for (const auto& c : cases) {
    link().stateForTests().CurrentPositionCounts = -1;
    calls.clear();
    link().tmrResponse.setEnabled(false);
    for (const auto& chunk : c.chunks) feed(chunk);
    EXPECT_EQ(link().state().CurrentPositionCounts, c.position) << c.chunks[0];
    EXPECT_EQ(link().tmrResponse.enabled(), c.dispatched) << c.chunks[0];
    EXPECT_EQ(calls.size(), c.dispatched ? 2u : 0u) << c.chunks[0];
    EXPECT_TRUE(link().ReplyBuffer().empty());
  }
  // The position goes to the remote station in display units, then the labels follow.
  feed("PA1234\r");
  EXPECT_EQ(calls, (Calls{"frmRemote.Send:G=12.340\r\n", "RefreshPositionDisplays"}));
}

TEST_F(MDriveReplyTest, EveryCodeReachesItsHandler) {
  // The recording stand-in of the report handlers shows what the dispatch handed them.
  recordReports();
  const std::string banner = "Copyright 2001-2010 by Maker of drives";
  struct Case {
    std::string line;
    Calls want;  // empty: consumed without a call; "?" : logged as unknown
  };
  const Case cases[] = {
      {"C123000", {"StartUpReport:C1:23000"}},
      {"C2999", {}},
      {"IO2", {"StartUpReport:IO:2"}},
      {"FL=CPO", {"StartUpReport:FL:CPO"}},
      {"FLCPO", {"?"}},
      {"V3", {}},
      {"v3", {}},
      {"RM", {"PusherMoveComplete"}},
      {"OU1", {"frmRemote.Send:O=1\r\n"}},
      {"IN10", {"frmRemote.Send:I=1,0\r\n", "frmJoystickTest.Inputs:1.000000,0.000000"}},
      {"HL166368", {"StartUpReport:HL:166368"}},
      {"LL3466", {"StartUpReport:LL:3466"}},
      {"FA-120", {"StartUpReport:FA:-120"}},
      {"RV38", {"StartUpReport:RV:38"}},
      {"ES", {"StartUpReport:ES:0"}},
      {"SC", {"?"}},
      {"U9", {"FaultReport:U9"}},
      {"M9", {"FaultReport:M9"}},
      {"LO", {"FaultReport:LO"}},
      {"F1", {"FaultReport:F1"}},
      {"F5", {"FaultReport:F5"}},
      {"F6", {"?"}},
      {"A7", {"?"}},
      {"L1", {}},
      {"L2", {"?"}},
      {"ME", {"FaultReport:ME"}},
      {banner, {"StartUpReport:Copyright:" + banner}},
      {"T6", {"StartUpReport:T6:0"}},
      {"T5", {"StartUpReport:T5:0"}},
      {"X9", {"StartUpReport:X9:0"}},
      {"RA12", {"FaultReport:RA:12"}},
      {"pa100", {"?"}},
      {"Z", {"?"}},
      // Malformed values: dropped and logged, or read as far as they go; never a crash.
      {"IOx", {"?"}},
      {"IO", {"?"}},
      {"HL12abc", {"?"}},
      {"RV", {"?"}},
      {"C1" + std::string(10, '9'), {"StartUpReport:C1:9999999999"}},
      {"AN1e999", {"?"}},
  };
  for (const auto& c : cases) {
    calls.clear();
    const size_t logBefore = log().size();
    feed(c.line + "\r");
    const bool unknown = c.want == Calls{"?"};
    EXPECT_EQ(calls, unknown ? Calls{} : c.want) << c.line;
    EXPECT_EQ(log().find("InBuffer:" + c.line, logBefore) != std::string::npos, unknown) << c.line;
    EXPECT_EQ(link().ReplyLine(), unknown ? "" : c.line) << c.line;
  }
  EXPECT_EQ(link().state().CurrentPositionCounts, 0);  // "pa100" moved nothing
}

// A flood without line ends never grows the reply line without bound: a line longer than any
// report is dropped whole and logged, and the next line is read as usual.
TEST_F(MDriveReplyTest, ALineLongerThanAnyReportIsDroppedAndLogged) {
  feed("PA" + std::string(kMaxDriveReplyLine + 50, '7') + "\r");
  EXPECT_EQ(link().state().CurrentPositionCounts, 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_LE(link().ReplyBuffer().size(), kMaxDriveReplyLine);
  EXPECT_NE(log().find("InBuffer: a line longer than any report was dropped: PA777"), std::string::npos);
  feed("PA" + std::string(kMaxDriveReplyLine - 2, '0') + "\r");  // the longest line is taken
  feed("PA100\r");
  EXPECT_EQ(link().state().CurrentPositionCounts, 100);
}

TEST_F(MDriveReplyTest, ControlsTestScreenFollowsAnalogAndInputs) {
  ui::Screen& t = screen("frmJoystickTest");
  feed("AN512.5\rIN01\r");
  EXPECT_EQ(ui::caption(t.control("Label1")), "Analog Position = 512.5");
  EXPECT_EQ(ui::backColor(t.control("Shape1")), 0x404040u);
  EXPECT_EQ(ui::backColor(t.control("Shape6")), 0x00FF00u);
  // The label shows the value as reported, not its single-precision copy.
  feed("AN0.1\r");
  EXPECT_EQ(ui::caption(t.control("Label1")), "Analog Position = 0.1");
}

// While the drive-error screen echoes, every character goes to its text box (CR LF, or a lone
// CR or LF, as one line break; filtered characters included) and no line is built or
// dispatched.
TEST_F(MDriveReplyTest, ErrorEchoModeSendsEverythingToTheErrorScreen) {
  auto& error = dynamic_cast<frmError&>(screen("frmError"));
  error.setText1("E:");
  feed("PA");
  link().stateForTests().DriveErrorEcho = true;
  feed("1<2\r\n");
  EXPECT_EQ(error.text1(), "E:1<2\r\n");
  feed("3\n4\r\r");
  EXPECT_EQ(error.text1(), "E:1<2\r\n3\r\n4\r\n\r\n");
  EXPECT_EQ(link().ReplyBuffer(), "PA");
  EXPECT_EQ(link().state().CurrentPositionCounts, 0);
  EXPECT_EQ(calls, Calls{});
  EXPECT_FALSE(link().tmrResponse.enabled());
}

// The receive path feeds the MicroLynx parser only for the exact text "MicroLynx".
TEST_F(MDriveReplyTest, DriveTypeChoosesTheParserWithCase) {
  recordReports();
  struct Case {
    const char* driveType;
    Calls want;
  };
  // "ES" is the start-up report of either drive; each parser hands it over as its own.
  const Case cases[] = {
      {"MicroLynx", {"MicroLynxReport:ES:0"}},
      {"microlynx", {"StartUpReport:ES:0"}},
  };
  for (const auto& c : cases) {
    settings().setDriveType(c.driveType);
    calls.clear();
    line->send("ES\r");
    QCoreApplication::processEvents();
    link().drain();
    EXPECT_EQ(calls, c.want) << c.driveType;
  }
}

TEST_F(MDriveReplyTest, SawCycledGoesToTheScreenThatWaitsForIt) {
  struct Case {
    const char* name;
    int ioOption;
    const char* visible;  // the one run screen shown
    bool incremental, ticked, loadPending;
    const char* report;
    Calls want;
  };
  const Case cases[] = {
      {"work order, incremental", 0, "frmWorkOrder", true, true, false, "SC",
       {"frmWorkOrder.lblSawCycled.Visible = False", "frmWorkOrder.AutoGo"}},
      {"work order, not ticked", 0, "frmWorkOrder", true, false, false, "SC",
       {"frmWorkOrder.lblSawCycled.Visible = False"}},
      {"work order, load pending", 2, "frmWorkOrder", true, true, true, "SC", {}},
      {"work order, io 2", 2, "frmWorkOrder", false, true, false, "SC", {"frmWorkOrder.AutoMove"}},
      {"work order, io 0", 0, "frmWorkOrder", false, true, false, "SC", {}},
      {"pusher run", 2, "frmPusherBoardRun", false, true, false, "SC",
       {"frmPusherBoardRun.cmdSawComplete_Click"}},
      {"pusher run, io 0", 0, "frmPusherBoardRun", false, true, false, "SC", {"?"}},
      {"optimise", 2, "frmOptimize", false, true, false, "SC", {"frmOptimize.cmdPartCut_Click"}},
      {"optimise, not ticked", 2, "frmOptimize", false, false, false, "SC", {}},
      {"A7 on the work order", 0, "frmWorkOrder", false, true, false, "A7",
       {"frmWorkOrder.lblSawCycled.Visible = False", "frmWorkOrder.AutoGo"}},
      {"L2 on the work order", 0, "frmWorkOrder", false, false, false, "L2",
       {"frmWorkOrder.lblSawCycled.Visible = False"}},
  };
  // The optimise screen's side: armed while its automatic part cut shows ticked; the cut noted.
  struct OptimizeFake : OptimizeStandIn {
    ui::Screen* screen = nullptr;
    Calls* calls = nullptr;
    bool AutoPartCutArmed() override {
      auto* next = screen->control<QCheckBox>("chkNext");
      return next && !next->isHidden() && next->isChecked();
    }
    void PartCut() override { calls->push_back("frmOptimize.cmdPartCut_Click"); }
  } optimize;
  optimize.screen = &screen("frmOptimize");
  optimize.calls = &calls;
  OptimizeApi* const real = &ApisOf(*station).optimize.get();
  ApisOf(*station).optimize.wire(optimize);
  for (const auto& c : cases) {
    settings().setIOOption(c.ioOption);
    station->screens().get<work_orders::frmWorkOrder>("frmWorkOrder")->state().WorkOrderLoadPending =
        c.loadPending;
    for (const char* n : {"frmWorkOrder", "frmPusherBoardRun", "frmOptimize"}) screen(n).Hide();
    ui::Screen& s = screen(c.visible);
    s.Show();
    c.incremental ? station->SetIncrementalMode() : station->SetAbsoluteMode();
    for (const char* box : {"chkAuto", "chkNext"})
      if (auto* b = s.control<QCheckBox>(box)) {
        b->show();
        b->setChecked(c.ticked);
      }
    if (auto* saw = s.control("cmdSawComplete")) ui::setCaption(saw, " Saw Done ");
    // The pusher run screen publishes its move button's state rather than its caption.
    if (auto* run = dynamic_cast<PusherRunScreen*>(&s)) run->SetMoveButton(true, 2);
    QWidget* waiting = screen("frmWorkOrder").control("lblSawCycled");
    waiting->show();

    calls.clear();
    const size_t logBefore = log().size();
    feed(std::string(c.report) + "\r");
    const bool unknown = c.want == Calls{"?"};
    EXPECT_EQ(calls, unknown ? Calls{} : c.want) << c.name;
    EXPECT_EQ(log().size() > logBefore, unknown) << c.name;
    // The work order's "Waiting for 'Machine Safe' Input" goes when the saw cycle reaches it.
    const bool reachesWaitLabel = std::string(c.visible) == "frmWorkOrder" && !c.loadPending &&
                                  (c.incremental || std::string(c.report) != "SC");
    EXPECT_EQ(waiting->isHidden(), reachesWaitLabel) << c.name;
  }

  ApisOf(*station).optimize.wire(*real);

  // "L1" frees the work order's GO button while that screen shows; hidden, the line is taken.
  QWidget* go = screen("frmWorkOrder").control("cmdGo");
  for (bool shown : {false, true}) {
    go->setEnabled(false);
    shown ? screen("frmWorkOrder").Show() : screen("frmWorkOrder").Hide();
    const size_t logBefore = log().size();
    feed("L1\r");
    EXPECT_EQ(go->isEnabled(), shown);
    EXPECT_EQ(log().size(), logBefore);
  }
}

TEST_F(MDriveReplyTest, BreakInSendsTheStopFromLimitToLimit) {
  settings().setHiLimit(0, 48);
  settings().setLoLimit(0, 2);
  test::SetupScreen(*station).setBreakInForTests(true, false);
  feed("RM\r");
  feed("RM\r");
  feed("RM\r");
  EXPECT_EQ(line->takeReceived(), "A6=166368\rA6=6932\rA6=166368\r");
  EXPECT_TRUE(test::SetupScreen(*station).BreakInToLowLimit());
  EXPECT_EQ(calls, Calls{});
}

TEST_F(MDriveReplyTest, WaitScreenReports) {
  frmWait& wait = station->wait();
  feed("WS\r");
  EXPECT_TRUE(wait.Visible());
  ui::setCaption(wait.lblStatus, "Homing...");
  feed("WH\r");
  EXPECT_FALSE(wait.Visible());
  EXPECT_EQ(wait.lblStatus->text(), "");

  screen("frmMain").Show();
  feed("WS\r");
  EXPECT_FALSE(wait.Visible());
}

TEST_F(MDriveReplyTest, LoaderReportEndsTheStandardEdition) {
  feed("T7\r");
  ASSERT_EQ(boxes.texts(), (std::vector<std::string>{"<T7> this should never happen."}));
  EXPECT_EQ(endProgramCalls, 1);
}

// A drive that streams: 200 reports arriving at once through the running link's receive
// events are all dispatched, in order.
TEST_F(MDriveReplyTest, BurstOfReportsThroughTheReceivePathLosesNothing) {
  settings().setDriveScale(0, 100);  // the units factor each report's refresh computes
  port().setRThreshold(1);
  link().tmrCommRead.setEnabled(true);
  std::string burst;
  for (int i = 1; i <= 200; ++i) burst += "PA" + std::to_string(i * 100) + "\r\n";
  line->send(burst);
  clock.advance(50);
  Calls want;
  for (int i = 1; i <= 200; ++i) {
    want.push_back("frmRemote.Send:G=" + std::to_string(i) + ".000\r\n");
    want.push_back("RefreshPositionDisplays");
  }
  EXPECT_EQ(calls, want);
  EXPECT_EQ(link().state().CurrentPositionCounts, 20000);
}

}  // namespace
}  // namespace tsst::test
