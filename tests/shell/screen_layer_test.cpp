// The screen layer: twips placement, controls by name and index, colours as stored, and the
// screens that take the finger's presses over a modal dialog and the other windows.
#include <QApplication>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>

#include "platform/msgbox/msgbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_manager.h"
#include "tests/support/station_test.h"
#include "tests/support/ui_test.h"

namespace tsst::ui {
namespace {

// An OK on the screen whose press is counted and, unless told otherwise, hides the screen.
QPushButton* countedOk(Screen& s, const TwRect& place, int& pressed, bool hides = true) {
  QPushButton* ok = addButton(&s, "cmdOK", "OK", place);
  QObject::connect(ok, &QPushButton::clicked, [&s, &pressed, hides] {
    ++pressed;
    if (hides) s.Hide();
  });
  return ok;
}

// Shown where it stands, once the window system has placed what was shown (at once here,
// within moments on a real one).
bool seen(QWidget* w) {
  return QTest::qWaitFor([w] {
    return QApplication::widgetAt(w->mapToGlobal(w->rect().center())) == w;
  }, test::UnderWindowManager() ? test::kWindowManagerMs : 1000);
}

// The frame shown at 800 by 600 pixels, once the window system shows it.
bool shownOnTheScreen(MdiFrame& frame) {
  frame.setGeometry(0, 0, 800, 600);
  frame.show();
  return test::ShownAgain({&frame});
}

TEST(ScreenLayer, GeometryColoursAndNamedControls) {
  MdiFrame frame;
  Screen screen(frame, "frmSample", {1, 1, 11910, 7770});
  EXPECT_EQ(screen.parentWidget(), frame.client());
  EXPECT_EQ(frame.findScreen("frmSample"), &screen);  // reached by name
  EXPECT_FALSE(screen.isLoaded());
  EXPECT_FALSE(screen.Visible());

  // Twips given are twips read back; the widget sits on the nearest pixels (15 a pixel).
  setTwipsPerPixel(15);
  screen.Move(1, 1, 11825, 7610);
  EXPECT_DOUBLE_EQ(screen.Width(), 11825);
  EXPECT_EQ(screen.width(), 788);
  EXPECT_EQ(twipsToPx(1440), 96);

  // Control arrays keep their indexes in the name.
  for (int i = 0; i < 10; ++i)
    addButton(&screen, arrayName("cmdNumber", i), QString::number(i), {i * 600.0, 0, 600, 600});
  EXPECT_EQ(screen.control<QPushButton>("cmdNumber", 7)->text(), "7");
  EXPECT_EQ(controlArray(&screen, "cmdNumber").size(), 10u);

  // Colours are &H00BBGGRR&: red in the low byte.
  QLabel* lamp = addLabel(&screen, "lblLamp", "On Target", {0, 700, 2000, 400});
  setBackColor(lamp, 0x0000FF);
  EXPECT_EQ(vbColor(backColor(lamp)), QColor(255, 0, 0));
  setBackColor(lamp, vbGreen);
  EXPECT_EQ(backColor(lamp), 0x00FF00u);

  // Hiding a screen that is not loaded loads it without showing it.
  screen.Hide();
  EXPECT_TRUE(screen.isLoaded());
  EXPECT_FALSE(screen.Visible());
  setTwipsPerPixel(0);
}

TEST(ScreenLayer, TopMostDialogIsAWindowOfItsOwnCentredOnTheDesktop) {
  MdiFrame frame;
  Screen dialog(frame, "frmDialog", {0, 0, 6000, 3000}, Screen::Kind::TopMost);
  EXPECT_TRUE(dialog.isWindow());
  EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  dialog.Show();
  dialog.centreOnDesktop();
  const TwRect desk = frame.screenTw();
  EXPECT_DOUBLE_EQ(dialog.Left(), (desk.width - 6000) / 2);
  setTopMost(&dialog, false);
  EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(dialog.isVisible());
  // Its close box hides it and keeps it.
  dialog.close();
  EXPECT_FALSE(dialog.Visible());
  EXPECT_EQ(frame.findScreen("frmDialog"), &dialog);
}

// A window on show kept on top or let go among the others stays shown as it is: never hidden and
// shown again, which makes the window system's window anew (a window manager still mapping the
// new one as the program hides it right after leaves a dead image of it on the screen). The
// flags follow, and a hidden window takes them at its next showing.
TEST(ScreenLayer, AWindowOnShowKeptOnTopOrLetGoStaysShownAsItIs) {
  MdiFrame frame;
  Screen dialog(frame, "frmDialog", {0, 0, 6000, 3000}, Screen::Kind::TopMost);
  dialog.Show();
  test::Showings showings(&dialog);
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "kept on top" : "let go");
    setTopMost(&dialog, on);
    EXPECT_EQ(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
    EXPECT_EQ(dialog.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), on);
    EXPECT_TRUE(dialog.Visible());
    EXPECT_EQ(showings.shown, 0);
    EXPECT_EQ(showings.hidden, 0);
  }
  dialog.Hide();
  setTopMost(&dialog, false);
  EXPECT_FALSE(dialog.Visible());
  dialog.Show();
  EXPECT_FALSE(dialog.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(showings.shown, 1);
  EXPECT_EQ(showings.hidden, 1);
}

TEST(ScreenLayer, TopLevelScreenIsAPlainWindowAboveTheFrame) {
  MdiFrame frame;
  Screen menu(frame, "frmMenu", {0, 0, 6000, 3000}, Screen::Kind::TopLevel);
  EXPECT_TRUE(menu.isWindow());
  EXPECT_EQ(menu.parentWidget(), &frame);  // above the frame, not inside its client area
  EXPECT_FALSE(menu.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(menu.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_EQ(frame.findScreen("frmMenu"), &menu);
  menu.Show();
  menu.centreOnDesktop();
  const TwRect desk = frame.screenTw();
  EXPECT_DOUBLE_EQ(menu.Top(), (desk.height - 3000) / 2);
  menu.close();
  EXPECT_FALSE(menu.Visible());
}

// A window shown after a modal dialog takes presses only when it is modal too. A top-most screen
// shown while the dialog stands, or up already when the dialog came and shown again, takes the
// finger's press over it, and is no longer modal once it hides. A child screen put in front of
// every window (the dialog, a top-level window over the frame) takes the presses where it stands
// in the frame, and once it hides it is back among the screens and the dialog takes the presses
// again, holding what it held.
TEST(ScreenLayer, ScreensTakeThePressesOverAModalDialogAndTheOtherWindows) {
  MdiFrame frame;
  frame.setGeometry(0, 0, 800, 600);
  frame.show();
  Screen front(frame, "frmFront", {1, 1, 11000, 8000});
  QPushButton* ok = addButton(&front, "cmdOK", "OK", {3000, 3000, 1500, 600});
  Screen menu(frame, "frmMenu", {0, 0, 9000, 6750}, Screen::Kind::TopLevel);
  Screen box(frame, "frmBox", {0, 0, 3000, 1500}, Screen::Kind::TopMost);
  QPushButton* boxOk = addButton(&box, "cmdOK", "OK", {900, 600, 1200, 600});
  int pressed = 0, boxPressed = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
  QObject::connect(boxOk, &QPushButton::clicked, [&] {
    ++boxPressed;
    box.Hide();
  });
  front.Show();
  menu.Show();
  menu.Move(750, 750, 9000, 6750);
  // Up before the dialog, beside it.
  box.Show();
  box.Move(1500, 1500, 3000, 1500);

  QDialog dialog(&frame);
  dialog.setModal(true);
  dialog.setGeometry(520, 380, 260, 200);
  auto* name = new QLineEdit(&dialog);
  auto* open = new QPushButton("Open", &dialog);
  open->setGeometry(20, 120, 100, 40);
  QObject::connect(open, &QPushButton::clicked, &dialog, &QDialog::accept);
  QTimer::singleShot(0, [&] {
    name->setText("w1.csv");
    box.Show();
    test::pressAt(boxOk);
    EXPECT_EQ(boxPressed, 1);
    EXPECT_EQ(box.windowModality(), Qt::NonModal);
    box.Show();
    test::pressAt(boxOk);
    EXPECT_EQ(boxPressed, 2);

    const QRect place = front.QWidget::geometry();
    front.StandInFront();
    EXPECT_TRUE(front.StandsInFront());
    EXPECT_EQ(front.QWidget::geometry(), place);
    EXPECT_EQ(QApplication::widgetAt(ok->mapToGlobal(ok->rect().center())), ok);
    test::pressAt(ok);
    EXPECT_EQ(pressed, 1);
    front.Hide();
    EXPECT_FALSE(front.StandsInFront());
    EXPECT_EQ(front.parentWidget(), frame.client());
    EXPECT_EQ(front.QWidget::geometry(), place);
    test::pressAt(open);
    if (dialog.isVisible()) dialog.reject();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(name->text(), "w1.csv");
  EXPECT_EQ(frame.findScreen("frmFront"), &front);
}

// An alarm screen brought to the front while another screen stands in front of every window
// comes in front of it at once and takes the presses there, and stays in front when that screen
// is brought to the front again; once the alarm hides it is back among the screens and the
// screen standing in front takes the presses again. An alarm shown before a screen stands in
// front is taken along in front of it, and put back among the screens, in front of them, as that
// screen goes.
TEST(ScreenLayer, AnAlarmComesInFrontOfAScreenStandingInFront) {
  MdiFrame frame;
  frame.setGeometry(0, 0, 800, 600);
  frame.show();
  const auto seen = [](QWidget* w) {
    return QApplication::widgetAt(w->mapToGlobal(w->rect().center())) == w;
  };
  Screen work(frame, "frmWork", {1, 1, 11000, 8000});
  QPushButton* workOk = addButton(&work, "cmdOK", "OK", {3000, 3000, 1500, 600});
  Screen front(frame, "frmFront", {1, 1, 11000, 8000});
  QPushButton* frontOk = addButton(&front, "cmdOK", "OK", {3000, 3000, 1500, 600});
  Screen alarm(frame, "frmAlarm", {1, 1, 11000, 8000});
  alarm.setAlarm(true);
  QPushButton* alarmOk = addButton(&alarm, "cmdOK", "OK", {3000, 3000, 1500, 600});
  int frontPressed = 0;
  QObject::connect(frontOk, &QPushButton::clicked, [&] { ++frontPressed; });
  QObject::connect(alarmOk, &QPushButton::clicked, [&] { alarm.Hide(); });
  work.Display();
  front.Show();
  front.StandInFront();
  ASSERT_TRUE(seen(frontOk));

  alarm.Display();
  EXPECT_TRUE(seen(alarmOk));
  front.ZOrder();
  EXPECT_TRUE(seen(alarmOk));
  test::pressAt(alarmOk);
  EXPECT_FALSE(alarm.Visible());
  EXPECT_EQ(alarm.parentWidget(), frame.client());
  EXPECT_TRUE(front.StandsInFront());
  ASSERT_TRUE(seen(frontOk));
  test::pressAt(frontOk);
  EXPECT_EQ(frontPressed, 1);

  front.ReturnAmongScreens();
  alarm.Display();
  front.StandInFront();
  EXPECT_TRUE(seen(alarmOk));
  front.Hide();
  EXPECT_EQ(alarm.parentWidget(), frame.client());
  EXPECT_TRUE(alarm.Visible());
  EXPECT_TRUE(seen(alarmOk));
  test::pressAt(alarmOk);
  EXPECT_FALSE(alarm.Visible());
  EXPECT_TRUE(seen(workOk));
}

// A screen standing over all (the E-stop) is in front of every window that tells of something, the
// box in front of everything, an alarm and a screen standing in front, whether they came before
// it or while it shows, and a press where one of them stands reaches nobody; a question asked
// after it stands in front of it and takes its answer. A dialog shown by its own loop asked after
// it is answered where it stands, after what came after it; then the screen is in front again.
// Once it goes, each window standing behind it is in front in its turn and takes its press.
TEST(ScreenLayer, AScreenStandingOverAllHidesNothingOfItselfButWhatIsAskedAboutIt) {
  MdiFrame frame;
  frame.setGeometry(0, 0, 800, 600);
  frame.show();
  const auto unseen = [](QWidget* w) {
    return QTest::qWaitFor([w] {
      return QApplication::widgetAt(w->mapToGlobal(w->rect().center())) != w;
    }, 1000);
  };
  const auto settle = [] { QTest::qWait(20); };
  int pressed = 0;
  const auto okOf = [&](Screen& s, const TwRect& place, bool hides = true) {
    return countedOk(s, place, pressed, hides);
  };
  Screen work(frame, "frmWork", {1, 1, 11000, 8000});
  QPushButton* workOk = okOf(work, {3000, 3000, 1500, 600}, false);
  Screen box(frame, "frmBox", {0, 0, 3000, 1500}, Screen::Kind::TopMost);
  box.setInFrontOfEverything(true);
  QPushButton* boxOk = okOf(box, {900, 600, 1200, 600});
  Screen front(frame, "frmFront", {1, 1, 11000, 8000});
  QPushButton* frontOk = okOf(front, {6000, 3000, 1500, 600});
  Screen alarm(frame, "frmAlarm", {1, 1, 11000, 8000});
  alarm.setAlarm(true);
  QPushButton* alarmOk = okOf(alarm, {3000, 5000, 1500, 600});
  Screen question(frame, "frmQuestion", {0, 0, 3000, 1500}, Screen::Kind::TopMost);
  question.setWindowModality(Qt::ApplicationModal);
  QPushButton* questionOk = okOf(question, {900, 600, 1200, 600});
  Screen stop(frame, "frmStop", {1, 1, 11000, 8000});
  stop.setAlarm(true);
  stop.setOverAll(true);
  QLabel* stopText = addLabel(&stop, "Label1", "STOP", {0, 300, 6000, 900});
  const auto showBox = [&] {
    box.Show();
    box.Move(1500, 1500, 3000, 1500);
    box.ZOrder();
  };
  work.Display();
  showBox();
  ASSERT_TRUE(seen(boxOk));

  stop.Display();
  settle();
  EXPECT_TRUE(seen(stopText));
  EXPECT_TRUE(unseen(boxOk));
  question.Show();
  question.Move(7500, 6000, 3000, 1500);
  settle();
  EXPECT_TRUE(seen(questionOk));
  // What tells comes behind it while it shows.
  front.Show();
  front.StandInFront();
  alarm.Display();
  box.Hide();
  showBox();
  settle();
  EXPECT_TRUE(seen(stopText));
  EXPECT_TRUE(seen(questionOk));
  for (QPushButton* behind : {workOk, boxOk, frontOk, alarmOk}) {
    EXPECT_TRUE(unseen(behind)) << behind->window()->objectName().toStdString();
    test::pressAt(behind);
  }
  EXPECT_EQ(pressed, 0);

  // A dialog asked about it with its own loop, then the box: the box first, then the dialog.
  QDialog dialog(&frame);
  dialog.setModal(true);
  dialog.setGeometry(520, 100, 200, 120);
  auto* dialogOk = new QPushButton("OK", &dialog);
  dialogOk->setGeometry(20, 20, 100, 40);
  QObject::connect(dialogOk, &QPushButton::clicked, &dialog, &QDialog::accept);
  // Kept on top over the windows kept on top, as the station's message boxes are.
  KeepOverModalOnTop(dialog);
  QTimer::singleShot(0, [&] {
    box.Hide();
    showBox();
    settle();
    EXPECT_TRUE(seen(boxOk));
    test::pressAt(boxOk);
    EXPECT_FALSE(box.Visible());
    EXPECT_TRUE(seen(dialogOk));
    test::pressAt(dialogOk);
    if (dialog.isVisible()) dialog.reject();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  showBox();
  settle();
  EXPECT_TRUE(seen(stopText));
  EXPECT_TRUE(unseen(boxOk));
  test::pressAt(questionOk);
  EXPECT_FALSE(question.Visible());
  settle();
  EXPECT_TRUE(seen(stopText));

  stop.Hide();
  pressed = 0;
  for (QPushButton* turn : {boxOk, alarmOk, frontOk}) {
    settle();
    EXPECT_TRUE(seen(turn)) << turn->window()->objectName().toStdString();
    test::pressAt(turn);
  }
  EXPECT_EQ(pressed, 3);
  EXPECT_TRUE(seen(workOk));
}

// A window manager's close (its close box, its close key, a taskbar's close) of a window whose
// design gives it no close box is refused: the window stays as it was, in front, and nothing is
// answered: the window of a screen standing over all (the E-stop), of an alarm standing with a
// screen in front, of that screen, the box in front of everything, a question of Yes or No. A
// window with a close box does what its design says: a top-most screen with one hides, a box whose
// only answer is OK is answered OK. The frame's close box while the stop holds the input asks the
// frame's close, whose dialog is usable in front of it; behind a question asked about the stop it
// waits, as behind any question.
TEST(ScreenLayer, AWindowManagersCloseOfAWindowWithNoCloseBoxIsRefused) {
  struct Frame : MdiFrame {
    std::vector<int> closes;
    std::function<void()> closeBox;
    void QueryUnload(bool& cancel, int mode) override {
      closes.push_back(mode);
      cancel = true;
      if (mode == vbFormControlMenu && closeBox) closeBox();
    }
  } frame;
  frame.setGeometry(0, 0, 800, 600);
  frame.show();
  int pressed = 0;
  const auto okOf = [&](Screen& s, const TwRect& place) { return countedOk(s, place, pressed); };
  Screen work(frame, "frmWork", {1, 1, 11000, 8000});
  Screen front(frame, "frmFront", {1, 1, 11000, 8000});
  QPushButton* frontOk = okOf(front, {6000, 3000, 1500, 600});
  Screen alarm(frame, "frmAlarm", {1, 1, 11000, 8000});
  alarm.setAlarm(true);
  QPushButton* alarmOk = okOf(alarm, {3000, 5000, 1500, 600});
  Screen box(frame, "frmBox", {1500, 1500, 3000, 1500}, Screen::Kind::TopMost);
  box.setInFrontOfEverything(true);
  QPushButton* boxOk = okOf(box, {900, 600, 1200, 600});
  Screen keypad(frame, "frmKeypad", {7500, 1500, 3000, 1500}, Screen::Kind::TopMost);
  keypad.setWindowFlag(Qt::WindowCloseButtonHint);
  Screen stop(frame, "frmStop", {1, 1, 11000, 8000});
  stop.setAlarm(true);
  stop.setOverAll(true);
  QLabel* stopText = addLabel(&stop, "Label1", "STOP", {0, 300, 6000, 900});
  // As the station's exit dialog: a dialog of the frame's, without a control box.
  Screen exit(frame, "frmExit", {0, 0, 3000, 1500}, Screen::Kind::TopMost);
  exit.setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                      Qt::CustomizeWindowHint);
  exit.setUsableOverAll(true);
  QPushButton* exitNo = okOf(exit, {900, 600, 1200, 600});
  frame.closeBox = [&] {
    exit.Show();
    exit.Move(7500, 6000, 3000, 1500);
    exit.ZOrder();
  };
  Screen question(frame, "frmQuestion", {7500, 6000, 3000, 1500}, Screen::Kind::TopMost);
  question.setWindowModality(Qt::ApplicationModal);
  QPushButton* questionOk = okOf(question, {900, 600, 1200, 600});

  // Message boxes, each asked with its own loop and closed from outside where it stands.
  const auto closedFromOutside = [&](MsgButtons buttons, bool stays) {
    bool came = false;
    QTimer::singleShot(0, [&] {
      auto* asked = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(asked, nullptr);
      came = true;
      test::closeFromOutside(asked);
      EXPECT_EQ(asked->isVisible(), stays);
      if (asked->isVisible()) test::pressAt(asked->button(QMessageBox::Yes));
    });
    const MsgResult answer = MsgBox("Save File before Exiting?", buttons);
    EXPECT_TRUE(came);
    return answer;
  };
  EXPECT_EQ(closedFromOutside(MsgButtons::YesNo, true), MsgResult::Yes);
  EXPECT_EQ(closedFromOutside(MsgButtons::OK, false), MsgResult::OK);

  // Its design gives the keypad a close box.
  keypad.Show();
  test::closeFromOutside(&keypad);
  EXPECT_FALSE(keypad.Visible());

  work.Display();
  box.Show();
  box.ZOrder();
  front.Show();
  front.StandInFront();
  alarm.Display();
  ASSERT_TRUE(seen(alarmOk));
  ASSERT_EQ(alarm.window(), front.window());
  for (QWidget* window : {alarm.window(), static_cast<QWidget*>(&box)}) {
    test::closeFromOutside(window);
    EXPECT_TRUE(window->isVisible()) << window->objectName().toStdString();
  }
  EXPECT_TRUE(alarm.Visible());
  EXPECT_TRUE(front.StandsInFront());
  EXPECT_TRUE(seen(alarmOk));
  EXPECT_TRUE(box.Visible());
  EXPECT_TRUE(seen(boxOk));
  EXPECT_TRUE(frame.closes.empty());

  stop.Display();
  ASSERT_TRUE(seen(stopText));
  test::closeFromOutside(stop.window());
  EXPECT_TRUE(stop.Visible());
  EXPECT_TRUE(seen(stopText));
  EXPECT_EQ(pressed, 0);
  // The frame's close box: its dialog in front of the stop, taking the finger's press.
  test::closeFromOutside(&frame);
  EXPECT_EQ(frame.closes, std::vector<int>{vbFormControlMenu});
  ASSERT_TRUE(exit.Visible());
  EXPECT_TRUE(seen(exitNo));
  test::closeFromOutside(&exit);
  EXPECT_TRUE(exit.Visible());
  test::pressAt(exitNo);
  EXPECT_FALSE(exit.Visible());
  EXPECT_TRUE(seen(stopText));
  // Behind a question asked about the stop, the frame waits for its answer.
  question.Show();
  ASSERT_TRUE(seen(questionOk));
  test::closeFromOutside(&frame);
  EXPECT_EQ(frame.closes.size(), 1u);
  EXPECT_FALSE(exit.Visible());
  test::pressAt(questionOk);
  EXPECT_TRUE(seen(stopText));

  stop.Hide();
  for (QPushButton* turn : {boxOk, alarmOk, frontOk}) {
    EXPECT_TRUE(seen(turn)) << turn->window()->objectName().toStdString();
    test::pressAt(turn);
  }
  EXPECT_EQ(pressed, 5);
}

// A window manager's minimise (a task list's button, a title bar's, the desktop shown) never leaves
// a window that must be answered hidden while the frame is on show: the stop standing over all
// and the question asked about it, each minimised from outside, once or fifty times in a second,
// are shown again, the question in front; gone down with the whole desktop or with the frame,
// they come back in front of it as the frame is brought back. A question of Yes or No comes back
// too. Each is answered by a press. Under a window manager, neither question shows a title
// button its design lacks, while a keypad keeps its close box.
TEST(ScreenLayer, AWindowManagersMinimiseLeavesNothingThatMustBeAnsweredHidden) {
  MdiFrame frame;
  ASSERT_TRUE(shownOnTheScreen(frame));
  int pressed = 0;
  Screen work(frame, "frmWork", {1, 1, 11000, 8000});
  work.Display();
  Screen stop(frame, "frmStop", {1, 1, 11000, 8000});
  stop.setAlarm(true);
  stop.setOverAll(true);
  QLabel* stopText = addLabel(&stop, "Label1", "STOP", {0, 300, 6000, 900});
  Screen question(frame, "frmQuestion", {3000, 3000, 4500, 2000}, Screen::Kind::TopMost);
  question.setWindowModality(Qt::ApplicationModal);
  question.setWindowTitle("Cancel Run");
  QPushButton* questionOk = countedOk(question, {900, 600, 1200, 600}, pressed);
  Screen keypad(frame, "frmKeypad", {7500, 1500, 3000, 1500}, Screen::Kind::TopMost);
  keypad.setWindowFlag(Qt::WindowCloseButtonHint);
  stop.Display();
  ASSERT_TRUE(seen(stopText));
  question.Display();
  ASSERT_TRUE(seen(questionOk));

  for (const test::WayDownAndBack& way : test::WaysDownAndBack(stop.window(), &question, &frame)) {
    SCOPED_TRACE(way.name);
    way.take();
    EXPECT_TRUE(test::ShownAgain({&frame, stop.window(), &question}));
    EXPECT_TRUE(seen(questionOk));
    EXPECT_TRUE(seen(stopText));
  }
  EXPECT_EQ(test::TitleButtons(&question), std::vector<std::string>{});
  test::pressAt(questionOk);
  EXPECT_EQ(pressed, 1);
  EXPECT_FALSE(question.Visible());
  EXPECT_TRUE(seen(stopText));

  // A question of Yes or No, asked with its own loop, minimised where it stands.
  bool came = false;
  QTimer::singleShot(0, [&] {
    auto* asked = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(asked, nullptr);
    came = true;
    test::minimiseFromOutside(asked);
    EXPECT_TRUE(test::ShownAgain({&frame, asked}));
    EXPECT_TRUE(seen(asked->button(QMessageBox::Yes)));
    EXPECT_EQ(test::TitleButtons(asked), std::vector<std::string>{});
    test::pressAt(asked->button(QMessageBox::Yes));
  });
  EXPECT_EQ(MsgBox("Save File before Exiting?", MsgButtons::YesNo), MsgResult::Yes);
  EXPECT_TRUE(came);
  EXPECT_TRUE(seen(stopText));

  keypad.Show();
  if (test::UnderWindowManager()) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !test::TitleButtons(&keypad).empty(); },
                                test::kWindowManagerMs));
    const std::vector<std::string> buttons = test::TitleButtons(&keypad);
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "close"), buttons.end());
  }
}

// A question asked over a dialog of the frame's (a file name's replace question over the save
// dialog), minimised from outside, takes nothing of the station down: under every window
// manager, Openbox too, which minimises a window with the windows it belongs to, the frame stays
// up, and the question and the dialog are shown again, the question in front, each answered by a
// press. Minimised fifty times in a second, the same.
TEST(ScreenLayer, AWindowManagersMinimiseOfAQuestionOverADialogTakesNothingOfTheStationDown) {
  MdiFrame frame;
  ASSERT_TRUE(shownOnTheScreen(frame));
  QDialog save(&frame);
  save.setObjectName("SaveDialog");
  save.setWindowTitle("Save As");
  save.setGeometry(100, 100, 400, 300);
  bool asked = false;
  // The dialog's Save asks whether to replace the file, as the save dialog does.
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(question, nullptr);
      asked = true;
      ASSERT_TRUE(seen(question->button(QMessageBox::Yes)));
      for (int times : {1, 50}) {
        SCOPED_TRACE(times);
        if (times == 1)
          test::minimiseFromOutside(question);
        else
          test::minimisedAgainAndAgain(question, times);
        EXPECT_TRUE(test::ShownAgain({&frame, &save, question}));
        EXPECT_TRUE(seen(question->button(QMessageBox::Yes)));
      }
      test::pressAt(question->button(QMessageBox::Yes));
      // Whatever failed above, the question goes, so that the test ends.
      if (question->isVisible()) question->reject();
    });
    EXPECT_EQ(MsgBox("The file exists. Replace it?", MsgButtons::YesNo), MsgResult::Yes);
    save.accept();
  });
  save.exec();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(test::WindowSystemShows(&frame));
}

// A processor's window of its own, with its caption and close box, and a key on it that counts
// its presses.
struct ProcessorWindow {
  explicit ProcessorWindow(MdiFrame& frame)
      : screen(frame, "frmManualParts", {1500, 1500, 6000, 4500}, Screen::Kind::TopLevel) {
    screen.setWindowTitle("Manually Create a Parts File");
    deleteAll = countedOk(screen, {900, 600, 2400, 600}, pressed, false);
  }
  // The frame brought back from outside: the window is shown again with it, and its key takes a
  // press.
  void comesBackWith(MdiFrame& frame) {
    test::bringBackFromOutside(&frame);
    EXPECT_TRUE(test::ShownAgain({&frame, &screen}));
    ASSERT_TRUE(seen(deleteAll));
    const int before = pressed;
    test::pressAt(deleteAll);
    EXPECT_EQ(pressed, before + 1);
  }
  Screen screen;
  int pressed = 0;
  QPushButton* deleteAll = nullptr;
};

// What goes down with the frame comes back with it as it stood: a window of its own with a close
// box (the processor's), a question asked from it, and, the question answered, the window alone,
// each taken down with the desktop shown, come back in front of the frame as it is brought back
// (a window manager that brings back only the frame leaves them down), and a press answers them.
// The window minimised on its own while the frame stays up stays down.
TEST(ScreenLayer, AWindowManagersDesktopShownLeavesNothingDownThatWentDownWithTheFrame) {
  MdiFrame frame;
  ASSERT_TRUE(shownOnTheScreen(frame));
  ProcessorWindow processor(frame);
  Screen& parts = processor.screen;
  parts.Show();
  ASSERT_TRUE(seen(processor.deleteAll));
  bool came = false;
  QTimer::singleShot(0, [&] {
    auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(question, nullptr);
    came = true;
    ASSERT_TRUE(seen(question->button(QMessageBox::No)));
    test::showDesktopFromOutside(&frame);
    test::bringBackFromOutside(&frame);
    EXPECT_TRUE(test::ShownAgain({&frame, &parts, question}));
    EXPECT_TRUE(seen(question->button(QMessageBox::No)));
    test::pressAt(question->button(QMessageBox::No));
  });
  EXPECT_EQ(MsgBox("Delete all parts?", MsgButtons::YesNo), MsgResult::No);
  EXPECT_TRUE(came);

  test::showDesktopFromOutside(&frame);
  processor.comesBackWith(frame);

  if (test::UnderWindowManager()) {
    test::minimiseFromOutside(&parts);
    test::settleWindows();
    EXPECT_FALSE(test::WindowSystemShows(&parts));
    EXPECT_TRUE(test::WindowSystemShows(&frame));
  }
}

// A window manager takes the windows of a desktop shown down one by one, and on a busy machine the
// program may look between two of them: a window of its own seen down a moment before the frame
// went down went down with it, and comes back with it.
TEST(ScreenLayer, AWindowManagersWindowTakenDownAMomentBeforeTheFrameComesBackWithIt) {
  if (!test::UnderWindowManager()) GTEST_SKIP() << "only under a window manager";
  MdiFrame frame;
  ASSERT_TRUE(shownOnTheScreen(frame));
  ProcessorWindow processor(frame);
  Screen& parts = processor.screen;
  parts.Show();
  ASSERT_TRUE(seen(processor.deleteAll));

  // The processor's window down first, seen so by the program's look while the frame stands.
  test::minimiseFromOutside(&parts);
  ASSERT_FALSE(test::WindowSystemShows(&parts)) << test::DescribeWindows({&frame, &parts});
  ASSERT_TRUE(test::WindowSystemShows(&frame)) << test::DescribeWindows({&frame, &parts});
  test::minimiseFromOutside(&frame);
  processor.comesBackWith(frame);
}

// On the virtual display of the start script (its window manager told to frame no window of the
// station: tests/scripts/window_manager_requests_test.sh sets TSST_TEST_VIRTUAL_DISPLAY there),
// no window of the station shows a title bar or a border, whether shown before or after the
// window manager told what it allows them: the frame, the red box and a question of Yes or No.
TEST(ScreenLayer, OnTheVirtualDisplayNoWindowOfTheStationHasATitleBar) {
  if (!std::getenv("TSST_TEST_VIRTUAL_DISPLAY") || !test::UnderWindowManager())
    GTEST_SKIP() << "only on the virtual display's window manager";
  MdiFrame frame;
  ASSERT_TRUE(shownOnTheScreen(frame));
  const auto undecorated = [](QWidget* window) {
    const bool told = QTest::qWaitFor(
        [&] {
          return !ui::X11Property32(window->winId(), "_NET_WM_ALLOWED_ACTIONS").empty() &&
                 ui::X11Property32(window->winId(), "_NET_FRAME_EXTENTS").size() == 4;
        },
        test::kWindowManagerMs);
    test::settleWindows();
    // A while for a title bar the window manager would give it after what it told.
    QTest::qWait(500);
    return told && ui::X11Property32(window->winId(), "_NET_FRAME_EXTENTS") ==
                       std::vector<uint32_t>{0, 0, 0, 0};
  };
  EXPECT_TRUE(undecorated(&frame));
  for (int showing : {1, 2}) {
    SCOPED_TRACE(showing);
    Screen box(frame, "frmMessage", {1500, 1500, 3000, 1500}, Screen::Kind::TopMost);
    box.setWindowTitle("Message");
    box.setInFrontOfEverything(true);
    box.Show();
    ASSERT_TRUE(test::ShownAgain({&box}));
    EXPECT_TRUE(undecorated(&box));
    box.Hide();
  }
  bool came = false;
  QTimer::singleShot(0, [&] {
    auto* asked = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(asked, nullptr);
    came = true;
    EXPECT_TRUE(undecorated(asked));
    asked->reject();
  });
  MsgBox("Save File before Exiting?", MsgButtons::YesNo);
  EXPECT_TRUE(came);
}

// The caption check of the screens' tests finds what an operator would see cut off, and only that.
TEST(ScreenLayer, CaptionsCutOffAreFound) {
  MdiFrame frame;
  Screen screen(frame, "frmSample", {0, 0, 12000, 9000});
  setTwipsPerPixel(15);
  addButton(&screen, "cmdFits", "OK", {0, 0, 1500, 600});
  // A caption too long for its button (broken onto two lines, too many for its height), the same
  // fitted into it, and one too long even at the smallest type.
  addButton(&screen, "cmdUnfitted", "SAVE ALL CHANGES", {1500, 700, 1500, 300});
  fitCaption(addButton(&screen, "cmdFitted", "SAVE ALL CHANGES", {0, 700, 1500, 300}));
  fitCaption(addButton(&screen, "cmdTooLong", "Reservar_Los_Combios_Ahora_Mismo", {0, 1400, 1200, 600}));
  addCheck(&screen, "chkTooLong", "Always ask if a new part is valid", {0, 2100, 1500, 300});
  QLabel* wraps = addLabel(&screen, "lblWraps", "Press OK to start the indexing routine now",
                           {0, 2500, 1500, 1500});
  wraps->setWordWrap(true);
  QLabel* tooShort = addLabel(&screen, "lblTooShort", "Press OK to start the indexing routine now",
                              {0, 4100, 1500, 300});
  tooShort->setWordWrap(true);
  // A label whose frame cuts off its end, and one that reaches out of its frame but whose
  // text stays inside it.
  QGroupBox* box = addFrame(&screen, "fraBox", "", {3000, 0, 3000, 1500});
  addLabel(box, "lblOut", "Left Margin Spaces", {2250, 300, 3000, 300});
  addLabel(box, "lblLong", "Shown", {150, 900, 6000, 300});
  QLabel* hidden = addLabel(&screen, "lblHidden", "Never shown because hidden", {0, 4500, 300, 300});
  hidden->hide();
  EXPECT_EQ(test::ControlNames(test::CaptionsCutOff(&screen)),
            (std::vector<std::string>{"cmdUnfitted", "cmdTooLong", "chkTooLong", "lblTooShort", "lblOut"}));
  setTwipsPerPixel(0);
}

// The bands of rows in which a control shows its caption: the runs of rows holding a pixel of
// the caption's colour, one for each line shown.
int LinesShown(QWidget* w, const QColor& ink) {
  const QImage image = w->grab().toImage();
  int lines = 0;
  bool inLine = false;
  for (int y = 0; y < image.height(); ++y) {
    bool inked = false;
    for (int x = 4; x < image.width() - 4 && !inked; ++x) inked = image.pixelColor(x, y) == ink;
    if (inked && !inLine) ++lines;
    inLine = inked;
  }
  return lines;
}

// A button breaks a caption wider than itself at spaces onto the lines its height holds, as a
// Windows command button does, and shows it at its designed size; only a caption that fits no
// way is drawn smaller. Its caption stays the designed one.
TEST(ScreenLayer, ButtonsBreakCaptionsAtSpacesBeforeTheyShrink) {
  MdiFrame frame;
  Screen screen(frame, "frmSample", {0, 0, 12000, 9000});
  setTwipsPerPixel(15);
  struct Case {
    const char* caption;
    TwRect place;
    double drawn;  // points; 12 is the designed size
    int lines;
  };
  const Case cases[] = {
      {"Switch to Pusher Mode", {0, 0, 1800, 900}, 12, 2},        // two lines at 12 point
      {"Delete Selected Part", {0, 1000, 1500, 1200}, 12, 3},     // three
      {"OK", {0, 2300, 1500, 600}, 12, 1},                        // fits as it is
      {"CREATE\r\nMANUAL PARTS", {0, 3000, 1500, 1200}, 12, 3},  // its own break kept
      {"Switch to Pusher Mode", {0, 4300, 1800, 450}, 0, 1},      // too low for two lines
      {"Calibration", {0, 4800, 900, 900}, 0, 1},                 // one word wider than the button
  };
  std::vector<QPushButton*> buttons;
  for (const Case& c : cases) {
    QPushButton* b = addButton(&screen, "cmd" + QString::number(buttons.size()), c.caption, c.place);
    setFont(b, "Arial", 12, true);
    setBackColor(b, vbYellow);
    fitCaption(b);
    buttons.push_back(b);
  }
  screen.show();
  for (size_t i = 0; i < buttons.size(); ++i) {
    const Case& c = cases[i];
    QPushButton* b = buttons[i];
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(caption(b), c.caption);
    EXPECT_DOUBLE_EQ(designedFontSize(b), 12);
    if (c.drawn > 0)
      EXPECT_DOUBLE_EQ(fontSize(b), c.drawn);
    else
      EXPECT_LT(fontSize(b), 12);
    EXPECT_EQ(LinesShown(b, Qt::black), c.lines) << shownCaption(b).toStdString();
  }
  // Each shows whole, measured as it lays its caption out.
  EXPECT_EQ(test::CaptionsCutOff(&screen), std::vector<std::string>{});
  // A caption set again is laid out again: a short one on one line.
  setCaption(buttons[0], "MAIN");
  fitCaption(buttons[0]);
  EXPECT_EQ(LinesShown(buttons[0], Qt::black), 1);
  EXPECT_DOUBLE_EQ(fontSize(buttons[0]), 12);
  setTwipsPerPixel(0);
}

// A word-wrapping label keeps its designed size where its height holds its caption wrapped.
TEST(ScreenLayer, WrappingLabelsWrapBeforeTheyShrink) {
  MdiFrame frame;
  Screen screen(frame, "frmSample", {0, 0, 12000, 9000});
  setTwipsPerPixel(15);
  QLabel* tall = addLabel(&screen, "lblTall", "Press OK to start the indexing routine now", {0, 0, 1500, 1500});
  QLabel* low = addLabel(&screen, "lblLow", "Press OK to start the indexing routine now", {0, 1600, 1500, 300});
  for (QLabel* l : {tall, low}) {
    setFont(l, "Arial", 12);
    fitCaption(l);
  }
  EXPECT_DOUBLE_EQ(fontSize(tall), 12);
  EXPECT_LT(fontSize(low), 12);
  EXPECT_EQ(test::CaptionsCutOff(&screen), std::vector<std::string>{});
  setTwipsPerPixel(0);
}

// A check box or option button takes a press anywhere on it, as a Windows one does: beside a
// short caption as on its box.
TEST(ScreenLayer, ChecksAndOptionsTakeAPressAnywhereOnThem) {
  MdiFrame frame;
  Screen screen(frame, "frmSample", {0, 0, 12000, 9000});
  setTwipsPerPixel(15);
  QCheckBox* check = addCheck(&screen, "chkMetric", "Metric", {0, 0, 4200, 330});
  QRadioButton* option = addOption(&screen, "optLeft", "Left", {0, 500, 4200, 330});
  addOption(&screen, "optRight", "Right", {0, 1000, 4200, 330})->setChecked(true);
  frame.show();
  screen.show();
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{check, option}) {
    // Well to the right of the caption's end.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 20, b->height() / 2));
    EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
  }
  setTwipsPerPixel(0);
}

// On a dark screen, whatever the option button's own colours, its circle shows whether it is
// chosen: the middle of a chosen one's circle differs from an unchosen one's.
TEST(ScreenLayer, ChosenOptionsShowOnDarkScreens) {
  MdiFrame frame;
  Screen screen(frame, "frmSample", {0, 0, 6000, 3000});
  setBackColor(&screen, vbBlack);
  QRadioButton* chosen = addOption(&screen, "optChosen", "One", {0, 0, 3000, 375});
  QRadioButton* other = addOption(&screen, "optOther", "Two", {0, 500, 3000, 375});
  for (QRadioButton* o : {chosen, other}) {
    setBackColor(o, 0x004000);  // dark green
    setForeColor(o, vbYellow);
  }
  chosen->setChecked(true);
  auto middleOfCircle = [](QRadioButton* o) {
    QStyleOptionButton opt;
    opt.initFrom(o);
    const QRect circle = o->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, o);
    return o->grab().toImage().pixelColor(circle.center());
  };
  EXPECT_NE(middleOfCircle(chosen), middleOfCircle(other));
  EXPECT_NE(middleOfCircle(other), vbColor(0x004000));  // the unchosen circle shows too
}

}  // namespace
}  // namespace tsst::ui
