// The remote station's simulator: the lines it sends, the CR LF lines it records, its console,
// and the program on a pseudo-terminal.
#include "tools/remote_sim/remote_simulator.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <vector>

#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/serial/serial_port.h"
#include "tests/support/sim_program.h"

namespace tsst::remotesim {
namespace {

using Lines = std::vector<std::string>;

// No link is attached here: the test calls the peer directly and catches its output in a sink, so
// neither a port nor an event loop is needed.
TEST(RemoteSimulator, SendsCommandLinesAndRecordsCrLfLines) {
  RemoteSimulator sim;
  std::string out;
  sim.setSink([&](const std::string& b) { out += b; });
  struct Case {
    const char* command;
    std::string sent;
  };
  // One blank separates the command from its text and a further blank belongs to the text, so the
  // second case sends " g = 1 " and CR. The literals with EOT are split in two because a hex
  // escape takes in the hex digits that follow it: "\x041" would be the single character 0x41.
  const Case cases[] = {
      {"send G=12.5", "G=12.5\r"},
      {"send  g = 1 ", " g = 1 \r"},
      {"id", "\x04" "1\r"},
      {"send ^D1", "\x04" "1\r"},
      {"raw <G>\\r\\n\\r", "<G>\r\n\r"},
      {"raw D1", "D1"},
  };
  for (const Case& c : cases) {
    out.clear();
    std::string reply;
    EXPECT_TRUE(sim.command(c.command, &reply)) << c.command;
    EXPECT_EQ(out, c.sent) << c.command;
  }
  // Only CR LF ends a line; a CR alone stays inside it, and a part waits for the rest.
  sim.receive("G=1.000\r\nS=");
  // Completes the part left over from the previous call: "S=" and "2" become the one line "S=2".
  sim.receive("2\r\nA\rB\r\n");
  EXPECT_EQ(sim.receivedLines(), (Lines{"G=1.000", "S=2", "A\rB"}));
  std::string reply;
  sim.command("lines", &reply);
  EXPECT_EQ(reply, "G=1.000 | S=2 | A\rB");
  sim.command("clear");
  EXPECT_TRUE(sim.receivedLines().empty());
  EXPECT_FALSE(sim.command("bogus"));
}

TEST(RemoteSimulator, InProcessItTalksToAPortAt9600) {
  RemoteSimulator sim;
  InProcessLink link(sim, 5);
  serial::SerialPort port;
  port.setCommPort(5);
  port.setSettings("9600,n,8,1");
  port.setPortOpen(true);
  std::string reply;
  sim.command("baud", &reply);
  EXPECT_EQ(reply, "9600");
  port.output("TS7\r\n");
  host().pumpEvents();
  EXPECT_EQ(sim.receivedLines(), Lines{"TS7"});
  sim.sendLine("P");
  std::string got;
  // The bytes may arrive in pieces, so each pass adds what has come until "P" and CR, two
  // characters, are there or 3 s have gone by.
  host().pumpUntil([&] { return (got += port.input()).size() >= 2; }, 3000);
  EXPECT_EQ(got, "P\r");
  port.close();
}

TEST(RemoteSimProgram, LinksAPortSendsTypedLinesAndPrintsWhatItHears) {
  QProcess proc;
  ASSERT_TRUE(test::startSimulatorProgram(proc, REMOTE_SIM_PROGRAM, {"--port", "8"}, 8));
  serial::SerialPort port;
  port.setCommPort(8);
  port.setSettings("9600,n,8,1");
  port.setPortOpen(true);
  proc.write("send d10\n");
  std::string got;
  EXPECT_TRUE(host().pumpUntil(
      [&] {
        got += port.input();
        return got.size() >= 4;
      },
      3000));
  EXPECT_EQ(got, "d10\r");
  port.output("48.000\r\n");
  // Leaves the program up to half a second to print what it heard. A "quit" read before the port's
  // bytes would end its event loop, and the RX line would be missing from the log.
  proc.waitForReadyRead(500);
  proc.write("quit\n");
  EXPECT_TRUE(proc.waitForFinished(5000));
  const std::string log = proc.readAllStandardOutput().toStdString();
  EXPECT_NE(log.find("RX 48.000"), std::string::npos) << log;
  // symlink_status looks at the link itself. A plain exists() would follow it and also report
  // false for a link left behind whose device is gone.
  EXPECT_FALSE(std::filesystem::exists(
      std::filesystem::symlink_status(fs::homeFolder() / "ports" / "COM8")));
}

}  // namespace
}  // namespace tsst::remotesim
