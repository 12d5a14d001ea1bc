// The drive streaming its position into the station's own report handling, which lets events
// run on every position (the screens follow the stop as it moves): however fast the reports
// come, each is handled before the next one starts, so the stack never grows with the stream.
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs/paths.h"
#include "tests/support/drive_link_fixture.h"
#include "tests/support/real_time.h"
#include "tests/support/sim_program.h"
#include "tools/drive_sim/drive_simulator.h"

namespace tsst::test {
namespace {

// In front of the report handling: notes each position and how deeply position handlings were
// nested when it came, then hands it on.
class NestingWatch : public RecordingDriveEvents {
 public:
  explicit NestingWatch(DriveLink& link) : link_(link) {}
  void PositionReported() override {
    ++depth;
    deepest = std::max(deepest, depth);
    positions.push_back(link_.state().CurrentPositionCounts);
    RecordingDriveEvents::PositionReported();
    --depth;
  }
  int depth = 0, deepest = 0;
  std::vector<double> positions;

 private:
  DriveLink& link_;
};

class DriveFloodTest : public DriveLinkTest {
 protected:
  void TearDown() override {
    link().setListener(&reactions());
    DriveLinkTest::TearDown();
  }
  // The drive port as the running link leaves it: receive events and the receive timer.
  void openRunningPort(int number) {
    port().setCommPort(number);
    port().setPortOpen(true);
    port().setInputLen(1);
    port().setRThreshold(1);
    link().tmrCommRead.setEnabled(true);
  }
};

TEST_F(DriveFloodTest, AStreamOfPositionsIsHandledOneAtATimeInOrder) {
  constexpr int kPositions = 400;
  std::vector<double> want;
  for (int i = 1; i <= kPositions; ++i) want.push_back(i);
  struct Case {
    const char* name;
    bool program;  // the simulator program on a pseudo-terminal, else in process
  };
  for (const Case c : {Case{"in process", false}, Case{"simulator program on a pty", true}}) {
    SCOPED_TRACE(c.name);
    NestingWatch watch(link());
    watch.next = &reactions();
    link().setListener(&watch);
    drivesim::DriveSimulator sim;
    sim.setLog({});
    std::unique_ptr<drivesim::InProcessLink> inProcess;
    QProcess proc;
    if (c.program) {
      std::filesystem::remove(home() / "ports" / "COM7");
      ASSERT_TRUE(startSimulatorProgram(proc, DRIVE_SIM_PROGRAM, {"--port", "7"}, 7));
      openRunningPort(7);
    } else {
      inProcess = std::make_unique<drivesim::InProcessLink>(sim, 9);
      openRunningPort(9);
    }
    // The drive reports two positions per turn of the station's event loop, position handlings
    // and their pumps included: the stream outruns a handling that takes one per pump.
    int sent = 0;
    QTimer feeder;
    feeder.setInterval(0);
    QObject::connect(&feeder, &QTimer::timeout, [&] {
      for (int k = 0; k < 2 && sent < kPositions; ++k) {
        const std::string command = "pos " + std::to_string(++sent);
        if (c.program)
          proc.write((command + "\n").c_str());
        else
          sim.command(command);
      }
    });
    feeder.start();
    const bool all = pumpOnRealTime(clock, [&] { return watch.positions.size() >= want.size(); }, 30);
    feeder.stop();
    EXPECT_TRUE(all) << watch.positions.size() << " of " << want.size();
    EXPECT_EQ(watch.deepest, 1);
    EXPECT_EQ(watch.positions, want);
    EXPECT_EQ(link().state().CurrentPositionCounts, kPositions);
    link().setListener(&reactions());
    port().close();
    link().tmrCommRead.setEnabled(false);
    if (c.program) {
      proc.write("quit\n");
      EXPECT_TRUE(proc.waitForFinished(5000));
    }
  }
}

// A report under way ("PA12") and a stream of positions past the port's buffer whose kept part
// begins inside a report: their halves made "PA1200", a position the drive never reported.
// After the loss only whole reports are read: every position is 400.
TEST_F(DriveFloodTest, AfterAnOverrunOnlyWholeReportsAreRead) {
  NestingWatch watch(link());
  watch.next = &reactions();
  link().setListener(&watch);
  drivesim::DriveSimulator sim;
  sim.setLog({});
  drivesim::InProcessLink line(sim, 9);
  openRunningPort(9);
  line.line().send("PA12");
  clock.advance(5);
  ASSERT_EQ(link().ReplyBuffer(), "PA12");
  const size_t cap = serial::SerialPort::kInBufferSize;
  std::string stream;
  while (stream.size() < cap + 100) stream += "PA400\r\n";
  while (stream.compare(stream.size() - cap, 3, "00\r") != 0) stream += '\n';
  line.line().send(stream);
  for (int i = 0; i < 1000 && port().inBufferCount() > 0; ++i) clock.advance(5);
  EXPECT_EQ(port().inBufferCount(), 0);
  EXPECT_GT(port().overrunCount(), 0u);
  ASSERT_FALSE(watch.positions.empty());
  for (double p : watch.positions) EXPECT_EQ(p, 400);
  EXPECT_EQ(link().state().CurrentPositionCounts, 400);
  link().setListener(&reactions());
  port().close();
  link().tmrCommRead.setEnabled(false);
}

}  // namespace
}  // namespace tsst::test
