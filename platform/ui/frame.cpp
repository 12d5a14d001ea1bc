#include "platform/ui/frame.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "platform/ui/screen.h"
#include "platform/ui/window_manager.h"

namespace tsst::ui {

MdiFrame::~MdiFrame() = default;

Screen* MdiFrame::findScreen(const QString& name) const {
  for (Screen* s : findChildren<Screen*>(name))
    if (&s->frame() == this) return s;
  return nullptr;
}

bool MdiFrame::alarmShown() const {
  for (Screen* s : findChildren<Screen*>())
    if (&s->frame() == this && s->isAlarm() && s->Visible()) return true;
  return false;
}

Screen* MdiFrame::standingOverAll() const { return overAll_.data(); }
void MdiFrame::setStandingOverAll(Screen* screen) { overAll_ = screen; }

void MdiFrame::keepInFront(uint64_t after, uint64_t upTo) {
  std::vector<Screen*> raised;
  for (Screen* s : findChildren<Screen*>())
    if (&s->frame() == this && s->Visible() && s->frontAt() > after && s->frontAt() <= upTo)
      raised.push_back(s);
  std::sort(raised.begin(), raised.end(),
            [](Screen* a, Screen* b) { return a->frontAt() < b->frontAt(); });
  for (Screen* s : raised) s->ZOrder();
}

MdiFrame::MdiFrame() : client_(new QWidget(this)) {
  // No docks to slide: a resize from outside (a script's, a storm of them) lays the client area
  // out at once, without an animation asking the window system for each step.
  setAnimated(false);
  client_->setObjectName("client");
  client_->setAutoFillBackground(true);
  QPalette p = client_->palette();
  p.setColor(QPalette::Window, Qt::black);
  client_->setPalette(p);
  setCentralWidget(client_);
}

int MdiFrame::WindowState() const {
  const Qt::WindowStates s = windowState();
  if (s & Qt::WindowMinimized) return vbMinimized;
  if (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) return vbMaximized;
  return vbNormal;
}

void MdiFrame::setWindowStateVb(int state) {
  switch (state) {
    case vbMinimized:
      setWindowState(Qt::WindowMinimized);
      break;
    case vbMaximized:
      setWindowState(Qt::WindowMaximized);
      break;
    default:
      setWindowState(Qt::WindowNoState);
      break;
  }
}

std::optional<QRect> MdiFrame::shownOuter() const {
  const std::optional<QRect> inside = ShownFramed(*this);
  if (!inside) return std::nullopt;
  return inside->marginsAdded(Decorations(*this));
}

TwRect MdiFrame::geometry() const {
  const TwRect told = aroundMargins(geometryTw(this), Decorations(*this));
  const std::optional<QRect> shown = shownOuter();
  if (placing_ && windowState() == Qt::WindowNoState) {
    // Shown where it was placed; or where the window manager put it instead, as it told the
    // program too (not where it stood before); or not placed there within moments: the window
    // manager's word. Else it is not at it yet.
    const bool settled =
        shown && (*shown == pxRect(placing_->placed) ||
                  (*shown == pxRect(told) && shown != placing_->before) ||
                  placing_->since.elapsed() > kPlacingMs);
    if (!settled) return placing_->placed;
    placing_.reset();
  }
  if (!shown || pxRect(told) == *shown) return told;
  return twRect(*shown);
}

TwRect MdiFrame::clientArea() const {
  const QSize size = clientOnScreen().size();
  return {0, 0, pxToTwips(size.width()), pxToTwips(size.height())};
}

QRect MdiFrame::clientOnScreen() const {
  return pxRect(geometry()).marginsRemoved(Decorations(*this));
}

void MdiFrame::place(const TwRect& outer) {
  onWorkArea_.reset();
  placeOuterBounds(outer);
}

void MdiFrame::placeOnWorkArea() {
  const TwRect work = workAreaTw();
  const TwRect outer{0, 0, work.width, work.height};
  placeOuterBounds(outer);
  onWorkArea_ = outer;
  QObject::disconnect(workAreaWatch_);
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (s)
    workAreaWatch_ =
        connect(s, &QScreen::availableGeometryChanged, this, [this] { workAreaChanged(); });
}

void MdiFrame::workAreaChanged() {
  if (!onWorkArea_ || windowState() != Qt::WindowNoState) return;
  // Still where it was placed (to the pixel), or not yet framed where it could be seen: it takes
  // the work area as it is now.
  const TwRect now = geometry();
  const auto samePixel = [](double a, double b) {
    return std::abs(twipsToPx(a) - twipsToPx(b)) <= 1;
  };
  const bool standsThere = samePixel(now.left, onWorkArea_->left) &&
                           samePixel(now.top, onWorkArea_->top) &&
                           samePixel(now.width, onWorkArea_->width) &&
                           samePixel(now.height, onWorkArea_->height);
  if (!standsThere && !placedBeforeShown_) {
    onWorkArea_.reset();
    return;
  }
  placeOnWorkArea();
}

void MdiFrame::placeOuterBounds(const TwRect& outer) {
  const std::optional<QRect> before = shownOuter();
  const TwRect inside = insideMargins(outer, Decorations(*this));
  // Qt asks nothing where it holds the frame there already: so it does while a window manager's
  // move of a moment ago has not reached it yet (a busy machine), and the frame would stay moved.
  const bool heldThere = QWidget::geometry() == pxRect(inside);
  setGeometryTw(this, inside);
  notePlacing(outer, before);
  if (before && *before != pxRect(outer) && heldThere && windowState() == Qt::WindowNoState)
    AskToPlace(*this, pxRect(inside));
  if (before)
    placedBeforeShown_.reset();
  else
    placedBeforeShown_ = outer;
  // Shown but not yet heard so, the window manager may still be taking the frame up, and a busy
  // one then keeps part of where it took it up: Openbox the place (the size asked), Fluxbox the
  // size or the place. Looked at once, as the program hears it shown.
  placedUnheard_.reset();
  if (before && !mapHeard_ && *before != pxRect(outer))
    placedUnheard_ = PlacedUnheard{outer, *before};
}

void MdiFrame::setLeastOuterSize(double width, double height) {
  leastOuter_ = std::make_pair(width, height);
  applyLeastSize();
}

void MdiFrame::applyLeastSize() {
  if (!leastOuter_) return;
  const TwRect work = workAreaTw();
  const TwRect outer{0, 0, std::min(leastOuter_->first, work.width),
                     std::min(leastOuter_->second, work.height)};
  const QSize least = pxRect(insideMargins(outer, Decorations(*this))).size();
  if (minimumSize() != least) setMinimumSize(least);
}

void MdiFrame::placeAgainOnItsFrame() {
  // The frame told (or told anew): the inside's least size follows it.
  applyLeastSize();
  placeAgainWhereTakenUp();
  if (!placedBeforeShown_ || !windowHandle() || !windowHandle()->isVisible() || !Framed(*this))
    return;
  const TwRect outer = *placedBeforeShown_;
  const std::optional<QRect> before = shownOuter();
  // Shown: the window manager has placed it as it took it up; placed again where that is not
  // where it was placed, and from now on it stands where it is put.
  if (before) placedBeforeShown_.reset();
  if (windowState() != Qt::WindowNoState) return;
  placeAgainAt(outer, before);
}

void MdiFrame::placeAgainWhereTakenUp() {
  if (!placedUnheard_ || !mapHeard_) return;
  const PlacedUnheard placed = *placedUnheard_;
  placedUnheard_.reset();
  // Only where the window manager kept the place or the size it took it up at instead of the one
  // asked: moved or sized otherwise, it was so from outside since, and it stays.
  const std::optional<QRect> now = shownOuter();
  if (!now || windowState() != Qt::WindowNoState) return;
  const QRect asked = pxRect(placed.outer);
  const QRect& takenUp = placed.takenUpAt;
  const bool placeKept = asked.topLeft() != takenUp.topLeft() && now->topLeft() == takenUp.topLeft();
  const bool sizeKept = asked.size() != takenUp.size() && now->size() == takenUp.size();
  if (!placeKept && !sizeKept) return;
  placeAgainAt(placed.outer, now);
}

void MdiFrame::placeAgainAt(const TwRect& outer, const std::optional<QRect>& now) {
  const TwRect inside = insideMargins(outer, Decorations(*this));
  setGeometryTw(this, inside);
  notePlacing(outer, now);
  if (now && *now != pxRect(outer)) AskToPlace(*this, pxRect(inside));
}

void MdiFrame::notePlacing(const TwRect& outer, const std::optional<QRect>& before) {
  placing_.reset();
  if (!WindowManagerRuns() || before == pxRect(outer)) return;
  placing_ = Placing{outer, before, {}};
  placing_->since.start();
}

void MdiFrame::placeWith(double TwRect::*bound, double value) {
  TwRect r = geometry();
  r.*bound = value;
  place(r);
}

TwRect MdiFrame::workAreaTw() const {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return s ? twRect(s->availableGeometry()) : TwRect{0, 0, 12225, 8310};
}

TwRect MdiFrame::screenTw() const {
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return s ? twRect(s->geometry()) : TwRect{0, 0, 12225, 8310};
}

bool MdiFrame::closeFrom(int unloadMode) {
  pendingMode_ = unloadMode;
  const bool closed = close();
  pendingMode_ = -1;
  return closed;
}

bool MdiFrame::takeCloseBoxWhileHeld() {
  Screen* over = standingOverAll();
  if (!over || !over->holdsInputOverAll()) return false;
  QMetaObject::invokeMethod(
      this, [this] { closeFrom(vbFormControlMenu); }, Qt::QueuedConnection);
  return true;
}

void MdiFrame::closeEvent(QCloseEvent* e) {
  // A close that did not come through closeFrom is the window manager's close box when it
  // arrived from outside, else the program's own close().
  const int mode = pendingMode_ >= 0  ? pendingMode_
                   : e->spontaneous() ? vbFormControlMenu
                                      : vbFormCode;
  bool cancel = false;
  QueryUnload(cancel, mode);
  if (!cancel) Form_Unload(cancel);
  if (cancel)
    e->ignore();
  else
    e->accept();
}

void MdiFrame::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  if (!isMinimized()) resizedUpAt_ = size();
  Form_Resize();
  coversFollowClientArea();
}

void MdiFrame::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  coversFollowClientArea();
}

void MdiFrame::coversFollowClientArea() {
  for (Screen* s : findChildren<Screen*>()) s->followClientArea();
}

void MdiFrame::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  // A change of state is a resize only where the frame is up at a size it was not resized to up
  // (resized while minimised): a restore at the size it had is none, and the screens keep the size
  // they were shown at (the resize handler's is 100 twips smaller each way).
  if (e->type() == QEvent::WindowStateChange && !isMinimized() && size() != resizedUpAt_) {
    resizedUpAt_ = size();
    Form_Resize();
  }
}

}  // namespace tsst::ui
