// The pendant on a whole station: a fake joystick on the 50 ms poll, the drive simulator (a
// MicroLynx, positions in inches) behind the drive port, the manual saw control screen and the
// E-stop screen.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "platform/joystick/joystick.h"
#include "platform/ui/controls.h"
#include "shell/frm_saw_cycle.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "shell/station.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tools/drive_sim/drive_simulator.h"
#include "vadadevoru/reactions/alarm_screens.h"

namespace tsst::test {
namespace {

// Tests feed button masks into the station and judge the result from three places: which screens
// stand, the lines the simulated drive received, and the calls noted by the base fixture. Each
// press lasts one poll, so a list of presses is a list of polls, and the tests turn on the
// difference between a new press, a held one and a release. SetUp has to connect the drive and
// switch the poll on before a press can have an effect. A second fixture builds the station bare,
// to check when start-up itself switches that poll on.
class PendantTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    // The pad goes into the options before build() makes the station. It is shared, so changing
    // its buttons later is what the next poll reads.
    options.joysticks = pad;
    build();
    station->services().folders.useForTests("C:\\Data", station->services().folders.LoggingEnabled());
    std::filesystem::create_directories(home() / "C" / "Data");
    settings().setDriveType("MicroLynx");
    settings().setMetricUnits("0");
    settings().setIOOption(0);
    settings().setMDrivePort(0, 3);
    settings().setTSPortSearch(false);
    // Each call changes one of the two unit values and passes the other back as it stands. Both
    // end at 1, so an inch typed in a test is the same number on the wire.
    station->services().units.useForTests(1, station->services().units.DriveUnitsPerInch());
    station->services().units.useForTests(station->services().units.UnitsFactor(), 1);
    // Code that sleeps on the test clock still gets its Qt events delivered, as it would during a
    // real wait.
    clock.setSleepHook([](int) { QCoreApplication::processEvents(); });
    drivesim::Options o;
    o.microLynx = true;
    o.travel = 48;
    o.speed = 20;
    o.version = 4.5;
    sim = std::make_unique<drivesim::DriveSimulator>(o);
    // Port 3 must match the one given to setMDrivePort above, or ConnectMDrive finds nobody to
    // answer.
    link = std::make_unique<drivesim::InProcessLink>(*sim, 3);
    ASSERT_TRUE(station->drive().ConnectMDrive());
    station->drive().StartDriveLink();
    clock.advance(200);
    // Start-up switches the poll on when it finds the pendant.
    station->parentForm().tmrJoystick.setEnabled(true);
  }
  void TearDown() override {
    // The port is closed while the link behind it still exists; the station goes last.
    station->drive().Comm1.close();
    link.reset();
    StationTest::TearDown();
  }
  // Holds the buttons for one poll.
  void press(uint32_t buttons) {
    // Button n is bit n-1: 5 is 1 + 4, buttons 1 and 3 together; 2 is button 2; 512 is button 10.
    pad->buttons = buttons;
    clock.advance(50);
  }
  void moveTo(double inches) {
    ASSERT_TRUE(station->commands().SendCommand(0, vb::CStr(inches)));
    clock.advance(5000);
    ASSERT_TRUE(station->commands().DriveOnTarget());
  }
  frmSawCycle& saw() { return dynamic_cast<frmSawCycle&>(station->screens().at("frmSawCycle")); }
  frmEStop& estop() { return dynamic_cast<frmEStop&>(station->screens().at("frmEStop")); }
  // Counts the received lines that begin with "ROM2=", the line that carries the cut position.
  // Finding the text at index 0 is the prefix test.
  int sawCycles() {
    const auto& lines = sim->receivedLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.rfind("ROM2=", 0) == 0;
    }));
  }

  std::shared_ptr<joystick::FakeJoysticks> pad = std::make_shared<joystick::FakeJoysticks>();
  // Declared before the link, which is built on a reference to it, so the link is destroyed first.
  std::unique_ptr<drivesim::DriveSimulator> sim;
  std::unique_ptr<drivesim::InProcessLink> link;
};

TEST_F(PendantTest, TwoHandPressShowsTheScreenAndAfterOkCyclesTheSawOnce) {
  moveTo(24.5);
  press(5);
  ASSERT_TRUE(saw().Visible());
  EXPECT_TRUE(saw().SawCycleArmed);
  EXPECT_EQ(ui::caption(saw().Label1), "Press OK to enable the Manual Saw Control.  Cancel to exit.");
  // Held, and pressed again before OK: the screen waits.
  press(5);
  press(0);
  press(5);
  EXPECT_EQ(sawCycles(), 0);
  // A release must come before the press that cuts, since a press held over from before OK is no
  // new one.
  press(0);
  saw().Command1->click();
  EXPECT_TRUE(saw().SawCycleEnabled);
  EXPECT_TRUE(saw().Label2->isVisibleTo(&saw()));
  EXPECT_FALSE(saw().Command1->isVisibleTo(&saw()));
  press(5);
  EXPECT_EQ(sawCycles(), 1);
  const auto& lines = sim->receivedLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ROM2=24.5"), lines.end());
  EXPECT_FALSE(saw().Visible());
  EXPECT_FALSE(saw().SawCycleArmed);
  EXPECT_FALSE(saw().SawCycleEnabled);
  // Held on: nothing more, not even the screen again.
  press(5);
  press(5);
  EXPECT_EQ(sawCycles(), 1);
  EXPECT_FALSE(saw().Visible());
}

// The two buttons count only when both go down within the same poll. For {1, 5} the second poll
// adds button 3 to a held button 1, so the screen stays away.
TEST_F(PendantTest, OnlyBothButtonsTogetherWhileOnTargetAct) {
  struct Case {
    const char* what;
    std::vector<uint32_t> polls;
    bool shown;
  } cases[] = {
      {"button 1 alone", {1, 1}, false},
      {"button 3 alone", {4}, false},
      {"button 1, then 3 a poll later", {1, 5}, false},
      {"button 3, then 1 a poll later", {4, 5, 5}, false},
      {"buttons 1 and 2", {3}, false},
      {"together after a full release", {1, 0, 5}, true},
  };
  moveTo(10);
  for (const auto& c : cases) {
    for (uint32_t b : c.polls) press(b);
    EXPECT_EQ(saw().Visible(), c.shown) << c.what;
    // Cancels whatever the case raised, then releases, so that the next case starts from no
    // buttons and a hidden screen.
    saw().Command2_Click();
    press(0);
  }
  // Off target: nothing, in English or Spanish captions alike.
  sim->report("O0");
  // The report has to be taken in before the poll; 10 ms is enough for that.
  clock.advance(10);
  press(5);
  EXPECT_FALSE(saw().Visible());
  press(0);
  sim->report("O1");
  clock.advance(10);
  station->SetSpanish();
  press(5);
  EXPECT_TRUE(saw().Visible()) << "the stop is on target though the lamp reads \"el Blanco\"";
  saw().Command2_Click();
  press(0);
  // With the controls test screen open the buttons only light its lamps.
  test::JoystickTestScreen(*station).Display();
  calls.clear();
  press(5);
  EXPECT_FALSE(saw().Visible());
  EXPECT_EQ(calls, (std::vector<std::string>{"frmJoystickTest.Shape4:green",
                                             "frmJoystickTest.Shape3:green"}));
}

TEST_F(PendantTest, ManualSawScreenCountsDownFiveSecondsAndCancels) {
  moveTo(12);
  press(5);
  press(0);
  saw().Command1->click();
  EXPECT_EQ(ui::caption(saw().Label2).toStdString(), SawCycleCautionText(5));
  EXPECT_NE(SawCycleCautionText(5).find("or wait 5 seconds for the feature"), std::string::npos);
  // OK starts the count at 5. Four ticks show 4, 3, 2 and 1 with the screen still up; the fifth,
  // after the loop, closes and disarms it.
  for (int n = 4; n >= 1; --n) {
    clock.advance(1000);
    EXPECT_EQ(ui::caption(saw().Label2).toStdString(), SawCycleCautionText(n));
    EXPECT_TRUE(saw().Visible());
  }
  clock.advance(1000);
  EXPECT_FALSE(saw().Visible());
  EXPECT_FALSE(saw().SawCycleArmed);
  EXPECT_FALSE(saw().SawCycleEnabled);
  EXPECT_EQ(saw().countdown(), 0);
  // Too late: the next two-hand press only shows the prompt again.
  press(5);
  EXPECT_EQ(sawCycles(), 0);
  EXPECT_TRUE(saw().Visible());

  // Enter presses Cancel.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(&saw(), &enter);
  EXPECT_FALSE(saw().Visible());
  EXPECT_FALSE(saw().SawCycleArmed);
}

TEST_F(PendantTest, NegativePositionShowsNoScreen) {
  sim->command("pos -1");
  // Reports the stop on target, so that only the negative position can be what holds the screen
  // back.
  sim->report("O1");
  clock.advance(50);
  ASSERT_LT(station->commands().CurrentPositionCounts(), 0);
  press(5);
  EXPECT_FALSE(saw().Visible());
  EXPECT_FALSE(saw().SawCycleArmed);
}

TEST_F(PendantTest, EStopHoldsUntilEveryButtonIsUpAndThenStartsUpAgain) {
  press(512);
  EXPECT_TRUE(station->parentForm().pendant().EStopActive());
  EXPECT_TRUE(estop().Visible());
  // Hidden by hand, so that a second raising by the held button would show.
  estop().Hide();
  press(512);
  EXPECT_FALSE(estop().Visible()) << "raised once per press";
  estop().DisplayEStop();

  // Unplugged while held: nothing changes.
  pad->failReads = true;
  // Ten polls' worth of failed reads. A failed read must not pass for a release, which would end
  // the E-stop.
  clock.advance(500);
  EXPECT_TRUE(station->parentForm().pendant().EStopActive());
  EXPECT_TRUE(estop().Visible());
  EXPECT_FALSE(station->parentForm().tmrRestart.enabled());

  // Plugged in again with every button up: released, and start-up runs again.
  pad->failReads = false;
  press(0);
  EXPECT_FALSE(station->parentForm().pendant().EStopActive());
  EXPECT_FALSE(estop().Visible());
  EXPECT_TRUE(station->parentForm().tmrRestart.enabled());
}

// The input goes out on the release, with one inch in display units as its amount: 1 for inches,
// 25.4 for millimetres.
TEST_F(PendantTest, RedButtonSendsOneDefectInputOnItsRelease) {
  calls.clear();
  press(2);
  press(2);
  EXPECT_TRUE(calls.empty());
  press(0);
  EXPECT_EQ(calls, std::vector<std::string>{"ProcessDefectInput:KE:1"});
  // Together with the E-stop and released together: no defect input.
  calls.clear();
  // 514 is 512 + 2, the E-stop and the red button in one poll.
  press(514);
  press(0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ProcessDefectInput:KE:1"), 0);
  EXPECT_FALSE(station->parentForm().pendant().EStopActive());
  station->parentForm().tmrRestart.setEnabled(false);  // no start-up run in between
  // Millimetre display: the display units of one inch.
  settings().setMetricUnits("1");
  // The factor is inches per display unit, so one inch shows as 1 / (1 / 25.4) = 25.4.
  station->services().units.useForTests(1 / 25.4, station->services().units.DriveUnitsPerInch());
  calls.clear();
  press(2);
  press(0);
  EXPECT_EQ(calls, std::vector<std::string>{"ProcessDefectInput:KE:25.4"});
}

TEST_F(PendantTest, LaserRoutineStepsAnInchPerPositionReportUpToTheHighLimit) {
  settings().setLoLimit(0, 0);
  settings().setHiLimit(0, 3);
  // Millimetre display: the drive still gets inches.
  settings().setMetricUnits("1");
  station->services().units.useForTests(1 / 25.4, station->services().units.DriveUnitsPerInch());
  frmWait& wait = station->wait();
  wait.Display();
  station->parentForm().pendant().setLaserRoutineActive(true);
  // Only the first step is called by hand; the later ones must come from the drive's position
  // reports.
  station->LaserRoutineStep();
  clock.advance(5000);  // the move's reports, then 3000 ms after the last
  clock.advance(5000);
  clock.advance(5000);
  clock.advance(5000);
  const auto& lines = sim->receivedLines();
  std::vector<std::string> moves;
  for (const auto& l : lines)
    if (l.rfind("REG1=", 0) == 0) moves.push_back(l);
  // Comparing the whole list also proves that no fourth move passed the limit of 3 and that no
  // millimetre value such as 25.4 was sent.
  EXPECT_EQ(moves, (std::vector<std::string>{"REG1=1", "REG1=2", "REG1=3"}));
  EXPECT_FALSE(station->parentForm().pendant().LaserRoutineActive());
  EXPECT_FALSE(wait.Visible());
  EXPECT_EQ(sim->position(), 3);
}

// Start-up polls the pendant only when one answers.
class PendantStartUpTest : public StationTest {};

TEST_F(PendantStartUpTest, PollRunsOnlyWhenAPendantIsFound) {
  for (bool attached : {false, true}) {
    auto pad = std::make_shared<joystick::FakeJoysticks>();
    pad->attached = attached;
    options.joysticks = pad;
    Station& s = build();
    s.Start();
    clock.advance(100);
    EXPECT_EQ(s.parentForm().tmrJoystick.enabled(), attached);
    EXPECT_EQ(station->parentForm().JoystickPresent(), attached);
    const int before = pad->reads;
    clock.advance(500);
    // 500 ms at one read per 50 ms gives 10 reads; without a pendant the count must not move.
    EXPECT_EQ(pad->reads - before, attached ? 10 : 0);
    // The station goes before the next round builds another; s is not valid after this.
    station.reset();
  }
}

}  // namespace
}  // namespace tsst::test
