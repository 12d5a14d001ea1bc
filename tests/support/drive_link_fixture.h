#pragma once
// A station on the virtual clock whose drive link is tested through an in-process line: the
// stand-ins record, the data folder exists and the log is on.
#include <QCoreApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "config/services.h"
#include "platform/serial/serial_port.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "vadadevoru/drive_link.h"
#include "vadadevoru/reactions/drive_reactions.h"

namespace tsst::test {

class DriveLinkTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    services().folders.useForTests("C:\\Data", true);
    services().units.useForTests(100, 0);
    std::filesystem::create_directories(home() / "C" / "Data");
    settings().setDriveType("MDRIVE");
    settings().setDriveScale(0, 3466);
  }
  void TearDown() override {
    link().Comm1.close();
    StationTest::TearDown();
  }

  DriveLink& link() { return station->drive(); }
  DriveCommands& commands() { return station->commands(); }
  // The report handling hears nothing of the start-up, fault and MicroLynx reports: they are
  // noted into calls instead (the rest still reaches it).
  void recordReports() {
    events.setRecorder([this](const std::string& call) { calls.push_back(call); });
    events.next = &reactions();
    link().setListener(&events);
  }
  RecordingDriveEvents events;
  serial::SerialPort& port() { return link().Comm1; }

  // The drive port on an in-process line, as the running link leaves it (no receive events).
  void attachLine(int number = 9) {
    line = serial::InProcessLine::attach(number);
    port().setCommPort(number);
    port().setPortOpen(true);
    port().setInputLen(1);
    port().setRThreshold(0);
  }
  // Sends bytes from the drive and hands them to the parser one character per call.
  void feed(const std::string& bytes) {
    line->send(bytes);
    QCoreApplication::processEvents();
    while (port().inBufferCount() > 0) link().ParseMDriveReply();
  }
  // A report line straight to the dispatch.
  void report(const std::string& text) { link().DispatchMDriveLine(text); }

  std::string log() {
    const auto f = home() / "C" / "Data" / "TS_Error_Log.txt";
    return std::filesystem::exists(f) ? readText(f) : std::string();
  }

  std::shared_ptr<serial::InProcessLine> line;
};

}  // namespace tsst::test
