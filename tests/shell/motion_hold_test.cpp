// Whether the stop may move is decided as each line that would move it goes, after every wait on
// its way: the pendant's E-stop pressed during the wait, or pressed and let go (the station to
// start up again, the stop to be homed again), sends the drive no motion line, whichever road
// the move takes; with nothing changed, each road still moves the stop. A whole station on the
// virtual clock, its drive the simulator behind the drive port, the pendant on its poll.
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/screen_names.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_main_cq.h"
#include "platform/ini/ini.h"
#include "platform/joystick/joystick.h"
#include "platform/ui/controls.h"
#include "presets/frm_new_offsets.h"
#include "shell/frm_home.h"
#include "shell/frm_main.h"
#include "shell/frm_presets.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "shell/station.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tools/drive_sim/drive_simulator.h"
#include "vadadevoru/reactions/alarm_screens.h"
#include "work_orders/frm_work_order.h"
#include "work_orders/work_order_state.h"

namespace tsst::test {
namespace {

constexpr double S = 3466;  // drive units (and display units' factor) per inch

// A line that moves the stop: a target (to or by), the unload's distance, the remote station's
// move, the homing.
bool movesTheStop(const std::string& line) {
  for (const char* start : {"v1=", "A1=", "A2=", "A3=", "A4=", "A6=", "A7=", "V7=", "K4=", "QA=",
                            "QB=", "QD=", "V0="})
    if (line.rfind(start, 0) == 0) return true;
  return line.rfind("A5=", 0) == 0 && line != "A5=0";
}

// What happens while the road waits.
enum class During { Nothing, EStopPressed, EStopPressedAndReleased };
const char* name(During d) {
  switch (d) {
    case During::Nothing: return "nothing changed";
    case During::EStopPressed: return "the E-stop pressed";
    default: return "the E-stop pressed and released";
  }
}

// Where the road waits: between the operator's presses (a window standing, a routine waiting for
// the stop or a tick), in a pause inside the send that lets events run, or in a pause the loop
// sleeps through (a press let go within it is never seen; one still held as the line goes is
// read then).
enum class Waits { Between, InPumpedPause, InBlockingPause };

class MotionHoldTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    pad->buttons = 0;
    options.joysticks = pad;
    build();
    services().folders.useForTests("C:\\Data", true);
    std::filesystem::create_directories(home() / "C" / "Data");
    services().units.useForTests(S, S);
    settings().setDriveType("MDRIVE");
    settings().setDriveScale(0, S);
    settings().setIOOption(0);
    settings().setLoLimit(0, 2);
    settings().setHiLimit(0, 100);
    settings().setMDrivePort(0, 3);
    clock.setSleepHook([](int) { QCoreApplication::processEvents(); });
    drivesim::Options o;
    o.speed = 2e6;  // a move takes a few reports
    o.travel = 120 * S;
    sim = std::make_unique<drivesim::DriveSimulator>(o);
    line = std::make_unique<drivesim::InProcessLink>(*sim, 3);
    ASSERT_TRUE(station->drive().ConnectMDrive());
    station->drive().ProgramInstalled();
    station->drive().StartDriveLink();
    clock.advance(200);
    ParentForm& frame = station->parentForm();
    frame.resize(1024, 768);
    frame.show();
    // The start-up switches the poll on when it finds the pendant.
    frame.tmrJoystick.setEnabled(true);
  }
  void TearDown() override {
    clock.onSleep = {};
    if (station) station->drive().Comm1.close();
    line.reset();
    StationTest::TearDown();
  }

  frmEStop& eStop() { return *station->screens().get<frmEStop>(screen::frmEStop); }
  ui::Screen& screenAt(const std::string& name) { return station->screens().at(name); }
  bool until(const std::function<bool()>& done) { return clock.pumpUntil(done, 60000); }
  std::vector<std::string> motionSince(size_t from) {
    std::vector<std::string> out;
    const auto& lines = sim->receivedLines();
    for (size_t i = from; i < lines.size(); ++i)
      if (movesTheStop(lines[i])) out.push_back(lines[i]);
    return out;
  }

  // The pendant's E-stop pressed, seen by its poll: the E-stop screen stands.
  void pressEStop() {
    pad->buttons = 512;
    EXPECT_TRUE(until([&] { return eStop().Visible(); }));
  }
  // Every button up again: the E-stop screen goes. The start-up its release arms is not run here;
  // what it does first about the drive is (the stop to be homed again).
  void releaseEStop() {
    pad->buttons = 0;
    EXPECT_TRUE(until([&] { return !eStop().Visible(); }));
    station->parentForm().tmrRestart.setEnabled(false);
    apis().driveReports->NewStartUp();
  }
  void eStopDuring(During d) {
    if (d == During::Nothing) return;
    pressEStop();
    if (d == During::EStopPressedAndReleased) releaseEStop();
  }

  // One road: what brings it to its wait, and what ends the wait and sends (the operator's press,
  // the tick or report it waited for). A road that waits inside its send is told during which
  // pause the E-stop comes (its first pause once it goes).
  struct Road {
    const char* name;
    Waits waits;
    std::function<void()> toTheWait;
    std::function<void()> go;
    // The road's own step after the send, judged knowing whether the stop moved.
    std::function<void(bool moved)> then = {};
    // The pause inside the send the E-stop comes in (its length; 0: the first).
    int pauseMs = 0;
  };

  // Runs the road with `d` during its wait; returns the motion lines sent from the wait on.
  std::vector<std::string> run(const Road& road, During d) {
    road.toTheWait();
    const size_t from = sim->receivedLines().size();
    if (road.waits == Waits::Between) {
      eStopDuring(d);
    } else if (d != During::Nothing) {
      bool done = false;
      clock.onSleep = [&](int ms) {
        if (done || (road.pauseMs != 0 && ms != road.pauseMs)) return;
        done = true;
        if (road.waits == Waits::InBlockingPause) {
          // The loop sleeps: the press is not polled, only read where the line goes.
          pad->buttons = 512;
        } else {
          eStopDuring(d);
        }
      };
    }
    road.go();
    clock.onSleep = {};
    clock.advance(1000);
    return motionSince(from);
  }

  // ---- The roads ----

  frmMain& main() { return station->main(); }
  void typeTarget(const char* text) {
    station->DisplayScreen(screen::frmMain);
    main().control<QLineEdit>("txtTarget")->setText(text);
  }
  cutlist_run::frmMainCQ& runScreen() {
    return *station->screens().get<cutlist_run::frmMainCQ>(screen::frmMainCQ);
  }
  work_orders::frmWorkOrder& workOrder() {
    return *station->screens().get<work_orders::frmWorkOrder>(screen::frmWorkOrder);
  }

  std::vector<Road> roads() {
    return {
        {"the main screen's target, typed while the E-stop came", Waits::Between,
         [&] { typeTarget("50"); }, [&] { click(&main(), "cmdEnter"); }},
        {"the main screen's target after the motion download, in its pauses",
         Waits::InPumpedPause,
         [&] {
           typeTarget("50");
           apis().drive->MotionSettingsChanged();
         },
         [&] { click(&main(), "cmdEnter"); }},
        {"the main screen's LOAD keypad standing", Waits::Between,
         [&] { station->DisplayScreen(screen::frmMainLoadEntry); },
         [&] { click(&screenAt(screen::frmMainLoadEntry), "cmdGo"); }},
        {"a preset page standing", Waits::Between,
         [&] {
           station->presets().PresetPositions[1][1] = "24";
           screenAt(screen::PresetPage(1)).Display();
         },
         [&] {
           auto& page = dynamic_cast<frmPresets&>(screenAt(screen::PresetPage(1)));
           page.Command1[0]->click();
         }},
        {"the Auto Calc screen standing", Waits::Between,
         [&] {
           WriteIni("AutoCalcPresets", "Formula0", "X*2", services().folders.AutoCalcIniPath());
           WriteIni("AutoCalcPresets", "Label0", "Double X", services().folders.AutoCalcIniPath());
           screenAt(screen::frmImages).Display();
         },
         [&] { click(&screenAt(screen::frmImages), ui::arrayName("Image1", 0)); },
         [&](bool moved) {
           // A picture whose move did not go is not taken as sent: touched again, it sends.
           if (moved) return;
           releaseIfHeld();
           startUp().StopHomed = true;
           clock.advance(5000);
           const size_t from = sim->receivedLines().size();
           click(&screenAt(screen::frmImages), ui::arrayName("Image1", 0));
           clock.advance(500);
           EXPECT_EQ(motionSince(from).size(), 1u);
         }},
        {"the work order's LOAD keypad standing", Waits::Between,
         [&] {
           workOrder().Display();
           station->DisplayScreen(screen::frmWorkOrderLoadEntry);
         },
         [&] { click(&screenAt(screen::frmWorkOrderLoadEntry), "cmdGo"); },
         [&](bool moved) {
           // A load that did not go leaves no trim cut due, and GO is offered again.
           EXPECT_EQ(workOrder().state().WorkOrderLoadPending, moved);
           if (!moved) {
             EXPECT_TRUE(workOrder().control("cmdGo")->isEnabled());
           }
         }},
        {"the stall screen's RESEND of a work-order move, in its pause", Waits::InBlockingPause,
         [&] { stallOverAWorkOrderMove(); },
         [&] { click(&screenAt(screen::frmStall), "Command2"); }, {}, 1000},
        {"Move to Low Limit with the PLC option, in the pause after its PLC word",
         Waits::InBlockingPause,
         [&] {
           settings().setIOOption(1);
           station->DisplayScreen(screen::frmMain);
         },
         [&] { click(&main(), "cmdPushout"); }, {}, 300},
        {"the command set's PLC word and its pause before the move (command 4)",
         Waits::InBlockingPause, [] {},
         [&] { station->commands().SendCommand(4, std::string("170000")); }, {}, 1000},
        {"the cut-list run's move queue, an item waiting for its tick", Waits::Between,
         [&] {
           // The queue's timer runs from the run screen's first display on.
           runScreen().run().Timer1.setEnabled(true);
           apis().cutListRun->AddMove("REG1=50.000");
         },
         [&] { clock.advance(500); },
         [&](bool moved) {
           // Homed again, the same item goes: the stop is not where it was sent.
           if (moved) return;
           releaseIfHeld();
           startUp().StopHomed = true;
           const size_t from = sim->receivedLines().size();
           apis().cutListRun->AddMove("REG1=50.000");
           clock.advance(500);
           EXPECT_EQ(motionSince(from).size(), 1u);
         }},
        {"the break-in routine waiting for its leg's move", Waits::Between,
         [&] {
           station->DisplayScreen(screen::frmSetup);
           SetupScreen(*station).cmdBreakIn_Click();
           ASSERT_EQ(motionSince(0).size(), 1u);
         },
         // Its leg done, the routine sends the next (or ends).
         [&] {
           EXPECT_TRUE(until([&] {
             return motionSince(0).size() > 1 || !SetupScreen(*station).BreakInRunning();
           }));
         },
         [&](bool moved) {
           // A leg that did not go ends the routine, and no wait stands for it.
           EXPECT_EQ(SetupScreen(*station).BreakInRunning(), moved);
           if (!moved) {
             EXPECT_FALSE(station->wait().Visible());
           }
         }},
        {"the laser routine waiting for its next step", Waits::Between,
         [&] {
           station->DisplayScreen(screen::frmSetup);
           SetupScreen(*station).cmdLaser_Click();
           ASSERT_EQ(motionSince(0).size(), 1u);
           EXPECT_TRUE(until([&] { return !sim->moving(); }));
         },
         [&] { clock.advance(4000); },
         [&](bool moved) {
           EXPECT_EQ(station->parentForm().pendant().LaserRoutineActive(), moved);
           if (!moved) {
             EXPECT_FALSE(station->wait().Visible());
           }
         }},
    };
  }

  // A work-order move noted for RESEND, then a stall of the drive: the stall screen offers it.
  void stallOverAWorkOrderMove() {
    workOrder().Display();
    workOrder().state().NoteSent(0, "170000");
    sim->command("stall");
    ASSERT_TRUE(until([&] { return screenAt(screen::frmStall).Visible(); }));
    ASSERT_FALSE(screenAt(screen::frmStall).control("Command2")->isHidden());
  }
  void releaseIfHeld() {
    if (pad->buttons != 0) releaseEStop();
  }

  std::shared_ptr<joystick::FakeJoysticks> pad = std::make_shared<joystick::FakeJoysticks>();
  std::unique_ptr<drivesim::DriveSimulator> sim;
  std::unique_ptr<drivesim::InProcessLink> line;
};

// The roads, in the order roads() lists them, as the tests' names give them.
const char* const kRoads[] = {
    "MainScreenTarget",       "MainScreenTargetAfterTheMotionDownload",
    "MainScreenLoadKeypad",   "PresetPage",
    "AutoCalc",               "WorkOrderLoadKeypad",
    "StallResendOfAWorkOrderMove", "MoveToLowLimitWithThePlc",
    "CommandSetPlcWordPause", "CutListRunMoveQueue",
    "BreakIn",                "LaserRoutine"};

class MotionHoldRoadTest : public MotionHoldTest, public ::testing::WithParamInterface<size_t> {};

// A road, in a station of its own for each case: the E-stop during its wait sends no motion line
// (the road takes no step as if the stop had moved), and with nothing changed it moves the stop.
TEST_P(MotionHoldRoadTest, AnEStopDuringTheWaitSendsNoMotionAndWithoutOneTheStopMoves) {
  ASSERT_EQ(roads().size(), std::size(kRoads));
  bool fresh = true;
  for (During d : {During::Nothing, During::EStopPressed, During::EStopPressedAndReleased}) {
    if (!fresh) {
      TearDown();
      SetUp();
    }
    fresh = false;
    const Road road = roads()[GetParam()];
    if (road.waits == Waits::InBlockingPause && d == During::EStopPressedAndReleased) continue;
    SCOPED_TRACE(std::string(road.name) + ", " + name(d));
    const std::vector<std::string> moved = run(road, d);
    if (d == During::Nothing) {
      EXPECT_FALSE(moved.empty());
    } else {
      EXPECT_EQ(moved, std::vector<std::string>{});
      // No closed port's notice for it: the home screen does not come for a lost drive.
      EXPECT_FALSE(station->home().Visible());
    }
    if (road.then) road.then(!moved.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, MotionHoldRoadTest, ::testing::Range<size_t>(0, std::size(kRoads)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::string(kRoads[info.param]);
                         });

}  // namespace
}  // namespace tsst::test
