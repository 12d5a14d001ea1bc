// The start-up sequence on the virtual clock, against the real settings file.
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <signal.h>

#include <filesystem>

#include "config/screen_names.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_main_cq.h"
#include "config/settings.h"
#include "config/services.h"
#include "platform/fs/paths.h"
#include "platform/host/termination.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"
#include "shell/device_connection.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "shell/shell_screens.h"
#include "keyboards/frm_keyboard.h"
#include "keyboards/frm_label_designer.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "vadadevoru/drive_link.h"

namespace tsst::test {
namespace {

// Answers every box with Yes/OK and notes whether the wait screen covered the frame then.
class WatchingBoxes : public MessageBoxes {
 public:
  MsgResult show(const MsgRequest& r) override {
    titles.push_back(MsgBoxTitle(r));
    waitShown.push_back(station && station->wait().Visible());
    return answer;
  }
  Station* station = nullptr;
  MsgResult answer = MsgResult::Yes;
  std::vector<std::string> titles;
  std::vector<bool> waitShown;
};

using StartUpTest = StationTest;

TEST_F(StartUpTest, FirstRunComes100msAfterLoadAndALaterOne2500msAfterTheRearm) {
  int runs = 0;
  hooks.loadPresets = [&] { ++runs; };
  Station& s = build();
  s.Start();
  clock.advance(99);
  EXPECT_EQ(runs, 0);
  clock.advance(1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(s.parentForm().tmrRestart.interval(), 2500);
  EXPECT_FALSE(s.parentForm().tmrRestart.enabled());

  // The timer is re-armed by name, as TRY AGAIN does.
  s.parentForm().timer("tmrRestart")->setEnabled(true);
  clock.advance(2499);
  EXPECT_EQ(runs, 1);
  clock.advance(1);
  EXPECT_EQ(runs, 2);
}

TEST_F(StartUpTest, EmptyHomeComesUpInDemonstrationModeShowingTheMainScreen) {
  WatchingBoxes watch;
  std::vector<std::string> steps;
  hooks.stopDriveSupervision = [&] { steps.push_back("stop supervision"); };
  hooks.initMessageQueue = [&] { steps.push_back("clear queue"); };
  hooks.hideDriveWindow = [&] {
    steps.push_back("hide drive window");
    EXPECT_FALSE(station->wait().Visible());
  };
  hooks.loadPresets = [&] {
    steps.push_back("presets");
    // The settings are loaded, the frame placed and captioned, the cut-list screen initialised
    // and the whole screen set built and hidden by now.
    EXPECT_EQ(station->services().folders.RegistryAppName(), station->services().folders.DataFolder());
    EXPECT_EQ(station->services().folders.ConfigIniPath(), station->services().folders.DataFolder() + "\\Config.ini");
    EXPECT_EQ(station->services().folders.LayoutDbPath(), station->services().folders.DataFolder() + "\\Layout.mdb");
    EXPECT_TRUE(fs::fileExists(station->services().folders.ConfigIniPath()));
    EXPECT_EQ(station->parentForm().windowTitle().toStdString(),
              "Standard PC Positioning Software v7.16.08");
    EXPECT_FALSE(station->parentForm().windowIcon().isNull());
    EXPECT_TRUE(station->screens().get<cutlist_run::frmMainCQ>(screen::frmMainCQ)->run().Initialized());
    EXPECT_FALSE(station->parentForm().StartUpComplete());
    for (const ScreenEntry& e : station->screenTable()) {
      if (!e.hide) continue;
      EXPECT_TRUE(station->screens().at(e.name).isLoaded()) << e.name;
      EXPECT_FALSE(station->screens().at(e.name).Visible()) << e.name;
    }
  };
  hooks.countJoysticks = [&] {
    steps.push_back("joysticks");
    return 0;
  };
  hooks.connectDevices = [&] { steps.push_back("devices"); };
  Station& s = build();
  watch.station = &s;
  setMessageBoxes(&watch);
  s.version = {7, 16, 8};
  offsetsScreen().setActiveOffsetForTests(1.5);
  startUp().RestartAfterDriveStart = true;
  s.Start();
  clock.advance(100);
  setMessageBoxes(nullptr);

  // The missing Config.ini was offered for re-creation while the wait screen showed.
  ASSERT_EQ(watch.titles.size(), 1u);
  EXPECT_EQ(watch.titles[0], "WARNING! Could not find Config.ini");
  EXPECT_TRUE(watch.waitShown[0]);
  EXPECT_EQ(steps, (std::vector<std::string>{"stop supervision", "clear queue", "hide drive window",
                                             "presets", "joysticks"}));
  EXPECT_TRUE(settings().DemoMode());
  EXPECT_TRUE(s.main().Visible());
  EXPECT_FALSE(s.wait().Visible());
  EXPECT_TRUE(station->parentForm().StartUpComplete());
  EXPECT_FALSE(startUp().RestartAfterDriveStart);
  EXPECT_EQ(offsetsScreen().ActiveOffset(), 0);
  EXPECT_TRUE(station->screens().get<cutlist_run::frmMainCQ>(screen::frmMainCQ)->run().AutoRunActive());  // no home OK follows in demonstration mode
  EXPECT_TRUE(station->screens().get<cutlist_run::frmMainCQ>(screen::frmMainCQ)->run().OwnsRedButton());
  EXPECT_TRUE(fs::folderExists("C:\\Batch Parts"));
  EXPECT_TRUE(fs::folderExists("C:\\ProfileDiagrams"));
  EXPECT_EQ(station->parentForm().ScreenOptions(), "1101101");

  clock.pumpEvents();
  screenshot(&s.parentForm(), "tsst-shell-demo-frame.png");
}

TEST_F(StartUpTest, RefusingToRecreateConfigIniEndsTheProgram) {
  boxes.answer(MsgResult::No);
  Station& s = build();
  s.Start();
  clock.advance(100);
  EXPECT_EQ(endProgramCalls, 1);
  EXPECT_FALSE(s.main().Visible());
  EXPECT_FALSE(station->screens().get<cutlist_run::frmMainCQ>(screen::frmMainCQ)->run().Initialized());
}

TEST_F(StartUpTest, AnErrorEndsTheRunWithTheTabletScreenOrTheErrorBox) {
  struct Case {
    int number;
    bool tablet;
    std::string text;
  } const cases[] = {
      {384, true, ""},
      {5, false,
       "Error #  5 was generated by TSST in the MDIForm1_Load()\rInvalid procedure call or "
       "argument"},
  };
  for (const auto& c : cases) {
    ScriptedMessageBoxes local;
    local.answer(MsgResult::Yes);  // the missing Config.ini
    hooks.loadPresets = [&] {
      if (c.number == 5) throw vb::invalidArgumentError();
      throw vb::Error(c.number, "Can't show non-modal form", "TSST");
    };
    Station& s = build();
    s.Start();
    clock.advance(100);
    EXPECT_EQ(s.tabletMode().Visible(), c.tablet) << c.number;
    const auto texts = local.texts();
    if (c.tablet) {
      for (const auto& t : texts) EXPECT_NE(t.rfind("Error #", 0), 0u) << t;
    } else {
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.back(), c.text);
      EXPECT_EQ(local.shown().back().title, "Error");
    }
    EXPECT_FALSE(station->parentForm().StartUpComplete());
    EXPECT_FALSE(s.parentForm().tmrRestart.enabled());
    station.reset();
  }
}

TEST_F(StartUpTest, SingleCutlistModeTurnsStackedPiecesOff) {
  for (const bool single : {true, false}) {
    writeConfig(std::string("[SYSTEM]\r\nDemo=True\r\n[CUTQUEUE]\r\nSingleCutlistMode=") +
                (single ? "True" : "False") + "\r\n");
    Station& s = build();
    s.Start();
    clock.advance(100);
    EXPECT_TRUE(station->parentForm().StartUpComplete());
    EXPECT_EQ(settings().StackedExtrusionsFeature(), !single);
    station.reset();
  }
}

TEST_F(StartUpTest, APendantFoundOnceKeepsBeingPolled) {
  int found = 1;
  hooks.countJoysticks = [&] { return found; };
  Station& s = build();
  s.Start();
  clock.advance(100);
  EXPECT_TRUE(s.parentForm().tmrJoystick.enabled());
  found = 0;
  s.parentForm().tmrRestart.setEnabled(true);
  clock.advance(2500);
  EXPECT_TRUE(s.parentForm().tmrJoystick.enabled());
  EXPECT_TRUE(station->parentForm().JoystickPresent());
}

TEST_F(StartUpTest, ARestartAskedForDuringARunWaitsForItsEnd) {
  int runs = 0;
  hooks.loadPresets = [&] {
    ++runs;
    station->parentForm().StartUp();  // never nested
    if (runs == 1) {
      station->parentForm().tmrRestart.setEnabled(true);
      clock.advance(3000);  // events pumped inside the run
    }
  };
  Station& s = build();
  s.Start();
  clock.advance(100);
  EXPECT_EQ(runs, 1);
  clock.advance(1);
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(station->parentForm().StartUpComplete());
}

TEST_F(StartUpTest, ARunStopsOnlyTheDriveSupervisionTimersAndHidesTheDriveWindow) {
  Station& s = build();  // the drive link's own steps
  DriveLink& drive = s.drive();
  ui::Screen& window = s.screens().at("frmTalaStop1");
  window.Show();
  for (Timer* t : {&drive.tmrCommRead, &drive.tmrWatchDog, &drive.tmrResponse})
    t->setEnabled(true);
  s.Start();
  clock.advance(100);
  ASSERT_TRUE(station->parentForm().StartUpComplete());  // demonstration
  EXPECT_TRUE(drive.tmrCommRead.enabled());
  EXPECT_FALSE(drive.tmrWatchDog.enabled());
  EXPECT_FALSE(drive.tmrResponse.enabled());
  EXPECT_FALSE(window.Visible());
  EXPECT_FALSE(drive.Comm1.portOpen());  // no device is contacted in demonstration mode
}

// What the shell's stand-ins for the home and work-order screens do for their callers.
TEST_F(StartUpTest, HomeReHomeAndWorkOrderCancel) {
  Station& s = build();
  for (const char* n : {"frmAutoPusher", "frmWorkOrder", "frmBatchScreen"})
    s.screens().at(n).Show();
  s.home().DisplayToReHome();
  for (const char* n : {"frmAutoPusher", "frmWorkOrder", "frmBatchScreen"})
    EXPECT_FALSE(s.screens().at(n).Visible()) << n;
  EXPECT_TRUE(s.home().Visible());
  EXPECT_TRUE(s.home().control("Command1")->isEnabled());

  ui::Screen& wo = s.screens().at("frmWorkOrder");
  for (const char* n : {"chkAuto", "chkSaw"}) wo.control<QCheckBox>(n)->setChecked(true);
  for (const char* n : {"cmdGo", "cmdLoad", "cmdNextLine", "cmdOffset"})
    wo.control(n)->setEnabled(false);
  wo.control("lblSawCycled")->show();
  ApisOf(s).workOrders->Cancel();
  EXPECT_FALSE(wo.control<QCheckBox>("chkAuto")->isChecked());
  EXPECT_FALSE(wo.control<QCheckBox>("chkSaw")->isChecked());
  for (const char* n : {"cmdGo", "cmdLoad", "cmdNextLine", "cmdOffset"})
    EXPECT_TRUE(wo.control(n)->isEnabled()) << n;
  EXPECT_FALSE(wo.control("cmdCancel")->isEnabled());
  EXPECT_TRUE(wo.control("lblSawCycled")->isHidden());
}

TEST(MainCaption, VersionAndEditions) {
  EXPECT_EQ(MainCaption(7, 16, 8, false, false), "Standard PC Positioning Software v7.16.08");
  EXPECT_EQ(MainCaption(7, 16, 12, false, false), "Standard PC Positioning Software v7.16.12");
  EXPECT_EQ(MainCaption(7, 16, 8, true, false),
            "Custom PC Positioning Software - Corvane Bundle Loader v7.16.08");
  EXPECT_EQ(MainCaption(7, 16, 8, false, true),
            "Standard PC Positioning Software v7.16.08    Custom for use with Brightclip");
}

}  // namespace
}  // namespace tsst::test

namespace tsst::test {
namespace {

// The composition root registers each built subsystem's screens under their names, with the
// interfaces the station's table holds when they are built.
TEST_F(StartUpTest, BuiltScreensTakeTheirPlaceInTheScreenTable) {
  struct Pusher : AutoPusherStandIn {
    std::string FileName() const override { return "C:\\Bars\\DOOR.csv"; }
  } pusher;
  options.wireApis = [&](Station& s) { ApisOf(s).autoPusher.wire(pusher); };
  Station& s = build();
  auto* keyboard = dynamic_cast<keyboards::frmKeyboard*>(s.screens().find("frmKeyboard"));
  ASSERT_NE(keyboard, nullptr);
  ASSERT_NE(dynamic_cast<keyboards::frmLabelDesigner*>(s.screens().find("frmLabelDesigner")),
            nullptr);
  keyboard->Display();
  EXPECT_TRUE(keyboard->Visible());
  EXPECT_EQ(keyboard->Text1->text(), "C:\\Bars\\DOOR.csv");
  // Every other screen of the table exists once, under its name.
  for (const ScreenEntry& e : s.screenTable()) EXPECT_NE(s.screens().find(e.name), nullptr) << e.name;
}

}  // namespace
}  // namespace tsst::test

namespace tsst::test {
namespace {

// Answers the start-up's questions Yes, unless a stop request comes while one stands: that box
// then goes with the program's end, answered as the real one is, Cancel.
class StoppingBoxes : public MessageBoxes {
 public:
  MsgResult show(const MsgRequest& r) override {
    if (stopOn.empty() || r.text.find(stopOn) == std::string::npos) return MsgResult::Yes;
    stop();
    return MsgResult::Cancel;
  }
  std::string stopOn;
  std::function<void()> stop;
};

// A stop request (SIGTERM, SIGHUP, a log-out) at each step of a start-up closes the station
// there, as the system closes it: no step after it begins (no settings written or databases
// made by the start-up, no port opened, no device switched off), the frame's placement is saved
// only once the start-up placed it and only under the station's own name, and the program is
// told to end once. Whether the request is handled at once (a log-out) or is a signal whose
// handler runs only once the loop turns (on a busy machine, the step under way finishes first):
// the step after it sees it.
TEST_F(StartUpTest, AStopAtEachStepEndsTheStartUpThere) {
  struct Step {
    const char* name;
    // Where the request comes: a seam's name, a question's text, or the drive's port search
    // at its fifth port.
    const char* at;
    // The last seam of the start-up that came.
    const char* lastSeam;
    // Whether the frame was placed from its stored placement by then (its close saves it).
    bool placed;
  };
  const Step steps[] = {
      {"as the start-up begins", "stopDriveSupervision", "stopDriveSupervision", false},
      {"as the message queue is emptied", "initMessageQueue", "initMessageQueue", false},
      {"before the wait screen shows", "hideDriveWindow", "hideDriveWindow", false},
      {"while Config.ini's re-creation is asked", "re-create the Config.ini", "hideDriveWindow",
       false},
      {"as the presets load", "loadPresets", "loadPresets", true},
      {"as the pendant is looked for", "countJoysticks", "countJoysticks", true},
      {"during the drive's port search, the drive absent", "MDRIVE - TRYING COMM 5",
       "connectDevices", true},
  };
  for (const bool signal : {false, true}) {
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(step.name) + (signal ? ", a signal" : ", handled at once"));
      TearDown();
      std::filesystem::remove_all(home());
      std::filesystem::create_directories(home());
      portsLeadNowhere();
      SetUp();
      endProgramCalls = 0;
      std::vector<std::string> seams;
      HomeFiles atTheStop;
      bool stopped = false;
      const auto stop = [&] {
        ASSERT_FALSE(stopped) << "a second stop";
        stopped = true;
        atTheStop = FilesUnderHome();
        if (signal)
          ::raise(SIGTERM);
        else
          requestTermination();
      };
      const auto seam = [&](const char* name) {
        seams.push_back(name);
        if (std::string(step.at) == name) stop();
      };
      StoppingBoxes asking;
      asking.stopOn = step.at;
      asking.stop = stop;
      setMessageBoxes(&asking);
      hooks.stopDriveSupervision = [&] { seam("stopDriveSupervision"); };
      hooks.initMessageQueue = [&] { seam("initMessageQueue"); };
      hooks.hideDriveWindow = [&] { seam("hideDriveWindow"); };
      hooks.loadPresets = [&] {
        // Out of demonstration mode, the drive looked for on every port.
        settings().setDemoMode(false);
        settings().setTSPortSearch(true);
        seam("loadPresets");
      };
      hooks.countJoysticks = [&] {
        seam("countJoysticks");
        return 0;
      };
      hooks.connectDevices = [&] {
        seam("connectDevices");
        DeviceConnection(*station).Run();
      };
      Station& s = build();
      onTerminationSignal([&s] { s.parentForm().CloseForTheSystem(); });
      // The search's caption, looked at as each port is tried: the request comes in the events
      // the search lets run next.
      QObject::connect(&s.drive(), &DriveLink::driveCaptionChanged, [&](const QString& caption) {
        if (caption.toStdString() == step.at) QTimer::singleShot(0, [&] { stop(); });
      });
      s.Start();
      clock.advance(100);
      clock.advance(3000);
      onTerminationSignal({});
      setMessageBoxes(&boxes);
      ASSERT_TRUE(stopped);
      EXPECT_EQ(seams.back(), step.lastSeam);
      EXPECT_EQ(endProgramCalls, 1);
      EXPECT_FALSE(s.parentForm().tmrRestart.enabled());
      // The search stopped at the port it was at: no further one tried.
      if (std::string(step.at).rfind("MDRIVE", 0) == 0) {
        EXPECT_EQ(s.drive().driveCaption(), step.at);
      }
      // Nothing written since, but what the system's close saves: the placement once the frame
      // was placed, and Config.ini once the cut list was set up (before the presets load).
      HomeFiles now = FilesUnderHome();
      const std::string registry = now["registry.ini"];
      EXPECT_EQ(registry.find("[\\Settings]"), std::string::npos) << registry;
      EXPECT_EQ(registry.find("MainWidth") != std::string::npos, step.placed) << registry;
      for (auto* files : {&now, &atTheStop}) {
        files->erase("registry.ini");
        if (step.placed) files->erase("C/VadadevoruRunTimeFiles/" +
                                      fs::programFolder().filename().string() + "/Config.ini");
      }
      EXPECT_EQ(Changes(atTheStop, now), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace tsst::test
