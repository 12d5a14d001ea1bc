// The device connection of a start-up run and the home screen's own buttons, with the devices of
// other subsystems faked and the drive simulator in process.
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <map>

#include "config/settings.h"
#include "platform/ui/controls.h"
#include "shell/device_connection.h"
#include "shell/frm_home.h"
#include "shell/frm_notices.h"
#include "shell/update_policy.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "shell/frm_main.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tools/drive_sim/drive_simulator.h"

namespace tsst::test {
namespace {

using Calls = std::vector<std::string>;
using Outcome = DeviceConnection::Outcome;

// Stands in for the PLC and keeps two things apart: whether InitPLC succeeds (answers) and whether
// the link is up now (connected). A test can therefore drop the link after a good start by
// clearing connected alone. The calls pointer has no target until SetUp sets it, and InitPLC and
// AirPressurePresent write through it without checking.
struct FakePlc : RecordingPlc {
  bool answers = true, air = true, connected = false;
  Calls* calls = nullptr;
  bool InitPLC() override {
    calls->push_back("InitPLC");
    // A failed InitPLC also leaves PLCConnected() false, so code that asks later sees the same
    // result as the start-up run did.
    connected = answers;
    return answers;
  }
  bool AirPressurePresent() override {
    calls->push_back("AirPressurePresent");
    return air;
  }
  // Not recorded, so questions about the link never appear in the call lists that the tests
  // compare exactly.
  bool PLCConnected() const override { return connected; }
};

// The three auxiliary devices, each answering as the test says.
struct FakeDevices {
  bool remote = true, inkJet = true, array1 = true, array2 = true;
  // The port InkJetFindEvo reports; 0 means the search found no printer.
  int found = 0;
  Calls* calls = nullptr;
  // Each nested fake reaches the shared answers through d. The comma expression logs the call
  // first and then yields the answer, so a refused call is in the list too.
  struct Remote : RemoteStandIn {
    FakeDevices* d;
    bool Connect() override { return d->calls->push_back("RemoteConnect"), d->remote; }
  } remoteStation;
  struct InkJet : InkJetStandIn {
    FakeDevices* d;
    bool InkJetStartUp() override { return d->calls->push_back("InkJetStartUp"), d->inkJet; }
    int InkJetFindEvo() override { return d->calls->push_back("FindEvo"), d->found; }
  } printer;
  struct BinLights : BinLightsStandIn {
    FakeDevices* d;
    bool TalArrayInitialize(int a) override {
      d->calls->push_back("TalArray" + std::to_string(a));
      // Any number other than 1 gets array 2's answer.
      return a == 1 ? d->array1 : d->array2;
    }
    void TalArrayDisplay() override { d->calls->push_back("frmTalArray.Display"); }
  } binLights;
  // The back pointers refer to this very object. A copy would still log to, and answer from, the
  // original, so the fixture holds one instance and wires its members directly.
  FakeDevices() { remoteStation.d = printer.d = binLights.d = this; }
  void wire(StationApis& apis) {
    apis.remote.wire(remoteStation);
    apis.inkJet.wire(printer);
    apis.binLights.wire(binLights);
  }
};

struct FakeDefecting : DefectingStandIn {
  bool opens = true;
  Calls* calls = nullptr;
  bool OpenComm() override { return calls->push_back("OpenComm"), opens; }
};

// Holds the printer choice as a number, where 2 means the ink-jet is selected. SetPrinterState
// both records the call and changes the state, so after SetPrinterState(0) InkJetPrinterSelected()
// turns false and a new run would see no ink-jet.
struct FakePrinting : PrintingStandIn {
  long state = 0;
  int port = 0;
  Calls* calls = nullptr;
  long CurrentPrinterState() override { return state; }
  bool InkJetPrinterSelected() override { return state == 2; }
  int InkJetPort() override { return port; }
  void SetPrinterState(long s) override {
    calls->push_back("SetPrinterState(" + std::to_string(s) + ")");
    state = s;
  }
};

// Builds a station whose devices are all fakes and whose drive port leads to a simulator only
// after driveAnswers(). A test changes settings and answers, calls run(), then checks the outcome,
// the home screen's buttons and the order of calls in devCalls. Screens and the drive's port keep
// their state between runs of one test, so a test with several runs has to reset what it checks.
class DeviceConnectionTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    portsLeadNowhere();
    // The hook ignores the requested length and handles pending Qt events instead, so code that
    // waits through this clock still gets its posted events and the test does not really sleep.
    clock.setSleepHook([](int) { QCoreApplication::processEvents(); });
    // All four fakes write to one list, which is what lets a test check the order of calls across
    // different devices and not just within one.
    for (auto* c : {&fakePlc.calls, &devices.calls, &defecting.calls, &printing.calls})
      *c = &devCalls;
    // Has to be in place before build(), because the fakes are wired to the station passed in
    // here. The PLC fake also takes its settings from that station.
    options.wireApis = [this](Station& s) {
      fakePlc.settings = &s.settings();
      ApisOf(s).plc.wire(fakePlc);
      devices.wire(ApisOf(s));
      ApisOf(s).defecting.wire(defecting);
      ApisOf(s).printing.wire(printing);
    };
    build();
    // The base case for every test here: a real run rather than demo mode, with an MDRIVE as the
    // only configured device. Tests add further devices on top of this.
    settings().setDemoMode(false);
    settings().setDriveType("MDRIVE");
    // Port 3 is also the number driveAnswers() gives the simulator's link; the two must stay equal
    // for the drive to be reached.
    settings().setMDrivePort(0, 3);
    settings().setTSPortSearch(false);
  }
  void TearDown() override {
    // The port is closed while its link still exists. The link goes before the simulator because
    // it was constructed on a reference to it.
    station->drive().Comm1.close();
    StationTest::TearDown();
    link.reset();
    sim.reset();
  }
  // Without this call nothing answers on the drive's port. To call it again in the same test,
  // close Comm1 and reset link first: the assignment to sim destroys the old simulator while an
  // old link would still refer to it.
  void driveAnswers() {
    sim = std::make_unique<drivesim::DriveSimulator>();
    link = std::make_unique<drivesim::InProcessLink>(*sim, 3);
  }
  // Clears devCalls first, so the list holds this run's calls alone. The connection object is new
  // each time and dies on return, which is why the failure count is copied into failed.
  Outcome run() {
    devCalls.clear();
    DeviceConnection c(*station);
    const Outcome o = c.Run();
    failed = c.FailedDeviceCount();
    return o;
  }
  frmHome& h() { return station->home(); }
  std::string cap(QWidget* w) { return ui::caption(w).toStdString(); }

  Calls devCalls;
  FakePlc fakePlc;
  FakeDevices devices;
  FakeDefecting defecting;
  FakePrinting printing;
  int failed = 0;
  BinLightsStandIn binLightsStandIn;
  // Declared before link so that link, which refers to it, is also destroyed first when the
  // fixture goes away.
  std::unique_ptr<drivesim::DriveSimulator> sim;
  std::unique_ptr<drivesim::InProcessLink> link;
};

// With only SetUp's settings, each other device button must say NOT INSTALLED, turn grey and be
// disabled, while the bin-light button is hidden altogether. The drive itself goes through the
// simulator, so the fakes' list stays empty.
TEST_F(DeviceConnectionTest, OnlyTheDriveConfiguredStartsTheDriveLink) {
  driveAnswers();
  EXPECT_EQ(run(), Outcome::DriveLinkStarted);
  EXPECT_EQ(cap(h().cmdPlc), "PLC - NOT INSTALLED");
  EXPECT_EQ(cap(h().cmdMdrive), "MDRIVE - CONNECTED TO COMM 3");
  EXPECT_EQ(cap(h().cmdRemoteSerial), "REMOTE SERIAL - NOT INSTALLED");
  EXPECT_EQ(cap(h().cmdInkJet), "INKJET PRINTER - NOT INSTALLED");
  EXPECT_EQ(cap(h().cmdDefecting), "DEFECTING - NOT INSTALLED");
  for (QPushButton* b : {h().cmdPlc, h().cmdRemoteSerial, h().cmdInkJet, h().cmdDefecting}) {
    EXPECT_EQ(ui::backColor(b), 0x808080u) << cap(b);
    EXPECT_FALSE(b->isEnabled());
  }
  EXPECT_EQ(ui::backColor(h().cmdMdrive), ui::vbGreen);
  EXPECT_TRUE(h().cmdTalArray->isHidden());
  EXPECT_TRUE(devCalls.empty());
  EXPECT_TRUE(station->parentForm().StartUpComplete());
  EXPECT_TRUE(station->drive().tmrCommRead.enabled());
}

TEST_F(DeviceConnectionTest, EveryConfiguredDeviceIsTriedInOrderAndFailuresAreCounted) {
  // With this value the expected calls contain no InitPLC; the PLC test sets 1 to have the PLC
  // contacted.
  settings().setIOOption(4);
  settings().setRemoteSerialPort(5);
  // Selects the ink-jet in FakePrinting; any other value would make InkJetPrinterSelected() false.
  printing.state = 2;
  printing.port = 6;
  settings().setDefectPort("7");
  settings().setTalArray1(true);
  settings().setTalArray2(true);
  settings().setTalArray1Port(8);
  settings().setTalArray2Port(9);
  struct Case {
    const char* name;
    bool drive, remote, inkJet;
    int found;
    bool defect, a1, a2;
    // Each array counts as a device of its own, so "all fail" gives drive, remote, ink-jet,
    // defecting and two arrays, 6 in all. An ink-jet that fails to start but is found by the
    // search does not count.
    int failures;
  };
  const Case cases[] = {
      {"all answer", true, true, true, 0, true, true, true, 0},
      {"ink-jet found by the search", true, true, false, 6, true, true, true, 0},
      {"all fail", false, false, false, 0, false, false, false, 6},
      {"array 1 fails, array 2 answers", true, true, true, 0, true, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes the previous round's simulator off the port. Otherwise the "all fail" round would
    // still find the drive answering from the round before.
    station->drive().Comm1.close();
    link.reset();
    if (c.drive) driveAnswers();
    devices.remote = c.remote;
    devices.inkJet = c.inkJet;
    devices.found = c.found;
    defecting.opens = c.defect;
    devices.array1 = c.a1;
    devices.array2 = c.a2;
    // The "all fail" round leaves this button showing. Hiding it here means that a visible button
    // in the last round was shown by that round's own run.
    h().cmdTryAgain->hide();
    const Outcome o = run();
    EXPECT_EQ(failed, c.failures);
    EXPECT_EQ(o, c.failures ? Outcome::Failed : Outcome::DriveLinkStarted);
    // The list is the same whether devices answer or fail, except for the search, which is tried
    // only after InkJetStartUp fails. One failure therefore must not end the run early.
    Calls want = {"RemoteConnect", "InkJetStartUp"};
    if (!c.inkJet) want.push_back("FindEvo");
    want.insert(want.end(), {"OpenComm", "TalArray1", "TalArray2"});
    EXPECT_EQ(devCalls, want);
    EXPECT_EQ(cap(h().cmdRemoteSerial),
              c.remote ? "REMOTE SERIAL - CONNECTED TO COMM 5" : "REMOTE SERIAL - FAILED");
    EXPECT_EQ(cap(h().cmdInkJet), c.inkJet || c.found ? "INKJET PRINTER - CONNECTED TO COMM 6"
                                                      : "INKJET PRINTER - FAILED");
    // A connected printer's button is disabled; a failed one stays enabled so that it can be
    // pressed to deselect the printer.
    EXPECT_EQ(h().cmdInkJet->isEnabled(), !(c.inkJet || c.found));
    EXPECT_EQ(cap(h().cmdDefecting),
              c.defect ? "DEFECTING - CONNECTED TO COMM 7" : "DEFECTING - FAILED");
    const std::string line1 = c.a1 ? "TALARRAY1 - CONNECTED TO COMM 8" : "TALARRAY1 - FAILED";
    const std::string line2 = c.a2 ? "TALARRAY2 - CONNECTED TO COMM 9" : "TALARRAY2 - FAILED";
    EXPECT_EQ(cap(h().cmdTalArray), line1 + "\r\n" + line2);
    // Both arrays share one button, and array 2 decides its colour. In the last round the first
    // line reads FAILED on a green button, while the failure count of 1 still brings up TRY AGAIN.
    EXPECT_EQ(ui::backColor(h().cmdTalArray), c.a2 ? ui::vbGreen : ui::vbRed);
    EXPECT_FALSE(h().cmdTalArray->isHidden());
    EXPECT_EQ(h().cmdTryAgain->isHidden(), c.failures == 0);
    EXPECT_EQ(cap(h().Label2), c.failures ? "Could not communicate with devices in red. Make "
                                            "sure power is on.\r\nPress TRY AGAIN."
                                          : "");
  }
}

TEST_F(DeviceConnectionTest, OnlyArrayTwoConfiguredAndTheStandInThatCannotOpenItsPort) {
  driveAnswers();
  settings().setTalArray2(true);
  settings().setTalArray2Port(9);
  // Without the bin-light link (its stand-in) no array opens.
  ApisOf(*station).binLights.wire(binLightsStandIn);
  EXPECT_EQ(run(), Outcome::Failed);
  // Array 1 is not configured, so the first line is the bare heading and only the second line
  // carries a result.
  EXPECT_EQ(cap(h().cmdTalArray), "TALARRAY\r\nTALARRAY2 - FAILED");
  EXPECT_EQ(ui::backColor(h().cmdTalArray), ui::vbRed);
  EXPECT_TRUE(h().cmdTalArray->isEnabled());
  EXPECT_EQ(failed, 1);
}

TEST_F(DeviceConnectionTest, ThePlcAndItsAirPressure) {
  // Turns the PLC on for this test. Its port is set as text, unlike the numeric ports of the
  // remote serial link and the arrays.
  settings().setIOOption(1);
  settings().setPLCPort("4");
  driveAnswers();
  // Answers without air: the banner, the air poll, no TRY AGAIN, start-up not complete.
  fakePlc.air = false;
  EXPECT_EQ(run(), Outcome::WaitingForAir);
  EXPECT_EQ(cap(h().cmdPlc), "PLC - CONNECTED TO COMM 4");
  // Green stands for the link alone: the PLC answered, and missing air is shown by the banner
  // instead.
  EXPECT_EQ(ui::backColor(h().cmdPlc), ui::vbGreen);
  EXPECT_FALSE(h().lblAirPressure->isHidden());
  EXPECT_TRUE(h().tmrAirCheck.enabled());
  EXPECT_TRUE(h().cmdTryAgain->isHidden());
  EXPECT_FALSE(station->parentForm().StartUpComplete());

  // The air poll: still no air keeps the banner; the E-stop screen stops it; air returning
  // stops it and restarts the start-up; with the PLC link down it does nothing.
  h().Command1->show();
  // Command1 was shown just before, so finding it hidden proves that the poll really ran and did
  // not merely leave the timer on.
  clock.advance(200);
  EXPECT_TRUE(h().Command1->isHidden());
  EXPECT_TRUE(h().tmrAirCheck.enabled());
  // Air is back but the link is down. If the poll read the air input without asking PLCConnected()
  // first, it would restart the start-up here.
  fakePlc.connected = false;
  fakePlc.air = true;
  clock.advance(400);
  EXPECT_TRUE(h().tmrAirCheck.enabled());
  EXPECT_FALSE(station->parentForm().tmrRestart.enabled());
  fakePlc.connected = true;
  clock.advance(200);
  EXPECT_FALSE(h().tmrAirCheck.enabled());
  EXPECT_TRUE(station->parentForm().tmrRestart.enabled());
  // The poll has armed a restart. Switching it off keeps a start-up run of its own from mixing
  // with the second half of the test.
  station->parentForm().tmrRestart.setEnabled(false);

  // A PLC that fails: its air input is never read, and the run ends with TRY AGAIN.
  station->drive().Comm1.close();
  link.reset();
  driveAnswers();
  fakePlc.answers = false;
  EXPECT_EQ(run(), Outcome::Failed);
  // Exactly one call: AirPressurePresent would be listed here if the air input were read after the
  // failure.
  EXPECT_EQ(devCalls, Calls{"InitPLC"});
  EXPECT_EQ(cap(h().cmdPlc), "PLC - FAILED");
  EXPECT_TRUE(h().cmdPlc->isEnabled());
  // The first half left the banner showing, so this also checks that a new run takes it down.
  EXPECT_TRUE(h().lblAirPressure->isHidden());
}

TEST_F(DeviceConnectionTest, TheEStopAndAFactoryDriveStopTheRun) {
  // No PLC call is expected with this option, while the remote serial link is configured. An empty
  // devCalls below therefore means that the run stopped before reaching it.
  settings().setIOOption(4);
  settings().setRemoteSerialPort(5);
  // The E-stop held before the PLC: nothing is contacted.
  station->parentForm().pendant().setEStopActiveForTests(true);
  EXPECT_EQ(run(), Outcome::EStop);
  EXPECT_TRUE(devCalls.empty());
  // The caption has no result after the dash, because the run stopped before the drive was tried.
  EXPECT_EQ(cap(h().cmdMdrive), "MDRIVE -");
  station->parentForm().pendant().setEStopActiveForTests(false);

  // A drive that answered with its factory banner: the installer has the screen; the button
  // stays yellow.
  station->drive().stateForTests().DriveStartState = 1;
  EXPECT_EQ(run(), Outcome::DriveNeedsProgram);
  EXPECT_TRUE(devCalls.empty());
  EXPECT_EQ(ui::backColor(h().cmdMdrive), ui::vbYellow);
  EXPECT_EQ(cap(h().Label2), "");
  EXPECT_TRUE(h().cmdTryAgain->isHidden());
}

// ---- the home screen's buttons ----

class HomeScreenTest : public DeviceConnectionTest {
 protected:
  // Reduces the recorded calls to those the home screen tests compare: drive commands, homing
  // parameters, the pusher abort, anything containing "Display" and the saved-setup calls. It
  // reads the list named calls, not devCalls, which belongs to the device fakes.
  Calls sent() {
    Calls out;
    for (const auto& c : calls)
      if (c.rfind("SendCommand", 0) == 0 || c == "SendHomingParameters" ||
          c == "AbortPusherMode" || c.find("Display") != std::string::npos ||
          c.find("MDriveSetupSaved") != std::string::npos)
        out.push_back(c);
    return out;
  }
};

// A drive that asks for the wait screen and is done with it within the home command's pause:
// the wait screen does not stay over the main screen.
TEST_F(HomeScreenTest, AQuickDriveDoesNotLeaveTheHomingWaitScreenUp) {
  // Answers from inside SendCommand, so both the wait request and its end arrive before the home
  // command's code continues. The using declaration keeps the other SendCommand overloads visible,
  // which this override would otherwise hide.
  struct QuickDrive : RecordingDrive {
    DriveLink* link = nullptr;
    using DriveApi::SendCommand;
    bool SendCommand(long cmd, std::string& value) override {
      // The command is recorded before the replies are dispatched, so the list keeps its order
      // even if handling a reply sends something itself.
      const bool sent = RecordingDrive::SendCommand(cmd, value);
      if (cmd == 10) {
        link->DispatchMDriveLine("WS");
        link->DispatchMDriveLine("WH");
      }
      return sent;
    }
  } drive;
  // Must be set before the click, since command 10 dereferences it.
  drive.link = &station->drive();
  ApisOf(*station).drive.wire(drive);
  settings().setDriveType("MDRIVE");
  h().DisplayToReHome();
  click(&h(), "Command1");
  EXPECT_TRUE(station->main().Visible());
  EXPECT_FALSE(station->wait().Visible());
}

TEST_F(HomeScreenTest, OkTakesTheDrivesOwnPathAndTheRemoteRequestOnlyWhenOkIsOffered) {
  // A flag that is read and then cleared: each round ends by checking that the home command used
  // it up, so that a saved setup is not applied twice.
  struct SetupFake : SetupStandIn {
    bool saved = false;
    bool MDriveSetupSaved() override { return saved; }
    void ClearMDriveSetupSaved() override { saved = false; }
  } setup;
  ApisOf(*station).setup.wire(setup);
  recordDrive();
  struct Case {
    const char* driveType;
    bool saved;
    Calls want;
  };
  // Two choices show here. A saved setup adds SendCommand(52,2) just before the home command. The
  // drive type is matched by exact spelling: "microlynx" still gets homing parameters as the
  // MDRIVE does, while "MicroLynx" gets the scriben line instead.
  const Case cases[] = {
      {"MDRIVE", false, {"AbortPusherMode", "SendHomingParameters", "SendCommand(10,1)"}},
      {"microlynx", true,
       {"AbortPusherMode", "SendHomingParameters", "SendCommand(52,2)", "SendCommand(10,1)"}},
      {"MicroLynx", false, {"AbortPusherMode", "SendCommand(23,scriben=0\r)", "SendCommand(10,1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driveType);
    settings().setDriveType(c.driveType);
    setup.saved = c.saved;
    // Both flags start opposite to what is expected afterwards, so each round proves that homing
    // changed them.
    startUp().DriveSetupNeeded = true;
    startUp().HomeRequested = false;
    h().DisplayToReHome();
    // Drops whatever DisplayToReHome recorded, leaving only the calls of the request itself.
    calls.clear();
    // A remote request while OK is offered homes just like OK.
    EXPECT_TRUE(station->RemoteHomeRequest());
    EXPECT_EQ(sent(), c.want);
    EXPECT_FALSE(setup.saved);
    EXPECT_FALSE(startUp().DriveSetupNeeded);
    EXPECT_TRUE(startUp().HomeRequested);
    EXPECT_FALSE(h().Visible());
    EXPECT_TRUE(station->wait().Visible());
    EXPECT_EQ(station->wait().lblStatus->text(), "Homing...");
    // The MDrive disables OK while it homes; the MicroLynx leaves it as it was.
    EXPECT_EQ(h().Command1->isEnabled(), std::string(c.driveType) == "MicroLynx");
  }
  // Hidden, or showing with OK disabled: a remote request is ignored.
  settings().setDriveType("MDRIVE");
  calls.clear();
  EXPECT_FALSE(station->RemoteHomeRequest());
  // The last round, a MicroLynx, left OK enabled, so it is Display() that withdraws it.
  // DisplayToReHome() is the call that offers OK.
  h().Display();
  EXPECT_FALSE(station->RemoteHomeRequest());
  EXPECT_EQ(sent(), Calls{});
}

TEST_F(HomeScreenTest, DisplayDisablePrinterInitializeAndTheBinLightButton) {
  recordDrive();
  settings().setDriveType("MicroLynx");
  station->parentForm().resize(800, 600);
  // The frame's size in twips, matching the 800 by 600 pixels above at 15 twips to the pixel. The
  // screen takes its own size from it: 12000 - 400 = 11600 wide and 9000 - 700 = 8300 high.
  station->parentForm().setPlacedSize(12000, 9000);
  // Replaces the check of the computer's own files, so the result does not depend on where the
  // test runs. "0" means that updates are not disabled.
  station->hooks().autoUpdatesDisabled = [] { return std::string("0"); };
  h().Display();
  EXPECT_FALSE(h().Command2->isHidden());  // Diagnostics for the MicroLynx only
  EXPECT_EQ(h().Width(), 11600);
  EXPECT_EQ(h().Height(), 8300);
  // Centred in the frame: (12000 - 5415) / 2 = 3292.5 twips from the left, converted to pixels.
  EXPECT_EQ(h().cmdMdrive->x(), ui::twipsToPx((12000 - 5415) / 2.0));
  EXPECT_FALSE(h().lblUpdates->isHidden());  // a machine that updates itself
  settings().setDriveType("MDRIVE");
  h().Display();
  settings().setDriveType("MicroLynx");
  h().Display();
  EXPECT_TRUE(h().Command2->isHidden());  // once hidden, until the program starts again

  // DISABLE PRINTER: Cancel changes nothing; OK deselects the printer and tries again.
  boxes.answer(MsgResult::Cancel);
  // Shown by hand so that the Cancel and OK paths can be told apart: only OK hides it and arms the
  // restart.
  h().cmdTryAgain->show();
  h().cmdInkJet_Click();
  EXPECT_EQ(boxes.shown().back().title, "DISABLE PRINTER");
  EXPECT_EQ(boxes.shown().back().text,
            "If the printer is malfunctioning, press OK to temporarily disable it and try again.");
  EXPECT_TRUE(devCalls.empty());
  EXPECT_FALSE(station->parentForm().tmrRestart.enabled());
  boxes.answer(MsgResult::OK);
  h().cmdInkJet_Click();
  EXPECT_EQ(devCalls, Calls{"SetPrinterState(0)"});
  EXPECT_TRUE(h().cmdTryAgain->isHidden());
  EXPECT_TRUE(station->parentForm().tmrRestart.enabled());

  h().cmdTalArray_Click();
  EXPECT_EQ(devCalls.back(), "frmTalArray.Display");

  calls.clear();
  h().Label3_Click();
  EXPECT_EQ(sent(), (Calls{"SendCommand(50,0)", "SendCommand(52,1)"}));
  EXPECT_TRUE(station->screens().at("frmInit").Visible());
  EXPECT_FALSE(h().Visible());
}

// The update check reads a machine's files as apt does; each case is a machine of its own.
constexpr const char* kStatus = "var/lib/dpkg/status";
// The package comes second on purpose. The reader has to pass over the status of "apt", and the
// blank line between the records ends the first one.
constexpr const char* kInstalled =
    "Package: apt\nStatus: install ok installed\n\n"
    "Package: unattended-upgrades\nStatus: install ok installed\nVersion: 2.9.1\n";
// The number in the name sets the order of reading: a part starting with 10 comes before it and
// one starting with 99 after it, so the latter can override its values.
constexpr const char* kAutoUpgrades = "etc/apt/apt.conf.d/20auto-upgrades";
constexpr const char* kTurnedOn =
    "APT::Periodic::Update-Package-Lists \"1\";\nAPT::Periodic::Unattended-Upgrade \"1\";\n";

// Writes the given files, by path relative to the root, into a new folder. The counter lives on
// between calls, so no case finds files left by another. The root is created first because a case
// may have no files at all.
std::filesystem::path machine(const std::map<std::string, std::string>& files) {
  static int n = 0;
  const auto root = home() / ("machine" + std::to_string(++n));
  std::filesystem::create_directories(root);
  for (const auto& [file, text] : files) writeText(root / file, text);
  return root;
}

TEST(StartUpNotices, UpdatesAreOnWhileDebiansUnattendedUpgradesRun) {
  // Both halves of the rule are covered: with the package missing or "config-files" as its state,
  // the settings do not matter, and with it installed they decide. "7d" and "always" count as on,
  // being neither empty nor "0". "#clear APT::Periodic" also removes the names below it, so the
  // interval falls back to "0" and the answer is "1".
  const struct {
    const char* what;
    std::map<std::string, std::string> files;
    // The expected answer is about updates being disabled, so "1" means that the machine does not
    // update itself.
    const char* disabled;
  } cases[] = {
      {"nothing installed or set", {}, "1"},
      {"the package and Debian's 20auto-upgrades", {{kStatus, kInstalled}, {kAutoUpgrades, kTurnedOn}}, "0"},
      {"set, but the package is not installed", {{kAutoUpgrades, kTurnedOn}}, "1"},
      {"the package removed, its settings kept",
       {{kStatus, "Package: unattended-upgrades\nStatus: deinstall ok config-files\n"},
        {kAutoUpgrades, kTurnedOn}},
       "1"},
      {"installed, never set", {{kStatus, kInstalled}}, "1"},
      {"set to 0", {{kStatus, kInstalled}, {kAutoUpgrades, "APT::Periodic::Unattended-Upgrade \"0\";"}}, "1"},
      {"a later part sets 0",
       {{kStatus, kInstalled}, {kAutoUpgrades, kTurnedOn},
        {"etc/apt/apt.conf.d/99no-upgrades", "APT::Periodic::Unattended-Upgrade \"0\";"}},
       "1"},
      {"apt.conf comes after the parts",
       {{kStatus, kInstalled}, {kAutoUpgrades, kTurnedOn},
        {"etc/apt/apt.conf", "APT::Periodic::Unattended-Upgrade \"0\";"}},
       "1"},
      {"a part apt does not read",
       {{kStatus, kInstalled}, {kAutoUpgrades, kTurnedOn},
        {"etc/apt/apt.conf.d/99no-upgrades.disabled", "APT::Periodic::Unattended-Upgrade \"0\";"},
        {"etc/apt/apt.conf.d/99no~upgrades", "APT::Periodic::Unattended-Upgrade \"0\";"}},
       "0"},
      {"blocks, any case, comments",
       {{kStatus, kInstalled},
        {"etc/apt/apt.conf.d/50mine.conf",
         "// APT::Periodic::Unattended-Upgrade \"0\";\n/* APT::Periodic::Enable \"0\"; */\n"
         "apt { periodic { unattended-upgrade \"always\"; # every run\n }; };\n"}},
       "0"},
      {"a quoted name beside a list of origins",
       {{kStatus, kInstalled},
        {"etc/apt/apt.conf.d/50unattended-upgrades",
         "Unattended-Upgrade::Origins-Pattern {\n  \"origin=Debian,codename=${distro_codename}\";\n};\n"},
        {kAutoUpgrades, "\"APT::Periodic::Unattended-Upgrade\" \"7d\";"}},
       "0"},
      {"the daily job switched off",
       {{kStatus, kInstalled}, {kAutoUpgrades, kTurnedOn},
        {"etc/apt/apt.conf.d/10periodic", "APT::Periodic::Enable \"0\";"}},
       "1"},
      {"cleared by a later part",
       {{kStatus, kInstalled}, {kAutoUpgrades, kTurnedOn},
        {"etc/apt/apt.conf.d/99clear", "#clear APT::Periodic;"}},
       "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(AutoUpdatesDisabled(machine(c.files)), c.disabled) << c.what;
}

// The home screen warns only while the machine installs updates by itself, as its files say at
// each display.
TEST_F(HomeScreenTest, TheUpdateNoticeShowsWhileTheMachineUpdatesItself) {
  const auto root = machine({{kStatus, kInstalled}, {kAutoUpgrades, kTurnedOn}});
  // The lambda keeps its own copy of the path and reads the files again on each call, which lets
  // the second display see the rewritten part.
  station->hooks().autoUpdatesDisabled = [root] { return AutoUpdatesDisabled(root); };
  h().Display();
  EXPECT_FALSE(h().lblUpdates->isHidden());
  EXPECT_EQ(ui::caption(h().lblUpdates),
            "Automatic updates are not switched off on this computer: an update may restart it "
            "while the saw is working.");
  // Overwrites the same part instead of adding a later one. The package stays installed, so the
  // setting alone takes the notice away.
  writeText(root / "etc/apt/apt.conf.d/20auto-upgrades", "APT::Periodic::Unattended-Upgrade \"0\";\n");
  h().Display();
  EXPECT_TRUE(h().lblUpdates->isHidden());
}

TEST_F(HomeScreenTest, TabletModeNoticeAndHelpCard) {
  station->tabletMode().Display();
  const QString t = ui::caption(station->tabletMode().Label1);
  EXPECT_TRUE(t.startsWith("This program is not compatible with Windows Tablet Mode."));
  EXPECT_TRUE(t.endsWith("Below that, change to 'Don't ask me and don't switch."));
  EXPECT_EQ(t.count("\r\n"), 5);
  auto& help = station->screens().at("frmHelp");
  EXPECT_EQ(ui::caption(help.control("Label3", 3)), "133.333 Counts/mm");
  EXPECT_EQ(ui::caption(help.control("Label3", 6)), " 4ft = 48\" =");
  EXPECT_EQ(ui::caption(help.control("Label3", 23)), "6096.0 mm");
  EXPECT_EQ(ui::caption(help.control("Label3", 47)), "1524 mm/Sec");
  // Counts the whole array as well as sampling captions, so a missing label is noticed even where
  // no text is compared.
  EXPECT_EQ(ui::controlArray(&help, "Label3").size(), 48u);
  help.Display();
  EXPECT_TRUE(help.Visible());
  // The click lands on a label, not on the form itself, and still has to close the card.
  QTest::mouseClick(help.control("Label3", 10), Qt::LeftButton);
  EXPECT_FALSE(help.Visible());
}

}  // namespace
}  // namespace tsst::test
