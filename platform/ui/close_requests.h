#pragma once
// Close requests that come from outside the program: a window manager's close box, its close key
// (Alt+F4), a taskbar's close, a close message sent to a window.
//
// A window whose design gives it no way to be closed (no close box: an alarm's or the E-stop's
// window, the red box, a question only its buttons answer, the exit dialog) refuses such a
// request: it stays as it was, in front, and nothing is answered for the operator. A window whose
// design gives it a close box (the frame, the processor's windows, a keypad's tool window, a
// message box whose only answer is OK) gets the request and does what its design says. A close
// the program itself asks for (QWidget::close) is never refused: breaking the work off answers
// the dialogs as their close box would.
#include <QWidget>
#include <cstdint>

namespace tsst::ui {

// Whether the window's design gives it a close box: its window flags ask for the usual
// decorations, or for a close button among the ones they choose; never a frameless window.
bool HasCloseBox(const QWidget& window);

// Whether a close event is one from outside the program that the window refuses.
bool RefusesCloseFromOutside(const QWidget& receiver, const QEvent& event);

// Asked of every close request from outside before Qt handles it; takes only the one Qt would
// drop because a modal window blocks its window: the frame's close box while a screen standing
// over all holds the input (the E-stop), taken as the frame's close box (it opens the exit
// dialog in front). Returns whether it was taken; one not taken goes its usual way.
bool TakeCloseRequestOfBlockedWindow(QWidget& window);

// The X display's number for an atom's name; 0 when the program is not on an X display.
uint32_t X11Atom(const char* name);

// Whether a native event of the window system is a window manager's close request, and to which
// native window (X: the WM_DELETE_WINDOW client message).
bool IsCloseRequest(const QByteArray& eventType, const void* message, WId* window);

// Watches the window system's close requests for those Qt would drop (on an X display; elsewhere
// nothing is watched). Called once the application object is built.
void WatchCloseRequests();

}  // namespace tsst::ui
