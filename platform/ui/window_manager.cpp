#include "platform/ui/window_manager.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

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

MdiFrame* shownFrame() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<MdiFrame*>(w); f && f->isVisible()) return f;
  return nullptr;
}

// Minimised, or off the screen (a desktop shown hides it without minimising it).
bool isDown(const QWidget& window) {
  return window.isMinimized() || !window.windowHandle() || !window.windowHandle()->isExposed();
}

}  // namespace

void BringBackWhatMustBeAnswered() {
  MdiFrame* frame = shownFrame();
  if (frame && isDown(*frame)) return;  // down with the frame: it comes back with the frame
  std::vector<QWidget*> standing;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != frame && w->isVisible() && w->windowHandle() && MustBeAnswered(*w))
      standing.push_back(w);
  if (std::none_of(standing.begin(), standing.end(),
                   [](const QWidget* w) { return w->isMinimized(); }))
    return;
  // In the order the program stacks them: as their windows were made (a window that must come in
  // front of the others is made anew as it does).
  const QWindowList made = QGuiApplication::topLevelWindows();
  std::sort(standing.begin(), standing.end(), [&](const QWidget* a, const QWidget* b) {
    return made.indexOf(a->windowHandle()) < made.indexOf(b->windowHandle());
  });
  for (QWidget* w : standing)
    if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  // Shown again, each comes in front of the others: all are put back in their order, and what
  // stands over all (the E-stop) in front of them with what stands in front of it.
  for (QWidget* w : standing) w->raise();
  if (Screen* over = frame ? frame->standingOverAll() : nullptr) over->ZOrder();
  if (QWindow* modal = QGuiApplication::modalWindow()) modal->requestActivate();
}

namespace {

struct WindowManagerAtoms {
  xcb_atom_t protocols = X11Atom("WM_PROTOCOLS");
  xcb_atom_t deleteWindow = X11Atom("WM_DELETE_WINDOW");
  xcb_atom_t motifHints = X11Atom("_MOTIF_WM_HINTS");
  xcb_atom_t allowedActions = X11Atom("_NET_WM_ALLOWED_ACTIONS");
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
  const bool titled = buttonsDrawn() == ButtonsDrawn::AsDesigned;
  const MotifHints wanted = {kMotifFunctions | kMotifDecorations, kMotifMove | kMotifResize,
                             titled ? kMotifBorder | kMotifResizeHandles | kMotifTitle
                                    : kMotifBorder,
                             0, 0};
  // Written only when it differs: the window manager's answer to a change comes back here.
  if (property32(c, window, atoms().motifHints) ==
      std::vector<uint32_t>(wanted.begin(), wanted.end()))
    return;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atoms().motifHints, atoms().motifHints,
                      32, static_cast<uint32_t>(wanted.size()), wanted.data());
  xcb_flush(c);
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
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    if (change->atom != atoms().allowedActions && change->atom != atoms().motifHints)
      return false;
    QWidget* window = QWidget::find(change->window);
    xcb_connection_t* c = x11Connection();
    if (!c || !window || !titleWithoutCloseBox(*window)) return false;
    if (change->atom == atoms().allowedActions) learnFromAllowedActions(c, change->window);
    hintTitle(c, change->window);
    return false;
  }
};

}  // namespace

void PrepareWindowToShow(QWidget& window) {
  QWindow* own = window.windowHandle();
  if (!window.isWindow() || !own) return;
  switch (window.windowType()) {
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool: {
      // Owned by the window holding the input, else by the window it was made for.
      QWindow* owner = QGuiApplication::modalWindow();
      if (!owner || owner == own)
        owner = window.parentWidget() ? window.parentWidget()->window()->windowHandle() : nullptr;
      if (owner && owner != own && own->transientParent() != owner) own->setTransientParent(owner);
      break;
    }
    default:
      break;
  }
  xcb_connection_t* c = x11Connection();
  if (c && atoms().motifHints != XCB_ATOM_NONE && titleWithoutCloseBox(window))
    hintTitle(c, static_cast<xcb_window_t>(window.winId()));
}

std::vector<uint32_t> X11Property32(WId window, const char* name) {
  xcb_connection_t* c = x11Connection();
  if (!c) return {};
  return property32(c, static_cast<xcb_window_t>(window), X11Atom(name));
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
}

}  // namespace tsst::ui
