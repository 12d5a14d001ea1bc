/*
 * Drives a program's real windows from a test, as an operator, a taskbar or a window manager
 * would, and reads back what the screen shows of them. The functions that act from outside mostly
 * have two routes. Under an X11 window manager they send it a request and wait for its answer, and
 * elsewhere they change Qt's own window state and process events. A request needs the window
 * already managed, a watcher of native events in place before the request goes, and settleWindows
 * afterwards. AnotherProgram does its work over an X connection of its own, apart from Qt's. The
 * last part measures layouts, finding captions and controls cut off by what holds them, and saves
 * pictures.
 */
#include "tests/support/ui_test.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QStringList>

#include <QAbstractNativeEventFilter>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <thread>
#include <sys/resource.h>
#include <QCloseEvent>
#include <QProcess>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>


#include "platform/host/termination.h"
#include "platform/ui/window_manager.h"
#include "platform/ui/command_button.h"
#include "platform/ui/controls.h"

namespace tsst::test {

// Counts the show and hide events of this one window from here on. The window may outlive the
// counter, as Qt drops a destroyed QObject from the event filters it was installed in.
Showings::Showings(QWidget* window) { window->installEventFilter(this); }

bool Showings::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::Show) ++shown;
  if (event->type() == QEvent::Hide) ++hidden;
  // Passed on: true would keep the event from the window, which would then miss its own showing.
  return false;
}

// Installed on the application, the filter sees the events of windows that do not exist yet, so a
// window made later is noted without being known here.
WindowsShown::WindowsShown(Which which) : which_(which) {
  QCoreApplication::instance()->installEventFilter(this);
}
WindowsShown::~WindowsShown() { QCoreApplication::instance()->removeEventFilter(this); }

bool WindowsShown::eventFilter(QObject* watched, QEvent* event) {
  // The application's filter also gets events of objects that are no widgets, such as QWindow, so
  // the type is checked before the cast. Child widgets shown along with their window are left out
  // by isWindow. Unless Any is asked for, a window counts only once programEnding says the program
  // is ending.
  if (event->type() == QEvent::Show && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->isWindow() && (which_ == Any || programEnding()))
    names.push_back(watched->objectName().toStdString());
  return false;
}

// Sends the click straight to the named button, whatever may cover it; pressAt is the one that
// goes by what is on the screen. A failed ASSERT leaves only this function, so the calling test
// runs on unless it checks for the failure itself.
void click(QWidget* root, const QString& name) {
  auto* b = root->findChild<QAbstractButton*>(name);
  ASSERT_NE(b, nullptr) << name.toStdString();
  ASSERT_TRUE(b->isEnabled()) << name.toStdString();
  QTest::mouseClick(b, Qt::LeftButton);
}

// Presses the place on the screen where the control's middle is, not the control: if another
// window of the program lies over it, that window gets the press. This shows whether an operator
// could reach the control.
void pressAt(QWidget* control) {
  ASSERT_NE(control, nullptr);
  const QPoint global = control->mapToGlobal(control->rect().center());
  if (UnderWindowManager()) {
    // A window manager places what the program shows in its own time, slowly on a busy machine:
    // the press waits until the control's window is on the screen, something of the program is
    // shown where the control is, and the program has nothing left to show again.
    const QWindow* own = control->window()->windowHandle();
    (void)QTest::qWaitFor(
        [&] {
          // The window's exposure alone is not enough: widgetAt must find something at the point
          // too, and a pending look could still restack the windows under the press. The result of
          // the wait is dropped, since the checks below report a place with nothing shown.
          return own && own->isExposed() && QApplication::widgetAt(global) &&
                 !ui::LookForWindowsPending();
        },
        kWindowManagerMs);
  }
  // Looked up again after the wait, as the windows may have changed places meanwhile.
  QWidget* there = QApplication::widgetAt(global);
  ASSERT_NE(there, nullptr) << control->objectName().toStdString() << ": nothing is shown there";
  // Through the window, which finds the control under the pointer itself.
  QWindow* window = there->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  // The point is turned into the coordinates of the window found, which need not be the control's
  // own window.
  QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
  QApplication::processEvents();
}

namespace {

// Sees the window manager's close request for one native window arrive.
class CloseRequestSeen : public QAbstractNativeEventFilter {
 public:
  // Must exist before the request is sent, or a quick answer passes unseen. It notes the request
  // and leaves the closing to Qt.
  explicit CloseRequestSeen(WId window) : window_(window) {
    qGuiApp->installNativeEventFilter(this);
  }
  ~CloseRequestSeen() override { qGuiApp->removeNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    WId to = 0;
    // The filter sees the native events of the whole program, so a close request for another of
    // its windows must not count.
    if (ui::IsCloseRequest(type, message, &to) && to == window_) seen = true;
    return false;
  }
  bool seen = false;

 private:
  WId window_;
};

// Qt's own connection, which belongs to Qt and must not be closed here. It is null on a platform
// other than X11, such as offscreen, so a caller has to be sure of the platform or test the
// result.
xcb_connection_t* x11() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// The root of the first screen. The connection must not be null, as the setup is read without a
// check.
xcb_window_t rootWindow(xcb_connection_t* c) {
  return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Where the window system shows a window's inside on the screen, its title bar and borders left
// out (under a window manager: its own window's place and size).
QRect shownInside(QWidget* window) {
  // A window's geometry gives its place within its parent, which under a window manager is often
  // the frame. So only the size is taken from it, and the place comes from translating the
  // window's origin to the root. If the window system gives neither reply, the rectangle stays
  // empty. The replies are allocated by xcb and freed by the caller.
  xcb_connection_t* c = x11();
  const auto id = static_cast<xcb_window_t>(window->winId());
  QRect inside;
  if (auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr)) {
    inside.setSize(QSize(g->width, g->height));
    std::free(g);
  }
  if (auto* t = xcb_translate_coordinates_reply(
          c, xcb_translate_coordinates(c, id, rootWindow(c), 0, 0), nullptr)) {
    inside.moveTopLeft(QPoint(t->dst_x, t->dst_y));
    std::free(t);
  }
  return inside;
}

// Asks the window manager something about a window, as a taskbar, pager or panel does: a client
// message to the root window.
void askWindowManager(xcb_window_t window, const char* request, std::array<uint32_t, 3> data) {
  ASSERT_NE(x11(), nullptr);
  // An atom of none would make a message that asks for nothing. The checks end only this function,
  // so a caller goes on and then fails at its own wait.
  ASSERT_NE(ui::X11Atom(request), static_cast<uint32_t>(XCB_ATOM_NONE)) << request;
  ui::AskWindowManager(window, request, {data[0], data[1], data[2], 0});
}

// Asks the window manager to close a window, as a taskbar or pager does (_NET_CLOSE_WINDOW),
// from a pager or taskbar: the operator's own request.
void askWindowManagerToClose(WId window) {
  // This request carries the time first and the source second, the other way round from
  // _NET_ACTIVE_WINDOW in bringBackFromOutside.
  askWindowManager(static_cast<xcb_window_t>(window), "_NET_CLOSE_WINDOW",
                   {XCB_CURRENT_TIME, 2, 0});
}

// Sees a window go down (minimised, or hidden by a desktop shown) from now on: by the window
// system's own event, its window unmapped, which no request the program answers at once can hide,
// or by Qt's state where there is no window manager.
class GoesDown : public QObject, public QAbstractNativeEventFilter {
 public:
  // Takes both routes at once, so the same watcher serves with and without a window manager. Make
  // it before the request: a window that goes down and is brought straight back is caught only by
  // its event, as looking at its state later would find it up.
  explicit GoesDown(QWidget* window) : id_(window->winId()) {
    window->installEventFilter(this);
    qGuiApp->installNativeEventFilter(this);
  }
  ~GoesDown() override { qGuiApp->removeNativeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange &&
        static_cast<QWidget*>(watched)->isMinimized())
      seen = true;
    // Only watched: the window still handles its change of state.
    return false;
  }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client and is masked off, so that 0x92 and 0x12
    // both count as UnmapNotify (18). The events of the program's other windows are left out by
    // the id.
    if ((event->response_type & 0x7f) == XCB_UNMAP_NOTIFY &&
        reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == id_)
      seen = true;
    return false;
  }
  // Stays true once set, even if the window comes up again.
  bool seen = false;

 private:
  WId id_;
};

// Sees the window manager answer a request about a window from now on: the state it gives the
// window changed, or the window's place or size.
class WindowManagerAnswers : public QAbstractNativeEventFilter {
 public:
  // Made after takenUp and before the request: earlier, the changes that come with showing the
  // window could pass for the answer, and later, a quick answer would be missed.
  explicit WindowManagerAnswers(QWidget* window) : id_(window->winId()) {
    qGuiApp->installNativeEventFilter(this);
  }
  ~WindowManagerAnswers() override { qGuiApp->removeNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
      case XCB_PROPERTY_NOTIFY: {
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // A window's other properties change for many reasons, a new title for one, so only its
        // state counts here.
        if (change->window == id_ && change->atom == ui::X11Atom("_NET_WM_STATE")) seen = true;
        break;
      }
      case XCB_CONFIGURE_NOTIFY:
        if (reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == id_)
          seen = true;
        break;
      default:
        break;
    }
    return false;
  }
  // Says that something was answered, not that the request was granted, so callers look at the
  // outcome themselves.
  bool seen = false;

 private:
  WId id_;
};

// Sends a minimise of the window, as every task list sends one (WM_CHANGE_STATE to Iconic).
void askToMinimise(QWidget* window) {
  constexpr uint32_t kIconicState = 3;
  askWindowManager(static_cast<xcb_window_t>(window->winId()), "WM_CHANGE_STATE",
                   {kIconicState, 0, 0});
}

// Waits until the window manager has taken the window up (given it its state) and shows it, or
// holds it rolled up to its title bar (which JWM and Openbox do with the window unmapped): it
// takes requests only about the windows it manages.
void takenUp(QWidget* window) {
  // Every request from outside that relies on the window being managed comes after this wait. A
  // window that is never taken up is reported by an EXPECT, so the caller still sends its request.
  const auto id = static_cast<xcb_window_t>(window->winId());
  const auto rolledUp = [&] {
    const std::vector<uint32_t> state = ui::X11Property32(id, "_NET_WM_STATE");
    return std::find(state.begin(), state.end(), ui::X11Atom("_NET_WM_STATE_SHADED")) !=
           state.end();
  };
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        // WM_STATE appears when the window manager takes the window up. The state is read anew at
        // each look, as the window manager may set it at any time during the wait.
        return !ui::X11Property32(id, "WM_STATE").empty() &&
               (WindowSystemShows(window) || rolledUp());
      },
      kWindowManagerMs))
      << window->objectName().toStdString() << ": the window manager did not take it up";
}

}  // namespace

bool WindowSystemShows(QWidget* window) {
  // Qt's isVisible remains true for a minimised window, so it can only rule a window out. Asking
  // for the handle first keeps winId below from creating a native window for a widget that has
  // none.
  if (!window->isVisible() || !window->windowHandle()) return false;
  if (!UnderWindowManager()) return !window->isMinimized() && window->windowHandle()->isExposed();
  const auto id = static_cast<xcb_window_t>(window->winId());
  xcb_connection_t* c = x11();
  bool viewable = false;
  if (auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr)) {
    // Viewable means that the window and all its ancestors are mapped, so a client window still
    // mapped inside an unmapped frame does not count as shown.
    viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
  }
  constexpr uint32_t kNormalState = 1;
  const std::vector<uint32_t> state = ui::X11Property32(id, "WM_STATE");
  const std::vector<uint32_t> netState = ui::X11Property32(id, "_NET_WM_STATE");
  const bool markedHidden = std::find(netState.begin(), netState.end(),
                                      ui::X11Atom("_NET_WM_STATE_HIDDEN")) != netState.end();
  // The three signs must agree, since window managers differ in which of them they change first or
  // at all. A mapped window with WM_STATE 1 that still carries the hidden mark counts as not
  // shown.
  return viewable && !state.empty() && state.front() == kNormalState && !markedHidden;
}

// Waits for all the windows to be shown at the same moment with no look of the program pending. If
// the windows are shown but a look is still pending at the end of the time, the result is false
// and no failure is added, so the caller has to check the result.
bool ShownAgain(const std::vector<QWidget*>& windows) {
  const bool shown = QTest::qWaitFor(
      [&] {
        return std::all_of(windows.begin(), windows.end(), WindowSystemShows) &&
               !ui::LookForWindowsPending();
      },
      UnderWindowManager() ? kWindowManagerMs : 1000);
  // Names each window missing after the wait, where the result alone would not tell which.
  for (QWidget* w : windows)
    if (!WindowSystemShows(w)) ADD_FAILURE() << w->objectName().toStdString() << " is not shown";
  return shown;
}

void settleWindows() {
  if (!UnderWindowManager()) {
    QApplication::processEvents();
    return;
  }
  // The program's look and the window manager's answer to it: nothing left to look at for a
  // while.
  constexpr int kQuietMs = 300;
  QElapsedTimer quiet, all;
  quiet.start();
  all.start();
  // The quiet time starts over whenever a look is found pending. With one pending until 400 ms,
  // this returns at about 700 ms. The second clock bounds the whole, so windows that never come to
  // rest do not hold the test up for good.
  while (quiet.elapsed() < kQuietMs && all.elapsed() < kWindowManagerMs) {
    QTest::qWait(20);
    if (ui::LookForWindowsPending()) quiet.restart();
  }
}

// Closes by the window manager's real close key when the test run names one. Otherwise it follows
// in Qt what a close from outside would meet, with the program's handling of a blocked window
// first, then the modal window's block, then a close event.
void closeFromOutside(QWidget* window) {
  ASSERT_TRUE(window && window->isWindow() && window->windowHandle());
  QWindow* handle = window->windowHandle();
  const char* closeKey = std::getenv("TSST_TEST_CLOSE_KEY");
  if (closeKey && *closeKey && QGuiApplication::platformName() == "xcb") {
    // In place before the key or the request, so that the arrival cannot come between the sending
    // and the watching.
    CloseRequestSeen arrival(window->winId());
    // The key goes to the window the window manager holds active, which follows the program's
    // focus a moment later (later still on a busy machine): it is pressed once the window manager
    // holds this one active, as a person presses it looking at the window in front.
    const auto active = [&] {
      return ui::X11Property32(rootWindow(x11()), "_NET_ACTIVE_WINDOW") ==
             std::vector<uint32_t>{static_cast<uint32_t>(window->winId())};
    };
    // The focus is looked at first, so a window without it costs no wait. Pressing the key then
    // would close whichever window is in front, so a window that is not active gets the task
    // list's request instead.
    const bool byKey =
        QGuiApplication::focusWindow() == handle && QTest::qWaitFor(active, kWindowManagerMs);
    if (byKey)
      EXPECT_EQ(QProcess::execute("xdotool", {"key", "--clearmodifiers", closeKey}), 0);
    else
      askWindowManagerToClose(window->winId());
    // Proves that the request reached the window, which a refusal by the program to close would
    // otherwise look like the lack of.
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrival.seen; }, kWindowManagerMs))
        << window->objectName().toStdString() << ": the window manager sent no close request"
        << (byKey ? " to its close key" : " asked to close it") << "; the active window now "
        << testing::PrintToString(ui::X11Property32(rootWindow(x11()), "_NET_ACTIVE_WINDOW"))
        << ", the window " << window->winId();
    // What it started (a handling soon after the request) runs.
    QTest::qWait(100);
    return;
  }
  // True means that the program took the request for this window itself, so no close event may
  // follow it.
  if (ui::TakeCloseRequestOfBlockedWindow(*window)) {
    QApplication::processEvents();
    return;
  }
  // A window blocked by another modal window gets no close event. A window that belongs to the
  // modal one, as its child or as a dialog over it, is not blocked by it and goes on.
  QWindow* modal = QGuiApplication::modalWindow();
  if (modal && modal != handle && !modal->isAncestorOf(handle, QWindow::IncludeTransients))
    return;
  QCloseEvent close;
  // Sent to the native window's object and not to the widget, so it takes Qt's own path for a
  // close from the window system. sendEvent returns once it has been handled, and what that
  // handling posted runs next.
  QCoreApplication::sendEvent(handle, &close);
  QApplication::processEvents();
}

bool UnderWindowManager() {
  if (QGuiApplication::platformName() != "xcb") return false;
  xcb_connection_t* c = x11();
  // A window manager that follows the EWMH standard puts this property on the root window. Running
  // on X11 without one, as on a bare virtual server, therefore takes the same route as offscreen.
  return c && !ui::X11Property32(rootWindow(c), "_NET_SUPPORTING_WM_CHECK").empty();
}

void minimiseFromOutside(QWidget* window) {
  ASSERT_TRUE(window && window->isWindow() && window->windowHandle());
  // Watching starts before the wait and the request, and its flag is latched. The check thus
  // passes even when the program brings the window straight back up.
  GoesDown down(window);
  if (UnderWindowManager()) {
    takenUp(window);
    askToMinimise(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return down.seen; }, kWindowManagerMs))
        << window->objectName().toStdString() << ": the window manager did not minimise it";
  } else {
    // Added to the state the window has, so a maximised window is still maximised when it comes
    // back.
    window->setWindowState(window->windowState() | Qt::WindowMinimized);
  }
  settleWindows();
}

// Sends many requests without waiting for any, so that they overlap the program's answers to them.
// It returns without settling, and a caller that looks at the windows afterwards calls
// settleWindows first.
void minimisedAgainAndAgain(QWidget* window, int times) {
  ASSERT_TRUE(window && window->isWindow() && window->windowHandle());
  if (!UnderWindowManager()) {
    for (int i = 0; i < times; ++i) {
      window->setWindowState(window->windowState() | Qt::WindowMinimized);
      QApplication::processEvents();
    }
    return;
  }
  takenUp(window);
  // About a second in all, each request sent without waiting for what it does.
  for (int i = 0; i < times; ++i) {
    askToMinimise(window);
    // 50 times gives 20 ms between requests. With times 0 the loop is not entered, so nothing is
    // divided by it.
    QTest::qWait(1000 / times);
  }
}

// Mixes minimising and closing, to meet the program with a close while it is still bringing the
// window back. Both widgets are used in each round, so neither may be destroyed by being closed.
void minimisedAndClosedAgainAndAgain(QWidget* window, QWidget* frame, int times) {
  ASSERT_TRUE(window && window->isWindow() && window->windowHandle());
  if (!UnderWindowManager()) {
    for (int i = 0; i < times; ++i) {
      window->setWindowState(window->windowState() | Qt::WindowMinimized);
      closeFromOutside(window);
      // With 50 rounds the frame is asked to close in rounds 0, 10, 20, 30 and 40.
      if (i % 10 == 0) closeFromOutside(frame);
    }
    return;
  }
  takenUp(window);
  xcb_connection_t* c = x11();
  const auto id = static_cast<xcb_window_t>(window->winId());
  for (int i = 0; i < times; ++i) {
    askToMinimise(window);
    // The window manager's own close (WM_DELETE_WINDOW, sent to the window as a window manager
    // sends it), and a task list's.
    xcb_client_message_event_t close{};
    // Built by hand, because this message goes to the window itself and not to the root window
    // where requests to the window manager go.
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = id;
    close.type = ui::X11Atom("WM_PROTOCOLS");
    close.data.data32[0] = ui::X11Atom("WM_DELETE_WINDOW");
    close.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the X server hands the message to the client that made the window,
    // which is this program. Qt then takes it as a close asked by the window manager.
    xcb_send_event(c, 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    xcb_flush(c);
    askWindowManagerToClose(window->winId());
    if (i % 10 == 0) askWindowManagerToClose(frame->winId());
    QTest::qWait(1000 / times);
  }
}

void maximiseFromOutside(QWidget* window) {
  stateFromOutside(window, true, {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
}

// Turns one or two states on or off in one request, which is how both directions of maximising
// change together. It returns when the window manager has answered or been given its time, and
// does not check that the state was taken.
void stateFromOutside(QWidget* window, bool on, const std::vector<const char*>& states) {
  ASSERT_TRUE(window && window->isWindow() && window->windowHandle());
  // The request has room for two states, hence the limit.
  ASSERT_TRUE(!states.empty() && states.size() <= 2);
  if (!UnderWindowManager()) {
    Qt::WindowStates changed;
    // Either maximised direction turns into Qt's single maximised state. A name that is neither
    // fullscreen nor maximised changes nothing on this route.
    for (const std::string state : states) {
      if (state == "_NET_WM_STATE_FULLSCREEN") changed |= Qt::WindowFullScreen;
      if (state.starts_with("_NET_WM_STATE_MAXIMIZED")) changed |= Qt::WindowMaximized;
    }
    window->setWindowState(on ? window->windowState() | changed : window->windowState() & ~changed);
    QApplication::processEvents();
    return;
  }
  takenUp(window);
  WindowManagerAnswers answer(window);
  const std::vector<uint32_t> before = ui::X11Property32(window->winId(), "_NET_WM_STATE");
  // True if at least one state is not yet as asked. Asked on with only the vertical one set, the
  // horizontal one is absent, false differs from on, and an answer is waited for. With both set
  // already, the wait is skipped.
  const bool changes = std::any_of(states.begin(), states.end(), [&](const char* state) {
    return (std::find(before.begin(), before.end(), ui::X11Atom(state)) != before.end()) != on;
  });
  constexpr uint32_t kRemove = 0, kAdd = 1;
  // The second place holds 0 when only one state is asked for, as front and back would otherwise
  // name the same one twice.
  askWindowManager(static_cast<xcb_window_t>(window->winId()), "_NET_WM_STATE",
                   {on ? kAdd : kRemove, ui::X11Atom(states.front()),
                    states.size() > 1 ? ui::X11Atom(states.back()) : 0});
  // A window manager that refuses the request tells nothing: it is given a while. One asked for
  // the state the window is in already has nothing to answer.
  if (changes) (void)QTest::qWaitFor([&] { return answer.seen; }, 3000);
  settleWindows();
}

namespace {

// A move and resize from outside (_NET_MOVERESIZE_WINDOW), as wmctrl sends it: the window's own
// gravity, the values of the place and size named by flags, no source told.
void moveResizeFromOutside(QWidget* window, const QRect& wanted, bool move, bool resize = true) {
  // The one way for the three functions below. Without a window manager each case has its own Qt
  // call, so a move leaves the size alone and a resize leaves the place alone.
  ASSERT_TRUE(window && window->isWindow() && window->windowHandle());
  if (!UnderWindowManager()) {
    if (move && resize)
      window->setGeometry(wanted);
    else if (move)
      window->move(wanted.topLeft());
    else
      window->resize(wanted.size());
    QApplication::processEvents();
    return;
  }
  takenUp(window);
  WindowManagerAnswers answer(window);
  // Each flag says that its value counts. Place and size together give 0xF00, a move alone 0x300
  // and a resize alone 0xC00. The low byte stays 0, which stands for the window's own gravity.
  constexpr uint32_t kX = 1 << 8, kY = 1 << 9, kWidth = 1 << 10, kHeight = 1 << 11;
  // All four values are sent whatever the flags, and those without a flag are ignored. A negative
  // place goes as its two's complement, so -10 is sent as 0xFFFFFFF6.
  ui::AskWindowManager(window->winId(), "_NET_MOVERESIZE_WINDOW",
                       {(move ? kX | kY : 0) | (resize ? kWidth | kHeight : 0),
                        static_cast<uint32_t>(wanted.x()),
                        static_cast<uint32_t>(wanted.y()), static_cast<uint32_t>(wanted.width()),
                        static_cast<uint32_t>(wanted.height())});
  // A window manager that refuses the request tells nothing: it is given a while.
  (void)QTest::qWaitFor([&] { return answer.seen; }, 3000);
  settleWindows();
}

}  // namespace

void resizeFromOutside(QWidget* window, const QRect& wanted) {
  moveResizeFromOutside(window, wanted, true);
}

void resizeFromOutside(QWidget* window, const QSize& wanted) {
  // The place given here is a filler, as a resize alone does not flag it.
  moveResizeFromOutside(window, QRect(QPoint(), wanted), false);
}

void moveFromOutside(QWidget* window, const QPoint& to) {
  // An empty QSize is -1 by -1, which does no harm because the size is not flagged.
  moveResizeFromOutside(window, QRect(to, QSize()), true, false);
}

// Moves the real pointer with xdotool, so the window manager's own handling of a drag runs, unlike
// moveFromOutside with its single request. The pointer is left where the drag ended.
void dragByTitleBar(QWidget* window, const QPoint& by) {
  ASSERT_TRUE(window && window->isWindow() && window->windowHandle());
  if (!UnderWindowManager()) {
    window->move(window->pos() + by);
    QApplication::processEvents();
    return;
  }
  takenUp(window);
  const QRect frame = FrameWindow(window);
  const QMargins around = ui::Decorations(*window);
  // Without a title bar the press would land in the window's inside and work a control there.
  ASSERT_GT(around.top(), 0) << "no title bar to take it by";
  // The middle of the title bar, clear of its buttons at either end.
  const QPoint from(frame.x() + frame.width() / 2, frame.y() + around.top() / 2);
  // Taken before the first press, as the distance moved is measured from here.
  const std::optional<QRect> before = ui::ShownFramed(*window);
  const auto pointer = [](const QStringList& args) {
    EXPECT_EQ(QProcess::execute("xdotool", args), 0) << args.join(' ').toStdString();
  };
  pointer({"mousemove", QString::number(from.x()), QString::number(from.y())});
  QTest::qWait(100);
  pointer({"mousedown", "1"});
  // In steps, as a hand moves it.
  constexpr int kSteps = 10;
  for (int i = 1; i <= kSteps; ++i) {
    QTest::qWait(30);
    // The product comes before the division, so the last step lands exactly on the whole way. For
    // a way of 25 to the right the steps round to whole points, and the tenth is 25.
    const QPoint at = from + by * i / kSteps;
    pointer({"mousemove", QString::number(at.x()), QString::number(at.y())});
  }
  QTest::qWait(100);
  pointer({"mouseup", "1"});
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const std::optional<QRect> shown = ui::ShownFramed(*window);
        // A window manager may take the first steps as the start of the drag only (Fluxbox).
        const QPoint moved = shown && before ? shown->topLeft() - before->topLeft() : QPoint();
        // The way moved is measured along the way asked, and half of it is enough. For a drag by
        // (100, 40) the product must reach 5800: a window moved by (60, 20) gives 6800 and passes,
        // one moved by (40, 20) gives 4800 and does not. A window whose frame is not shown counts
        // as not moved.
        return moved.x() * by.x() + moved.y() * by.y() >= QPoint::dotProduct(by, by) / 2;
      },
      kWindowManagerMs))
      << window->objectName().toStdString() << ": not dragged by the pointer from "
      << before.value_or(QRect()).x() << "," << before.value_or(QRect()).y() << " to "
      << ui::ShownFramed(*window).value_or(QRect()).x() << ","
      << ui::ShownFramed(*window).value_or(QRect()).y();
}

// Waits until the window has the size in Qt and on the screen, and returns true at the first look
// where all of it holds. Call it after the windows have settled, or a size about to change would
// pass.
bool KeepsItsSize(QWidget* window, const QSize& size) {
  const auto kept = [&] {
    if (window->size() != size) return false;
    if (!UnderWindowManager()) return true;
    const std::vector<uint32_t> state = ui::X11Property32(window->winId(), "_NET_WM_STATE");
    // A window can have the wanted size only because it is maximised or fills the screen, and a
    // rolled-up one can still report its full size. None of these counts as keeping it.
    for (const char* maximised : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                                  "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_SHADED"})
      if (std::find(state.begin(), state.end(), ui::X11Atom(maximised)) != state.end())
        return false;
    // The window system shows it at that size too.
    return shownInside(window).size() == size;
  };
  return QTest::qWaitFor(kept, UnderWindowManager() ? kWindowManagerMs : 1000);
}

void showDesktopFromOutside(QWidget* frame) {
  ASSERT_TRUE(frame && frame->isWindow() && frame->windowHandle());
  if (UnderWindowManager()) {
    const xcb_window_t root = rootWindow(x11());
    // A window manager still in its desktop shown since the last time (a window brought back
    // may leave it so) takes a second request for nothing: it is ended first, as a panel's
    // button toggles it.
    const auto showing = [&] {
      // A missing property gives an empty list, which differs from {1}, so a window manager that
      // does not tell counts as not showing the desktop.
      return ui::X11Property32(root, "_NET_SHOWING_DESKTOP") == std::vector<uint32_t>{1};
    };
    if (showing()) {
      askWindowManager(root, "_NET_SHOWING_DESKTOP", {0, 0, 0});
      EXPECT_TRUE(QTest::qWaitFor([&] { return !showing(); }, kWindowManagerMs));
      settleWindows();
    }
    takenUp(frame);
    GoesDown down(frame);
    // The window manager's own list of what it supports decides the route: the standard request if
    // it is there, else the key named by the environment, else a failure that says neither exists.
    const std::vector<uint32_t> supported = ui::X11Property32(root, "_NET_SUPPORTED");
    const char* key = std::getenv("TSST_TEST_SHOW_DESKTOP_KEY");
    if (std::find(supported.begin(), supported.end(), ui::X11Atom("_NET_SHOWING_DESKTOP")) !=
        supported.end())
      askWindowManager(root, "_NET_SHOWING_DESKTOP", {1, 0, 0});
    else if (key && *key)  // a window manager with a key of its own for it (Fluxbox)
      EXPECT_EQ(QProcess::execute("xdotool", {"key", "--clearmodifiers", key}), 0);
    else
      ADD_FAILURE() << "the window manager has no desktop shown, and no key names one";
    // Only the frame is watched, so this tells nothing of whether the program's other windows went
    // down.
    EXPECT_TRUE(QTest::qWaitFor([&] { return down.seen; }, kWindowManagerMs))
        << "the window manager did not show the desktop";
  } else {
    // Dialogs and other windows of their own go down along with the frame, as they would when a
    // desktop is shown.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) w->setWindowState(w->windowState() | Qt::WindowMinimized);
  }
  settleWindows();
}

void bringBackFromOutside(QWidget* window) {
  ASSERT_TRUE(window && window->isWindow() && window->windowHandle());
  if (UnderWindowManager()) {
    // From a pager or task list, as a person's press on its button.
    askWindowManager(static_cast<xcb_window_t>(window->winId()), "_NET_ACTIVE_WINDOW",
                     {2, XCB_CURRENT_TIME, 0});
    // Being shown is the test here, not being active: a window manager may bring the window back
    // and keep the focus elsewhere.
    EXPECT_TRUE(QTest::qWaitFor([&] { return WindowSystemShows(window); }, kWindowManagerMs))
        << window->objectName().toStdString() << ": the window manager did not bring it back";
  } else {
    // Only the minimised state is taken away, so a maximised window comes back maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  }
  settleWindows();
}

namespace {

// A hidden mark left on a window the window system shows, as a window manager that left it on a
// window shown again would (JWM once did): written into the state the window manager gives it.
void leaveHiddenMark(QWidget* window) {
  if (!UnderWindowManager()) return;
  xcb_connection_t* c = x11();
  const auto id = static_cast<xcb_window_t>(window->winId());
  // The property is read, added to and replaced as a whole, so the states the window manager gave
  // stay in it.
  std::vector<uint32_t> state = ui::X11Property32(id, "_NET_WM_STATE");
  state.push_back(ui::X11Atom("_NET_WM_STATE_HIDDEN"));
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, ui::X11Atom("_NET_WM_STATE"), XCB_ATOM_ATOM,
                      32, static_cast<uint32_t>(state.size()), state.data());
  // From here WindowSystemShows calls the window not shown although it is on the screen, until the
  // property is written again without the mark.
  xcb_flush(c);
}

}  // namespace

std::vector<WayDownAndBack> WaysDownAndBack(QWidget* standing, QWidget* question,
                                            QWidget* frame) {
  // Nothing happens until an entry's function is called. Each one holds copies of the pointers, so
  // the three widgets must still exist when it runs. The name goes with it, so a test can say
  // which way failed.
  return {
      {"the window standing over all minimised", [=] { minimiseFromOutside(standing); }},
      {"the question minimised", [=] { minimiseFromOutside(question); }},
      {"the window standing over all minimised fifty times in a second",
       [=] {
         minimisedAgainAndAgain(standing, 50);
         // minimisedAgainAndAgain does not settle by itself, while the single steps of the other
         // entries do.
         settleWindows();
       }},
      {"the question minimised fifty times in a second",
       [=] {
         minimisedAgainAndAgain(question, 50);
         settleWindows();
       }},
      {"the desktop shown, the frame brought back",
       [=] {
         showDesktopFromOutside(frame);
         bringBackFromOutside(frame);
       }},
      {"the frame minimised and brought back",
       [=] {
         minimiseFromOutside(frame);
         bringBackFromOutside(frame);
       }},
      {"a hidden mark left on the shown frame, then the window standing over all and the "
       "question minimised once each",
       [=] {
         leaveHiddenMark(frame);
         minimiseFromOutside(standing);
         minimiseFromOutside(question);
       }},
  };
}

// Puts a bare X window at the bottom of the screen that presents itself as a panel, so the window
// manager takes its height off the work area. Without X11 nothing is made, and the destructor
// finds nothing to remove.
BottomPanel::BottomPanel(int height) {
  xcb_connection_t* c = x11();
  if (!c) return;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  window_ = xcb_generate_id(c);
  // On a screen 1024 high, a panel of 40 starts at 984.
  const int16_t top = static_cast<int16_t>(screen->height_in_pixels - height);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, screen->root, 0, top,
                    screen->width_in_pixels, static_cast<uint16_t>(height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  const uint32_t dock = ui::X11Atom("_NET_WM_WINDOW_TYPE_DOCK");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, ui::X11Atom("_NET_WM_WINDOW_TYPE"),
                      XCB_ATOM_ATOM, 32, 1, &dock);
  // left, right, top, bottom, then the start and end of each edge's room.
  const std::array<uint32_t, 12> strut = {
      0, 0, 0, static_cast<uint32_t>(height), 0, 0, 0, 0, 0, 0, 0,
      static_cast<uint32_t>(screen->width_in_pixels - 1)};
  // Both forms are set, since a window manager may read only one. For 40 on a screen 1280 wide,
  // the long one holds 40 as its fourth value and 1279 as its twelfth, so the bottom edge is kept
  // over its full width. The short one is the first four values.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, ui::X11Atom("_NET_WM_STRUT_PARTIAL"),
                      XCB_ATOM_CARDINAL, 32, static_cast<uint32_t>(strut.size()), strut.data());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, ui::X11Atom("_NET_WM_STRUT"),
                      XCB_ATOM_CARDINAL, 32, 4, strut.data());
  // Mapped only after its properties are set, as a window manager reads them when it takes the
  // window up and might otherwise frame it as an ordinary window.
  xcb_map_window(c, window_);
  xcb_flush(c);
}

BottomPanel::~BottomPanel() {
  xcb_connection_t* c = x11();
  if (!c || !window_) return;
  xcb_destroy_window(c, window_);
  // Without the flush the request could wait in the connection's buffer, and the panel would still
  // take its room in the next test.
  xcb_flush(c);
}

// The processor time of the whole process so far, user and system together, to be taken twice and
// subtracted. 1 s and 250000 µs give 1250. The thread of an AnotherProgram drag counts in it too,
// and endDrag returns that share apart.
double ProgramCpuMs() {
  rusage used{};
  getrusage(RUSAGE_SELF, &used);
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
  };
  return ms(used.ru_utime) + ms(used.ru_stime);
}

bool OnTheDesktopShown(QWidget* window) {
  if (!UnderWindowManager()) return true;
  const std::vector<uint32_t> on = ui::X11Property32(window->winId(), "_NET_WM_DESKTOP");
  const std::vector<uint32_t> shown =
      ui::X11Property32(rootWindow(x11()), "_NET_CURRENT_DESKTOP");
  // A window or window manager that names no desktop counts as being on the one shown. 0xFFFFFFFF
  // is the mark of a window that is on all desktops.
  return on.empty() || shown.empty() || on.front() == 0xFFFFFFFF || on == shown;
}

void desktopOfWindowShown(QWidget* window) {
  if (!UnderWindowManager()) return;
  const std::vector<uint32_t> on = ui::X11Property32(window->winId(), "_NET_WM_DESKTOP");
  const xcb_window_t root = rootWindow(x11());
  const auto shown = [&] { return ui::X11Property32(root, "_NET_CURRENT_DESKTOP"); };
  // Nothing is asked for when the window names no desktop, is on all of them, or is on the one
  // shown already.
  if (on.empty() || on.front() == 0xFFFFFFFF || shown() == on) return;
  constexpr uint32_t kFromPager = 2;
  ui::AskWindowManager(root, "_NET_CURRENT_DESKTOP", {on.front(), kFromPager, 0, 0, 0});
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == on; }, kWindowManagerMs))
      << "the window manager did not show desktop " << on.front();
  settleWindows();
}

// Shared between the test and the drag's thread without a lock. The thread alone writes the two
// numbers, and endDrag reads them only after joining it.
struct AnotherProgram::Drag {
  std::thread thread;
  int moves = 0;
  double cpuMs = 0;
};

// Opens a second connection, so the X server and the window manager see a client apart from the
// program under test. Where there is no X11 or the connection fails, c_ is left unset, and the
// methods then return at once with nothing done.
AnotherProgram::AnotherProgram() {
  if (!x11()) return;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    // A failed connection is still an object that has to be released.
    xcb_disconnect(c);
    return;
  }
  c_ = c;
}

AnotherProgram::~AnotherProgram() {
  // Joined before the connection goes, as the thread is still using it, and destroying a
  // std::thread that was not joined ends the process.
  if (drag_) endDrag();
  // The X server destroys the windows made over this connection when it closes, so the marker and
  // the windows of storm need no removal of their own.
  if (c_) xcb_disconnect(static_cast<xcb_connection_t*>(c_));
}

// Moves a window about from a thread of its own, so the load goes on while the test runs the
// program's event loop. A second call during a drag does nothing. perSecond must be above 0, as it
// divides.
void AnotherProgram::startDrag(int perSecond, int ms) {
  if (!c_ || drag_) return;
  auto* c = static_cast<xcb_connection_t*>(c_);
  drag_ = new Drag;
  // The connection and the drag's record are captured as copies of their pointers, so the thread
  // does not touch this object's own fields.
  drag_->thread = std::thread([c, perSecond, ms, drag = drag_] {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 200, 150, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(c, window);
    xcb_flush(c);
    // This clock counts the processor time of this thread alone, so the sleeping between the moves
    // is not in it.
    timespec start{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    const auto began = std::chrono::steady_clock::now();
    const auto step = std::chrono::microseconds(1000000 / perSecond);
    // Each step has a fixed time of its own, counted from the start. A step that comes late is
    // followed by the next without a pause, so the number of moves holds on a busy machine: 50 a
    // second for 1000 ms gives 50 moves.
    for (auto next = began; next - began < std::chrono::milliseconds(ms); next += step) {
      std::this_thread::sleep_until(next);
      // To and fro across the screen's upper half.
      const uint32_t at[] = {static_cast<uint32_t>(20 + (drag->moves * 7) % 400),
                             static_cast<uint32_t>(20 + (drag->moves * 3) % 200)};
      // The two directions wrap separately, x within 20 to 419 and y within 20 to 219. At move 58
      // x has wrapped to 26 while y is at 194, so each request really changes the place.
      xcb_configure_window(c, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
      xcb_flush(c);
      ++drag->moves;
    }
    xcb_destroy_window(c, window);
    // A question whose answer is thrown away. The server answers requests in order, so once it
    // has, all the moves and the removal of the window have been taken.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    timespec end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    drag->cpuMs = static_cast<double>(end.tv_sec - start.tv_sec) * 1000.0 +
                  static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e6;
  });
}

// Blocks until the drag has run its full time, then gives the number of moves made and the
// processor time in milliseconds they took. Without a drag both are 0.
std::pair<int, double> AnotherProgram::endDrag() {
  if (!drag_) return {0, 0};
  drag_->thread.join();
  // Copied before the record is deleted. Clearing the pointer lets startDrag begin another.
  const std::pair<int, double> done{drag_->moves, drag_->cpuMs};
  delete drag_;
  drag_ = nullptr;
  return done;
}

void AnotherProgram::ask(WId window, const char* request, const std::array<uint32_t, 5>& data) {
  if (!c_) return;
  auto* c = static_cast<xcb_connection_t*>(c_);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window);
  message.type = atom(request);
  std::copy(data.begin(), data.end(), message.data.data32);
  // These two masks on the root window are how such a request reaches the window manager, which is
  // the client that selected them there.
  xcb_send_event(c, 0, rootWindow(c),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
}

uint32_t AnotherProgram::atom(const char* name) {
  if (!c_) return 0;
  auto* c = static_cast<xcb_connection_t*>(c_);
  // The 0 lets the server make the name if nobody has used it yet, so the result is 0 only without
  // a connection or an answer.
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  if (!reply) return 0;
  const uint32_t a = reply->atom;
  std::free(reply);
  return a;
}

void AnotherProgram::watch(const std::vector<WId>& windows) {
  if (!c_) return;
  auto* c = static_cast<xcb_connection_t*>(c_);
  // X keeps a separate event mask for each client, so selecting these here leaves Qt's own choice
  // for the same windows as it is.
  const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
  for (const WId w : windows)
    xcb_change_window_attributes(c, static_cast<xcb_window_t>(w), XCB_CW_EVENT_MASK, &mask);
  // Throws away what is queued so far, so the next toldSince counts only from here.
  toldSince();
}

namespace {
// What an event told of which window, as the window system names it.
std::string toldOf(xcb_connection_t* c, const xcb_generic_event_t* e) {
  // Each of these tells its window in the same place (after the window it was sent to).
  static const std::map<int, const char*> kNotifies = {
      {XCB_CONFIGURE_NOTIFY, "ConfigureNotify"}, {XCB_MAP_NOTIFY, "MapNotify"},
      {XCB_UNMAP_NOTIFY, "UnmapNotify"},         {XCB_REPARENT_NOTIFY, "ReparentNotify"},
      {XCB_GRAVITY_NOTIFY, "GravityNotify"},     {XCB_CIRCULATE_NOTIFY, "CirculateNotify"},
      {XCB_DESTROY_NOTIFY, "DestroyNotify"}};
  // Takes off the bit that marks an event sent by another client, so both kinds find the same
  // name.
  const int type = e->response_type & 0x7f;
  std::string kind;
  uint32_t window = 0;
  if (const auto n = kNotifies.find(type); n != kNotifies.end()) {
    kind = n->second;
    window = reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window;
  } else if (type == XCB_PROPERTY_NOTIFY) {
    const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
    kind = "PropertyNotify " + std::to_string(p->atom);
    // Atom names are fetched from the server, a round trip for each event. If that fails, the name
    // stays the atom's number.
    if (xcb_get_atom_name_reply_t* r =
            xcb_get_atom_name_reply(c, xcb_get_atom_name(c, p->atom), nullptr)) {
      kind = "PropertyNotify " +
             std::string(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r));
      std::free(r);
    }
    window = p->window;
  } else {
    // An event of another kind is told without a window, as it need not hold one in a known place.
    return "event " + std::to_string(type);
  }
  char id[16];
  std::snprintf(id, sizeof id, " 0x%x", window);
  return kind + id;
}
}  // namespace

// Returns how many events came since the last call and, if asked, a summary such as "2
// ConfigureNotify 0x1c00003; 1 MapNotify 0x1c00003", in the order of the names.
int AnotherProgram::toldSince(std::string* what) {
  if (!c_) return 0;
  auto* c = static_cast<xcb_connection_t*>(c_);
  // The round trip brings in all the events the server sent before its answer, so the loop below
  // can take them from the queue without waiting.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  // Taken first, then named: naming asks the window system, which may queue what came later.
  std::vector<xcb_generic_event_t*> events;
  while (xcb_generic_event_t* e = xcb_poll_for_queued_event(c)) {
    // Type 0 is the X server's report of a failed request, which a window gone meanwhile can
    // cause. It is no news of a window and is not counted.
    if (e->response_type != 0) events.push_back(e);  // not an error
    else std::free(e);
  }
  std::map<std::string, int> kinds;
  for (xcb_generic_event_t* e : events) {
    // Naming is skipped when no text is wanted, which spares the round trips.
    if (what) kinds[toldOf(c, e)]++;
    std::free(e);
  }
  if (what) {
    what->clear();
    for (const auto& [kind, count] : kinds)
      *what += (what->empty() ? "" : "; ") + std::to_string(count) + " " + kind;
  }
  return static_cast<int>(events.size());
}

// Finds out when the window manager has worked its way to a request sent now, by having it change
// a state of a window of this object's own. Requests sent before reach it earlier, so its answer
// tells that it has come past them. Returns false if the time runs out, and true at once where
// there is no X connection to wait on.
bool AnotherProgram::awaitWindowManager(int ms, const std::function<void()>& meanwhile) {
  if (!c_) return true;
  auto* c = static_cast<xcb_connection_t*>(c_);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const uint32_t state = atom("_NET_WM_STATE"), above = atom("_NET_WM_STATE_ABOVE");
  const auto given = [&](bool on) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, marker_, state, XCB_ATOM_ATOM, 0, 32), nullptr);
    bool has = false;
    if (r) {
      const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
      // The length is in bytes and each atom has four, so 12 bytes are three atoms. A window
      // without the property gives length 0, an empty range and so no mark.
      has = std::find(v, v + xcb_get_property_value_length(r) / 4, above) !=
            v + xcb_get_property_value_length(r) / 4;
      std::free(r);
    }
    return has == on;
  };
  QElapsedTimer waited;
  waited.start();
  // The marker is made at the first call and kept, so later calls spend their time only on the
  // answer.
  if (!marker_) {
    marker_ = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, marker_, screen->root, 0, 0, 50, 50, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(c, marker_);
    xcb_flush(c);
    // Taken up by the window manager: it gives the window a state.
    while (waited.elapsed() < ms) {
      xcb_get_property_reply_t* r = xcb_get_property_reply(
          c, xcb_get_property(c, 0, marker_, atom("WM_STATE"), XCB_GET_PROPERTY_TYPE_ANY, 0, 2),
          nullptr);
      const bool takenUp = r && xcb_get_property_value_length(r) > 0;
      std::free(r);
      // If the time ends before the window is taken up, the toggle is still sent, the loop after
      // it is not entered, and the result is false.
      if (takenUp) break;
      // A caller whose own windows the window manager may be waiting on passes its event
      // processing here. Given that, there is no pause, so the function sets the pace of the
      // looks.
      meanwhile ? meanwhile() : QThread::msleep(10);
    }
  }
  // Toggled: whatever it held, it holds the other once the request is carried out.
  const bool on = !given(true);
  // The first 2 asks for a toggle, and the one in the fourth place names a pager as the source.
  ask(marker_, "_NET_WM_STATE", {2, above, 0, 2, 0});
  while (waited.elapsed() < ms) {
    if (given(on)) return true;
    meanwhile ? meanwhile() : QThread::msleep(10);
  }
  return false;
}

// Repeats the round trip until one takes less than a second, the sign that the window manager has
// no backlog left. Round trips of 2400, 1300 and 200 ms end with roundTrips at 3 and true.
bool AnotherProgram::awaitWindowManagerAtEase(int ms, int& roundTrips,
                                              const std::function<void()>& meanwhile) {
  QElapsedTimer waited;
  waited.start();
  for (roundTrips = 1;; ++roundTrips) {
    QElapsedTimer one;
    one.start();
    // Each round trip gets only what is left of the whole time: after 1200 of 5000 ms, 3800. The
    // lower bound of 0 stops a negative rest, and a round trip given 0 returns false.
    if (!awaitWindowManager(static_cast<int>(std::max<qint64>(0, ms - waited.elapsed())),
                            meanwhile))
      return false;
    if (one.elapsed() < 1000) return true;
  }
}

// Floods the window manager with requests of many kinds about this object's windows, the given
// ones and ids that name no ordinary window. A round sends 10 kinds to all of them and one kind to
// the last four only, so with three given windows it is 10 times 27 and 4, or 274 messages.
void AnotherProgram::storm(const std::vector<WId>& windows, int rounds) {
  if (!c_) return;
  auto* c = static_cast<xcb_connection_t*>(c_);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  // The 20 windows are made once and kept for later calls, each 30 points further down and right
  // than the one before.
  while (own_.size() < 20) {
    const xcb_window_t w = xcb_generate_id(c);
    const auto at = static_cast<int16_t>(30 * own_.size());
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, at, at, 100, 80, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(c, w);
    own_.push_back(w);
  }
  // Once the server has answered, the windows exist, so the messages that follow do not name
  // windows still to be made.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  std::vector<uint32_t> about(own_.begin(), own_.end());
  for (const WId w : windows) about.push_back(static_cast<uint32_t>(w));
  constexpr uint32_t kNone = 0, kUnknown = 0x7FFFFF0, kUnknownToo = 0xFFFFFFFF;
  about.insert(about.end(), {screen->root, kNone, kUnknown, kUnknownToo});
  const uint32_t states[] = {atom("_NET_WM_STATE_HIDDEN"), atom("_NET_WM_STATE_FULLSCREEN"),
                             atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_SHADED"),
                             atom("_NET_WM_STATE_ABOVE"), atom("_NET_WM_STATE_SKIP_TASKBAR")};
  struct Kind {
    uint32_t type;
    // Set for requests that must not reach a real window. A close sent to the given windows would
    // end what the test is looking at.
    bool onlyTheUnknown = false;
  };
  const Kind kinds[] = {{atom("_NET_MOVERESIZE_WINDOW")}, {atom("_NET_WM_STATE")},
                        {atom("_NET_ACTIVE_WINDOW")},     {atom("WM_CHANGE_STATE")},
                        {atom("_KDE_WM_CHANGE_STATE")},   {atom("_NET_CLOSE_WINDOW"), true},
                        {atom("_NET_WM_MOVERESIZE")},     {atom("_NET_RESTACK_WINDOW")},
                        {atom("_NET_REQUEST_FRAME_EXTENTS")},
                        {atom("_NET_WM_FULLSCREEN_MONITORS")},
                        {atom("_NET_WM_DESKTOP")}};
  constexpr uint32_t kFromPager = 2, kIconic = 3, kNormal = 1;
  for (uint32_t r = 0; r < static_cast<uint32_t>(rounds); ++r) {
    const bool odd = r % 2;
    // The cases below go by place in the list of kinds, so a kind added in the middle shifts the
    // data of those after it. The default case serves the eleventh, _NET_WM_DESKTOP.
    for (size_t k = 0; k < std::size(kinds); ++k) {
      std::array<uint32_t, 5> data{};
      switch (k) {
        // Odd rounds flag place and size (0xF00), even ones the place alone (0x300). With the
        // source bit and the gravity in the low byte, that makes 0x1F0A and 0x130A. The changing
        // remainders keep the window manager from finding nothing to do.
        case 0: data = {(odd ? 0xF00u : 0x300u) | 1u << 12 | 10u, 10 + r % 50, 20, 300 + r % 7, 200}; break;
        // The first value goes through remove, add and toggle while the two states move along the
        // list. Round 4 adds the fifth and the first, above and hidden.
        case 1: data = {r % 3, states[r % 6], states[(r + 2) % 6], kFromPager, 0}; break;
        case 2: data = {kFromPager, 0, own_.front(), 0, 0}; break;
        case 3:
        case 4: data = {odd ? kIconic : kNormal, 0, 0, 0, 0}; break;
        case 5: data = {0, kFromPager, 0, 0, 0}; break;
        case 6: data = {100, 100, r % 12, 1, kFromPager}; break;
        case 7: data = {kFromPager, own_[1], r % 5, 0, 0}; break;
        case 8:
        case 9: data = {7 * r, 7 * r + 1, 7 * r + 2, 7 * r + 3, 7 * r + 4}; break;
        // Odd rounds ask for all desktops at once, even ones for the desktop numbered 3, whether
        // or not there is one.
        default: data = {odd ? 0xFFFFFFFFu : 3u, kFromPager, 0, 0, 0}; break;
      }
      for (const uint32_t w : about) {
        const bool unknown = w == screen->root || w == kNone || w == kUnknown || w == kUnknownToo;
        if (kinds[k].onlyTheUnknown && !unknown) continue;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = w;
        message.type = kinds[k].type;
        std::copy(data.begin(), data.end(), message.data.data32);
        xcb_send_event(c, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
      }
    }
    // Sent off after each round, so the window manager starts on the first ones while the rest are
    // still being made.
    xcb_flush(c);
  }
  // Returns when the X server has taken all the messages. The window manager may be busy with them
  // for long after, which awaitWindowManagerAtEase waits out.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Tells whether the operator sees the control. Under X11 it compares pixels, so a window of
// another program lying over it is noticed, which Qt cannot know. Elsewhere it asks Qt what lies
// at the control's middle.
bool ShownOnTheScreen(QWidget* control, const std::vector<QWidget*>& inFront) {
  if (QGuiApplication::platformName() != "xcb") {
    QWidget* there = QApplication::widgetAt(control->mapToGlobal(control->rect().center()));
    return there && (there == control || control->isAncestorOf(there));
  }
  if (!control->isVisible() || control->width() <= 0 || control->height() <= 0) return false;
  // What the X server shows where the control is, against what the control paints.
  const QPoint at = control->mapToGlobal(QPoint(0, 0));
  const QImage shown =
      control->screen()->grabWindow(0, at.x(), at.y(), control->width(), control->height())
          .toImage()
          .convertToFormat(QImage::Format_RGB32);
  const QImage own = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Pictures of different sizes cannot be compared point by point.
  if (shown.size() != own.size()) return false;
  std::vector<QRect> covered;
  // The windows known to stand in front are moved into the control's coordinates and left out of
  // the count. With the control at (200, 100), a frame at (250, 120) covers from (50, 20).
  for (QWidget* w : inFront)
    if (w->isVisible()) covered.push_back(FrameWindow(w).translated(-at));
  long same = 0, looked = 0;
  for (int y = 0; y < own.height(); ++y)
    for (int x = 0; x < own.width(); ++x) {
      if (std::any_of(covered.begin(), covered.end(),
                      [&](const QRect& r) { return r.contains(x, y); }))
        continue;
      ++looked;
      if (shown.pixel(x, y) == own.pixel(x, y)) ++same;
    }
  // Nine points in ten must agree, which leaves room for a small difference such as a blinking
  // cursor. Of 1000 looked at, 900 pass and 899 do not. A control wholly covered by the windows
  // named has none to look at and passes.
  return same * 10 >= looked * 9;
}

// Builds one line for each window, with what Qt and the window system say of it side by side, for
// the message of a failed check.
std::string DescribeWindows(const std::vector<QWidget*>& windows) {
  std::string told;
  xcb_connection_t* c = QGuiApplication::platformName() == "xcb" ? x11() : nullptr;
  const auto name = [&](uint32_t a) {
    std::string n;
    if (auto* r = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr)) {
      n.assign(xcb_get_atom_name_name(r), static_cast<size_t>(xcb_get_atom_name_name_length(r)));
      std::free(r);
    }
    // The common beginning is 14 characters long, so _NET_WM_STATE_HIDDEN is told as HIDDEN. Other
    // names stay whole.
    return n.rfind("_NET_WM_STATE_", 0) == 0 ? n.substr(14) : n;
  };
  // The root's children bottom first, to tell where each window's frame stands in the stack.
  std::vector<xcb_window_t> stack;
  if (c)
    if (auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, rootWindow(c)), nullptr)) {
      stack.assign(xcb_query_tree_children(tree),
                   xcb_query_tree_children(tree) + xcb_query_tree_children_length(tree));
      std::free(tree);
    }
  for (QWidget* w : windows) {
    told += "\n  " + w->objectName().toStdString() + ": ";
    // Without X11 or a native window only Qt's own numbers are told, marked as such.
    if (!c || !w->windowHandle()) {
      told += "(Qt) " + std::to_string(w->x()) + "," + std::to_string(w->y()) + " " +
              std::to_string(w->width()) + "x" + std::to_string(w->height());
      continue;
    }
    const auto id = static_cast<xcb_window_t>(w->winId());
    const QRect inside = shownInside(w);
    told += "inside " + std::to_string(inside.x()) + "," + std::to_string(inside.y()) + " " +
            std::to_string(inside.width()) + "x" + std::to_string(inside.height()) + " (Qt " +
            std::to_string(w->width()) + "x" + std::to_string(w->height()) + ")";
    if (auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr)) {
      told += a->map_state == XCB_MAP_STATE_VIEWABLE ? ", viewable" : ", not viewable";
      std::free(a);
    }
    const std::vector<uint32_t> state = ui::X11Property32(id, "WM_STATE");
    told += ", WM_STATE " + (state.empty() ? std::string("none") : std::to_string(state.front()));
    told += ", desktop";
    for (const uint32_t d : ui::X11Property32(id, "_NET_WM_DESKTOP")) told += " " + std::to_string(d);
    told += ", state";
    for (const uint32_t a : ui::X11Property32(id, "_NET_WM_STATE")) told += " " + name(a);
    xcb_window_t top = id;
    // Climbs to the ancestor that is a direct child of the root, since a window manager may put
    // the window inside one or more frames and only the outermost is in the root's list.
    for (;;) {
      auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
      if (!tree) break;
      const xcb_window_t parent = tree->parent;
      std::free(tree);
      if (parent == rootWindow(c) || parent == XCB_WINDOW_NONE) break;
      top = parent;
    }
    const auto at = std::find(stack.begin(), stack.end(), top);
    // Counted from the bottom, so 0 is the lowest. A window not in the list gets the list's
    // length, as in "5 of 5".
    told += ", its frame " + std::to_string(at - stack.begin()) + " of " +
            std::to_string(stack.size()) + " in the stack";
  }
  return told;
}

QRect OnTheWindowSystem(QWidget* window) {
  if (QGuiApplication::platformName() != "xcb" || !window->windowHandle())
    return QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
  return shownInside(window);
}

QRect OuterBounds(QWidget* window) {
  if (!UnderWindowManager() || !window->windowHandle()) return window->frameGeometry();
  const QRect inside = shownInside(window);
  // A window the window manager gives no frame has no borders to add, so its inside is its whole.
  return ui::Framed(*window) ? inside.marginsAdded(ui::Decorations(*window)) : inside;
}

QRect FrameWindow(QWidget* window) {
  if (!UnderWindowManager() || !window->windowHandle()) return window->frameGeometry();
  // Taken from the frame's own native window, where OuterBounds works from the inside and the
  // borders. The rectangle is empty if no such window is shown.
  return ui::FrameWindowShown(*window).value_or(QRect());
}

namespace {

// A text property of a native window (WM_NAME, _NET_WM_NAME), as its bytes say it.
std::string textProperty(xcb_connection_t* c, xcb_window_t window, const char* name) {
  std::string text;
  auto* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, ui::X11Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
      nullptr);
  // Format 8 means bytes, so a property that is absent or holds numbers gives an empty text. Any
  // type is accepted, because the old and the new name properties use different ones. The length
  // asked for counts units of four bytes, so up to 4096 bytes are read.
  if (reply && reply->format == 8)
    text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                static_cast<size_t>(xcb_get_property_value_length(reply)));
  std::free(reply);
  return text;
}

}  // namespace

// What a taskbar would have to show of this program, read from the window manager's own list and
// matched to the program's widgets. Without a window manager the list is empty.
std::vector<ListedWindow> WindowsTheWindowManagerLists() {
  std::vector<ListedWindow> listed;
  if (!UnderWindowManager()) return listed;
  xcb_connection_t* c = x11();
  const uint32_t pid = static_cast<uint32_t>(QCoreApplication::applicationPid());
  for (const uint32_t id : ui::X11Property32(rootWindow(c), "_NET_CLIENT_LIST")) {
    // The list holds the windows of all programs. One that does not name this process is passed
    // over.
    if (ui::X11Property32(id, "_NET_WM_PID") != std::vector<uint32_t>{pid}) continue;
    ListedWindow w;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowHandle() && top->windowHandle()->winId() == id) w.widget = top;
    w.netName = textProperty(c, id, "_NET_WM_NAME");
    w.name = textProperty(c, id, "WM_NAME");
    w.iconName = textProperty(c, id, "_NET_WM_ICON_NAME");
    const std::vector<uint32_t> state = ui::X11Property32(id, "_NET_WM_STATE");
    const auto has = [&](const char* s) {
      return std::find(state.begin(), state.end(), ui::X11Atom(s)) != state.end();
    };
    w.skipsTaskBar = has("_NET_WM_STATE_SKIP_TASKBAR");
    w.skipsPager = has("_NET_WM_STATE_SKIP_PAGER");
    listed.push_back(w);
  }
  return listed;
}

// Works the buttons out from what the window manager allows for the window, not from a look at its
// title bar.
std::vector<std::string> TitleButtons(QWidget* window) {
  if (!UnderWindowManager() || !window->windowHandle()) return {};
  const auto id = static_cast<xcb_window_t>(window->winId());
  // left, right, top, bottom: a title bar makes the top edge the widest.
  const std::vector<uint32_t> edges = ui::X11Property32(id, "_NET_FRAME_EXTENTS");
  // Edges of 4, 4, 24 and 4 have a title bar, while 1, 1, 1 and 1 are a plain border, and a window
  // without a title bar has no buttons to tell.
  if (edges.size() != 4 || edges[2] <= std::max({edges[0], edges[1], edges[3]})) return {};
  std::vector<std::string> buttons;
  const std::vector<uint32_t> allowed = ui::X11Property32(id, "_NET_WM_ALLOWED_ACTIONS");
  const auto allows = [&](const char* action) {
    return std::find(allowed.begin(), allowed.end(), ui::X11Atom(action)) != allowed.end();
  };
  if (allows("_NET_WM_ACTION_MINIMIZE")) buttons.push_back("minimise");
  // One direction is enough, as a window manager can offer to maximise a window whose other size
  // is fixed.
  if (allows("_NET_WM_ACTION_MAXIMIZE_HORZ") || allows("_NET_WM_ACTION_MAXIMIZE_VERT"))
    buttons.push_back("maximise");
  if (allows("_NET_WM_ACTION_CLOSE")) buttons.push_back("close");
  return buttons;
}

// Presses Tab count times from the given control and gives count + 1 names, the first being where
// it started. An unnamed part inside a control is told by the nearest holder that has a name, and
// no focus gives an empty name.
std::vector<std::string> FocusByTab(QWidget* from, int count) {
  const auto focusName = [] {
    QWidget* w = QApplication::focusWidget();
    while (w && w->objectName().isEmpty()) w = w->parentWidget();
    return w ? w->objectName().toStdString() : std::string();
  };
  QWidget* window = from->window();
  // Qt has a focus widget only in the active window, so the window is made active before the focus
  // is set.
  QApplication::setActiveWindow(window);
  EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  from->setFocus(Qt::TabFocusReason);
  std::vector<std::string> names{focusName()};
  for (int i = 0; i < count; ++i) {
    QWidget* focus = QApplication::focusWidget();
    // Looked up at each step, as the key has to go to the control that holds the focus now. With
    // none, the window gets it.
    QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
    QApplication::processEvents();
    names.push_back(focusName());
  }
  return names;
}

// Picks an entry through the opened list, so the signals of an operator's choice are sent, which
// setting the index in code would not all bring about.
void choose(QComboBox* combo, const QString& text) {
  const int index = combo->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  // An editable box opens its list by its arrow; a click on its text only places the cursor.
  if (combo->isEditable())
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 6, combo->height() / 2));
  else
    QTest::mouseClick(combo, Qt::LeftButton);
  QApplication::processEvents();
  QAbstractItemView* view = combo->view();
  ASSERT_TRUE(view->isVisible());
  view->setCurrentIndex(view->model()->index(index, 0));
  QTest::keyClick(view, Qt::Key_Return);
  QApplication::processEvents();
  // Catches a choice that the list or the program did not take, and one the program changed back.
  ASSERT_EQ(combo->currentText(), text);
}

namespace {
void atTheFileDialog(std::function<void(QWidget*)> drive, int tries) {
  // A modal dialog holds up the code that opens it, so this is armed before the press and runs
  // inside the dialog's own event loop. Each look that finds nothing passes the function on to
  // another timer.
  QTimer::singleShot(10, [drive = std::move(drive), tries]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->objectName() == "FileDialog" && modal->isVisible()) return drive(modal);
    if (tries > 0) return atTheFileDialog(std::move(drive), tries - 1);
    ADD_FAILURE() << "no file dialog came";
    if (modal) modal->close();  // so that the press waiting on it returns
  });
}
}  // namespace

void AtTheFileDialog(std::function<void(QWidget*)> drive) {
  // 300 further looks at 10 ms each give the dialog about three seconds to come.
  atTheFileDialog(std::move(drive), 300);
}

// Saves the window's picture if the environment names a folder, and otherwise does nothing and
// returns an empty path. A failed save gives an empty path too.
std::string screenshot(QWidget* window, const std::string& file) {
  const QString folder = qEnvironmentVariable("TSST_SCREENSHOTS");
  if (folder.isEmpty()) return {};
  const QPixmap content = window->grab();
  // Grabbing a widget leaves out its title bar, so a strip with the title is painted above it: a
  // window of 400x300 becomes a picture of 400x328.
  const int bar = 28;
  QImage img(content.width(), content.height() + bar, QImage::Format_RGB32);
  img.fill(QColor(0x30, 0x50, 0x90));
  QPainter p(&img);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPointSize(11);
  p.setFont(f);
  p.drawText(QRect(8, 0, img.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft,
             window->windowTitle());
  p.drawPixmap(0, bar, content);
  p.end();
  const QString path = QDir(folder).filePath(QString::fromStdString(file));
  return img.save(path) ? path.toStdString() : std::string();
}

std::string screenshotOfDesktop(QWidget* window, const std::string& file) {
  const QString folder = qEnvironmentVariable("TSST_SCREENSHOTS");
  if (folder.isEmpty()) return {};
  QScreen* desktop = window->screen();
  const QRect area = desktop->geometry();
  if (UnderWindowManager()) {
    // What the X server shows, the window manager's frames, title bars and panels included, once
    // the windows have settled and painted.
    settleWindows();
    QTest::qWait(500);
    const QString path = QDir(folder).filePath(QString::fromStdString(file));
    return desktop->grabWindow(0).save(path) ? path.toStdString() : std::string();
  }
  // Without a window manager the desktop is put together from the pictures of the program's
  // windows, each at its place. They have no frames here.
  QImage img(area.size(), QImage::Format_RGB32);
  img.fill(QColor(0x20, 0x20, 0x20));
  QPainter p(&img);
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    // Every window shown where the desktop is (the test's desktops all lie at the origin, and a
    // dialog centred on the frame's desktop may be counted on another).
    if (!w->isVisible() || !w->geometry().intersects(area)) continue;
    // The native windows give the places, but only widgets can be grabbed, so each one is matched
    // to its widget. A window that belongs to none is left out.
    for (QWidget* shown : QApplication::topLevelWidgets())
      if (shown->windowHandle() == w) p.drawPixmap(w->geometry().topLeft() - area.topLeft(), shown->grab());
  }
  p.end();
  const QString path = QDir(folder).filePath(QString::fromStdString(file));
  return img.save(path) ? path.toStdString() : std::string();
}

namespace {

// The room a control gives its text and how it lays the text out; false for a control without
// text to measure.
bool TextRoom(QWidget* w, QString& text, QRect& room, int& flags) {
  if (auto* l = qobject_cast<QLabel*>(w)) {
    // Rich text and pictures are not laid out as plain lines, so font metrics would measure them
    // wrongly.
    if (l->text().isEmpty() || !l->pixmap().isNull() || l->textFormat() == Qt::RichText ||
        (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
      return false;
    text = l->text();
    const int m = l->margin();
    room = l->contentsRect().adjusted(m, m, -m, -m);
    flags = static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
    return true;
  }
  auto* b = qobject_cast<QAbstractButton*>(w);
  if (!b || b->text().isEmpty()) return false;
  QStyleOptionButton opt;
  // Takes over the button's state, size and font, from which the style works out the room left for
  // the text.
  opt.initFrom(b);
  opt.text = b->text();
  QStyle::SubElement contents;
  if (qobject_cast<QPushButton*>(b)) {
    if (!b->icon().isNull()) return false;
    contents = QStyle::SE_PushButtonContents;
    flags = Qt::AlignCenter;
    // The lines a command button breaks its caption onto.
    text = ui::shownCaption(b);
  } else if (qobject_cast<QCheckBox*>(b)) {
    contents = QStyle::SE_CheckBoxContents;
    flags = Qt::AlignLeft | Qt::AlignVCenter;
  } else if (qobject_cast<QRadioButton*>(b)) {
    contents = QStyle::SE_RadioButtonContents;
    flags = Qt::AlignLeft | Qt::AlignVCenter;
  } else {
    return false;
  }
  // Check boxes and radio buttons come here with the text still empty, as does a push button whose
  // shown caption is empty. This relies on the caller passing in an empty text.
  if (text.isEmpty()) text = b->text();
  room = b->style()->subElementRect(contents, &opt, b);
  // The & before a shortcut letter is then not measured as a character of its own.
  flags |= Qt::TextShowMnemonic;
  return true;
}

QString Size(const QSize& s) { return QString("%1x%2").arg(s.width()).arg(s.height()); }

}  // namespace

std::vector<std::string> CaptionsCutOff(QWidget* window) {
  // A window not shown yet is laid out as it would be shown (as grabbing it does).
  window->ensurePolished();
  // Activated from the window inwards, as the layout of a holder sets the size its contents are
  // laid out in.
  if (QLayout* l = window->layout()) l->activate();
  for (QWidget* w : window->findChildren<QWidget*>())
    if (QLayout* l = w->layout()) l->activate();
  std::vector<std::string> cut;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // Asks whether the control would be visible if the window were shown, so this works on a
    // window that is not, and passes over hidden pages.
    if (!w->isVisibleTo(window)) continue;
    QString text;
    QRect room;
    int flags = 0;
    if (!TextRoom(w, text, room, flags)) continue;
    // What of the room is seen: the controls holding this one (up to its window) cut off what
    // reaches out of them.
    QRect seen = room;
    for (QWidget* holder = w->parentWidget(); holder; holder = holder->parentWidget()) {
      // The holder's rectangle in the control's own coordinates. For a control at (10, 5) in a
      // holder of 100x50 it starts at (-10, -5), so of a room 120 wide from 0 only the first 90
      // are seen. The window itself is the last to cut.
      seen &= QRect(w->mapFrom(holder, QPoint(0, 0)), holder->size());
      if (holder == window || holder->isWindow()) break;
    }
    // The pair is replaced first, or one line break would turn into two and the text would measure
    // too high.
    text.replace("\r\n", "\n").replace('\r', '\n');
    // The text where the control lays it out: a wrapping label breaks its lines at its width.
    const QRect laid = QFontMetrics(w->font()).boundingRect(room, flags, text);
    // The whole laid-out text must lie in what is seen. The entry starts with the control's name
    // and a colon, which ControlNames relies on.
    if (!seen.contains(laid))
      cut.push_back((QString(w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName()) +
                     ": " + QString(text).replace('\n', "|") + " (needs " + Size(laid.size()) +
                     ", sees " + Size(seen.size()) + ")")
                        .toStdString());
  }
  return cut;
}

// Looks at the controls' rectangles where CaptionsCutOff looks at their text, so it also finds
// lists, boxes and pictures that reach out of what holds them.
std::vector<std::string> ControlsCutOff(QWidget* window) {
  window->ensurePolished();
  if (QLayout* l = window->layout()) l->activate();
  const auto named = [](const QWidget* w) {
    // Names that begin with qt_ are those Qt gives to the inner parts of its own controls.
    return !w->objectName().isEmpty() && !w->objectName().startsWith("qt_");
  };
  std::vector<std::string> cut;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->isWindow() || !w->isVisibleTo(window) || !named(w)) continue;
    // What of the control is seen: the controls holding it cut off what reaches out of them.
    QRect seen = w->rect();
    bool part = false;
    for (QWidget* holder = w->parentWidget(); holder; holder = holder->parentWidget()) {
      seen &= QRect(w->mapFrom(holder, QPoint(0, 0)), holder->size());
      if (holder == window || holder->isWindow()) break;
      // A control inside another named one, below the window, is a part of that one and is not
      // reported by itself. Contents larger than a named scroll area are thus no finding.
      if (!named(holder)) part = true;
    }
    if (part || seen == w->rect()) continue;
    const QPoint at = w->mapTo(window, QPoint(0, 0));
    cut.push_back((w->objectName() + " (needs " + Size(w->size()) + QString(" at %1,%2").arg(at.x()).arg(at.y()) +
                   ", sees " + Size(seen.size()) + ")")
                      .toStdString());
  }
  return cut;
}

std::vector<std::string> ControlNames(const std::vector<std::string>& cutOff) {
  std::vector<std::string> names;
  // Cuts each entry at its first colon. An entry without one, as ControlsCutOff makes them, is
  // kept whole.
  for (const std::string& c : cutOff) names.push_back(c.substr(0, c.find(':')));
  return names;
}

void ExpectCaptionsFit(QWidget* window, const std::string& shot,
                       const std::vector<std::string>& knownCutOff) {
  const std::vector<std::string> cut = CaptionsCutOff(window);
  // The names must match in number and order, so a caption known to be cut off that fits now fails
  // as well and the list is kept up to date. The picture is saved after a failure too, as EXPECT
  // goes on.
  EXPECT_EQ(ControlNames(cut), knownCutOff) << shot << ": " << ::testing::PrintToString(cut);
  screenshot(window, shot);
}

// Lists the captions drawn in a smaller font than designed and works out for each whether the
// designed size would have fitted its room, which tells a needed reduction from a needless one.
std::vector<SmallCaption> CaptionsBelowDesignedSize(QWidget* window) {
  std::vector<SmallCaption> small;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    const QString text = ui::caption(w);
    auto* label = qobject_cast<QLabel*>(w);
    const bool wraps = qobject_cast<ui::CommandButton*>(w) || (label && label->wordWrap());
    const double drawn = w->font().pointSizeF(), designed = ui::designedFontSize(w);
    if (text.isEmpty() || w->isWindow() || designed <= drawn) continue;
    // The room the control lays its caption out in, and its caption there at the designed size
    // broken at every space where a line would run wider.
    const QRect room = ui::captionRoom(w);
    QFont font = w->font();
    font.setPointSizeF(designed);
    const QFontMetrics m(font);
    const int flags = Qt::TextShowMnemonic;
    QStringList lines;
    for (const QString& line : QString(text).replace("\r\n", "\n").replace('\r', '\n').split('\n')) {
      QString current;
      // Empty parts are dropped, so several spaces in a row count as one. A line without words
      // still adds an empty line, which keeps its height in the total.
      for (const QString& word : line.split(' ', Qt::SkipEmptyParts)) {
        const QString longer = current.isEmpty() ? word : current + ' ' + word;
        // A word goes onto the line while it fits. In a room of 100, words of 60 and 30 with a
        // space of 5 make 95, and a third of 50 would make 150 and starts a new line. The first
        // word of a line stays even if it is too wide, and then the caption is told not to fit.
        if (!current.isEmpty() && m.size(flags, longer).width() > room.width()) {
          lines << current;
          current = word;
        } else {
          current = longer;
        }
      }
      lines << current;
    }
    const QSize need = m.size(flags, lines.join('\n'));
    // The last value is true when the caption at its designed size would fit the room in both
    // directions.
    small.push_back({(w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName())
                         .toStdString(),
                     QString(text).replace("\r\n", "|").replace('\n', '|').toStdString(), drawn, designed,
                     wraps, need.width() <= room.width() && need.height() <= room.height()});
  }
  return small;
}

// The first desktop of exactly this size, or null if there is none, which a caller has to check
// before using it.
QScreen* DesktopOfSize(const QSize& size) {
  for (QScreen* s : QGuiApplication::screens())
    if (s->geometry().size() == size) return s;
  return nullptr;
}

}  // namespace tsst::test
