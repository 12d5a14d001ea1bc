// The label settings in a whole station: loaded at the run screen's first display during
// start-up, and followed by the home screen's printer button and the drive's port search.
#include <QCoreApplication>
#include <QPushButton>
#include <algorithm>

#include "config/device_ports.h"
#include "config/messages.h"
#include <QLabel>
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/ui/controls.h"
#include "shell/device_connection.h"
#include "shell/frm_home.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"

namespace tsst::test {
namespace {

class LabelSettingsStationTest : public StationTest {
 protected:
  // A PrintLabels.mdb in the data folder start-up will use, selecting the ink-jet printer on
  // port 6 and an on-screen font of 20.
  void SetUp() override {
    StationTest::SetUp();
    const auto dir = home() / "C" / "VadadevoruRunTimeFiles" / fs::programFolder().filename();
    std::filesystem::create_directories(dir);
    db = (dir / "PrintLabels.mdb").string();
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "PrintLabelsDefaults.mdb").string(), db));
    auto conn = db::Connection::open(db, db::Origin::Own);
    for (auto [key, text] : {std::pair{"PrinterState", "2"}, std::pair{"InkJetPrinterPort", "6"},
                             std::pair{"ONSCREENFONTSIZE", "20"}})
      conn->execute("INSERT INTO tblPrintSettings (FieldName, FieldText) VALUES (?, ?)", {key, text});
  }

  void startUp() {
    writeConfig("[SYSTEM]\r\nDemo=True\r\n");
    Station& s = build();
    s.Start();
    clock.advance(100);
  }
  std::string db;
  bool driveSkips(int port) {
    return station->devicePorts().PortsOfOtherDevices(Device::Drive).count(port) > 0;
  }
};

TEST_F(LabelSettingsStationTest, StartUpLoadsTheSettingsOnceAtTheRunScreensFirstDisplay) {
  startUp();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "GetPrintLabelInfo"), 1);
  PrintingApi& printing = *station->plugs().printing;
  EXPECT_TRUE(printing.InkJetPrinterSelected());
  EXPECT_EQ(printing.InkJetPort(), 6);
  EXPECT_TRUE(printing.LabelPrintingEnabled());
  EXPECT_EQ(printing.InkJetLineCount(), 2);
  EXPECT_EQ(settings().OnScreenLabelFontSize(), 20);

  // A second display of the run screen does not reload.
  station->plugs().cutListRun->DisplayForm();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "GetPrintLabelInfo"), 1);
}

TEST_F(LabelSettingsStationTest, TheDrivesPortSearchSkipsTheInkJetPortOnlyWhileItIsSelected) {
  startUp();
  EXPECT_TRUE(driveSkips(6));
  // DISABLE PRINTER on the home screen: no printer for the rest of the run, the port is free.
  boxes.answer(MsgResult::OK);
  station->home().cmdInkJet_Click();
  EXPECT_FALSE(station->plugs().printing->InkJetPrinterSelected());
  EXPECT_FALSE(driveSkips(6));
  // The paper printer holds no port either.
  station->plugs().printing->SetPrinterState(1);
  EXPECT_FALSE(driveSkips(6));
}

TEST_F(LabelSettingsStationTest, AFailedLoadShowsTheRedBoxWhereItStands) {
  startUp();
  db::Connection::open(db, db::Origin::Own)
      ->execute("UPDATE tblPrintSettings SET FieldText = '10000000000' WHERE FieldName = 'ONSCREENFONTSIZE'");
  frmMessage& box = station->notices().redBox();
  box.Hide();
  box.move(7, 9);
  station->plugs().printing->GetPrintLabelInfo();
  EXPECT_TRUE(box.Visible());
  EXPECT_EQ(box.Label1->text().toStdString().rfind("GetPrintLabelInfo Error #: 6, ", 0), 0u)
      << box.Label1->text().toStdString();
  EXPECT_EQ(box.pos(), QPoint(7, 9));
  EXPECT_EQ(settings().OnScreenLabelFontSize(), 20);  // kept from the start-up's load
}

// An ink-jet printer that answers on its saved port.
struct AnsweringInkJet : InkJetStandIn {
  bool InkJetStartUp() override { return true; }
};

TEST_F(LabelSettingsStationTest, TheHomeScreensInkJetButtonFollowsTheLoadedPrinterChoice) {
  startUp();
  portsLeadNowhere();
  clock.setSleepHook([](int) { QCoreApplication::processEvents(); });
  AnsweringInkJet inkJet;
  apis().inkJet.wire(inkJet);
  settings().setDemoMode(false);
  settings().setDriveType("MDRIVE");
  settings().setMDrivePort(0, 3);
  settings().setTSPortSearch(false);
  auto caption = [&] { return ui::caption(station->home().cmdInkJet).toStdString(); };

  DeviceConnection(*station).Run();
  EXPECT_EQ(caption(), "INKJET PRINTER - CONNECTED TO COMM 6");

  boxes.answer(MsgResult::OK);
  station->home().cmdInkJet_Click();
  DeviceConnection(*station).Run();
  EXPECT_EQ(caption(), "INKJET PRINTER - NOT INSTALLED");
  station->drive().Comm1.close();
}

}  // namespace
}  // namespace tsst::test
