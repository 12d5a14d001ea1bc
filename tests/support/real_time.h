#pragma once
// Waiting, from a test on the virtual clock, for something that runs on real time: the far end
// of a pseudo-terminal (a thread, another program) and the kernel's own carrying of its bytes.
// VirtualHost::pumpUntil spends its limit in virtual time without waiting, so a busy machine can
// use it up before the far end has been scheduled at all.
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

}  // namespace tsst::test
