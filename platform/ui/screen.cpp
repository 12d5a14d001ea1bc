#include "platform/ui/screen.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "platform/host/termination.h"
#include "platform/msgbox/msgbox.h"
#include "platform/ui/frame.h"
#include "platform/ui/window_manager.h"

namespace tsst::ui {

namespace {

// Tells of every window of the program as it shows or hides, while a screen stands over all.
class WindowShowWatch : public QObject {
 public:
  WindowShowWatch(QObject* parent, std::function<void(QWidget*)> shown,
                  std::function<void(QWidget*)> hidden)
      : QObject(parent), shown_(std::move(shown)), hidden_(std::move(hidden)) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && o->isWidgetType() &&
        static_cast<QWidget*>(o)->isWindow())
      (e->type() == QEvent::Show ? shown_ : hidden_)(static_cast<QWidget*>(o));
    return false;
  }

 private:
  std::function<void(QWidget*)> shown_, hidden_;
};

}  // namespace

Screen::Screen(MdiFrame& frame, const QString& name, const TwRect& design, Kind kind)
    : QWidget(frame.client()), frame_(frame), kind_(kind) {
  // Its name is the code's; its caption, the title of its window, is what its design gives it.
  setObjectName(name);
  if (kind == Kind::TopMost) {
    setParent(&frame, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint);
  } else if (kind == Kind::TopLevel) {
    setParent(&frame, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint);
  }
  setAutoFillBackground(true);
  setGeometryTw(this, design);
  hide();
}

void Screen::Load() {
  if (loaded_) return;
  loaded_ = true;
  Form_Load();
  emit loaded();
  noteShown();
}

void Screen::setKeyActions(std::function<void()> onEnter, std::function<void()> onEscape) {
  onEnter_ = std::move(onEnter);
  onEscape_ = std::move(onEscape);
  // A screen of touch keys has no control that takes the focus: the screen itself does.
  if ((onEnter_ || onEscape_) && focusPolicy() == Qt::NoFocus) setFocusPolicy(Qt::StrongFocus);
}

void Screen::setVisible(bool visible) {
  if (moving_) {
    QWidget::setVisible(visible);
    return;
  }
  // Once the program is ending nothing more is shown, whoever asks: what its end closed stays
  // closed, and no window is made anew under a wait that still holds it.
  if (visible && isHidden() && programEnding()) return;
  if (visible && isHidden() && kind_ == Kind::TopMost) {
    // In front of everything: in a window made anew at each showing, which comes in front of
    // every window made since, and which no window manager still taking down the one hidden a
    // moment ago (an OK that shows the next message) can mistake for that one.
    // So is one shown while a screen stands over all: what is asked then comes in front of it.
    if ((inFrontOfEverything_ || frame_.standingOverAll()) && windowHandle()) destroy();
    takeInputOverModal();
    // Of a fixed size on the window system: no window manager resizes it, and a size asked from
    // outside all the same is taken back (KeepFixedSize).
    if (keepsDesignSize()) setFixedSize(size());
  }
  if (visible && isHidden() && alarm_) {
    // What stood before it is what it comes in front of; what is asked after it, about it, not.
    dialogsBefore_.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isModal() && !w->isHidden()) dialogsBefore_.emplace_back(w);
  }
  const bool standsOverAll = overAll_ && visible && isHidden();
  if (standsOverAll) {
    // What stands now it comes in front of; a dialog or question asked after it, about it, not.
    windowsBefore_.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (!w->isHidden()) windowsBefore_.emplace_back(w);
  }
  QWidget::setVisible(visible);
  if (standsOverAll) {
    frame_.setStandingOverAll(this);
    if (!overAllWatch_) {
      overAllWatch_ = new WindowShowWatch(
          this,
          [this](QWidget* w) {
            if (w == cover_) return;
            if (windowTellsInFront(w))
              standOverAllAgainSoon();
            else  // shown (again) after it: asked about what it tells
              std::erase(windowsBefore_, w);
          },
          [this](QWidget* w) {
            if (standAgainDeferred_ && w != cover_) standOverAllAgainSoon();
          });
      QCoreApplication::instance()->installEventFilter(overAllWatch_);
    }
    standOverAll();
  }
  if (!visible && overAll_) {
    if (overAllWatch_) {
      QCoreApplication::instance()->removeEventFilter(overAllWatch_);
      overAllWatch_->deleteLater();
      overAllWatch_ = nullptr;
    }
    if (frame_.standingOverAll() == this) frame_.setStandingOverAll(nullptr);
    standAgainSoon_.callOff();
    standAgainDeferred_ = false;
  }
  if (!visible) {
    if (madeModal_) {
      setWindowModality(Qt::NonModal);
      madeModal_ = false;
    }
    // A screen that stood in front goes back among the screens as it hides, and so does an
    // alarm that stood with it.
    if (cover_)
      ReturnAmongScreens();
    else if (alarm_ && parentWidget() != frame_.client())
      moveTo(frame_.client());
  }
  noteShown();
  if (visible && (onEnter_ || onEscape_)) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != this && !isAncestorOf(focus))) takeFocus();
  }
}

void Screen::takeFocus() {
  // The first of its own controls that takes the focus (a text box), else the screen itself.
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus();
      return;
    }
  }
  setFocus();
}

void Screen::noteShown() {
  if (Visible() == shown_) return;
  shown_ = Visible();
  emit shownChanged(shown_);
}

void Screen::Show() {
  if (programEnding()) return;
  Load();
  takeInputAgain();
  show();
}

void Screen::takeInputAgain() {
  if (kind_ != Kind::TopMost || isHidden() || !QGuiApplication::modalWindow() ||
      QGuiApplication::modalWindow() == windowHandle())
    return;
  // Shown again in a window made anew: a window manager still taking down the window hidden a
  // moment ago would drop what its showing again asks (to stay in front of everything).
  showInNewWindow();
}

void Screen::showInNewWindow() {
  if (isHidden() || programEnding()) return;
  moving_ = true;
  hide();
  destroy();
  moving_ = false;
  show();
}

std::vector<Screen*> Screen::upInFrontOfEverything() const {
  std::vector<Screen*> up;
  for (QObject* o : frame_.children())
    if (auto* s = qobject_cast<Screen*>(o); s && s->inFrontOfEverything_ && s->Visible())
      up.push_back(s);
  std::sort(up.begin(), up.end(),
            [](const Screen* a, const Screen* b) { return a->frontAt_ < b->frontAt_; });
  return up;
}

void Screen::takeInputOverModal() {
  // Changing a window's modality takes effect at its next showing: it is hidden here.
  if (windowModality() != Qt::NonModal || !QGuiApplication::modalWindow()) return;
  setWindowModality(Qt::ApplicationModal);
  madeModal_ = true;
}

void Screen::moveTo(QWidget* parent) {
  const bool shown = !isHidden();
  const QPoint at = pos();
  moving_ = true;
  setParent(parent);
  move(at);
  if (shown) show();
  moving_ = false;
}

QWidget* Screen::makeCover() const {
  QWidget* client = frame_.client();
  // A window of its own each time: shown after whatever stands open, it comes in front of it.
  auto* cover = new QWidget(&frame_, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  cover->setObjectName(objectName() + "_InFront");
  cover->setWindowTitle(windowTitle());
  cover->setAutoFillBackground(true);
  cover->setPalette(client->palette());
  // Where the window system shows the client area: Qt may not have taken the news of the frame's
  // last placement yet.
  cover->setGeometry(coverArea());
  cover->setWindowModality(Qt::ApplicationModal);
  return cover;
}

QRect Screen::coverArea() const {
  // Never smaller than what shows the screens standing in it whole (the E-stop sized from a larger
  // frame), nor than the frame's least inside: a frame made small from outside (a script's size
  // of 1x1, taken back a moment later, or its least size) takes nothing of the E-stop away.
  const QRect area = frame_.clientOnScreen();
  QSize whole = frame_.minimumSize();
  for (const Screen* s : alarmsWith()) whole = whole.expandedTo(s->size());
  whole = whole.expandedTo(size());
  // A pixel a screen sized in twips from the area overhangs it by is none.
  const QSize beyond = whole - area.size();
  if (beyond.width() <= 1) whole.setWidth(area.width());
  if (beyond.height() <= 1) whole.setHeight(area.height());
  return QRect(area.topLeft(), area.size().expandedTo(whole));
}

void Screen::followClientArea() {
  if (!cover_ || cover_->isHidden() || programEnding()) return;
  const QRect area = coverArea();
  if (cover_->geometry() != area) cover_->setGeometry(area);
  if (!WindowManagerRuns() || !cover_->windowHandle()) return;
  // Judged where the window system shows it: Qt may hold it where it was asked already, while
  // the window manager put it elsewhere.
  const std::optional<QRect> shown = ShownFramed(*cover_);
  if (!shown || *shown == area) {
    coverAskedFrom_.reset();
    return;
  }
  if (coverAskedFrom_ == std::make_pair(*shown, area)) return;
  coverAskedFrom_ = std::make_pair(*shown, area);
  AskToPlace(*cover_, area);
}

void Screen::StandInFront() {
  if (kind_ != Kind::Child || cover_ || overAll_ || programEnding()) return;
  QWidget* client = frame_.client();
  cover_ = makeCover();
  coverAskedFrom_.reset();
  // The alarms standing in front of a dialog on their own come into this one's window.
  for (Screen* s : alarmsStandingAlone()) s->leaveCover();
  moveTo(cover_);
  // The alarms shown in the frame come along, to stay in front of it.
  std::vector<Screen*> alarms;
  for (QObject* o : client->children())
    if (auto* s = qobject_cast<Screen*>(o); s && s->alarm_ && s->Visible()) alarms.push_back(s);
  std::sort(alarms.begin(), alarms.end(),
            [](const Screen* a, const Screen* b) { return a->frontAt_ < b->frontAt_; });
  for (Screen* s : alarms) s->moveTo(cover_);
  cover_->show();
  // What waits for its OK in front of everything stays in front of it, and takes the presses.
  for (Screen* s : upInFrontOfEverything()) s->takeInputAgain();
  ZOrder();
}

bool Screen::windowTellsInFront(const QWidget* window) {
  if (auto* s = qobject_cast<const Screen*>(window)) return s->inFrontOfEverything_;
  for (QObject* c : window->children())
    if (auto* s = qobject_cast<Screen*>(c); s && s->cover_ == window) return true;
  return false;
}

std::vector<QWidget*> Screen::inFrontOfOverAll() const {
  std::vector<QWidget*> front;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == cover_ || w->isHidden() || !w->windowHandle() || w->windowType() == Qt::Popup ||
        w->windowType() == Qt::ToolTip || windowTellsInFront(w))
      continue;
    auto* s = qobject_cast<Screen*>(w);
    const bool before =
        std::find(windowsBefore_.begin(), windowsBefore_.end(), w) != windowsBefore_.end();
    if ((s && s->usableOverAll_) ||
        (!before && ((s && s->kind_ == Kind::TopMost) || qobject_cast<QDialog*>(w))))
      front.push_back(w);
  }
  // In the order the window system stacks them: as their windows were made.
  const QWindowList made = QGuiApplication::topLevelWindows();
  std::sort(front.begin(), front.end(), [&](QWidget* a, QWidget* b) {
    return made.indexOf(a->windowHandle()) < made.indexOf(b->windowHandle());
  });
  return front;
}

void Screen::standOverAll() {
  if (!Visible() || programEnding()) return;
  const std::vector<QWidget*> front = inFrontOfOverAll();
  // A dialog shown by its own loop (a message box asked about it) cannot be shown again in front
  // of a window made anew without ending that loop, and whatever modal window came last alone
  // takes the presses: while one stands, what came after it stays where it is, to be answered
  // first, and this screen comes in front of it once the dialog goes.
  standAgainDeferred_ = cover_ && std::any_of(front.begin(), front.end(), [](QWidget* w) {
                          return !qobject_cast<Screen*>(w);
                        });
  if (standAgainDeferred_) return;
  QWidget* left = cover_;
  cover_ = makeCover();
  coverAskedFrom_.reset();
  moveTo(cover_);
  cover_->show();
  if (left) {
    left->hide();
    // Not at once: the press that brought the window it comes in front of may still be on its
    // way through it.
    left->deleteLater();
  }
  // What was asked about it, and what stays usable over it, in front of it again.
  for (QWidget* w : front) static_cast<Screen*>(w)->takeInputAgain();
  raiseOverAll();
}

bool Screen::holdsInputOverAll() const {
  const QWindow* modal = QGuiApplication::modalWindow();
  if (!overAll_ || !cover_ || !Visible() || !modal) return false;
  if (modal == cover_->windowHandle()) return true;
  for (QWidget* w : inFrontOfOverAll())
    if (auto* s = qobject_cast<Screen*>(w); s && s->usableOverAll_ && s->windowHandle() == modal)
      return true;
  return false;
}

void Screen::standOverAllAgainSoon() { standAgainSoon_.ask(); }

void Screen::raiseOverAll() {
  if (!cover_ || standAgainDeferred_) return;
  raise();
  // Its window and what stands in front of it, each in its place: asked of the window system only
  // where something else came in front (its flashing brings it to the front twice a second).
  std::vector<QWidget*> order = {cover_};
  for (QWidget* w : inFrontOfOverAll()) order.push_back(w);
  ActivateInFront(*order.back(), RaiseInFront(order));
}

void Screen::keepOverAllInFront() {
  if (overAll_ && cover_ && Visible() && !programEnding()) raiseOverAll();
}

std::vector<Screen*> Screen::alarmsWith() const {
  std::vector<Screen*> alarms;
  if (!cover_) return alarms;
  for (QObject* o : cover_->children())
    if (auto* s = qobject_cast<Screen*>(o); s && s != this && s->alarm_) alarms.push_back(s);
  std::sort(alarms.begin(), alarms.end(),
            [](const Screen* a, const Screen* b) { return a->frontAt_ < b->frontAt_; });
  return alarms;
}

void Screen::keepAlarmsInFront() {
  for (Screen* s : alarmsWith()) s->raise();
}

void Screen::joinScreenInFront() {
  // A screen standing in front is the one that stands in a window of the frame's own.
  Screen* front = nullptr;
  for (QObject* o : frame_.children()) {
    auto* window = qobject_cast<QWidget*>(o);
    if (!window || !window->isWindow() || window->isHidden()) continue;
    for (QObject* c : window->children())
      if (auto* s = qobject_cast<Screen*>(c); s && s != this && s->cover_ == window &&
                                              !s->overAll_ &&
                                              (!front || s->frontAt_ > front->frontAt_))
        front = s;
  }
  if (front && parentWidget() != front->cover_) moveTo(front->cover_);
}

void Screen::ReturnAmongScreens() {
  if (!cover_) return;
  const std::vector<Screen*> alarms = leaveCover();
  if (!isHidden()) raise();
  // The alarms that stood with it stay in front of the screens, and of a dialog still open.
  for (Screen* s : alarms)
    if (!s->isHidden()) s->raise();
  for (Screen* s : alarms) s->standOverADialog();
}

std::vector<Screen*> Screen::leaveCover() {
  QWidget* cover = cover_;
  const std::vector<Screen*> alarms = alarmsWith();
  cover_ = nullptr;
  moveTo(frame_.client());
  for (Screen* s : alarms) s->moveTo(frame_.client());
  cover->hide();
  // Not at once: the press that sent the screen back may still be on its way through it.
  cover->deleteLater();
  return alarms;
}

void Screen::standOverADialog() {
  if (!alarm_ || kind_ != Kind::Child || cover_ || isHidden() ||
      parentWidget() != frame_.client() || !QGuiApplication::modalWindow())
    return;
  // A dialog asked after the alarm showed (the run's question as the E-stop breaks the run off)
  // stays in front of it to be answered: its asker may be holding what would end the alarm.
  QWidget* dialog = QApplication::activeModalWidget();
  if (dialog && std::find(dialogsBefore_.begin(), dialogsBefore_.end(), dialog) ==
                    dialogsBefore_.end())
    return;
  StandInFront();
}

std::vector<Screen*> Screen::alarmsStandingAlone() const {
  std::vector<Screen*> alarms;
  for (QObject* o : frame_.children()) {
    auto* window = qobject_cast<QWidget*>(o);
    if (!window || !window->isWindow()) continue;
    for (QObject* c : window->children())
      if (auto* s = qobject_cast<Screen*>(c);
          s && s != this && s->alarm_ && !s->overAll_ && s->cover_ == window)
        alarms.push_back(s);
  }
  std::sort(alarms.begin(), alarms.end(),
            [](const Screen* a, const Screen* b) { return a->frontAt_ < b->frontAt_; });
  return alarms;
}

void Screen::Hide() {
  Load();
  hide();
}

void Screen::ZOrder() {
  // Once the program is ending no window comes to the front: a caller whose wait the end broke
  // off finds its window as the end left it.
  if (programEnding()) return;
  frontAt_ = frame_.noteFront();
  if (overAll_ && cover_) return raiseOverAll();
  if (alarm_ && kind_ == Kind::Child && !cover_ && !overAll_) {
    joinScreenInFront();
    // Still among the screens, the frame blocked by a dialog shown before it: in front of that.
    standOverADialog();
    if (cover_) return;  // brought to the front there
  }
  if (kind_ == Kind::Child) {
    raise();
  } else {
    ActivateInFront(*this, RaiseInFront({this}));
  }
  if (cover_) {
    keepAlarmsInFront();
    std::vector<QWidget*> order = {cover_};
    for (Screen* s : upInFrontOfEverything()) order.push_back(s);
    ActivateInFront(*order.back(), RaiseInFront(order));
  }
  // What tells in a window of its own stays behind a screen standing over all.
  if (Screen* over = frame_.standingOverAll(); over && over != this && tellsInFront())
    over->raiseOverAll();
}

void Screen::sizeChanged(const TwRect& before) {
  const TwRect now = geometry();
  if (now.width != before.width || now.height != before.height) {
    Form_Resize();
    emit resized();
  }
}

void Screen::Move(double left, double top, double width, double height) {
  placedBeforeShown_ = nullptr;
  placeInside({left, top, width, height});
}

void Screen::placeInside(const TwRect& inside) {
  const TwRect before = geometry();
  resizeKeepingSize([&] { setGeometryTw(this, inside); });
  PlacedByTheProgram(*this);
  sizeChanged(before);
}

bool Screen::keepsDesignSize() const {
  return kind_ == Kind::TopMost && !windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
}

void Screen::resizeKeepingSize(const std::function<void()>& change) {
  if (minimumSize() != maximumSize()) return change();
  // The program's own size for it: kept from then on.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  change();
  setFixedSize(size());
}

void Screen::placeOuter(const TwRect& outer) {
  placeOuter([outer](const QMargins&) { return outer; });
}

void Screen::placeOuter(std::function<TwRect(const QMargins& frame)> outer) {
  const QMargins frame = isWindow() ? ExpectedDecorations(*this) : QMargins();
  const TwRect inside = insideMargins(outer(frame), frame);
  Move(inside.left, inside.top, inside.width, inside.height);
  if (isWindow() && !ShownFramed(*this)) {
    placedBeforeShown_ = std::move(outer);
    placedWith_ = frame;
    shownSince_.invalidate();
  }
}

void Screen::placeAgainOnItsFrame() {
  if (!placedBeforeShown_ || !windowHandle() || !windowHandle()->isVisible() || !Framed(*this))
    return;
  const QMargins frame = Decorations(*this);
  const std::optional<QRect> shown = ShownFramed(*this);
  // Shown: the window manager has placed it as it took it up, and is placed again where that is
  // not where it was placed. A busy window manager may still tell the frame anew: the frame it
  // told on request, before it read the window's hints, is not the one it puts around the window
  // as it shows it. Placed again as it tells, for a few moments; from then on it stands where the
  // operator puts it.
  if (shown) {
    if (!shownSince_.isValid()) {
      shownSince_.start();
    } else if (shownSince_.elapsed() > kFrameSettlesMs) {
      placedBeforeShown_ = nullptr;
      return;
    } else if (frame == placedWith_) {
      return;
    }
  }
  placedWith_ = frame;
  const TwRect inside = insideMargins(placedBeforeShown_(frame), frame);
  if (windowState() != Qt::WindowNoState) return;
  placeInside(inside);
  const QRect wanted = pxRect(inside);
  if (shown && *shown != wanted) AskToPlace(*this, wanted);
}

void Screen::setLeft(double v) { setLeftTw(this, v); }
void Screen::setTop(double v) { setTopTw(this, v); }
void Screen::setWidth(double v) {
  const TwRect before = geometry();
  resizeKeepingSize([&] { setWidthTw(this, v); });
  sizeChanged(before);
}
void Screen::setHeight(double v) {
  const TwRect before = geometry();
  resizeKeepingSize([&] { setHeightTw(this, v); });
  sizeChanged(before);
}

void Screen::setWindowStateVb(int state) {
  if (state == windowState_) return;
  windowState_ = state;
  Form_Resize();
  emit resized();
}

void Screen::placeInFrame(double frameWidth, double frameHeight) {
  TwRect r = geometry();
  r.left = 1;
  r.top = 1;
  if (frameWidth > 301) r.width = frameWidth - 400;
  if (frameHeight > 601) r.height = frameHeight - 700;
  Move(r.left, r.top, r.width, r.height);
}

void Screen::sizeToFrame(double frameWidth, double frameHeight) {
  if (frameWidth > 301) setWidth(frameWidth - 400);
  if (frameHeight > 601) setHeight(frameHeight - 700);
}

void Screen::centreOnDesktop() {
  const TwRect desk = frame_.screenTw();
  const TwRect r = geometry();
  Move(desk.left + (desk.width - r.width) / 2, desk.top + (desk.height - r.height) / 2, r.width,
       r.height);
}

void Screen::centreOn(double width, std::initializer_list<QWidget*> controls) {
  for (QWidget* c : controls)
    if (c) setLeftTw(c, (width - geometryTw(c).width) / 2);
}

void setTopMost(QWidget* window, bool on) {
  Qt::WindowFlags flags = window->windowFlags();
  if (flags.testFlag(Qt::WindowStaysOnTopHint) == on) return;
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  if (!window->isVisible()) {
    // Hidden: the window shows with it next time, in a native window made anew. Given the change
    // while its native window stands, Qt's X platform would make another one itself as it shows
    // it, behind the widget's back: the widget would go on naming the one it had, and the
    // program's watch on the window manager would no longer know the window shown as its own.
    // Nor is the widget given new flags, which would move it anew by the place of its frame, a
    // frame its next native window has not yet: it would be shown a title bar off its place.
    if (window->windowHandle()) {
      window->windowHandle()->destroy();
      window->overrideWindowFlags(flags);
    } else {
      window->setWindowFlags(flags);
    }
    return;
  }
  // New flags given to a widget on show hide its window, make it anew and show it again: a
  // window manager still mapping the new one as the program hides it (an OK that released its
  // box, then closed it) leaves a dead image of it on the screen, taking the presses. The window
  // system is told in place instead, the window staying shown as it is (a window manager may
  // frame it anew: callers change a window's place in front while it is hidden).
  window->overrideWindowFlags(flags);
  window->windowHandle()->setFlags(flags);
}

void closeDialogs() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isHidden() || !w->isModal()) continue;
    if (auto* screen = qobject_cast<Screen*>(w)) {
      if (screen->AsksModal() && !screen->onlyTheOperatorAnswers()) w->close();
    } else if (qobject_cast<QDialog*>(w)) {
      if (NotAnsweredOnBreakOff(*w))
        BreakOff(*w);
      else
        w->close();
    }
  }
}

void setHourglass(bool on) {
  if (on && !QGuiApplication::overrideCursor())
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else if (!on)
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

void Screen::closeEvent(QCloseEvent* e) {
  // A screen is never destroyed by its own close box: it hides and keeps its state.
  e->ignore();
  hide();
}

void Screen::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter && onEnter_) return onEnter_();
  if (e->key() == Qt::Key_Escape && onEscape_) return onEscape_();
  QWidget::keyPressEvent(e);
}

}  // namespace tsst::ui
