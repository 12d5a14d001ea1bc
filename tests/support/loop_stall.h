#pragma once
// The event loop's longest stall while an operator's action runs, for the benchmarks that time
// what the operator waits for: a 1 ms timer's largest gap between two ticks, from start() to
// stop(), in ms. The action runs on the loop (a button clicked); the timer ticks only while the
// loop turns, so every stretch the action spends on the loop without turning it counts.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace tsst::test {

class LoopStallMeter {
 public:
  LoopStallMeter() {
    tick_.setInterval(1);
    QObject::connect(&tick_, &QTimer::timeout, [this] { mark(); });
  }
  void start() {
    QCoreApplication::processEvents();
    clock_.start();
    last_ = 0;
    gap_ = 0;
    tick_.start();
  }
  // The longest gap, the time since the last tick included.
  double stop() {
    mark();
    tick_.stop();
    return static_cast<double>(gap_);
  }
  // Milliseconds since start().
  double elapsed() const { return static_cast<double>(clock_.elapsed()); }

 private:
  void mark() {
    const qint64 now = clock_.elapsed();
    gap_ = std::max(gap_, now - last_);
    last_ = now;
  }
  QTimer tick_;
  QElapsedTimer clock_;
  qint64 last_ = 0, gap_ = 0;
};

}  // namespace tsst::test
