#include "platform/ui/close_requests.h"

#include <QAbstractNativeEventFilter>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "platform/ui/frame.h"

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

namespace {

struct CloseAtoms {
  xcb_atom_t protocols = X11Atom("WM_PROTOCOLS");
  xcb_atom_t deleteWindow = X11Atom("WM_DELETE_WINDOW");
};

const CloseAtoms& closeAtoms() {
  static const CloseAtoms atoms;
  return atoms;
}

// The window manager's close (WM_DELETE_WINDOW) reaches the program as a client message. Qt
// drops one for a window a modal window blocks before anything of the program sees it; this
// watch sees it first.
class X11CloseRequests : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    WId id = 0;
    if (!IsCloseRequest(type, message, &id)) return false;
    QWidget* window = QWidget::find(id);
    return window && window->isWindow() && TakeCloseRequestOfBlockedWindow(*window);
  }
};

}  // namespace

uint32_t X11Atom(const char* name) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return XCB_ATOM_NONE;
  xcb_connection_t* c = x11->connection();
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

bool IsCloseRequest(const QByteArray& eventType, const void* message, WId* window) {
  if (eventType != "xcb_generic_event_t") return false;
  const CloseAtoms& atoms = closeAtoms();
  if (atoms.protocols == XCB_ATOM_NONE) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  const auto* request = static_cast<const xcb_client_message_event_t*>(message);
  if (request->format != 32 || request->type != atoms.protocols ||
      request->data.data32[0] != atoms.deleteWindow)
    return false;
  *window = request->window;
  return true;
}

void WatchCloseRequests() {
  if (closeAtoms().protocols == XCB_ATOM_NONE) return;  // not on an X display
  // One for the program's life: the application object outlives every window it watches for.
  static X11CloseRequests watch;
  qGuiApp->installNativeEventFilter(&watch);
}

}  // namespace tsst::ui
