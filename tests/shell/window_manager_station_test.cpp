// The station's frame and fixed windows as a window manager frames them (run on a real X display
// by tests/scripts/window_manager_requests_test.sh; elsewhere the same checks hold without one).
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QResizeEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QAbstractNativeEventFilter>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/messages.h"
#include "config/screen_names.h"
#include "platform/registry/registry.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_manager.h"
#include "pusher/frm_cq_auto_run_dialogs.h"
#include "pusher/frm_defecting.h"
#include "pusher/frm_pusher_board_run.h"
#include "shell/frm_exit.h"
#include "shell/frm_main.h"
#include "shell/frm_notices.h"
#include "shell/parent_form.h"
#include "tests/support/loop_stall.h"
#include "tests/support/processor_station.h"
#include "tests/support/station_test.h"
#include "vadadevoru/reactions/alarm_screens.h"
#include "work_orders/frm_new_work_order.h"

namespace tsst::test {
namespace {

class WindowManagerStationTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    build();
    // Real dialogs, as the operator meets them.
    setFileDialogs(nullptr);
  }
  void TearDown() override {
    setFileDialogs(&files);
    StationTest::TearDown();
  }
  void store(const std::string& key, const std::string& value) {
    SaveSetting(services().folders.RegistryAppName(), "Settings", key, value);
  }
  // Waits until the window system shows the frame at the outer bounds given.
  static bool framedAt(QWidget& frame, const QRect& outer) {
    return QTest::qWaitFor([&] { return OuterBounds(&frame) == outer; },
                           UnderWindowManager() ? kWindowManagerMs : 1000);
  }
  // The frame shown and placed as a first start places it: the work area its outer bounds, once
  // the window manager has framed it.
  void frameOnTheWorkArea() {
    ParentForm& frame = station->parentForm();
    frame.show();
    ASSERT_TRUE(ShownAgain({&frame}));
    if (UnderWindowManager()) {
      ASSERT_TRUE(QTest::qWaitFor(
          [&] { return !ui::X11Property32(frame.winId(), "_NET_FRAME_EXTENTS").empty(); },
          kWindowManagerMs));
    }
    frame.LoadWindowPlacement();
    const QRect work = frame.screen()->availableGeometry();
    const bool framed = framedAt(frame, work);
    const QRect shown = OuterBounds(&frame);
    ASSERT_TRUE(framed) << "framed at " << shown.x() << "," << shown.y() << " "
                        << shown.width() << "x" << shown.height() << ", the work area at "
                        << work.x() << "," << work.y() << " " << work.width() << "x"
                        << work.height() << ":" << DescribeWindows({&frame});
    // The frame reads its outer bounds where the window system shows it.
    ASSERT_EQ(ui::pxRect(frame.geometry()), work);
  }
  // Where the window system shows a window's inside on the screen: under a window manager the X
  // server's own place and size, whatever Qt was last told; elsewhere Qt's.
  static std::optional<QRect> shownInside(QWidget* window) {
    if (!UnderWindowManager()) return QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    return ui::ShownFramed(*window);
  }
  // Waits on the window system alone, letting Qt take none of its news.
  static bool waitUntold(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < kWindowManagerMs) QThread::msleep(10);
    return done();
  }
  // The frame shown, placed on the work area as the window manager shows it but before the
  // program has heard so, then moved or sized: back to where or to the size the window manager
  // took it up at (as a busy Openbox or Fluxbox keeps one of them), or elsewhere (as another
  // program may). Neither the waits nor the requests let Qt take its news. Skips where the window
  // manager took it up where or at the size it is placed.
  enum class Then { BackToTakenUpPlace, BackToTakenUpSize, Elsewhere };
  void placedBeforeItsShowingIsHeardThen(Then then, QRect& work, QRect& movedTo) {
    ParentForm& frame = station->parentForm();
    frame.show();
    ASSERT_TRUE(waitUntold([&] {
      return shownInside(&frame) &&
             ui::X11Property32(frame.winId(), "_NET_FRAME_EXTENTS").size() == 4;
    }));
    const QRect takenUp = *shownInside(&frame);
    ASSERT_FALSE(frame.windowHandle()->isExposed()) << "Qt has heard the frame shown already";

    frame.LoadWindowPlacement();
    work = frame.screen()->availableGeometry();
    const QRect inside = work.marginsRemoved(ui::Decorations(frame));
    ASSERT_TRUE(waitUntold([&] { return shownInside(&frame) == inside; }))
        << "the window manager shows the frame at " << text(shownInside(&frame));
    if (then == Then::BackToTakenUpPlace && takenUp.topLeft() == inside.topLeft())
      GTEST_SKIP() << "the window manager took the frame up where it is placed";
    if (then == Then::BackToTakenUpSize && takenUp.size() == inside.size())
      GTEST_SKIP() << "the window manager took the frame up at the size it is placed at";
    // Elsewhere: smaller too, as the frame fits on the screen moved.
    const QRect to = then == Then::BackToTakenUpPlace ? QRect(takenUp.topLeft(), inside.size())
                     : then == Then::BackToTakenUpSize ? QRect(inside.topLeft(), takenUp.size())
                                                        : QRect(60, 40, 880, 600);
    const QString id = QString::number(frame.winId());
    if (to.size() != inside.size()) {
      ASSERT_EQ(QProcess::execute("xdotool", {"windowsize", id, QString::number(to.width()),
                                              QString::number(to.height())}),
                0);
    }
    if (to.topLeft() != inside.topLeft()) {
      ASSERT_EQ(QProcess::execute("xdotool", {"windowmove", id, QString::number(to.x()),
                                              QString::number(to.y())}),
                0);
    }
    ASSERT_TRUE(waitUntold([&] {
      const std::optional<QRect> shown = shownInside(&frame);
      return shown && (shown->size() == inside.size()) == (to.size() == inside.size()) &&
             (shown->topLeft() == inside.topLeft()) == (to.topLeft() == inside.topLeft());
    })) << "the window manager shows the frame at " << text(shownInside(&frame));
    // Openbox gives a size asked from outside its own measure.
    if (shownInside(&frame)->size() != to.size())
      GTEST_SKIP() << "the window manager sized the frame " << text(shownInside(&frame))
                   << ", not " << to.width() << "x" << to.height();
    ASSERT_FALSE(frame.windowHandle()->isExposed()) << "Qt has heard the frame shown already";
    movedTo = OuterBounds(&frame);
  }
  void expectPlacedAgainOnTheWorkArea(Then then) {
    ParentForm& frame = station->parentForm();
    QRect work, movedTo;
    ASSERT_NO_FATAL_FAILURE(placedBeforeItsShowingIsHeardThen(then, work, movedTo));
    if (IsSkipped()) return;
    EXPECT_TRUE(framedAt(frame, work)) << "framed at " << text(OuterBounds(&frame)) << ":"
                                       << DescribeWindows({&frame});
  }
  static std::string text(const std::optional<QRect>& r) {
    if (!r) return "not shown";
    return std::to_string(r->x()) + "," + std::to_string(r->y()) + " " +
           std::to_string(r->width()) + "x" + std::to_string(r->height());
  }
  // The E-stop shown as the station shows it, judged where the window system shows it: standing
  // over all, in a window of its own over the frame's client area (the frame's inside), of that
  // area's place and size; in it, at its top left, the client area's width and the frame's placed
  // height less 500 twips, never beyond the client area.
  void expectEStopOverTheClientArea(frmEStop& eStop) {
    ParentForm& frame = station->parentForm();
    ASSERT_TRUE(ShownAgain({&frame, eStop.window()}));
    ASSERT_NE(eStop.window(), &frame) << "not in a window of its own";
    const auto over = [&] {
      const std::optional<QRect> area = shownInside(&frame);
      return area && shownInside(eStop.window()) == area;
    };
    const bool stands = QTest::qWaitFor(over, UnderWindowManager() ? kWindowManagerMs : 1000);
    const std::optional<QRect> area = shownInside(&frame);
    ASSERT_TRUE(stands) << "its window at " << text(shownInside(eStop.window()))
                        << ", the client area at " << text(area);
    const QRect placed = eStop.QWidget::geometry();
    EXPECT_EQ(placed.topLeft(), QPoint(0, 0));
    EXPECT_EQ(placed.width(), area->width());
    EXPECT_EQ(placed.height(),
              std::min(area->height(), ui::twipsToPx(frame.PlacedHeight() - 500)));
  }
  // The frame on the work area, the E-stop shown over its client area, and the windows settled.
  void eStopOverTheFrameOnTheWorkArea() {
    ASSERT_NO_FATAL_FAILURE(frameOnTheWorkArea());
    auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
    eStop.DisplayEStop();
    ASSERT_NO_FATAL_FAILURE(expectEStopOverTheClientArea(eStop));
    settleWindows();
  }
  static bool allows(QWidget* window, const char* action) {
    const std::vector<uint32_t> allowed =
        ui::X11Property32(window->winId(), "_NET_WM_ALLOWED_ACTIONS");
    return std::find(allowed.begin(), allowed.end(), ui::X11Atom(action)) != allowed.end();
  }
};

// The frame's Left, Top, Width and Height are its outer bounds, title bar and borders included:
// a first start (nothing stored) gives the work area to the frame as the window manager frames
// it, its title bar with its close box on the screen, and a stored placement is read back as the
// same outer bounds it was placed at, which is what the frame stores as it closes.
TEST_F(WindowManagerStationTest, AWindowManagersFrameTakesItsOuterBoundsAndKeepsItsTitleBarOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(frameOnTheWorkArea());
  ParentForm& frame = station->parentForm();
  const QRect work = frame.screen()->availableGeometry();
  EXPECT_DOUBLE_EQ(frame.Left(), ui::pxToTwips(work.x()));
  EXPECT_DOUBLE_EQ(frame.Top(), ui::pxToTwips(work.y()));
  EXPECT_DOUBLE_EQ(frame.Width(), ui::pxToTwips(work.width()));
  EXPECT_DOUBLE_EQ(frame.Height(), ui::pxToTwips(work.height()));
  if (UnderWindowManager()) {
    const std::vector<std::string> buttons = TitleButtons(&frame);
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "close"), buttons.end());
    EXPECT_GE(OuterBounds(&frame).top(), work.top()) << "its title bar above the screen";
  }

  // 100, 100 and 866 by 600 pixels, at 15 twips to the pixel.
  store("MainLeft", "1500");
  store("MainTop", "1500");
  store("MainWidth", "12990");
  store("MainHeight", "9000");
  frame.LoadWindowPlacement();
  EXPECT_TRUE(framedAt(frame, QRect(100, 100, 866, 600)));
  EXPECT_DOUBLE_EQ(frame.Left(), 1500);
  EXPECT_DOUBLE_EQ(frame.Top(), 1500);
  EXPECT_DOUBLE_EQ(frame.Width(), 12990);
  EXPECT_DOUBLE_EQ(frame.Height(), 9000);
}

// A first start places the frame on the work area as the window manager settles it: a panel or
// toolbar that reserves its room after the frame was placed (Fluxbox's, as it starts) takes the
// frame's bottom back above it, and gives the room back as it goes. A frame the operator moved,
// or one placed where it was stored, stays where it is.
TEST_F(WindowManagerStationTest, AWindowManagersWorkAreaSettledLaterIsTheFramesAtAFirstStart) {
  ASSERT_NO_FATAL_FAILURE(frameOnTheWorkArea());
  if (!UnderWindowManager()) GTEST_SKIP() << "no window manager to settle a work area";
  ParentForm& frame = station->parentForm();
  QScreen* screen = frame.screen();
  const QRect whole = screen->availableGeometry();
  const auto followed = [&] { return framedAt(frame, screen->availableGeometry()); };
  {
    BottomPanel panel(40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->availableGeometry() != whole; },
                                kWindowManagerMs))
        << "the window manager took no room for the panel";
    EXPECT_TRUE(followed());
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen->availableGeometry() == whole; },
                              kWindowManagerMs));
  EXPECT_TRUE(followed());

  // Moved by another program (as the operator drags its title bar): it stays where it was put.
  const QString id = QString::number(frame.winId());
  ASSERT_EQ(QProcess::execute("xdotool", {"windowmove", id, "40", "30"}), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return OuterBounds(&frame).topLeft() != whole.topLeft(); },
                              kWindowManagerMs));
  settleWindows();
  const QRect dragged = OuterBounds(&frame);
  {
    BottomPanel panel(40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->availableGeometry() != whole; },
                                kWindowManagerMs));
    settleWindows();
    EXPECT_EQ(OuterBounds(&frame), dragged);
  }
  // The room given back before the next test.
  EXPECT_TRUE(QTest::qWaitFor([&] { return screen->availableGeometry() == whole; },
                              kWindowManagerMs));
}

// The pusher run screen and the defecting screen stand in the frame's client area, 25 twips in
// from each of its sides, every control of theirs inside it: under a window manager the frame's
// outer bounds are larger than that area by its title bar and borders.
TEST_F(WindowManagerStationTest, AWindowManagersFrameHoldsThePusherRunAndDefectingScreensWhole) {
  ASSERT_NO_FATAL_FAILURE(frameOnTheWorkArea());
  ParentForm& frame = station->parentForm();
  QWidget* client = frame.client();
  auto& run = *station->screens().get<frmPusherBoardRun>(screen::frmPusherBoardRun);
  auto& defecting = *station->screens().get<frmDefecting>(screen::frmDefecting);
  const std::vector<std::pair<ui::Screen*, std::function<void()>>> screens = {
      {&run, [&] { run.Display(false, false); }}, {&defecting, [&] { defecting.Display(); }}};
  for (const auto& [screen, display] : screens) {
    SCOPED_TRACE(screen->objectName().toStdString());
    display();
    // In the client area as the window system shows it (the frame's inside), 25 twips in from
    // each side, to the pixel; its controls judged once Qt has laid the client area out so.
    const int margin = ui::twipsToPx(25);
    const auto inside = [&] {
      const std::optional<QRect> shown = shownInside(&frame);
      if (!shown || client->size() != shown->size()) return false;
      const QRect area(QPoint(0, 0), shown->size());
      const QRect placed = screen->QWidget::geometry();
      return area.contains(placed) && std::abs(placed.left() - margin) <= 1 &&
             std::abs(placed.top() - margin) <= 1 &&
             std::abs(area.right() - placed.right() - margin) <= 2 &&
             std::abs(area.bottom() - placed.bottom() - margin) <= 2;
    };
    const bool held = QTest::qWaitFor(inside, UnderWindowManager() ? kWindowManagerMs : 1000);
    const QRect placed = screen->QWidget::geometry();
    EXPECT_TRUE(held) << "at " << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                      << placed.height() << " in the client area shown at "
                      << text(shownInside(&frame)) << ", laid out " << client->width() << "x"
                      << client->height();
    for (const std::string& cut : ControlsCutOff(&frame)) {
      const std::string name = cut.substr(0, cut.find(' '));
      QWidget* control = screen->findChild<QWidget*>(QString::fromStdString(name));
      EXPECT_TRUE(name != screen->objectName().toStdString() && !control) << cut;
    }
    screen->Hide();
  }
}

// The E-stop stands in the frame's client area, at its top left, whole and no wider nor taller:
// under a window manager the frame's outer bounds, which its design sizes it from, are larger
// than that area by the title bar and borders. Its "Cancel Run" question, asked over it, stands
// low on the work area with its title bar and borders, above a panel or toolbar that takes its
// room at the screen's bottom, the E-stop's text seen above it.
TEST_F(WindowManagerStationTest, AWindowManagersFrameHoldsTheEStopAndItsQuestionStandsOnTheWorkArea) {
  QScreen* desktop = QGuiApplication::primaryScreen();
  const QRect whole = desktop->availableGeometry();
  std::optional<BottomPanel> panel;
  panel.emplace(40);
  if (UnderWindowManager()) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop->availableGeometry() != whole; },
                                kWindowManagerMs))
        << "the window manager took no room for the panel";
  }
  ASSERT_NO_FATAL_FAILURE(frameOnTheWorkArea());
  ParentForm& frame = station->parentForm();
  // What the operator sees where the control is, within moments: the control itself.
  const auto seen = [](QWidget* control) {
    return QTest::qWaitFor(
        [&] {
          QWidget* there = QApplication::widgetAt(control->mapToGlobal(control->rect().center()));
          return there && (there == control || control->isAncestorOf(there));
        },
        UnderWindowManager() ? kWindowManagerMs : 1000);
  };
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  // Shown at once after the frame was placed: Qt may still be taking the news of the placement.
  eStop.DisplayEStop();
  ASSERT_NO_FATAL_FAILURE(expectEStopOverTheClientArea(eStop));
  EXPECT_TRUE(seen(eStop.Label1));
  screenshotOfDesktop(&frame, "tsst_estop_in_the_frames_client_area.png");

  auto& question = *station->screens().get<frmCqConfirmCutAfterCancel>(
      screen::frmCqConfirmCutAfterCancel);
  question.Display();
  ASSERT_TRUE(ShownAgain({&frame, eStop.window(), &question}));
  const QRect work = desktop->availableGeometry();
  // Framed where it was placed: its outer bounds' bottom on the work area's.
  const bool low = QTest::qWaitFor(
      [&] { return std::abs(OuterBounds(&question).bottom() - work.bottom()) <= 1; },
      UnderWindowManager() ? kWindowManagerMs : 1000);
  const QRect shown = OuterBounds(&question);
  const QMargins told = ui::Decorations(question);
  EXPECT_TRUE(low) << "framed at " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                   << shown.height() << " on a work area to " << work.bottom() << ", its frame "
                   << told.left() << "," << told.top() << "," << told.right() << ","
                   << told.bottom() << ", its inside at " << question.windowHandle()->geometry().y();
  EXPECT_TRUE(work.contains(shown)) << "beyond the work area";
  EXPECT_TRUE(seen(eStop.Label1));
  EXPECT_TRUE(seen(question.cmdSawDone));
  EXPECT_TRUE(seen(question.cmdSawNotDone));
  screenshotOfDesktop(&frame, "tsst_cancel_question_over_the_estop_on_the_work_area.png");
  question.Hide();
  eStop.Disappear();
  // The room given back before the next test.
  panel.reset();
  EXPECT_TRUE(QTest::qWaitFor([&] { return desktop->availableGeometry() == whole; },
                              UnderWindowManager() ? kWindowManagerMs : 1000));
}

// The E-stop shown in the moments after the frame was moved and resized from outside (the
// operator dragging its corner), before the program, busy meanwhile, has taken the window system's
// news of it: it stands over the client area where the window system shows it, not where Qt last
// held the frame, and of that area's size.
TEST_F(WindowManagerStationTest, AWindowManagersFrameMovedJustBeforeAnEStopHasItOverItsClientArea) {
  ASSERT_NO_FATAL_FAILURE(frameOnTheWorkArea());
  if (!UnderWindowManager()) GTEST_SKIP() << "no window manager to move the frame";
  ParentForm& frame = station->parentForm();
  const QRect before = *shownInside(&frame);
  // Above the frame's least size (the station's smallest placement), which no window manager gives
  // it less of.
  const QSize size(880, 600);
  const QString id = QString::number(frame.winId());
  // Neither request nor the wait for the window system to carry them out lets Qt take its news.
  ASSERT_EQ(QProcess::execute("xdotool", {"windowsize", id, QString::number(size.width()),
                                          QString::number(size.height())}),
            0);
  ASSERT_EQ(QProcess::execute("xdotool", {"windowmove", id, "60", "40"}), 0);
  std::optional<QRect> shown;
  ASSERT_TRUE(waitUntold([&] {
    shown = shownInside(&frame);
    return shown && shown->size() == size && shown->topLeft() != before.topLeft();
  }))
      << "the window manager shows the frame at " << text(shown);
  ASSERT_NE(frame.QWidget::geometry(), *shown) << "Qt has taken the news already";

  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  eStop.DisplayEStop();
  ASSERT_NO_FATAL_FAILURE(expectEStopOverTheClientArea(eStop));
  eStop.Disappear();
}

// The frame moved from outside a moment before the station places it on the work area (a busy
// machine: Qt not yet told where the window manager put it, and holding it where it is to go):
// it goes there all the same.
TEST_F(WindowManagerStationTest, AWindowManagersMoveNotYetHeardLeavesTheFramePlacedOnTheWorkArea) {
  ASSERT_NO_FATAL_FAILURE(frameOnTheWorkArea());
  if (!UnderWindowManager()) GTEST_SKIP() << "no window manager to move the frame";
  ParentForm& frame = station->parentForm();
  const QRect before = *shownInside(&frame);
  const QRect held = frame.QWidget::geometry();
  const QString id = QString::number(frame.winId());
  // Neither the request nor the wait for the window system to carry it out lets Qt take its news.
  ASSERT_EQ(QProcess::execute("xdotool", {"windowmove", id, "60", "40"}), 0);
  std::optional<QRect> shown;
  ASSERT_TRUE(waitUntold([&] {
    shown = shownInside(&frame);
    return shown && shown->topLeft() != before.topLeft();
  }))
      << "the window manager shows the frame at " << text(shown);
  ASSERT_EQ(frame.QWidget::geometry(), held) << "Qt has taken the news already";

  frame.LoadWindowPlacement();
  const QRect work = frame.screen()->availableGeometry();
  EXPECT_TRUE(framedAt(frame, work)) << "framed at " << text(OuterBounds(&frame)) << ":"
                                     << DescribeWindows({&frame});
}

// Put back where or to the size the window manager took it up at: it is placed again as the
// program hears it shown.
TEST_F(WindowManagerStationTest, AWindowManagersFramePlacedBeforeItsShowingIsHeardStandsOnTheWorkArea) {
  if (!UnderWindowManager()) GTEST_SKIP() << "no window manager to take the frame up";
  ASSERT_NO_FATAL_FAILURE(expectPlacedAgainOnTheWorkArea(Then::BackToTakenUpPlace));
}

TEST_F(WindowManagerStationTest, AWindowManagersFramePlacedBeforeItsShowingIsHeardHasTheSizeAsked) {
  if (!UnderWindowManager()) GTEST_SKIP() << "no window manager to take the frame up";
  ASSERT_NO_FATAL_FAILURE(expectPlacedAgainOnTheWorkArea(Then::BackToTakenUpSize));
}

// Moved elsewhere from outside: it stays where it was moved.
TEST_F(WindowManagerStationTest, AWindowManagersFramePlacedBeforeItsShowingIsHeardStaysMovedFromOutside) {
  if (!UnderWindowManager()) GTEST_SKIP() << "no window manager to take the frame up";
  ParentForm& frame = station->parentForm();
  QRect work, movedTo;
  ASSERT_NO_FATAL_FAILURE(placedBeforeItsShowingIsHeardThen(Then::Elsewhere, work, movedTo));
  if (IsSkipped()) return;
  EXPECT_TRUE(framedAt(frame, movedTo)) << "framed at " << text(OuterBounds(&frame)) << ":"
                                        << DescribeWindows({&frame});
  // Long enough for a placement made again to land.
  QTest::qWait(1000);
  EXPECT_EQ(OuterBounds(&frame), movedTo) << DescribeWindows({&frame});
}

// The frame moved by the operator or from outside (wmctrl's -e), a moment or a while before the
// pendant's E-stop, or while it stands: wherever the frame stands, partly off the screen too, the
// E-stop stands exactly over its client area, and follows it as it moves.
TEST_F(WindowManagerStationTest, AWindowManagersFrameMovedBeforeOrWhileTheEStopStandsHasItOverItsClientArea) {
  if (!UnderWindowManager()) GTEST_SKIP() << "no window manager to move the frame";
  ParentForm& frame = station->parentForm();
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  const auto moveFrom = [&](const QRect& inside) {
    moveFromOutside(&frame, inside.topLeft() + QPoint(27, 0));
  };
  const auto drag = [&](const QRect&) { dragByTitleBar(&frame, QPoint(60, 40)); };
  struct Way {
    const char* name;
    std::function<void(const QRect&)> move;
    int beforeMs;  // how long before the E-stop; negative: while it stands
  };
  const std::vector<Way> ways = {
      {"moved from outside 0.3 s before", moveFrom, 300},
      {"moved from outside 3 s before", moveFrom, 3000},
      {"dragged 1 s before", drag, 1000},
      {"moved from outside while it stands", moveFrom, -1},
      {"dragged while it stands", drag, -1},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_NO_FATAL_FAILURE(frameOnTheWorkArea());
    settleWindows();
    const QRect inside = *shownInside(&frame);
    if (way.beforeMs >= 0) {
      way.move(inside);
      QTest::qWait(way.beforeMs);
      ASSERT_NE(shownInside(&frame), inside) << "the frame was not moved";
      eStop.DisplayEStop();
      ASSERT_NO_FATAL_FAILURE(expectEStopOverTheClientArea(eStop));
    } else {
      eStop.DisplayEStop();
      ASSERT_NO_FATAL_FAILURE(expectEStopOverTheClientArea(eStop));
      way.move(inside);
      ASSERT_NE(shownInside(&frame), inside) << "the frame was not moved";
      ASSERT_NO_FATAL_FAILURE(expectEStopOverTheClientArea(eStop));
    }
    if (&way == &ways.back())
      screenshotOfDesktop(&frame, "tsst_estop_over_the_frame_dragged_while_it_stands.png");
    eStop.Disappear();
    settleWindows();
  }
}

// A window the design gives a fixed border (the help card) is neither resized nor maximised by a
// window manager, and the station's file dialog offers no maximise; a maximise asked from outside
// all the same is taken back. A minimise of either, which needs no answer, may stay where a window
// manager always offers it.
TEST_F(WindowManagerStationTest, AWindowManagersMaximiseIsOfferedNeitherToTheHelpNorToAFileDialog) {
  station->parentForm().show();
  auto& help = *station->screens().get<frmHelp>(screen::frmHelp);
  help.Display();
  ASSERT_TRUE(ShownAgain({&help}));
  const QSize designed = help.size();
  EXPECT_EQ(help.minimumSize(), designed);
  EXPECT_EQ(help.maximumSize(), designed);
  const auto noMaximise = [&](QWidget* window) {
    const std::vector<std::string> buttons = TitleButtons(window);
    EXPECT_EQ(std::find(buttons.begin(), buttons.end(), "maximise"), buttons.end())
        << window->objectName().toStdString();
    if (UnderWindowManager()) {
      EXPECT_FALSE(allows(window, "_NET_WM_ACTION_MAXIMIZE_VERT"))
          << window->objectName().toStdString();
    }
  };
  noMaximise(&help);
  if (UnderWindowManager()) {
    EXPECT_FALSE(allows(&help, "_NET_WM_ACTION_RESIZE"));
  }
  // Maximised from outside all the same (a window manager that maximises whatever it is asked
  // to, Fluxbox): it takes its size back.
  maximiseFromOutside(&help);
  EXPECT_TRUE(KeepsItsSize(&help, designed));
  help.Form_Click();

  bool came = false;
  AtTheFileDialog([&](QWidget* dialog) {
    came = true;
    EXPECT_TRUE(ShownAgain({dialog}));
    noMaximise(dialog);
    const QSize size = dialog->size();
    maximiseFromOutside(dialog);
    EXPECT_TRUE(KeepsItsSize(dialog, size));
    dialog->close();
  });
  OpenFileDialog({"Work Orders|*.csv", "Open", "C:\\"});
  EXPECT_TRUE(came);
}

// A size asked from outside (a pager's or a script's request, wmctrl's -e), which a window
// manager may carry out whatever the window's size hints say (Fluxbox does), is taken back by the
// help card and by the station's file dialog: neither is left larger than it was designed, its
// controls laid out beyond the screen. Asked a size alone, larger than the screen has room for
// where it stands (Openbox then moves the window to keep it on the screen), it takes back its
// place too, its window manager's frame with it.
TEST_F(WindowManagerStationTest, AWindowManagersResizeAskedFromOutsideIsTakenBackByTheHelpAndAFileDialog) {
  // A size alone: the window back at its size, where it stood, framed as it was.
  const auto sizeAloneTakenBack = [](QWidget* window, const QSize& asked) {
    SCOPED_TRACE(window->objectName().toStdString());
    settleWindows();
    const QSize size = window->size();
    const std::optional<QRect> inside = ui::ShownFramed(*window);
    const QRect frame = FrameWindow(window);
    resizeFromOutside(window, asked);
    EXPECT_TRUE(KeepsItsSize(window, size));
    if (!UnderWindowManager()) return;
    const bool placed = QTest::qWaitFor(
        [&] { return ui::ShownFramed(*window) == inside && FrameWindow(window) == frame; },
        kWindowManagerMs);
    const QRect shown = ui::ShownFramed(*window).value_or(QRect()), around = FrameWindow(window);
    EXPECT_TRUE(placed) << "shown at " << shown.x() << "," << shown.y() << " framed at "
                        << around.x() << "," << around.y() << " " << around.width() << "x"
                        << around.height() << ", was " << inside.value_or(QRect()).x() << ","
                        << inside.value_or(QRect()).y() << " framed at " << frame.x() << ","
                        << frame.y() << " " << frame.width() << "x" << frame.height();
  };
  station->parentForm().show();
  auto& help = *station->screens().get<frmHelp>(screen::frmHelp);
  help.Display();
  ASSERT_TRUE(ShownAgain({&help}));
  const QSize designed = help.size();
  sizeAloneTakenBack(&help, QSize(1000, 900));
  resizeFromOutside(&help, QRect(0, 0, 1000, 900));
  EXPECT_TRUE(KeepsItsSize(&help, designed));
  // Asked again, the same: each request is taken back.
  resizeFromOutside(&help, QRect(0, 0, 1000, 900));
  EXPECT_TRUE(KeepsItsSize(&help, designed));
  screenshotOfDesktop(&help, "tsst_help_after_a_resize_from_outside.png");
  help.Form_Click();

  bool came = false;
  AtTheFileDialog([&](QWidget* dialog) {
    came = true;
    EXPECT_TRUE(ShownAgain({dialog}));
    const QSize size = dialog->size();
    sizeAloneTakenBack(dialog, QSize(855, 580));
    sizeAloneTakenBack(dialog, QSize(1000, 900));
    resizeFromOutside(dialog, QRect(0, 0, 1000, 900));
    EXPECT_TRUE(KeepsItsSize(dialog, size));
    // Smaller, too.
    resizeFromOutside(dialog, QRect(0, 0, 300, 200));
    EXPECT_TRUE(KeepsItsSize(dialog, size));
    screenshotOfDesktop(dialog, "tsst_file_dialog_after_a_resize_from_outside.png");
    dialog->close();
  });
  OpenFileDialog({"Work Orders|*.csv", "Open", "C:\\"});
  EXPECT_TRUE(came);
}

// A window of a fixed size (the help card, the station's file dialog) comes back to its size and
// place however a window manager changed it: rolled up to its title bar (a double press on it),
// made to fill the screen (wmctrl's -b add,fullscreen), maximised or resized from outside, in
// whatever order, undone in whatever order, the roll-up too. (Fluxbox, taking a full screen back
// from a rolled-up window, keeps the screen's size and moves it, and gives a rolled-up window no
// size asked for.) Judged by the window system's own state: no state of the window manager's left
// on it, its inside and the window manager's frame around it at the size and place they had; the
// help card then goes at a tap, as its design says.
TEST_F(WindowManagerStationTest, AWindowManagersRollUpFullScreenMaximiseAndResizeInAnyOrderLeaveTheHelpAndAFileDialogAsTheyWere) {
  enum Ask { RollUp, Unroll, FullScreen, FullScreenOff, Maximise, MaximiseOff, Resize };
  const std::vector<std::vector<Ask>> sequences = {
      {RollUp, FullScreen, FullScreenOff, Unroll},
      {RollUp, FullScreen, Unroll, FullScreenOff},
      {FullScreen, RollUp, FullScreenOff, Unroll},
      {RollUp, Maximise, Unroll, MaximiseOff},
      {Maximise, RollUp, Resize, MaximiseOff, Unroll},
      {RollUp, Resize, Unroll},
  };
  const auto ask = [](QWidget* window, Ask a) {
    constexpr const char* kRolledUp = "_NET_WM_STATE_SHADED";
    constexpr const char* kFullScreen = "_NET_WM_STATE_FULLSCREEN";
    const std::vector<const char*> maximised = {"_NET_WM_STATE_MAXIMIZED_VERT",
                                                "_NET_WM_STATE_MAXIMIZED_HORZ"};
    switch (a) {
      case RollUp: return stateFromOutside(window, true, {kRolledUp});
      case Unroll: return stateFromOutside(window, false, {kRolledUp});
      case FullScreen: return stateFromOutside(window, true, {kFullScreen});
      case FullScreenOff: return stateFromOutside(window, false, {kFullScreen});
      case Maximise: return stateFromOutside(window, true, maximised);
      case MaximiseOff: return stateFromOutside(window, false, maximised);
      // Larger, still on the screen where it stands (so that no window manager need move it).
      case Resize: return resizeFromOutside(window, window->minimumSize() + QSize(100, 80));
    }
  };
  const auto named = [](const std::vector<Ask>& sequence) {
    static const char* const names[] = {"rolled up", "unrolled",      "full screen",
                                        "full screen off", "maximised", "maximise off",
                                        "resized"};
    std::string text;
    for (Ask a : sequence) text += (text.empty() ? "" : ", ") + std::string(names[a]);
    return text;
  };
  // The window through one sequence, from where it stands shown, and how it then stands.
  const auto through = [&](QWidget* window, const std::vector<Ask>& sequence) {
    SCOPED_TRACE(window->objectName().toStdString() + ": " + named(sequence));
    const auto shownInside = [&] {
      const std::optional<QRect> shown = ui::ShownFramed(*window);
      return shown ? *shown : QRect();
    };
    settleWindows();
    const QSize size = window->size();
    const QRect inside = shownInside(), frame = FrameWindow(window);
    for (Ask a : sequence) ask(window, a);
    EXPECT_TRUE(KeepsItsSize(window, size));
    if (!UnderWindowManager()) return;
    const bool placed = QTest::qWaitFor(
        [&] { return shownInside() == inside && FrameWindow(window) == frame; }, kWindowManagerMs);
    const QRect shown = shownInside(), around = FrameWindow(window);
    EXPECT_TRUE(placed) << "shown at " << shown.x() << "," << shown.y() << " " << shown.width()
                        << "x" << shown.height() << " framed at " << around.x() << ","
                        << around.y() << " " << around.width() << "x" << around.height()
                        << ", was " << inside.x() << "," << inside.y() << " framed at "
                        << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                        << frame.height();
    EXPECT_TRUE(window->screen()->geometry().contains(around)) << "off the screen";
  };

  station->parentForm().show();
  auto& help = *station->screens().get<frmHelp>(screen::frmHelp);
  std::optional<QRect> centred;
  for (const std::vector<Ask>& sequence : sequences) {
    help.Display();
    ASSERT_TRUE(ShownAgain({&help}));
    // Shown anew each time where it was shown first, centred on the desktop.
    if (UnderWindowManager()) {
      settleWindows();
      if (!centred) centred = ui::ShownFramed(help);
      const bool there =
          QTest::qWaitFor([&] { return ui::ShownFramed(help) == centred; }, kWindowManagerMs);
      const QRect shown = ui::ShownFramed(help).value_or(QRect());
      EXPECT_TRUE(there) << named(sequence) << ": shown at " << shown.x() << "," << shown.y()
                         << ", first at " << centred.value_or(QRect()).x() << ","
                         << centred.value_or(QRect()).y();
    }
    through(&help, sequence);
    if (&sequence == &sequences.front())
      screenshotOfDesktop(&help, "tsst_help_after_a_roll_up_and_a_full_screen.png");
    // A tap on it closes it.
    pressAt(help.control("Label3", 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return help.isHidden(); }, 1000)) << named(sequence);
    if (!help.isHidden()) help.Form_Click();
  }

  bool came = false;
  AtTheFileDialog([&](QWidget* dialog) {
    came = true;
    EXPECT_TRUE(ShownAgain({dialog}));
    for (const std::vector<Ask>& sequence : sequences) through(dialog, sequence);
    dialog->close();
  });
  OpenFileDialog({"Work Orders|*.csv", "Open", "C:\\"});
  EXPECT_TRUE(came);
}

// The help card as the operator meets it from the setup screen's Help: centred when first shown;
// dragged elsewhere and tapped away, the next Help shows it where it stood; rolled up to its title
// bar or minimised from outside, the next Help (also after leaving the setup screen and coming
// back) shows the whole card, where it stood; after its close box it is centred again. No window
// manager offers it a minimise once it has shown it (Openbox offers one to its first showing).
TEST_F(WindowManagerStationTest, AWindowManagersHelpCardComesBackWholeWhereItWasLeftAndCentredAfterItsCloseBox) {
  ParentForm& frame = station->parentForm();
  frame.show();
  ASSERT_TRUE(ShownAgain({&frame}));
  auto& help = *station->screens().get<frmHelp>(screen::frmHelp);
  ui::Screen& setup = station->screens().at(screen::frmSetup);
  const auto pressHelp = [&] {
    // The setup screen in front, as the operator comes to it.
    station->DisplayScreen(screen::frmSetup);
    ASSERT_TRUE(setup.Visible());
    settleWindows();
    pressAt(setup.control("cmdHelp"));
  };
  const auto shown = [&] { return ui::ShownFramed(help).value_or(QRect()); };
  // The whole card, shown by the window system at the place given.
  const auto wholeAt = [&](const QPoint& at) {
    const auto whole = [&] {
      if (!WindowSystemShows(&help)) return false;
      if (!UnderWindowManager()) return help.QWidget::geometry().topLeft() == at;
      const std::vector<uint32_t> state = ui::X11Property32(help.winId(), "_NET_WM_STATE");
      for (const char* away : {"_NET_WM_STATE_SHADED", "_NET_WM_STATE_HIDDEN"})
        if (std::find(state.begin(), state.end(), ui::X11Atom(away)) != state.end()) return false;
      return shown().topLeft() == at && shown().size() == help.minimumSize() &&
             FrameWindow(&help).contains(shown());
    };
    const bool is = QTest::qWaitFor(whole, UnderWindowManager() ? kWindowManagerMs : 1000);
    EXPECT_TRUE(is) << "shown " << (WindowSystemShows(&help) ? "" : "not ") << "at "
                    << shown().x() << "," << shown().y() << " " << shown().width() << "x"
                    << shown().height() << ", framed " << FrameWindow(&help).height()
                    << " high, for " << at.x() << "," << at.y();
    return is;
  };
  const auto inside = [&] {
    return UnderWindowManager() ? shown().topLeft() : help.QWidget::geometry().topLeft();
  };

  ASSERT_NO_FATAL_FAILURE(pressHelp());
  ASSERT_TRUE(ShownAgain({&help}));
  settleWindows();
  const QPoint centred = inside();
  const QRect desk = help.screen()->geometry();
  EXPECT_LE(std::abs(FrameWindow(&help).center().x() - desk.center().x()), 2);

  // Dragged away by its title bar, tapped away, shown again where it stood.
  const QPoint by(-250, -50);
  dragByTitleBar(&help, by);
  settleWindows();
  const QPoint left = inside();
  ASSERT_NE(left, centred);
  pressAt(help.control("Label3", 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return help.isHidden(); }, 1000));
  ASSERT_NO_FATAL_FAILURE(pressHelp());
  EXPECT_TRUE(wholeAt(left)) << "shown again after a tap";
  if (UnderWindowManager()) {
    // Offered no minimise (from its second showing on where the window manager offered one to
    // its first), once the window manager has told what it allows it; its close box stays.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return !ui::X11Property32(help.winId(), "_NET_WM_ALLOWED_ACTIONS").empty() &&
                 !allows(&help, "_NET_WM_ACTION_MINIMIZE") &&
                 allows(&help, "_NET_WM_ACTION_CLOSE");
        },
        kWindowManagerMs));
    const std::vector<std::string> buttons = TitleButtons(&help);
    EXPECT_EQ(std::find(buttons.begin(), buttons.end(), "minimise"), buttons.end());
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "close"), buttons.end());
  }

  // Rolled up or minimised from outside, the next Help shows it whole; so it does after the
  // setup screen was left and shown again.
  struct Away {
    const char* name;
    std::function<void()> take;
    bool leaveSetup;
  };
  const std::vector<Away> aways = {
      {"rolled up", [&] { stateFromOutside(&help, true, {"_NET_WM_STATE_SHADED"}); }, false},
      {"rolled up, the setup screen left", [&] { stateFromOutside(&help, true, {"_NET_WM_STATE_SHADED"}); }, true},
      {"minimised", [&] { minimisedAgainAndAgain(&help, 1); }, false},
      {"minimised, the setup screen left", [&] { minimisedAgainAndAgain(&help, 1); }, true},
  };
  for (const Away& away : aways) {
    SCOPED_TRACE(away.name);
    settleWindows();
    away.take();
    settleWindows();
    if (away.leaveSetup) {
      station->DisplayScreen(screen::frmMain);
      settleWindows();
    }
    ASSERT_NO_FATAL_FAILURE(pressHelp());
    EXPECT_TRUE(wholeAt(left));
  }
  screenshotOfDesktop(&help, "tsst_help_shown_again_where_it_was_left.png");

  // Its close box unloads it: the next Help centres it again.
  closeFromOutside(&help);
  ASSERT_TRUE(QTest::qWaitFor([&] { return help.isHidden(); }, kWindowManagerMs));
  ASSERT_NO_FATAL_FAILURE(pressHelp());
  EXPECT_TRUE(wholeAt(centred)) << "shown again after its close box";
  help.Form_Click();
}

// What a task bar or a pager lists of the station while the E-stop stands: only the frame (and
// the processor's windows, with their title bars and close boxes); the E-stop's window, the "Cancel
// Run" question asked over it, the red box and whatever else stands in front of the frame for an
// alarm are kept out of it (Fluxbox's toolbar and JWM's task list read the hints), and stay so as
// the window manager writes their state anew (the E-stop's window minimised and shown again). No
// window of the station a window manager manages is titled with a name from the code ("frmEStop",
// "frmEStop_InFront"): each shows its caption, or the frame's title.
TEST_F(WindowManagerStationTest, AWindowManagersTaskBarListsNoAlarmOrQuestionAndNoWindowShowsANameFromTheCode) {
  ParentForm& frame = station->parentForm();
  frame.show();
  ASSERT_TRUE(ShownAgain({&frame}));
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  auto& question = *station->screens().get<frmCqConfirmCutAfterCancel>(
      screen::frmCqConfirmCutAfterCancel);
  frmMessage& red = station->notices().redBox();
  // Listed by its design: the frame and a processor's window.
  const auto listedByDesign = [&](const QWidget* w) {
    const auto* screen = qobject_cast<const ui::Screen*>(w);
    return w == &frame || (screen && screen->kind() == ui::Screen::Kind::TopLevel);
  };
  const auto fromTheCode = [](const std::string& title) {
    return title.starts_with("frm") || title.ends_with("_InFront");
  };
  const auto judged = [&](const char* when) {
    SCOPED_TRACE(when);
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
        continue;
      EXPECT_FALSE(fromTheCode(w->windowTitle().toStdString()))
          << w->objectName().toStdString() << " titled " << w->windowTitle().toStdString();
    }
    if (!UnderWindowManager()) return;
    const std::vector<ListedWindow> listed = WindowsTheWindowManagerLists();
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                            [&](const ListedWindow& w) { return w.widget == &frame; }))
        << "the frame is not managed";
    for (const ListedWindow& w : listed) {
      ASSERT_NE(w.widget, nullptr) << "a window no widget of the station has: " << w.netName;
      SCOPED_TRACE(w.widget->objectName().toStdString() + " titled " + w.netName);
      EXPECT_FALSE(fromTheCode(w.netName));
      EXPECT_FALSE(fromTheCode(w.name)) << w.name;
      const bool listedToo = listedByDesign(w.widget);
      EXPECT_EQ(w.skipsTaskBar, !listedToo);
      EXPECT_EQ(w.skipsPager, !listedToo);
    }
  };

  eStop.DisplayEStop();
  ASSERT_TRUE(ShownAgain({&frame, eStop.window()}));
  judged("the E-stop standing");
  screenshotOfDesktop(&frame, "tsst_estop_and_the_task_bar.png");
  question.Display();
  ASSERT_TRUE(ShownAgain({&frame, eStop.window(), &question}));
  judged("its question asked over it");
  station->notices().ShowRedMessage("PLC Error #0004");
  // The E-stop comes in front of it again, in a window made anew.
  settleWindows();
  ASSERT_TRUE(ShownAgain({&frame, eStop.window(), &question, &red}));
  judged("the red box shown too");
  minimiseFromOutside(eStop.window());
  ASSERT_TRUE(ShownAgain({&frame, eStop.window(), &question, &red}));
  judged("the E-stop's window minimised and shown again");
  screenshotOfDesktop(&frame, "tsst_estop_its_question_and_the_red_box_and_the_task_bar.png");
  red.Hide();
  question.Hide();
  eStop.Disappear();
}

// A task list names the frame by its title in either language (JWM's reads its icon name, and
// showed the program's class name, a name from the code, for the empty one Qt gave): as it was
// made, and as the start-up titles it anew while it shows.
TEST_F(WindowManagerStationTest, AWindowManagersTaskListNamesTheFrameByItsTitleInBothLanguages) {
  if (!UnderWindowManager()) GTEST_SKIP() << "no task list without a window manager";
  ParentForm& frame = station->parentForm();
  frame.show();
  ASSERT_TRUE(ShownAgain({&frame}));
  const auto byTitle = [&] {
    const auto iconName = [&] {
      for (const ListedWindow& w : WindowsTheWindowManagerLists())
        if (w.widget == &frame) return w.iconName;
      return std::string("(not listed)");
    };
    const std::string title = frame.windowTitle().toStdString();
    const bool named = QTest::qWaitFor([&] { return iconName() == title; }, kWindowManagerMs);
    EXPECT_TRUE(named) << "named \"" << iconName() << "\", titled \"" << title << "\"";
  };
  station->SetEnglish();
  byTitle();
  const ProgramVersion& v = station->version;
  frame.setWindowTitle(
      QString::fromStdString(MainCaption(v.major, v.minor, v.revision, false, false)));
  byTitle();
  station->SetSpanish();
  byTitle();
}

// The frame minimised and brought back (a task list's button), once or again, leaves the screen it
// holds at the size it was shown at: a restore is no resize of the frame (whose handler sizes the
// screens 100 twips smaller each way than their own showing, a band along the right and bottom).
TEST_F(WindowManagerStationTest, AWindowManagersMinimiseAndRestoreOfTheFrameLeaveItsScreenAtItsSize) {
  ASSERT_NO_FATAL_FAILURE(frameOnTheWorkArea());
  ParentForm& frame = station->parentForm();
  frame.setStartUpCompleteForTests(true);
  frmMain& main = station->main();
  main.Display();
  settleWindows();
  const QRect shown = main.QWidget::geometry();
  for (const char* time : {"first", "second"}) {
    SCOPED_TRACE(time);
    minimiseFromOutside(&frame);
    bringBackFromOutside(&frame);
    ASSERT_TRUE(ShownAgain({&frame}));
    EXPECT_EQ(main.QWidget::geometry(), shown)
        << "at " << text(main.QWidget::geometry()) << ", shown at " << text(shown);
  }
}

// "CONFIRM EXIT" holds the keyboard as it shows, and again as it comes back in front: sent to
// another desktop from outside (a pager's request: Openbox gives the frame the focus meanwhile),
// and with the desktop shown and hidden (JWM gives it to the frame it brings back).
TEST_F(WindowManagerStationTest, AWindowManagersWayBackLeavesTheExitDialogHoldingTheKeyboard) {
  if (!UnderWindowManager()) GTEST_SKIP() << "no desktops without a window manager";
  ASSERT_NO_FATAL_FAILURE(frameOnTheWorkArea());
  ParentForm& frame = station->parentForm();
  frmExit& exit = station->exitDialog();
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x11)).data->root;
  // The X server's keyboard focus on its window, and Qt's too; still so once the windows settled.
  const auto holdsTheKeyboard = [&] {
    const auto focused = [&] {
      auto* r = xcb_get_input_focus_reply(x11, xcb_get_input_focus(x11), nullptr);
      const bool held = r && r->focus == exit.winId();
      std::free(r);
      return held && QGuiApplication::focusWindow() == exit.windowHandle();
    };
    if (!QTest::qWaitFor(focused, kWindowManagerMs)) return false;
    settleWindows();
    return focused();
  };
  const std::vector<uint32_t> onFrames = ui::X11Property32(frame.winId(), "_NET_WM_DESKTOP");
  ASSERT_FALSE(onFrames.empty());
  AnotherProgram other;
  constexpr uint32_t kFromPager = 2;
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"sent to another desktop",
       [&] {
         other.ask(exit.winId(), "_NET_WM_DESKTOP", {onFrames.front() + 1, kFromPager, 0, 0, 0});
         // Refused at once with one desktop; else moved there first, and brought back.
         QTest::qWait(500);
       }},
      {"the desktop shown and hidden",
       [&] {
         showDesktopFromOutside(&frame);
         const std::vector<uint32_t> supported = ui::X11Property32(root, "_NET_SUPPORTED");
         if (std::find(supported.begin(), supported.end(),
                       ui::X11Atom("_NET_SHOWING_DESKTOP")) != supported.end())
           other.ask(root, "_NET_SHOWING_DESKTOP", {0, 0, 0, 0, 0});
         else  // its key alone shows it (Fluxbox): the frame brought back
           bringBackFromOutside(&frame);
       }},
  };
  exit.Display();
  ASSERT_TRUE(ShownAgain({&frame, &exit}));
  EXPECT_TRUE(holdsTheKeyboard()) << "as first shown";
  for (const auto& [name, take] : ways) {
    SCOPED_TRACE(name);
    take();
    ASSERT_TRUE(ShownAgain({&frame, &exit}));
    EXPECT_TRUE(holdsTheKeyboard());
  }
  exit.Hide();
}

// The E-stop's window sent to another desktop from outside (a pager's request) comes back onto the
// frame's, in front over its client area: a window manager shows a window only on its own desktop.
TEST_F(WindowManagerStationTest, AWindowManagersOtherDesktopTakesNoEStopFromTheFrame) {
  if (!UnderWindowManager()) GTEST_SKIP() << "no desktops without a window manager";
  ASSERT_NO_FATAL_FAILURE(eStopOverTheFrameOnTheWorkArea());
  ParentForm& frame = station->parentForm();
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  const std::vector<uint32_t> onFrames = ui::X11Property32(frame.winId(), "_NET_WM_DESKTOP");
  ASSERT_FALSE(onFrames.empty());
  constexpr uint32_t kFromPager = 2;
  AnotherProgram pager;
  pager.ask(eStop.window()->winId(), "_NET_WM_DESKTOP", {onFrames.front() + 1, kFromPager, 0, 0, 0});
  // A window manager with one desktop refuses it at once; one with more moves the window there
  // first (which takes it down on the desktop shown), and the station brings it back.
  QTest::qWait(500);
  ASSERT_NO_FATAL_FAILURE(expectEStopOverTheClientArea(eStop));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return ui::X11Property32(eStop.window()->winId(), "_NET_WM_DESKTOP") == onFrames; },
      kWindowManagerMs));
  eStop.Disappear();
}

// A dialog that must be answered (the work order's Save List dialog) sent from desktop to desktop
// from outside, forty times in a second (wmctrl -i -r <id> -t 1..3), alone or each move followed
// by a minimise: the desktop the operator looks at stays shown throughout (the station activates
// no window on another desktop, nor while the moves go on: a window manager that finds the
// activation behind moves still queued shows the desktop they left the window on), and the
// dialog comes to it, shown and whole, answerable there.
TEST_F(WindowManagerStationTest, AWindowManagersDesktopMovesOfADialogLeaveTheDesktopShownWhereItComes) {
  if (!UnderWindowManager()) GTEST_SKIP() << "no desktops without a window manager";
  const auto rootId = [] {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return static_cast<WId>(xcb_setup_roots_iterator(xcb_get_setup(x11->connection())).data->root);
  };
  const std::vector<uint32_t> desktops = ui::X11Property32(rootId(), "_NET_NUMBER_OF_DESKTOPS");
  if (desktops.empty() || desktops.front() < 4) GTEST_SKIP() << "fewer than four desktops";
  const auto shownDesktop = [&] { return ui::X11Property32(rootId(), "_NET_CURRENT_DESKTOP"); };
  ASSERT_NO_FATAL_FAILURE(frameOnTheWorkArea());
  ParentForm& frame = station->parentForm();
  auto& entry =
      *station->screens().get<work_orders::frmNewWorkOrder>(screen::frmNewWorkOrder);
  station->DisplayScreen(screen::frmNewWorkOrder);
  for (const char* key : {"cmdNumber_2", "cmdNumber_4", "cmdAdd"}) pressAt(entry.control(key));
  const std::vector<uint32_t> looked = shownDesktop();
  ASSERT_FALSE(looked.empty());
  bool came = false;
  AtTheFileDialog([&](QWidget* dialog) {
    came = true;
    ASSERT_TRUE(ShownAgain({&frame, dialog}));
    // The dialog stands: it holds the keyboard, as the operator finds it (its activation as it
    // came up carried out before anything moves it).
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          auto* r = xcb_get_input_focus_reply(x11, xcb_get_input_focus(x11), nullptr);
          const bool held = r && r->focus == dialog->winId();
          std::free(r);
          return held && QGuiApplication::focusWindow() == dialog->windowHandle();
        },
        kWindowManagerMs));
    settleWindows();
    AnotherProgram other;
    constexpr uint32_t kFromPager = 2, kIconic = 3;
    for (const bool minimised : {false, true}) {
      SCOPED_TRACE(minimised ? "each move followed by a minimise" : "moves alone");
      std::vector<std::vector<uint32_t>> seen;
      const auto look = [&] {
        if (shownDesktop() != looked) seen.push_back(shownDesktop());
      };
      for (uint32_t i = 0; i < 40; ++i) {
        other.ask(dialog->winId(), "_NET_WM_DESKTOP", {1 + i % 3, kFromPager, 0, 0, 0});
        if (minimised) other.ask(dialog->winId(), "WM_CHANGE_STATE", {kIconic, 0, 0, 0, 0});
        QElapsedTimer step;
        step.start();
        while (step.elapsed() < 25) {
          QTest::qWait(5);
          look();
        }
      }
      EXPECT_TRUE(other.awaitWindowManager(kWindowManagerMs * 3, [&] {
        QTest::qWait(10);
        look();
      }));
      QElapsedTimer after;
      after.start();
      bool there = false;
      while (after.elapsed() < kWindowManagerMs && !there) {
        QTest::qWait(20);
        look();
        there = WindowSystemShows(dialog) && OnTheDesktopShown(dialog) &&
                !ui::LookForWindowsPending();
      }
      for (int i = 0; i < 100; ++i) {
        QTest::qWait(20);
        look();
      }
      EXPECT_TRUE(seen.empty()) << "another desktop shown: " << seen.front().front();
      EXPECT_TRUE(there) << "the dialog is not shown on the desktop shown";
      EXPECT_TRUE(WindowSystemShows(dialog) && OnTheDesktopShown(dialog));
      screenshotOfDesktop(&frame, std::string("tsst_save_dialog_after_desktop_moves") +
                                      (minimised ? "_and_minimises" : "") + ".png");
    }
    dialog->close();
  });
  pressAt(entry.control("cmdSaveAs"));
  EXPECT_TRUE(came);
}

// A size far too small asked from outside, as any program may ask it, for the frame, the E-stop's
// window or the question standing in front of it: a configure of 1x1 (a script's xdotool
// windowsize <id> 1 1) and, under a window manager, a move and resize to 0x0 (which a window
// manager grants as 1x1). No window of the station is left too small to show itself whole: the
// frame keeps its smallest size, the E-stop's window stands over its client area, never smaller
// than the frame's least (the E-stop's text seen whole), and the question keeps its design size,
// with no window manager too.
TEST_F(WindowManagerStationTest, AWindowManagersTinySizeFromOutsideLeavesEveryWindowWhole) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "the requests need an X display";
  ASSERT_NO_FATAL_FAILURE(eStopOverTheFrameOnTheWorkArea());
  ParentForm& frame = station->parentForm();
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  auto& question = *station->screens().get<frmCqConfirmCutAfterCancel>(
      screen::frmCqConfirmCutAfterCancel);
  question.Display();
  ASSERT_TRUE(ShownAgain({&frame, eStop.window(), &question}));
  settleWindows();
  const QSize designed = question.size();
  // The station's smallest frame, its outer bounds (the size a stored placement never goes below).
  const QSize least(ui::twipsToPx(12225), ui::twipsToPx(8310));
  const auto seenWhole = [&](QWidget* control) {
    const QWidget* window = control->window();
    const QRect there(control->mapTo(window, QPoint(0, 0)), control->size());
    const QRect shown = OnTheWindowSystem(const_cast<QWidget*>(window));
    return QRect(QPoint(0, 0), shown.size()).contains(there) && ShownOnTheScreen(control);
  };
  // What is not whole; empty when everything is.
  const auto notWhole = [&] {
    std::string wrong;
    const QRect outer = OuterBounds(&frame);
    if (outer.width() < least.width() || outer.height() < least.height())
      wrong += " the frame at " + text(outer) + ";";
    // Over the client area, and no smaller than the E-stop (sized from the frame as it stood).
    const QRect area = OnTheWindowSystem(&frame);
    const QRect cover = OnTheWindowSystem(eStop.window());
    if (cover.topLeft() != area.topLeft() || cover.width() < area.width() ||
        cover.height() < area.height() || cover.width() < eStop.width() - 1 ||
        cover.height() < eStop.height() - 1)
      wrong += " the E-stop's window at " + text(cover) + " off the client area at " + text(area) + ";";
    if (!seenWhole(eStop.Label1)) wrong += " the E-stop's text not seen whole;";
    if (OnTheWindowSystem(&question).size() != designed || question.size() != designed)
      wrong += " the question at " + text(OnTheWindowSystem(&question)) + " (" +
               std::to_string(question.width()) + "x" + std::to_string(question.height()) +
               " in the program, designed " + std::to_string(designed.width()) + "x" +
               std::to_string(designed.height()) + ");";
    if (!seenWhole(question.cmdSawDone) || !seenWhole(question.cmdSawNotDone))
      wrong += " the question's buttons not seen whole;";
    if (!wrong.empty()) wrong += DescribeWindows({&frame, eStop.window(), &question});
    return wrong;
  };
  const auto whole = [&] { return notWhole().empty(); };
  AnotherProgram other;
  struct Way {
    const char* name;
    std::function<void(QWidget*)> ask;
  };
  std::vector<Way> ways = {{"a configure of 1x1", [](QWidget* w) {
                              ASSERT_EQ(QProcess::execute("xdotool", {"windowsize",
                                                                      QString::number(w->winId()),
                                                                      "1", "1"}),
                                        0);
                            }}};
  if (UnderWindowManager())
    ways.push_back({"a move and resize to 0x0", [&](QWidget* w) {
                      constexpr uint32_t kSize = 0xC00, kFromPager = 2 << 12;
                      other.ask(w->winId(), "_NET_MOVERESIZE_WINDOW",
                                {kSize | kFromPager, 0, 0, 0, 0});
                    }});
  for (const Way& way : ways)
    for (QWidget* window : {static_cast<QWidget*>(&frame), eStop.window(),
                            static_cast<QWidget*>(&question)}) {
      SCOPED_TRACE(std::string(way.name) + " for " + window->objectName().toStdString());
      ASSERT_NO_FATAL_FAILURE(way.ask(window));
      QTest::qWait(500);
      EXPECT_TRUE(QTest::qWaitFor(whole, 5000)) << notWhole();
      // Whole for good: nothing takes it down again a while later.
      QTest::qWait(1000);
      EXPECT_TRUE(whole()) << notWhole();
    }
  screenshotOfDesktop(&frame, "tsst_estop_and_its_question_after_a_tiny_size.png");
  question.Hide();
  eStop.Disappear();
}

// A size far beyond the screen asked from outside for the frame or the E-stop's window (a script's
// xdotool windowsize 32768 32768, which Fluxbox and Openbox grant): no window of the station
// grows beyond the screen, in Qt or for long on the window system; the station's loop keeps
// turning, and the E-stop stands over the frame's client area again, the frame at its size.
TEST_F(WindowManagerStationTest, AWindowManagersSizeFarBeyondTheScreenGrowsNoWindowOfTheStation) {
  if (!UnderWindowManager()) GTEST_SKIP() << "no window manager to grant the size";
  ASSERT_NO_FATAL_FAILURE(eStopOverTheFrameOnTheWorkArea());
  ParentForm& frame = station->parentForm();
  auto& eStop = *station->screens().get<frmEStop>(screen::frmEStop);
  const QSize screen = frame.screen()->geometry().size();
  const std::optional<QRect> before = shownInside(&frame);
  // The largest size Qt gave any window of the station meanwhile.
  struct LargestSize : QObject {
    QSize largest;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Resize && o->isWidgetType() &&
          static_cast<QWidget*>(o)->isWindow())
        largest = largest.expandedTo(static_cast<QResizeEvent*>(e)->size());
      return false;
    }
  } sizes;
  qApp->installEventFilter(&sizes);
  for (QWidget* window : {static_cast<QWidget*>(&frame), eStop.window()}) {
    SCOPED_TRACE(window->objectName().toStdString());
    LoopStallMeter loop;
    loop.start();
    ASSERT_EQ(QProcess::execute("xdotool",
                                {"windowsize", QString::number(window->winId()), "32768", "32768"}),
              0);
    const auto withinTheScreen = [&] {
      for (QWidget* w : {static_cast<QWidget*>(&frame), eStop.window()}) {
        const std::optional<QRect> outer = ui::FrameWindowShown(*w);
        if (!outer || outer->width() > screen.width() || outer->height() > screen.height())
          return false;
      }
      return true;
    };
    // Asked back at once: the window manager's answer within moments.
    EXPECT_TRUE(QTest::qWaitFor(withinTheScreen, 5000));
    QTest::qWait(500);
    EXPECT_LT(loop.stop(), 1000) << "the loop stalled";
    EXPECT_LE(sizes.largest.width(), screen.width());
    EXPECT_LE(sizes.largest.height(), screen.height());
    ASSERT_NO_FATAL_FAILURE(expectEStopOverTheClientArea(eStop));
    EXPECT_EQ(shownInside(&frame), before);
  }
  qApp->removeEventFilter(&sizes);
  eStop.Disappear();
}

// What Qt's connection to the window system receives of other programs' windows (each configure
// of a window the root window tells of has Qt read the screens anew), and of requests about the
// station's windows of kinds Qt does not take (each logged): seen ahead of the program's own
// filters, as Qt gets it.
class WhatQtHears : public QAbstractNativeEventFilter {
 public:
  WhatQtHears() { qGuiApp->installNativeEventFilter(this); }
  ~WhatQtHears() override { qGuiApp->removeNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    switch (e->response_type & 0x7f) {
      case XCB_CONFIGURE_NOTIFY: {
        const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
        if (c->event != c->window && !QWidget::find(c->window)) ++othersWindows;
        break;
      }
      case XCB_MAP_NOTIFY:
      case XCB_UNMAP_NOTIFY:
      case XCB_CREATE_NOTIFY:
      case XCB_DESTROY_NOTIFY:
      case XCB_REPARENT_NOTIFY: {
        // event and window follow the response type alike in each of them.
        const auto* n = reinterpret_cast<const xcb_map_notify_event_t*>(e);
        if (n->event != n->window && !QWidget::find(n->window)) ++othersWindows;
        break;
      }
      case XCB_CLIENT_MESSAGE: {
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        if (QWidget::find(m->window) &&
            std::find(kinds.begin(), kinds.end(), m->type) != kinds.end())
          ++requestsAboutTheStation;
        break;
      }
      default:
        break;
    }
    return false;
  }
  int othersWindows = 0, requestsAboutTheStation = 0;
  // The kinds of request counted.
  std::vector<uint32_t> kinds;
};

// Qt's log lines, while it stands.
class QtLog {
 public:
  QtLog() { previous_ = qInstallMessageHandler(&QtLog::note); }
  ~QtLog() { qInstallMessageHandler(previous_); }
  static std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
  }

 private:
  static void note(QtMsgType, const QMessageLogContext&, const QString& text) {
    lines().push_back(text.toStdString());
  }
  QtMessageHandler previous_ = nullptr;
};

// What the station hears of other programs costs it nothing: another program's window dragged
// beside it at 60 moves a second, with requests about the frame of kinds no window manager's
// request the station follows is (a pager's desktops, a launcher's start-up notice), costs the idle
// station no more processor time and stalls its loop no longer than with the window manager's
// requests not heard at all; Qt receives nothing of the other program's window nor of those
// requests, so it reads no screen anew and logs nothing.
TEST_F(WindowManagerStationTest, AWindowManagersOtherWindowsAndRequestsCostTheStationNothing) {
  if (!UnderWindowManager()) GTEST_SKIP() << "another program's window needs a window manager";
  ParentForm& frame = station->parentForm();
  frame.show();
  ASSERT_TRUE(ShownAgain({&frame}));
  settleWindows();
  struct Cost {
    double cpuMs = 0, longestGapMs = 0;
    int moves = 0, othersHeardByQt = 0, requestsHeardByQt = 0, linesLogged = 0;
  };
  constexpr int kDragMs = 3000, kPerSecond = 60;
  const auto measure = [&](bool heard) {
    ui::HearWindowManagerRequests(heard);
    settleWindows();
    AnotherProgram other;
    WhatQtHears qt;
    const std::array<const char*, 3> kinds = {"_NET_NUMBER_OF_DESKTOPS", "_NET_DESKTOP_VIEWPORT",
                                              "_NET_STARTUP_INFO_BEGIN"};
    for (const char* kind : kinds) qt.kinds.push_back(ui::X11Atom(kind));
    QtLog log;
    QtLog::lines().clear();
    LoopStallMeter loop;
    Cost cost;
    const double before = ProgramCpuMs();
    loop.start();
    other.startDrag(kPerSecond, kDragMs);
    QElapsedTimer t;
    t.start();
    for (int i = 0; t.elapsed() < kDragMs; ++i) {
      // A pager's and a launcher's requests about the frame, now and then.
      if (i % 10 == 0)
        for (const char* kind : kinds) other.ask(frame.winId(), kind, {1, 0, 0, 0, 0});
      QTest::qWait(20);
    }
    const auto [moves, dragCpuMs] = other.endDrag();
    QTest::qWait(200);  // what the drag's last moves brought
    cost.longestGapMs = loop.stop();
    cost.cpuMs = ProgramCpuMs() - before - dragCpuMs;
    cost.moves = moves;
    cost.othersHeardByQt = qt.othersWindows;
    cost.requestsHeardByQt = qt.requestsAboutTheStation;
    cost.linesLogged = static_cast<int>(QtLog::lines().size());
    return cost;
  };
  const auto told = [](const Cost& c) {
    return std::to_string(c.moves) + " moves, " + std::to_string(c.cpuMs) + " ms of processor, " +
           "longest loop gap " + std::to_string(c.longestGapMs) + " ms, Qt heard " +
           std::to_string(c.othersHeardByQt) + " of the other window and " +
           std::to_string(c.requestsHeardByQt) + " requests, " + std::to_string(c.linesLogged) +
           " lines logged";
  };
  // The same within what a machine's other work makes of either. A busy machine holds any thread
  // back now and then, heard or not (a program that only sleeps a millisecond at a time misses
  // about 100 ms every ten seconds or so beside 12 busy loops here): the best of each is compared,
  // measured again (up to five pairs) while they differ by more; a cost of its own would show in
  // every measure.
  const auto alike = [](const Cost& with, const Cost& without) {
    return with.cpuMs <= without.cpuMs * 1.5 + 60 &&
           with.longestGapMs <= std::max(2 * without.longestGapMs, without.longestGapMs + 40);
  };
  const auto best = [](Cost& so, const Cost& now, bool first) {
    so.cpuMs = first ? now.cpuMs : std::min(so.cpuMs, now.cpuMs);
    so.longestGapMs = first ? now.longestGapMs : std::min(so.longestGapMs, now.longestGapMs);
  };
  Cost without, with;
  for (int pair = 0; pair < 5; ++pair) {
    const Cost notHeard = measure(false), heard = measure(true);
    std::printf("not heard: %s\nheard: %s\n", told(notHeard).c_str(), told(heard).c_str());
    EXPECT_GE(heard.moves, kPerSecond * kDragMs / 1000 * 9 / 10);
    EXPECT_EQ(notHeard.othersHeardByQt, 0);
    EXPECT_EQ(heard.othersHeardByQt, 0);
    EXPECT_EQ(heard.requestsHeardByQt, 0);
    EXPECT_EQ(heard.linesLogged, 0) << (QtLog::lines().empty() ? "" : QtLog::lines().front());
    best(without, notHeard, pair == 0);
    best(with, heard, pair == 0);
    if (alike(with, without)) break;
  }
  EXPECT_TRUE(alike(with, without)) << "the best heard: " << with.cpuMs << " ms of processor, "
                                     << with.longestGapMs << " ms gap; not heard: " << without.cpuMs
                                     << ", " << without.longestGapMs;
}

// The processor's windows that lie on the desktop's work area, each with its title bar and close
// box, are placed by their outer bounds, as the frame is: under a window manager the title bar is
// on the screen (its close box can be pressed, the window moved), the window inside the work
// area at the place its design gives it.
class ProcessorWindowsTest : public ProcessorStationTest {};

TEST_F(ProcessorWindowsTest, AWindowManagersFrameKeepsEveryProcessorWindowsTitleBarOnTheScreen) {
  ParentForm& frame = station->parentForm();
  frame.show();
  ASSERT_TRUE(ShownAgain({&frame}));
  // Each window, and how far below the work area's top its design places it (twips): its outer
  // bounds 100 in from the work area's left, 200 narrower and 200 lower than the work area.
  struct Placed {
    const char* name;
    double top;
  };
  const std::vector<Placed> windows = {
      {screen::frmPLPViewEditTOPartsFile, 0},
      {screen::frmPLPManualPartsEntry, 100},
      {screen::frmPLPPartsListMapping, 100},
      {screen::frmPLPProcessPartsFile, 100},
  };
  for (const Placed& p : windows) {
    SCOPED_TRACE(p.name);
    ui::Screen* window = station->screens().find(p.name);
    ASSERT_NE(window, nullptr);
    // The work area as the window is placed on it.
    const QRect work = frame.screen()->availableGeometry();
    const ui::TwRect area = frame.workAreaTw();
    window->Display();
    ASSERT_TRUE(ShownAgain({window}));
    const QRect designed = ui::pxRect(
        {area.left + 100, area.top + p.top, area.width - 200, area.height - 200});
    const auto near = [&](const QRect& r) {
      return std::abs(r.left() - designed.left()) <= 1 && std::abs(r.top() - designed.top()) <= 1 &&
             std::abs(r.right() - designed.right()) <= 1 &&
             std::abs(r.bottom() - designed.bottom()) <= 1;
    };
    const bool placed = QTest::qWaitFor([&] { return near(OuterBounds(window)); },
                                        UnderWindowManager() ? kWindowManagerMs : 1000);
    const QRect shown = OuterBounds(window);
    EXPECT_TRUE(placed) << "framed at " << shown.x() << "," << shown.y() << " "
                             << shown.width() << "x" << shown.height();
    EXPECT_TRUE(work.contains(shown)) << "beyond the work area";
    if (UnderWindowManager()) {
      const std::vector<std::string> buttons = TitleButtons(window);
      EXPECT_NE(std::find(buttons.begin(), buttons.end(), "close"), buttons.end());
      // A task list names it by its title.
      for (const ListedWindow& w : WindowsTheWindowManagerLists())
        if (w.widget == window) {
          EXPECT_EQ(w.iconName, window->windowTitle().toStdString());
        }
    }
    window->Hide();
  }
}

}  // namespace
}  // namespace tsst::test
