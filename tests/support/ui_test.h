#pragma once
// Driving screens as an operator would, and saving what they show, for tests of any screen.
#include <QObject>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QRect;
class QScreen;
class QSize;
class QWidget;

namespace tsst::test {

// Counts the times a window is shown and hidden (its show and hide events) from now on.
class Showings : public QObject {
 public:
  explicit Showings(QWidget* window);
  int shown = 0, hidden = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Names the windows of the program shown from now on (by their show events), all of them or only
// those shown once the program is ending, until it goes.
class WindowsShown : public QObject {
 public:
  enum Which { Any, OnceEnding };
  explicit WindowsShown(Which which = Any);
  ~WindowsShown() override;
  std::vector<std::string> names;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Which which_;
};

// Clicks a control found by name as an operator would (it must be enabled).
void click(QWidget* root, const QString& name);
// Presses the pointer where the control shows on the desktop, as an operator's finger does: the
// press goes to whatever is shown there (the control only when nothing covers it). Under a window
// manager it waits first until the window system shows the control's window and something of
// the program where the control is.
void pressAt(QWidget* control);
// A close request from outside the program to a window, as a window manager makes one (its close
// box, its close key, a taskbar's close). On a real X display with the test's window manager
// (TSST_TEST_CLOSE_KEY names its close key, as xdotool spells it): that key pressed where the
// window holds the focus, once the window manager holds it active too, else the window manager
// asked to close it, as a taskbar asks.
// Elsewhere, what the window system's request comes to in the program: the program's watch on
// close requests sees it first; unless it took it, Qt drops it for a window a modal one blocks and
// hands it to any other as the window system's close. Returns once the request came through and
// what it started has run.
void closeFromOutside(QWidget* window);
// Whether the program runs on a real X display under a window manager.
bool UnderWindowManager();
// How long a real window manager is given for an answer, however busy the machine.
constexpr int kWindowManagerMs = 20000;
// Whether the window system shows the window: under a window manager, judged by the window
// system's own state (mapped and viewable, its state Normal, not marked hidden as a task list
// shows a minimised window); elsewhere by Qt's.
bool WindowSystemShows(QWidget* window);
// Waits until the window system shows every one of the windows and the program has nothing left
// to look at; each one that is not shown is a failure.
bool ShownAgain(const std::vector<QWidget*>& windows);
// Lets what a window manager's change started run: the program's answer to it, and the window
// manager's to that (under one, until nothing has been left to look at for a while).
void settleWindows();
// A minimise from outside the program, as a window manager makes one (a task list's button, a
// title bar's minimise): under a window manager, the iconic request every task list sends
// (WM_CHANGE_STATE); elsewhere, what it comes to in the program, the window minimised. Returns
// once the window went down (seen by the window system's own event) and what that started has
// run.
void minimiseFromOutside(QWidget* window);
// The same request sent `times` times in about a second, each without waiting for what it does,
// as a person pressing a task list's button again and again; returns once all are sent.
void minimisedAgainAndAgain(QWidget* window, int times);
// A minimise, the window manager's close (WM_DELETE_WINDOW) and a task list's close
// (_NET_CLOSE_WINDOW) of the window, `times` times in about a second, with the frame's close among
// them every tenth time; returns once all are sent.
void minimisedAndClosedAgainAndAgain(QWidget* window, QWidget* frame, int times);
// A maximise from outside the program, as a task list or a window menu sends one: under a window
// manager the request to maximise it both ways (_NET_WM_STATE); elsewhere the window shown
// maximised. Returns once the window manager answered (the window's state, place or size changed;
// one that takes no such request is given 3 seconds) and what that started has run.
void maximiseFromOutside(QWidget* window);
// A state of a window added (on) or taken away from outside the program, as a task list, a window
// menu, a double press on a title bar or a script sends it (wmctrl's -b add,fullscreen): under a
// window manager the request to change the window's _NET_WM_STATE by the states named
// ("_NET_WM_STATE_SHADED": rolled up to its title bar; "_NET_WM_STATE_FULLSCREEN";
// "_NET_WM_STATE_MAXIMIZED_VERT" with "_NET_WM_STATE_MAXIMIZED_HORZ"); elsewhere the window's own
// state changed so (no window is rolled up there). Returns as maximiseFromOutside does.
void stateFromOutside(QWidget* window, bool on, const std::vector<const char*>& states);
// A move and resize from outside the program, as a pager or a script asks one (wmctrl's -e):
// under a window manager the request to move and resize the window to the outer place and the
// inside size given (_NET_MOVERESIZE_WINDOW), which a window manager may carry out whatever the
// window's size hints say (Fluxbox); elsewhere the window moved and resized so. Returns once the
// window manager answered (the window's place or size changed; one that takes no such request is
// given 3 seconds) and what that started has run.
void resizeFromOutside(QWidget* window, const QRect& wanted);
// The same request for a size alone, the window left where it stands (wmctrl's -e 0,-1,-1,w,h).
void resizeFromOutside(QWidget* window, const QSize& wanted);
// The same request for a place alone, the window's inside to the point given, its size left as
// it is (wmctrl's -e 0,x,y,-1,-1).
void moveFromOutside(QWidget* window, const QPoint& to);
// The window dragged by its title bar with the pointer, as the operator drags it (under a window
// manager, the real pointer pressed in the middle of its title bar, moved by `by` in steps and
// let go; elsewhere the window moved so). Returns once the window system shows it moved that way
// (a window manager may take the first steps as the start of the drag only).
void dragByTitleBar(QWidget* window, const QPoint& by);
// Whether the window keeps (or soon takes back) its size: not maximised, filling the screen or
// rolled up, that size inside, and shown so by the window system.
bool KeepsItsSize(QWidget* window, const QSize& size);
// The desktop shown from outside (a desktop's "show desktop"): under a window manager, the
// request a panel's button sends (_NET_SHOWING_DESKTOP), which takes every window down, the frame
// too, or, where the window manager takes no such request (Fluxbox), its own key for it, named
// by TSST_TEST_SHOW_DESKTOP_KEY as xdotool spells it; elsewhere every window minimised. Returns
// once the frame went down.
void showDesktopFromOutside(QWidget* frame);
// A window brought back as a person would (its task list button): under a window manager, the
// request a task list sends (_NET_ACTIVE_WINDOW from a pager); elsewhere the window shown
// normal. Returns once it is back and what that started has run.
void bringBackFromOutside(QWidget* window);
// Whether the window is on the desktop shown (or on every one); true without a window manager.
bool OnTheDesktopShown(QWidget* window);
// The desktop a window is on shown, as a pager's desktop button shows it (_NET_CURRENT_DESKTOP);
// returns once the window manager shows it. Nothing where it is shown, off X or on every desktop.
void desktopOfWindowShown(QWidget* window);
// The ways from outside the program that take windows down and bring them back, each run whole
// by `take`: the window standing over all minimised, the question asked in front of it minimised,
// each of them minimised fifty times in a second, the desktop shown and the frame brought back,
// the frame minimised and brought back, a hidden mark left on the frame the window system shows
// (as a window manager that left it would) and then the window standing over all and the
// question minimised once each.
struct WayDownAndBack {
  std::string name;
  std::function<void()> take;
};
std::vector<WayDownAndBack> WaysDownAndBack(QWidget* standing, QWidget* question, QWidget* frame);
// A panel of another program along the screen's bottom edge, as a desktop's panel or a window
// manager's toolbar: a dock window that reserves its room (its strut), so that the window manager
// takes it off the work area; gone, it gives the room back. Only on an X display (elsewhere
// nothing is made).
class BottomPanel {
 public:
  explicit BottomPanel(int height);
  ~BottomPanel();
  BottomPanel(const BottomPanel&) = delete;
  BottomPanel& operator=(const BottomPanel&) = delete;

 private:
  uint32_t window_ = 0;
};
// The processor time the whole program has taken so far (ms), its threads' together.
double ProgramCpuMs();
// Another program on the X display, a client of its own (elsewhere it does nothing): a window of
// its own dragged about, and requests to the window manager about any window, as a pager or a
// script sends them.
class AnotherProgram {
 public:
  AnotherProgram();
  ~AnotherProgram();
  AnotherProgram(const AnotherProgram&) = delete;
  AnotherProgram& operator=(const AnotherProgram&) = delete;
  // Its own window (200x150), shown (its window manager frames it), then moved `perSecond` times a
  // second for `ms` as a drag moves it, by a thread of its own; returns at once.
  void startDrag(int perSecond, int ms);
  // Waits for the drag's end; the moves made and the processor time the drag took (ms).
  std::pair<int, double> endDrag();
  // A request about a window to the window manager (a client message of that name to the root
  // window, as EWMH's senders send it), flushed at once.
  void ask(WId window, const char* request, const std::array<uint32_t, 5>& data);
  // The X display's number for an atom's name.
  uint32_t atom(const char* name);
  // Watches windows as another program may: what the window system tells of them (each placed,
  // mapped, unmapped, or a property of theirs changed) from now on.
  void watch(const std::vector<WId>& windows);
  // How much it told since the last call, up to now (one round trip); into `what`, if given, what
  // it told of which window, each kind with its count ("4 PropertyNotify _NET_WM_STATE 0x600012").
  int toldSince(std::string* what = nullptr);
  // Waits up to ms until the window manager has carried out every request sent to it before now
  // (a state asked for a window of this program's own, after them, is given); whether it has.
  // Between its looks it runs meanwhile (by default it sleeps 10 ms, the program's loop held).
  bool awaitWindowManager(int ms, const std::function<void()>& meanwhile = {});
  // Waits up to ms until the window manager answers at once again (a round trip under a second):
  // a busy one goes on working through what it asked itself after it has carried requests out.
  // Whether it does; how many round trips it took.
  bool awaitWindowManagerAtEase(int ms, int& roundTrips,
                                const std::function<void()>& meanwhile = {});
  // A storm of requests about windows, sent as fast as they go (about half a second), as a hostile
  // script sends them: for each round r, for each of 11 kinds, one request about each of these
  // windows, 20 windows of this program's own (made and shown), the root window, none (0) and two
  // that do not exist. The kinds: a move and resize (_NET_MOVERESIZE_WINDOW, gravity static, r's
  // place 10 + r mod 50, 20, and, odd rounds only, r's size 300 + r mod 7 by 200), a state
  // toggled, added or taken away two at a time (r mod 3; of hidden, full screen, maximised
  // vertically, rolled up, above and out of the task bar at r mod 6 and (r + 2) mod 6), an
  // activation in favour of its own first window, minimise or normal by both names
  // (WM_CHANGE_STATE, _KDE_WM_CHANGE_STATE: iconic in odd rounds), a task list's close (only for
  // the root window, none and the two unknown), a move or resize started with the pointer
  // (_NET_WM_MOVERESIZE at 100,100, direction r mod 12, button 1), a restack against its own second
  // window (detail r mod 5), a frame's extents asked and full-screen monitors given (words 7r + i),
  // and a desktop (every desktop in odd rounds, the fourth in even ones). Returns once all are sent.
  void storm(const std::vector<WId>& windows, int rounds);

 private:
  struct Drag;
  void* c_ = nullptr;  // xcb_connection_t
  Drag* drag_ = nullptr;
  uint32_t marker_ = 0;  // its own window the window manager is asked about, once made
  std::vector<uint32_t> own_;  // its own windows a storm is about, once made
};
// Whether the screen shows the control as it paints itself (nine in ten of its pixels), but where
// the windows named stand in front of it (a question asked about it): on an X display what the X
// server shows there, whatever stands in front of it; elsewhere whether Qt finds the control there.
bool ShownOnTheScreen(QWidget* control, const std::vector<QWidget*>& inFront = {});
// What the window system shows of windows, for a failure's message: each one's inside, mapping,
// states, desktop and where its frame stands in the root's stack.
std::string DescribeWindows(const std::vector<QWidget*>& windows);
// Where the window system shows a window's inside on the screen: on an X display (with a window
// manager or none) the X server's own place and size, whatever Qt was last told; elsewhere Qt's.
QRect OnTheWindowSystem(QWidget* window);
// The window's outer bounds on the screen, title bar and borders included, as the window system
// shows them (under a window manager: where its window is, with the frame the window manager
// tells around it); elsewhere Qt's frame geometry.
QRect OuterBounds(QWidget* window);
// The window a window manager frames a window in (the top window it put the window's own in: its
// title bar and borders, or no more than the title bar while the window is rolled up), placed and
// sized as the X server has it; the window's own where the window manager framed it in none.
// Elsewhere Qt's frame geometry.
QRect FrameWindow(QWidget* window);
// A window of the program as a task bar or a pager reads it: one a window manager manages (in its
// client list, _NET_CLIENT_LIST) that the program made (_NET_WM_PID), the widget it is the window
// of (null for one no widget has: a window left behind), its titles (_NET_WM_NAME, WM_NAME), the
// name a task list shows for it (_NET_WM_ICON_NAME), and whether it is kept out of a task bar and
// a pager (_NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_SKIP_PAGER).
struct ListedWindow {
  QWidget* widget = nullptr;
  std::string netName, name, iconName;
  bool skipsTaskBar = false, skipsPager = false;
};
// Every such window, under a window manager (else none).
std::vector<ListedWindow> WindowsTheWindowManagerLists();
// The buttons a window manager shows in the window's title bar ("close", "minimise",
// "maximise"), from the actions it allows the window (_NET_WM_ALLOWED_ACTIONS), none where the
// window has no title bar (_NET_FRAME_EXTENTS); only under a window manager (else empty).
std::vector<std::string> TitleButtons(QWidget* window);
// Gives from the focus and presses Tab count times on whatever then holds it, as the keyboard
// does in the active window: the name of each control that held the focus, from's first (a
// control's own unnamed part, a grid's view or a box's editor, by the control's name; "" when
// nothing held it).
std::vector<std::string> FocusByTab(QWidget* from, int count);
// Opens a drop-down list (an editable one by its arrow) and chooses one of its entries as an
// operator would (the entry must be there).
void choose(QComboBox* combo, const QString& text);
// Runs drive on the station's file dialog in its modal loop once it stands: the press that opens
// it may first end another window's loop (a question's Yes), so it is looked for every 10 ms for
// up to 3 s; none coming fails the test.
void AtTheFileDialog(std::function<void(QWidget*)> drive);
// Saves what a window shows, with a title strip that carries its caption, as a PNG in the folder
// the environment names in TSST_SCREENSHOTS (tools/screenshots/take.sh sets it), and returns the
// file's path; without that folder nothing is written and the path is empty.
std::string screenshot(QWidget* window, const std::string& file);
// The same for the whole desktop the window is on, as the operator sees it: every window shown
// there (the frame, a dialog or question over it, a screen standing in front), each later one
// over the earlier ones as the platform stacks them.
std::string screenshotOfDesktop(QWidget* window, const std::string& file);

// The captions of a window that are cut off: every label, button, check box and option button
// the window shows whose text, in the control's own font and laid out as the control lays it
// (a label's alignment and word wrap; a button's frame and a check box's box taken off), does not
// lie whole in the part of the control that is seen (what the controls holding it, up to the
// window, cut off is not). One text each: "cmdDone: DONE (needs 120x20, sees 100x30)".
std::vector<std::string> CaptionsCutOff(QWidget* window);
// The names of the controls in CaptionsCutOff's texts.
std::vector<std::string> ControlNames(const std::vector<std::string>& cutOff);
// Expects the window to show every caption whole but those of the controls the test knows to be
// cut off (by name, in the order CaptionsCutOff finds them), and takes it as the screenshot
// named shot.
void ExpectCaptionsFit(QWidget* window, const std::string& shot,
                       const std::vector<std::string>& knownCutOff = {});

// The controls of a window that are not seen whole: every named control the window shows (a
// control's own unnamed parts, a grid's view or a box's editor, are the control's) that reaches
// out of what holds it, up to the window's inside. One text each:
// "fgUserFieldEntries (needs 297x249 at 520,16, sees 292x249)".
std::vector<std::string> ControlsCutOff(QWidget* window);

// A caption a window shows below the size it is designed in (ui::fitCaption made it smaller).
struct SmallCaption {
  std::string control, text;
  double drawn, designed;  // points
  // Whether its control breaks a caption onto lines (a command button, a word-wrapping label),
  // and whether, broken at spaces onto the lines its control's room holds, it would show whole
  // at its designed size.
  bool wraps, wrapFits;
};
// Every caption a window shows below its designed size.
std::vector<SmallCaption> CaptionsBelowDesignedSize(QWidget* window);

// The desktop of that size among those the platform offers, or null where it offers none: a
// window put on it (QWidget::setScreen) takes its work area and size from it.
QScreen* DesktopOfSize(const QSize& size);

}  // namespace tsst::test
