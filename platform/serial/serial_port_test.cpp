#include "platform/serial/serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "tests/support/kernel_tables.h"
#include "tests/support/session_terminal.h"
#include "tests/support/vb_error.h"

namespace tsst::serial {
namespace {

TEST(LineSettings, ParsesTheStationsTextsAndRefusesOthers) {
  struct Case {
    const char* text;
    bool ok;
    LineSettings want;
  };
  const Case cases[] = {
      {"9600,n,8,1", true, {9600, 'n', 8, 1}},
      {"9600,o,8,1", true, {9600, 'o', 8, 1}},
      {"19200,o,8,1", true, {19200, 'o', 8, 1}},
      {"115200,E,7,1", true, {115200, 'e', 7, 1}},
      {"9600,x,8,1", false, {}},
      {"9600,n,8", false, {}},
      {"fast,n,8,1", false, {}},
      {"9600,n,9,1", false, {}},
      {"9600,n,8,3", false, {}},
  };
  for (const auto& c : cases) {
    auto got = LineSettings::parse(c.text);
    EXPECT_EQ(got.has_value(), c.ok) << c.text;
    if (got && c.ok) {
      EXPECT_EQ(*got, c.want) << c.text;
    }
  }
  SerialPort port;
  EXPECT_EQ(test::errorNumber([&] { port.setSettings("9600,q,8,1"); }), comInvalidPropertyValue);
}

struct Recorder {
  std::vector<int> events;
  std::string read;
};

TEST(InProcessLine, ReceiveEventsOneCharacterAtATimeThroughTheEventLoop) {
  VirtualHost vh;
  auto line = InProcessLine::attach(5);
  SerialPort port;
  port.setCommPort(5);
  port.setSettings("19200,o,8,1");
  port.setRTSEnable(true);
  port.setInputLen(1);
  port.setRThreshold(1);
  port.setNullDiscard(true);
  Recorder rec;
  port.setOnComm([&](int ev) {
    rec.events.push_back(ev);
    if (ev == comEvReceive) rec.read += port.input();
  });
  port.setPortOpen(true);
  EXPECT_TRUE(line->portIsOpen());
  EXPECT_EQ(line->settings().baud, 19200);
  EXPECT_TRUE(line->rts());
  EXPECT_FALSE(line->dtr());

  line->send(std::string("PA1", 3) + std::string(1, '\0') + "\r");
  EXPECT_TRUE(rec.read.empty());  // nothing runs before the events are pumped
  vh.pumpUntil([&] { return rec.read.size() == 4; }, 1000);
  EXPECT_EQ(rec.read, "PA1\r");
  EXPECT_EQ(rec.events, std::vector<int>(4, comEvReceive));

  // A handler that takes nothing leaves the bytes waiting; InputLen 0 drains them.
  port.setOnComm(nullptr);
  line->send("HI\r\n");
  vh.pumpEvents();
  EXPECT_EQ(port.inBufferCount(), 4);
  port.setInputLen(0);
  EXPECT_EQ(port.input(), "HI\r\n");
  EXPECT_EQ(port.inBufferCount(), 0);

  port.output(std::string("v1=5\r\x03", 6));
  EXPECT_EQ(line->takeReceived(), std::string("v1=5\r\x03", 6));
}

// A text no two of whose 64 KiB windows are alike, so the test sees which characters stayed.
std::string numbered(size_t n) {
  std::string s;
  s.reserve(n + 16);
  for (size_t i = 0; s.size() < n; ++i) s += std::to_string(i) + ";";
  s.resize(n);
  return s;
}

TEST(InProcessLine, AFloodOverrunsTheInputBufferDroppingTheOldest) {
  VirtualHost vh;
  auto line = InProcessLine::attach(6);
  SerialPort port;
  port.setCommPort(6);
  std::vector<int> events;
  port.setOnComm([&](int ev) { events.push_back(ev); });
  port.setPortOpen(true);
  const size_t cap = SerialPort::kInBufferSize;

  // Up to the bound nothing is lost.
  const std::string fits = numbered(cap);
  line->send(fits);
  vh.pumpEvents();
  EXPECT_EQ(port.inBufferCount(), static_cast<int>(cap));
  EXPECT_EQ(port.overrunCount(), 0u);

  // One more burst of 1 MB in two parts: the newest kInBufferSize characters stay.
  const std::string flood = numbered(1 << 20);
  line->send(flood.substr(0, 1000));
  vh.pumpEvents();
  line->send(flood.substr(1000));
  vh.pumpEvents();
  EXPECT_EQ(port.inBufferCount(), static_cast<int>(cap));
  EXPECT_EQ(port.overrunCount(), fits.size() + flood.size() - cap);
  EXPECT_EQ(std::count(events.begin(), events.end(), comEventRxOver), 1);  // one per run
  // The loss lies just before the first character kept: the read that takes it says so, the
  // next one does not.
  EXPECT_FALSE(port.inputFollowsLoss());
  port.setInputLen(1);
  EXPECT_EQ(port.input(), flood.substr(flood.size() - cap, 1));
  EXPECT_TRUE(port.inputFollowsLoss());
  port.setInputLen(0);
  EXPECT_EQ(port.input(), flood.substr(flood.size() - cap + 1));
  EXPECT_FALSE(port.inputFollowsLoss());

  // A later overrun is reported again; reopening starts the count afresh. Input cleared takes
  // the loss with it.
  line->send(numbered(cap + 1));
  vh.pumpEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), comEventRxOver), 2);
  port.clearInput();
  line->send("x");
  EXPECT_EQ(port.input(), "x");
  EXPECT_FALSE(port.inputFollowsLoss());
  port.close();
  port.setPortOpen(true);
  EXPECT_EQ(port.overrunCount(), 0u);
  EXPECT_EQ(port.inBufferCount(), 0);
}

TEST(InProcessLine, TakingCharactersOneByOneCostsTheSameForEach) {
  // Each character taken used to copy and erase the whole backlog: a 4 MB stream one character
  // at a time took minutes. Here the bound on the time is loose; linear time takes well under it.
  VirtualHost vh;
  auto line = InProcessLine::attach(7);
  SerialPort port;
  port.setCommPort(7);
  port.setInputLen(1);
  port.setPortOpen(true);
  const std::string chunk = numbered(SerialPort::kInBufferSize - 1);
  const auto start = std::chrono::steady_clock::now();
  size_t taken = 0, mismatches = 0;
  for (int round = 0; round < 64; ++round) {
    line->send(chunk);
    vh.pumpEvents();
    for (size_t i = 0; i < chunk.size(); ++i, ++taken) mismatches += port.input()[0] != chunk[i];
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(mismatches, 0u);
  EXPECT_EQ(port.inBufferCount(), 0);
  EXPECT_EQ(port.overrunCount(), 0u);
  EXPECT_LT(seconds, 5.0) << taken << " characters";
}

TEST(InProcessLine, CtsChangesLineErrorsStalledOutputAndExclusiveOpen) {
  VirtualHost vh;
  auto line = InProcessLine::attach(2);
  SerialPort port;
  port.setCommPort(2);
  std::vector<int> events;
  port.setOnComm([&](int ev) { events.push_back(ev); });
  port.setPortOpen(true);
  EXPECT_TRUE(port.ctsHolding());

  line->setCts(false);
  vh.pumpEvents();
  EXPECT_FALSE(port.ctsHolding());
  line->setCts(true);
  line->injectLineError(comEventFrame);
  vh.pumpEvents();
  EXPECT_EQ(events, (std::vector<int>{comEvCTS, comEventFrame, comEvCTS}));

  line->setStalled(true);
  port.output("A");
  EXPECT_EQ(port.outBufferCount(), 1);
  line->setStalled(false);
  EXPECT_EQ(port.outBufferCount(), 0);
  EXPECT_EQ(line->takeReceived(), "A");

  SerialPort second;
  second.setCommPort(2);
  std::string why;
  EXPECT_FALSE(second.open(&why));
  EXPECT_EQ(why, "Port already in use");

  port.close();
  EXPECT_FALSE(port.portOpen());
  EXPECT_EQ(port.inBufferCount(), 0);
  EXPECT_EQ(test::errorNumber([&] { port.output("x"); }), comPortNotOpen);
}

class PtyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[256];
    ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    auto ports = fs::homeFolder() / "ports";
    std::filesystem::create_directories(ports);
    std::filesystem::create_symlink(name, ports / "COM3");
  }
  void TearDown() override {
    ::close(master_);
    ::close(slave_);
  }
  std::string readMaster() {
    std::string out;
    char buf[256];
    for (int i = 0; i < 50; ++i) {
      ssize_t r = ::read(master_, buf, sizeof buf);
      if (r > 0) return out.append(buf, static_cast<size_t>(r));
      usleep(2000);
    }
    return out;
  }
  int master_ = -1, slave_ = -1;
};

TEST_F(PtyFixture, OpensCOMnExclusivelyAndCarriesBytesBothWays) {
  VirtualHost vh;
  SerialPort port;
  port.setCommPort(3);
  port.setSettings("9600,o,8,1");
  port.setInputLen(1);
  port.setRThreshold(1);
  std::string got;
  port.setOnComm([&](int ev) {
    if (ev == comEvReceive) got += port.input();
  });
  port.setPortOpen(true);

  termios t{};
  ASSERT_EQ(tcgetattr(slave_, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
  EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);  // no handshaking
  EXPECT_TRUE(port.ctsHolding());  // a pseudo-terminal has no modem lines

  SerialPort other;
  other.setCommPort(3);
  std::string why;
  EXPECT_FALSE(other.open(&why));
  EXPECT_EQ(why, "Port already in use");

  ASSERT_EQ(::write(master_, "HI\r", 3), 3);
  EXPECT_TRUE(vh.pumpUntil([&] { return got.size() == 3; }, 2000));
  EXPECT_EQ(got, "HI\r");

  port.output("pr \"HI\"\r");
  EXPECT_EQ(port.outBufferCount(), 0);
  EXPECT_EQ(readMaster(), "pr \"HI\"\r");

  port.close();
  EXPECT_TRUE(other.open(&why)) << why;  // free again once closed
}

TEST_F(PtyFixture, AFloodOnARealLineKeepsTheNewestCharacters) {
  VirtualHost vh;
  SerialPort port;
  port.setCommPort(3);
  int overrunEvents = 0;
  port.setOnComm([&](int ev) { overrunEvents += ev == comEventRxOver; });
  port.setPortOpen(true);
  const std::string flood = numbered(1 << 20);
  // The peer writes as fast as the line takes it; the station reads nothing meanwhile.
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  size_t sent = 0;
  for (int spins = 0; sent < flood.size() && spins < 100000; ++spins) {
    ssize_t w = ::write(master_, flood.data() + sent, std::min<size_t>(4096, flood.size() - sent));
    if (w > 0) sent += static_cast<size_t>(w);
    vh.pumpEvents();
  }
  ASSERT_EQ(sent, flood.size());
  EXPECT_TRUE(vh.pumpUntil(
      [&] { return port.overrunCount() + port.inBufferCount() == flood.size(); }, 2000));
  EXPECT_EQ(port.inBufferCount(), static_cast<int>(SerialPort::kInBufferSize));
  port.setInputLen(0);
  EXPECT_EQ(port.input(), flood.substr(flood.size() - SerialPort::kInBufferSize));
  EXPECT_GE(overrunEvents, 1);
}

// A pseudo-terminal carries no parity bit: the PLC's odd-parity settings must still open it,
// change it while open and open it again after a close (a retry, an E-stop cycle, a restart).
TEST_F(PtyFixture, OddParityOpensAndReopensOnAPseudoTerminal) {
  VirtualHost vh;
  SerialPort port;
  port.setCommPort(3);
  for (const char* text : {"9600,o,8,1", "19200,o,8,1", "9600,o,8,1"}) {
    SCOPED_TRACE(text);
    port.setSettings(text);
    std::string why;
    ASSERT_TRUE(port.open(&why)) << why;
    termios t{};
    ASSERT_EQ(tcgetattr(slave_, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(LineSettings::parse(text)->baud == 9600 ? B9600 : B19200));
    port.output("N!\x05");
    EXPECT_EQ(readMaster(), "N!\x05");
    port.close();
  }
  port.setSettings("9600,o,8,1");
  port.setPortOpen(true);
  EXPECT_NO_THROW(port.setSettings("19200,o,8,1"));  // applied while open
  termios t{};
  ASSERT_EQ(tcgetattr(slave_, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200));
  EXPECT_EQ(port.settings(), "19200,o,8,1");
}

TEST(SerialPortOpen, MissingDeviceRaisesPortUnavailable) {
  auto ports = fs::homeFolder() / "ports";
  std::filesystem::create_directories(ports);
  std::filesystem::create_symlink("/nonexistent/tty", ports / "COM9");
  SerialPort port;
  port.setCommPort(9);
  const auto e = test::raised([&] { port.setPortOpen(true); });
  ASSERT_TRUE(e) << "opened a missing device";
  EXPECT_EQ(e->number(), comPortUnavailable);
  EXPECT_EQ(e->description(), "Port not available");
  EXPECT_FALSE(port.portOpen());
}

// A terminal someone works in is no device, by its own name or as /dev/tty: a link left behind
// by a simulator leads to a pseudo-terminal number that is now someone's shell window, and a link
// to /dev/tty leads a station started in a shell window to its own terminal. The port is one that
// cannot be opened, and the terminal stays as its person left it. A simulator's pseudo-terminal
// (its master held, nobody's controlling terminal) still opens.
TEST(SerialPortOpen, ATerminalSomeoneWorksInIsNoDeviceAndIsLeftAsItWas) {
  VirtualHost vh;
  // Port 3 opened as a search opens it, and written to once open: 0 when it is refused as a
  // missing port and nothing of it is held open, 1 when it opened, 2 otherwise.
  const auto openPort3 = [] {
    const int heldBefore = test::SessionTerminal::descriptorsHere();
    SerialPort port;
    port.setCommPort(3);
    port.setSettings("9600,o,8,1");
    port.setRTSEnable(true);
    const auto e = test::raised([&] { port.setPortOpen(true); });
    if (!e) {
      port.output("pr \"HI\"\r");
      return 1;
    }
    return e->number() == comPortUnavailable && e->description() == "Port not available" &&
                   !port.portOpen() && test::SessionTerminal::descriptorsHere() == heldBefore
               ? 0
               : 2;
  };
  using Leader = test::SessionTerminal::Leader;
  for (const Leader leader : {Leader::Shell, Leader::Work}) {
    SCOPED_TRACE(leader == Leader::Shell ? "a shell's terminal by its name"
                                         : "the station's own terminal as /dev/tty");
    test::SessionTerminal terminal(3, leader);
    if (leader == Leader::Work) {
      std::filesystem::remove(fs::homeFolder() / "ports" / "COM3");
      std::filesystem::create_symlink("/dev/tty", fs::homeFolder() / "ports" / "COM3");
    }
    terminal.type("ls\r");
    EXPECT_EQ(terminal.written(), "ls\r\n");  // echoed, as a shell window shows it
    EXPECT_EQ(leader == Leader::Shell ? openPort3() : terminal.runInSession(openPort3), 0)
        << "0: refused as a missing port, 1: opened, 2: refused otherwise or held open";
    terminal.expectSettingsUnchanged();
    EXPECT_EQ(terminal.written(), "");
    EXPECT_EQ(terminal.typedInput(), "ls\n");  // the typed line is still the session's
  }

  SerialPort port;
  int master = -1, slave = -1;
  char name[256];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  std::filesystem::create_symlink(name, fs::homeFolder() / "ports" / "COM4");
  port.setCommPort(4);
  std::string why;
  ASSERT_TRUE(port.open(&why)) << why;
  port.output("pr \"HI\"\r");
  char buf[32];
  EXPECT_EQ(::read(master, buf, sizeof buf), 8);
  port.close();
  ::close(master);
  ::close(slave);
}

// How a port whose COM5 leads to `target` is judged, with the test's hook refusing every open it
// sees: the port fails as a missing one and holds nothing open, and the hook saw one open when
// the device was judged a line, none when it was judged no device (nothing was opened). A device
// given by its numbers is a node made in the temporary home (where the privilege to make device
// nodes is had), never opened; a case whose node cannot be made is passed over.
struct Judged {
  std::string target;  // a path, or the name of a node made here when `node` is set
  unsigned node[2];    // its major and minor numbers
  bool line;
};

void expectJudged(const Judged& c) {
  SCOPED_TRACE(c.target);
  std::string target = c.target;
  if (c.node[0] != 0) {
    target = (fs::homeFolder() / c.target).string();
    std::filesystem::remove(target);
    if (mknod(target.c_str(), S_IFCHR | 0600, makedev(c.node[0], c.node[1])) != 0) return;
  }
  const auto link = fs::homeFolder() / "ports" / "COM5";
  std::filesystem::create_directories(link.parent_path());
  std::filesystem::remove(link);
  std::filesystem::create_symlink(target, link);
  int opens = 0;
  setDeviceOpenHookForTests([&](int) { return ++opens, false; });
  const int heldBefore = test::SessionTerminal::descriptorsHere();
  SerialPort port;
  port.setCommPort(5);
  std::string why;
  EXPECT_FALSE(port.open(&why));
  EXPECT_EQ(why, "Port not available");
  EXPECT_EQ(opens, c.line ? 1 : 0) << (c.line ? "a line not opened" : "opened");
  EXPECT_EQ(test::SessionTerminal::descriptorsHere(), heldBefore);
  setDeviceOpenHookForTests({});
}

// A pseudo-terminal, closed when it goes.
struct Pty {
  Pty() { EXPECT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0); }
  ~Pty() {
    ::close(master);
    ::close(slave);
  }
  int master = -1, slave = -1;
  char name[256] = {};
};

// The console, the virtual consoles and /dev/tty are no device's line whatever link names them,
// and they are judged without being opened (opening the console can itself have effects): the
// port fails as a missing one before any device is opened. So is the kernel's console by its own
// name: here ttyS1 and a pseudo-terminal, which the kernel's tables of this test name its consoles
// (a machine booted with console=ttyS0 lists its first serial line). The serial lines that share
// the virtual consoles' major number, from minor 64 on, reach the open, as does a
// pseudo-terminal that is no console.
TEST(SerialPortOpen, TheConsolesAreNoDeviceAndAreJudgedWithoutBeingOpened) {
  Pty console, other;
  test::KernelTables tables("ttyS1                -W- (EC  p a)    4:65\n" +
                            test::KernelTables::consoleOn(console.name) +
                            test::KernelTables::kNetworkConsole);
  const Judged cases[] = {
      {"/dev/console", {}, false}, {"/dev/tty", {}, false}, {"/dev/tty0", {}, false},
      {"tty63", {4, 63}, false},   {"ttyS0", {4, 64}, true}, {"ttyS1", {4, 65}, false},
      {console.name, {}, false},   {other.name, {}, true},
  };
  for (const auto& c : cases) expectJudged(c);
}

// Only a terminal line is a device: a serial line or a pseudo-terminal's slave, as the kernel's
// table of its terminal drivers has them. Any other device (/dev/null, /dev/ptmx, whose open
// makes a new pseudo-terminal, a watchdog, whose open arms it, a pseudo-terminal's master, a
// number no driver of that kind owns) or a plain file is no device and is never opened. Where the
// kernel's tables cannot be read, no serial line can be told from the console: only a
// pseudo-terminal's slave is still a line.
TEST(SerialPortOpen, ADeviceThatIsNoTerminalLineIsNoDeviceAndIsNeverOpened) {
  Pty pty;
  test::writeText(fs::homeFolder() / "notes.txt", "no device\n");
  const std::string notes = (fs::homeFolder() / "notes.txt").string();
  {
    test::KernelTables tables(test::KernelTables::kNetworkConsole);
    const Judged cases[] = {
        {"/dev/null", {}, false},        {"/dev/ptmx", {}, false},
        {"watchdog", {10, 130}, false},  {"ptyMaster", {128, 0}, false},
        {"ttyS32", {4, 96}, false},      {"bsdPty", {3, 0}, false},
        {notes, {}, false},              {"ttyUSB0", {188, 0}, true},
        {"ttyS31", {4, 95}, true},       {pty.name, {}, true},
    };
    for (const auto& c : cases) expectJudged(c);
  }
  SCOPED_TRACE("the kernel's tables hidden");
  test::KernelTables hidden("", test::KernelTables::Shown::Hidden);
  const Judged cases[] = {
      {"/dev/null", {}, false}, {"ttyS0", {4, 64}, false}, {pty.name, {}, true}};
  for (const auto& c : cases) expectJudged(c);
}

// This machine's own tables: each of its consoles the kernel names with a device is judged no
// line by its own name (/dev/ttyS0 on a machine booted with console=ttyS0), as are /dev/null and
// /dev/ptmx, while a pseudo-terminal is a line. The test's hook refuses every open: nothing here
// is ever opened, whatever the judgement.
TEST(SerialPortOpen, ThisMachinesConsolesAreNoDeviceByTheKernelsOwnTables) {
  Pty pty;
  std::vector<Judged> cases = {{"/dev/null", {}, false}, {"/dev/ptmx", {}, false},
                               {pty.name, {}, true}};
  std::istringstream consoles(test::readText("/proc/consoles"));
  for (std::string line; std::getline(consoles, line);) {
    const std::string device = "/dev/" + line.substr(0, line.find(' '));
    struct stat st {};
    if (::stat(device.c_str(), &st) == 0 && S_ISCHR(st.st_mode))
      cases.push_back({device, {}, false});
  }
  for (const auto& c : cases) expectJudged(c);
  if (cases.size() == 3) GTEST_SKIP() << "no console of this machine has a device";
}

}  // namespace
}  // namespace tsst::serial
