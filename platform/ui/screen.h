#pragma once
// A screen of the station. A child screen is a borderless child widget of the frame's client
// area; a top-most screen (dialogs that must stay in front) is a separate window kept on top; a
// top-level screen is a window of its own with a caption and close box, above the frame but not
// kept above other programs' windows (the parts-list processor's windows).
//
// A window shown after a modal dialog takes presses only when it is modal itself (the modal
// window shown last takes the input; a child of a window it blocks is blocked too). So a
// top-most screen shown while a modal window stands is shown modal over it, and a child screen
// that must take presses whatever stands open is put in front of every window for the while
// (StandInFront). An alarm screen is never hidden behind such a screen: it comes in front of it;
// nor is a top-most screen that waits for its OK in front of everything (the red box).
// Screens are created once with their controls at their design place and size, "loaded" by
// Load() (which runs Form_Load once), then shown, hidden and brought to the front as long as
// the program runs; hiding keeps their state.
//
// Controls are found by name: control<QPushButton>("cmdCancel"), control("cmdNumber", 0) for
// element 0 of a control array (objectName "cmdNumber_0").
#include <QElapsedTimer>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/ui/call_soon.h"
#include "platform/ui/controls.h"
#include "platform/ui/twips.h"

namespace tsst {
class Timer;
}

namespace tsst::ui {

class MdiFrame;

class Screen : public QWidget {
  Q_OBJECT
 public:
  enum class Kind { Child, TopMost, TopLevel };

  // name: the screen's name (its objectName); design: its design place and size in twips.
  Screen(MdiFrame& frame, const QString& name, const TwRect& design, Kind kind = Kind::Child);

  QString name() const { return objectName(); }
  MdiFrame& frame() const { return frame_; }
  Kind kind() const { return kind_; }

  // Loaded: Form_Load has run. Show and Hide load a screen that is not loaded yet.
  bool isLoaded() const { return loaded_; }
  void Load();
  // Once the program is ending (programEnding) no screen is shown or brought to the front,
  // whoever asks: Show and ZOrder do nothing, and a window the end closed stays closed. Hiding
  // goes on as ever.
  void Show();
  void Hide();
  // Brings the screen in front of the other screens.
  void ZOrder();
  // A child screen put in front of every window of the program (a modal dialog or question,
  // the processor's windows) and taking the presses whatever stands open: it moves, at the
  // place it has in the frame, into a modal window of its own over the frame's client area,
  // until it hides or ReturnAmongScreens() puts it back among the screens (in front of them);
  // the dialog beneath then takes the presses again as it was.
  // A screen standing in front takes along the alarm screens shown in the frame, in front of
  // it, and puts them back among the screens, in front of them, when it returns there.
  void StandInFront();
  void ReturnAmongScreens();
  bool StandsInFront() const { return cover_ != nullptr; }
  // The window it stands in (in front, or over all) is placed again where the window system
  // shows the frame's client area, wherever the frame stands (moved by the operator or from
  // outside, partly off the screen too), once it was placed or moved (the X watch, the frame's
  // own move): a window manager may also have placed that window elsewhere as it took it up
  // (JWM keeps a new window inside the screen).
  void followClientArea();
  // A top-level screen on show shown again as it is, in a native window made anew (what a window
  // manager reads only as it takes a window up, its type, is read anew); its hiding and showing
  // are no change of its own.
  void showInNewWindow();
  // A dialog that asks modal by its own design (a keypad, the entry dialog, a question), standing
  // now; not a screen made modal only to take the presses over one.
  bool AsksModal() const {
    return kind_ == Kind::TopMost && !isHidden() && windowModality() != Qt::NonModal &&
           !madeModal_ && !inFrontOfEverything_;
  }
  // An alarm screen (a child screen): brought to the front while another screen stands in
  // front of every window, it comes in front of that one too, at once, in the window that one
  // stands in, and takes the presses there; as it hides it goes back among the screens, and the
  // screen standing in front is in front again. A screen standing in front brought to the front
  // stays behind the alarms with it. Brought to the front while a dialog or question that stood
  // before it showed stands and no screen stands in front, it stands in front of every window
  // itself until it goes. A dialog or question asked after it showed (the run's question as the
  // E-stop breaks the run off) is asked about what it tells: it stays in front of the alarm,
  // which shows around it, and takes its answer.
  void setAlarm(bool on) { alarm_ = on; }
  bool isAlarm() const { return alarm_; }
  // A screen that stands over all while it shows (the E-stop and the air lost: that the saw is
  // stopped is never hidden): it stands in front of every window in a window of its own over the
  // frame's client area, taking the presses, in front of the alarms, the red box, the queued
  // message and a screen standing in front, whether they came before it or while it shows; each
  // of them stays standing behind it, to be answered once it goes. Only a dialog or question
  // asked after it showed (its own run question) stands in front of it, and a screen usable over
  // it. Another alarm never joins it, nor does it join another screen standing in front.
  void setOverAll(bool on) { overAll_ = on; }
  bool isOverAll() const { return overAll_; }
  // Standing over all: its window, and what stands in front of it, brought in front again where
  // something else came in front of them (another program's window raised).
  void keepOverAllInFront();
  // A top-most screen that stays usable in front of a screen standing over all (the exit
  // dialog: the program can still be left while the E-stop is held).
  void setUsableOverAll(bool on) { usableOverAll_ = on; }
  // Standing over all, it (or a screen usable over it) holds the program's input: no dialog or
  // question asked after it stands in front of it.
  bool holdsInputOverAll() const;
  // A question only the operator can answer (whether the part at the stop was sawn): a stop
  // breaking the work off (closeDialogs) leaves it standing for the operator's answer.
  void setOnlyTheOperatorAnswers(bool on) { onlyTheOperatorAnswers_ = on; }
  bool onlyTheOperatorAnswers() const { return onlyTheOperatorAnswers_; }
  // A top-most screen that waits for its OK in front of every window (the red box, the queued
  // message), a screen standing in front included: up while one comes to stand in front, it is
  // shown again over that one's window and takes the presses there, and it stays in front of it
  // when that screen is brought to the front again.
  void setInFrontOfEverything(bool on) { inFrontOfEverything_ = on; }
  // When it was last brought to the front (its frame's count then; 0: never).
  uint64_t frontAt() const { return frontAt_; }
  // Shown (whether or not the frame itself is on the desktop).
  bool Visible() const { return loaded_ && !isHidden(); }
  // The screen's public way to be shown; by default in front of the others as it is placed.
  virtual void Display() {
    Show();
    ZOrder();
  }

  // Place and size in twips (within the frame's client area, or on the desktop for a top-most
  // or top-level screen). Setting them runs Form_Resize when the size changes, shown or not.
  TwRect geometry() const { return geometryTw(this); }
  double Left() const { return geometry().left; }
  double Top() const { return geometry().top; }
  double Width() const { return geometry().width; }
  double Height() const { return geometry().height; }
  double ScaleWidth() const { return Width(); }
  double ScaleHeight() const { return Height(); }
  void Move(double left, double top, double width, double height);
  // A top-level screen placed by its outer bounds on the desktop, its title bar and borders
  // included as the window manager frames it (as the frame is placed), so that its title bar and
  // close box are on the screen; its inside, Width() and Height(), is what is left. Placed before
  // the window manager has framed it, or placed by it elsewhere as it takes the window up (JWM
  // moves one placed near the work area's bottom down first), it is placed again as the window
  // manager tells the frame around it and as it shows the window, and as it tells the frame anew
  // for a few moments after (placeAgainOnItsFrame, from the X watch); from then on it stands where
  // the operator puts it.
  void placeOuter(const TwRect& outer);
  // The same with outer bounds that follow from the frame: outer gives them for the title bar and
  // borders (pixels) the window manager frames the window with (a window that keeps its size and
  // stands at an edge of the work area).
  void placeOuter(std::function<TwRect(const QMargins& frame)> outer);
  void placeAgainOnItsFrame();
  void setLeft(double v);
  void setTop(double v);
  void setWidth(double v);
  void setHeight(double v);
  // A top-most screen keeps the size its design gives it on the desktop (a question, a keypad, the
  // red box: their buttons stay whole), whatever a window manager is asked from outside; the
  // program's own changes of its size stand. One whose design gives it a maximise button is
  // sized by the operator.
  bool keepsDesignSize() const;

  // The screen's own window state (0 normal, 1 minimised, 2 maximised).
  int WindowState() const { return windowState_; }
  void setWindowStateVb(int state);

  QString Caption() const { return windowTitle(); }
  void setCaptionText(const QString& c) { setWindowTitle(c); }

  template <class T = QWidget>
  T* control(const QString& name) const {
    return findChild<T*>(name);
  }
  template <class T = QWidget>
  T* control(const QString& name, int index) const {
    return findChild<T*>(arrayName(name, index));
  }

  // Timers by name ("tmrRestart"), so that any part of the program can switch them on or off
  // as it would a control. The owner registers its timer members once.
  void addTimer(const QString& name, Timer& timer) { timers_[name] = &timer; }
  Timer* timer(const QString& name) const {
    auto it = timers_.find(name);
    return it == timers_.end() ? nullptr : it->second;
  }

  // The placement every screen's display operation uses: at 1, 1 twips, the frame's width
  // less 400 when the frame is wider than 301 twips, its height less 700 when it is higher
  // than 601 twips.
  void placeInFrame(double frameWidth, double frameHeight);
  // The same size without moving the screen: the frame's width less 400 and its height less
  // 700, each only while the frame is larger than those margins (else that size stays).
  void sizeToFrame(double frameWidth, double frameHeight);
  // Centres the screen on the whole desktop (dialogs shown in their own window).
  void centreOnDesktop();
  // Centres controls horizontally on the given width: left := (width - control width) / 2.
  static void centreOn(double width, std::initializer_list<QWidget*> controls);

  // The screen's default and cancel buttons: Enter (Return or keypad Enter) runs onEnter, Esc
  // runs onEscape; either may be empty. Other keys go their usual way. A screen with such keys
  // takes the keyboard focus when it is shown (unless it is already inside it), so the keys
  // reach it whatever had the focus before.
  void setKeyActions(std::function<void()> onEnter, std::function<void()> onEscape);

 signals:
  void loaded();
  void resized();
  // Visible() changed (shown or hidden by anyone, or loaded while not hidden).
  void shownChanged(bool shown);

 protected:
  virtual void Form_Load() {}
  virtual void Form_Resize() {}
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void setVisible(bool visible) override;

 private:
  void sizeChanged(const TwRect& before);
  void noteShown();
  void takeFocus();
  // A top-most screen about to show while a modal window stands is made modal itself.
  void takeInputOverModal();
  // A top-most screen up already that a modal window shown after it blocks: shown again, modal
  // over that one.
  void takeInputAgain();
  // The top-most screens in front of everything that are up, in the order they came to the front.
  std::vector<Screen*> upInFrontOfEverything() const;
  // A window of its own over the frame's client area, modal, kept on top, not yet shown.
  QWidget* makeCover() const;
  // Where that window stands: over the client area, where the window system shows it, and never
  // smaller than the screens standing in it, nor than the frame's least inside.
  QRect coverArea() const;
  // A window that tells of something in front of the screens: a top-most screen in front of
  // everything, or the window of a screen standing in front.
  static bool windowTellsInFront(const QWidget* window);
  // Moves the screen under another parent at the same place, shown as it was.
  void moveTo(QWidget* parent);
  // An alarm brought to the front joins the screen standing in front last, if any.
  void joinScreenInFront();
  // An alarm among the screens while a dialog or question opened before it stands (the run's
  // length keypad, a message box): it stands in front of that one, taking the presses, until it
  // goes; the dialog then takes them again.
  void standOverADialog();
  // The alarms standing in front of a dialog on their own, in the order they came to the front.
  std::vector<Screen*> alarmsStandingAlone() const;
  // Leaves the window it stands in, with the alarms standing with it, for the frame's client
  // area; the window goes. The alarms that stood with it.
  std::vector<Screen*> leaveCover();
  // The alarm screens standing with this one in its window, in the order they came to the front.
  std::vector<Screen*> alarmsWith() const;
  // Raises them in front of this one.
  void keepAlarmsInFront();
  // Standing over all: in a window of its own, made anew, in front of every window made before
  // it, with what stands in front of it (see setOverAll) shown again in front of it.
  void standOverAll();
  // Once a window that tells (the red box, an alarm or a screen standing in front) showed while
  // it stands over all: it comes in front of that one, in a window made anew (asked for at once,
  // done once the showing is over, since the window system places that window as it shows).
  void standOverAllAgainSoon();
  // Brought to the front where it stands over all: its window raised, what stands in front of it
  // raised in front of it.
  void raiseOverAll();
  // The windows standing in front of this one while it stands over all, in the order they were
  // made: the dialogs and questions asked after it showed, and the screens usable over it.
  std::vector<QWidget*> inFrontOfOverAll() const;
  // Whether this screen, shown or brought to the front, tells of something in a window of its
  // own: a top-most screen in front of everything, or a screen standing in front.
  bool tellsInFront() const { return inFrontOfEverything_ || cover_; }
  MdiFrame& frame_;
  Kind kind_;
  // The window the screen stands in while it stands in front of every window.
  QWidget* cover_ = nullptr;
  // Where the window system showed that window and the client area when it was last asked over
  // the client area: shown so again in answer, it is not asked again (a window manager that
  // keeps it elsewhere would be asked without end).
  std::optional<std::pair<QRect, QRect>> coverAskedFrom_;
  // The screen is being moved between parents: its hiding and showing is no change of its own.
  bool moving_ = false;
  // Made modal to take presses over a modal window, until it hides.
  bool madeModal_ = false;
  bool alarm_ = false;
  // An alarm: the dialogs and questions that stood when it showed.
  std::vector<QPointer<QWidget>> dialogsBefore_;
  bool onlyTheOperatorAnswers_ = false;
  bool overAll_ = false;
  bool usableOverAll_ = false;
  // Standing over all: the windows that stood when it showed, and its watch on the windows shown
  // since (installed while it shows).
  std::vector<QPointer<QWidget>> windowsBefore_;
  QObject* overAllWatch_ = nullptr;
  CallSoon standAgainSoon_{this, [this] { standOverAll(); }};
  // A dialog shown by its own loop stands in front of it: it comes in front again once one goes.
  bool standAgainDeferred_ = false;
  bool inFrontOfEverything_ = false;
  uint64_t frontAt_ = 0;
  bool loaded_ = false;
  bool shown_ = false;  // Visible() as last told through shownChanged
  int windowState_ = 0;
  std::map<QString, Timer*> timers_;
  std::function<void()> onEnter_, onEscape_;
  // The outer bounds placed before the window manager showed the window framed, the frame they
  // were last placed with, and since when it has been shown framed (real time: the window
  // manager's pace).
  std::function<TwRect(const QMargins&)> placedBeforeShown_;
  QMargins placedWith_;
  QElapsedTimer shownSince_;
  static constexpr int kFrameSettlesMs = 5000;
  void placeInside(const TwRect& inside);
  // Runs a change of its size by the program: a window of a fixed size takes the new size as its
  // fixed size.
  void resizeKeepingSize(const std::function<void()>& change);
};

// Keeps a window in front of every other window, or lets it go back among them: best while it is
// hidden. A window on show stays shown as it is, the window system told in place.
void setTopMost(QWidget* window, bool on);
// The hourglass pointer over the whole program while a long step runs.
void setHourglass(bool on);
// Answers every dialog and question that stands asking (a screen that asks modal, a message box,
// a file dialog) as its close box answers it: cancelled, a question by its escape answer. The
// red box, the queued message and a screen standing in front of every window stay, and so does a
// question only the operator can answer. A message box whose answer would throw away what the
// operator typed is not answered either: it goes, answered Cancel, which leaves the work as it
// was (MsgRequest::notAnsweredOnBreakOff).
void closeDialogs();

}  // namespace tsst::ui
