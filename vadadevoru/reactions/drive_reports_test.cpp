// The drive's start-up, set-up and fault reports, driven end to end from the drive simulator
// through the station's drive port (an in-process line).
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <map>

#include "platform/host/termination.h"
#include "platform/ini/ini.h"
#include "platform/ui/controls.h"
#include "platform/vb/vb.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "shell/shell_screens.h"
#include "shell/station.h"
#include "tests/support/drive_link_fixture.h"
#include "tools/drive_sim/drive_simulator.h"
#include "vadadevoru/reactions/alarm_screens.h"
#include "vadadevoru/reactions/drive_reports.h"
#include "vadadevoru/api/drive_protocol.h"

namespace tsst::test {
namespace {

using Calls = std::vector<std::string>;

// A PLC with its error register and air input set by the test; reads are recorded.
class ScriptedPlc : public RecordingPlc {
 public:
  // The address is recorded before the lookup, so a test can tell which registers were read, or
  // that none were. A register no test has set reads as an empty string, because the map's
  // operator[] creates the missing entry.
  std::string ReadPLCRegister(const std::string& address) override {
    reads.push_back(address);
    return registers[address];
  }
  // Each check is counted even when the PLC is scripted not to answer. answers is tested first, so
  // with answers false the value of programFits does not matter.
  PlcProgramCheck CheckPLCProgram() override {
    ++checks;
    if (!answers) return PlcProgramCheck::NoAnswer;
    return programFits ? PlcProgramCheck::Fits : PlcProgramCheck::DoesNotFit;
  }
  bool AirPressurePresent() override { return air; }
  std::map<std::string, std::string> registers;
  std::vector<std::string> reads;
  int checks = 0;
  bool programFits = true;
  bool answers = true;
  bool air = false;
};

// The drive as the handlers reach it: the real command set underneath, the motion download
// noted.
class NotingDrive : public DriveStandIn {
 public:
  // Keeps only a reference, so the command set passed in has to outlive this object.
  explicit NotingDrive(DriveApi& commands) : commands_(commands) {}
  using DriveApi::SendCommand;
  // Commands pass through unchanged, so the simulator receives what the real command set sends.
  bool SendCommand(long cmd, std::string& value) override {
    return commands_.SendCommand(cmd, value);
  }
  // Counted instead of sent: the tests can tell whether the end of start got as far as the
  // download without the simulator having to take it.
  void SendMotionParameters() override { ++motionDownloads; }
  int motionDownloads = 0;

 private:
  DriveApi& commands_;
};

// A pusher run that may take the drive's faults itself.
class FaultTakingPusher : public RecordingPusherRun {
 public:
  bool ShowPusherLockOut() override { return taken("ShowPusherLockOut"); }
  bool ShowPusherMotionError() override { return taken("ShowPusherMotionError"); }
  // The code becomes part of the recorded text, for example "PusherToolSafeError(4)", so one
  // comparison checks both the call and its argument.
  bool PusherToolSafeError(int code) override {
    return taken("PusherToolSafeError(" + std::to_string(code) + ")");
  }
  // True by default: the run reports each fault as its own, and the general fault handling should
  // then stay out of it.
  bool takes = true;

 private:
  // Notes the call first, so it is on record whichever answer is given.
  bool taken(const std::string& call) {
    note(call);
    return takes;
  }
};

class DriveReportsTest : public DriveLinkTest {
 protected:
  void SetUp() override {
    DriveLinkTest::SetUp();
    fakePlc.settings = &settings();
    ApisOf(*station).plc.wire(fakePlc);
    // The wrapper needs the fixture's command set, so it is made after the base SetUp() and then
    // wired in as the station's drive.
    noting = std::make_unique<NotingDrive>(commands());
    ApisOf(*station).drive.wire(*noting.get());
    // The 9 here and the setCommPort(9) below must agree: the port reaches the simulator by this
    // number, and the link has to exist before the port is opened.
    link_ = std::make_unique<drivesim::InProcessLink>(sim, 9);
    // Demo mode would make the stop count as homed without any homing, so it is off for these
    // tests.
    settings().setDemoMode(false);
    // Option 1 together with PLC port "2" stands for a station with a PLC. Tests that need one
    // without change the option or set the port to "0".
    settings().setIOOption(1);
    settings().setPLCPort("2");
    sim.setLog({});
    port().setCommPort(9);
    port().setPortOpen(true);
    port().setInputLen(1);
    port().setRThreshold(0);
  }
  void TearDown() override {
    // The line to the simulator goes first, while the base fixture it was set up on is still
    // whole.
    link_.reset();
    DriveLinkTest::TearDown();
  }

  // Hands everything the simulator sent to the report parser.
  void drain() {
    // Pending Qt events run first, so bytes they deliver are counted. The loop then asks again on
    // each pass whether the port is open, because a report can close it: the factory banner does
    // so when it opens the installer.
    QCoreApplication::processEvents();
    while (port().portOpen() && port().inBufferCount() > 0) link().ParseMDriveReply();
  }
  // A failed ASSERT leaves only this helper, not the calling test. An unknown simulator command is
  // therefore reported as a failure, but the test runs on with nothing drained.
  void simSays(const std::string& command) {
    ASSERT_TRUE(sim.command(command)) << command;
    drain();
  }
  // The drive's start: Ctrl-C and the reports it answers with.
  void startDrive() {
    link().StartDriveLink();
    drain();
  }
  ui::Screen& screen(const char* name) { return station->screens().at(name); }
  frmHome& homeScreen() { return station->home(); }
  // isHidden() looks at the control's own flag, so a control on a closed screen can still count as
  // shown. Where that matters the test checks the screen's Visible() as well. A name the screen
  // does not have gives false.
  bool shown(const char* screenName, const char* control) {
    QWidget* c = screen(screenName).control(control);
    return c && !c->isHidden();
  }
  // Reads the label whether or not the box is up, so it may return the text of an earlier notice.
  // Check Visible() too when the box itself matters.
  std::string redText() { return notices().redBox().Label1->text().toStdString(); }
  Notices& notices() { return station->notices(); }
  // Reads the value back from the stored file, not from the settings in memory, which proves that
  // it was saved.
  std::string ini(const char* section, const char* key) {
    return ReadIni(section, key, "C:\\Data\\Config.ini");
  }
  // Tests only that the file exists, under the test's home directory where drive C: is a folder.
  // Once anything in a test has saved, this stays true, so it can only show that nothing has been
  // saved so far.
  bool configSaved() { return std::filesystem::exists(home() / "C" / "Data" / "Config.ini"); }
  // Looks for the whole text of a call, arguments included. An empty string matches no recorded
  // call, which the fault table relies on for its rows without a remote status.
  bool has(const std::string& call) { return std::count(calls.begin(), calls.end(), call) > 0; }

  ScriptedPlc fakePlc;
  FaultTakingPusher takingPusher;
  std::unique_ptr<NotingDrive> noting;
  // Declared before link_, which is built on it: members are destroyed in reverse order, so the
  // link can never outlive its simulator.
  drivesim::DriveSimulator sim{drivesim::PlcDrive()};
  std::unique_ptr<drivesim::InProcessLink> link_;
};

// ---- Start-up ----

TEST_F(DriveReportsTest, StartUpSequenceAsksToHomeAndStopsTheStartUpTimer) {
  homeScreen().Display();
  // The prompt has to be hidden beforehand, or finding it later would not prove that the start-up
  // report brought it up.
  ASSERT_FALSE(shown("frmHome", "Label1"));
  // The timer, the start state and the E-stop screen are all put in the state that the end of
  // start-up has to undo. Left at rest, they would pass the checks below without any handling.
  link().tmrStartupFailed.setEnabled(true);
  link().stateForTests().DriveStartState = 1;
  ui::Screen& estop = screen("frmEStop");
  dynamic_cast<frmEStop&>(estop).DisplayEStop();

  startDrive();

  EXPECT_EQ(sim.receivedLines().front(), "^C");
  // The version is held as ten times the number the operator sees: 38 is version 3.8, as the
  // messages of the failing checks show.
  EXPECT_EQ(startUp().DriveProgramVersion, 38);
  EXPECT_EQ(startUp().DriveProgramFlags, "CPO");
  EXPECT_TRUE(startUp().DriveReportedIOOption);
  // One start asks the PLC once and downloads the motion parameters once. A second count would
  // mean that the end of start was handled twice.
  EXPECT_EQ(fakePlc.checks, 1);
  EXPECT_EQ(noting->motionDownloads, 1);
  EXPECT_EQ(ui::caption(station->wait().lblStatus), "Received MD Version.");
  // "T5": every run stopped, the remote station told, the alarms gone, and the home screen
  // offers OK.
  EXPECT_FALSE(link().tmrStartupFailed.enabled());
  EXPECT_EQ(link().state().DriveStartState, 0);
  EXPECT_TRUE(has("EndPusherRun(True)"));
  EXPECT_TRUE(has("frmRemote.SendStatus(9)"));
  EXPECT_NE(log().find("Rec. Startup Command (T5)"), std::string::npos);
  EXPECT_FALSE(estop.Visible());
  EXPECT_TRUE(homeScreen().Visible());
  EXPECT_TRUE(shown("frmHome", "Label1"));
  EXPECT_EQ(ui::caption(homeScreen().control("Label1")), "Press OK to Home.");
  EXPECT_TRUE(shown("frmHome", "Command1"));
  EXPECT_TRUE(homeScreen().control("Command1")->isEnabled());
  EXPECT_EQ(boxes.shown().size(), 0u);
  EXPECT_EQ(endProgramCalls, 0);
  EXPECT_FALSE(configSaved());  // nothing changed, nothing saved
}

// The stop counts as homed only once the drive ends the wait of the homing the operator's OK
// asked for since the last start-up run, whichever drive reports it: a wait ended otherwise homes
// nothing, and the next start-up run asks for homing again. Without a drive there is nothing to
// home.
TEST_F(DriveReportsTest, TheStopIsHomedOnceTheHomingAskedForSinceTheStartUpEnds) {
  DriveReportsApi& reports = *ApisOf(*station).driveReports;
  for (const std::string drive : {"MDrive", "MicroLynx"}) {
    SCOPED_TRACE(drive);
    settings().setDriveType(drive);
    // The wait's end as the drive's own parser takes it.
    const auto waitEnds = [&] {
      // The two drives have separate parsers. The MicroLynx one is fed character by character and
      // needs the line end to complete the report, while the M-Drive's report comes through the
      // simulator and the port.
      if (drive == "MicroLynx")
        for (char c : std::string("WH\r\n")) link().microLynx().Feed(c);
      else
        simSays("say WH");
    };
    reports.NewStartUp();
    EXPECT_FALSE(reports.StopHomed());
    // The same report that homes the stop further down must do nothing here, since HomingStarted()
    // has not been called after NewStartUp().
    waitEnds();  // no homing asked for
    EXPECT_FALSE(reports.StopHomed());
    reports.HomingStarted();
    // Asking for homing is not enough by itself; the flag waits for the drive to end the wait.
    EXPECT_FALSE(reports.StopHomed());
    waitEnds();
    EXPECT_TRUE(reports.StopHomed());
    // The E-stop's release, a lost drive, an alarm's OK: the start-up runs again.
    reports.NewStartUp();
    EXPECT_FALSE(reports.StopHomed());
    // Demo mode answers true although NewStartUp() has just cleared the homing. It is switched off
    // again so the second drive type starts from a real, unhomed state.
    settings().setDemoMode(true);
    EXPECT_TRUE(reports.StopHomed());
    settings().setDemoMode(false);
  }
}

TEST_F(DriveReportsTest, T5FollowsTheHomeRequestAndTheHomeScreen) {
  struct Case {
    const char* name;
    bool homeRequested, homeVisible, restart;
    bool asksToHome, restartArmed;
  };
  // A home request wins over everything: the first row also asks for a restart, yet the operator
  // is asked to home and the restart timer stays off. Without a request the visible home screen
  // decides, and a restart then takes the place of homing. With neither, the restart flag alone
  // does nothing.
  const Case cases[] = {
      {"home requested", true, false, true, true, false},
      {"home screen, no restart", false, true, false, true, false},
      {"home screen, restart asked", false, true, true, false, true},
      {"home screen hidden, no request", false, false, true, false, false},
  };
  for (const auto& c : cases) {
    // Both flags and the timer are set afresh for each row, so nothing the previous T5 changed can
    // decide the next one.
    startUp().HomeRequested = c.homeRequested;
    startUp().RestartAfterDriveStart = c.restart;
    station->parentForm().tmrRestart.setEnabled(false);
    homeScreen().Display();
    // The screen is displayed first and then hidden, so the hidden rows start from the same
    // prepared screen as the others.
    if (!c.homeVisible) homeScreen().Hide();
    report("T5");
    // Both parts are needed, because the button's own flag can say shown while the home screen is
    // closed.
    EXPECT_EQ(homeScreen().Visible() && shown("frmHome", "Command1"), c.asksToHome) << c.name;
    EXPECT_EQ(station->parentForm().tmrRestart.enabled(), c.restartArmed) << c.name;
  }
}

TEST_F(DriveReportsTest, AnotherIOOptionIsSavedAndRestartsStartUpAtTheNextT5) {
  settings().setIOOption(1);
  // Set before the start, so the simulator reports option 3 among its start-up reports while the
  // station still holds 1. The change is noticed at that report, and the restart waits for the T5
  // that ends the start.
  sim.command("io 3");
  homeScreen().Display();
  startDrive();
  EXPECT_EQ(settings().IOOption(), 3);
  EXPECT_EQ(ini("SYSTEM", "IO_Option"), "3");
  EXPECT_TRUE(startUp().RestartAfterDriveStart);
  // The home screen shows and no home was asked for: start-up runs again instead of homing.
  EXPECT_TRUE(station->parentForm().tmrRestart.enabled());
  EXPECT_FALSE(shown("frmHome", "Command1"));
  EXPECT_EQ(endProgramCalls, 0);  // IO 3 with "CPO" and version 38 passes

  // The same option again changes only the reported flag.
  startUp().RestartAfterDriveStart = false;
  startUp().DriveReportedIOOption = false;
  // The station already holds 3, so this report is no change: it confirms that the drive has
  // reported, but must not ask for another restart, which would otherwise repeat at every start.
  report("IO3");
  EXPECT_TRUE(startUp().DriveReportedIOOption);
  EXPECT_FALSE(startUp().RestartAfterDriveStart);
}

// The station knows I/O options 0 to 4: another digit is logged and changes nothing.
TEST_F(DriveReportsTest, AnIOOptionBeyondFourIsIgnoredAndLogged) {
  settings().setIOOption(2);
  for (const char* line : {"IO5", "IO9"}) {
    startUp().DriveReportedIOOption = false;
    report(line);
    EXPECT_EQ(settings().IOOption(), 2) << line;
    // The drive did report an option: that is kept, though the option is not taken.
    EXPECT_TRUE(startUp().DriveReportedIOOption) << line;
    EXPECT_FALSE(startUp().RestartAfterDriveStart) << line;
    // line + 2 steps past the letters "IO" and leaves the digit, so "IO5" is looked for as option
    // 5.
    EXPECT_NE(log().find("IO: the drive reported I/O option " + std::string(line + 2) + "; ignored"),
              std::string::npos);
  }
  // Checked before IO0 is reported, because that option is valid and does save. It also shows that
  // 0 is taken as a real option, not as a missing number.
  EXPECT_FALSE(configSaved());
  report("IO0");
  EXPECT_EQ(settings().IOOption(), 0);
  EXPECT_EQ(ini("SYSTEM", "IO_Option"), "0");
}

TEST_F(DriveReportsTest, EachFailingEndOfStartCheckEndsWithItsMessageAndSavesNothing) {
  const std::string reinstall =
      "The M-Drive program is not compatible with this program, it will need to be re-installed.";
  const std::string v30 = "The M-Drive program but be version 3.0 or higher!";
  const std::string v38 = "The M-Drive program must be version 3.8 or higher!";
  // The station's support telephone is a setting of its own.
  settings().setSupportTelephone("555 0100");
  const std::string callSupport = IncompatibleCallSupportText("555 0100");
  struct Case {
    const char* name;
    double version;
    const char* flags;
    int io;
    bool brightclip, bundle, highHoming;
    int sawTimeout;
    std::string message;  // empty: all checks pass
    // Shows where a check stands relative to the download. With 0 the start ended before it; with
    // 1 the failure was found afterwards, so the program ends although the parameters were already
    // sent.
    int motionDownloads;
  };
  // The rows sit on both sides of each limit. Version 27 is refused and 28 passes; 40 and 41 are
  // refused although they are higher, and 42 passes. High homing current or a saw timeout raises
  // the minimum to 30. Option 3 with flags "CPO" and the bundle loader need 38, checked after the
  // download. The Brightclip edition takes 28863, a number in the range that the ordinary edition
  // refuses.
  const Case cases[] = {
      {"version 2.7", 27, "CPO", 0, false, false, false, 0,
       "The M-Drive program must be version 2.8 or higher!", 0},
      {"version 2.8", 28, "CPO", 0, false, false, false, 0, "", 1},
      {"version beyond 1000", 2000, "CPO", 0, false, false, false, 0, reinstall, 0},
      {"version 4.0", 40, "CPO", 0, false, false, false, 0, callSupport, 0},
      {"version 4.1", 41, "CPO", 0, false, false, false, 0, callSupport, 0},
      {"version 4.2", 42, "CPO", 0, false, false, false, 0, "", 1},
      {"high homing current, 2.9", 29, "CPO", 0, false, false, true, 0, v30, 0},
      {"saw timeout, 2.9", 29, "CPO", 0, false, false, false, 5, v30, 0},
      {"saw timeout, 3.0", 30, "CPO", 0, false, false, false, 5, "", 1},
      {"io 3 CPO, 3.7", 37, "CPO", 3, false, false, false, 0, v38, 1},
      {"io 3 CPO, 3.8", 38, "CPO", 3, false, false, false, 0, "", 1},
      {"io 3 other flags, 3.0", 30, "CP", 3, false, false, false, 0, "", 1},
      {"bundle loader, flags", 38, "CP", 0, false, true, false, 0,
       "The M-Drive program is not compatible with this program.", 1},
      {"bundle loader, 3.7", 37, "CPO", 0, false, true, false, 0, v38, 1},
      {"bundle loader, 3.8", 38, "CPO", 0, false, true, false, 0, "", 1},
      {"brightclip, version", 38, "CPO", 2, true, false, false, 0, reinstall, 0},
      {"brightclip, io", 28863, "CPO", 0, true, false, false, 0, "Incorrect M-Drive program!", 0},
      {"brightclip", 28863, "CPO", 2, true, false, false, 0, "", 1},
  };
  for (const auto& c : cases) {
    // Each case a start of its own: the end the case before came to is not this one's.
    resetProgramEndForTests();
    settings().setIOOption(c.io);
    settings().setBrightclipEdition(c.brightclip);
    settings().setBundleLoaderEdition(c.bundle);
    settings().setHighHomingCurrent(0, c.highHoming);
    settings().setSawTimeoutSeconds(static_cast<int16_t>(c.sawTimeout));
    sim.command("io " + std::to_string(c.io));
    sim.command("version " + vb::CStr(c.version));
    sim.command("flags " + std::string(c.flags));
    // Boxes pile up over all the rows, so each row is judged by those added after this count.
    const size_t boxesBefore = boxes.shown().size();
    endProgramCalls = 0;
    noting->motionDownloads = 0;
    // The new option, version and flags only reach the station with this start, which makes the
    // simulator send its start-up reports again.
    simSays("start");
    EXPECT_EQ(noting->motionDownloads, c.motionDownloads) << c.name;
    if (c.message.empty()) {
      EXPECT_EQ(boxes.shown().size(), boxesBefore) << c.name;
      EXPECT_EQ(endProgramCalls, 0) << c.name;
      continue;
    }
    // An ASSERT, because the next line indexes the first new box and would read past the end if
    // none had appeared.
    ASSERT_GT(boxes.shown().size(), boxesBefore) << c.name;
    const MsgRequest& box = boxes.shown()[boxesBefore];
    EXPECT_EQ(box.text, c.message) << c.name;
    EXPECT_EQ(box.icon, MsgIcon::Critical) << c.name;
    EXPECT_EQ(box.title, "") << c.name;
    // At least one, not exactly one: the rule checked is that the program is told to end, not how
    // many times.
    EXPECT_GE(endProgramCalls, 1) << c.name;
  }
  EXPECT_FALSE(configSaved());
  EXPECT_EQ(callSupport,
            "The M-Drive program is not compatible with this program.  Call Tech support at "
            "555 0100");
}

// A version that was never reported counts as 0. That is below 28, so the start is refused with
// the ordinary version message and no parameters are sent.
TEST_F(DriveReportsTest, EndOfStartBeforeAnyVersionChecksVersionZero) {
  settings().setIOOption(0);
  report("ES");
  EXPECT_EQ(boxes.texts(),
            (std::vector<std::string>{"The M-Drive program must be version 2.8 or higher!"}));
  EXPECT_EQ(endProgramCalls, 1);
  EXPECT_EQ(noting->motionDownloads, 0);
}

TEST_F(DriveReportsTest, PlcProgramThatDoesNotFitStopsTheEndOfStart) {
  fakePlc.programFits = false;
  // Set directly because report("ES") skips the version report. With a version that passes, only
  // the PLC's answer can hold back the download.
  startUp().DriveProgramVersion = 38;
  report("ES");
  EXPECT_EQ(fakePlc.checks, 1);
  EXPECT_EQ(noting->motionDownloads, 0);
  settings().setIOOption(2);  // no PLC: not asked
  fakePlc.programFits = true;
  report("ES");
  // Still the one check from before: option 2 has no PLC to ask, and the drive's own checks alone
  // let the download go ahead.
  EXPECT_EQ(fakePlc.checks, 1);
  EXPECT_EQ(noting->motionDownloads, 1);
}

// A PLC that did not answer the check decides nothing: the end of start goes on to the drive's
// own checks and its motion download; the report is handled, not logged as unknown.
TEST_F(DriveReportsTest, APlcThatDoesNotAnswerTheCheckLeavesTheEndOfStartToTheDrive) {
  fakePlc.answers = false;
  struct Case {
    double version;
    int motionDownloads;
    int ended;
  };
  // Version 38 passes, so the parameters are sent and nothing ends. Version 27 is refused before
  // the download, so nothing is sent and the program ends once. Both happen without an answer from
  // the PLC.
  for (const Case& c : {Case{38, 1, 0}, Case{27, 0, 1}}) {
    SCOPED_TRACE(c.version);
    startUp().DriveProgramVersion = c.version;
    noting->motionDownloads = 0;
    endProgramCalls = 0;
    fakePlc.checks = 0;
    report("ES");
    EXPECT_EQ(fakePlc.checks, 1);
    EXPECT_EQ(noting->motionDownloads, c.motionDownloads);
    EXPECT_EQ(endProgramCalls, c.ended);  // only the drive's own version check ends it
  }
  EXPECT_EQ(log().find("InBuffer:ES"), std::string::npos) << log();
}

TEST_F(DriveReportsTest, IncompatibleDriveEnds) {
  simSays("incompatible");
  ASSERT_EQ(boxes.texts(), (std::vector<std::string>{"This drive is not compatible"}));
  EXPECT_EQ(endProgramCalls, 1);
}

TEST_F(DriveReportsTest, FactoryBannerOpensTheInstallerWithThePortClosed) {
  // Pins the length of the notice, so an edit to the text that the banner is compared with does
  // not slip by.
  ASSERT_EQ(std::string(kDriveMakerNotice).size(), 45u);
  // Without the maker's notice the drive is not one this station can program.
  simSays("banner Copyright 2001-2007 by another firmware");
  EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"This drive is not compatible"}));
  EXPECT_EQ(endProgramCalls, 1);
  EXPECT_EQ(link().state().DriveStartState, 0);
  // A foreign banner leaves the port alone; only the accepted one below closes it.
  EXPECT_TRUE(port().portOpen());
  // The program would end there; the next start meets the next drive.
  resetProgramEndForTests();

  // A banner whose years end in 2006 reads as one ending in 2007.
  std::string older = kDriveMakerNotice;
  older.replace(older.find("2007"), 4, "2006");
  // All three timers are started so that their stopping can be seen. With the port closed for the
  // installer, none of them should still be waiting for the drive.
  for (Timer* t : {&link().tmrStartupFailed, &link().tmrResponse, &link().tmrWatchDog})
    t->setEnabled(true);
  sim.command("banner " + older);  // the banner of an older firmware
  drain();
  // Still the one box from the foreign banner, so the older banner was accepted without a message.
  EXPECT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(link().state().DriveStartState, 1);
  EXPECT_FALSE(port().portOpen());
  for (Timer* t : {&link().tmrStartupFailed, &link().tmrResponse, &link().tmrWatchDog})
    EXPECT_FALSE(t->enabled());
  EXPECT_TRUE(screen("frmUpdater").Visible());
  EXPECT_TRUE(link().DriveNeedsProgram());
}

TEST_F(DriveReportsTest, FactoryModeOfTheSimulatorStartsTheInstaller) {
  // In this mode the simulator answers the Ctrl-C with its factory banner, so an ordinary start
  // leads to the installer without the banner being typed in by the test.
  sim.command("mode factory");
  startDrive();
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_TRUE(screen("frmUpdater").Visible());
  EXPECT_EQ(link().state().DriveStartState, 1);
}

TEST_F(DriveReportsTest, SetUpRequestOpensTheSetUpScreenUnlessTheDriveTypeScreenShows) {
  // The second pass repeats the request with the drive type screen up. The flags, the timer and
  // the stopped runs must come out the same; only the opening of the set-up screen is held back.
  for (bool initShown : {false, true}) {
    screen("frmMDEncoder").Hide();
    initShown ? screen("frmInit").Show() : screen("frmInit").Hide();
    // Set to true so that clearing it can be seen: a drive that needs set-up must not be homed by
    // an earlier request.
    startUp().HomeRequested = true;
    startUp().DriveSetupNeeded = false;
    link().tmrStartupFailed.setEnabled(true);
    calls.clear();
    sim.command("mode setup");
    startDrive();
    EXPECT_TRUE(startUp().DriveSetupNeeded);
    EXPECT_FALSE(startUp().HomeRequested);
    EXPECT_FALSE(link().tmrStartupFailed.enabled());
    EXPECT_TRUE(has("EndPusherRun(True)"));
    EXPECT_EQ(screen("frmMDEncoder").Visible(), !initShown);
    EXPECT_EQ(has("frmMDEncoder.Display"), !initShown);
  }
  // The set-up screen offers the way on: SAVE, or CANCEL back to homing.
  for (const char* button : {"cmdSave", "cmdCancel"}) {
    QWidget* w = screen("frmMDEncoder").control(button);
    ASSERT_NE(w, nullptr) << button;
    // isVisibleTo() asks whether the button would show if its screen did. The last pass left the
    // screen hidden, so isVisible() would be false for both buttons.
    EXPECT_TRUE(w->isVisibleTo(&screen("frmMDEncoder"))) << button;
  }
}

TEST_F(DriveReportsTest, SetUpValuesAreStoredInInchesAndSaved) {
  // The scale is counts per inch. The drive reports counts, and each stored value is the count
  // divided by this scale.
  settings().setDriveScale(0, 3468);
  // 48 * 3468 makes the line "HL166464", and 166464 / 3468 gives back exactly 48 inches.
  sim.command("say HL" + std::to_string(48 * 3468));
  drain();
  EXPECT_EQ(settings().HiLimit(0), 48);
  EXPECT_EQ(ui::caption(station->wait().lblStatus), "Received High Limit Setting");
  EXPECT_EQ(vb::Val(ini("MDRIVE1", "HiLimit")), 48);

  simSays("limits");  // HL travel, LL low limit, FA home offset
  // The simulator's own limits are based on 3466 counts per inch while the station divides by
  // 3468, so the high limit comes to about 47.97 inches and the low limit to just under 1.
  EXPECT_DOUBLE_EQ(settings().HiLimit(0), 48.0 * 3466 / 3468);
  EXPECT_DOUBLE_EQ(settings().LoLimit(0), 3466.0 / 3468);
  EXPECT_EQ(settings().HomeOffset(0), 0);
  EXPECT_EQ(ui::caption(station->wait().lblStatus), "Received Offset.");
  report("LL3468");
  EXPECT_EQ(ui::caption(station->wait().lblStatus), "Received Low Limit Setting");
  // The sign is kept: -1734 / 3468 is -0.5 inch.
  report("FA-1734");
  EXPECT_EQ(settings().HomeOffset(0), -0.5);
  EXPECT_EQ(vb::Val(ini("MDRIVE1", "LoLimit")), 1);
  EXPECT_EQ(vb::Val(ini("MDRIVE1", "Offset")), -0.5);

  // Without a scale nothing is stored.
  const double before = settings().HiLimit(0);
  // A scale of 0 cannot be divided by, so the report is dropped with a log line and the old limit
  // stays.
  settings().setDriveScale(0, 0);
  report("HL1000");
  EXPECT_EQ(settings().HiLimit(0), before);
  EXPECT_NE(log().find("HL: no drive scale"), std::string::npos);
}

TEST_F(DriveReportsTest, CouplerCountOutsideItsWindowWarns) {
  struct Case {
    const char* line;
    double scale;
    bool highHoming, enabled;
    bool warns;
    int64_t count;  // CouplerCheckCount after the report (-1: unchanged)
  };
  // The count follows "C1", so "C117999.5" is 17999.5. Both ends of the window are inside it:
  // 18000 and 28200 pass, 17999 and 28201 warn. High homing current lowers the bottom end to
  // 16000. At scales 3500 and 3400 a count of 1000 is stored but raises no warning. With the
  // warning disabled the count is not even stored.
  const Case cases[] = {
      {"C1-17999", 3468, false, true, true, 17999},
      {"C118000", 3468, false, true, false, 18000},
      {"C128200", 3468, false, true, false, 28200},
      {"C128201", 3468, false, true, true, 28201},
      {"C116000", 3468, true, true, false, 16000},
      {"C115999", 3468, true, true, true, 15999},
      {"C117999.5", 3468, false, true, false, 18000},  // half to even
      {"C117998.5", 3468, false, true, true, 17998},
      {"C11000", 3500, false, true, false, 1000},
      {"C11000", 3400, false, true, false, 1000},
      {"C11000", 3468, false, false, false, -1},
  };
  ui::Screen& msg = screen("frmIndexMsg");
  for (const auto& c : cases) {
    settings().setDriveScale(0, c.scale);
    settings().setHighHomingCurrent(0, c.highHoming);
    settings().setEnableIndexWarning(0, c.enabled);
    // A value no row reports, so an untouched count can be told from a stored one.
    startUp().CouplerCheckCount = -1;
    msg.Hide();
    report(c.line);
    EXPECT_EQ(msg.Visible(), c.warns) << c.line;
    EXPECT_EQ(startUp().CouplerCheckCount, c.count) << c.line;
    if (c.warns) {
      EXPECT_EQ(ui::caption(msg.control("Label1")).toStdString(), CouplerWarningText(c.count));
    }
  }
  EXPECT_EQ(CouplerWarningText(17999),
            "Warning: The gearbox coupler may have slipped OR The vadadevoru did not reach the "
            "Home Stop. You may want to try re-homing. The calibration will not be accurate if "
            "this is not corrected.  Press OK to start the indexing routine.  17999");
  // From homing in the simulator.
  settings().setDriveScale(0, 3468);
  settings().setHighHomingCurrent(0, false);
  settings().setEnableIndexWarning(0, true);
  // 12000 lies below the window, so the homing started by command 10 has to end in the warning.
  sim.command("coupler 12000");
  commands().SendCommand(10, "1");
  drain();
  // The simulator works on the test clock. The first drain takes what it sends at once, and the
  // second takes what becomes due in these 100 ms.
  clock.advance(100);
  drain();
  EXPECT_TRUE(msg.Visible());
  EXPECT_EQ(startUp().CouplerCheckCount, 12000);
}

// ---- Faults ----

TEST_F(DriveReportsTest, FaultReportsTellTheOperatorStopTheRunsAndTellTheRemoteStation) {
  const std::string lockedOut =
      "Machine is not in the 'safe' position.  Motion is locked-out.\r\nEnsure the I/O cable on "
      "the MDrive is tight and the Tool-Safe switch is actuated.";
  struct Case {
    const char* simCommand;
    bool bundle;
    std::string red;     // the red box's text ("" none)
    const char* status;  // the remote status call ("" none)
  };
  // The drive sends the same code in both editions, but tool-safe codes 4 and 5 read differently
  // with a bundle loader. Only the range and lock-out faults have a status for the remote station.
  const Case cases[] = {
      {"range", false, "Requested Position Exceeds the Maximum Travel.", "frmRemote.SendStatus(3)"},
      {"lockout", false, lockedOut, "frmRemote.SendStatus(4)"},
      {"toolsafe 1", false, "ToolSafe switch is currently Off.  It must be On to start a cycle.", ""},
      {"toolsafe 2", false, "The ToolSafe switch did not turn Off when expected.", ""},
      {"toolsafe 3", false, "The ToolSafe switch did not turn On after a saw cycle.", ""},
      {"toolsafe 4", false, "Tool Extended switch is currently on. It must be Off to start a cycle.", ""},
      {"toolsafe 4", true,
       "The Autoloader's 'Part Present Switch' should not be on at this time. Please check the "
       "switch operation.",
       ""},
      {"toolsafe 5", false, "Tool Extended switch did not turn on when expected.", ""},
      {"toolsafe 5", true, "The Autoloader detected it is out of material.", ""},
  };
  QWidget* loader = screen("frmJoystickTest").control("cmdLoader");
  screen("frmJoystickTest").Show();
  for (const auto& c : cases) {
    const std::string name = std::string(c.simCommand) + (c.bundle ? " (bundle loader)" : "");
    settings().setBundleLoaderEdition(c.bundle);
    notices().redBox().Hide();
    // Disabled before each fault, so that finding it enabled proves the fault did it. Only the
    // bundle loader rows expect that.
    loader->setEnabled(false);
    calls.clear();
    simSays(c.simCommand);
    EXPECT_TRUE(notices().redBox().Visible()) << name;
    EXPECT_EQ(redText(), c.red) << name;
    EXPECT_TRUE(has("EndPusherRun(True)")) << name;
    // For a row without a status the right side is false, and has("") finds nothing, so the two
    // sides agree.
    EXPECT_EQ(has(c.status), *c.status != 0) << name;
    EXPECT_EQ(loader->isEnabled(), c.bundle) << name;
  }
  // Out of range: the log line and the status come before the red box, the stop after it.
  calls.clear();
  simSays("range");
  EXPECT_NE(log().find("Requested Pos. is out of range."), std::string::npos);
  // The order matters to whoever listens: the remote station hears the reason before the runs are
  // stopped. Cancelling the work order is the last call of that stop.
  ASSERT_EQ(calls.front(), "frmRemote.SendStatus(3)");
  EXPECT_EQ(calls.back(), "frmWorkOrder.cmdCancel_Click");
}

TEST_F(DriveReportsTest, OutOfMaterialWithTheSwitchDisabledOnlyDropsABar) {
  settings().setBundleLoaderEdition(true);
  // With the switch disabled, tool-safe code 5 no longer means the end of the material but a
  // dropped bar, so the run carries on.
  settings().setDisableMaterialSwitch(true);
  screen("frmSetup").Show();
  QWidget* loader = screen("frmSetup").control("cmdLoader");
  loader->setEnabled(false);
  simSays("toolsafe 5");
  EXPECT_TRUE(loader->isEnabled());
  // The run's handling of the dropped bar enables "Trigger Loader" again itself.
  EXPECT_EQ(calls, (Calls{"EnableLoaderButtons", "frmMainCQ.LoaderHasDroppedABar", "EnableLoaderButtons"}));
  EXPECT_FALSE(notices().redBox().Visible());
}

TEST_F(DriveReportsTest, ARunningPusherRunTakesItsFaultsFirst) {
  FaultTakingPusher& pusher = takingPusher;
  // Its calls go into the same list as the station's, so a single comparison shows that the pusher
  // was asked and that nothing else followed.
  pusher.setRecorder([this](const std::string& call) { calls.push_back(call); });
  ApisOf(*station).pusher.wire(pusher);
  struct Case {
    const char* simCommand;
    const char* asked;
  };
  const Case cases[] = {{"lockout", "ShowPusherLockOut"},
                        {"stall", "ShowPusherMotionError"},
                        {"toolsafe 1", "PusherToolSafeError(1)"},
                        {"toolsafe 4", "PusherToolSafeError(4)"},
                        {"toolsafe 5", "PusherToolSafeError(5)"}};
  for (const auto& c : cases) {
    calls.clear();
    simSays(c.simCommand);
    EXPECT_EQ(calls, Calls{c.asked}) << c.simCommand;  // no status, no stop-all, no alarm
    EXPECT_FALSE(notices().redBox().Visible()) << c.simCommand;
    EXPECT_FALSE(screen("frmStall").Visible()) << c.simCommand;
  }
}

TEST_F(DriveReportsTest, StallScreenOKClearsTheFaultAndStopsTheRuns) {
  auto& stall = dynamic_cast<frmStall&>(screen("frmStall"));
  simSays("stall");
  EXPECT_TRUE(has("frmRemote.SendStatus(2)"));
  ASSERT_TRUE(stall.Visible());
  // RESEND and its label are offered only when a work order is showing, since there is otherwise
  // no move to send again.
  EXPECT_TRUE(stall.Command2->isHidden());  // no work order: OK only
  EXPECT_TRUE(stall.Label2->isHidden());

  // Gives the remote status a value other than 0, so its return to 0 on OK can be seen. The calls
  // are cleared after it to leave only those of the click.
  ApisOf(*station).remote->SetStatus(2);
  calls.clear();
  click(&stall, "Command1");
  drain();
  EXPECT_EQ(sim.receivedLines().back(), "W1=0");
  EXPECT_FALSE(stall.Visible());
  EXPECT_EQ(ApisOf(*station).remote->Status(), 0);
  EXPECT_TRUE(has("EndPusherRun(True)"));
  EXPECT_TRUE(has("frmMainCQ.ResetMoveArray"));
  EXPECT_EQ(calls.back(), "frmRemote.SendStatus(0)");

  // During the break-in routine OK clears the fault and the laser flag, and the routine goes on.
  test::SetupScreen(*station).setBreakInForTests(true, test::SetupScreen(*station).BreakInToLowLimit());
  station->parentForm().pendant().setLaserRoutineActive(true);
  simSays("stall");
  calls.clear();
  ApisOf(*station).driveReports->StallOK();  // as the remote station presses it
  EXPECT_FALSE(stall.Visible());
  EXPECT_FALSE(station->parentForm().pendant().LaserRoutineActive());
  EXPECT_TRUE(test::SetupScreen(*station).BreakInRunning());
  EXPECT_FALSE(has("EndPusherRun(True)"));
  // The status is the only call left. Ending the runs here would break off the routine that OK is
  // meant to let continue.
  EXPECT_EQ(calls, Calls{"frmRemote.SendStatus(0)"});
}

TEST_F(DriveReportsTest, StallScreenResendsTheWorkOrdersMove) {
  auto& stall = dynamic_cast<frmStall&>(screen("frmStall"));
  // Must be showing before the stall is reported, because the stall screen settles then whether
  // RESEND is offered.
  screen("frmWorkOrder").Show();
  simSays("stall");
  EXPECT_FALSE(stall.Command2->isHidden());
  EXPECT_FALSE(stall.Label2->isHidden());
  calls.clear();
  const int64_t before = clock.nowMs();
  click(&stall, "Command2");
  drain();
  EXPECT_EQ(sim.receivedLines().back(), "W1=0");
  // Measured on the test clock: at least one second passes between the click and its end, with the
  // fault cleared at the drive and the move sent again.
  EXPECT_GE(clock.nowMs() - before, 1000);
  EXPECT_EQ(calls, Calls{"frmWorkOrder.ReSend"});  // no stop-all, no status
  EXPECT_FALSE(stall.Visible());

  // The red box leaves OK alone on the stall screen.
  simSays("stall");
  simSays("range");
  EXPECT_TRUE(stall.Visible());
  EXPECT_TRUE(stall.Command2->isHidden());
  EXPECT_TRUE(stall.Label2->isHidden());

  // RESEND with the work order gone does nothing.
  screen("frmWorkOrder").Hide();
  calls.clear();
  const size_t sent = sim.receivedLines().size();
  // The handler is called directly because the red box has already hidden the button. It checks
  // for the work order itself, so nothing is sent and the stall screen stays up.
  stall.Command2_Click();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(sim.receivedLines().size(), sent);
  EXPECT_TRUE(stall.Visible());
}

TEST_F(DriveReportsTest, DriveErrorShowsItsNumberOverTheHomeScreen) {
  auto& error = dynamic_cast<frmError&>(screen("frmError"));
  // The old text must be gone afterwards: the error replaces the contents of the box and is not
  // added to them.
  error.setText1("old text");
  homeScreen().Display();
  // The digits are read as a number, so the leading zeros of "0012" do not appear in "Error# 12".
  simSays("error 0012");
  EXPECT_EQ(error.text1(), "Error# 12\r\n");
  EXPECT_FALSE(homeScreen().Visible());
  EXPECT_TRUE(error.Visible());
  // Not an error number: logged and dropped.
  for (const char* bad : {"RAx1", "RA0", "RA"}) {
    error.Hide();
    report(bad);
    EXPECT_FALSE(error.Visible()) << bad;
  }
  EXPECT_NE(log().find("RA: not an error number"), std::string::npos);
}

TEST_F(DriveReportsTest, PlcErrorIsReadShownAndReset) {
  settings().setIOOption(1);
  struct Case {
    const char* code;
    std::string red;  // "" none
    bool reset, air;
  };
  // Codes with a notice are shown and then reset, an unlisted one such as 0013 as "Unknown
  // Error.". Code 0007 is the lost air pressure: it raises the E-stop screen and is not reset yet.
  // 9999 is reset without a notice. 0000 and an empty answer mean that nothing is to be done.
  const Case cases[] = {
      {"0005", "PLC Error #0005\r\nSaw cut Timeout Error.  Sensor X16 did not make.", true, false},
      {"0012",
       "PLC Error #0012\r\nThe Saw Extended switch (X16), and the Saw Retracted switch (X15) "
       "can't be on at the same time.",
       true, false},
      {"0013", "PLC Error #0013\r\nUnknown Error.", true, false},
      {"0007", "", false, true},
      {"9999", "", true, false},
      {"0000", "", false, false},
      {"", "", false, false},
  };
  auto& estop = dynamic_cast<frmEStop&>(screen("frmEStop"));
  for (const auto& c : cases) {
    fakePlc.registers["1201"] = c.code;
    fakePlc.writes.clear();
    fakePlc.reads.clear();
    notices().redBox().Hide();
    estop.Disappear();
    // Serves as a marker: stopping the runs also takes the alarms down, so the stall screen
    // disappears exactly in the rows where the stop happened.
    screen("frmStall").Show();
    calls.clear();
    // Drive error 99 is only the signal that the PLC has an error; the code itself is then read
    // from register 1201.
    simSays("error 99");
    EXPECT_EQ(fakePlc.reads, Calls{"1201"}) << c.code;
    EXPECT_EQ(notices().redBox().Visible(), !c.red.empty()) << c.code;
    if (!c.red.empty()) {
      EXPECT_EQ(redText(), c.red) << c.code;
      EXPECT_NE(log().find(std::string("PLC Error#") + c.code), std::string::npos);
    }
    const std::vector<PlcWrite> reset{{"1201", "0000"}};
    EXPECT_EQ(fakePlc.writes, c.reset ? reset : std::vector<PlcWrite>{}) << c.code;
    EXPECT_EQ(estop.Visible(), c.air) << c.code;
    const bool stopped = !c.red.empty() || c.air;
    EXPECT_EQ(has("EndPusherRun(True)"), stopped) << c.code;
    EXPECT_EQ(screen("frmStall").Visible(), !stopped) << c.code;
    EXPECT_TRUE(boxes.shown().empty());
  }
  EXPECT_EQ(ui::caption(estop.Label1), "Lost Air Pressure.\r\nStart the Saw to Continue.");
}

TEST_F(DriveReportsTest, PlcErrorWithoutAPlcSaysSo) {
  // Either setting alone means there is no PLC: option 0 even with a port, or port "0" even under
  // option 1.
  for (auto [io, port] : {std::pair{0, "2"}, std::pair{1, "0"}}) {
    settings().setIOOption(io);
    settings().setPLCPort(port);
    fakePlc.reads.clear();
    boxes.answer(MsgResult::OK);
    const size_t before = boxes.shown().size();
    simSays("error 0099");
    ASSERT_EQ(boxes.shown().size(), before + 1);
    const MsgRequest& box = boxes.shown().back();
    EXPECT_EQ(box.text,
              "MDrive is reporting a PLC error when no PLC is present.  Please Put the correct "
              "program in the MDrive. Or, select the correct IO option.");
    EXPECT_EQ(box.title, "TalaStop, We have a problem");
    EXPECT_EQ(box.icon, MsgIcon::Critical);
    // Without a PLC the register is not read. The red box still comes up and shows the drive's own
    // number, 99, without the padding zeros.
    EXPECT_TRUE(fakePlc.reads.empty());
    EXPECT_EQ(redText(), "PLC Error #99\r\nUnknown Error.");
    EXPECT_TRUE(notices().redBox().Visible());
  }
}

TEST_F(DriveReportsTest, UnloadReportShowsTheUnloadScreenWhoseOKReturnsOnce) {
  auto& unload = dynamic_cast<frmUnload&>(screen("frmUnload"));
  simSays("unload");
  ASSERT_TRUE(unload.Visible());
  EXPECT_TRUE(unload.Command1->isEnabled());
  const int64_t before = clock.nowMs();
  click(&unload, "Command1");
  drain();
  EXPECT_EQ(sim.receivedLines().back(), "A5=0");
  EXPECT_GE(clock.nowMs() - before, 1500);
  EXPECT_FALSE(unload.Visible());
  // OK disables itself when used, so a second press cannot send the drive back again. The next
  // unload report has to enable it, or the operator would be stuck on the screen.
  EXPECT_FALSE(unload.Command1->isEnabled());
  // Shown again, OK is enabled again.
  simSays("unload");
  EXPECT_TRUE(unload.Command1->isEnabled());
}

TEST_F(DriveReportsTest, AirPollEndsTheLostAirAlarmWhenAirReturns) {
  auto& estop = dynamic_cast<frmEStop&>(screen("frmEStop"));
  fakePlc.registers["1201"] = "0007";
  fakePlc.air = false;
  // Left waiting on purpose: the alarm must empty the queue, so an older message does not appear
  // over it or after it.
  notices().QueueMessage("queued");
  simSays("error 99");
  ASSERT_TRUE(estop.Visible());
  EXPECT_TRUE(notices().MessageQueue().empty());
  // For lost air the alarm runs on Timer2, which asks the PLC for air at each tick, while Timer1
  // stays off.
  EXPECT_TRUE(estop.Timer2.enabled());
  EXPECT_FALSE(estop.Timer1.enabled());
  EXPECT_EQ(ui::fontSize(estop.Label1), 24);
  // Cleared so that the reset found at the end can only come from the poll.
  fakePlc.writes.clear();
  clock.advance(500);
  EXPECT_TRUE(estop.Visible());
  EXPECT_EQ(ui::backColor(estop.Label1), ui::vbRed);  // flashes while there is no air
  fakePlc.air = true;
  // Air is only noticed at the next tick, half a second on. The poll then closes the alarm, resets
  // the PLC's error register and stops itself.
  clock.advance(500);
  EXPECT_FALSE(estop.Visible());
  EXPECT_EQ(fakePlc.writes, (std::vector<PlcWrite>{{"1201", "0000"}}));  // command 64
  EXPECT_FALSE(estop.Timer2.enabled());
}

}  // namespace
}  // namespace tsst::test
