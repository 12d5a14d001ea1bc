// The bin-light array's simulator: its lamp, its lines with their times and its frames, in
// process and as a program on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QProcess>
#include <regex>

#include "platform/host/host.h"
#include "platform/serial/serial_port.h"
#include "tests/support/sim_program.h"
#include "tools/binlight_sim/binlight_peer.h"

namespace tsst::binlightsim {
namespace {

// Gathers input across several looks, since a frame may come in pieces, until at least size bytes
// are in or 3000 ms have passed. On a timeout it returns what came, so the caller's comparison
// fails and shows the partial text.
std::string readFor(serial::SerialPort& port, size_t size) {
  std::string got;
  host().pumpUntil(
      [&] {
        got += port.input();
        return got.size() >= size;
      },
      3000);
  return got;
}

TEST(BinLightPeer, LampLinesLightAndPutOutWithTheirTimes) {
  VirtualHost clock;
  BinLightPeer peer;
  sim::InProcessLink link(peer, 5);
  serial::SerialPort port;
  port.setCommPort(5);
  port.setSettings("9600,n,8,1");
  port.setPortOpen(true);
  port.output("R3C8\r");
  // These 50 ms part the first line's time (0) from those of the lines after it.
  clock.advance(50);
  // Two lines in one write check the split at the carriage return. "R0C0" puts out row 3, column
  // 8; "R9C1" is outside the digits 0 to 8, so it is noted but leaves the lamp out.
  port.output("R0C0\rR9C1\r");
  EXPECT_EQ(peer.texts(), (std::vector<std::string>{"R3C8", "R0C0", "R9C1"}));
  EXPECT_EQ(peer.lines()[0].atMs, 0);
  EXPECT_EQ(peer.lines()[1].atMs, 50);
  EXPECT_EQ(peer.litText(), "OFF");  // a line outside the lamps lights nothing
  port.output("R8C1\r");
  std::string reply;
  ASSERT_TRUE(peer.command("lit", &reply));
  EXPECT_EQ(reply, "R8C1");

  // The frames the operator sends, the noisy ones as a real line brings them.
  const std::pair<const char*, const char*> frames[] = {
      {"next", "<NEXT>"},          {"ack", "<ACK>"},          {"err", "<ERR>"},
      {"say HELLO", "<HELLO>"},    {"noise lower", "<next>"}, {"noise blanks", "<  NEXT  >"},
      {"noise nolt", "NEXT>"},     {"noise one", "<N>"},
  };
  for (const auto& [command, sent] : frames) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(peer.command(command));
    // The expected text's length tells how many bytes to wait for: 5 for "NEXT>", 6 for "<NEXT>".
    // Reading each frame out before the next command keeps them from running together.
    EXPECT_EQ(readFor(port, std::string(sent).size()), sent);
  }
  EXPECT_FALSE(peer.command("blink"));
  port.close();
}

TEST(BinLightProgram, RunsOnComNWithItsConsole) {
  QProcess proc;
  ASSERT_TRUE(test::startSimulatorProgram(proc, BINLIGHT_SIM_PROGRAM, {"--port", "7"}, 7));
  serial::SerialPort port;
  port.setCommPort(7);
  port.setSettings("9600,n,8,1");
  port.setPortOpen(true);
  port.output("R2C4\r");
  proc.write("next\n");
  EXPECT_EQ(readFor(port, 6), "<NEXT>");
  // "quit" ends the program, so the wait below can finish and the whole output be read at once.
  proc.write("lit\nquit\n");
  ASSERT_TRUE(proc.waitForFinished(5000));
  EXPECT_EQ(proc.exitCode(), 0);
  const std::string out = proc.readAllStandardOutput().toStdString();
  EXPECT_TRUE(std::regex_search(out, std::regex("^binlight_sim: COM7 -> /dev/pts/[0-9]+ ")))
      << out;
  EXPECT_TRUE(std::regex_search(out, std::regex("\n[0-9:.]+ RX R2C4  lamp R2C4\n"))) << out;
  // The line break on both sides tells the answer to "lit" from the logged "lamp R2C4", which has
  // a space before it.
  EXPECT_NE(out.find("\nR2C4\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace tsst::binlightsim
