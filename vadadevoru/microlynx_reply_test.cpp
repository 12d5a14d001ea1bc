// The MicroLynx's reports on a whole station: each report's effect and message, the set-up
// values from the drive simulator, the version check and the error-echo mode.
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>

#include "platform/host/termination.h"
#include "platform/ui/controls.h"
#include "shell/frm_main.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "shell/shell_screens.h"
#include "tests/support/drive_link_fixture.h"
#include "tools/drive_sim/drive_simulator.h"
#include "vadadevoru/reactions/alarm_screens.h"
#include "vadadevoru/reactions/drive_reports.h"
#include "vadadevoru/reactions/microlynx_reports.h"
#include "vadadevoru/microlynx_reply.h"

namespace tsst::test {
namespace {

// Fixture for tests that hand characters straight to the MicroLynx parser and then look at
// settings, screens, message boxes and recorded calls. No port is attached by default; a test that
// reads what is sent to the drive, or feeds the parser through the port, calls attachLine itself.
class MicroLynxTest : public DriveLinkTest {
 protected:
  void SetUp() override {
    DriveLinkTest::SetUp();
    // The exact case matters: the receive path picks the MicroLynx parser only for this spelling.
    settings().setDriveType("MicroLynx");
    settings().setMetricUnits("0");
    station->services().units.useForTests(1, station->services().units.DriveUnitsPerInch());
  }
  // Characters from the drive, one call each, as the receive loop hands them over.
  void drive(const std::string& bytes) {
    // Feed is called directly, so neither the port nor the receive timer takes part, and the
    // handlers of a completed line have run before the next character goes in.
    for (char c : bytes) link().microLynx().Feed(c);
  }
  MicroLynxReply& parser() { return link().microLynx(); }
  std::string status() { return ui::caption(station->wait().lblStatus).toStdString(); }
  bool visible(const char* name) { return station->screens().at(name).Visible(); }
};

// Each line passes through the strict number conversion and the set-up report handler, which
// stores the value and names it on the wait screen. The limits are stored 0.001 inside the
// reported ones: HL48 gives 47.999 and LL0 gives 0.001. The parser takes at most ten characters
// after the code, so SA12345678901234 stores 1234567890.
TEST_F(MicroLynxTest, SetUpValuesAreStoredWithTheirStatus) {
  struct Case {
    const char* line;
    const char* status;
    std::function<double(Settings&)> stored;
    double expected;
  } cases[] = {
      {"SA47.5", "Received Stroke.", [](Settings& s) { return s.DriveStroke(0); }, 47.5},
      {"FA1.25", "Received Offset.", [](Settings& s) { return s.HomeOffset(0); }, 1.25},
      {"EA30", "Received Speed.", [](Settings& s) { return s.DriveSpeed(0); }, 30},
      {"CA2000", "Received Scale.", [](Settings& s) { return s.DriveScale(0); }, 2000},
      {"BA6", "Received Unload.", [](Settings& s) { return s.UnloadDistance(); }, 6},
      {"GA2.5", "Received Load Pos.", [](Settings& s) { return s.LoadPositionOffsetInches(); }, 2.5},
      {"CT1.5", "Received Timer 1 Setting", [](Settings& s) { return s.IOTimer1(); }, 1.5},
      {"TM2", "Received Timer 2 Setting", [](Settings& s) { return s.IOTimer2(); }, 2},
      {"UT3", "Received Timer 3 Setting", [](Settings& s) { return s.IOTimer3(); }, 3},
      {"HL48", "Received High Limit Setting", [](Settings& s) { return s.HiLimit(0); }, 47.999},
      {"LL0", "Received Low Limit Setting", [](Settings& s) { return s.LoLimit(0); }, 0.001},
      {"KA0.125", "Received Kerf.", [](Settings& s) { return s.SawKerf(0); }, 0.125},
      {"SA12345678901234", "Received Stroke.", [](Settings& s) { return s.DriveStroke(0); },
       1234567890},
  };
  for (const auto& c : cases) {
    // Cleared so that the status left by the case before cannot satisfy this one.
    ui::setCaption(station->wait().lblStatus, "");
    drive(std::string(c.line) + "\r\n");
    EXPECT_NEAR(c.stored(settings()), c.expected, 1e-9) << c.line;
    EXPECT_EQ(status(), c.status) << c.line;
  }
  // Still the kerf from the KA0.125 case; the SA case after it does not touch this label.
  EXPECT_EQ(ui::caption(station->main().control("Label5")), "0.125");
  drive("RV4.6\r");
  EXPECT_EQ(startUp().DriveProgramVersion, 4.6);
  EXPECT_EQ(status(), "Received ML Version.");
  // DA shows the stored direction, not the value.
  settings().setInvertDirection(0, true);
  calls.clear();
  // The parser hands DA over with a fixed 0, so the digit in the line has no effect; "Right" comes
  // from the inverted direction set above.
  drive("DA0\r");
  EXPECT_EQ(calls, std::vector<std::string>{"frmSetup.HomeDirection:Right"});
  EXPECT_EQ(status(), "Received Direction.");
  // A value that is not a number: the line is dropped, the setting kept, the parser goes on.
  drive("SAabc\rSA10\r");
  EXPECT_EQ(settings().DriveStroke(0), 10);
}

// The drive's values must be stored in inches whatever the display unit is; only the reading in
// display units is converted.
TEST_F(MicroLynxTest, SimulatorSetUpInMillimetreDisplayKeepsTheDrivesInches) {
  attachLine();
  drivesim::DriveSimulator sim([] {
    drivesim::Options o;
    o.microLynx = true;
    o.travel = 48;
    o.loadOffset = 2;
    o.lowLimit = 1;
    return o;
  }());
  sim.setSink([this](const std::string& b) { line->send(b); });
  settings().setMetricUnits("1");
  // With 1/25.4 inch per display unit, the load offset of 2 inches reads as 2 * 25.4 = 50.8 below.
  station->services().units.useForTests(1 / 25.4, 1);
  sim.command("limits");
  // The simulator's bytes reach the port's input only when events run, so this must come before
  // the loop that empties it.
  QCoreApplication::processEvents();
  while (port().inBufferCount() > 0)
    if (auto c = port().input(); !c.empty()) link().microLynx().Feed(c[0]);
  EXPECT_DOUBLE_EQ(settings().LoadPositionOffsetInches(), 2);
  EXPECT_NEAR(settings().LoadPositionOffset(RunSource::CutList), 50.8, 1e-9);
  EXPECT_NEAR(settings().HiLimit(0), 47.999, 1e-9);
  EXPECT_NEAR(settings().LoLimit(0), 1.001, 1e-9);
  // The status shows the last report handled, so this also proves that the stream was read through
  // to its kerf value.
  EXPECT_EQ(status(), "Received Kerf.");
}

TEST_F(MicroLynxTest, PositionWaitAndMoveComplete) {
  drive("PA12.5\r");
  EXPECT_EQ(commands().CurrentPositionCounts(), 12.5);
  // A position is read leniently, unlike the set-up values: text without a number counts as 0 and
  // the report is still acted on.
  drive("PAx\r");
  EXPECT_EQ(commands().CurrentPositionCounts(), 0);
  // "<", ">" vanish, LF never ends a line, two CRs give one line.
  drive("<P\nA>7\r\r");
  EXPECT_EQ(commands().CurrentPositionCounts(), 7);

  drive("WS\r");
  EXPECT_TRUE(visible("frmWait"));
  drive("WH\r");
  EXPECT_FALSE(visible("frmWait"));
  // The laser routine keeps the wait screen itself; a position report arms its step.
  station->parentForm().pendant().setLaserRoutineActive(true);
  drive("WS\rPA3\r");
  EXPECT_FALSE(visible("frmWait"));
  EXPECT_TRUE(station->parentForm().tmrLaser.enabled());
  station->parentForm().pendant().setLaserRoutineActive(false);

  calls.clear();
  drive("RM\r");
  EXPECT_EQ(calls, std::vector<std::string>{"PusherMoveComplete"});
  // The break-in routine: each RM sends the other limit.
  attachLine();
  // The limits differ from each other so that the order of the two stops can be read from the
  // bytes sent.
  settings().setLoLimit(0, 1);
  settings().setHiLimit(0, 40);
  // The second flag says that the low limit is next. The first RM sends 1 and flips it, the second
  // sends 40 and flips it back, so it ends true.
  test::SetupScreen(*station).setBreakInForTests(true, true);
  drive("RM\rRM\r");
  EXPECT_TRUE(test::SetupScreen(*station).BreakInToLowLimit());
  EXPECT_EQ(line->takeReceived(), "ROM1=1\rROM1=40\r");
}

TEST_F(MicroLynxTest, OnTargetSetsTheStateAndTheLamps) {
  frmMain& m = station->main();
  drive("O1\r");
  EXPECT_TRUE(commands().DriveOnTarget());
  EXPECT_EQ(ui::caption(m.control("lblLamp")), "On Target");
  drive("O0\r");
  EXPECT_FALSE(commands().DriveOnTarget());
  EXPECT_EQ(ui::caption(m.control("lblLamp")), "OFF Target");
  EXPECT_EQ(ui::backColor(m.control("Shape1")), ui::vbRed);
  // A value that an on-target report would disturb if it also went to the remote station's
  // handler.
  ApisOf(*station).remote->SetStatus(2);
  drive("O1\r");
  EXPECT_EQ(ApisOf(*station).remote->Status(), 2) << "the MicroLynx's lamps touch nothing else";
}

TEST_F(MicroLynxTest, AlarmsAndMessages) {
  // Four lines in one feed, each giving one message box in the order received; SE and FU share the
  // same text.
  drive("M9\rSE\rFU\rNS\r");
  ASSERT_EQ(boxes.shown().size(), 4u);
  EXPECT_EQ(boxes.shown()[0].text, "Requested Position Exceeds the Maximum Travel.");
  EXPECT_EQ(boxes.shown()[0].title, "Max Error");
  EXPECT_TRUE(boxes.shown()[0].systemModal);
  EXPECT_EQ(boxes.shown()[1].text, "I/O Dipswitch 55 must be on and 56 must be off.");
  EXPECT_EQ(boxes.shown()[2].text, boxes.shown()[1].text);
  EXPECT_EQ(boxes.shown()[3].text, "Saw is not running.");
  EXPECT_EQ(boxes.shown()[3].title, "");

  // TO closes the screen that OT opens; with nothing open it must not show it.
  drive("TO\r");
  EXPECT_FALSE(visible("frmTemp"));
  drive("OT\r");
  EXPECT_TRUE(visible("frmTemp"));
  drive("TO\r");
  EXPECT_FALSE(visible("frmTemp"));
  drive("ME\r");
  EXPECT_TRUE(visible("frmStall"));
  drive("U9\r");
  EXPECT_TRUE(visible("frmUnload"));
  calls.clear();
  // L1 and L2 are taken silently, "X" is too short to hold a code and "pa1" fails on case. A line
  // that nothing takes clears the reply line, so the last one leaves it empty.
  drive("L1\rL2\rX\rpa1\r");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(parser().ReplyLine(), "");
}

// RV only stores the version; the check comes with ES, so RV has to arrive first.
TEST_F(MicroLynxTest, VersionCheckRefusesAProgramOlderThan45) {
  struct Case {
    const char* lines;
    bool refused;
  } cases[] = {{"RV4.5\rES\r", false}, {"RV4.49\rES\r", true}, {"RV0\rES\r", true}};
  for (const auto& c : cases) {
    // Each case a start of its own: the end the case before came to is not this one's.
    resetProgramEndForTests();
    // Boxes and program ends add up over the cases, so each case compares against its own starting
    // counts.
    const size_t before = boxes.shown().size();
    const int ends = endProgramCalls;
    // Set to a value other than 0, so that the 0 expected below shows the start-up report reset
    // it, in the refused cases too.
    ApisOf(*station).remote->SetStatus(1);
    drive(c.lines);
    EXPECT_EQ(ApisOf(*station).remote->Status(), 0) << c.lines;
    EXPECT_EQ(endProgramCalls - ends, c.refused ? 1 : 0) << c.lines;
    ASSERT_EQ(boxes.shown().size() - before, c.refused ? 1u : 0u) << c.lines;
    if (c.refused) {
      EXPECT_EQ(boxes.shown().back().text, "The Microlynx program but be version 4.5 or higher!");
      EXPECT_EQ(boxes.shown().back().icon, MsgIcon::Critical);
    }
  }
}

TEST_F(MicroLynxTest, StartAndSetUpRequests) {
  station->screens().at("frmEStop").Display();
  startUp().HomeRequested = false;
  drive("T5\r");
  EXPECT_FALSE(visible("frmEStop"));
  EXPECT_TRUE(visible("frmHome"));
  // With a home already requested, T5 starts the restart timer; without one, as above, it opens
  // the home screen.
  startUp().HomeRequested = true;
  drive("T5\r");
  EXPECT_TRUE(station->parentForm().tmrRestart.enabled());

  calls.clear();
  drive("X9\r");
  EXPECT_TRUE(startUp().DriveSetupNeeded);
  EXPECT_FALSE(startUp().HomeRequested);
  // A repeated request must not open the encoder screen a second time.
  drive("X9\r");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "frmMLEncoder.Display"), 1);
}

TEST_F(MicroLynxTest, DriveErrorSwitchesToEchoForTheRestOfTheRun) {
  EXPECT_EQ(MicroLynxErrorText(1234), "1234");
  // The output number is the error number less 2000, so 2021 names output 21; 2027 has no text and
  // stays a bare number.
  EXPECT_EQ(MicroLynxErrorText(2021), "2021 (The output #21 has no load on it.  Please check wiring.)");
  EXPECT_EQ(MicroLynxErrorText(2027), "2027");
  EXPECT_EQ(MicroLynxErrorText(2056).substr(0, 20), "2056 (The output #56");
  auto& error = dynamic_cast<frmError&>(station->screens().at("frmError"));
  // Not an error number: dropped.
  drive("RAabc\rRA0\r");
  EXPECT_FALSE(link().state().DriveErrorEcho);
  EXPECT_FALSE(error.Visible());

  station->home().Display();
  drive("RA2034\r");
  EXPECT_TRUE(link().state().DriveErrorEcho);
  EXPECT_TRUE(error.Visible());
  EXPECT_FALSE(visible("frmHome"));
  EXPECT_EQ(error.text1(),
            "Error# 2034 (The output #34 has no load on it.  Please check wiring.)\r\n");
  // In echo mode each character goes to the error screen before line assembly, so O1 never reaches
  // the dispatch.
  drive("T5\rO1\r");
  EXPECT_FALSE(commands().DriveOnTarget()) << "a later report is shown, not acted on";
  EXPECT_NE(error.text1().find("T5"), std::string::npos);
  EXPECT_NE(error.text1().find("O1"), std::string::npos);
  // Even a further RA is only echoed as characters, so no explanation for 1100 is added.
  drive("RA1100\r");
  EXPECT_EQ(error.text1().find("1100: This error"), std::string::npos);
}

}  // namespace
}  // namespace tsst::test
