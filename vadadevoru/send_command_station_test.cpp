// SendCommand on the station's own screens: the home screen's progress dots and the pusher run
// screen's loader button.
#include <QPushButton>

#include "platform/ui/controls.h"
#include "shell/shell_screens.h"
#include "tests/support/drive_link_fixture.h"

namespace tsst::test {
namespace {

// Tests start with a line attached, so what is sent can be read back; homeStatus reads the label
// that collects the dots.
class SendCommandStationTest : public DriveLinkTest {
 protected:
  void SetUp() override {
    DriveLinkTest::SetUp();
    attachLine();
  }
  QString homeStatus() { return ui::caption(station->home().control("Label2")); }
};

// A dot needs three things together: a line sent, the home screen showing and its Command1
// disabled. The first three sends meet them all; the later ones each lack one, so the text stays
// at three dots.
TEST_F(SendCommandStationTest, EachLineSentAddsADotWhileTheHomeScreensOkIsDisabled) {
  auto& home = station->home();
  home.Display();
  QWidget* ok = home.control("Command1");
  ok->setEnabled(false);
  for (const char* target : {"100", "200", "300"}) EXPECT_TRUE(commands().SendCommand(0, target));
  EXPECT_EQ(homeStatus(), "...");
  // Neither a PLC-only command nor a closed port sends a line.
  EXPECT_TRUE(commands().SendCommand(60, ""));
  port().close();
  EXPECT_FALSE(commands().SendCommand(52, "1"));
  EXPECT_EQ(homeStatus(), "...");

  // The close above left no open port, so a line is attached again for the two cases that send but
  // add no dot.
  attachLine(10);
  ok->setEnabled(true);
  EXPECT_TRUE(commands().SendCommand(0, "100"));
  ok->setEnabled(false);
  home.Hide();
  EXPECT_TRUE(commands().SendCommand(0, "100"));
  EXPECT_EQ(homeStatus(), "...");
}

TEST_F(SendCommandStationTest, TheLoaderCommandShowsActivatingOnThePusherRunScreen) {
  auto* finish = station->screens().find("frmPusherBoardRun")->control<QPushButton>("cmdFinishStick");
  finish->hide();
  EXPECT_TRUE(commands().SendCommand(45, ""));  // standard edition: nothing happens
  EXPECT_TRUE(finish->isHidden());
  EXPECT_EQ(line->takeReceived(), "");

  // With the edition setting on, the same command now sends K1=1 and leaves the button visible but
  // disabled.
  settings().setBundleLoaderEdition(true);
  EXPECT_TRUE(commands().SendCommand(45, ""));
  EXPECT_EQ(line->takeReceived(), "K1=1\r");
  EXPECT_FALSE(finish->isHidden());
  EXPECT_FALSE(finish->isEnabled());
  EXPECT_EQ(ui::caption(finish), "Activating Loader...");
  EXPECT_TRUE(commands().SendCommand(46, "0"));
  EXPECT_EQ(line->takeReceived(), "K4=1\r");
}

}  // namespace
}  // namespace tsst::test
