#include "platform/host/host.h"

#include "platform/host/off_loop.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <stdexcept>
#include <vector>

#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/host/termination.h"
#include "tests/support/child_test.h"
#include "tests/support/temp_home.h"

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

// A keypad or a question standing for minutes must cost what the idle station costs: the wait
// sleeps until an event comes or its deadline is due. How often it asks its condition tells a
// sleeping wait (a few times) from a spinning one (thousands of times in half a second).
TEST(RealHost, PumpUntilSleepsUntilAnEventOrItsDeadline) {
  struct Case {
    const char* what;
    int eventAfterMs;  // negative: nothing happens
    int limitMs;       // negative: no limit
  };
  for (const Case& c : {Case{"nothing comes: the deadline ends it", -1, 500},
                        Case{"the event ends a wait with a limit", 500, 5000},
                        Case{"the event ends a wait without a limit", 500, -1}}) {
    SCOPED_TRACE(c.what);
    bool happened = false, gaveUp = false;
    QTimer event, guard;
    event.setSingleShot(true);
    QObject::connect(&event, &QTimer::timeout, [&] { happened = true; });
    if (c.eventAfterMs >= 0) event.start(c.eventAfterMs);
    // A wait without a limit that missed its event would otherwise never end.
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { gaveUp = true; });
    guard.start(10000);
    int asked = 0;
    QElapsedTimer t;
    t.start();
    const bool ended = host().pumpUntil(
        [&] {
          ++asked;
          return happened || gaveUp;
        },
        c.limitMs);
    const int64_t took = t.elapsed();
    EXPECT_LT(asked, 25);
    EXPECT_FALSE(gaveUp);
    if (c.eventAfterMs >= 0) {
      EXPECT_TRUE(ended);
      EXPECT_LT(took, 4000);
    } else {
      EXPECT_FALSE(ended);
      EXPECT_GE(took, c.limitMs);
      EXPECT_LT(took, c.limitMs + 3000);
    }
  }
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

// ---- A termination request during a wait ----

constexpr const char* kWaitChild = "TSST_WAIT_CHILD";

// The child: a program whose termination handler closes it as the station does (the window that
// was awaited goes, unanswered), waiting on the host named for what never comes.
TEST(WaitChild, WaitsUntilTerminated) {
  const char* which = getenv(kWaitChild);
  if (!which) GTEST_SKIP() << "the child of ATerminationRequestEndsEveryWait";
  const std::string kind = which;
  std::optional<VirtualHost> virtualClock;
  if (kind == "virtual") virtualClock.emplace();
  onTerminationSignal([] { endProgramNow(); });
  QTimer::singleShot(0, [&] {
    std::printf("WAITING\n");
    std::fflush(stdout);
    const bool answered = host().pumpUntil([] { return false; }, kind == "limit" ? 60000 : -1);
    std::printf("RETURNED %d\n", answered ? 1 : 0);
    std::fflush(stdout);
  });
  QCoreApplication::exec();
  std::printf("ENDED\n");
  std::fflush(stdout);
}

// A wait for an answer the program's end takes away (a keypad, a question) ends with the
// program, unanswered: one request ends it, on the real host and on the tests' virtual one.
TEST(Wait, ATerminationRequestEndsEveryWait) {
  if (getenv(kWaitChild)) GTEST_SKIP();
  for (const char* kind : {"real", "limit", "virtual"}) {
    SCOPED_TRACE(kind);
    test::ChildTest child("WaitChild.WaitsUntilTerminated", kWaitChild, kind);
    ASSERT_TRUE(child.readUntil("WAITING", 10000)) << child.out.toStdString();
    const qint64 took = child.signalAndAwaitEnd(SIGTERM, 5000);
    ASSERT_GE(took, 0) << "still running 5 s after the request";
    EXPECT_LT(took, 3000);
    EXPECT_TRUE(child.endedWell());
    EXPECT_TRUE(child.out.contains("RETURNED 0\nENDED")) << child.out.toStdString();
  }
}

// The program's own end (the operator's exit, an incompatible drive program) is the same end a
// stop request is: a wait standing when it comes returns at once, unanswered, on either host;
// once it came, no timer ticks and no long work begins; a request after it only asks the loop's
// end again, its close not run twice.
TEST(Wait, TheProgramsOwnEndEndsEveryWaitAsARequestDoes) {
  struct Case {
    const char* name;
    std::function<void()> end;
  };
  int ends = 0, closes = 0;
  setEndProgramHandler([&] { ++ends; });
  onTerminationSignal([&] {
    ++closes;
    endProgramNow();
  });
  const Case cases[] = {
      {"the program's own end", [] { endProgramNow(); }},
      {"a stop request", [] { requestTermination(); }},
  };
  for (const Case& c : cases) {
    for (const bool virtualClock : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (virtualClock ? ", virtual host" : ", real host"));
      resetProgramEndForTests();
      ends = closes = 0;
      std::optional<VirtualHost> clock;
      if (virtualClock) clock.emplace();
      QTimer::singleShot(20, c.end);
      QElapsedTimer t;
      t.start();
      EXPECT_FALSE(host().pumpUntil([] { return false; }, virtualClock ? -1 : 60000));
      EXPECT_LT(t.elapsed(), 5000);
      EXPECT_TRUE(programEnding());
      EXPECT_EQ(ends, 1);
      int ticks = 0;
      Timer timer(10, [&] { ++ticks; });
      timer.setEnabled(true);
      if (clock)
        clock->advance(100);
      else
        QThread::msleep(30);
      host().pumpEvents();
      EXPECT_EQ(ticks, 0);
      EXPECT_FALSE(runOffLoop<int>([] { return 1; }).has_value());
      requestTermination();
      EXPECT_EQ(ends, 2);
      EXPECT_EQ(closes, std::string(c.name) == "a stop request" ? 1 : 0);
    }
  }
  onTerminationSignal({});
  setEndProgramHandler(nullptr);
}

// ---- A termination request during long work ----

constexpr const char* kLongWorkChild = "TSST_LONG_WORK_CHILD";

// The child: a program whose termination handler closes it as the station does (its settings
// written whole, then the end asked), while long work writes a list in one transaction that
// would run for a minute.
TEST(LongWorkChild, WritesUntilTerminated) {
  const char* home = getenv(kLongWorkChild);
  if (!home) GTEST_SKIP() << "the child of ATerminationRequestEndsLongWorkAtOnce";
  fs::setHomeFolder(home);
  onTerminationSignal([] {
    fs::writeFileAtomic(fs::homeFolder() / "Config.ini", "[SYSTEM]\r\nSaved=True\r\n");
    endProgramNow();
  });
  const auto result = runOffLoop<int>([] {
    auto list = db::Connection::open("C:\\list.db", db::Origin::Own);
    db::Transaction tx(*list);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
      list->execute("INSERT INTO parts (n) VALUES (?)", {i});
      if (i == 100) {
        std::printf("WRITING\n");
        std::fflush(stdout);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    tx.commit();
    return 1;
  });
  std::printf("RETURNED %d\n", result.value_or(-1));
}

TEST(LongWork, ATerminationRequestEndsLongWorkAtOnce) {
  if (getenv(kLongWorkChild)) GTEST_SKIP();
  const auto home = fs::homeFolder();
  const auto list = home / "C" / "list.db";
  std::filesystem::create_directories(list.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(list.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE parts (n INTEGER); INSERT INTO parts VALUES (1), (2);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  test::ChildTest child("LongWorkChild.WritesUntilTerminated", kLongWorkChild,
                        QString::fromStdString(home.string()));
  ASSERT_TRUE(child.readUntil("WRITING", 10000)) << child.out.toStdString();
  const qint64 took = child.signalAndAwaitEnd(SIGTERM, 5000);
  ASSERT_GE(took, 0) << "still running 5 s after the request";
  EXPECT_LT(took, 3000);
  EXPECT_TRUE(child.endedWell());
  EXPECT_FALSE(child.out.contains("RETURNED")) << child.out.toStdString();

  // Closed as at any time: the settings whole. The work's rows never committed: the list holds
  // what it held before, once its journal is rolled back.
  EXPECT_EQ(test::readText(home / "Config.ini"), "[SYSTEM]\r\nSaved=True\r\n");
  ASSERT_EQ(sqlite3_open(list.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db, "SELECT count(*) FROM parts", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 2);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

}  // namespace
}  // namespace tsst
