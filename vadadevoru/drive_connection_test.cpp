// The drive connection against the drive simulator on real pseudo-terminals.
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <QCoreApplication>
#include <set>

#include "platform/serial/serial_port.h"
#include "platform/ui/controls.h"
#include "shell/parent_form.h"
#include "shell/shell_screens.h"
#include "shell/station.h"
#include "tests/support/drive_link_fixture.h"
#include "tests/support/kernel_tables.h"
#include "tests/support/session_terminal.h"
#include "tools/drive_sim/drive_simulator.h"

namespace tsst::test {
namespace {

using Calls = std::vector<std::string>;

// A pseudo-terminal linked as COMn with nothing behind it: it records what is written to it.
class SilentPort {
 public:
  explicit SilentPort(int n) {
    char name[256];
    EXPECT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    const auto link = home() / "ports" / ("COM" + std::to_string(n));
    std::filesystem::remove(link);
    std::filesystem::create_symlink(name, link);
  }
  ~SilentPort() {
    ::close(master_);
    ::close(slave_);
  }
  std::string written() {
    std::string out;
    char buf[256];
    ssize_t r;
    while ((r = ::read(master_, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(r));
    return out;
  }

 private:
  int master_ = -1, slave_ = -1;
};

class DriveConnectionTest : public DriveLinkTest {
 protected:
  void SetUp() override {
    DriveLinkTest::SetUp();
    // No port of this machine is ever touched: COM1 to COM16 lead nowhere unless a test puts a
    // simulator or a silent line there.
    portsLeadNowhere();
    // The simulator answers while the station pauses.
    clock.setSleepHook([](int) { QCoreApplication::processEvents(); });
    settings().setDemoMode(false);
    settings().setMDrivePort(0, 3);
    settings().setTSPortSearch(true);
  }
  void TearDown() override {
    port().close();
    links.clear();
    inProcess.reset();
    DriveLinkTest::TearDown();
  }
  drivesim::DriveSimulator& driveOn(int port) {
    inProcess.reset();
    sim = std::make_unique<drivesim::DriveSimulator>();
    auto link = std::make_unique<drivesim::PtyLink>(*sim);
    std::filesystem::remove(home() / "ports" / ("COM" + std::to_string(port)));
    std::string error;
    EXPECT_TRUE(link->open(port, &error)) << error;
    links.push_back(std::move(link));
    return *sim;
  }
  QString caption() { return ui::caption(station->home().control("cmdMdrive")); }
  std::string configText() {
    const auto f = home() / "C" / "Data" / "Config.ini";
    return std::filesystem::exists(f) ? readText(f) : std::string();
  }

  // The simulator on port n of this process, without a device file.
  drivesim::DriveSimulator& driveInProcess(int port) {
    links.clear();
    inProcess.reset();
    sim = std::make_unique<drivesim::DriveSimulator>();
    inProcess = std::make_unique<drivesim::InProcessLink>(*sim, port);
    return *sim;
  }

  std::unique_ptr<drivesim::DriveSimulator> sim;
  std::vector<std::unique_ptr<drivesim::PtyLink>> links;
  std::unique_ptr<drivesim::InProcessLink> inProcess;
};

TEST_F(DriveConnectionTest, FindsTheDriveOnItsSavedPort) {
  driveOn(3);
  EXPECT_TRUE(link().ConnectMDrive());
  EXPECT_EQ(caption(), "MDRIVE - CONNECTED TO COMM 3");
  EXPECT_EQ(port().commPort(), 3);
  EXPECT_TRUE(port().portOpen());
  EXPECT_EQ(port().inputLen(), 1);
  EXPECT_EQ(configText(), "");  // nothing saved
  EXPECT_EQ(sim->receivedLines(), (Calls{"<ESC>", "em=2", "pr \"HI\""}));
}

TEST_F(DriveConnectionTest, SearchesWhenTheSavedPortIsSilentAndSavesThePortFound) {
  SilentPort saved(3);
  SilentPort plc(5);  // the PLC's port is never written to
  settings().setIOOption(1);
  settings().setPLCPort("5");
  driveOn(7);
  EXPECT_TRUE(link().ConnectMDrive());
  EXPECT_EQ(caption(), "MDRIVE - CONNECTED TO COMM 7");
  EXPECT_EQ(settings().MDrivePort(0), 7);
  EXPECT_NE(configText().find("MDrivePort=7"), std::string::npos);
  // The saved port was probed first, then again in its turn in the search; a line that gives
  // no answer ends each probe after its first try.
  const std::string probe = "\x1b" "em=2\r" "pr \"HI\"\r";
  EXPECT_EQ(saved.written(), probe + probe);
  EXPECT_EQ(plc.written(), "");
  EXPECT_EQ(station->devicePorts().PortsOfOtherDevices(Device::Drive), (std::set<int>{5}));
}

TEST_F(DriveConnectionTest, WithoutTheSearchASilentDriveIsNotFound) {
  SilentPort saved(3);
  driveOn(7);
  settings().setTSPortSearch(false);
  EXPECT_FALSE(link().ConnectMDrive());
  EXPECT_EQ(caption(), "MDRIVE - NOT FOUND. Click for Help.");
  EXPECT_NE(log().find("Could not find MDrive."), std::string::npos);
  EXPECT_EQ(sim->receivedLines(), Calls{});
  EXPECT_EQ(settings().MDrivePort(0), 3);
}

// The drive's saved port leads to someone's terminal (a simulator's link outlived it), or to
// /dev/tty, the terminal the station was started in: the drive is not found there, nothing
// reaches the terminal, and the search passes over it. The station started in the terminal runs
// in a session of its own.
TEST_F(DriveConnectionTest, ATerminalSomeoneWorksInIsNoDrivePort) {
  driveOn(7);
  // 0 when the saved port alone finds no drive and the search finds it on port 7.
  const auto connect = [&] {
    settings().setTSPortSearch(false);
    if (link().ConnectMDrive() || caption() != "MDRIVE - NOT FOUND. Click for Help.") return 1;
    settings().setTSPortSearch(true);
    if (!link().ConnectMDrive() || caption() != "MDRIVE - CONNECTED TO COMM 7") return 2;
    return settings().MDrivePort(0) == 7 ? 0 : 3;
  };
  using Leader = SessionTerminal::Leader;
  for (const Leader leader : {Leader::Shell, Leader::Work}) {
    SCOPED_TRACE(leader == Leader::Shell ? "a shell's terminal by its name"
                                         : "the station's own terminal as /dev/tty");
    link().Comm1.close();
    settings().setMDrivePort(0, 3);
    SessionTerminal terminal(3, leader);
    if (leader == Leader::Work) {
      std::filesystem::remove(home() / "ports" / "COM3");
      std::filesystem::create_symlink("/dev/tty", home() / "ports" / "COM3");
    }
    terminal.type("ls\r");
    EXPECT_EQ(terminal.written(), "ls\r\n");
    EXPECT_EQ(leader == Leader::Shell ? connect() : terminal.runInSession(connect), 0)
        << "1: found at the terminal, 2: not found by the search";
    terminal.expectSettingsUnchanged();
    EXPECT_EQ(terminal.written(), "");
    EXPECT_EQ(terminal.typedInput(), "ls\n");
  }
}

// The drive's saved port leads to the kernel's console (a pseudo-terminal that the kernel's
// tables of this test name its console, as a machine booted with console=ttyS0 names its first
// serial line), or to /dev/null, which is no terminal: the drive is not found there, neither
// device is opened, nothing reaches the console, and the search passes over both and finds the
// drive on its own port.
TEST_F(DriveConnectionTest, TheKernelsConsoleAndADeviceThatIsNoTerminalAreNoDrivePort) {
  SilentPort console(3);
  std::filesystem::remove(home() / "ports" / "COM5");
  std::filesystem::create_symlink("/dev/null", home() / "ports" / "COM5");
  KernelTables tables(KernelTables::consoleOn(home() / "ports" / "COM3"));
  driveOn(7);
  std::set<int> opened;
  serial::setDeviceOpenHookForTests([&](int n) { return opened.insert(n), true; });
  for (const int saved : {3, 5}) {
    SCOPED_TRACE(saved == 3 ? "the console" : "/dev/null");
    link().Comm1.close();
    settings().setMDrivePort(0, static_cast<int16_t>(saved));
    settings().setTSPortSearch(false);
    EXPECT_FALSE(link().ConnectMDrive());
    EXPECT_EQ(caption(), "MDRIVE - NOT FOUND. Click for Help.");
    settings().setTSPortSearch(true);
    EXPECT_TRUE(link().ConnectMDrive());
    EXPECT_EQ(caption(), "MDRIVE - CONNECTED TO COMM 7");
    EXPECT_EQ(opened, std::set<int>{7}) << "the ports whose device was opened";
  }
  serial::setDeviceOpenHookForTests({});
  EXPECT_EQ(console.written(), "");
}

// The pendant's E-stop ends the search before the next port: the port is closed and the
// caption keeps the last port tried.
TEST_F(DriveConnectionTest, EStopEndsTheSearch) {
  SilentPort saved(3);
  driveOn(7);
  station->parentForm().pendant().setEStopActiveForTests(true);
  EXPECT_FALSE(link().ConnectMDrive());
  EXPECT_EQ(caption(), "MDRIVE - TRYING COMM 3");
  EXPECT_FALSE(port().portOpen());
  EXPECT_EQ(sim->receivedLines(), Calls{});
}

TEST_F(DriveConnectionTest, ALineThatEchoesIsTheLoopTestSwitch) {
  driveOn(3).command("loop on");
  EXPECT_FALSE(link().ConnectMDrive());
  EXPECT_EQ(caption(), "MDRIVE - LOOPTEST SWITCH IS ON");
}

// The same road over a pseudo-terminal and over the in-process line.
TEST_F(DriveConnectionTest, AfterTheLinkStartsReportsReachTheirHandlers) {
  // The recording stand-in of the report handlers shows what the dispatch handed them.
  recordReports();
  for (bool pty : {true, false}) {
    SCOPED_TRACE(pty ? "pseudo-terminal" : "in process");
    calls.clear();
    link().Comm1.close();
    if (pty)
      driveOn(3);
    else
      driveInProcess(3);
    ASSERT_TRUE(link().ConnectMDrive());
    link().ProgramInstalled();
    link().StartDriveLink();
    EXPECT_TRUE(link().tmrCommRead.enabled());
    clock.advance(100);
    EXPECT_EQ(calls, (Calls{"StartUpReport:IO:0", "StartUpReport:FL:CPO", "StartUpReport:RV:38",
                            "StartUpReport:ES:0", "StartUpReport:T5:0"}));
    EXPECT_FALSE(link().state().DriveProgramInstalled);

    calls.clear();
    ASSERT_TRUE(commands().SendCommand(0, "1200"));
    clock.advance(2000);
    EXPECT_EQ(link().state().CurrentPositionCounts, 1200);
    EXPECT_TRUE(link().state().DriveOnTarget);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.back(), "PusherMoveComplete");
    EXPECT_EQ(calls[calls.size() - 2], "RefreshPositionDisplays");
    EXPECT_EQ(ApisOf(*station).remote->Status(), 0);

    // "v5=1" went once, after Ctrl-C; a second start of the link does not send it again.
    Calls lines = sim->receivedLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "v5=1"), 1);
    EXPECT_EQ(*(std::find(lines.begin(), lines.end(), "^C") + 1), "v5=1");
    link().StartDriveLink();
    clock.advance(100);
    lines = sim->receivedLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "v5=1"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "^C"), 2);
  }
}

TEST_F(DriveConnectionTest, CtsDroppingStopsTheRunsAndPortErrorsAreLogged) {
  attachLine();
  calls.clear();
  line->setCts(false);
  clock.advance(100);
  const size_t afterDrop = calls.size();
  EXPECT_GT(afterDrop, 0u);
  line->setCts(true);
  clock.advance(100);
  EXPECT_EQ(calls.size(), afterDrop);

  line->injectLineError(serial::comEventFrame);
  line->injectLineError(serial::comEventRxOver);
  clock.advance(100);
  EXPECT_NE(log().find("OnComm_TS1:Framing Error"), std::string::npos);
  EXPECT_NE(log().find("OnComm_TS1:Receive Buffer Overflow"), std::string::npos);
}

// The simulator's pseudo-terminal closes under the running link (its program quit, an adapter
// was unplugged): the link hears it as the line gone, once, and logs it.
TEST_F(DriveConnectionTest, TheDriveLineHangingUpIsLoggedOnce) {
  recordReports();
  driveOn(3);
  ASSERT_TRUE(link().ConnectMDrive());
  link().StartDriveLink();
  clock.advance(100);
  EXPECT_EQ(log().find("Port Gone"), std::string::npos);
  links.clear();
  clock.advance(100);
  const std::string text = log();
  const std::string entry = "OnComm_TS1:Port Gone";
  const size_t at = text.find(entry);
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_EQ(text.find("Port Gone", at + entry.size()), std::string::npos) << text;
}

}  // namespace
}  // namespace tsst::test

namespace tsst::test {
namespace {

// What the probe makes of the replies a line gives to its probe lines.
TEST_F(DriveLinkTest, ProbeJudgesTheReplies) {
  struct Case {
    const char* name;
    std::vector<std::string> replies;  // one per probe line, "" for none
    int result;
    int probesSent;
  };
  const Case cases[] = {
      {"drive", {"HI\r\n"}, 1, 1},
      {"stray character first", {"\nHI\r\n"}, 1, 1},
      {"probe then HI?", {"xxpr \"HI\"HI?\r\n"}, 1, 1},
      {"echo", {"pr \"HI\"\r"}, 2, 1},
      {"one character", {"H"}, 0, 1},
      {"silent", {""}, 0, 1},
      {"noise, then the drive", {"??", "HI\r\n"}, 1, 2},
      {"noise three times", {"??", "??", "??", "??"}, 0, 4},
  };
  clock.setSleepHook([](int) { QCoreApplication::processEvents(); });
  for (const auto& c : cases) {
    attachLine();
    size_t probes = 0;
    line->onReceive = [&](const std::string& bytes) {
      if (bytes.find("pr \"HI\"") == std::string::npos) return;
      if (probes < c.replies.size() && !c.replies[probes].empty()) line->send(c.replies[probes]);
      ++probes;
    };
    EXPECT_EQ(link().ProbeMDrivePort(), c.result) << c.name;
    EXPECT_EQ(probes, static_cast<size_t>(c.probesSent)) << c.name;
    line->onReceive = nullptr;
    port().close();
  }
}

}  // namespace
}  // namespace tsst::test
