#include "platform/ui/window_manager.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QThread>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QVariant>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/host/termination.h"
#include "platform/ui/call_soon.h"
#include "platform/ui/frame.h"
#include "platform/ui/screen.h"

namespace tsst::ui {

bool HasCloseBox(const QWidget& window) {
  const Qt::WindowFlags flags = window.windowFlags();
  if (flags.testFlag(Qt::FramelessWindowHint)) return false;
  // Without CustomizeWindowHint the window system gives the window its usual decorations.
  return !flags.testFlag(Qt::CustomizeWindowHint) || flags.testFlag(Qt::WindowCloseButtonHint);
}

bool RefusesCloseFromOutside(const QWidget& receiver, const QEvent& event) {
  // A close from outside reaches the window spontaneously; the program's own close() does not.
  return event.type() == QEvent::Close && event.spontaneous() && receiver.isWindow() &&
         !HasCloseBox(receiver);
}

bool TakeCloseRequestOfBlockedWindow(QWidget& window) {
  auto* frame = qobject_cast<MdiFrame*>(&window);
  return frame && frame->takeCloseBoxWhileHeld();
}

bool MustBeAnswered(const QWidget& window) {
  if (!window.isWindow()) return false;
  switch (window.windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
      return false;
    default:
      return window.isModal() || !HasCloseBox(window);
  }
}

bool MayTakeWindowsDownOrBack(const QObject& receiver, const QEvent& event) {
  if (event.type() == QEvent::WindowStateChange)
    return receiver.isWidgetType() && static_cast<const QWidget&>(receiver).isWindow();
  return event.type() == QEvent::Expose && receiver.isWindowType();
}

namespace {

struct WindowManagerAtoms {
  xcb_atom_t protocols = X11Atom("WM_PROTOCOLS");
  xcb_atom_t deleteWindow = X11Atom("WM_DELETE_WINDOW");
  xcb_atom_t motifHints = X11Atom("_MOTIF_WM_HINTS");
  xcb_atom_t allowedActions = X11Atom("_NET_WM_ALLOWED_ACTIONS");
  xcb_atom_t wmState = X11Atom("WM_STATE");
  xcb_atom_t netWmState = X11Atom("_NET_WM_STATE");
  xcb_atom_t hidden = X11Atom("_NET_WM_STATE_HIDDEN");
  xcb_atom_t frameExtents = X11Atom("_NET_FRAME_EXTENTS");
  xcb_atom_t skipTaskbar = X11Atom("_NET_WM_STATE_SKIP_TASKBAR");
  xcb_atom_t skipPager = X11Atom("_NET_WM_STATE_SKIP_PAGER");
  xcb_atom_t rolledUp = X11Atom("_NET_WM_STATE_SHADED");
  xcb_atom_t above = X11Atom("_NET_WM_STATE_ABOVE");
  xcb_atom_t below = X11Atom("_NET_WM_STATE_BELOW");
  xcb_atom_t fullScreen = X11Atom("_NET_WM_STATE_FULLSCREEN");
  xcb_atom_t maximisedVert = X11Atom("_NET_WM_STATE_MAXIMIZED_VERT");
  xcb_atom_t maximisedHorz = X11Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
  xcb_atom_t moveResize = X11Atom("_NET_MOVERESIZE_WINDOW");
  xcb_atom_t desktop = X11Atom("_NET_WM_DESKTOP");
  xcb_atom_t currentDesktop = X11Atom("_NET_CURRENT_DESKTOP");
  xcb_atom_t windowType = X11Atom("_NET_WM_WINDOW_TYPE");
  xcb_atom_t typeNormal = X11Atom("_NET_WM_WINDOW_TYPE_NORMAL");
  xcb_atom_t typeToolbar = X11Atom("_NET_WM_WINDOW_TYPE_TOOLBAR");
  xcb_atom_t allowsClose = X11Atom("_NET_WM_ACTION_CLOSE");
  xcb_atom_t allowsMinimise = X11Atom("_NET_WM_ACTION_MINIMIZE");
  // The allowed actions a window manager draws a title button for.
  std::array<xcb_atom_t, 4> buttonActions = {
      X11Atom("_NET_WM_ACTION_CLOSE"), X11Atom("_NET_WM_ACTION_MINIMIZE"),
      X11Atom("_NET_WM_ACTION_MAXIMIZE_HORZ"), X11Atom("_NET_WM_ACTION_MAXIMIZE_VERT")};
};

const WindowManagerAtoms& atoms() {
  static const WindowManagerAtoms a;
  return a;
}

xcb_connection_t* x11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

std::vector<uint32_t> property32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  std::vector<uint32_t> values;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
  if (reply && reply->format == 32) {
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    values.assign(v, v + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return values;
}

// The one writer of the program's X properties: replaces a 32-bit property of a native window.
void setProperty32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                   const std::vector<uint32_t>& values) {
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                      static_cast<uint32_t>(values.size()), values.data());
  xcb_flush(c);
}

// Takes a mark out of the state a window manager left on a window of the program, itself.
void dropFromState(xcb_connection_t* c, QWidget& window, xcb_atom_t mark) {
  const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
  std::vector<uint32_t> state = property32(c, id, atoms().netWmState);
  std::erase(state, mark);
  setProperty32(c, id, atoms().netWmState, XCB_ATOM_ATOM, state);
}

// A window with a caption and no close box: its title bar carries no button.
bool titleWithoutCloseBox(const QWidget& window) {
  const Qt::WindowFlags flags = window.windowFlags();
  return window.isWindow() && !flags.testFlag(Qt::FramelessWindowHint) &&
         flags.testFlag(Qt::WindowTitleHint) && !HasCloseBox(window);
}

// What the window manager on the display does with such a window, as last told by one of them.
enum class ButtonsDrawn { Unknown, AsDesigned, BeyondDesign };
ButtonsDrawn& buttonsDrawn() {
  static ButtonsDrawn told = ButtonsDrawn::Unknown;
  return told;
}

// Whether the window manager allows the window an action it draws a title button for; a window
// it has told nothing of yet leaves what was known.
void learnFromAllowedActions(xcb_connection_t* c, xcb_window_t window) {
  const std::vector<uint32_t> actions = property32(c, window, atoms().allowedActions);
  if (actions.empty()) return;
  const auto& buttons = atoms().buttonActions;
  const bool beyond = std::any_of(actions.begin(), actions.end(), [&](uint32_t a) {
    return std::find(buttons.begin(), buttons.end(), a) != buttons.end();
  });
  buttonsDrawn() = beyond ? ButtonsDrawn::BeyondDesign : ButtonsDrawn::AsDesigned;
}

// The Motif hints the window manager draws a window's decorations from: flags, functions,
// decorations, input mode, status.
using MotifHints = std::array<uint32_t, 5>;
constexpr uint32_t kMotifFunctions = 1, kMotifDecorations = 2;
constexpr uint32_t kMotifResize = 2, kMotifMove = 4;
constexpr uint32_t kMotifBorder = 2, kMotifResizeHandles = 4, kMotifTitle = 8;

// Its caption where the window manager keeps to its design, else its border alone. Nothing told
// yet, the border alone: a button the design lacks is never shown, even for a moment.
void hintTitle(xcb_connection_t* c, xcb_window_t window) {
  // A window the window manager frames with no border at all follows a rule of its own for the
  // program's windows (the virtual display's: none of them has a title bar): it stays so, never
  // given back a title bar by a hint written after it was framed.
  const std::vector<uint32_t> frame = property32(c, window, atoms().frameExtents);
  const auto none = [](uint32_t edge) { return edge == 0; };
  if (frame.size() == 4 && std::all_of(frame.begin(), frame.end(), none)) return;
  const bool titled = buttonsDrawn() == ButtonsDrawn::AsDesigned;
  const MotifHints wanted = {kMotifFunctions | kMotifDecorations, kMotifMove | kMotifResize,
                             titled ? kMotifBorder | kMotifResizeHandles | kMotifTitle
                                    : kMotifBorder,
                             0, 0};
  // Written only when it differs: the window manager's answer to a change comes back here.
  if (property32(c, window, atoms().motifHints) ==
      std::vector<uint32_t>(wanted.begin(), wanted.end()))
    return;
  setProperty32(c, window, atoms().motifHints, atoms().motifHints,
                std::vector<uint32_t>(wanted.begin(), wanted.end()));
}

// The window a screen standing in front of every window (or over all) stands in, with the alarms
// that join it.
bool standsInFront(const QWidget& window) {
  for (QObject* o : window.children())
    if (auto* s = qobject_cast<Screen*>(o); s && s->StandsInFront()) return true;
  return false;
}

// Whether the design keeps a window of the program out of a task bar and a pager: every window
// but the frame and the processor's top-level windows (with their caption and close box), which
// stay listed: the window of a screen standing in front of the frame or over all (an alarm's,
// the E-stop's), the top-most screens (the red box, the queued message, questions, keypads, the
// exit dialog, the help card) and the dialogs (message boxes, the file and font dialogs).
bool keptOutOfTaskBar(const QWidget& window) {
  if (!window.isWindow() || qobject_cast<const MdiFrame*>(&window)) return false;
  if (auto* screen = qobject_cast<const Screen*>(&window))
    return screen->kind() == Screen::Kind::TopMost;
  return qobject_cast<const QDialog*>(&window) || standsInFront(window);
}

// Hints a window about to be shown out of a task bar and a pager, in the state it is mapped with
// (Qt adds its own to the state it finds there; the window manager keeps them as it writes the
// state of the window it shows).
void hintOutOfTaskBar(xcb_connection_t* c, xcb_window_t window) {
  std::vector<uint32_t> state = property32(c, window, atoms().netWmState);
  bool added = false;
  for (const xcb_atom_t skip : {atoms().skipTaskbar, atoms().skipPager})
    if (std::find(state.begin(), state.end(), skip) == state.end()) {
      state.push_back(skip);
      added = true;
    }
  if (added) setProperty32(c, window, atoms().netWmState, XCB_ATOM_ATOM, state);
}

// A window that would have no way back from minimised: kept out of a task bar, its design gives
// it a close box but no minimise button, and it needs no answer (the help card; a window that must
// be answered is brought back by the look).
bool noWayBackFromMinimised(const QWidget& window) {
  return keptOutOfTaskBar(window) && HasCloseBox(window) &&
         !window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint) && !MustBeAnswered(window);
}

// What the window manager on the display does with such a window typed as one that is never
// minimised (a toolbar's type, the normal type after it): it keeps its close box and offers no
// minimise (Openbox, which offers a minimise to a window of the normal type whatever its hints
// say), or it takes its close box away (Fluxbox draws a toolbar without title buttons). Unknown
// until a window manager has offered such a window a minimise; then tried (Trying) from the next
// such window shown on: a window manager reads a window's type only as it takes the window up
// (Openbox), and a window on show made anew for it would lose what was on its way to it (a close
// request, a press).
enum class WithoutMinimise { Unknown, Trying, KeepsCloseBox, LosesCloseBox };
WithoutMinimise& withoutMinimise() {
  static WithoutMinimise told = WithoutMinimise::Unknown;
  return told;
}
// Whether the window's native window is typed so now.
constexpr const char* kTypedWithoutMinimise = "tsstTypedWithoutMinimise";

void typeWithoutMinimise(xcb_connection_t* c, QWidget& window, bool on) {
  const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
  window.setProperty(kTypedWithoutMinimise, on);
  setProperty32(c, id, atoms().windowType, XCB_ATOM_ATOM,
                on ? std::vector<uint32_t>{atoms().typeToolbar, atoms().typeNormal}
                   : std::vector<uint32_t>{atoms().typeNormal});
}

// A window with no way back from minimised, as its window manager tells what it allows it: offered
// a minimise its design lacks (Motif hints do not take it away everywhere), such windows are typed
// as windows that are never minimised from their next showing on; so typed, the window manager
// taking its close box away, it is shown again as it was made (the close box is its design's),
// and no such window is typed so again.
void typeAsAllowed(xcb_connection_t* c, QWidget& window) {
  const std::vector<uint32_t> actions =
      property32(c, static_cast<xcb_window_t>(window.windowHandle()->winId()),
                 atoms().allowedActions);
  if (actions.empty()) return;
  const auto allows = [&](xcb_atom_t a) {
    return std::find(actions.begin(), actions.end(), a) != actions.end();
  };
  const bool typed = window.property(kTypedWithoutMinimise).toBool();
  auto* screen = qobject_cast<Screen*>(&window);
  const auto showAnew = [screen] {
    QPointer<Screen> s = screen;
    QMetaObject::invokeMethod(
        screen, [s] { if (s) s->showInNewWindow(); }, Qt::QueuedConnection);
  };
  if (!typed) {
    if (allows(atoms().allowsMinimise) && withoutMinimise() == WithoutMinimise::Unknown)
      withoutMinimise() = WithoutMinimise::Trying;
  } else if (!allows(atoms().allowsClose)) {
    // Typed so, it lost its close box: shown again as it was made, and no window is typed so
    // again.
    withoutMinimise() = WithoutMinimise::LosesCloseBox;
    if (screen) showAnew();
  } else if (!allows(atoms().allowsMinimise)) {
    withoutMinimise() = WithoutMinimise::KeepsCloseBox;
  }
}

QWidget* widgetOf(const QWindow* window) {
  if (window)
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowHandle() == window) return w;
  return nullptr;
}

void noteFrameWentDown();
void noteCameUp(QWidget* window);

// The station's frame, or a window of the program placed by its outer bounds before the window
// manager showed it framed, is placed again, once Qt has taken the news (the frame told, the
// window shown).
void placeAgainSoon(QWidget* window) {
  if (auto* frame = qobject_cast<MdiFrame*>(window))
    QMetaObject::invokeMethod(frame, [frame] { frame->placeAgainOnItsFrame(); },
                              Qt::QueuedConnection);
  else if (auto* screen = qobject_cast<Screen*>(window))
    QMetaObject::invokeMethod(screen, [screen] { screen->placeAgainOnItsFrame(); },
                              Qt::QueuedConnection);
}

void keepFixedSizeShown(xcb_connection_t* c, QWidget& window);
void takeBackShownSizeOutOfBounds(QWidget& window);
void noteSizeAskedFromOutside(QWidget& window, const uint32_t* data);
void noteLayerOf(QWidget& window);
bool onTheDesktopShown(const QWidget& window);
void noteDesktopOf(QWidget& window);
bool desktopsStill();
bool mayActivate(const QWidget& window);
void lookAfter(int ms);

MdiFrame* shownFrame();

// Once the events queued now have run (Qt may take the same news meanwhile), the windows of the
// screens standing in front or over all are placed again over the frame's client area where the
// window system shows it; one pass for a burst of notifications.
void coversFollowSoon() {
  static bool asked = false;
  if (asked || !qApp || !shownFrame()) return;
  asked = true;
  QMetaObject::invokeMethod(
      qApp,
      [] {
        asked = false;
        if (MdiFrame* f = shownFrame()) f->coversFollowClientArea();
      },
      Qt::QueuedConnection);
}

// The screen's size: the root window's.
QSize screenSize(xcb_connection_t* c) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  return {screen->width_in_pixels, screen->height_in_pixels};
}

// No window of the program grows beyond the screen, whatever is asked from outside: a size beyond
// it (a script's xdotool windowsize 32768 32768, which Fluxbox and Openbox grant) would have Qt
// paint the window whole, in an image of gigabytes, for many seconds. Nor is one left smaller than
// it can show itself whole (a script's 1x1, a move and resize to 0x0): Qt never holds a size
// outside a window's least and most (a window manager may tell a window a size of 0x0 it never
// gives it: Fluxbox; Qt would lay the window out at it, and paint nothing of it). Qt is told the
// size it holds instead (kept within those bounds), and the window is asked back to it, once for
// each size given so (a window manager that keeps it so is not asked again and again). Under a
// window manager a window of a fixed size is asked back by keepFixedSizeShown, which knows the
// place it keeps; without one the window system grants any program's size, and nobody else takes
// it back.
constexpr const char* kSizeTakenBack = "tsstSizeTakenBack";
bool fixedSize(const QWidget& window);
void takeBackSizeOutOfBounds(xcb_configure_notify_event_t& configure, QWidget& window) {
  xcb_connection_t* c = x11Connection();
  if (!c || !window.windowHandle()) return;
  const QSize screen = screenSize(c);
  const QSize given(configure.width, configure.height);
  const QSize least = window.minimumSize().boundedTo(screen);
  const QSize most = window.maximumSize().boundedTo(screen);
  const bool beyond = given.width() > screen.width() || given.height() > screen.height();
  if (given.expandedTo(least).boundedTo(most) == given) {
    window.setProperty(kSizeTakenBack, QVariant());
    return;
  }
  const QRect held = window.windowHandle()->geometry();
  const QSize own = held.size().expandedTo(least).boundedTo(most);
  configure.width = static_cast<uint16_t>(own.width());
  configure.height = static_cast<uint16_t>(own.height());
  if (!beyond && fixedSize(window) && WindowManagerRuns()) return;
  if (window.property(kSizeTakenBack).toSize() == given) return;
  window.setProperty(kSizeTakenBack, given);
  AskToPlace(window, QRect(held.topLeft(), own));
}

// Shown again (brought back from minimised): a size given it out of its bounds while it was down
// (a window manager carries out a size asked for a minimised window, and may leave the program's
// request to take it back undone, Fluxbox) is asked back anew, as it now shows.
void takeBackShownSizeOutOfBounds(QWidget& window) {
  xcb_connection_t* c = x11Connection();
  if (!c || !window.windowHandle()) return;
  const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
  auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
  if (!g) return;
  xcb_configure_notify_event_t shown{};
  shown.window = id;
  shown.width = g->width;
  shown.height = g->height;
  std::free(g);
  window.setProperty(kSizeTakenBack, QVariant());
  // Qt holds its own size already: only the window system is asked.
  takeBackSizeOutOfBounds(shown, window);
}

bool beyondTheScreen(xcb_connection_t* c, const QSize& size) {
  const QSize screen = screenSize(c);
  return size.width() > screen.width() || size.height() > screen.height();
}

// A window of the program keeps the states of its design, whatever a window manager was asked from
// outside (a pager's or a script's request), each state asked away once as it is given:
// - The window a screen stands in, in front of every window or over all (the E-stop's), stands
//   over the frame's client area: maximised, filling the screen or rolled up to its title bar, it
//   is asked back, and follows the client area again as it is shown so.
// - A window that must be answered is never left rolled up to its title bar, its buttons hidden.
// - The frame's design knows normal, minimised and maximised only: it is not left filling the
//   screen (a window manager keeps a full-screen window in front of every other, Openbox, the
//   E-stop's among them) nor rolled up, and it stays listed in a task bar and a pager, the
//   operator's way back to it from minimised.
// - A window kept in front of every other (the E-stop's, a question's) stays so: a window manager
//   that moved it into its layer of ordinary windows, or below them (Fluxbox, on a restack asked
//   from outside), would leave it behind the frame.
void keepStatesOfItsDesign(QWidget& window) {
  if (!window.windowHandle() || window.isHidden()) return;
  const bool frame = qobject_cast<const MdiFrame*>(&window) != nullptr;
  const bool cover = standsInFront(window);
  const bool onTop = window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  if (!frame && !cover && !onTop && !MustBeAnswered(window)) return;
  const WId id = window.windowHandle()->winId();
  const std::vector<uint32_t> state = X11Property32(id, "_NET_WM_STATE");
  const auto has = [&](xcb_atom_t a) { return std::find(state.begin(), state.end(), a) != state.end(); };
  constexpr uint32_t kRemove = 0, kAdd = 1, kFromApplication = 1;
  if (onTop) {
    // A window the window manager has not taken up yet carries the state Qt asks of it.
    if (!has(atoms().above) && !X11Property32(id, "WM_STATE").empty())
      AskWindowManager(id, "_NET_WM_STATE", {kAdd, atoms().above, 0, kFromApplication});
    if (has(atoms().below))
      AskWindowManager(id, "_NET_WM_STATE", {kRemove, atoms().below, 0, kFromApplication});
  }
  if (!frame && !cover && !MustBeAnswered(window)) return;
  std::vector<xcb_atom_t> unlike = {atoms().rolledUp};
  // The frame kept above other windows would share the layer of what stands over all (the
  // E-stop), and a window manager raising it there (as it brings it back) would put it in front.
  if (frame)
    unlike.insert(unlike.end(),
                  {atoms().fullScreen, atoms().skipTaskbar, atoms().skipPager, atoms().above});
  if (cover) {
    unlike.push_back(atoms().fullScreen);
    if (has(atoms().maximisedVert) || has(atoms().maximisedHorz))
      AskWindowManager(id, "_NET_WM_STATE",
                       {kRemove, atoms().maximisedVert, atoms().maximisedHorz, kFromApplication});
  }
  for (const xcb_atom_t a : unlike)
    if (has(a)) AskWindowManager(id, "_NET_WM_STATE", {kRemove, a, 0, kFromApplication});
}

bool isWindowOfTheProgram(xcb_window_t id) {
  const QWidget* window = QWidget::find(id);
  return window && window->isWindow();
}

void stackChangedSoon();

// The requests about a window sent to the window manager (a client message to the root window,
// for its substructure: a task list's, a pager's or a script's), heard on a connection of the
// watch's own. Selected on the root window, substructure notification also tells of every other
// program's window made, mapped or placed: on the connection Qt reads, each configure among them
// had Qt read the screens anew, and each request of a kind it does not know cost a log line. Here
// each is read and dropped, Qt hears nothing it did not hear before, and a flood is taken a part
// at a time, the loop turning between.
// The same notifications tell how the root window's children (the windows a window manager frames
// the programs' windows in, or the windows themselves without one) are stacked, which is followed
// here: whether the program's windows stand in front is known without asking the X server, and a
// window of another program coming in front of them is heard.
class RequestsHeard : public QObject {
  struct Stacked {
    xcb_window_t id;
    bool mapped;
  };

 public:
  static std::unique_ptr<RequestsHeard> open() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);  // the display Qt took ($DISPLAY)
    if (xcb_connection_has_error(c)) {
      xcb_disconnect(c);
      return nullptr;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    auto heard = std::unique_ptr<RequestsHeard>(new RequestsHeard(c, root));
    heard->readStack();
    return heard;
  }
  ~RequestsHeard() override {
    delete notifier_;
    xcb_disconnect(c_);
  }
  // Takes every request the window system sent before now (one round trip): the answer a window
  // manager gave one, told on Qt's connection, is then judged knowing what was asked.
  void catchUp() {
    if (xcb_connection_has_error(c_)) return;
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    while (xcb_generic_event_t* e = xcb_poll_for_queued_event(c_)) {
      take(*e);
      std::free(e);
    }
  }
  // The windows shown (mapped) in front of a window of the root's, nearest first. (A window
  // manager's own windows count too: Fluxbox frames the programs' windows in override-redirect
  // windows of its own.)
  std::vector<xcb_window_t> shownInFrontOf(xcb_window_t top) const {
    std::vector<xcb_window_t> inFront;
    const auto at = std::find_if(stack_.begin(), stack_.end(),
                                 [&](const Stacked& s) { return s.id == top; });
    if (at == stack_.end()) return inFront;
    for (auto it = std::next(at); it != stack_.end(); ++it)
      if (it->mapped) inFront.push_back(it->id);
    return inFront;
  }
  // The root's child a window of the program stands in (the frame its window manager put it in,
  // else its own window); none for one not on the screen's stack.
  std::optional<xcb_window_t> topOf(xcb_window_t window) {
    if (auto known = tops_.find(window); known != tops_.end()) return known->second;
    // Asked of the window system (Qt's connection: the program's own windows) once, until the
    // window is framed anew.
    xcb_connection_t* c = x11Connection();
    if (!c) return std::nullopt;
    xcb_window_t at = window;
    for (;;) {
      auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, at), nullptr);
      if (!tree) return std::nullopt;
      const xcb_window_t parent = tree->parent;
      std::free(tree);
      if (parent == root_) break;
      if (parent == XCB_WINDOW_NONE) return std::nullopt;
      at = parent;
    }
    tops_[window] = at;
    return at;
  }

 private:
  RequestsHeard(xcb_connection_t* c, xcb_window_t root)
      : c_(c), root_(root),
        notifier_(new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read)) {
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { read(); });
  }
  // The stack as it stands once the root's substructure is heard (what is told from then on
  // changes it).
  void readStack() {
    auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
    if (!tree) return;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int n = xcb_query_tree_children_length(tree);
    std::vector<xcb_get_window_attributes_cookie_t> asked;
    for (int i = 0; i < n; ++i) asked.push_back(xcb_get_window_attributes(c_, children[i]));
    for (int i = 0; i < n; ++i) {
      auto* a = xcb_get_window_attributes_reply(c_, asked[static_cast<size_t>(i)], nullptr);
      if (!a) continue;
      stack_.push_back({children[i], a->map_state != XCB_MAP_STATE_UNMAPPED});
      std::free(a);
    }
    std::free(tree);
  }
  void read() {
    constexpr int kAtOnce = 512;
    int n = 0;
    for (; n < kAtOnce; ++n) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) break;
      take(*e);
      std::free(e);
    }
    if (xcb_connection_has_error(c_)) {
      notifier_->setEnabled(false);  // the display is gone: Qt's own connection tells so
      return;
    }
    if (stackChanged_) {
      stackChanged_ = false;
      stackChangedSoon();
    }
    // More may wait, read from the socket already: the rest once the loop has turned.
    if (n == kAtOnce && !rest_) {
      rest_ = true;
      QMetaObject::invokeMethod(
          this, [this] { rest_ = false; read(); }, Qt::QueuedConnection);
    }
  }
  std::vector<Stacked>::iterator find(xcb_window_t id) {
    return std::find_if(stack_.begin(), stack_.end(), [&](const Stacked& s) { return s.id == id; });
  }
  // A change of the stack that may bring a window in front of the program's: one shown, or placed
  // anew in the stack.
  void changed(bool shown) {
    if (shown) stackChanged_ = true;
  }
  // A size asked for a window of the program is noted; the stack is followed; the rest is other
  // programs' business.
  void take(const xcb_generic_event_t& e) {
    switch (e.response_type & 0x7f) {
      case XCB_CLIENT_MESSAGE: {
        const auto& request = reinterpret_cast<const xcb_client_message_event_t&>(e);
        if (request.format != 32 || request.type != atoms().moveResize) return;
        if (QWidget* window = QWidget::find(request.window); window && window->isWindow())
          noteSizeAskedFromOutside(*window, request.data.data32);
        return;
      }
      case XCB_CREATE_NOTIFY: {
        const auto& made = reinterpret_cast<const xcb_create_notify_event_t&>(e);
        if (made.parent == root_ && find(made.window) == stack_.end())
          stack_.push_back({made.window, false});
        return;
      }
      case XCB_DESTROY_NOTIFY: {
        const auto& gone = reinterpret_cast<const xcb_destroy_notify_event_t&>(e);
        if (gone.event != root_) return;
        if (auto it = find(gone.window); it != stack_.end()) stack_.erase(it);
        std::erase_if(tops_, [&](const auto& t) { return t.second == gone.window; });
        return;
      }
      case XCB_REPARENT_NOTIFY: {
        const auto& moved = reinterpret_cast<const xcb_reparent_notify_event_t&>(e);
        if (moved.event != root_) return;
        // Framed anew (or given back to the root): the window it stands in is asked again.
        tops_.erase(moved.window);
        if (moved.parent == root_) {
          if (find(moved.window) == stack_.end())
            stack_.push_back({moved.window, false});
        } else if (auto it = find(moved.window); it != stack_.end()) {
          stack_.erase(it);
        }
        return;
      }
      case XCB_MAP_NOTIFY:
      case XCB_UNMAP_NOTIFY: {
        const bool mapped = (e.response_type & 0x7f) == XCB_MAP_NOTIFY;
        const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(e);
        if (map.event != root_) return;
        if (auto it = find(map.window); it != stack_.end()) {
          it->mapped = mapped;
          changed(mapped);
        }
        return;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto& placed = reinterpret_cast<const xcb_configure_notify_event_t&>(e);
        if (placed.event != root_) return;
        restack(placed.window, placed.above_sibling);
        return;
      }
      case XCB_CIRCULATE_NOTIFY: {
        const auto& circulated = reinterpret_cast<const xcb_circulate_notify_event_t&>(e);
        if (circulated.event != root_) return;
        auto it = find(circulated.window);
        if (it == stack_.end()) return;
        const Stacked s = *it;
        stack_.erase(it);
        if (circulated.place == XCB_PLACE_ON_TOP) {
          stack_.push_back(s);
          changed(s.mapped);
        } else {
          stack_.insert(stack_.begin(), s);
          changed(true);
        }
        return;
      }
      default:
        return;
    }
  }
  // A window placed directly above another (none: at the bottom); a move alone leaves it there.
  void restack(xcb_window_t window, xcb_window_t above) {
    auto it = find(window);
    if (it == stack_.end()) return;
    const auto at = it - stack_.begin();
    const auto below = above == XCB_WINDOW_NONE ? -1 : find(above) - stack_.begin();
    if (above != XCB_WINDOW_NONE && below == static_cast<long>(stack_.size())) return;
    if (below == at - 1) return;  // where it stood
    const Stacked s = *it;
    stack_.erase(it);
    const auto where = above == XCB_WINDOW_NONE ? stack_.begin() : std::next(find(above));
    stack_.insert(where, s);
    changed(true);
  }
  xcb_connection_t* c_;
  xcb_window_t root_;
  QSocketNotifier* notifier_;
  bool rest_ = false;
  // The root's children, bottom first.
  std::vector<Stacked> stack_;
  bool stackChanged_ = false;
  // The root's child each of the program's windows stands in, once asked.
  std::map<xcb_window_t, xcb_window_t> tops_;
};

RequestsHeard*& requestsHeard() {
  static RequestsHeard* heard = nullptr;
  return heard;
}

// Something may have come in front of the program's windows: the screen standing over all (the
// E-stop) is kept in front, once the events queued now have run (one pass for a burst).
void stackChangedSoon() {
  // A moment after the first change (a burst of them, a window manager restacking several windows
  // one by one, is taken as one).
  constexpr int kAfterMs = 100;
  static QPointer<QTimer> soon;
  if (!qApp) return;
  if (!soon) {
    soon = new QTimer(qApp);
    soon->setSingleShot(true);
    QObject::connect(soon, &QTimer::timeout, [] {
      if (programEnding()) return;
      if (MdiFrame* f = shownFrame(); f && f->standingOverAll())
        f->standingOverAll()->keepOverAllInFront();
    });
  }
  if (!soon->isActive()) soon->start(kAfterMs);
}

// The windows of the root's stack shown in front of the first of these windows that are not
// among them, nearest first, and whether the others stand in front of it in their order; none
// known (off X, a window not on the stack yet): nothing.
struct InFront {
  std::vector<uint32_t> others;
  bool inOrder = false;
  // The whole of it, to tell it again: the others, then a 0, then the program's windows in front
  // of the first, nearest first.
  QList<uint> seen;
};
std::optional<InFront> standingInFront(const std::vector<QWidget*>& windows) {
  RequestsHeard* heard = requestsHeard();
  if (!heard || windows.empty()) return std::nullopt;
  std::vector<xcb_window_t> tops;
  for (QWidget* w : windows) {
    if (!w->windowHandle()) return std::nullopt;
    const std::optional<xcb_window_t> top =
        heard->topOf(static_cast<xcb_window_t>(w->windowHandle()->winId()));
    if (!top) return std::nullopt;
    tops.push_back(*top);
  }
  InFront front;
  std::vector<xcb_window_t> ours;
  for (const xcb_window_t w : heard->shownInFrontOf(tops.front())) {
    if (std::find(tops.begin(), tops.end(), w) != tops.end())
      ours.push_back(w);
    else
      front.others.push_back(w);
  }
  front.inOrder = ours == std::vector<xcb_window_t>(std::next(tops.begin()), tops.end());
  front.seen = QList<uint>(front.others.begin(), front.others.end());
  front.seen.append(0);
  front.seen.append(QList<uint>(ours.begin(), ours.end()));
  return front;
}

// How the stack stood each time windows of the program were raised since they last stood in front
// as asked (a list of InFront::seen): the window manager keeps them so (a panel or a toolbar kept
// above every window; a window manager that stacks a dialog its own way: Fluxbox), and they are
// not raised again and again against it, nor between two stacks it changes between.
constexpr const char* kRaisedAgainst = "tsstRaisedAgainst";
// The native window last activated, to tell a window made anew.
constexpr const char* kActivated = "tsstActivated";

// The layer a window manager keeps a window in (kept in front of others, behind them, filling the
// screen), as last seen.
constexpr const char* kLayerSeen = "tsstLayerSeen";

// A new stack: what was raised against before is raised against anew, and the screen standing
// over all kept in front. A window of the program given another layer makes one (a window
// manager that took a window's place in front away, then gave it back, keeps it behind until it
// is raised again), and so does one shown again (a window manager raises a window it maps over
// the others of its layer).
void stackAnew() {
  for (QWidget* w : QApplication::topLevelWidgets()) w->setProperty(kRaisedAgainst, QVariant());
  stackChangedSoon();
}

void noteLayerOf(QWidget& window) {
  const std::vector<uint32_t> state =
      X11Property32(window.windowHandle()->winId(), "_NET_WM_STATE");
  QList<uint> layer;
  for (const xcb_atom_t a : {atoms().above, atoms().below, atoms().fullScreen})
    if (std::find(state.begin(), state.end(), a) != state.end()) layer.append(a);
  const QVariant seen = QVariant::fromValue(layer);
  if (window.property(kLayerSeen) == seen) return;
  window.setProperty(kLayerSeen, seen);
  stackAnew();
}

// The window manager's close (WM_DELETE_WINDOW) reaches the program as a client message. Qt
// drops one for a window a modal window blocks before anything of the program sees it; this
// watch sees it first. It also follows what the window manager tells of a window's allowed
// actions, and any new hints given to it (Qt gives its own when a window's flags change).
class WindowManagerWatch : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    WId id = 0;
    if (IsCloseRequest(type, message, &id)) {
      QWidget* window = QWidget::find(id);
      return window && window->isWindow() && TakeCloseRequestOfBlockedWindow(*window);
    }
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
      case XCB_FOCUS_IN:
      case XCB_FOCUS_OUT: {
        // Qt hands the focus a window blocked by a modal one gets or loses to the modal window, by
        // asking the window manager to activate it. A modal window sent to another desktop from
        // outside, or moved between desktops a moment ago, would have the window manager show
        // that desktop (Fluxbox): such a change is not handed to Qt, and the look brings the modal
        // window to the desktop shown, and the input with it, once the moves stand still.
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        QWidget* window = QWidget::find(focus->event);
        QWidget* modal = widgetOf(QGuiApplication::modalWindow());
        if (!window || !window->isWindow() || !modal || modal == window || mayActivate(*modal))
          return false;
        LookForWindowsTakenDown();
        return true;
      }
      case XCB_MAP_NOTIFY:
      case XCB_UNMAP_NOTIFY: {
        // Mapped or unmapped by the window manager (minimised, a desktop shown, brought back).
        const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const xcb_window_t id =
            mapped ? reinterpret_cast<const xcb_map_notify_event_t*>(event)->window
                   : reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window;
        const xcb_window_t on =
            mapped ? reinterpret_cast<const xcb_map_notify_event_t*>(event)->event
                   : reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->event;
        // Told of the window itself (not of a child window of its).
        if (on != id || !isWindowOfTheProgram(id)) return false;
        // The frame's unmapping is the sign it went down, which no look coming later may miss
        // (a desktop shown and the frame brought back within a moment).
        if (auto* frame = qobject_cast<MdiFrame*>(QWidget::find(id))) {
          frame->noteMapHeard(mapped);
          if (!mapped) noteFrameWentDown();
        }
        LookForWindowsTakenDown();
        // Shown by the window manager: where it placed it as it took it up.
        if (mapped) {
          stackAnew();
          noteCameUp(QWidget::find(id));
          placeAgainSoon(QWidget::find(id));
          takeBackShownSizeOutOfBounds(*QWidget::find(id));
        }
        return false;
      }
      case XCB_CONFIGURE_NOTIFY: {
        // Placed or sized by the window manager, or as the program asked: the size the window
        // system shows it at.
        auto* configure = static_cast<xcb_configure_notify_event_t*>(message);
        QWidget* window = QWidget::find(configure->window);
        if (configure->event == configure->window && window && window->isWindow()) {
          takeBackSizeOutOfBounds(*configure, *window);
          keepFixedSizeShown(x11Connection(), *window);
          // The frame moved (the window manager tells its window so), or the window of a screen
          // standing in front placed: that window follows the client area.
          coversFollowSoon();
        }
        return false;
      }
      case XCB_PROPERTY_NOTIFY:
        break;
      default:
        return false;
    }
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    if (change->atom == atoms().wmState || change->atom == atoms().netWmState) {
      // The state the window manager gives a window changed: whatever Qt makes of it, the look
      // reads the window system itself.
      if (isWindowOfTheProgram(change->window)) {
        LookForWindowsTakenDown();
        if (change->atom == atoms().netWmState) {
          QWidget& window = *QWidget::find(change->window);
          KeepFixedSize(window);
          keepStatesOfItsDesign(window);
          noteLayerOf(window);
        }
      }
      return false;
    }
    if (change->atom == atoms().desktop) {
      if (isWindowOfTheProgram(change->window)) noteDesktopOf(*QWidget::find(change->window));
      return false;
    }
    if (change->atom == atoms().frameExtents) {
      // The window manager told the frame around a window: the station's frame, or a window of
      // the program placed by its outer bounds, is placed again by them, once Qt has taken the
      // news (it reads the frame anew then).
      placeAgainSoon(QWidget::find(change->window));
      return false;
    }
    if (change->atom != atoms().allowedActions && change->atom != atoms().motifHints)
      return false;
    QWidget* window = QWidget::find(change->window);
    xcb_connection_t* c = x11Connection();
    if (c && window && change->atom == atoms().allowedActions && window->isWindow() &&
        noWayBackFromMinimised(*window))
      typeAsAllowed(c, *window);
    if (!c || !window || !titleWithoutCloseBox(*window)) return false;
    if (change->atom == atoms().allowedActions) learnFromAllowedActions(c, change->window);
    hintTitle(c, change->window);
    return false;
  }
};

}  // namespace

namespace {

// What the window system shows of one of the program's windows, read from the window system
// itself (on X: the window's map state, and the state its window manager gave it), never from
// what the program was last told: a burst of requests can leave that behind.
struct Showing {
  bool takenUp = false;       // the window manager has taken it up (gave it a state)
  bool iconic = false;        // minimised
  bool mapped = false;        // on the screen, were nothing in front of it
  bool markedHidden = false;  // marked hidden, as a task list shows a minimised window
  // A window the window system shows (mapped, its state Normal) is up whatever mark it carries:
  // a mark left behind on a window shown again is stale, and is asked away.
  bool down() const { return takenUp && (iconic || !mapped); }
  bool staleMark() const { return takenUp && !down() && markedHidden; }
};

constexpr uint32_t kWithdrawnState = 0, kIconicState = 3;

std::vector<Showing> showingsOf(const std::vector<QWidget*>& windows) {
  std::vector<Showing> showings(windows.size());
  xcb_connection_t* c = x11Connection();
  if (!c) {
    // Elsewhere the platform's own state is the window system's, and a window goes down only
    // minimised (one not exposed yet is on its way up).
    for (size_t i = 0; i < windows.size(); ++i) {
      showings[i].takenUp = windows[i]->windowHandle() != nullptr;
      showings[i].iconic = windows[i]->isMinimized();
      showings[i].mapped = true;
    }
    return showings;
  }
  for (size_t i = 0; i < windows.size(); ++i) {
    Showing& s = showings[i];
    const auto id = static_cast<xcb_window_t>(windows[i]->windowHandle()->winId());
    if (auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr)) {
      s.mapped = a->map_state == XCB_MAP_STATE_VIEWABLE;
      std::free(a);
    }
    const std::vector<uint32_t> state = property32(c, id, atoms().wmState);
    s.takenUp = !state.empty() && state.front() != kWithdrawnState;
    s.iconic = !state.empty() && state.front() == kIconicState;
    const std::vector<uint32_t> netState = property32(c, id, atoms().netWmState);
    s.markedHidden =
        std::find(netState.begin(), netState.end(), atoms().hidden) != netState.end();
  }
  return showings;
}

MdiFrame* shownFrame() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<MdiFrame*>(w); f && f->isVisible()) return f;
  return nullptr;
}

// The window a window belongs to: the one it was made the transient of, else the one it was
// made for.
QWidget* ownerOf(const QWidget& window) {
  if (QWidget* owner = widgetOf(window.windowHandle() ? window.windowHandle()->transientParent()
                                                      : nullptr))
    return owner;
  return window.parentWidget() ? window.parentWidget()->window() : nullptr;
}

constexpr uint32_t kEveryDesktop = 0xFFFFFFFF;

// The desktop the operator looks at (none where the window manager tells of no desktops).
std::optional<uint32_t> desktopShown(xcb_connection_t* c) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const std::vector<uint32_t> shown = property32(c, root, atoms().currentDesktop);
  if (shown.empty()) return std::nullopt;
  return shown.front();
}

// Whether a window of the program is on the desktop shown (or on every desktop, or where the
// window manager tells of no desktops): asked to activate a window on another desktop, a window
// manager shows that desktop (Fluxbox), which the station never does to the operator.
bool onTheDesktopShown(const QWidget& window) {
  xcb_connection_t* c = x11Connection();
  if (!c || !window.windowHandle()) return true;
  const std::vector<uint32_t> on = property32(
      c, static_cast<xcb_window_t>(window.windowHandle()->winId()), atoms().desktop);
  const std::optional<uint32_t> shown = desktopShown(c);
  return on.empty() || !shown || on.front() == kEveryDesktop || on.front() == *shown;
}

// When a window of the program was last seen moved between desktops (by a pager, a script, or as
// the station brought it back). A window manager carries out requests in the order they reach
// it: an activation that finds the moves still queued before it there is read with the window
// wherever the last of them put it, and that desktop is shown (Fluxbox). So nothing of the
// program is activated until the moves have stood still a moment; a look then gives the input
// back and keeps the screen standing over all in front.
constexpr int kDesktopsStillMs = 400;
QElapsedTimer& desktopMoveSeen() {
  static QElapsedTimer seen;
  return seen;
}

// The desktop a window was last seen on. A move away takes it from one desktop to another not
// shown: a window manager writes it again unchanged as it changes other states of the window
// (Fluxbox), takes it away from a window withdrawn and gives it back as it takes the window up
// again, and carries out the station's own request back to the desktop shown, none of which is
// another program moving it.
constexpr const char* kDesktopSeen = "tsstDesktopSeen";
void noteDesktopOf(QWidget& window) {
  const std::vector<uint32_t> on = X11Property32(window.windowHandle()->winId(), "_NET_WM_DESKTOP");
  if (on.empty()) return;
  const QVariant seen = QVariant::fromValue(on.front());
  const QVariant before = window.property(kDesktopSeen);
  window.setProperty(kDesktopSeen, seen);
  if (before.isValid() && before != seen && !onTheDesktopShown(window))
    desktopMoveSeen().start();
}

// Whether the moves stand still; if not, a look and a pass over the stack come once they do.
bool desktopsStill() {
  const QElapsedTimer& seen = desktopMoveSeen();
  if (!seen.isValid() || seen.elapsed() >= kDesktopsStillMs) return true;
  constexpr int kThenMs = 50;
  lookAfter(static_cast<int>(kDesktopsStillMs - seen.elapsed()) + kThenMs);
  stackChangedSoon();
  return false;
}

// Whether a window may be activated now: on the desktop shown, with the moves standing still.
bool mayActivate(const QWidget& window) { return desktopsStill() && onTheDesktopShown(window); }

// Asks the window manager to show a minimised window again, as the window itself would: it is
// mapped (the way back from minimised every window manager takes). One rolled up to its title bar
// (a window manager that unmaps a window so: JWM, Openbox) is asked unrolled too, as a task list
// asks: Openbox shows it again only so.
void showAgain(QWidget& window) {
  xcb_connection_t* c = x11Connection();
  if (!c) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    return;
  }
  const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
  // On another desktop than the one shown (a pager's or a script's request): a window manager
  // shows it on that desktop only, whatever it is asked (Openbox and Fluxbox hold it minimised
  // there), and may show that desktop to the operator as it maps it. It is asked onto the desktop
  // shown first, and shown again there at the next look.
  if (!onTheDesktopShown(window)) {
    AskWindowManager(id, "_NET_WM_DESKTOP", {*desktopShown(c), 1, 0, 0, 0});
    return;
  }
  xcb_map_window(c, id);
  xcb_flush(c);
  const std::vector<uint32_t> state = property32(c, id, atoms().netWmState);
  if (std::find(state.begin(), state.end(), atoms().rolledUp) != state.end()) {
    constexpr uint32_t kRemove = 0, kFromApplication = 1;
    AskWindowManager(id, "_NET_WM_STATE", {kRemove, atoms().rolledUp, 0, kFromApplication});
  }
}

}  // namespace

void ShowWhole(QWidget& window) {
  // Once the program is ending nothing comes up, whoever asks.
  if (!window.isWindow() || !window.windowHandle() || window.isHidden() || programEnding()) return;
  xcb_connection_t* c = x11Connection();
  if (c) {
    const Showing showing = showingsOf({&window}).front();
    const std::vector<uint32_t> state = property32(
        c, static_cast<xcb_window_t>(window.windowHandle()->winId()), atoms().netWmState);
    const bool rolledUp =
        std::find(state.begin(), state.end(), atoms().rolledUp) != state.end();
    if (!showing.down() && !rolledUp) return;
  } else if (!window.isMinimized()) {
    return;
  }
  showAgain(window);
}

namespace {

// Asks the window manager to take away a hidden mark it left on a window it shows, which has it
// tell the window's state anew.
void askToDropStaleMark(QWidget& window) {
  constexpr uint32_t kRemove = 0, kFromApplication = 1;
  AskWindowManager(window.windowHandle()->winId(), "_NET_WM_STATE",
                   {kRemove, atoms().hidden, 0, kFromApplication});
}

// Takes the mark away itself, where the window manager kept it after it was asked: one that does
// not hold the window minimised (Fluxbox) changes nothing on such a request, and the mark would
// tell a task list or pager that the window it shows is minimised.
void dropStaleMark(QWidget& window) {
  xcb_connection_t* c = x11Connection();
  if (!c) return;
  dropFromState(c, window, atoms().hidden);
}

// Asks the window manager to minimise a window, as the window itself would (WM_CHANGE_STATE).
void minimise(QWidget& window) {
  AskWindowManager(window.windowHandle()->winId(), "WM_CHANGE_STATE", {kIconicState, 0, 0, 0});
}

// The state a window had as it was withdrawn, written again as it is shown anew (a window manager
// takes it away from a window it gives back).
constexpr const char* kStateWithdrawn = "tsstStateWithdrawn";

// Gives a window down back to the window system, as the window itself does as it is hidden: it is
// unmapped, and, minimised (unmapped already), the window manager is told so (a window manager
// that keeps a window minimised however it is asked, mapped and activated, takes up a window
// shown anew: Fluxbox, after a storm of a pager's requests).
void withdraw(QWidget& window) {
  xcb_connection_t* c = x11Connection();
  if (!c) return;
  const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
  // What the window asked for itself (kept out of a task bar, above, modal), not what the window
  // manager made of it.
  std::vector<uint32_t> state = property32(c, id, atoms().netWmState);
  std::erase_if(state, [](uint32_t a) {
    const auto& t = atoms();
    return a == t.hidden || a == t.rolledUp || a == t.fullScreen || a == t.maximisedVert ||
           a == t.maximisedHorz;
  });
  window.setProperty(kStateWithdrawn, QVariant::fromValue(QList<uint>(state.begin(), state.end())));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_unmap_window(c, id);
  xcb_unmap_notify_event_t unmapped{};
  unmapped.response_type = XCB_UNMAP_NOTIFY;
  unmapped.event = root;
  unmapped.window = id;
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&unmapped));
  xcb_flush(c);
}

// Shows a withdrawn window anew, with the state it had.
void showAnew(QWidget& window) {
  xcb_connection_t* c = x11Connection();
  if (!c) return;
  const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
  const QList<uint> kept = window.property(kStateWithdrawn).value<QList<uint>>();
  window.setProperty(kStateWithdrawn, QVariant());
  setProperty32(c, id, atoms().netWmState, XCB_ATOM_ATOM,
                std::vector<uint32_t>(kept.begin(), kept.end()));
  // Taken up anew on the desktop shown (a window manager reads the desktop a window asks for as
  // it takes it up).
  if (const std::optional<uint32_t> shown = desktopShown(c); shown && !onTheDesktopShown(window))
    setProperty32(c, id, atoms().desktop, XCB_ATOM_CARDINAL, {*shown});
  xcb_map_window(c, id);
  xcb_flush(c);
}

// Asks the window manager to bring a window back as a task list does (_NET_ACTIVE_WINDOW).
void activate(QWidget& window) {
  if (!mayActivate(window)) return;
  constexpr uint32_t kFromPager = 2;
  AskWindowManager(window.windowHandle()->winId(), "_NET_ACTIVE_WINDOW", {kFromPager, 0, 0, 0, 0});
}

// What the look remembers between two looks: whether the frame went down, the windows that went
// down on their own while it stayed up, the windows that are to come back with it, and whether
// windows shown again are still to be put back in their order.
struct Looked {
  bool frameDown = false;
  std::vector<QPointer<QWidget>> downOnTheirOwn, comingBack, shownAgain, tookDownWith;
  // When each of the windows down on their own was first seen so: a window manager takes the
  // windows of a desktop shown down one by one, and on a busy machine a look may come between two
  // of them and see one down while the frame is still up.
  std::vector<std::pair<QPointer<QWidget>, QElapsedTimer>> downLately;
  // The windows whose stale hidden mark the window manager was asked to take away, and those
  // whose mark the program then took away itself: each once while the mark stays, so nothing is
  // asked or written again and again.
  std::vector<QPointer<QWidget>> unmarkAsked, unmarked;
  // How often each window down was shown again since the window manager last mapped it, and
  // since when it has been asked no more.
  struct Tries {
    QPointer<QWidget> window;
    int times = 0;
    QElapsedTimer restingSince;
  };
  std::vector<Tries> tries;
  // The windows given back to the window system (withdrawn), to be shown anew at the next look.
  std::vector<QPointer<QWidget>> withdrawn;
  bool raiseDue = false;
};
Looked& looked() {
  static Looked l;
  return l;
}

// A window seen down on its own this long before the frame went down went down with it.
constexpr qint64 kDownTogetherMs = 2000;
// The looks that show a window down again before the window manager is left to rest (until it
// maps the window, or the frame goes down and comes back): about 2 s of them.
constexpr int kMostTries = 6;
// The look that withdraws it, to be shown anew at the next.
constexpr int kWithdrawnAtTry = 3;
// How long it is then asked nothing before it is asked anew.
constexpr qint64 kRestMs = 4000;

void frameWentDown(Looked& state) {
  state.frameDown = true;
  state.comingBack.clear();
  state.tries.clear();
  for (const auto& [w, since] : state.downLately)
    if (w && since.elapsed() < kDownTogetherMs) std::erase(state.downOnTheirOwn, w);
  state.downLately.clear();
}

void noteFrameWentDown() { frameWentDown(looked()); }

// Mapped (shown again by the window manager): the window manager takes the look's requests, and
// they are counted anew.
void noteCameUp(QWidget* window) {
  std::erase_if(looked().tries, [&](const auto& t) { return !t.window || t.window == window; });
}

bool among(const std::vector<QPointer<QWidget>>& list, const QWidget* w) {
  return std::find(list.begin(), list.end(), w) != list.end();
}

// The looks to come. Without a window manager a look runs once the events queued now have run.
// Under one it runs a moment after the first sign of a change (not after the last: a steady
// stream of them must not put it off for ever): a window manager takes several windows down one
// by one (a desktop shown), and the look must see them down together, the frame with them, to
// tell a window gone down with the frame from one gone down on its own. A window manager that
// dropped what the look asked of it is asked again at the next.
constexpr int kLookAfterMs = 100, kLookAgainMs = 300;
struct Looks {
  QPointer<QObject> context;
  std::unique_ptr<CallSoon> soon;
  QPointer<QTimer> timer;
};
Looks& looks() {
  static Looks l;
  if (!l.context && qApp) {
    l.context = qApp;
    l.soon = std::make_unique<CallSoon>(qApp, &BringBackWhatMustBeAnswered);
    l.timer = new QTimer(qApp);
    l.timer->setSingleShot(true);
    QObject::connect(l.timer, &QTimer::timeout, &BringBackWhatMustBeAnswered);
  }
  return l;
}

void lookAfter(int ms) {
  Looks& l = looks();
  if (!l.context) return;
  if (!x11Connection()) return l.soon->ask();
  if (!l.timer->isActive() || l.timer->remainingTime() > ms) l.timer->start(ms);
}

// The window holding the input takes it again as windows come back: the modal window, else the
// front-most window that must be answered (the exit dialog, the red box), which took it as it was
// shown. A window manager bringing windows back gives it to another: Openbox to the frame as a
// window comes back from another desktop, JWM to the frame it brings back from a desktop shown.
// False where it waits for desktop moves to stand still: the next look gives it.
bool giveInputBack(const std::vector<QWidget*>& stacked) {
  QWindow* holder = QGuiApplication::modalWindow();
  for (auto w = stacked.rbegin(); !holder && w != stacked.rend(); ++w)
    if (MustBeAnswered(**w)) holder = (*w)->windowHandle();
  // Not where it holds it already, nor on another desktop (it would be shown to the operator).
  QWidget* window = widgetOf(holder);
  if (!holder || holder == QGuiApplication::focusWindow() || !window) return true;
  if (!desktopsStill()) return false;
  if (onTheDesktopShown(*window)) holder->requestActivate();
  return true;
}

}  // namespace

void LookForWindowsTakenDown() { lookAfter(kLookAfterMs); }

bool LookForWindowsPending() {
  const Looks& l = looks();
  return looked().raiseDue || (l.timer && l.timer->isActive()) || (l.soon && l.soon->asked());
}

void BringBackWhatMustBeAnswered() {
  Looked& state = looked();
  MdiFrame* frame = shownFrame();
  // The program's end took its windows down for good.
  if (!frame || !frame->windowHandle() || programEnding()) {
    state = {};
    return;
  }
  std::vector<QWidget*> windows;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == frame || !w->isVisible() || !w->windowHandle()) continue;
    const Qt::WindowType type = w->windowType();
    if (type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop) windows.push_back(w);
  }
  // In the order the program stacks them: as their windows were made (a window that must come in
  // front of the others is made anew as it does).
  const QWindowList made = QGuiApplication::topLevelWindows();
  std::sort(windows.begin(), windows.end(), [&](const QWidget* a, const QWidget* b) {
    return made.indexOf(a->windowHandle()) < made.indexOf(b->windowHandle());
  });
  const Showing frameShows = showingsOf({frame}).front();
  if (!frameShows.takenUp) return;
  const auto dropMark = [&](QWidget& w, const Showing& showing) {
    if (!showing.staleMark()) {
      std::erase(state.unmarkAsked, &w);
      std::erase(state.unmarked, &w);
    } else if (!among(state.unmarkAsked, &w)) {
      state.unmarkAsked.emplace_back(&w);
      askToDropStaleMark(w);
      lookAfter(kLookAgainMs);
    } else if (!among(state.unmarked, &w)) {
      state.unmarked.emplace_back(&w);
      dropStaleMark(w);
    }
  };
  dropMark(*frame, frameShows);
  if (frameShows.down()) {
    // Down with the frame (the station minimised, a desktop shown): back with it.
    frameWentDown(state);
    return;
  }
  if (state.frameDown) {
    // Back: so is every window that went down with it, whatever the window manager brings back.
    state.frameDown = false;
    state.comingBack.clear();
    for (QWidget* w : windows)
      if (!among(state.downOnTheirOwn, w)) state.comingBack.emplace_back(w);
    if (!giveInputBack(windows)) state.raiseDue = true;
  }
  // Windows the program has hidden since are no longer followed.
  for (auto* list : {&state.unmarkAsked, &state.unmarked})
    std::erase_if(*list, [&](const QPointer<QWidget>& w) {
      return !w ||
             (w != frame && std::find(windows.begin(), windows.end(), w.data()) == windows.end());
    });
  for (auto* list : {&state.downOnTheirOwn, &state.comingBack, &state.tookDownWith})
    std::erase_if(*list, [&](const QPointer<QWidget>& w) {
      return !w || std::find(windows.begin(), windows.end(), w.data()) == windows.end();
    });
  std::erase_if(state.tries, [&](const auto& t) {
    return !t.window || std::find(windows.begin(), windows.end(), t.window.data()) == windows.end();
  });
  std::erase_if(state.downLately, [&](const auto& down) {
    return !among(state.downOnTheirOwn, down.first) ||
           down.second.elapsed() >= kDownTogetherMs;
  });
  const std::vector<Showing> showings = showingsOf(windows);
  const auto shownAt = [&](const QWidget* w) {
    return static_cast<size_t>(std::find(windows.begin(), windows.end(), w) - windows.begin());
  };
  // What must be up while the frame is: every window that must be answered and every window it
  // belongs to, and what is coming back with the frame.
  std::vector<bool> wanted(windows.size(), false);
  for (size_t i = 0; i < windows.size(); ++i) {
    if (among(state.comingBack, windows[i])) wanted[i] = true;
    if (!MustBeAnswered(*windows[i])) continue;
    for (QWidget* w = windows[i]; w && w != frame; w = ownerOf(*w)) {
      const size_t at = shownAt(w);
      if (at == windows.size() || (wanted[at] && w != windows[i])) break;
      wanted[at] = true;
    }
  }
  // A window manager that shows a window only together with the windows it belongs to (Openbox)
  // leaves one minimised for good under a window of its own shown meanwhile (the exit dialog
  // asked while the E-stop's window was down): it shows neither again on its own. Where a window
  // shown again at the last look is still down, the windows belonging to it go down too, once
  // until it is seen up, to come back together with it.
  const auto belongsTo = [&](QWidget* w, const QWidget* owner) {
    for (QWidget* o = ownerOf(*w); o && o != frame; o = ownerOf(*o))
      if (o == owner) return true;
    return false;
  };
  std::vector<QPointer<QWidget>> triedBefore;
  triedBefore.swap(state.shownAgain);
  bool shownAgain = false;
  // Withdrawn at the last look: shown anew.
  for (const QPointer<QWidget>& w : std::exchange(state.withdrawn, {}))
    if (w && std::find(windows.begin(), windows.end(), w.data()) != windows.end()) {
      showAnew(*w);
      shownAgain = true;
    }
  for (size_t i = 0; i < windows.size(); ++i) {
    QWidget* w = windows[i];
    dropMark(*w, showings[i]);
    const auto tried = std::find_if(state.tries.begin(), state.tries.end(),
                                    [&](const auto& t) { return t.window == w; });
    if (!showings[i].down()) {
      std::erase(state.downOnTheirOwn, w);
      std::erase(state.comingBack, w);
      std::erase(state.tookDownWith, w);
    } else if (wanted[i]) {
      // Counted where a window manager may refuse: a window it never maps again since.
      int times = 1;
      if (x11Connection()) {
        if (tried == state.tries.end()) {
          state.tries.push_back({w, 1, {}});
        } else if (++tried->times > kMostTries) {
          // A window manager that keeps it down however it is asked, or is still busy with what
          // it was asked before (a busy machine): asked again only a while later, anew, so that
          // the program asks nothing again and again.
          if (!tried->restingSince.isValid()) tried->restingSince.start();
          const qint64 rested = tried->restingSince.elapsed();
          if (rested < kRestMs) {
            lookAfter(static_cast<int>(kRestMs - rested));
            continue;
          }
          tried->times = 1;
          tried->restingSince.invalidate();
        } else {
          times = tried->times;
        }
      }
      if (among(triedBefore, w) && !among(state.tookDownWith, w)) {
        state.tookDownWith.emplace_back(w);
        for (size_t j = 0; j < windows.size(); ++j)
          if (!showings[j].down() && belongsTo(windows[j], w)) minimise(*windows[j]);
      }
      if (times == kWithdrawnAtTry) {
        // Neither mapped nor activated it came up: withdrawn, to be shown anew.
        withdraw(*w);
        state.withdrawn.emplace_back(w);
        shownAgain = true;
        continue;
      }
      showAgain(*w);
      // Still down after it was mapped: activated too, as a task list brings one back.
      if (among(triedBefore, w)) activate(*w);
      state.shownAgain.emplace_back(w);
      shownAgain = true;
    } else if (!among(state.downOnTheirOwn, w)) {
      // Down on its own while the frame stays up (a window the operator may minimise): so it
      // stays.
      state.downOnTheirOwn.emplace_back(w);
      state.downLately.emplace_back(w, QElapsedTimer());
      state.downLately.back().second.start();
    }
  }
  if (shownAgain) {
    state.raiseDue = true;
    lookAfter(kLookAgainMs);
    return;
  }
  if (!state.raiseDue) return;
  state.raiseDue = false;
  // All shown again: each is put back in its place, the windows that must be answered in their
  // order, what stands over all (the E-stop) in front of them with what stands in front of it,
  // and the window holding the input takes it.
  for (size_t i = 0; i < windows.size(); ++i)
    if (wanted[i]) windows[i]->raise();
  if (Screen* over = frame->standingOverAll()) over->ZOrder();
  if (!giveInputBack(windows)) state.raiseDue = true;
}

namespace {

bool fixedSize(const QWidget& window) {
  return window.isWindow() && window.minimumSize() == window.maximumSize();
}

// The state a window manager gives a window of a fixed size, as the window system holds it.
struct FixedSizeState {
  std::vector<uint32_t> state;  // _NET_WM_STATE as it stands
  bool has(xcb_atom_t a) const { return std::find(state.begin(), state.end(), a) != state.end(); }
  bool maximised() const { return has(atoms().maximisedVert) || has(atoms().maximisedHorz); }
  bool fullScreen() const { return has(atoms().fullScreen); }
};
FixedSizeState fixedSizeState(xcb_connection_t* c, const QWidget& window) {
  return {property32(c, static_cast<xcb_window_t>(window.windowHandle()->winId()),
                     atoms().netWmState)};
}

// The window a window manager frames a window in (the top window it put the window in), placed
// and sized as the X server has it, its X border included; the window's own where it framed it in
// none.
std::optional<QRect> frameWindow(xcb_connection_t* c, xcb_window_t window) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  for (;;) {
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    if (!tree) return std::nullopt;
    const xcb_window_t parent = tree->parent;
    std::free(tree);
    if (parent == root || parent == XCB_WINDOW_NONE) break;
    window = parent;
  }
  auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
  if (!g) return std::nullopt;
  const QRect frame(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
  std::free(g);
  return frame;
}

// Takes a roll-up mark away from a window its window manager shows whole, as the hidden mark is
// taken away (dropStaleMark): Fluxbox, resizing a window rolled up to its title bar, shows it
// whole again but leaves the mark, and takes no request to unroll it, which it holds done.
void dropStaleRollUpMark(xcb_connection_t* c, QWidget& window) {
  dropFromState(c, window, atoms().rolledUp);
}

// Where the window system showed a window of a fixed size when it was last asked back, its inside
// and its window manager's frame, while it has not been shown as it should be since and the window
// manager has given it no other state: a window manager that shows it so again in answer (one
// that keeps a window inside a screen smaller than it) leaves it so, rather than be asked again
// and again.
constexpr const char* kAskedBackFrom = "tsstAskedBackFrom";
// The state the window manager gave it when it was last looked at, to tell a new one.
constexpr const char* kStateSeen = "tsstStateSeen";
// Where the window system last showed its inside as it should be, since it was shown (as the
// program placed it, or as the operator moved it), and whether it has been shown otherwise since
// (maximised, filling the screen, rolled up, minimised or resized): the place it is shown at as it
// comes back is the window manager's, not the operator's.
constexpr const char* kPlaceKept = "tsstPlaceKept";
constexpr const char* kAwayFromPlace = "tsstAwayFromPlace";

// What the window system shows of a window of the program of a fixed size (on its configure
// notification, and on each change of the state its window manager gives it), judged by the X
// server's own geometry of the window and of the frame its window manager put it in. Shown whole
// (mapped, its frame showing all of it: not minimised, not rolled up to its title bar) and neither
// maximised nor filling the screen (those are taken back as such), but at another size, or in a
// frame of another size than the window with its title bar and borders, or, back from such a
// state, at another place than it stood, it is asked back to its own size at that place. So is a
// window resized from outside (a pager's or a script's request, which a window manager may carry
// out whatever the window's size hints say: Fluxbox), and one a window manager left elsewhere or
// at another size as it gave it back its own state (Fluxbox keeps the size and moves the place of
// a rolled-up window whose full screen it takes back, and frames a rolled-up window resized from
// outside at that size as it unrolls it, the window at its own; a window manager may move a
// rolled-up window to where a resize asked, or by its title bar's height as it takes a maximise
// back from it). A rolled-up window is asked nothing (a window manager refuses it a new size)
// until it is shown whole.
// A size asked for a window of a fixed size from outside (_NET_MOVERESIZE_WINDOW: a pager's or a
// script's request): whatever the window manager does with it, the place it shows the window at
// next is its own, not the operator's (Openbox, refusing the size, moves the window to where a
// window of that size would fit the screen), and the window comes back to the place it stood.
void noteSizeAskedFromOutside(QWidget& window, const uint32_t* data) {
  if (!window.windowHandle() || !fixedSize(window)) return;
  constexpr uint32_t kWidth = 1 << 10, kHeight = 1 << 11;
  const QSize own = window.minimumSize();
  const QSize asked((data[0] & kWidth) ? static_cast<int>(data[3]) : own.width(),
                    (data[0] & kHeight) ? static_cast<int>(data[4]) : own.height());
  if (asked == own) return;
  // Not seen where it stands since the program showed it (a busy machine): it stands where the
  // program last knew it, the window manager's answer still to come.
  if (!window.property(kPlaceKept).isValid())
    window.setProperty(kPlaceKept, window.geometry().topLeft());
  window.setProperty(kAwayFromPlace, true);
  window.setProperty(kAskedBackFrom, QVariant());
}

void keepFixedSizeShown(xcb_connection_t* c, QWidget& window) {
  if (!window.windowHandle() || !fixedSize(window)) return;
  // A size asked from outside is heard on a connection of its own: taken first.
  if (RequestsHeard* heard = requestsHeard()) heard->catchUp();
  const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
  const FixedSizeState state = fixedSizeState(c, window);
  const std::optional<QRect> inside = ShownFramed(window);
  const std::optional<QRect> frame = inside ? frameWindow(c, id) : std::nullopt;
  const bool whole = frame && frame->contains(*inside);
  const QSize own = window.minimumSize();
  // Its title bar and borders on the screen too (a move from outside may put them beyond its
  // edge, out of the operator's reach); one larger than the screen stands where it can.
  const QRect screen(QPoint(0, 0), screenSize(c));
  const bool onScreen = frame && (screen.contains(*frame) || frame->width() > screen.width() ||
                                  frame->height() > screen.height());
  const bool asItShouldBe = whole && !state.maximised() && !state.fullScreen() &&
                            inside->size() == own &&
                            *frame == inside->marginsAdded(Decorations(window)) && onScreen;
  const bool wasAway = window.property(kAwayFromPlace).toBool();
  if (!asItShouldBe) window.setProperty(kAwayFromPlace, true);
  if (!whole || state.maximised() || state.fullScreen()) return;
  if (state.has(atoms().rolledUp)) dropStaleRollUpMark(c, window);
  // At its own size, in a frame of its own size with its title bar and borders, only not yet where
  // that frame holds it: the window manager is still putting it in its frame (Fluxbox has a new
  // window's inside a border's width off until it has drawn its title bar's border). Its next
  // configure tells where it stands; asked now, the window would be moved to that passing place,
  // its frame with it.
  if (!asItShouldBe && onScreen && inside->size() == own &&
      frame->size() == inside->size().grownBy(Decorations(window)))
    return;
  const QVariant kept = window.property(kPlaceKept);
  const auto keepAsShown = [&] {
    window.setProperty(kAskedBackFrom, QVariant());
    window.setProperty(kAwayFromPlace, QVariant());
    window.setProperty(kPlaceKept, inside->topLeft());
  };
  if (asItShouldBe && (!wasAway || !kept.isValid() || kept.toPoint() == inside->topLeft()))
    return keepAsShown();
  const QVariant shown = QVariant::fromValue(QList<QRect>{*inside, *frame});
  if (window.property(kAskedBackFrom) == shown) {
    // Shown so again in answer: where the window manager keeps it, it stays.
    if (asItShouldBe) keepAsShown();
    return;
  }
  window.setProperty(kAskedBackFrom, shown);
  // Back where it stood, its frame inside the screen.
  QRect wanted(kept.isValid() ? kept.toPoint() : inside->topLeft(), own);
  const QMargins around = Decorations(window);
  const QRect outer = wanted.marginsAdded(around);
  if (outer.width() <= screen.width() && outer.height() <= screen.height()) {
    const QPoint into(std::clamp(outer.left(), 0, screen.width() - outer.width()),
                      std::clamp(outer.top(), 0, screen.height() - outer.height()));
    wanted.translate(into - outer.topLeft());
  }
  AskToPlace(window, wanted);
}

}  // namespace

std::optional<QRect> FrameWindowShown(const QWidget& window) {
  xcb_connection_t* c = x11Connection();
  if (!c || !window.windowHandle()) return std::nullopt;
  return frameWindow(c, static_cast<xcb_window_t>(window.windowHandle()->winId()));
}

void KeepFixedSize(QWidget& window) {
  if (!window.windowHandle() || !fixedSize(window)) return;
  xcb_connection_t* c = x11Connection();
  if (!c) {
    const Qt::WindowStates grown = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (window.windowState() & grown) {
      // Not inside the delivery of the change itself.
      QPointer<QWidget> w = &window;
      QMetaObject::invokeMethod(
          &window, [w, grown] { if (w) w->setWindowState(w->windowState() & ~grown); },
          Qt::QueuedConnection);
    }
    return;
  }
  constexpr uint32_t kRemove = 0, kFromApplication = 1;
  const WId id = window.windowHandle()->winId();
  const FixedSizeState state = fixedSizeState(c, window);
  if (state.maximised())
    AskWindowManager(id, "_NET_WM_STATE",
                     {kRemove, atoms().maximisedVert, atoms().maximisedHorz, kFromApplication});
  if (state.fullScreen())
    AskWindowManager(id, "_NET_WM_STATE", {kRemove, atoms().fullScreen, 0, kFromApplication});
  // A new state (a window shown whole again: unrolled, brought back) is a new chance for the
  // window manager to take the window's own size: the size it was shown at is looked at again,
  // and asked back anew even where it was refused before.
  const QVariant seen = QVariant::fromValue(QList<uint>(state.state.begin(), state.state.end()));
  if (window.property(kStateSeen) != seen) {
    window.setProperty(kStateSeen, seen);
    window.setProperty(kAskedBackFrom, QVariant());
  }
  keepFixedSizeShown(c, window);
}

void PlacedByTheProgram(QWidget& window) {
  if (!window.isWindow() || !window.windowHandle() || !window.windowHandle()->isVisible() ||
      !fixedSize(window))
    return;
  window.setProperty(kPlaceKept, window.geometry().topLeft());
  window.setProperty(kAwayFromPlace, QVariant());
  window.setProperty(kAskedBackFrom, QVariant());
}

void PrepareWindowToShow(QWidget& window) {
  QWindow* own = window.windowHandle();
  if (!window.isWindow() || !own) return;
  if (!own->isVisible()) {
    // Shown by the program (not brought back by the window system): where it is placed now is
    // the place a window of a fixed size keeps.
    for (const char* kept : {kPlaceKept, kAwayFromPlace, kAskedBackFrom})
      window.setProperty(kept, QVariant());
  }
  switch (window.windowType()) {
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool: {
      // Owned by the window holding the input, else by the window it was made for, else by the
      // active window (a message box is made for none); never by the frame: a window manager
      // that minimises a window together with the windows it belongs to (Openbox) would take
      // the whole station down with a minimised dialog. Owned by none, a dialog belongs to the
      // program's windows as a group, which keeps it in front of the frame all the same.
      QWindow* owner = QGuiApplication::modalWindow();
      if (!owner || owner == own)
        owner = window.parentWidget() ? window.parentWidget()->window()->windowHandle() : nullptr;
      if (!owner || owner == own) owner = QGuiApplication::focusWindow();
      if (owner == own || (owner && qobject_cast<MdiFrame*>(widgetOf(owner)))) owner = nullptr;
      if (own->transientParent() != owner) own->setTransientParent(owner);
      break;
    }
    default:
      break;
  }
  // A screen's window with no caption of its own (the window of a screen whose design gives it
  // none, standing in front: an alarm's, the E-stop's) is titled as the frame, so that no window
  // shows a name from the program's code, nor the program's own name Qt gives a window without a
  // title.
  if (window.windowTitle().isEmpty() && (qobject_cast<Screen*>(&window) || standsInFront(window)))
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* frame = qobject_cast<MdiFrame*>(w)) {
        window.setWindowTitle(frame->windowTitle());
        break;
      }
  xcb_connection_t* c = x11Connection();
  if (!c) return;
  const auto id = static_cast<xcb_window_t>(own->winId());
  if (atoms().motifHints != XCB_ATOM_NONE && titleWithoutCloseBox(window)) hintTitle(c, id);
  // Before it is mapped: a window on show has its state written by its window manager.
  if (!own->isVisible() && keptOutOfTaskBar(window)) hintOutOfTaskBar(c, id);
  // Before it is mapped, where the window manager is known to keep such a window's close box.
  if (!own->isVisible() && noWayBackFromMinimised(window)) {
    window.setProperty(kTypedWithoutMinimise, QVariant());
    if (withoutMinimise() == WithoutMinimise::Trying ||
        withoutMinimise() == WithoutMinimise::KeepsCloseBox)
      typeWithoutMinimise(c, window, true);
  }
}

bool Framed(const QWidget& window) {
  return window.windowHandle() &&
         X11Property32(window.windowHandle()->winId(), "_NET_FRAME_EXTENTS").size() == 4;
}

QMargins Decorations(const QWidget& window) {
  if (!window.windowHandle()) return {};
  // left, right, top, bottom
  const std::vector<uint32_t> e =
      X11Property32(window.windowHandle()->winId(), "_NET_FRAME_EXTENTS");
  if (e.size() == 4)
    return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                    static_cast<int>(e[3]));
  return window.windowHandle()->frameMargins();
}

std::optional<QRect> ShownFramed(const QWidget& window) {
  xcb_connection_t* c = x11Connection();
  if (!c || !window.isWindow() || !window.windowHandle()) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // Asked together: one round trip.
  const auto attributes = xcb_get_window_attributes(c, id);
  const auto geometry = xcb_get_geometry(c, id);
  const auto onScreen = xcb_translate_coordinates(c, id, root, 0, 0);
  const auto frame = xcb_get_property(c, 0, id, atoms().frameExtents, XCB_ATOM_CARDINAL, 0, 4);
  std::optional<QRect> shown = QRect();
  if (auto* a = xcb_get_window_attributes_reply(c, attributes, nullptr)) {
    if (a->map_state != XCB_MAP_STATE_VIEWABLE) shown.reset();
    std::free(a);
  } else {
    shown.reset();
  }
  if (auto* g = xcb_get_geometry_reply(c, geometry, nullptr)) {
    // Beyond the screen it is on its way back (takeBackSizeOutOfBounds): nothing follows it.
    if (beyondTheScreen(c, QSize(g->width, g->height))) shown.reset();
    if (shown) shown->setSize(QSize(g->width, g->height));
    std::free(g);
  } else {
    shown.reset();
  }
  if (auto* t = xcb_translate_coordinates_reply(c, onScreen, nullptr)) {
    if (shown) shown->moveTopLeft(QPoint(t->dst_x, t->dst_y));
    std::free(t);
  } else {
    shown.reset();
  }
  if (auto* f = xcb_get_property_reply(c, frame, nullptr)) {
    if (f->format != 32 || xcb_get_property_value_length(f) != 16) shown.reset();
    std::free(f);
  } else {
    shown.reset();
  }
  return shown;
}

void AskToPlace(const QWidget& window, const QRect& inside) {
  xcb_connection_t* c = x11Connection();
  if (!c || !window.isWindow() || !window.windowHandle()) return;
  const uint32_t values[] = {static_cast<uint32_t>(inside.x()), static_cast<uint32_t>(inside.y()),
                             static_cast<uint32_t>(inside.width()),
                             static_cast<uint32_t>(inside.height())};
  xcb_configure_window(c, static_cast<xcb_window_t>(window.windowHandle()->winId()),
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  xcb_flush(c);
}

bool WindowManagerRuns() {
  xcb_connection_t* c = x11Connection();
  if (!c) return false;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  return !property32(c, root, X11Atom("_NET_SUPPORTING_WM_CHECK")).empty();
}

QMargins ExpectedDecorations(QWidget& window) {
  xcb_connection_t* c = x11Connection();
  if (!c) return Decorations(window);
  if (!window.isWindow() || !WindowManagerRuns()) return {};
  const auto id = static_cast<xcb_window_t>(window.winId());  // made now, if not made yet
  if (!Framed(window)) {
    // Asked as a window about to be mapped asks; the answer is a round trip to the window
    // manager away, and the loop is not held up long for one that does not answer.
    AskWindowManager(id, "_NET_REQUEST_FRAME_EXTENTS", {0, 0, 0, 0});
    QElapsedTimer waited;
    waited.start();
    while (!Framed(window) && waited.elapsed() < 40) QThread::usleep(500);
  }
  if (Framed(window)) return Decorations(window);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<MdiFrame*>(w); f && Framed(*f)) return Decorations(*f);
  return {};
}

std::vector<uint32_t> X11Property32(WId window, const char* name) {
  xcb_connection_t* c = x11Connection();
  if (!c) return {};
  return property32(c, static_cast<xcb_window_t>(window), X11Atom(name));
}

void AskWindowManager(WId window, const char* request, const std::array<uint32_t, 5>& data) {
  xcb_connection_t* c = x11Connection();
  if (!c) return;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window);
  message.type = X11Atom(request);
  std::copy(data.begin(), data.end(), message.data.data32);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
}

uint32_t X11Atom(const char* name) {
  xcb_connection_t* c = x11Connection();
  if (!c) return XCB_ATOM_NONE;
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

bool IsCloseRequest(const QByteArray& eventType, const void* message, WId* window) {
  if (eventType != "xcb_generic_event_t") return false;
  const WindowManagerAtoms& a = atoms();
  if (a.protocols == XCB_ATOM_NONE) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  const auto* request = static_cast<const xcb_client_message_event_t*>(message);
  if (request->format != 32 || request->type != a.protocols ||
      request->data.data32[0] != a.deleteWindow)
    return false;
  *window = request->window;
  return true;
}

void WatchWindowManager() {
  if (atoms().protocols == XCB_ATOM_NONE) return;  // not on an X display
  // One for the program's life: the application object outlives every window it watches for.
  static WindowManagerWatch watch;
  qGuiApp->installNativeEventFilter(&watch);
  HearWindowManagerRequests(true);
}

bool RaiseInFront(const std::vector<QWidget*>& windows) {
  std::vector<QWidget*> shown;
  for (QWidget* w : windows)
    if (w && w->isWindow() && !w->isHidden()) shown.push_back(w);
  if (shown.empty()) return false;
  QWidget& first = *shown.front();
  if (const std::optional<InFront> front = standingInFront(shown)) {
    QVariantList against = first.property(kRaisedAgainst).toList();
    if (front->inOrder && front->others.empty()) {
      first.setProperty(kRaisedAgainst, QVariant());
      return false;
    }
    const QVariant seen = QVariant::fromValue(front->seen);
    if (against.contains(seen)) return false;
    against.append(seen);
    constexpr int kKept = 32;  // a storm's many stacks: the latest
    if (against.size() > kKept) against.removeFirst();
    first.setProperty(kRaisedAgainst, against);
  }
  for (QWidget* w : shown) w->raise();
  return true;
}

void ActivateInFront(QWidget& window, bool raised) {
  if (!window.isWindow() || window.isHidden()) return;
  QWindow* own = window.windowHandle();
  if (!own || !x11Connection()) {
    window.activateWindow();
    return;
  }
  if (QGuiApplication::focusWindow() == own) return;
  // Asked once for the window as it was made, and again only as it came in front anew or as the
  // focus went to another window of the program; a window of another program that took the focus
  // without coming in front keeps it.
  const bool asked = window.property(kActivated).toULongLong() == own->winId();
  const bool ours = QGuiApplication::focusWindow() != nullptr;
  if (asked && !raised && !ours) return;
  if (!desktopsStill()) {
    // Asked anew once they do.
    window.setProperty(kActivated, QVariant());
    return;
  }
  if (!onTheDesktopShown(window)) return;
  window.setProperty(kActivated, QVariant::fromValue<qulonglong>(own->winId()));
  window.activateWindow();
}

void HearWindowManagerRequests(bool on) {
  static std::unique_ptr<RequestsHeard> heard;
  if (!on) {
    requestsHeard() = nullptr;
    heard.reset();
    return;
  }
  if (heard || !x11Connection()) return;
  heard = RequestsHeard::open();
  requestsHeard() = heard.get();
}

}  // namespace tsst::ui
