#pragma once
// The station's one thread. Every wait goes through the Host: fixed pauses, "let pending events
// run", "pump events until a flag changes" and the timers. The running program uses Qt's event
// loop and the real clock; tests use VirtualHost, whose clock moves only when told to, so a
// 2500 ms restart timer or a 60 ms pause costs no real time.
#include <cstdint>
#include <functional>
#include <set>

class QTimer;

namespace tsst {

class Timer;

class Host {
 public:
  virtual ~Host() = default;
  // Milliseconds since an arbitrary start.
  virtual int64_t nowMs() = 0;
  // The calendar clock, milliseconds since 1970 UTC (the dates and times printed on labels).
  virtual int64_t epochMs();
  // A blocking pause: nothing else runs meanwhile (the sleep hooks aside).
  virtual void sleepMs(int ms) = 0;
  // Lets every pending event run once, timers that are due included.
  virtual void pumpEvents() = 0;
  // Runs events until done() holds, timeoutMs passes (negative: no limit) or the program is
  // ending (programEnding: a stop request or the program's own end, the operator's exit among
  // them). Waits for events instead of spinning. Returns done().
  virtual bool pumpUntil(const std::function<bool()>& done, int timeoutMs = -1) = 0;
  // Waits for work running on another thread (done() turns true from there), with events and
  // due timers running meanwhile; no limit.
  virtual void awaitWork(const std::function<bool()>& done) = 0;

  // Called from Timer.
  virtual void timerChanged(Timer& timer) = 0;
  virtual void timerGone(Timer& timer) = 0;
};

// The host in force (a RealHost unless a test or tool installs another).
Host& host();
// Installs a host; nullptr returns to the real one. The caller keeps ownership.
void setHost(Host* h);

// A repeating timer with the semantics the screens rely on: enabling an enabled timer changes
// nothing; disabling then enabling starts the count again; changing the interval of an enabled
// timer restarts it. An interval of 0 never ticks. A tick never re-enters itself while its
// handler is still running (handlers pump events).
class Timer {
 public:
  explicit Timer(int intervalMs = 0, std::function<void()> onTick = {});
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void setInterval(int ms);
  int interval() const { return interval_; }
  void setEnabled(bool on);
  bool enabled() const { return enabled_; }
  void setOnTick(std::function<void()> f) { onTick_ = std::move(f); }

  // Used by hosts.
  void fire();
  bool running() const { return inTick_; }
  int64_t dueAt = 0;  // virtual hosts keep the next due time here
  QTimer* qtimer = nullptr;

 private:
  int interval_ = 0;
  bool enabled_ = false;
  bool inTick_ = false;
  std::function<void()> onTick_;
  Host* host_;
};

// The program's host: Qt's event loop and the monotonic clock.
class RealHost : public Host {
 public:
  int64_t nowMs() override;
  void sleepMs(int ms) override;
  void pumpEvents() override;
  bool pumpUntil(const std::function<bool()>& done, int timeoutMs) override;
  void awaitWork(const std::function<bool()>& done) override;
  void timerChanged(Timer& timer) override;
  void timerGone(Timer& timer) override;
};

// The tests' host: a clock that moves only through advance(), sleepMs() and pumpUntil().
// Qt events (serial receive events of a real pseudo-terminal, posted events) still run in
// pumpEvents(), so tests drive real ports and screens on virtual time.
class VirtualHost : public Host {
 public:
  VirtualHost();
  ~VirtualHost() override;
  int64_t nowMs() override { return now_; }
  // The calendar clock moves with the virtual one, from 1970 until a test sets it.
  int64_t epochMs() override { return epochStart_ + now_; }
  void setEpochMs(int64_t ms) { epochStart_ = ms - now_; }
  void sleepMs(int ms) override;
  void pumpEvents() override;
  bool pumpUntil(const std::function<bool()>& done, int timeoutMs) override;
  // As pumpUntil without its limit: the clock moves a little at each turn, as time passes while
  // the work runs.
  void awaitWork(const std::function<bool()>& done) override;
  void timerChanged(Timer& timer) override;
  void timerGone(Timer& timer) override;

  // Moves the clock forward by ms, running every timer tick that falls due on the way, in
  // time order, with Qt events pumped at each step.
  void advance(int ms);
  // Work that runs while the station sleeps (an in-process simulator answering a probe).
  void setSleepHook(std::function<void(int ms)> hook) { sleepHook_ = std::move(hook); }
  // Every pause taken, for tests that check the pauses a sequence makes.
  std::function<void(int ms)> onSleep;
  int64_t sleptMs() const { return slept_; }

 private:
  void runDue();
  int64_t now_ = 0;
  int64_t epochStart_ = 0;
  int64_t slept_ = 0;
  std::set<Timer*> timers_;
  std::function<void(int)> sleepHook_;
  Host* previous_;
};

}  // namespace tsst
