// The station meets its drive: a whole start-up outside demonstration mode against the drive
// simulator on a real pseudo-terminal, up to the homed stop on the main screen; and a start-up
// that finds no drive, with TRY AGAIN.
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "platform/fs/paths.h"
#include "platform/joystick/joystick.h"
#include "platform/ui/controls.h"
#include "platform/ui/documents.h"
#include "shell/frm_home.h"
#include "shell/frm_main.h"
#include "shell/frm_wait.h"
#include "config/messages.h"
#include "shell/parent_form.h"
#include "tests/support/real_time.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tools/drive_sim/drive_simulator.h"
#include "vadadevoru/reactions/drive_reactions.h"

namespace tsst::test {
namespace {

class HomeRoadTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    // No port of this machine is touched: COM1 to COM16 lead nowhere unless a test links the
    // simulator there.
    portsLeadNowhere();
    // The simulator answers while the station pauses.
    clock.setSleepHook([](int) { QCoreApplication::processEvents(); });
    writeConfig(
        "[SYSTEM]\r\nDemo=False\r\nIO_Option=0\r\nTSPortSearch=True\r\nDriveType=MDRIVE\r\n"
        "[MDRIVE1]\r\nMDrivePort=3\r\n");
  }
  void TearDown() override {
    if (station) station->drive().Comm1.close();
    StationTest::TearDown();
    link.reset();
    sim.reset();
  }
  void driveOn(int port) {
    drivesim::Options o;
    o.ioOption = 0;  // the I/O option of Config.ini: no PLC
    sim = std::make_unique<drivesim::DriveSimulator>(o);
    link = std::make_unique<drivesim::PtyLink>(*sim);
    std::filesystem::remove(home() / "ports" / ("COM" + std::to_string(port)));
    std::string error;
    ASSERT_TRUE(link->open(port, &error)) << error;
  }
  // Lets the virtual clock run in small steps so that the pseudo-terminal's bytes arrive.
  void run(int ms) {
    for (int t = 0; t < ms; t += 20) {
      QCoreApplication::processEvents();
      clock.advance(20);
    }
  }
  template <class Pred>
  bool runUntil(Pred done, int ms) {
    for (int t = 0; t < ms && !done(); t += 20) run(20);
    return done();
  }
  frmHome& home_() { return station->home(); }
  QString text(QWidget* w) { return ui::caption(w); }
  void shot(const std::string& name) {
    screenshot(&station->parentForm(), "tsst-home-" + name + ".png");
  }

  // The start-up finds the drive on COM3, OK homes it and the homed report ends the wait.
  void homedOnMain(Station& s) {
    driveOn(3);
    s.parentForm().resize(1024, 768);
    s.Start();
    frmHome& h = home_();
    ASSERT_TRUE(runUntil([&] { return !h.Label1->isHidden() && h.Command1->isEnabled(); }, 5000));
    click(&h, "Command1");
    ASSERT_TRUE(runUntil([&] { return !s.wait().Visible(); }, 20000));
    ASSERT_TRUE(s.main().Visible());
  }

  std::unique_ptr<drivesim::DriveSimulator> sim;
  std::unique_ptr<drivesim::PtyLink> link;
};

TEST_F(HomeRoadTest, StartUpFindsTheDriveAndOkHomesTheStop) {
  driveOn(3);
  Station& s = build();
  s.parentForm().resize(1024, 768);
  s.Start();
  run(100);
  frmHome& h = home_();
  ASSERT_TRUE(h.Visible());
  EXPECT_EQ(text(h.cmdPlc), "PLC - NOT INSTALLED");
  EXPECT_EQ(ui::backColor(h.cmdPlc), 0x808080u);
  EXPECT_EQ(text(h.cmdMdrive), "MDRIVE - CONNECTED TO COMM 3");
  EXPECT_EQ(ui::backColor(h.cmdMdrive), ui::vbGreen);
  EXPECT_FALSE(h.cmdMdrive->isEnabled());
  EXPECT_TRUE(h.cmdTryAgain->isHidden());
  EXPECT_TRUE(station->parentForm().StartUpComplete());
  shot("1_connected");

  // The drive's start-up reports end with the home request.
  const bool asked =
      runUntil([&] { return !h.Label1->isHidden() && h.Command1->isEnabled(); }, 5000);
  if (!asked) {
    for (const auto& l : sim->receivedLines()) ADD_FAILURE() << "sent: " << l;
    ADD_FAILURE() << "status " << text(h.Label2).toStdString() << " wait "
                  << s.wait().Visible() << " " << s.wait().lblStatus->text().toStdString();
    for (const auto& b : boxes.texts()) ADD_FAILURE() << "box: " << b;
    ADD_FAILURE() << text(h.cmdMdrive).toStdString();
  }
  ASSERT_TRUE(asked);
  EXPECT_EQ(text(h.Label1), "Press OK to Home.");
  EXPECT_FALSE(h.Command1->isHidden());
  shot("2_press_ok");

  // Not homed since the start-up: the saw's buttons move nothing yet.
  EXPECT_FALSE(reactions().StopHomed());
  const size_t before = sim->receivedLines().size();
  click(&h, "Command1");
  EXPECT_FALSE(reactions().StopHomed());
  // Nothing waits for the drive: the main screen shows under the wait screen "Homing...".
  EXPECT_TRUE(startUp().HomeRequested);
  EXPECT_FALSE(h.Visible());
  EXPECT_TRUE(s.main().Visible());
  EXPECT_TRUE(s.wait().Visible());
  EXPECT_EQ(s.wait().lblStatus->text(), "Homing...");
  shot("3_homing");
  // The homing download, then the home command, reached the drive.
  const std::vector<std::string> sent(sim->receivedLines().begin() + static_cast<long>(before),
                                      sim->receivedLines().end());
  const auto home = std::find(sent.begin(), sent.end(), "V0=1");
  ASSERT_NE(home, sent.end());
  EXPECT_GT(home - sent.begin(), 3) << "the homing parameters go before the home command";

  // The homed report ends the wait on the main screen.
  ASSERT_TRUE(runUntil([&] { return !s.wait().Visible(); }, 20000));
  EXPECT_TRUE(s.main().Visible());
  EXPECT_TRUE(reactions().StopHomed());
  shot("4_homed");
}

TEST_F(HomeRoadTest, NoDriveOnAnyPortAsksToTryAgainAndTryAgainRestartsTheStartUp) {
  Station& s = build();
  s.parentForm().resize(1024, 768);
  ui::RecordingDocumentLauncher documents;
  s.Start();
  run(100);
  frmHome& h = home_();
  ASSERT_TRUE(h.Visible());
  EXPECT_EQ(text(h.cmdMdrive), "MDRIVE - NOT FOUND. Click for Help.");
  EXPECT_EQ(ui::backColor(h.cmdMdrive), ui::vbRed);
  EXPECT_TRUE(h.cmdMdrive->isEnabled());
  EXPECT_EQ(text(h.Label2),
            "Could not communicate with devices in red. Make sure power is on.\r\nPress TRY AGAIN.");
  EXPECT_FALSE(h.cmdTryAgain->isHidden());
  EXPECT_TRUE(h.Command1->isHidden());
  EXPECT_FALSE(station->parentForm().StartUpComplete());
  shot("5_no_drive");

  // The red drive button opens the troubleshooting document delivered beside the program.
  click(&h, "cmdMdrive");
  ASSERT_EQ(documents.opened.size(), 1u);
  EXPECT_EQ(documents.opened[0], fs::programFolder() / kCommTroubleshootingDocument);
  EXPECT_TRUE(std::filesystem::exists(documents.opened[0]));
  // A document that does not open is named to the operator, with its path: here the desktop's
  // opener ends with a failure (no viewer took it).
  {
    const auto opener = home() / "bin" / "xdg-open";
    writeText(opener, "#!/bin/sh\nexit 3\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ui::DesktopDocumentLauncher desktop(opener.string());
    ui::setDocumentLauncher(&desktop);
    const size_t before = boxes.shown().size();
    click(&h, "cmdMdrive");
    EXPECT_TRUE(pumpOnRealTime(clock, [&] { return desktop.running() == 0; }, 10));
    ui::setDocumentLauncher(&documents);
    ASSERT_EQ(boxes.shown().size(), before + 1);
    EXPECT_EQ(boxes.shown().back().text,
              std::string("The document \"") + kCommTroubleshootingDocument + "\" could not be opened:\r\n" +
                  (fs::programFolder() / kCommTroubleshootingDocument).string() +
                  "\r\n\r\nNo document viewer could open it.");
  }

  // TRY AGAIN: the start-up runs again 2500 ms later, now finding the drive.
  click(&h, "cmdTryAgain");
  EXPECT_TRUE(h.cmdTryAgain->isHidden());
  EXPECT_TRUE(s.parentForm().tmrRestart.enabled());
  driveOn(3);
  run(2400);
  EXPECT_FALSE(station->parentForm().StartUpComplete());
  run(200);
  EXPECT_TRUE(station->parentForm().StartUpComplete());
  EXPECT_EQ(text(h.cmdMdrive), "MDRIVE - CONNECTED TO COMM 3");
  EXPECT_FALSE(text(h.Label2).startsWith("Could not"));
  EXPECT_EQ(ui::backColor(h.cmdMdrive), ui::vbGreen);
  EXPECT_TRUE(h.cmdTryAgain->isHidden());
}

TEST_F(HomeRoadTest, ADriveThatGoesIsSeenAndTryAgainConnectsItWhenItIsBack) {
  Station& s = build();
  // The red box's text, once it is up.
  auto red = [&] {
    frmMessage& box = s.notices().redBox();
    return box.Visible() ? text(box.Label1).toStdString() : std::string();
  };
  homedOnMain(s);
  frmMain& m = s.main();
  frmHome& h = home_();
  // A move to 12 leaves the stop on target, the lamp green.
  click(&m, ui::arrayName("cmdNumber", 1));
  click(&m, ui::arrayName("cmdNumber", 2));
  click(&m, "cmdEnter");
  ASSERT_TRUE(runUntil([&] { return s.plugs().drive->DriveOnTarget(); }, 10000));
  EXPECT_EQ(ui::backColor(m.control("Shape1")), ui::vbGreen);

  // The drive goes (its cable pulled): the lamp leaves "On Target", the runs stop and the home
  // screen shows the drive in red with TRY AGAIN; the red message says why.
  lineGoes(link);
  sim.reset();
  ASSERT_TRUE(test::pumpOnRealTime(clock, [&] { return !red().empty(); }, 10));
  EXPECT_EQ(red(), kDriveNotAnswering);
  EXPECT_FALSE(s.plugs().drive->DriveOnTarget());
  EXPECT_EQ(ui::backColor(m.control("Shape1")), ui::vbRed);
  EXPECT_TRUE(h.Visible());
  EXPECT_EQ(text(h.cmdMdrive), "MDRIVE - NOT ANSWERING");
  EXPECT_EQ(ui::backColor(h.cmdMdrive), ui::vbRed);
  EXPECT_TRUE(h.cmdMdrive->isEnabled());
  EXPECT_FALSE(h.cmdTryAgain->isHidden());
  shot("6_drive_gone");

  // A move asked now (the main screen reached another way) is refused aloud, not dropped.
  click(&s.notices().redBox(), "cmdOK");
  m.Display();
  click(&m, ui::arrayName("cmdNumber", 1));
  click(&m, ui::arrayName("cmdNumber", 2));
  click(&m, "cmdEnter");
  EXPECT_EQ(red(), kDriveNotConnected);
  EXPECT_TRUE(h.Visible());
  EXPECT_FALSE(h.cmdTryAgain->isHidden());

  // The drive is back: TRY AGAIN runs the start-up, which connects it again.
  driveOn(3);
  click(&h, "cmdTryAgain");
  ASSERT_TRUE(runUntil([&] { return text(h.cmdMdrive) == "MDRIVE - CONNECTED TO COMM 3"; }, 5000));
  EXPECT_EQ(ui::backColor(h.cmdMdrive), ui::vbGreen);
  ASSERT_TRUE(runUntil([&] { return !h.Label1->isHidden() && h.Command1->isEnabled(); }, 5000));
}

// The saw's red button on the pendant, pressed as the stop stands after each start-up (the first,
// then the one that follows the E-stop's release), whatever the home screen shows: until the
// operator's OK has homed the stop, it moves nothing and counts nothing, the drive is sent nothing
// and the cut-list run that owns the red button is not pressed. Once the drive reports the stop
// homed, the run takes it.
TEST_F(HomeRoadTest, BeforeEachHomingTheRedButtonPressesNothing) {
  auto pad = std::make_shared<joystick::FakeJoysticks>();
  options.joysticks = pad;
  driveOn(3);
  Station& s = build();
  s.parentForm().resize(1024, 768);
  frmHome& h = home_();
  const auto pressed = [&] {
    return std::count(calls.begin(), calls.end(), "frmMainCQ.GotRedButtonPress");
  };
  const auto redButton = [&] {
    const auto seen = std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
      return c.rfind("ProcessDefectInput:KE", 0) == 0;
    });
    pad->buttons = 2;
    run(200);
    pad->buttons = 0;
    EXPECT_TRUE(runUntil(
        [&] {
          return std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
                   return c.rfind("ProcessDefectInput:KE", 0) == 0;
                 }) > seen;
        },
        2000));
  };
  const auto askedToHome = [&] { return !h.Label1->isHidden() && h.Command1->isEnabled(); };
  s.Start();
  for (const char* after : {"the first start-up", "the start-up after the E-stop's release"}) {
    SCOPED_TRACE(after);
    ASSERT_TRUE(runUntil(askedToHome, 10000));
    ASSERT_TRUE(s.plugs().cutListRun->OwnsRedButton());
    const size_t lines = sim->receivedLines().size();
    const auto before = pressed();
    redButton();
    run(1000);
    EXPECT_EQ(pressed(), before);
    EXPECT_EQ(sim->receivedLines().size(), lines);
    EXPECT_FALSE(reactions().StopHomed());
    // OK homes the stop; the red button reaches the run again.
    click(&h, "Command1");
    ASSERT_TRUE(runUntil([&] { return !s.wait().Visible(); }, 20000));
    EXPECT_TRUE(reactions().StopHomed());
    // Homed, on the cut-list screen, which takes the red button.
    s.ShowCutQueueScreen();
    ASSERT_TRUE(s.plugs().cutListRun->OwnsRedButton());
    redButton();
    EXPECT_EQ(pressed(), before + 1);
    // The E-stop, held and let go: the start-up runs again.
    pad->buttons = 512;
    run(200);
    ASSERT_TRUE(s.screens().at(screen::frmEStop).Visible());
    pad->buttons = 0;
    ASSERT_TRUE(runUntil([&] { return !s.screens().at(screen::frmEStop).Visible(); }, 2000));
  }
}

}  // namespace
}  // namespace tsst::test
