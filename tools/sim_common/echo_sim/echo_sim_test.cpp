// The simulator skeleton through its smallest peer: attached in process and on a
// pseudo-terminal, and as a program with its options and console.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <utility>

#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/serial/serial_port.h"
#include "tests/support/sim_program.h"
#include "tools/sim_common/echo_sim/echo_peer.h"

namespace tsst::echosim {
namespace {

namespace stdfs = std::filesystem;

stdfs::path comLink(int n) { return fs::homeFolder() / "ports" / ("COM" + std::to_string(n)); }
// Looks at the link itself, so one that points to a vanished device still counts as present.
bool linked(int n) { return stdfs::exists(stdfs::symlink_status(comLink(n))); }

struct Port {
  Port(int n, const char* settings) {
    port.setCommPort(n);
    port.setSettings(settings);
    port.setPortOpen(true);
  }
  // What the peer sent, once it has sent at least `size` characters (3 s at most).
  std::string read(size_t size) {
    // Input is polled while events are pumped, because a peer in this same process can only answer
    // while its event loop runs.
    host().pumpUntil(
        [&] {
          got += port.input();
          return got.size() >= size;
        },
        3000);
    // Hands over everything gathered, even beyond size, and leaves got empty for the next read.
    // After a timeout the caller gets the shorter text, and its comparison fails.
    return std::exchange(got, {});
  }
  serial::SerialPort port;
  std::string got;
};

// Fails the test when the peer does not know the command, so callers that ignore the reply still
// check that much.
std::string ask(sim::SimulatedPeer& peer, const std::string& line) {
  std::string reply;
  EXPECT_TRUE(peer.command(line, &reply)) << line;
  return reply;
}

TEST(SimulatedPeer, InProcessItHearsThePortAndDrivesItsCts) {
  EchoPeer peer(true);
  {
    // The inner block destroys the link while the peer lives on, which lets the checks after it
    // see a detached peer.
    sim::InProcessLink link(peer, 5);
    Port p(5, "4800,n,8,1");
    p.port.output("ab\x01");
    // Only the letters change: 0x01 has no upper case and comes back as it went out.
    EXPECT_EQ(p.read(3), "AB\x01");
    EXPECT_EQ(link.line().takeReceived(), "ab\x01");  // kept for the test to take
    EXPECT_EQ(ask(peer, "baud"), "4800");
    ask(peer, "say hi");
    EXPECT_EQ(p.read(2), "hi");
    ask(peer, "cts off");
    host().pumpEvents();
    EXPECT_FALSE(p.port.ctsHolding());
    ask(peer, "cts on");
    host().pumpEvents();
    EXPECT_TRUE(p.port.ctsHolding());
    // Counts only what the station wrote, the two letters and 0x01; the "hi" that the peer itself
    // sent is not included.
    EXPECT_EQ(ask(peer, "status"), "heard 3 bytes");
    p.port.close();
  }
  // Detached: the peer no longer knows a line.
  EXPECT_EQ(ask(peer, "baud"), "unknown");
  ask(peer, "say nobody");  // goes nowhere: no line that is gone is touched
}

TEST(SimulatedPeer, OnAPseudoTerminalTheStationOpensComN) {
  EchoPeer peer;
  {
    sim::PtyLink link(peer, 9600);
    std::string error;
    ASSERT_TRUE(link.open(6, &error)) << error;
    EXPECT_EQ(link.linkPath(), comLink(6).string());
    EXPECT_EQ(stdfs::read_symlink(comLink(6)).string(), link.devicePath());
    // No port is open yet, so this is the speed that PtyLink::open() put on the station side from
    // initialBaud.
    EXPECT_EQ(ask(peer, "baud"), "9600");  // the speed it starts at
    Port p(6, "19200,n,8,1");
    EXPECT_EQ(ask(peer, "baud"), "19200");  // the speed the station set
    p.port.output("hello\r");
    EXPECT_EQ(p.read(6), "hello\r");
    ask(peer, "say ok");
    EXPECT_EQ(p.read(2), "ok");
    p.port.close();
  }
  EXPECT_FALSE(linked(6));  // the link goes with it
  EXPECT_EQ(ask(peer, "baud"), "unknown");
}

// Nothing or a symbolic link at the COM name lets the link be made; a regular file makes open()
// fail and is left in place.
TEST(SimulatedPeer, WhatAlreadyStandsAtComN) {
  struct Case {
    const char* what;
    std::function<void(const stdfs::path&)> make;
    bool opens;
  };
  const Case cases[] = {
      {"nothing", [](const stdfs::path&) {}, true},
      {"a stale link",
       [](const stdfs::path& p) { stdfs::create_symlink("/dev/pts/nowhere", p); }, true},
      {"a file", [](const stdfs::path& p) { std::ofstream(p) << "x"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stdfs::create_directories(comLink(7).parent_path());
    // Clears what an earlier run or case left at the name. For a symbolic link this removes the
    // link, not its target.
    stdfs::remove(comLink(7));
    c.make(comLink(7));
    EchoPeer peer;
    sim::PtyLink link(peer);
    std::string error;
    EXPECT_EQ(link.open(7, &error), c.opens) << error;
    if (c.opens)
      EXPECT_EQ(stdfs::read_symlink(comLink(7)).string(), link.devicePath());
    else
      EXPECT_EQ(error, comLink(7).string() + " exists and is not a link");
  }
}

// Covers both sides of a delayed answer: it comes no earlier than the delay, and it is cancelled
// when the peer is destroyed first.
TEST(SimulatedPeer, ASlowPeerAnswersLateAndDropsAnswersWhenItGoes) {
  auto peer = std::make_unique<EchoPeer>();
  auto link = std::make_unique<sim::InProcessLink>(*peer, 5);
  Port p(5, "9600,n,8,1");
  peer->setAnswerDelay(200);
  QElapsedTimer clock;
  // Started before the write, so the measured time includes the whole delay of 200 ms; the check
  // for 190 leaves 10 ms of slack for timers.
  clock.start();
  p.port.output("x");
  EXPECT_EQ(p.read(1), "x");
  EXPECT_GE(clock.elapsed(), 190);

  peer->setAnswerDelay(50);
  p.port.output("y");
  // The link has to go first, because its destructor still calls the peer to clear its callbacks.
  link.reset();
  peer.reset();
  // The condition is never true, so events are pumped for the full 150 ms, well past the 50 ms at
  // which the answer would have been due.
  host().pumpUntil([] { return false; }, 150);  // the answer on its way is dropped, not sent
  EXPECT_EQ(p.port.input(), "");
}

// ---- The program ----

struct Ended {
  int code;
  std::string out, err;
};

// Runs the program to its end with standard input closed. The console keeps running when its input
// ends, so a program that gets past its options is killed after 5 s and reported as code -1.
Ended runProgram(const QStringList& args) {
  QProcess proc;
  auto env = QProcessEnvironment::systemEnvironment();
  // Gives the program the same home folder as the test, so both mean the same ports folder.
  env.insert("TSST_HOME", QString::fromStdString(fs::homeFolder().string()));
  proc.setProcessEnvironment(env);
  proc.start(ECHO_SIM_PROGRAM, args);
  proc.closeWriteChannel();
  if (!proc.waitForFinished(5000)) {
    proc.kill();
    proc.waitForFinished();
    return {-1, "", "still running"};
  }
  return {proc.exitCode(), proc.readAllStandardOutput().toStdString(),
          proc.readAllStandardError().toStdString()};
}

TEST(SimulatorProgram, HelpAndOptionsThatDoNotFit) {
  const std::string usage = "usage: echo_sim [--port N] [--upper] [--delay MS] [--help]\n";
  const Ended help = runProgram({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out, usage);
  EXPECT_EQ(help.err, "");
  // Covers an unknown option, a missing value, port numbers just outside 1 to 255, and a value
  // that the option's own check refuses. In the last case "--upper" takes no value, so it is
  // "--delay" that lacks one.
  for (const QStringList& args : std::vector<QStringList>{{"--loud"},
                                                          {"--port"},
                                                          {"--port", "0"},
                                                          {"--port", "256"},
                                                          {"--delay", "-5"},
                                                          {"--upper", "--delay"}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const Ended r = runProgram(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, usage);
    EXPECT_EQ(r.out, "");
  }
  // PtyLink::open() creates this folder, so its absence shows that none of these runs got as far
  // as opening a port.
  EXPECT_FALSE(stdfs::exists(fs::homeFolder() / "ports"));
}

TEST(SimulatorProgram, RunsThePeerOnComNWithItsConsole) {
  QProcess proc;
  ASSERT_TRUE(test::startSimulatorProgram(proc, ECHO_SIM_PROGRAM, {"--port", "8", "--upper"}, 8));
  Port p(8, "9600,n,8,1");
  p.port.output("ab\x01");
  EXPECT_EQ(p.read(3), "AB\x01");
  // Four inputs in one write: a good command, an unknown one, an empty line that is skipped
  // without output, and a line ended by CR LF whose CR is dropped.
  proc.write("say hi\nnonsense\n\nhelp\r\n");
  EXPECT_EQ(p.read(2), "hi");
  proc.write("status\nquit\n");
  ASSERT_TRUE(proc.waitForFinished(5000));
  EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(proc.exitCode(), 0);
  EXPECT_FALSE(linked(8));

  const std::string out = proc.readAllStandardOutput().toStdString();
  const std::regex started("^echo_sim: COM8 -> /dev/pts/[0-9]+ \\(upper case\\)\n");
  EXPECT_TRUE(std::regex_search(out, started)) << out;
  // Each log line carries its time; control characters are shown by number.
  const std::regex logged("\n[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} RX ab<1>\n");
  // The log shows lower case although the peer runs with --upper, because receive() logs the bytes
  // before it converts them.
  EXPECT_TRUE(std::regex_search(out, logged)) << out;
  // The three answers must follow each other directly, which also proves that "say hi" and the
  // empty line printed nothing.
  EXPECT_NE(out.find("\nunknown command (try help)\nsay TEXT | cts on|off | baud | status | quit\n"
                     "heard 3 bytes\n"),
            std::string::npos)
      << out;
}

TEST(SimulatorProgram, EndsOnATerminationSignalAndWhenItsPortIsTaken) {
  QProcess proc;
  ASSERT_TRUE(test::startSimulatorProgram(proc, ECHO_SIM_PROGRAM, {"--port", "9"}, 9));
  ::kill(static_cast<pid_t>(proc.processId()), SIGTERM);
  ASSERT_TRUE(proc.waitForFinished(5000));
  // A normal exit means that the signal was handled and the event loop left in order; a process
  // killed by the signal would report a crash, and its link would remain.
  EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(proc.exitCode(), 0);
  EXPECT_FALSE(linked(9));

  // This relies on the link being gone: opening a stream on a link would follow it to the device
  // instead of making a regular file. The second run must then end with code 1, apart from the 2
  // used for wrong options.
  std::ofstream(comLink(9)) << "a real port";
  const Ended r = runProgram({"--port", "9"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "echo_sim: " + comLink(9).string() + " exists and is not a link\n");
}

}  // namespace
}  // namespace tsst::echosim
