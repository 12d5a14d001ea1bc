#pragma once
// A station on the virtual clock with its drive window, the drive-link state reset and the
// placeholders of the report handlers recording.
#include <QCoreApplication>
#include <string>
#include <vector>

#include "config/settings.h"
#include "config/shared_state.h"
#include "platform/serial/serial_port.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/temp_home.h"
#include "vadadevoru/correction.h"
#include "vadadevoru/drive_link.h"
#include "vadadevoru/drive_neighbours.h"
#include "vadadevoru/frm_tala_stop1.h"

namespace tsst::test {

class DriveLinkTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    ResetDriveNeighbours();
    ResetCorrection();
    driveLink() = DriveLinkState{};
    shared().DataFolder = "C:\\Data";
    shared().LoggingEnabled = 1;
    shared().UnitsFactor = 100;
    std::filesystem::create_directories(home() / "C" / "Data");
    settings().setDriveType("MDRIVE");
    settings().setDriveScale(0, 3466);
    build();
  }
  void TearDown() override {
    DrivePort().close();
    StationTest::TearDown();
  }

  // The drive port on an in-process line, as the running link leaves it (no receive events).
  void attachLine(int port = 9) {
    line = serial::InProcessLine::attach(port);
    DrivePort().setCommPort(port);
    DrivePort().setPortOpen(true);
    DrivePort().setInputLen(1);
    DrivePort().setRThreshold(0);
  }
  // Sends bytes from the drive and hands them to the parser one character per call.
  void feed(const std::string& bytes);

  const std::vector<std::string>& calls() { return driveNeighbours().calls; }
  std::string log() {
    const auto f = home() / "C" / "Data" / "TS_Error_Log.txt";
    return std::filesystem::exists(f) ? readText(f) : std::string();
  }
  frmTalaStop1& window() { return *DriveWindow(); }

  std::shared_ptr<serial::InProcessLine> line;
};

}  // namespace tsst::test
