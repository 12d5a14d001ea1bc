#include "config/messages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QLabel>
#include <QPushButton>

#include "config/config_store.h"
#include "config/services.h"
#include "config/stop_all.h"
#include "platform/fs/paths.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "shell/shell_screens.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"

namespace tsst {
namespace {

using Calls = std::vector<std::string>;
using test::click;

class MessagesTest : public test::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
  }
  Notices& notices() { return station->notices(); }
  frmMessage& red() { return notices().redBox(); }
  frmErrorMessageQue& queued() { return notices().queueWindow(); }
  frmToast& toast() { return notices().toast(); }
  ui::Screen& stall() { return station->screens().at("frmStall"); }
  // The stall screen up with its RESEND offered (as while a work order runs).
  void showStallWithResend() {
    stall().Show();
    stall().control("Command2")->show();
    stall().control("Label2")->show();
  }
  bool resendShown() {
    return !stall().control("Command2")->isHidden() || !stall().control("Label2")->isHidden();
  }
};

TEST_F(MessagesTest, QueuedTextsShowOneAtATimeInOrder) {
  notices().QueueMessage("first");
  notices().QueueMessage("second");
  notices().QueueMessage("third");
  EXPECT_EQ(queued().windowTitle(), "Message");
  for (const char* text : {"first", "second", "third"}) {
    ASSERT_TRUE(queued().Visible()) << text;
    EXPECT_EQ(queued().Label1->text(), text);
    EXPECT_TRUE(notices().MessageShowing());
    click(&queued(), "cmdOK");
  }
  EXPECT_FALSE(queued().Visible());
  EXPECT_FALSE(notices().MessageShowing());
  EXPECT_TRUE(notices().MessageQueue().empty());

  // Emptying the queue leaves the text on show; its OK then finds nothing more.
  notices().QueueMessage("shown");
  notices().QueueMessage("dropped");
  station->ClearRunScreenFlags();  // the start-up's clear goes to the same queue
  EXPECT_TRUE(queued().Visible());
  EXPECT_EQ(queued().Label1->text(), "shown");
  click(&queued(), "cmdOK");
  EXPECT_FALSE(queued().Visible());
  notices().RemoveFirstMessage();  // nothing queued: nothing happens
  EXPECT_TRUE(notices().MessageQueue().empty());
}

TEST_F(MessagesTest, RedBoxShowsWithoutWaitingAndHidesResend) {
  station->services().folders.useForTests("C:\\Data", station->services().folders.LoggingEnabled());
  station->services().folders.useForTests(station->services().folders.DataFolder(), true);
  std::filesystem::create_directories(test::home() / "C" / "Data");
  showStallWithResend();
  notices().ShowRedMessage("Requested Position Exceeds the Maximum Travel.");
  EXPECT_TRUE(red().Visible());
  EXPECT_FALSE(red().isModal());
  EXPECT_FALSE(resendShown());
  // A second message keeps the one window with the last text.
  notices().ShowRedMessage("Motion Locked Out");
  EXPECT_EQ(station->parentForm().findChildren<frmMessage*>().size(), 1);
  EXPECT_EQ(red().Label1->text(), "Motion Locked Out");
  const std::string log = test::readText(test::home() / "C" / "Data" / "TS_Error_Log.txt");
  EXPECT_NE(log.find(" - Red Message: Requested Position Exceeds the Maximum Travel.\r\n"),
            std::string::npos);
  EXPECT_NE(log.find(" - Red Message: Motion Locked Out\r\n"), std::string::npos);
  EXPECT_NE(log.find(" - Red frmMessage: Requested Position"), std::string::npos);

  // The settings file's load and save report through the red box.
  station->services().folders.useForTests("C:\\Missing", station->services().folders.LoggingEnabled());
  SaveConfig(station->services());
  EXPECT_TRUE(red().Label1->text().startsWith("Could not save Config.ini"))
      << red().Label1->text().toStdString();
}

// The data folder refusing its files: the red box shows the failed save in the system's words,
// and the event log that cannot take the box's lines loses them without a word.
TEST_F(MessagesTest, ARefusedSaveShowsInTheRedBoxWhileTheRefusedLogStaysQuiet) {
  station->services().folders.useForTests("C:\\Data", station->services().folders.LoggingEnabled());
  station->services().folders.useForTests(station->services().folders.DataFolder(), true);
  const auto data = test::home() / "C" / "Data";
  std::filesystem::create_directories(data);
  fs::failForTests(fs::Op::Open, data / "TS_Error_Log.txt");
  fs::failForTests(fs::Op::Rename, data / "Config.ini");
  SaveConfig(station->services());
  EXPECT_TRUE(red().Visible());
  EXPECT_EQ(red().Label1->text().toStdString(),
            "Could not save Config.ini: Permission denied: " + (data / "Config.ini").string());
  EXPECT_TRUE(std::filesystem::is_empty(data));
}

// OK away from homing: every run stopped, the PLC's error register cleared with PLC I/O only,
// the box hidden and released, the remote station cleared; start-up is not run again.
TEST_F(MessagesTest, RedBoxOkStopsRunsAndClearsTheRemoteStation) {
  struct Case {
    int ioOption;
    const char* waitStatus;  // nullptr: wait screen hidden
    std::vector<test::PlcWrite> plc;
  };
  const std::vector<Case> cases = {
      {0, nullptr, {}},
      {1, nullptr, {{"1201", "0000"}}},
      {4, nullptr, {}},
      {0, "Homing..", {}},          // not exactly "Homing..."
      {0, "Please Wait....", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ioOption);
    plc.writes.clear();
    calls.clear();
    settings().setIOOption(c.ioOption);
    if (c.waitStatus) {
      station->wait().lblStatus->setText(c.waitStatus);
      station->wait().Display();
    } else {
      station->wait().Hide();
    }
    ApisOf(*station).remote->SetStatus(3);
    showStallWithResend();
    notices().ShowRedMessage("Target Out Of Range");
    clock.advance(10);
    // On top again, though the last OK released it.
    EXPECT_TRUE(red().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    showStallWithResend();  // shown again behind the box
    click(&red(), "cmdOK");

    EXPECT_FALSE(red().Visible());
    EXPECT_FALSE(resendShown());
    EXPECT_FALSE(red().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(plc.writes, c.plc);
    EXPECT_EQ(ApisOf(*station).remote->Status(), 0);
    EXPECT_EQ(calls, (Calls{"SetAutoRunPaused(True)", "ConfirmCutAfterCancel",
                                         "EndPusherRun(True)", "frmWorkOrder.cmdCancel_Click",
                                         "frmRemote.SendStatus(0)"}));
    EXPECT_FALSE(station->parentForm().tmrRestart.enabled());
  }
}

TEST_F(MessagesTest, RedBoxOkWhileHomingRunsStartUpAgain) {
  frmMain& main = station->main();
  // The main screen's "Loading... " button.
  QWidget* loading = main.control("Command1");
  ASSERT_EQ(ui::caption(loading), "Loading... ");
  loading->hide();
  main.Hide();
  main.Move(400, 300, main.Width(), main.Height());
  station->parentForm().pendant().setLaserRoutineActive(true);
  station->wait().lblStatus->setText("Homing...");
  station->wait().Display();
  ApisOf(*station).remote->SetStatus(4);

  notices().ShowRedMessage("Drive Error");
  click(&red(), "cmdOK");

  EXPECT_FALSE(red().Visible());
  EXPECT_FALSE(station->parentForm().pendant().LaserRoutineActive());
  EXPECT_TRUE(main.Visible());
  EXPECT_EQ(main.Left(), 1);
  EXPECT_EQ(main.Top(), 1);
  EXPECT_FALSE(loading->isHidden());
  EXPECT_EQ(ui::geometryTw(loading).top, 32);
  EXPECT_EQ(ui::geometryTw(loading).left, 10);
  EXPECT_TRUE(station->parentForm().tmrRestart.enabled());
  // The runs are stopped, but the remote station keeps its status.
  EXPECT_EQ(calls,
            (Calls{"SetAutoRunPaused(True)", "ConfirmCutAfterCancel", "EndPusherRun(True)",
                   "frmWorkOrder.cmdCancel_Click"}));
  EXPECT_EQ(ApisOf(*station).remote->Status(), 4);
}

TEST_F(MessagesTest, ToastHidesAfter101TicksAndIgnoresARepeat) {
  notices().ShowToast("Incorrect Password");
  EXPECT_TRUE(toast().Visible());
  clock.advance(500);
  notices().ShowToast("Incorrect Password");  // neither restarts nor extends it
  clock.advance(500);
  EXPECT_TRUE(toast().Visible());
  clock.advance(10);  // the 101st tick
  EXPECT_FALSE(toast().Visible());
  EXPECT_EQ(toast().Label1->text(), "");
  EXPECT_FALSE(toast().Timer1.enabled());

  // Another text replaces the one on show and gets its own 101 ticks.
  notices().ShowToast("Incorrect Password");  // the same text shows again once it has gone
  EXPECT_TRUE(toast().Visible());
  clock.advance(500);
  notices().ShowToast("Enter a Number");
  EXPECT_EQ(toast().Label1->text(), "Enter a Number");
  clock.advance(1000);
  EXPECT_TRUE(toast().Visible());
  clock.advance(10);
  EXPECT_FALSE(toast().Visible());
}

TEST_F(MessagesTest, CancelAllRunsTakesItsStepsInOrderAndSendsNothing) {
  // Through the station: the pusher's and the work order's steps are still stand-ins.
  station->hooks().cancelAllRuns();
  EXPECT_EQ(calls, (Calls{"SetAutoRunPaused(True)", "ConfirmCutAfterCancel", "EndPusherRun(True)",
                          "frmWorkOrder.cmdCancel_Click"}));

  // The built subsystems take their steps in the same order.
  Calls steps;
  struct Pusher : PusherRunStandIn {
    Calls* steps;
    void SetAutoRunPaused(bool f) override { steps->push_back(f ? "pause" : "resume"); }
    void ConfirmCutAfterCancel() override { steps->push_back("confirm"); }
    void EndPusherRun(bool cancelled) override {
      steps->push_back(cancelled ? "end cancelled" : "end");
    }
  } pusher;
  struct WorkOrders : WorkOrdersStandIn {
    Calls* steps;
    void Cancel() override { steps->push_back("work order cancel"); }
  } workOrders;
  pusher.steps = workOrders.steps = &steps;
  apis().pusher.wire(pusher);
  apis().workOrders.wire(workOrders);
  settings().setIOOption(1);
  station->runs().CancelAllRuns();
  EXPECT_EQ(steps, (Calls{"pause", "confirm", "end cancelled", "work order cancel"}));
  EXPECT_TRUE(plc.writes.empty());
}

TEST_F(MessagesTest, SetTopMostKeepsPlaceAndSize) {
  notices().ShowRedMessage("x");
  red().Move(300, 450, red().Width(), red().Height());
  const ui::TwRect before = red().geometry();
  SetTopMost(station->services(), &red(), 1);
  EXPECT_TRUE(red().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  SetTopMost(station->services(), &red(), 0);
  EXPECT_FALSE(red().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(red().Visible());
  const ui::TwRect after = red().geometry();
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.width, before.width);
  EXPECT_EQ(after.height, before.height);
}

TEST_F(MessagesTest, LooksOfTheRedBoxAndTheToast) {
  notices().ShowRedMessage("Requested Position Exceeds the Maximum Travel.");
  EXPECT_EQ(red().windowTitle(), "Message");
  EXPECT_EQ(red().Width(), 9840);
  EXPECT_EQ(red().Height(), 5475);
  EXPECT_EQ(ui::backColor(&red()), ui::vbRed);
  EXPECT_EQ(ui::foreColor(red().Label1), 0xC0FFFFu);
  EXPECT_EQ(red().Label1->font().family(), "Arial");
  EXPECT_DOUBLE_EQ(ui::fontSize(red().Label1), 14.25);
  EXPECT_TRUE(red().Label1->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(red().cmdOK->text(), "OK");
  EXPECT_FALSE(red().windowFlags().testFlag(Qt::WindowCloseButtonHint));
  // Centred on the desktop.
  const ui::TwRect desk = station->parentForm().screenTw();
  EXPECT_NEAR(red().Left(), desk.left + (desk.width - 9840) / 2, 15);
  EXPECT_NEAR(red().Top(), desk.top + (desk.height - 5475) / 2, 15);
  test::screenshot(&red(), "tsst_red_message.png");

  notices().ShowToast("Incorrect Password");
  EXPECT_EQ(toast().Width(), 6855);
  EXPECT_EQ(toast().Height(), 1650);
  EXPECT_EQ(ui::backColor(&toast()), ui::vbBlack);
  EXPECT_EQ(ui::foreColor(toast().Label1), 0xC0FFFFu);
  toast().grab().save("/tmp/tsst_toast.png");
}

}  // namespace
}  // namespace tsst
