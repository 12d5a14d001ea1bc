// The PLC link as the station owns it: the command set's PLC words, the PLC button's caption,
// the PLC's window, and the E-stop input through whole start-up runs.
#include <QAbstractButton>
#include <QCloseEvent>
#include <QLabel>
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/fs/paths.h"
#include "platform/ui/controls.h"
#include "shell/frm_home.h"
#include "config/messages.h"
#include "shell/parent_form.h"
#include "shell/shell_screens.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tools/drive_sim/drive_simulator.h"
#include "tools/plc_sim/plc_simulator.h"
#include "vadadevoru/reactions/frm_plc.h"

namespace tsst::test {
namespace {

namespace stdfs = std::filesystem;

// A station whose PLC interface is its own link, with the PLC simulator on COM4 at 19200 baud;
// ports 1 to 16 lead nowhere unless a test attaches a line.
class PlcStationTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    portsLeadNowhere();
    options.wireApis = [](Station& s) { ApisOf(s).plc.wire(s.plc()); };
  }
  void TearDown() override {
    if (station) station->plc().port().close();
    StationTest::TearDown();
  }
  std::string plcButton() { return ui::caption(station->home().control("cmdPlc")).toStdString(); }
  bool called(const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }

  plcsim::PlcSimulator sim;
  plcsim::InProcessPlc plcLine{sim, 4};
};

TEST_F(PlcStationTest, ProductionStationOwnsThePlcLinkAndItsWindow) {
  // Without a test's fakes the command set's PLC words go to the link.
  Station s(ProductionOptions(hooks));
  EXPECT_EQ(&ApisOf(s).plc.get(), &s.plc());
  auto* window = dynamic_cast<frmPLC*>(s.screens().find("frmPLC"));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(&window->MSComm1(), &s.plc().port());

  s.settings().setDemoMode(false);
  s.settings().setPLCPort("4");
  s.settings().setPLCBaud("19200");
  ASSERT_TRUE(s.plc().FindPLCPort());
  EXPECT_EQ(ui::caption(s.home().control("cmdPlc")).toStdString(), "PLC Found on 4 at 19200 Baud");
  EXPECT_TRUE(s.commands().SendCommand(60, ""));
  EXPECT_TRUE(s.commands().SendCommand(66, "1"));
  EXPECT_EQ(sim.writes(), (std::vector<std::string>{"V1200=0000", "V1200=0106", "V1231=0001"}));

  // Nothing shows the PLC's window; closing it ends the program.
  window->Display();
  EXPECT_FALSE(window->Visible());
  EXPECT_EQ(endProgramCalls, 0);
  window->close();
  EXPECT_EQ(endProgramCalls, 1);
  s.plc().port().close();
}

// The search skips the ports of the other devices, the drive's among them, but not its own.
TEST_F(PlcStationTest, SearchSkipsThePortsOfTheOtherDevices) {
  build();
  settings().setIOOption(1);
  settings().setDemoMode(false);
  settings().setPLCPort("2");
  settings().setMDrivePort(0, 1);
  settings().setDefectPort("3");
  std::string toDrive, toDefects;
  auto drive = serial::InProcessLine::attach(1);
  auto defects = serial::InProcessLine::attach(3);
  drive->onReceive = [&](const std::string& b) { toDrive += b; };
  defects->onReceive = [&](const std::string& b) { toDefects += b; };
  auto empty = serial::InProcessLine::attach(2);
  ASSERT_TRUE(station->plc().InitPLC());
  EXPECT_EQ(settings().PLCPort(), "4");
  EXPECT_EQ(toDrive, "");
  EXPECT_EQ(toDefects, "");
  EXPECT_NE(empty->takeReceived(), "");  // the PLC's own saved port was tried
}

// Whole start-up runs whose device connection starts the PLC link: it connects, and connects
// again on the same port after TRY AGAIN, after an E-stop cycle and after a restart.
TEST_F(PlcStationTest, PortReopensAfterTryAgainAnEStopCycleAndARestart) {
  writeConfig("[SYSTEM]\r\nDemo=False\r\nIO_Option=1\r\nPLCPort=4\r\nPLCBaud=19200\r\n");
  int runs = 0;
  std::vector<bool> connected;
  hooks.connectDevices = [&] {
    ++runs;
    connected.push_back(station->plc().InitPLC());
  };
  build();
  auto& plc = station->plc();
  auto& restart = station->parentForm().tmrRestart;
  station->Start();
  clock.advance(100);
  ASSERT_EQ(connected, std::vector<bool>{true});
  EXPECT_TRUE(plc.PLCConnected());
  EXPECT_EQ(plcButton(), "PLC Found on 4 at 19200 Baud");

  station->home().cmdTryAgain_Click();
  clock.advance(2500);
  ASSERT_EQ(connected, (std::vector<bool>{true, true}));
  EXPECT_TRUE(plc.PLCConnected());

  // The E-stop input drops: every run stops, the E-stop screen comes up, the link drops; the
  // port stays open.
  calls.clear();
  sim.setCts(false);
  clock.pumpEvents();
  EXPECT_FALSE(plc.PLCConnected());
  EXPECT_TRUE(plc.port().portOpen());
  EXPECT_TRUE(station->screens().at("frmEStop").Visible());
  EXPECT_TRUE(called("frmWorkOrder.cmdCancel_Click"));
  EXPECT_FALSE(station->parentForm().pendant().EStopActive());  // the pendant's flag: it would stop the restart
  EXPECT_FALSE(restart.enabled());
  // It comes back: the start-up runs again and finds the PLC anew.
  sim.setCts(true);
  clock.pumpEvents();
  EXPECT_TRUE(restart.enabled());
  clock.advance(2500);
  ASSERT_EQ(connected, (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(plc.PLCConnected());
  EXPECT_FALSE(station->screens().at("frmEStop").Visible());

  // A restart while the PLC is out of run mode leaves it not connected: a drop does nothing,
  // a rise restarts, and the next run connects.
  sim.setRunMode(false);
  restart.setEnabled(true);
  clock.advance(2500);
  ASSERT_EQ(connected, (std::vector<bool>{true, true, true, false}));
  calls.clear();
  sim.setCts(false);
  clock.pumpEvents();
  EXPECT_FALSE(station->screens().at("frmEStop").Visible());
  EXPECT_FALSE(called("frmWorkOrder.cmdCancel_Click"));
  EXPECT_FALSE(restart.enabled());
  sim.setRunMode(true);
  sim.setCts(true);
  clock.pumpEvents();
  EXPECT_TRUE(restart.enabled());
  clock.advance(2500);
  EXPECT_EQ(connected, (std::vector<bool>{true, true, true, false, true}));
  EXPECT_TRUE(plc.PLCConnected());
  EXPECT_EQ(runs, 5);
  EXPECT_EQ(sim.writes().back(), "V1200=0108");
  EXPECT_EQ(endProgramCalls, 0);
}

// The whole road of a PLC whose line goes away while the home screen offers OK, with the drive
// simulator in process and the PLC simulator on a pseudo-terminal: OK tells the operator the PLC
// is not answering and does not home; the home screen offers TRY AGAIN; with the simulator back,
// TRY AGAIN runs the start-up again, whose device connection finds the PLC, and OK homes.
class PlcLineGoneTest : public PlcStationTest {
 protected:
  void TearDown() override {
    if (station) station->drive().Comm1.close();
    PlcStationTest::TearDown();
    ptyLink.reset();
    driveLine.reset();
  }
  void plcOnItsPort() {
    std::filesystem::remove(home() / "ports" / "COM5");
    ptyLink = std::make_unique<plcsim::PtyLink>(ptySim, 19200);
    std::string error;
    ASSERT_TRUE(ptyLink->open(5, &error)) << error;
  }
  QAbstractButton* button(const char* name) {
    return qobject_cast<QAbstractButton*>(station->home().control(name));
  }
  bool driveGot(const std::string& line) {
    const auto& lines = driveSim.receivedLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  bool redMessage(const std::string& text) {
    return station->notices().redBox().Visible() &&
           ui::caption(station->notices().redBox().Label1).toStdString() == text;
  }

  plcsim::PlcSimulator ptySim;
  std::unique_ptr<plcsim::PtyLink> ptyLink;
  drivesim::DriveSimulator driveSim{drivesim::PlcDrive()};
  std::unique_ptr<drivesim::InProcessLink> driveLine;
};

TEST_F(PlcLineGoneTest, OkWithThePlcGoneTellsTheOperatorAndTryAgainReachesItAgain) {
  writeConfig("[SYSTEM]\r\nDemo=False\r\nIO_Option=1\r\nPLCPort=5\r\nPLCBaud=19200\r\n"
              "TSPortSearch=False\r\n[MDRIVE1]\r\nMDrivePort=9\r\n");
  build();
  // The PLC simulator on its pseudo-terminal answers while the station pauses; the kernel
  // carries the bytes on real time, so each pause lasts a little of it.
  clock.setSleepHook([](int ms) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::microseconds(100 * std::min(ms, 2)));
  });
  plcOnItsPort();
  driveSim.setLog({});
  driveLine = std::make_unique<drivesim::InProcessLink>(driveSim, 9);
  frmHome& home = station->home();
  station->Start();
  ASSERT_TRUE(clock.pumpUntil([&] { return home.HomeRequestShown(); }, 20000)) << plcButton();
  EXPECT_TRUE(station->plc().PLCConnected());
  EXPECT_EQ(plcButton(), "PLC - CONNECTED TO COMM 5");

  // The PLC's line goes away; the operator presses OK.
  lineGoes(ptyLink);
  clock.pumpEvents();
  EXPECT_NO_THROW(button("Command1")->click());
  EXPECT_TRUE(redMessage("The PLC is not answering."));
  EXPECT_FALSE(driveGot("V0=1"));  // no homing without the PLC
  EXPECT_TRUE(home.Visible());
  EXPECT_TRUE(button("Command1")->isHidden());
  ASSERT_FALSE(button("cmdTryAgain")->isHidden());
  EXPECT_EQ(plcButton(), "PLC - FAILED");
  EXPECT_TRUE(button("cmdPlc")->isEnabled());
  EXPECT_EQ(endProgramCalls, 0);

  // The simulator is back; TRY AGAIN runs the start-up, which finds the PLC again.
  plcOnItsPort();
  const size_t writesBefore = ptySim.writes().size();
  button("cmdTryAgain")->click();
  ASSERT_TRUE(clock.pumpUntil([&] { return home.HomeRequestShown(); }, 20000)) << plcButton();
  EXPECT_TRUE(station->plc().PLCConnected());
  EXPECT_EQ(plcButton(), "PLC - CONNECTED TO COMM 5");
  // The start words again, then the drive's start-up (its motion download writes the timers).
  const std::vector<std::string> again(ptySim.writes().begin() + static_cast<long>(writesBefore),
                                       ptySim.writes().end());
  EXPECT_NE(std::find(again.begin(), again.end(), "V1200=0108"), again.end());

  // OK now homes, the PLC's part of the homing download included.
  const size_t beforeOk = ptySim.writes().size();
  button("Command1")->click();
  EXPECT_TRUE(driveGot("V0=1"));
  const std::vector<std::string> homing(ptySim.writes().begin() + static_cast<long>(beforeOk),
                                        ptySim.writes().end());
  EXPECT_NE(std::find(homing.begin(), homing.end(), "V1200=0107"), homing.end());
  EXPECT_FALSE(home.Visible());
  EXPECT_EQ(endProgramCalls, 0);
}

}  // namespace
}  // namespace tsst::test
