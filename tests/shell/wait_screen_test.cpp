// The wait screen: its size in the frame and its CANCEL.
#include <QLabel>
#include <QPushButton>

#include "platform/ui/frame.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "tests/support/station_test.h"

namespace tsst::test {
namespace {

// Each test starts with a built station, its frame shown and the wait screen loaded, at a fixed
// scale of 15 twips to the pixel. Tests set the frame's size or the running routine first, then
// call Display, and read back geometry, captions and flags.
class WaitScreenTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    ui::setTwipsPerPixel(15);
    build().parentForm().show();
    station->wait().Load();
  }
  void TearDown() override {
    // The scale is shared state outside the fixture, so it is reset for later tests, but only
    // after the station's own teardown has run at 15.
    StationTest::TearDown();
    ui::setTwipsPerPixel(0);
  }
};

TEST_F(WaitScreenTest, DisplaySizesItToTheFrameAndCentresItsTexts) {
  auto& frame = station->parentForm();
  frmWait& wait = station->wait();
  ui::setGeometryTw(&frame, {0, 0, 12225, 8310});
  wait.Display();
  EXPECT_TRUE(wait.Visible());
  EXPECT_DOUBLE_EQ(wait.Left(), 1);
  // The screen is 400 twips narrower and 700 lower than the frame: 12225 - 400 = 11825, 8310 - 700
  // = 7610.
  EXPECT_DOUBLE_EQ(wait.Width(), 11825);
  EXPECT_DOUBLE_EQ(wait.Height(), 7610);
  // Centring goes by the frame's width, not the screen's: (12225 - 9600) / 2 = 1312.5.
  EXPECT_DOUBLE_EQ(ui::geometryTw(wait.Label1).left, (12225 - 9600) / 2.0);
  EXPECT_DOUBLE_EQ(ui::geometryTw(wait.cmdCancel).left, (12225 - 3000) / 2.0);

  // A frame 300 twips wide leaves the width as it was.
  wait.Hide();
  ui::setGeometryTw(&frame, {0, 0, 300, 8310});
  wait.Display();
  // Less 400, a width of 300 would be negative, so the earlier one stays.
  EXPECT_DOUBLE_EQ(wait.Width(), 11825);
  EXPECT_DOUBLE_EQ(wait.Height(), 7610);
}

TEST_F(WaitScreenTest, CancelEndsTheLaserRoutineOrStopsAndReversesTheBreakIn) {
  struct Case {
    bool laser;
    bool toLowLimit;
  } const cases[] = {{true, false}, {false, false}, {false, true}};
  for (const auto& c : cases) {
    station->parentForm().pendant().setLaserRoutineActive(c.laser);
    test::SetupScreen(*station).setBreakInForTests(!c.laser, c.toLowLimit);
    frmWait& wait = station->wait();
    wait.Label1->setText(c.laser ? "Running Laser Routine." : "Running Break-In.");
    // Needed on every pass, as the previous CANCEL hid the button.
    wait.cmdCancel->show();
    wait.Display();
    click(&wait, "cmdCancel");
    EXPECT_FALSE(station->parentForm().pendant().LaserRoutineActive());
    EXPECT_FALSE(test::SetupScreen(*station).BreakInRunning());
    // Only a cancelled break-in flips its direction; the laser case keeps it.
    EXPECT_EQ(test::SetupScreen(*station).BreakInToLowLimit(), c.laser ? c.toLowLimit : !c.toLowLimit);
    EXPECT_EQ(wait.Label1->text(), "Please Wait....");
    // isVisibleTo is asked because isVisible would be false anyway under a hidden screen.
    EXPECT_FALSE(wait.cmdCancel->isVisibleTo(&wait));
    EXPECT_FALSE(wait.Visible());
  }
}

TEST_F(WaitScreenTest, LooksRightOnA1024By768TouchScreen) {
  auto& frame = station->parentForm();
  ui::setGeometryTw(&frame, {0, 0, 1024 * 15, 768 * 15});
  frame.setWindowTitle("Standard PC Positioning Software v1.0.00");
  frmWait& wait = station->wait();
  wait.lblStatus->setText("Homing...");
  wait.Label1->setText("Running Break-In.");
  wait.cmdCancel->show();
  wait.Display();
  clock.pumpEvents();
  // Every text fits inside the screen.
  for (QWidget* w : {static_cast<QWidget*>(wait.Label1), static_cast<QWidget*>(wait.lblStatus),
                     static_cast<QWidget*>(wait.cmdCancel)})
    EXPECT_TRUE(wait.rect().contains(w->geometry())) << w->objectName().toStdString();
  // Lying inside the screen does not prove the caption whole; its width must also reach the size
  // hint.
  EXPECT_GE(wait.Label1->width(), wait.Label1->sizeHint().width());
  screenshot(&frame, "tsst-shell-wait-1024x768.png");
}

}  // namespace
}  // namespace tsst::test
