// The station's wiring: every screen and rule reaches a subsystem through its slot, so an
// implementation wired after the screens were built is the one they call; every screen name the
// code uses is a row of the screen table.
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <filesystem>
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

// The slots of the interface table, by their names in app/station_apis.h: one interface family
// each.
std::set<std::string> StationSlots() {
  QFile f(QString(TSST_SOURCE_DIR) + "/app/station_apis.h");
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  std::set<std::string> names;
  auto it = QRegularExpression("\\bSlot<\\w+>\\s+(\\w+)\\s*\\{").globalMatch(text);
  while (it.hasNext()) names.insert(it.next().captured(1).toStdString());
  return names;
}

TEST_F(WiringTest, ASubsystemWiredAfterTheScreensIsTheOneTheyCall) {
  NotingShell shell;
  RecordingDrive drive;
  RecordingPlc fakePlc;
  RecordingDriveReports reports;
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
  RecordingProcessor processor;

  // A family: its slot's name in the table, its fake wired there after the station was built
  // (and what was wired before put back once the case is done, so that each case meets the
  // station as built), what an operator or a device does, and one call the fake must note.
  struct Family {
    std::string slot;
    std::function<std::function<void()>()> wire;
    std::function<void()> trigger;
    std::string want;
  };
  auto in = [](auto& slot, auto& fake) {
    return [&slot, &fake]() -> std::function<void()> {
      auto& before = slot.get();
      slot.wire(fake);
      return [&slot, &before] { slot.wire(before); };
    };
  };
  StationApis& a = apis();
  const Family families[] = {
      {"shell", in(a.shell, shell), [&] { click(&screen(screen::frmParms), "cmdCutlistConfigure"); },
       "DisplayScreen frmPartsConfiguration"},
      {"drive", in(a.drive, drive), [&] { station->home().Label3_Click(); }, "SendCommand(50,0)"},
      // The drive reports a PLC error: its handling reads the PLC's error word.
      {"plc", in(a.plc, fakePlc),
       [&] {
         settings().setIOOption(1);
         settings().setPLCPort("4");
         station->drive().DispatchMDriveLine("RA99");
       },
       "ReadPLCRegister(1201)"},
      // The pendant's E-stop buttons.
      {"driveReports", in(a.driveReports, reports),
       [&] {
         station->parentForm().pendant().Buttons(0x200);
         station->parentForm().pendant().Buttons(0);
       },
       "frmEStop.Display"},
      {"remote", in(a.remote, remote),
       [&] {
         station->notices().ShowRedMessage("x");
         click(&station->notices().redBox(), "cmdOK");
       },
       "frmRemote.SendStatus(0)"},
      // The ink-jet printer's service screen, from the printer settings.
      {"inkJet", in(a.inkJet, inkJet),
       [&] {
         screen(screen::frmPrintSetup).Display();
         click(&screen(screen::frmPrintSetup), "cmdPrinterType_2");
         click(&screen(screen::frmPrintSetup), "cmdInkJet");
       },
       "frmEvolutionPrinter.Display"},
      {"binLights", in(a.binLights, binLights),
       [&] { click(&screen(screen::frmHome), "cmdTalArray"); }, "frmTalArray.Display"},
      {"defecting", in(a.defecting, defecting),
       [&] {
         station->parentForm().pendant().Buttons(2);  // the red button, then every button up
         station->parentForm().pendant().Buttons(0);
       },
       "ProcessDefectInput:KE:1"},
      {"pusher", in(a.pusher, pusher), [&] { station->main().Display(); }, "EndPusherRun(True)"},
      {"autoPusher", in(a.autoPusher, autoPusher), [&] { screen(screen::frmKeyboard).Display(); },
       "AutoPusher.FileName"},
      {"workOrders", in(a.workOrders, workOrders), [&] { station->main().Display(); },
       "frmWorkOrder.cmdCancel_Click"},
      {"cutListRun", in(a.cutListRun, cutListRun),
       [&] {
         settings().setMaxIter(10000);
         screen(screen::frmParms).Display();
         click(&screen(screen::frmParms), "cmdDone");
       },
       "frmMainCQ.ReloadUpdatedLayout"},
      {"optimize", in(a.optimize, optimize),
       [&] {
         settings().setIOOption(2);
         screen(screen::frmOptimize).Show();
         station->drive().DispatchMDriveLine("SC");
         screen(screen::frmOptimize).Hide();
       },
       "frmOptimize.cmdPartCut_Click"},
      {"offsets", in(a.offsets, offsets), [&] { click(&screen(screen::frmPresets1), "cmdOffset"); },
       "frmNewOffsets.Display"},
      {"setup", in(a.setup, setup), [&] { click(&station->main(), "cmdSetup_1"); },
       "frmSetup.blnFromCQ = False"},
      {"printing", in(a.printing, printing), [&] { station->main().cmdPrint_Click(); }, "Printer.EndDoc"},
      // OPEN PLP in the cut-list settings, with no processor started: its import folder.
      {"processor", in(a.processor, processor),
       [&] {
         screen(screen::frmParms).Display();
         click(&screen(screen::frmParms), "cmdPLP");
       },
       "frmPLPImportFilesPath.Display"},
  };
  for (Noting* f : std::initializer_list<Noting*>{&shell, &drive, &fakePlc, &reports, &remote, &inkJet,
                                                  &binLights, &defecting, &pusher, &autoPusher,
                                                  &workOrders, &cutListRun, &optimize, &offsets,
                                                  &setup, &printing, &processor})
    f->setRecorder([this](const std::string& c) { calls.push_back(c); });
  std::set<std::string> covered;
  for (const Family& f : families) {
    SCOPED_TRACE(f.slot);
    covered.insert(f.slot);
    const auto putBack = f.wire();
    calls.clear();
    f.trigger();
    EXPECT_NE(std::find(calls.begin(), calls.end(), f.want), calls.end());
    putBack();
  }
  // Every slot of the table is a family with a case above.
  EXPECT_EQ(covered, StationSlots());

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

// The station's own source files: every .cpp and .h under the source root, found by walking it
// (so a new folder is in without being listed), but for the build folders, tests/, hidden
// folders, test cases, benchmarks and the one list of names.
std::vector<std::filesystem::path> StationSources() {
  namespace stdfs = std::filesystem;
  const stdfs::path root = TSST_SOURCE_DIR;
  const QRegularExpression testCase("^\\s*(TEST|TEST_F|TEST_P|TYPED_TEST)\\s*\\(",
                                    QRegularExpression::MultilineOption);
  auto text = [](const stdfs::path& p) {
    QFile f(QString::fromStdString(p.string()));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << p;
    return QString::fromUtf8(f.readAll());
  };
  std::vector<stdfs::path> files;
  for (auto it = stdfs::recursive_directory_iterator(root); it != stdfs::recursive_directory_iterator();
       ++it) {
    const stdfs::path& p = it->path();
    const std::string name = p.filename().string();
    if (it->is_directory()) {
      const bool top = p.parent_path() == root;
      if (name.starts_with(".") || (top && (name == "tests" || name.starts_with("build"))) ||
          stdfs::exists(p / "CMakeCache.txt"))
        it.disable_recursion_pending();
      continue;
    }
    if (p.extension() != ".cpp" && p.extension() != ".h") continue;
    if (name.ends_with("_bench.cpp") || name.ends_with("_benchmark.cpp")) continue;
    if (p == root / "config" / "screen_names.h") continue;
    // A screen may be called a test (the controls test): only a file of test cases is one.
    if (name.ends_with("_test.cpp") && testCase.match(text(p)).hasMatch()) continue;
    files.push_back(p);
  }
  return files;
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
  QStringList offenders;
  std::set<std::string> folders;
  for (const std::filesystem::path& p : StationSources()) {
    QFile f(QString::fromStdString(p.string()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << p;
    if (literal.match(QString::fromUtf8(f.readAll())).hasMatch())
      offenders << QString::fromStdString(p.string());
    folders.insert(std::filesystem::relative(p, TSST_SOURCE_DIR).begin()->string());
  }
  EXPECT_TRUE(offenders.isEmpty()) << offenders.join(", ").toStdString();
  // The walk reaches every folder of the station, the processor's and the platform's among them,
  // and none of tests/.
  for (const char* folder : {"parts_processor", "platform", "tools", "app", "shell"})
    EXPECT_TRUE(folders.count(folder)) << folder;
  EXPECT_FALSE(folders.count("tests"));
}

}  // namespace
}  // namespace tsst::test
