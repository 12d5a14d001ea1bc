// The alarm screens on a whole station: their sizes on the frame, the flashing, the E-stop and
// lost-air texts, and how they look.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCoreApplication>

#include "platform/ui/controls.h"
#include "shell/frm_exit.h"
#include "shell/parent_form.h"
#include "shell/station.h"
#include "tests/support/station_test.h"
#include "tests/support/ui_test.h"
#include "vadadevoru/reactions/alarm_screens.h"

namespace tsst::test {
namespace {

class AlarmScreensTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
  }
  template <class T>
  T& screen(const char* name) {
    return dynamic_cast<T&>(station->screens().at(name));
  }
  void frameSize(double width, double height) {
    ui::setGeometryTw(&station->parentForm(), {0, 0, width, height});
  }
};

TEST_F(AlarmScreensTest, ScreensSizeThemselvesToTheFrame) {
  frameSize(1024 * 15, 768 * 15);
  auto& stall = screen<frmStall>("frmStall");
  auto& temp = screen<frmTemp>("frmTemp");
  auto& unload = screen<frmUnload>("frmUnload");
  auto& dead = screen<frmMDDead>("frmMDDead");
  for (ui::Screen* s : std::initializer_list<ui::Screen*>{&stall, &temp, &unload, &dead}) {
    s->Display();
    EXPECT_EQ(s->Left(), 1) << s->name().toStdString();
    EXPECT_EQ(s->Top(), 1) << s->name().toStdString();
    EXPECT_EQ(s->Width(), 1024 * 15 - 400) << s->name().toStdString();
    EXPECT_EQ(s->Height(), 768 * 15 - 700) << s->name().toStdString();
  }
  // Centred on the frame's width (the lost-communication label on its own).
  EXPECT_EQ(ui::geometryTw(stall.Command1).left, (1024 * 15 - ui::geometryTw(stall.Command1).width) / 2);
  EXPECT_NEAR(ui::geometryTw(dead.Label1).left, (dead.Width() - ui::geometryTw(dead.Label1).width) / 2, 15);

  // A frame 301 twips wide or less, or 601 high or less, leaves that size as it is.
  for (ui::Screen* s : std::initializer_list<ui::Screen*>{&stall, &temp, &unload}) {
    s->Hide();
    const ui::TwRect before = s->geometry();
    frameSize(300, 600);
    s->Display();
    EXPECT_EQ(s->Width(), before.width) << s->name().toStdString();
    EXPECT_EQ(s->Height(), before.height) << s->name().toStdString();
    frameSize(1024 * 15, 768 * 15);
  }

  // The drive-error and E-stop screens take the frame size the frame keeps.
  station->parentForm().setPlacedSize(12000, 9000);
  auto& error = screen<frmError>("frmError");
  error.Display();
  EXPECT_EQ(error.Width(), 11600);
  EXPECT_EQ(error.Height(), 8300);
  auto& estop = screen<frmEStop>("frmEStop");
  estop.DisplayEStop();
  EXPECT_EQ(estop.Width(), 12000);
  EXPECT_EQ(estop.Height(), 8500);
  EXPECT_EQ(estop.Left(), 1);
  // Without it, the frame's own size.
  station->parentForm().setPlacedSize(0, station->parentForm().PlacedHeight());
  estop.Disappear();
  estop.DisplayEStop();
  EXPECT_EQ(estop.Width(), 1024 * 15);
  EXPECT_EQ(estop.Height(), 768 * 15 - 500);
}

TEST_F(AlarmScreensTest, FlashingTurnsYellowRedAndAnyOtherColourYellow) {
  EXPECT_EQ(NextFlashColour(ui::vbYellow), ui::vbRed);
  EXPECT_EQ(NextFlashColour(ui::vbRed), ui::vbYellow);
  EXPECT_EQ(NextFlashColour(ui::vbGreen), ui::vbYellow);

  auto& dead = screen<frmMDDead>("frmMDDead");
  dead.Display();
  EXPECT_EQ(ui::backColor(dead.Label1), ui::vbYellow);
  clock.advance(500);
  EXPECT_EQ(ui::backColor(dead.Label1), ui::vbRed);
  clock.advance(500);
  EXPECT_EQ(ui::backColor(dead.Label1), ui::vbYellow);
  dead.Disappear();
  EXPECT_FALSE(dead.Visible());
  EXPECT_FALSE(dead.Timer1.enabled());
}

TEST_F(AlarmScreensTest, EStopOutranksLostAir) {
  auto& estop = screen<frmEStop>("frmEStop");
  Notices& notices = station->notices();
  notices.QueueMessage("one");
  notices.QueueMessage("two");
  calls.clear();
  estop.DisplayEStop();
  EXPECT_TRUE(estop.Visible());
  EXPECT_EQ(ui::caption(estop.Label1), "E-Stop");
  EXPECT_EQ(ui::fontSize(estop.Label1), 48);
  EXPECT_TRUE(estop.Timer1.enabled());
  EXPECT_FALSE(estop.Timer2.enabled());
  EXPECT_TRUE(notices.MessageQueue().empty());
  EXPECT_EQ(calls.front(), "SetAutoRunPaused(True)");  // every run stopped

  // Lost air while the E-stop shows: the runs stop again, the E-stop text and flashing stay.
  calls.clear();
  estop.DisplayAir();
  EXPECT_EQ(ui::caption(estop.Label1), "E-Stop");
  EXPECT_TRUE(estop.Timer1.enabled());
  EXPECT_FALSE(estop.Timer2.enabled());
  EXPECT_FALSE(calls.empty());

  // The E-stop flashes and keeps the queue empty; it never goes by itself.
  notices.QueueMessage("three");
  clock.advance(500);
  EXPECT_EQ(ui::backColor(estop.Label1), ui::vbRed);
  EXPECT_TRUE(notices.MessageQueue().empty());
  clock.advance(5000);
  EXPECT_TRUE(estop.Visible());

  estop.Disappear();
  EXPECT_FALSE(estop.Visible());
  EXPECT_FALSE(estop.Timer1.enabled());
  EXPECT_TRUE(notices.MessageQueue().empty());
  estop.Disappear();  // hidden: nothing

  // Hidden by the start-up screen set: the flashing stops at its next tick, and a lost-air
  // alarm meanwhile shows its own text.
  estop.DisplayEStop();
  estop.Hide();
  clock.advance(500);
  EXPECT_FALSE(estop.Timer1.enabled());
  estop.DisplayEStop();
  estop.Hide();
  estop.DisplayAir();
  EXPECT_EQ(ui::caption(estop.Label1), "Lost Air Pressure.\r\nStart the Saw to Continue.");
  EXPECT_FALSE(estop.Timer1.enabled());
  estop.Disappear();

  // Lost air first, then the E-stop: its text replaces the lost-air text and the air poll stops.
  estop.DisplayAir();
  EXPECT_EQ(ui::caption(estop.Label1), "Lost Air Pressure.\r\nStart the Saw to Continue.");
  EXPECT_EQ(ui::fontSize(estop.Label1), 24);
  EXPECT_TRUE(estop.Timer2.enabled());
  estop.DisplayEStop();
  EXPECT_EQ(ui::caption(estop.Label1), "E-Stop");
  EXPECT_FALSE(estop.Timer2.enabled());
  EXPECT_TRUE(estop.Timer1.enabled());
}

// The exit dialog, opened before or while the E-stop is held, stays in front of it and takes the
// operator's press: the program can be left; the main screen brought to the front stays behind.
TEST_F(AlarmScreensTest, TheExitDialogStaysAboveTheEStop) {
  station->parentForm().show();
  auto& estop = screen<frmEStop>("frmEStop");
  auto& exit = screen<frmExit>("frmExit");
  ui::Screen& main = station->screens().at("frmMain");
  const auto at = [](QWidget* w, QPoint p) { return QApplication::widgetAt(w->mapToGlobal(p)); };
  for (bool exitFirst : {true, false}) {
    SCOPED_TRACE(exitFirst ? "the exit dialog, then the E-stop" : "the E-stop, then the exit dialog");
    if (exitFirst) exit.Display();
    estop.DisplayEStop();
    if (!exitFirst) exit.Display();
    main.Show();
    main.ZOrder();
    clock.advance(500);
    EXPECT_TRUE(exit.Visible());
    // The E-stop in front of the main screen, the exit dialog in front of it.
    QWidget* corner = at(&main, QPoint(2, 2));
    EXPECT_TRUE(corner == &estop || estop.isAncestorOf(corner));
    EXPECT_EQ(at(exit.cmdNO, exit.cmdNO->rect().center()), exit.cmdNO);
    pressAt(exit.cmdNO);
    EXPECT_FALSE(exit.Visible());
    EXPECT_TRUE(estop.Visible());
    estop.Disappear();
  }
}

// The drive-error screen names the support telephone the settings hold (Config.ini's
// SupportTelephone), not one built into the program.
TEST_F(AlarmScreensTest, TheErrorScreenShowsTheSupportTelephoneOfTheSettings) {
  auto& error = screen<frmError>("frmError");
  EXPECT_EQ(settings().SupportTelephone(), "[support telephone not set]");
  settings().setSupportTelephone("0800 555 0100");
  error.Display();
  EXPECT_EQ(error.Label8->text(), "Ardent Tooling 0800 555 0100.");
}

TEST_F(AlarmScreensTest, UnloadOKAnswersEnterOnce) {
  auto& unload = screen<frmUnload>("frmUnload");
  unload.Display();
  station->drive().Comm1.close();  // the command is refused, the screen still returns
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(&unload, &enter);
  EXPECT_FALSE(unload.Visible());
  EXPECT_FALSE(unload.Command1->isEnabled());
  // A second Enter while OK is disabled does nothing.
  const int64_t before = clock.nowMs();
  QCoreApplication::sendEvent(&unload, &enter);
  EXPECT_EQ(clock.nowMs(), before);
}

TEST_F(AlarmScreensTest, AlarmScreensLookRightOnA1024By768TouchScreen) {
  frameSize(1024 * 15, 768 * 15);
  auto& frame = station->parentForm();
  frame.setWindowTitle("Standard PC Positioning Software v1.0.00");
  frame.show();
  struct Shot {
    const char* name;
    std::function<void()> show;
  };
  auto& error = screen<frmError>("frmError");
  auto& estop = screen<frmEStop>("frmEStop");
  auto& stall = screen<frmStall>("frmStall");
  const Shot shots[] = {
      {"frmError", [&] {
         error.setText1("Error# 12\r\n");
         error.Display();
       }},
      {"frmStall", [&] {
         station->screens().at("frmWorkOrder").Show();
         stall.Display();
       }},
      {"frmTemp", [&] { station->DisplayScreen("frmTemp"); }},
      {"frmMDDead", [&] { station->DisplayScreen("frmMDDead"); }},
      {"frmEStop", [&] { estop.DisplayEStop(); }},
      {"frmEStop-air", [&] {
         estop.Disappear();
         estop.DisplayAir();
       }},
      {"frmUnload", [&] { station->DisplayScreen("frmUnload"); }},
  };
  for (const auto& s : shots) {
    s.show();
    clock.pumpEvents();
    ui::Screen& shown = station->screens().at(QString(s.name).section('-', 0, 0).toStdString());
    // Every control lies inside its screen.
    for (QWidget* w : shown.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!w->isHidden()) {
        EXPECT_TRUE(shown.rect().contains(w->geometry()))
            << s.name << " " << w->objectName().toStdString();
      }
    screenshot(&frame, std::string("tsst-alarm-") + s.name + ".png");
    shown.Hide();
  }
}

}  // namespace
}  // namespace tsst::test
