// The bin-light arrays in a whole station: the start-up's home button with simulated arrays on
// real pseudo-terminals, a port that does not open, NEXT from the arrays, the diagnostics
// buttons, and the options screen opened from the home button, as an operator uses it.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>

#include "config/screen_names.h"
#include "config/settings.h"
#include "devices/reactions/frm_tal_array.h"
#include "platform/fs/paths.h"
#include "shell/device_connection.h"
#include "shell/frm_home.h"
#include "tests/support/real_time.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tools/binlight_sim/binlight_peer.h"
#include "tools/drive_sim/drive_simulator.h"

namespace tsst::test {
namespace {

using Lines = std::vector<std::string>;

class BinLightsStationTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    portsLeadNowhere();
    clock.setSleepHook([](int) { QCoreApplication::processEvents(); });
    build();
    const auto dir = home() / "C/VadadevoruRunTimeFiles/tsst";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "LayoutDefaults.mdb").string(),
                             (dir / "Layout.mdb").string()));
    services().folders.useForTests("C:\\VadadevoruRunTimeFiles\\tsst", false);
    settings().setTalArrayFeature(true);
    settings().setDemoMode(false);
    settings().setDriveType("MDRIVE");
    settings().setMDrivePort(0, 3);
    settings().setTSPortSearch(false);
    drive = std::make_unique<drivesim::InProcessLink>(driveSim, 3);
  }
  void TearDown() override {
    station->drive().Comm1.close();
    StationTest::TearDown();
    drive.reset();
  }
  frmTalArray& tal() { return *station->screens().get<frmTalArray>(screen::frmTalArray); }
  frmHome& h() { return station->home(); }
  std::string cap(QWidget* w) { return ui::caption(w).toStdString(); }
  // Array n's simulator on a pseudo-terminal linked as COMport.
  void linkArray(int n, int port) {
    auto& pty = n == 1 ? pty1 : pty2;
    pty = std::make_unique<sim::PtyLink>(n == 1 ? peer1 : peer2, 9600);
    std::string error;
    ASSERT_TRUE(pty->open(port, &error)) << error;
  }
  // Waits (on real time) until the array has taken count lines.
  bool linesReach(binlightsim::BinLightPeer& peer, size_t count) {
    return pumpOnRealTime(clock, [&] { return peer.lines().size() >= count; }, 10);
  }
  void press(binlightsim::BinLightPeer& peer, const std::string& command, const std::string& logged) {
    ASSERT_TRUE(peer.command(command));
    ASSERT_TRUE(pumpOnRealTime(clock, [&] {
      const auto& log = tal().bins().Log();
      return std::find(log.begin(), log.end(), logged) != log.end();
    }, 10)) << logged;
  }
  // A start-up's device connection (the drive's port closed first, as a re-run finds it).
  DeviceConnection::Outcome connect() {
    station->drive().Comm1.close();
    DeviceConnection c(*station);
    return c.Run();
  }

  drivesim::DriveSimulator driveSim;
  std::unique_ptr<drivesim::InProcessLink> drive;
  binlightsim::BinLightPeer peer1, peer2;
  std::unique_ptr<sim::PtyLink> pty1, pty2;
};

TEST_F(BinLightsStationTest, StartUpOfOneAndOfTwoArraysOnTheHomeButton) {
  linkArray(1, 5);
  linkArray(2, 6);
  settings().setTalArray1(true);
  settings().setTalArray1Port(5);
  EXPECT_EQ(connect(), DeviceConnection::Outcome::DriveLinkStarted);
  EXPECT_EQ(cap(h().cmdTalArray), "TALARRAY1 - CONNECTED TO COMM 5");
  EXPECT_EQ(ui::backColor(h().cmdTalArray), ui::vbGreen);
  ASSERT_TRUE(linesReach(peer1, 1));
  EXPECT_EQ(peer1.texts(), Lines{"R0C0"});
  EXPECT_FALSE(tal().Visible());

  settings().setTalArray2(true);
  settings().setTalArray2Port(6);
  EXPECT_EQ(connect(), DeviceConnection::Outcome::DriveLinkStarted);
  EXPECT_EQ(cap(h().cmdTalArray),
            "TALARRAY1 - CONNECTED TO COMM 5\r\nTALARRAY2 - CONNECTED TO COMM 6");
  ASSERT_TRUE(linesReach(peer1, 3));
  ASSERT_TRUE(linesReach(peer2, 1));
  EXPECT_EQ(peer2.texts(), Lines{"R0C0"});
  EXPECT_TRUE(tal().bins().Array2Open());

  // The arrays' NEXT and the queue, through the interface the pusher run calls.
  peer1.clearLines();
  peer2.clearLines();
  apis().binLights->QueueBinNumber(66);
  apis().binLights->QueueBinNumber(2);
  ASSERT_TRUE(linesReach(peer2, 1));
  EXPECT_EQ(peer2.texts(), Lines{"R2C1"});
  EXPECT_EQ(cap(tal().lblBinDisplayed), "66 ON");
  ASSERT_EQ(tal().List2->count(), 1);
  EXPECT_EQ(tal().List2->item(0)->text(), "2");
  press(peer2, "noise blanks", "2-DATA_REC :NEXT");
  ASSERT_TRUE(linesReach(peer1, 1));
  EXPECT_EQ(peer1.texts(), Lines{"R2C1"});
  EXPECT_EQ(tal().List2->count(), 0);
  press(peer1, "next", "1-DATA_REC :NEXT");
  ASSERT_TRUE(linesReach(peer2, 2));
  EXPECT_EQ(peer2.texts().back(), "R0C0");
  EXPECT_EQ(cap(tal().lblBinDisplayed), "OFF");
  EXPECT_EQ(tal().List1->item(0)->text(), "2-DATASENT: R0C0");
}

TEST_F(BinLightsStationTest, APortThatDoesNotOpenFailsTheStartUp) {
  linkArray(1, 5);
  settings().setTalArray1(true);
  settings().setTalArray1Port(5);
  settings().setTalArray2(true);
  settings().setTalArray2Port(9);  // nothing answers there
  // The array's own start-up adds to the caption the start-up has put up ...
  h().SetDevice(HomeDevice::TalArray, "TALARRAY2 - CONNECTING...");
  EXPECT_FALSE(apis().binLights->TalArrayInitialize(2));
  EXPECT_EQ(cap(h().cmdTalArray), "TALARRAY2 - CONNECTING... - COULD NOT OPEN PORT");
  // ... which then shows the failure.
  EXPECT_EQ(connect(), DeviceConnection::Outcome::Failed);
  EXPECT_EQ(cap(h().cmdTalArray), "TALARRAY1 - CONNECTED TO COMM 5\r\nTALARRAY2 - FAILED");
  EXPECT_EQ(ui::backColor(h().cmdTalArray), ui::vbRed);
  EXPECT_FALSE(tal().bins().Array2Open());
  // Bins above 64 then wrap onto array 1.
  apis().binLights->QueueBinNumber(65);
  ASSERT_TRUE(linesReach(peer1, 2));
  EXPECT_EQ(peer1.texts().back(), "R1C1");
}

TEST_F(BinLightsStationTest, TheDiagnosticsButtons) {
  linkArray(1, 5);
  settings().setTalArray1(true);
  settings().setTalArray1Port(5);
  ASSERT_TRUE(apis().binLights->TalArrayInitialize(1));
  h().ShowTalArrayButton();
  h().Show();
  click(&h(), "cmdTalArray");
  ASSERT_TRUE(tal().Visible());

  click(&tal(), "cmdLoadForBinTesting");
  EXPECT_EQ(tal().List2->count(), 127);
  EXPECT_EQ(cap(tal().lblBinDisplayed), "1 ON");
  screenshot(&tal(), "tsst_frmTalArray_diagnostics.png");
  click(&tal(), "cmdManualNext");
  EXPECT_EQ(cap(tal().lblBinDisplayed), "2 ON");
  // The start-up's and the clearing's lamps out, bin 1, all out again and bin 2.
  ASSERT_TRUE(linesReach(peer1, 5));
  EXPECT_EQ(peer1.texts(), (Lines{"R0C0", "R0C0", "R1C1", "R0C0", "R2C1"}));
  press(peer1, "noise lower", "1-DATA_REC :next");
  EXPECT_EQ(cap(tal().lblBinDisplayed), "3 ON");

  click(&tal(), "cmdSaveToFile");
  const auto log = home() / "C/VadadevoruRunTimeFiles/tsst/TalArray_Log.txt";
  EXPECT_EQ(readText(log).rfind("1-DATASENT: R3C1\r\n1-DATA_REC :next\r\n", 0), 0u);

  click(&tal(), "cmdClearBinQue");
  EXPECT_EQ(tal().List2->count(), 0);
  EXPECT_EQ(cap(tal().lblBinDisplayed), "OFF");
  ASSERT_EQ(tal().List1->count(), 1);  // array 2 is not open: one line sent
  EXPECT_EQ(tal().List1->item(0)->text(), "1-DATASENT: R0C0");
}

TEST_F(BinLightsStationTest, TheOptionsScreenFromTheHomeButton) {
  Settings& s = settings();
  s.setTalArray1(true);
  s.setTalArray1Port(4);
  s.setTalArray2Port(20);  // outside the list (Config.ini edited by hand)
  s.setTalArrayHorizontal(true);
  s.setDualTalArrayMode(true);
  s.setSwitchTalArrayCols2(true);
  s.setTalArrayUserFieldIDNum(5);  // MATERIAL (IDNum 4) stored plus one
  h().ShowTalArrayButton();
  h().Show();
  click(&h(), "cmdTalArray");
  frmTalArray& t = tal();
  ASSERT_TRUE(t.Visible());
  EXPECT_EQ(t.cmboTalArrayField->itemText(0), "NONE SELECTED");
  EXPECT_EQ(t.cmboTalArrayField->currentText(), "MATERIAL");
  EXPECT_EQ(t.FieldLabels.size(), t.FieldIDNums.size());
  EXPECT_EQ(t.cmboPorts[4]->count(), 17);
  EXPECT_EQ(t.cmboPorts[4]->currentText(), "4");
  EXPECT_EQ(t.cmboPorts[5]->currentIndex(), -1);
  EXPECT_TRUE(t.chkAccessories[3]->isChecked());
  EXPECT_FALSE(t.chkAccessories[4]->isChecked());
  EXPECT_TRUE(t.optHorizontal[0]->isChecked());
  EXPECT_TRUE(t.optDualMode[1]->isChecked());
  EXPECT_TRUE(t.chkInvert[3]->isChecked());
  // The frames of a second array show only while it is ticked.
  for (QWidget* f : {static_cast<QWidget*>(t.frameDual), static_cast<QWidget*>(t.Frame8),
                     static_cast<QWidget*>(t.Frame9)})
    EXPECT_TRUE(f->isHidden());
  click(&t, "chkAccessories_4");
  for (QWidget* f : {static_cast<QWidget*>(t.frameDual), static_cast<QWidget*>(t.Frame8),
                     static_cast<QWidget*>(t.Frame9)})
    EXPECT_FALSE(f->isHidden());
  screenshot(&t, "tsst_frmTalArray.png");

  // Cancel changes nothing; the next display shows the stored settings again.
  click(&t, "chkSwap");
  click(&t, "cmdCancel");
  EXPECT_FALSE(t.Visible());
  EXPECT_FALSE(s.SwapTalArrays());
  EXPECT_FALSE(s.TalArray2());
  t.Display();
  EXPECT_FALSE(t.chkSwap->isChecked());
  EXPECT_FALSE(t.chkAccessories[4]->isChecked());

  // Apply: fill across, rows of #2 switched, array 2 on port 6, field QTY (IDNum 2).
  click(&t, "chkAccessories_4");
  click(&t, "optDualMode_0");
  click(&t, "chkInvert_2");
  click(&t, "chkInvert_3");
  t.cmboPorts[5]->setCurrentIndex(6);
  t.cmboTalArrayField->setCurrentIndex(t.cmboTalArrayField->findText("QTY"));
  click(&t, "cmdLoadForBinTesting");
  click(&t, "cmdApply");
  EXPECT_FALSE(t.Visible());
  EXPECT_TRUE(s.TalArray2());
  EXPECT_EQ(s.TalArray2Port(), 6);
  EXPECT_EQ(s.TalArray1Port(), 4);
  EXPECT_FALSE(s.DualTalArrayMode());
  EXPECT_TRUE(s.SwitchTalArrayRows2());
  EXPECT_FALSE(s.SwitchTalArrayCols2());
  EXPECT_EQ(s.TalArrayUserFieldIDNum(), 3);
  EXPECT_EQ(t.bins().BinFieldName(), "QUANTITY");  // the layout row of grid column 3
  EXPECT_TRUE(t.bins().BinQueue().empty());         // the test load went
  // The tables follow at once: bin 25 on the second array's switched rows.
  EXPECT_EQ(t.bins().map().DualArrayMap[25].Row, 7);
  const std::string ini = readText(home() / "C/VadadevoruRunTimeFiles/tsst/Config.ini");
  EXPECT_NE(ini.find("TalArray2Port=6"), std::string::npos) << ini;
  EXPECT_NE(ini.find("TalArrayUserFieldIDNum=3"), std::string::npos) << ini;
  EXPECT_NE(ini.find("SwitchTalArrayRows2=True"), std::string::npos) << ini;
  // A port outside the list is kept when the operator picks none.
  s.setTalArray2Port(20);
  t.Display();
  click(&t, "cmdApply");
  EXPECT_EQ(s.TalArray2Port(), 20);

  // With no field chosen the list shows no selection, and Apply keeps the setting.
  s.setTalArrayUserFieldIDNum(0);
  t.Display();
  EXPECT_EQ(t.cmboTalArrayField->currentIndex(), -1);
  click(&t, "cmdApply");
  EXPECT_EQ(s.TalArrayUserFieldIDNum(), 0);
  // "NONE SELECTED" stores 1.
  t.Display();
  t.cmboTalArrayField->setCurrentIndex(0);
  click(&t, "cmdApply");
  EXPECT_EQ(s.TalArrayUserFieldIDNum(), 1);

  // Without Layout.mdb the screen still shows, offering "NONE SELECTED" alone.
  std::filesystem::remove(home() / "C/VadadevoruRunTimeFiles/tsst/Layout.mdb");
  t.Display();
  EXPECT_TRUE(t.Visible());
  EXPECT_EQ(t.cmboTalArrayField->count(), 1);
  EXPECT_EQ(t.cmboPorts[4]->count(), 17);
}

}  // namespace
}  // namespace tsst::test
