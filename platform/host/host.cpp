#include "platform/host/host.h"

#include "platform/host/termination.h"

#include <chrono>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace tsst {

namespace {
RealHost& realHost() {
  static RealHost h;
  return h;
}
Host*& current() {
  static Host* h = nullptr;
  return h;
}
QElapsedTimer& clock() {
  static QElapsedTimer c = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return c;
}
}  // namespace

Host& host() { return current() ? *current() : realHost(); }
void setHost(Host* h) { current() = h; }

// ---- Timer ----

Timer::Timer(int intervalMs, std::function<void()> onTick)
    : interval_(intervalMs), onTick_(std::move(onTick)), host_(&host()) {}

Timer::~Timer() { host_->timerGone(*this); }

void Timer::setInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  if (enabled_) host_->timerChanged(*this);
}

void Timer::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  host_->timerChanged(*this);
}

void Timer::fire() {
  // Once the program is ending no tick begins new work: what a wait left for after the end runs
  // to its return, and the loops it lets turn meanwhile start nothing.
  if (inTick_ || !enabled_ || !onTick_ || programEnding()) return;
  inTick_ = true;
  auto f = onTick_;  // the handler may replace onTick_ or disable the timer
  f();
  inTick_ = false;
}

// ---- RealHost ----

int64_t Host::epochMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int64_t RealHost::nowMs() { return clock().elapsed(); }

void RealHost::sleepMs(int ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void RealHost::pumpEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

bool RealHost::pumpUntil(const std::function<bool()>& done, int timeoutMs) {
  // Qt's processEvents with a time limit drops WaitForMoreEvents and never sleeps, so a keypad
  // or question standing would keep a core busy. The loop sleeps until an event comes, as
  // awaitWork's does; a timer of its own is the event that wakes it at the deadline.
  QElapsedTimer t;
  t.start();
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  // Once the program is told to end, nothing waits any longer: what was awaited (an answer on a
  // keypad the close took away) will never come.
  while (!done() && !programEnding()) {
    if (timeoutMs >= 0) {
      const int64_t left = timeoutMs - t.elapsed();
      if (left <= 0) return done();
      // Started again at each turn: a wake a little before the deadline sleeps for the rest.
      deadline.start(static_cast<int>(left));
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return done();
}

void RealHost::awaitWork(const std::function<bool()>& done) {
  // The loop sleeps between events (the work's end posts one): a loop that spun meanwhile would
  // be taken for a busy thread and, on a loaded machine, set aside for a tenth of a second at a
  // time, its timers and links waiting with it.
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void RealHost::timerChanged(Timer& timer) {
  if (!timer.qtimer) {
    timer.qtimer = new QTimer();
    Timer* t = &timer;
    QObject::connect(timer.qtimer, &QTimer::timeout, [t] { t->fire(); });
  }
  timer.qtimer->stop();
  if (timer.enabled() && timer.interval() > 0) {
    timer.qtimer->setInterval(timer.interval());
    timer.qtimer->start();
  }
}

void RealHost::timerGone(Timer& timer) {
  delete timer.qtimer;
  timer.qtimer = nullptr;
}

// ---- VirtualHost ----

VirtualHost::VirtualHost() : previous_(current()) { setHost(this); }

VirtualHost::~VirtualHost() {
  for (Timer* t : timers_) t->dueAt = 0;
  setHost(previous_);
}

void VirtualHost::sleepMs(int ms) {
  if (ms <= 0) return;
  slept_ += ms;
  if (onSleep) onSleep(ms);
  now_ += ms;
  if (sleepHook_) sleepHook_(ms);
}

void VirtualHost::runDue() {
  // Fire every timer whose time has come, earliest first; a timer that is due again after its
  // tick (a long pause inside the handler) waits for the next pump, as a real timer would.
  std::vector<Timer*> due;
  for (Timer* t : timers_)
    if (t->enabled() && t->interval() > 0 && t->dueAt <= now_) due.push_back(t);
  std::stable_sort(due.begin(), due.end(), [](Timer* a, Timer* b) { return a->dueAt < b->dueAt; });
  for (Timer* t : due) {
    if (!timers_.count(t) || !t->enabled() || t->dueAt > now_ || t->running()) continue;
    t->dueAt = now_ + t->interval();
    t->fire();
  }
}

void VirtualHost::pumpEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  runDue();
}

void VirtualHost::advance(int ms) {
  const int64_t end = now_ + ms;
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    int64_t next = end;
    for (Timer* t : timers_)
      if (t->enabled() && t->interval() > 0 && !t->running()) next = std::min(next, t->dueAt);
    if (next > now_) now_ = next;
    runDue();
    if (now_ >= end) break;
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool VirtualHost::pumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const int64_t start = now_;
  // Without a limit, give up after an hour of virtual time so a broken test fails, not hangs.
  const int64_t limit = timeoutMs >= 0 ? timeoutMs : 3600 * 1000;
  while (!done() && !programEnding()) {
    if (now_ - start >= limit) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    runDue();
    if (done()) break;
    // Let outside events (a pseudo-terminal's bytes) arrive, then move the clock a little.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    int step = 10;
    for (Timer* t : timers_)
      if (t->enabled() && t->interval() > 0 && !t->running() && t->dueAt > now_)
        step = static_cast<int>(std::min<int64_t>(step, t->dueAt - now_));
    now_ += std::max(1, step);
  }
  return done();
}

void VirtualHost::awaitWork(const std::function<bool()>& done) {
  while (!pumpUntil(done, 3600 * 1000) && !programEnding()) {
  }
}

void VirtualHost::timerChanged(Timer& timer) {
  timers_.insert(&timer);
  timer.dueAt = now_ + timer.interval();
}

void VirtualHost::timerGone(Timer& timer) { timers_.erase(&timer); }

}  // namespace tsst
