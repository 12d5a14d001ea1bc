#pragma once
// Waiting, from a test on the virtual clock, for something that runs on real time: the far end
// of a pseudo-terminal (a thread, another program) and the kernel's own carrying of its bytes.
// VirtualHost::pumpUntil spends its limit in virtual time without waiting, so a busy machine can
// use it up before the far end has been scheduled at all.
#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/host/host.h"

namespace tsst::test {

// Moves the virtual clock a millisecond at a time (events and due timers run on the way), with
// a little real time between steps, until done() holds or realSeconds have passed. Returns
// done().
inline bool pumpOnRealTime(VirtualHost& vh, const std::function<bool()>& done,
                           int realSeconds = 20) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(realSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return done();
    vh.advance(1);
    if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

// Lets the program run for ms of real time with the virtual clock keeping pace with the real one:
// its timers tick as they would on the real clock (an alarm's flashing, the pendant's poll), as
// a station running by itself does, and the window system's events come as they come.
inline void runOnRealTime(VirtualHost& vh, int ms) {
  const auto start = std::chrono::steady_clock::now();
  int64_t moved = 0;
  for (;;) {
    const int64_t real = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
    if (real > moved) {
      vh.advance(static_cast<int>(real - moved));
      moved = real;
    }
    if (real >= ms) return;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
}

}  // namespace tsst::test
