// The ink-jet printer's simulator: its frame parsing, answers and console, and the program on a
// pseudo-terminal.
#include "tools/inkjet_sim/inkjet_peer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>

#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/serial/serial_port.h"
#include "tests/support/sim_program.h"

namespace tsst::inkjetsim {
namespace {

const std::string kEsc = "\x1b", kEot = "\x04";

TEST(InkJetSimulator, ParsesFramesAndAnswersByItsSettings) {
  InkJetPeer sim;
  std::string out;
  sim.setSink([&](const std::string& b) { out += b; });
  // Noise outside a frame is dropped; a frame may arrive in pieces.
  sim.receive("xx" + kEsc + "80");
  sim.receive("8" + kEot + kEsc + "6" + kEot);
  EXPECT_EQ(sim.frameBytes(), (std::vector<std::string>{kEsc + "808" + kEot, kEsc + "6" + kEot}));
  EXPECT_EQ(out, "80" + kEot + "60" + kEot);

  struct Case {
    const char* command;
    std::string frame;
    std::string answer;
  };
  const Case cases[] = {
      {"cartridge 8", kEsc + "#\x01" + kEot, "#08" + kEot},
      {"mute c", kEsc + "c" + kEot, ""},
      {"unmute c", kEsc + "c" + kEot, "c0" + kEot},
      {"silent on", kEsc + "6" + kEot, ""},
      {"silent off", kEsc + "6" + kEot, "60" + kEot},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(sim.command(c.command)) << c.command;
    out.clear();
    sim.receive(c.frame);
    EXPECT_EQ(out, c.answer) << c.command;
  }
  // Which of n sends of a frame are answered ("A") and which not ("-").
  const auto answered = [&](const std::string& frame, int n) {
    std::string answers;
    for (int i = 0; i < n; ++i) {
      out.clear();
      sim.receive(frame);
      answers += out.empty() ? "-" : "A";
    }
    return answers;
  };
  // Answering from the third send of each command.
  ASSERT_TRUE(sim.command("from 3"));
  EXPECT_EQ(answered(kEsc + "d07" + kEot, 3), "--A");
  // Two answers more, then nothing, until it is told to answer again.
  ASSERT_TRUE(sim.command("from 1"));
  ASSERT_TRUE(sim.command("answers 2"));
  EXPECT_EQ(answered(kEsc + "6" + kEot, 4), "AA--");
  ASSERT_TRUE(sim.command("silent off"));
  EXPECT_EQ(answered(kEsc + "6" + kEot, 1), "A");
  EXPECT_FALSE(sim.command("answers 0"));
  std::string reply;
  ASSERT_TRUE(sim.command("frames", &reply));
  EXPECT_NE(reply.find("<1B>d07<04>"), std::string::npos) << reply;
  EXPECT_FALSE(sim.command("bogus"));
}

TEST(InkJetSimProgram, LinksAPortLogsFramesAndAnswers) {
  QProcess proc;
  ASSERT_TRUE(test::startSimulatorProgram(proc, INKJET_SIM_PROGRAM, {"--port", "9"}, 9));
  serial::SerialPort port;
  port.setCommPort(9);
  port.setSettings("115200,E,7,1");
  port.setPortOpen(true);
  port.output(kEsc + "#\x01" + kEot);
  std::string got;
  EXPECT_TRUE(host().pumpUntil([&] { return (got += port.input()).size() >= 4; }, 3000));
  EXPECT_EQ(got, "#00" + kEot);
  proc.write("quit\n");
  EXPECT_TRUE(proc.waitForFinished(5000));
  const std::string log = proc.readAllStandardOutput().toStdString();
  EXPECT_NE(log.find("RX <1B>#<01><04>"), std::string::npos) << log;
  port.close();
}

}  // namespace
}  // namespace tsst::inkjetsim
