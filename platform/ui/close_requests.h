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

namespace tsst::ui {

// Whether the window's design gives it a close box: its window flags ask for the usual
// decorations, or for a close button among the ones they choose; never a frameless window.
bool HasCloseBox(const QWidget& window);

// Whether a close event is one from outside the program that the window refuses.
bool RefusesCloseFromOutside(const QWidget& receiver, const QEvent& event);

// A close request from outside to a window that a modal window blocks, which Qt itself drops:
// the frame's close box while a screen standing over all holds the input (the E-stop) is taken,
// as the frame's close box (it opens the exit dialog in front). Returns whether it was taken.
bool TakeCloseRequestOfBlockedWindow(QWidget& window);

// Whether a native event of the window system is a window manager's close request, and to which
// native window (X: the WM_DELETE_WINDOW client message).
bool IsCloseRequest(const QByteArray& eventType, const void* message, WId* window);

// Watches the window system's close requests for those Qt would drop (on an X display; elsewhere
// nothing is watched). Called once the application object is built.
void WatchCloseRequests();

}  // namespace tsst::ui
