#pragma once
#include <cstdint>
// The one frame window of the station: a main window whose client area holds every screen as
// a child widget. Geometry in twips, the VB window states, and close requests that carry their
// origin so the frame can tell the operator's close box from a close by the program or the
// system.
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <functional>
#include <map>
#include <optional>

#include "platform/ui/twips.h"

namespace tsst {
class Timer;
}

namespace tsst::ui {

class Screen;

// Window states as the settings store them.
enum WindowStateVb { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

// Why the frame is being closed (VB's UnloadMode).
enum UnloadMode {
  vbFormControlMenu = 0,  // the operator's close box or system menu
  vbFormCode = 1,         // the program itself
  vbAppWindows = 2,       // the session ends (logout, shutdown, termination signal)
  vbAppTaskManager = 3,
};

class MdiFrame : public QMainWindow {
  Q_OBJECT
 public:
  MdiFrame();
  ~MdiFrame() override;

  // A screen of this frame by its name (frmMain), child or top-most; nullptr when none.
  Screen* findScreen(const QString& name) const;
  // An alarm screen of this frame shows (among the screens or standing in front).
  bool alarmShown() const;

  // Every bringing of a screen to the front is counted. Screens brought to the front between
  // two counts (an E-stop or a message while long work ran) can be brought there again, in
  // their order, once the work's result has shown its own screen.
  uint64_t frontCount() const { return fronts_; }
  uint64_t noteFront() { return ++fronts_; }
  void keepInFront(uint64_t after, uint64_t upTo);

  // The screen standing over all while it shows (the E-stop), else null.
  Screen* standingOverAll() const;
  void setStandingOverAll(Screen* screen);

  // The area the screens live in (their parent widget).
  QWidget* client() const { return client_; }
  // Its size in twips, inside the title bar and borders (at 0, 0). It fills the frame's inside,
  // and is read, as the outer bounds are (geometry()), where the window system shows the frame:
  // Qt may still be taking news from before the frame was last placed, which puts the frame and
  // the client area laid out in it back for a moment at the size they had.
  TwRect clientArea() const;
  // Where the client area lies on the screen, in pixels, read the same way (a window of its own
  // over it: a screen standing in front, or over all).
  QRect clientOnScreen() const;

  // The windows of the screens standing in front or over all follow the client area where the
  // window system shows it (see Screen::followClientArea): asked by the X watch as the frame or
  // such a window is placed, and by the frame's own move.
  void coversFollowClientArea();

  // The frame's outer bounds, its title bar and borders included as a window manager frames it
  // (without one, its own bounds), as a form's Left, Top, Width and Height are: they are read,
  // placed and stored as such. Read where the window system shows the frame (Qt may still be
  // taking news from before the frame was last placed); just placed, while the window system
  // still shows it where it stood, where it was placed.
  TwRect geometry() const;
  double Left() const { return geometry().left; }
  double Top() const { return geometry().top; }
  double Width() const { return geometry().width; }
  double Height() const { return geometry().height; }
  void setLeft(double v) { placeWith(&TwRect::left, v); }
  void setTop(double v) { placeWith(&TwRect::top, v); }
  void setWidth(double v) { placeWith(&TwRect::width, v); }
  void setHeight(double v) { placeWith(&TwRect::height, v); }
  // Places the outer bounds. Before the window manager has framed the frame its frame is not
  // known, and as it takes the frame up it may place it elsewhere: the placement is made again as
  // the window manager tells the frame around it and as it shows the frame
  // (placeAgainOnItsFrame, from the X watch); from then on the frame stands where it is put.
  void place(const TwRect& outer);
  void placeAgainOnItsFrame();
  // The X watch has heard the frame mapped (shown by the window system) or unmapped.
  void noteMapHeard(bool mapped) { mapHeard_ = mapped; }
  // Places the outer bounds at 0, 0 with the size of the desktop's work area, and follows the
  // work area as the window manager settles it (a panel or toolbar that reserves its room only
  // after the frame was placed), as long as the frame stands where it was placed so: placed
  // otherwise, or moved or resized from outside, it stays where it is.
  void placeOnWorkArea();
  // Places the outer bounds with one of them changed.
  void placeWith(double TwRect::*bound, double value);
  // The smallest outer bounds the frame takes (twips), however it is resized, from outside too (a
  // script's size of 1x1): its screens need that room. Never more than the work area. Its inside's
  // least size follows the title bar and borders the window manager frames it with.
  void setLeastOuterSize(double width, double height);

  int WindowState() const;
  void setWindowStateVb(int state);

  // The frame's size as it was last placed or resized by its owner (0 before), which the
  // alarm screens size themselves from.
  double PlacedWidth() const { return placedWidth_; }
  double PlacedHeight() const { return placedHeight_; }
  void setPlacedSize(double width, double height) {
    placedWidth_ = width;
    placedHeight_ = height;
  }

  // The desktop work area (without task bars) and the whole screen, in twips.
  TwRect workAreaTw() const;
  TwRect screenTw() const;

  // Timers by name ("tmrRestart"), so that any part of the program can switch them on or off
  // as it would a control. The owner registers its timer members once.
  void addTimer(const QString& name, Timer& timer) { timers_[name] = &timer; }
  Timer* timer(const QString& name) const {
    auto it = timers_.find(name);
    return it == timers_.end() ? nullptr : it->second;
  }

  // Closes the frame as if by the given origin: QueryUnload may cancel, then Form_Unload.
  // Returns true when the frame closed.
  bool closeFrom(int unloadMode);
  // The frame's close box pressed while a screen standing over all holds the input (the E-stop,
  // or the exit dialog in front of it): the window system's request, which Qt drops for a window
  // a modal one blocks, is the close box's all the same, soon after (not inside the window
  // system's delivery). Returns false, taking nothing, while anything else holds the input (a
  // question asked about it): the frame then waits for that one's answer, as behind any dialog.
  bool takeCloseBoxWhileHeld();

 protected:
  // Events for the station's frame to handle.
  virtual void QueryUnload(bool& cancel, int unloadMode) {
    (void)cancel;
    (void)unloadMode;
  }
  virtual void Form_Unload(bool& cancel) { (void)cancel; }
  virtual void Form_Resize() {}

  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  double placedWidth_ = 0;
  double placedHeight_ = 0;
  QWidget* client_;
  int pendingMode_ = -1;
  // The size it was last resized to while not minimised: a change of state that leaves it so is
  // no resize.
  QSize resizedUpAt_;
  std::map<QString, Timer*> timers_;
  uint64_t fronts_ = 0;
  QPointer<Screen> overAll_;
  // Outer bounds placed before the window manager showed the frame framed.
  std::optional<TwRect> placedBeforeShown_;
  // Outer bounds placed while the window system showed the frame but before the program had heard
  // it shown, and where it showed it then (taking it up; pixels).
  struct PlacedUnheard {
    TwRect outer;
    QRect takenUpAt;
  };
  std::optional<PlacedUnheard> placedUnheard_;
  bool mapHeard_ = false;
  // Under a window manager, outer bounds placed and not seen shown yet, where the window system
  // showed the frame as they were placed (pixels; none while it did not show it), and since when
  // (real time: the window manager's pace).
  struct Placing {
    TwRect placed;
    std::optional<QRect> before;
    QElapsedTimer since;
  };
  static constexpr int kPlacingMs = 5000;
  mutable std::optional<Placing> placing_;
  std::optional<QRect> shownOuter() const;
  // Outer bounds just placed, where the window system showed the frame before: awaited until
  // shown (under a window manager, unless shown there already).
  void notePlacing(const TwRect& outer, const std::optional<QRect>& before);
  // Placed on the work area: where, while it follows the work area.
  std::optional<TwRect> onWorkArea_;
  QMetaObject::Connection workAreaWatch_;
  void placeOuterBounds(const TwRect& outer);
  void placeAgainWhereTakenUp();
  // Placed again at outer bounds it was placed at; the window system asked too where the frame
  // stands elsewhere now.
  void placeAgainAt(const TwRect& outer, const std::optional<QRect>& now);
  void workAreaChanged();
  std::optional<std::pair<double, double>> leastOuter_;
  // The inside's least size for the outer bounds' least, with the frame as told now.
  void applyLeastSize();
};

}  // namespace tsst::ui
