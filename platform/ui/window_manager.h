#pragma once
// The station's windows under a window manager (a desktop's, or the virtual display's): what it
// asks of the program from outside, and what the program tells it of each window.
//
// Close: a request from outside the program (a window manager's close box, its close key Alt+F4,
// a taskbar's close, a close message sent to a window). A window whose design gives it no way to
// be closed (no close box: an alarm's or the E-stop's window, the red box, a question only its
// buttons answer, the exit dialog) refuses it: it stays as it was, in front, and nothing is
// answered for the operator. A window whose design gives it a close box (the frame, the
// processor's windows, a keypad's tool window, a message box whose only answer is OK) gets the
// request and does what its design says. A close the program itself asks for (QWidget::close) is
// never refused: breaking the work off answers the dialogs as their close box would.
//
// Minimise: a window that must be answered (MustBeAnswered) is never left down while the frame
// is on show. Whatever a window manager was asked, in whatever order and at whatever rate (a task
// list's button pressed again and again, a title bar's minimise, a desktop shown, closes among
// them), once its requests stop every such window, and every window it belongs to, is mapped,
// not minimised, not marked hidden, and in front as it stood: it is judged by what the window
// system itself shows, never by what the program was last told. One taken down with the frame
// (the station minimised, or hidden by a desktop shown) comes back as the frame comes back,
// whatever the window manager brings back with it, and so does every window that was up with
// the frame; a window that may go down on its own (it needs no answer) and went down while the
// frame stayed up stays down.
//
// Title buttons: a window whose design gives it a caption but no close box shows no button its
// design lacks. A window manager that offers such a window a close or minimise (it tells so in
// the window's allowed actions; Openbox draws a button for each) gets it without a title bar,
// its border alone; one that keeps to the window's design (JWM) shows its caption.
//
// Task bar: a task bar or a pager lists the frame and the processor's windows only; whatever
// stands in front of the frame for an alarm or a screen the design keeps there, the top-most
// screens and the dialogs are kept out of it, and no window is titled with a name from the code.
//
// Owner: a dialog (a message box, the exit dialog, a keypad's tool window) shown while another
// window holds the input (the E-stop's, a screen standing in front) belongs to that window, as on
// Windows, so that every window manager stacks it in front of it; a window manager that keeps a
// modal dialog with its owner (Openbox) would otherwise leave it behind that window. A dialog
// never belongs to the frame: Openbox minimises a window together with the windows it belongs
// to, so a dialog's minimise would take the whole station down. It belongs to the program's
// windows as a group instead, which keeps it in front of the frame too.
#include <QMargins>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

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

// Whether a window of the program must be answered before the frame can be worked again: it is
// modal (it blocks the frame), or its design gives it no close box (it stands in front until its
// buttons answer it). The frame itself, and a window with a close box that blocks nothing (the
// processor's windows), may go down.
bool MustBeAnswered(const QWidget& window);

// Whether an event may have taken one of the program's windows down or brought the frame back:
// a window's state changed, or its window was exposed or hidden by the window system.
bool MayTakeWindowsDownOrBack(const QObject& receiver, const QEvent& event);

// Asks for a look at what the window system shows of the program's windows (see above): once
// the events queued now have run, or, under a window manager, a moment after the first sign of
// a change, so that windows it takes down together are seen down together. Asked by the
// application on each window's state change or exposure, and by the X watch on each change of
// a window's mapping or of the state its window manager gives it.
void LookForWindowsTakenDown();

// Whether a look is still to come, or windows it showed again are still to be put in their order.
bool LookForWindowsPending();

// The look itself: shows again, in front as they stood, the windows that must be answered (and
// the windows they belong to) that are down while the frame is on show, and, as the frame comes
// back, the windows that were up with it. Does nothing while the frame is down itself
// (minimised, or hidden by a desktop shown), or when nothing is down.
void BringBackWhatMustBeAnswered();

// Asks the window manager to show a window of the program on show whole again: mapped, not
// minimised, not rolled up to its title bar (a window shown again by the program's own way to it,
// the help card by Help), as a task list brings one back. Nothing for a window shown so.
void ShowWhole(QWidget& window);

// A window of a fixed size (its least and most size the same: the help card, the station's file
// dialog) that a window manager maximised all the same, either way, or made fill the screen (one
// that maximises whatever it is asked to: Fluxbox): it is asked to take that back, and, shown
// whole again at another size or in a frame of another size, or elsewhere than it stood before
// the window manager changed its state (a window manager may keep a size or a place it gave it as
// it takes a state back, from a window rolled up to its title bar most of all), it is asked back
// to its own size at the place it stood. Called on every change of the state of one of the
// program's windows. (One resized from outside, which such a window manager carries out too, is
// asked back by the X watch, which sees each size the window system gives a window.)
void KeepFixedSize(QWidget& window);

// The program placed a window of a fixed size anew while it is shown: that place is the one it
// keeps, not the one it stood at before (a window manager's passing configures between the two
// would otherwise have it asked back there).
void PlacedByTheProgram(QWidget& window);

// The window a window manager frames a window of the program in (the top window it put it in),
// placed and sized as the X server has it, its X border included; the window's own where it framed
// it in none; none off X or before the window is made.
std::optional<QRect> FrameWindowShown(const QWidget& window);

// As a window of the program is about to be shown (its native window made, not yet mapped):
// a dialog is given the window holding the input as its owner, a window with a caption but no
// close box is hinted with the title bar the window manager allows it (see above), and a window
// the design keeps out of a task bar and a pager (every window but the frame and the processor's
// windows) is hinted so. A screen's window with no caption of its own (the window of a screen
// standing in front whose design gives it none: an alarm's, the E-stop's) is titled as the frame.
void PrepareWindowToShow(QWidget& window);

// Whether the window manager has told the frame it puts around the window (_NET_FRAME_EXTENTS).
bool Framed(const QWidget& window);
// That frame's title bar and borders in pixels, as the window manager told them (which Qt may
// not have read anew yet); where it told none, Qt's own (none for a window not shown yet).
QMargins Decorations(const QWidget& window);

// Where the window system shows a window of the program that the window manager has taken up
// and framed (mapped and viewable, the frame around it told): its inside, in pixels on the
// screen, as the X server has it, whatever Qt was last told (Qt may still be taking notifications
// from before the window was last placed, which put it back for a moment where it stood). Nothing
// for a window not shown so, one beyond the screen (a size asked from outside, which the program
// takes back: Qt never holds a window beyond the screen), or off X.
std::optional<QRect> ShownFramed(const QWidget& window);

// Whether a window manager runs on the X display the program is on (never off X).
bool WindowManagerRuns();

// Asks the window system to show a window's inside at a place and size (pixels on the screen), as
// the window itself asks: also where Qt, told meanwhile by the window system where the window
// stands, already holds it there and would ask nothing.
void AskToPlace(const QWidget& window, const QRect& inside);

// The title bar and borders a window manager frames a window with, in pixels: as it told them;
// for a window it has not framed yet, as it answers a request for them
// (_NET_REQUEST_FRAME_EXTENTS, the answer awaited a few milliseconds), else as it framed the
// station's frame. None without a window manager (off X, Qt's own margins).
QMargins ExpectedDecorations(QWidget& window);

// The X display's number for an atom's name; 0 when the program is not on an X display.
uint32_t X11Atom(const char* name);

// The values of a 32-bit property of a native window (atoms, numbers, windows) by the property's
// name; empty where the window has none, or off an X display.
std::vector<uint32_t> X11Property32(WId window, const char* name);

// A request about a window to the window manager, as a window, a task list or a pager sends one:
// a client message of that name to the root window (X only; elsewhere nothing is sent).
void AskWindowManager(WId window, const char* request, const std::array<uint32_t, 5>& data);

// Whether a native event of the window system is a window manager's close request, and to which
// native window (X: the WM_DELETE_WINDOW client message).
bool IsCloseRequest(const QByteArray& eventType, const void* message, WId* window);

// Watches the window manager on an X display (elsewhere nothing is watched): the close requests
// Qt would drop, what it tells of the windows' allowed actions, the windows it maps, unmaps
// and gives a state (a window placed by its outer bounds before it was shown placed again as it
// is shown: MdiFrame and Screen::placeAgainOnItsFrame), the frames it puts around them and the
// sizes it gives them. Called once the application object is built.
void WatchWindowManager();

// Raises windows of the program on show in front of every other window, in the order given (the
// last in front), unless the window system shows them so already, as the X watch last heard it:
// asked nothing while nothing changes (a flashing alarm brought to the front at each flash). A
// window the window manager keeps in front of them after they were raised (a panel or a toolbar
// kept above every window) is left there. Off X, or before the watch knows them, they are raised.
// Returns whether they were.
bool RaiseInFront(const std::vector<QWidget*>& windows);

// Activates a window of the program on show (it takes the keyboard's input), unless it holds it:
// once for the window as it was made, and again as it was raised (raised) or as the focus went to
// another window of the program. A window of another program that took the focus without coming
// in front of the program's keeps it.
void ActivateInFront(QWidget& window, bool raised);

// Whether the watch hears the requests about the program's windows sent to the window manager
// (a size asked from outside: a pager's, a script's), on an X connection of its own, so that what
// it hears of other programs' windows costs the program nothing. On from WatchWindowManager on;
// off, the program is as it was without them heard (what the tests measure the cost against).
void HearWindowManagerRequests(bool on);

}  // namespace tsst::ui
