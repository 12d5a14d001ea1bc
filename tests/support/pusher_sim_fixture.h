#pragma once
// For the pusher tests over the drive simulator: a station whose drive link runs on the
// simulator on a pseudo-terminal (COM3), the virtual clock's pauses lasting a little real time
// so that the bytes travel, and the cut list over the delivered template.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "pusher/defect_input.h"
#include "pusher/pusher_fakes.h"
#include "pusher/pusher_run.h"
#include "tests/support/drive_link_fixture.h"
#include "tests/support/drive_speed.h"
#include "tests/support/temp_home.h"
#include "tools/drive_sim/drive_simulator.h"

namespace tsst::test {

template <class CutListT>
class PusherSimTest : public DriveLinkTest {
 protected:
  void TearDown() override {
    link().Comm1.close();
    DriveLinkTest::TearDown();
    driveLink.reset();
  }
  // The simulators answer while the station pauses; the pseudo-terminal's bytes travel in
  // real time, so each pause lasts a little of it.
  void realTimePauses() {
    clock.setSleepHook([this](int ms) { pauseWithPeer(ms, fastDrive); });
  }
  // The drive simulator on COM3 and the station's drive link started on it, then the cut list
  // opened.
  void driveOnPty() {
    std::filesystem::remove(home() / "ports" / "COM3");
    if (fastDrive) driveSim.command("fast on");
    driveLink = std::make_unique<drivesim::PtyLink>(driveSim);
    std::string error;
    ASSERT_TRUE(driveLink->open(3, &error)) << error;
    settings().setMDrivePort(0, 3);
    ASSERT_TRUE(link().ConnectMDrive());
    link().ProgramInstalled();
    link().StartDriveLink();
    clock.advance(200);
    ASSERT_TRUE(cutList.openTemplateList(services()));
  }
  // The station's pusher run and its state, and its defect input.
  PusherRun& run() { return dynamic_cast<PusherRun&>(*recording.pusher.next); }
  const PusherRunState& flags() { return run().state(); }
  DefectInput& defects() { return dynamic_cast<DefectInput&>(*recording.defecting.next); }
  int64_t add(double length, int64_t quantity) { return cutList.add(length, quantity); }
  int64_t quantity(int64_t id) { return cutList.quantity(id); }

  CutListT cutList;
  // A pusher machine's drive, with its PLC (I/O option 1).
  drivesim::DriveSimulator driveSim{drivesim::PlcDrive()};
  std::unique_ptr<drivesim::PtyLink> driveLink;
  // The simulator as a fast drive (set before driveOnPty).
  bool fastDrive = false;
};

}  // namespace tsst::test
