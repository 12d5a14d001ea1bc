#include "platform/host/host.h"

#include "platform/host/off_loop.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <atomic>
#include <stdexcept>
#include <vector>

namespace tsst {
namespace {

TEST(VirtualHost, TimersTickOnVirtualTimeInOrder) {
  VirtualHost h;
  std::vector<std::string> log;
  Timer fast(50, [&] { log.push_back("fast@" + std::to_string(h.nowMs())); });
  Timer slow(120, [&] { log.push_back("slow@" + std::to_string(h.nowMs())); });
  fast.setEnabled(true);
  slow.setEnabled(true);
  h.advance(150);
  EXPECT_EQ(log, (std::vector<std::string>{"fast@50", "fast@100", "slow@120", "fast@150"}));
}

TEST(VirtualHost, EnablingAnEnabledTimerDoesNotRestartIt) {
  VirtualHost h;
  int ticks = 0;
  Timer t(100, [&] { ++ticks; });
  t.setEnabled(true);
  h.advance(60);
  t.setEnabled(true);  // no restart
  h.advance(40);
  EXPECT_EQ(ticks, 1);
  t.setEnabled(false);
  t.setEnabled(true);  // restart: next tick 100 ms from now
  h.advance(99);
  EXPECT_EQ(ticks, 1);
  h.advance(1);
  EXPECT_EQ(ticks, 2);
  t.setInterval(2500);  // a changed interval restarts the count
  h.advance(2499);
  EXPECT_EQ(ticks, 2);
  h.advance(1);
  EXPECT_EQ(ticks, 3);
}

TEST(VirtualHost, ATickThatPumpsIsNotReenteredByItsOwnTimer) {
  VirtualHost h;
  int depth = 0, maxDepth = 0, ticks = 0;
  Timer t(10);
  t.setOnTick([&] {
    ++ticks;
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    host().pumpUntil([] { return false; }, 100);  // a handler that waits on events
    --depth;
  });
  t.setEnabled(true);
  h.advance(30);
  EXPECT_EQ(maxDepth, 1);
  EXPECT_GE(ticks, 1);
}

TEST(VirtualHost, SleepMovesTheClockWithoutTicksAndPumpUntilWaits) {
  VirtualHost h;
  int ticks = 0;
  Timer t(5, [&] { ++ticks; });
  t.setEnabled(true);
  h.sleepMs(60);
  EXPECT_EQ(h.nowMs(), 60);
  EXPECT_EQ(ticks, 0);
  bool flag = false;
  Timer setter(200, [&] { flag = true; });
  setter.setEnabled(true);
  EXPECT_TRUE(h.pumpUntil([&] { return flag; }, 1000));
  EXPECT_GE(h.nowMs(), 260);
  EXPECT_FALSE(h.pumpUntil([] { return false; }, 500));
}

TEST(VirtualHost, QtEventsRunWhilePumping) {
  VirtualHost h;
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  h.pumpEvents();
  EXPECT_TRUE(ran);
}

TEST(RealHost, PumpUntilWaitsForRealEvents) {
  bool ran = false;
  QTimer::singleShot(20, [&] { ran = true; });
  EXPECT_TRUE(host().pumpUntil([&] { return ran; }, 2000));
  Timer t(10);
  int ticks = 0;
  t.setOnTick([&] { ++ticks; });
  t.setEnabled(true);
  host().pumpUntil([&] { return ticks >= 2; }, 2000);
  EXPECT_GE(ticks, 2);
}


TEST(OffLoop, TheLoopTurnsWhileTheWorkRunsAndOnlyOneRunsAtATime) {
  VirtualHost h;
  // The work waits for a timer of the loop: it can only end if the loop turns meanwhile.
  std::atomic<bool> released{false};
  Timer t(100);
  std::optional<int> nested = 7;
  t.setOnTick([&] {
    nested = runOffLoop<int>([] { return 2; });
    released = true;
  });
  t.setEnabled(true);
  EXPECT_FALSE(longWorkRunning());
  std::optional<int> r = runOffLoop<int>([&] {
    while (!released) std::this_thread::yield();
    return 41 + 1;
  });
  EXPECT_EQ(r, 42);
  EXPECT_EQ(nested, std::nullopt);
  EXPECT_FALSE(longWorkRunning());
  EXPECT_GE(h.nowMs(), 100);
  // The work's error comes back on the loop; the next work may run.
  EXPECT_THROW(runOffLoop<int>([]() -> int { throw std::runtime_error("no"); }), std::runtime_error);
  EXPECT_EQ(runOffLoop<int>([] { return 3; }), 3);
}

TEST(OffLoop, RealTimersKeepTickingDuringTheWork) {
  Timer t(1);
  int ticks = 0;
  t.setOnTick([&] { ++ticks; });
  t.setEnabled(true);
  auto r = runOffLoop<int>([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return 1;
  });
  EXPECT_EQ(r, 1);
  EXPECT_GE(ticks, 20);
}

}  // namespace
}  // namespace tsst
