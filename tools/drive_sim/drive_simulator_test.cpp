#include "tools/drive_sim/drive_simulator.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>

#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/serial/serial_port.h"
#include "vadadevoru/api/drive_protocol.h"
#include "tests/support/sim_program.h"

namespace tsst::drivesim {
namespace {

using Lines = std::vector<std::string>;

// A simulator whose reports are collected as lines.
struct Bench {
  explicit Bench(Options o = {}) : sim(o) {
    sim.setSink([this](const std::string& bytes) { raw += bytes; });
  }
  Lines take() {
    Lines out;
    size_t at;
    while ((at = raw.find("\r\n")) != std::string::npos) {
      out.push_back(raw.substr(0, at));
      raw.erase(0, at + 2);
    }
    return out;
  }
  VirtualHost vh;  // first, so the simulator's timer runs on virtual time
  DriveSimulator sim;
  std::string raw;
};

TEST(DriveSimulator, StartSequenceAfterCtrlCInEveryMode) {
  struct Case {
    const char* mode;
    bool microLynx;
    Lines want;
  };
  const std::string banner = DriveSimulator::defaultBanner();
  const Case cases[] = {
      {"normal", false, {"IO0", "FL=CPO", "RV38", "ES", "T5"}},
      {"setup", false, {"IO0", "FL=CPO", "RV38", "ES", "X9"}},
      {"incompatible", false, {"T6"}},
      {"factory", false, {banner}},
      {"normal", true, {"RV4.5", "ES", "T5"}},
  };
  for (const auto& c : cases) {
    Options o;
    o.microLynx = c.microLynx;
    if (c.microLynx) o.version = 4.5;
    Bench b(o);
    ASSERT_TRUE(b.sim.command(std::string("mode ") + c.mode));
    b.sim.receive("\x1b" "em=2\r\x03");
    EXPECT_EQ(b.take(), c.want) << c.mode;
    EXPECT_EQ(b.sim.receivedLines(), (Lines{"<ESC>", "em=2", "^C"}));
  }
}

// The erase line leaves the factory firmware: its banner at the next Ctrl-C, the lines sent
// after it (a probe aside) kept as the new program, which starts normally at the Ctrl-C after.
TEST(DriveSimulator, EraseLeavesTheFactoryFirmwareUntilAProgramIsSent) {
  Bench b;
  b.sim.receive(std::string(kEraseDriveProgramLine) + "\r\x03");
  EXPECT_EQ(b.take(), Lines{DriveSimulator::defaultBanner()});
  EXPECT_FALSE(b.sim.hasProgram());
  b.sim.receive("pr \"HI\"\r\x03");
  EXPECT_EQ(b.take(), (Lines{"HI", DriveSimulator::defaultBanner()}));
  b.sim.receive("'program\rVA A1\r\x03");
  EXPECT_EQ(b.sim.installedProgram(), (Lines{"'program", "VA A1"}));
  EXPECT_EQ(b.take(), (Lines{"IO0", "FL=CPO", "RV38", "ES", "T5"}));
  EXPECT_TRUE(b.sim.hasProgram());
  // The MicroLynx has no drive program to erase.
  Options o;
  o.microLynx = true;
  o.version = 4.5;
  Bench ml(o);
  ml.sim.receive(std::string(kEraseDriveProgramLine) + "\r\x03");
  EXPECT_EQ(ml.take(), (Lines{"RV4.5", "ES", "T5"}));
}

TEST(DriveSimulator, AnswersTheProbeAndEchoesInLoopTest) {
  Bench b;
  b.sim.receive("pr \"HI\"\r");
  EXPECT_EQ(b.take(), (Lines{"HI"}));
  b.sim.command("loop on");
  b.sim.receive("pr \"HI\"\r");
  EXPECT_EQ(b.raw, "pr \"HI\"\r");
}

TEST(DriveSimulator, MovesReportPositionsThenOnTargetAndSawCycle) {
  Options o;
  o.speed = 5000;  // 500 counts per 100 ms report
  Bench b(o);
  b.sim.receive("v1=1200\r");
  EXPECT_EQ(b.take(), (Lines{"O0"}));
  b.vh.advance(400);
  EXPECT_EQ(b.take(), (Lines{"PA500", "PA1000", "PA1200", "O1", "RM"}));
  EXPECT_FALSE(b.sim.moving());

  b.sim.receive("A7=1000\r");
  b.vh.advance(200);
  EXPECT_EQ(b.take(), (Lines{"O0", "PA1000", "O1", "RM", "SC"}));

  // The load move ends with the drive's word that the bar may be loaded; the next move not.
  b.sim.receive("A1=1500\r");
  b.vh.advance(200);
  EXPECT_EQ(b.take(), (Lines{"O0", "PA1500", "O1", "RM", "L1"}));
  b.sim.receive("A6=1000\r");
  b.vh.advance(200);
  EXPECT_EQ(b.take(), (Lines{"O0", "PA1000", "O1", "RM"}));

  b.sim.receive("V0=1\r");
  b.vh.advance(500);
  EXPECT_EQ(b.take(), (Lines{"WS", "PA500", "PA0", "C123000", "WH"}));

  b.sim.receive("v1=999999\r");
  b.sim.command("lockout on");
  b.sim.receive("v1=10\r");
  EXPECT_EQ(b.take(), (Lines{"M9", "LO"}));
}

// A fast drive is done with every move while it is still being told of it.
TEST(DriveSimulator, AFastDriveAnswersEveryMoveAtOnce) {
  struct Case {
    const char* line;
    Lines want;
  };
  const Case cases[] = {
      {"v1=1200\r", {"O0", "PA1200", "O1", "RM"}},
      {"A7=1000\r", {"O0", "PA1000", "O1", "RM", "SC"}},
      {"A1=1500\r", {"O0", "PA1500", "O1", "RM", "L1"}},
      {"V0=1\r", {"WS", "PA0", "C123000", "WH"}},
      {"v1=999999\r", {"M9"}},
  };
  Options o;
  o.fast = true;
  Bench b(o);
  for (const auto& c : cases) {
    b.sim.receive(c.line);
    EXPECT_EQ(b.take(), c.want) << c.line;
    EXPECT_FALSE(b.sim.moving()) << c.line;
  }
  // Switched on and off from the console.
  Bench m;
  ASSERT_TRUE(m.sim.command("fast on"));
  m.sim.receive("v1=10\r");
  EXPECT_EQ(m.take(), (Lines{"O0", "PA10", "O1", "RM"}));
  ASSERT_TRUE(m.sim.command("fast off"));
  m.sim.receive("v1=20\r");
  EXPECT_EQ(m.take(), (Lines{"O0"}));
  EXPECT_FALSE(m.sim.command("fast maybe"));
  // "stall next": the next move stalls as it starts, fast or not, and only that one.
  ASSERT_TRUE(b.sim.command("stall next"));
  EXPECT_TRUE(b.take().empty());
  b.sim.receive("v1=500\r");
  EXPECT_EQ(b.take(), (Lines{"O0", "ME"}));
  EXPECT_FALSE(b.sim.moving());
  b.sim.receive("v1=500\r");
  EXPECT_EQ(b.take(), (Lines{"O0", "PA500", "O1", "RM"}));
}

TEST(DriveSimulator, InjectedReports) {
  struct Case {
    const char* command;
    std::string want;
  };
  const Case cases[] = {
      {"stall", "ME"},       {"range", "M9"},       {"lockout", "LO"},
      {"error 7", "RA7"},    {"setup", "X9"},       {"incompatible", "T6"},
      {"sc", "SC"},          {"say AN512", "AN512"}, {"banner", DriveSimulator::defaultBanner()},
  };
  for (const auto& c : cases) {
    Bench b;
    ASSERT_TRUE(b.sim.command(c.command)) << c.command;
    EXPECT_EQ(b.take(), Lines{c.want}) << c.command;
  }
  Bench b;
  EXPECT_FALSE(b.sim.command("explode"));
  EXPECT_FALSE(b.sim.command("toolsafe 6"));

  // Reports the fault and set-up handlers need, one or more lines each.
  struct Many {
    const char* command;
    Lines want;
  };
  const Many more[] = {
      {"unload", {"U9"}},
      {"toolsafe 1", {"F1"}},
      {"toolsafe 5", {"F5"}},
      {"limits", {"HL166368", "LL3466", "FA0"}},
  };
  for (const auto& c : more) {
    Bench m;
    ASSERT_TRUE(m.sim.command(c.command)) << c.command;
    EXPECT_EQ(m.take(), c.want) << c.command;
  }
  // The drive prints the number of its last error when asked.
  Bench e;
  e.sim.command("error 12");
  e.take();
  e.sim.receive("PRINT ERRA\r");
  EXPECT_EQ(e.take(), Lines{"12"});
  // The factory banner carries the maker's notice the station looks for.
  EXPECT_EQ(std::string(DriveSimulator::defaultBanner()).find(kDriveMakerNotice), 0u);
}

TEST(DriveSimulator, MicroLynxMovesInInches) {
  Options o;
  o.microLynx = true;
  o.speed = 10;  // inches per second: 1 inch per report
  o.travel = 48;
  Bench b(o);
  b.sim.receive("REG1=2.5\r");
  b.vh.advance(300);
  EXPECT_EQ(b.take(), (Lines{"O0", "PA1.000", "PA2.000", "PA2.500", "O1", "RM"}));
  b.sim.receive("REG1=60\r");
  EXPECT_EQ(b.take(), (Lines{"M9"}));
}

// The program started on its own links a port; a probe typed into that port is answered, it
// reports the station's own I/O option unless told another (none: no PLC), and as a fast
// drive it answers a move with its done report at once. Its help tells what a load move ends
// with.
TEST(DriveSimProgram, LinksAPortAndAnswersAProbe) {
  QProcess proc;
  ASSERT_TRUE(test::startSimulatorProgram(proc, DRIVE_SIM_PROGRAM, {"--port", "4", "--fast"}, 4));

  serial::SerialPort port;
  port.setCommPort(4);
  port.setSettings("9600,n,8,1");
  port.setPortOpen(true);
  std::string got;
  auto readUntil = [&](const std::string& want) {
    return host().pumpUntil(
        [&] {
          got += port.input();
          return got.find(want) != std::string::npos;
        },
        3000);
  };
  port.output("pr \"HI\"\r");
  EXPECT_TRUE(readUntil("HI\r\n")) << got;
  got.clear();
  port.output("\x03");
  EXPECT_TRUE(readUntil("T5\r\n")) << got;
  EXPECT_EQ(got, "IO0\r\nFL=CPO\r\nRV38\r\nES\r\nT5\r\n");
  got.clear();
  port.output("v1=100\r");
  EXPECT_TRUE(readUntil("RM\r\n")) << got;
  EXPECT_EQ(got, "O0\r\nPA100\r\nO1\r\nRM\r\n");

  proc.write("help\nquit\n");
  EXPECT_TRUE(proc.waitForFinished(5000));
  const std::string log = proc.readAllStandardOutput().toStdString();
  EXPECT_NE(log.find("RX pr \"HI\""), std::string::npos) << log;
  EXPECT_NE(log.find("L1 after the load move (A1=)"), std::string::npos) << log;
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(fs::homeFolder() / "ports" / "COM4")));
}

}  // namespace
}  // namespace tsst::drivesim
