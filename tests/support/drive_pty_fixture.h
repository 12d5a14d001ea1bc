#pragma once
// A station whose drive link runs against the drive simulator on a pseudo-terminal (COM3), for
// tests that read back what a screen sent to the drive.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/drive_link_fixture.h"
#include "tests/support/drive_speed.h"
#include "tests/support/temp_home.h"
#include "tools/drive_sim/drive_simulator.h"

namespace tsst::test {

class DrivePtyTest : public DriveLinkTest {
 protected:
  static constexpr double S = 3466;  // drive units per inch

  void TearDown() override {
    DriveLinkTest::TearDown();
    simLink.reset();
    sim.reset();
  }

  // The simulator on COM3, the station's drive link started on it.
  void driveOnPty(drivesim::Options o = {}) {
    o.speed = 2e6;  // a move takes a few reports
    o.travel = 120 * S;
    o.fast = fastDrive;
    sim = std::make_unique<drivesim::DriveSimulator>(o);
    std::filesystem::remove(home() / "ports" / "COM3");
    simLink = std::make_unique<drivesim::PtyLink>(*sim);
    std::string error;
    ASSERT_TRUE(simLink->open(3, &error)) << error;
    // The simulator answers while the station pauses.
    clock.setSleepHook([this](int ms) { pauseWithPeer(ms, fastDrive); });
    settings().setMDrivePort(0, 3);
    ASSERT_TRUE(link().ConnectMDrive());
    link().ProgramInstalled();
    link().StartDriveLink();
    run(200);
  }
  // The virtual clock in small steps, so that the pseudo-terminal's bytes arrive.
  void run(int ms) {
    for (int t = 0; t < ms; t += 10) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      clock.advance(10);
    }
  }

  std::unique_ptr<drivesim::DriveSimulator> sim;
  std::unique_ptr<drivesim::PtyLink> simLink;
  // The simulator as a fast drive (set before driveOnPty).
  bool fastDrive = false;
};

}  // namespace tsst::test
