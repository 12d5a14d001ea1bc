// The station's wiring: every screen and rule reaches a subsystem through its slot, so an
// implementation wired after the screens were built is the one they call; every screen name the
// code uses is a row of the screen table.
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <set>

#include "config/screen_names.h"
#include "cutlist/frm_parms.h"
#include "keyboards/frm_keyboard.h"
#include "platform/ui/controls.h"
#include "shell/frm_main.h"
#include "shell/frm_presets.h"
#include "shell/parent_form.h"
#include "shell/shell_screens.h"
#include "tests/support/station_test.h"

namespace tsst::test {
namespace {

using Calls = std::vector<std::string>;

class WiringTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    settings().setDemoMode(true);  // lines are taken without a drive
    services().units.useForTests(1, 1);  // inches
  }
  ui::Screen& screen(const char* name) { return station->screens().at(name); }
};

// The shell as a fake: the screens it is asked to show are noted.
struct NotingShell : RecordingShell {
  void DisplayScreen(const std::string& name) override { note("DisplayScreen " + name); }
};

// An optimise screen whose automatic part cut is armed.
struct ArmedOptimize : RecordingOptimize {
  bool AutoPartCutArmed() override { return true; }
};

// Printer settings that select the ink-jet printer on port 7.
struct InkJetOnSeven : RecordingPrinting {
  bool InkJetPrinterSelected() override { return true; }
  int InkJetPort() override { return 7; }
};

TEST_F(WiringTest, ASubsystemWiredAfterTheScreensIsTheOneTheyCall) {
  NotingShell shell;
  RecordingDrive drive;
  RecordingPlc fakePlc;
  RecordingRemote remote;
  RecordingInkJet inkJet;
  RecordingBinLights binLights;
  RecordingDefecting defecting;
  RecordingPusherRun pusher;
  RecordingAutoPusher autoPusher;
  RecordingWorkOrders workOrders;
  RecordingCutListRun cutListRun;
  ArmedOptimize optimize;
  RecordingOffsets offsets;
  RecordingSetup setup;
  RecordingPrinting printing;

  struct Family {
    const char* name;
    std::function<void()> wire;     // the fake into its slot, after the station was built
    std::function<void()> trigger;  // what an operator or a device does
    std::string want;               // one call the fake must have noted
  };
  StationApis& a = apis();
  const Family families[] = {
      {"shell", [&] { a.shell.wire(shell); },
       [&] { click(&screen(screen::frmParms), "cmdCutlistConfigure"); },
       "DisplayScreen frmPartsConfiguration"},
      {"drive", [&] { a.drive.wire(drive); },
       [&] { station->home().Label3_Click(); }, "SendCommand(50,0)"},
      {"remote station", [&] { a.remote.wire(remote); },
       [&] {
         station->notices().ShowRedMessage("x");
         click(&station->notices().redBox(), "cmdOK");
       },
       "frmRemote.SendStatus(0)"},
      {"bin lights", [&] { a.binLights.wire(binLights); },
       [&] { click(&screen(screen::frmHome), "cmdTalArray"); }, "frmTalArray.Display"},
      {"defect board", [&] { a.defecting.wire(defecting); },
       [&] {
         station->parentForm().pendant().Buttons(2);  // the red button, then every button up
         station->parentForm().pendant().Buttons(0);
       },
       "ProcessDefectInput:KE:1"},
      {"pusher run", [&] { a.pusher.wire(pusher); },
       [&] { station->main().Display(); }, "EndPusherRun(True)"},
      {"auto pusher", [&] { a.autoPusher.wire(autoPusher); },
       [&] { screen(screen::frmKeyboard).Display(); }, "AutoPusher.FileName"},
      {"work orders", [&] { a.workOrders.wire(workOrders); },
       [&] { station->main().Display(); }, "frmWorkOrder.cmdCancel_Click"},
      {"cut-list run", [&] { a.cutListRun.wire(cutListRun); },
       [&] {
         settings().setMaxIter(10000);
         screen(screen::frmParms).Display();
         click(&screen(screen::frmParms), "cmdDone");
       },
       "frmMainCQ.ReloadUpdatedLayout"},
      {"optimise screen", [&] { a.optimize.wire(optimize); },
       [&] {
         settings().setIOOption(2);
         screen(screen::frmOptimize).Show();
         station->drive().DispatchMDriveLine("SC");
         screen(screen::frmOptimize).Hide();
       },
       "frmOptimize.cmdPartCut_Click"},
      {"offsets", [&] { a.offsets.wire(offsets); },
       [&] { click(&screen(screen::frmPresets1), "cmdOffset"); }, "frmNewOffsets.Display"},
      {"setup", [&] { a.setup.wire(setup); },
       [&] { click(&station->main(), "cmdSetup_1"); }, "frmSetup.blnFromCQ = False"},
      {"printing", [&] { a.printing.wire(printing); },
       [&] { station->main().cmdPrint_Click(); }, "Printer.EndDoc"},
  };
  for (RecordingDrive* f : {&drive}) f->setRecorder([this](const std::string& c) { calls.push_back(c); });
  for (Noting* f : std::initializer_list<Noting*>{&shell, &remote, &inkJet, &binLights, &defecting,
                                                  &pusher, &autoPusher, &workOrders, &cutListRun,
                                                  &optimize, &offsets, &setup, &printing})
    f->setRecorder([this](const std::string& c) { calls.push_back(c); });
  for (const Family& f : families) {
    SCOPED_TRACE(f.name);
    f.wire();
    calls.clear();
    f.trigger();
    EXPECT_NE(std::find(calls.begin(), calls.end(), f.want), calls.end());
  }

  // The PLC: the command set's PLC words reach the link wired last.
  fakePlc.settings = &settings();
  settings().setDemoMode(false);
  a.plc.wire(fakePlc);
  station->commands().SendCommand(60, "");
  EXPECT_EQ(fakePlc.writes, (std::vector<PlcWrite>{{"1200", "0106"}}));
  // The ink-jet printer: the port registry asks the printer settings wired last which port it
  // holds.
  InkJetOnSeven inkJetOnSeven;
  a.printing.wire(inkJetOnSeven);
  EXPECT_TRUE(station->devicePorts().PortsOfOtherDevices(Device::Drive).count(7));
}

// Every screen name the station's code uses is a row of the screen table, and no source file
// outside the one list names a screen by a literal of its own.
TEST_F(WiringTest, EveryScreenNameIsARowOfTheScreenTable) {
  std::set<std::string> rows;
  for (const ScreenEntry& e : station->screenTable()) rows.insert(e.name);
  for (const char* name : screen::kAll) EXPECT_TRUE(rows.count(name)) << name;
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(rows.count(screen::PresetPage(k))) << k;
  EXPECT_EQ(rows.size(), std::size(screen::kAll)) << "a row no name in config/screen_names.h has";

  const QRegularExpression literal("\"frm[A-Za-z0-9]+\"");
  const QRegularExpression exempt("(_test\\.cpp|_bench\\.cpp|_benchmark\\.cpp|screen_names\\.h)$");
  QStringList offenders;
  for (const char* folder : {"app", "config", "cutlist", "keyboards", "shell", "vadadevoru",
                             "devices", "labels", "cutlist_run", "boards", "pusher",
                             "work_orders", "presets", "setup", "programs"}) {
    QDirIterator it(QString(TSST_SOURCE_DIR) + "/" + folder, {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (exempt.match(path).hasMatch()) continue;
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
      if (literal.match(QString::fromUtf8(f.readAll())).hasMatch()) offenders << path;
    }
  }
  EXPECT_TRUE(offenders.isEmpty()) << offenders.join(", ").toStdString();
}

}  // namespace
}  // namespace tsst::test
