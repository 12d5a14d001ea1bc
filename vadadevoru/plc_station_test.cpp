// The PLC link as the station owns it: the command set's PLC words, the PLC button's caption,
// the PLC's window, and the E-stop input through whole start-up runs.
#include <QCloseEvent>
#include <QCoreApplication>
#include <algorithm>
#include <filesystem>

#include "platform/fs/paths.h"
#include "platform/ui/controls.h"
#include "shell/parent_form.h"
#include "shell/shell_screens.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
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

}  // namespace
}  // namespace tsst::test
