// The defect board's simulator: its lines with and without noise or splitting, its answers to
// "V" and "R", staying mute, and the program on a pseudo-terminal.
#include "tools/defect_sim/defect_peer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <vector>

#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/serial/serial_port.h"
#include "tests/support/sim_program.h"

namespace tsst::defectsim {
namespace {

TEST(DefectBoardPeer, SendsMarksAnswersVersionAndTakesReset) {
  DefectBoardPeer sim;
  std::vector<std::string> writes;
  sim.setSink([&](const std::string& b) { writes.push_back(b); });
  struct Case {
    const char* command;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {"ks 12345", {"KS12345\r"}},
      {"ke 500", {"KE500\r"}},
      {"mark 10 20", {"KS10\r", "KE20\r"}},
      {"junk XX9", {"XX9\r"}},
      {"raw <KE1>\\n\\r", {"<KE1>\n\r"}},
  };
  for (const Case& c : cases) {
    writes.clear();
    EXPECT_TRUE(sim.command(c.command)) << c.command;
    EXPECT_EQ(writes, c.sent) << c.command;
  }
  // Noise wraps and cuts the line; splitting sends it in pieces.
  writes.clear();
  sim.command("noise on");
  sim.command("split 3");
  sim.command("ks 500");
  std::string joined;
  for (const auto& w : writes) joined += w;
  EXPECT_EQ(joined, "<KS\n500>\r\n");
  EXPECT_EQ(writes.size(), 4u);
  sim.command("noise off");
  sim.command("split 0");
  // "V" is answered with the identification line; "R" is taken silently.
  writes.clear();
  sim.receive("VR");
  EXPECT_EQ(writes, std::vector<std::string>{std::string(DefectBoardPeer::kDefaultVersion) + "\r"});
  EXPECT_EQ(sim.resets(), 1);
  EXPECT_EQ(sim.received(), "VR");
  EXPECT_EQ(sim.receivedAt().size(), 2u);
  // Mute: nothing goes out at all.
  writes.clear();
  sim.command("mute on");
  sim.receive("V");
  sim.command("ks 1");
  EXPECT_TRUE(writes.empty());
  EXPECT_EQ(sim.versionRequests(), 2);
  EXPECT_FALSE(sim.command("bogus"));
  EXPECT_FALSE(sim.command("noise maybe"));
}

TEST(DefectSimProgram, LinksAPortSendsTypedMarksAndAnswersV) {
  QProcess proc;
  ASSERT_TRUE(test::startSimulatorProgram(proc, DEFECT_SIM_PROGRAM, {"--port", "9"}, 9));
  serial::SerialPort port;
  port.setCommPort(9);
  port.setSettings("9600,n,8,1");
  port.setPortOpen(true);
  std::string got;
  auto await = [&](size_t n) {
    return host().pumpUntil(
        [&] {
          got += port.input();
          return got.size() >= n;
        },
        3000);
  };
  proc.write("ks 12345\n");
  EXPECT_TRUE(await(8));
  EXPECT_EQ(got, "KS12345\r");
  got.clear();
  port.output("V");
  EXPECT_TRUE(await(std::string(DefectBoardPeer::kDefaultVersion).size() + 1));
  EXPECT_EQ(got, std::string(DefectBoardPeer::kDefaultVersion) + "\r");
  proc.write("quit\n");
  EXPECT_TRUE(proc.waitForFinished(5000));
  const std::string log = proc.readAllStandardOutput().toStdString();
  EXPECT_NE(log.find("RX V"), std::string::npos) << log;
  EXPECT_FALSE(std::filesystem::exists(
      std::filesystem::symlink_status(fs::homeFolder() / "ports" / "COM9")));
}

}  // namespace
}  // namespace tsst::defectsim
