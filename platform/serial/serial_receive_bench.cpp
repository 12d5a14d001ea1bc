// The serial port's receive path under a 10 MB burst, on Qt's event loop with the real clock.
// Built with -DTSST_BENCHMARKS=ON; run by hand: build/platform/serial/serial_receive_bench
//
// The port is set up as the drive link uses it (InputLen 1, RThreshold 1) and its receive
// handler takes up to 256 characters per event, one input() each, as the drive's drain does.
// Three feeds:
//   pty      a peer thread writes 10 MB as fast as a real pseudo-terminal takes it;
//   chunked  the in-process line receives 10 MB in 4 KiB pieces, one piece per loop turn;
//   paced    as chunked in 256-character pieces, as fast as the handler takes them (no loss);
//   burst    the in-process line receives all 10 MB at once.
// Reported: characters taken by the handler, dropped by overruns, the drain rate (characters
// through the receive path per second) and the longest stall of the event loop, measured by a
// 1 ms timer as the longest gap between two of its ticks.
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/fs/paths.h"
#include "platform/serial/serial_port.h"

namespace {

using tsst::serial::InProcessLine;
using tsst::serial::SerialPort;

constexpr size_t kBurst = 10u * 1000u * 1000u;
constexpr int kTakePerEvent = 256;

struct Result {
  const char* name = "";
  size_t sent = 0;
  uint64_t taken = 0;
  uint64_t dropped = 0;
  double seconds = 0;
  double longestStallMs = 0;
  double longestHandlerMs = 0;
};

std::string payload(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('0' + i % 64);
  for (size_t i = 79; i < n; i += 80) s[i] = '\r';  // report-sized lines
  return s;
}

// Runs the event loop until the feed is done and the port has nothing left.
Result run(const char* name, SerialPort& port, const std::function<bool()>& feedDone,
           const std::function<void()>& eachTurn) {
  Result r;
  r.name = name;
  port.setInputLen(1);
  port.setRThreshold(1);
  port.setOnComm([&](int event) {
    if (event != tsst::serial::comEvReceive) return;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kTakePerEvent && port.inBufferCount() > 0; ++i)
      r.taken += port.input().size();
    r.longestHandlerMs = std::max(r.longestHandlerMs, t.nsecsElapsed() / 1e6);
  });

  QElapsedTimer clock;
  QElapsedTimer sinceTick;
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    r.longestStallMs = std::max(r.longestStallMs, sinceTick.nsecsElapsed() / 1e6);
    sinceTick.restart();
  });
  QTimer turn;
  turn.setInterval(0);
  QObject::connect(&turn, &QTimer::timeout, [&] {
    if (eachTurn) eachTurn();
    if (feedDone() && port.inBufferCount() == 0) QCoreApplication::quit();
  });
  clock.start();
  sinceTick.start();
  ticker.start();
  turn.start();
  QCoreApplication::exec();
  r.seconds = clock.nsecsElapsed() / 1e9;
  r.dropped = port.overrunCount();
  port.setOnComm({});
  return r;
}

Result ptyFeed() {
  int master = -1, slave = -1;
  char name[256];
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
    std::perror("openpty");
    std::exit(1);
  }
  auto ports = tsst::fs::homeFolder() / "ports";
  std::filesystem::create_directories(ports);
  std::filesystem::remove(ports / "COM3");
  std::filesystem::create_symlink(name, ports / "COM3");

  SerialPort port;
  port.setCommPort(3);
  port.setSettings("115200,n,8,1");
  port.setPortOpen(true);

  const std::string data = payload(kBurst);
  std::atomic<bool> written{false};
  std::thread peer([&] {
    size_t sent = 0;
    while (sent < data.size()) {
      ssize_t w = ::write(master, data.data() + sent, std::min<size_t>(65536, data.size() - sent));
      if (w > 0) sent += static_cast<size_t>(w);
    }
    written = true;
  });
  // Done when the peer has written everything and the kernel holds nothing more for the port.
  Result r = run("pty", port, [&] {
    int waiting = 0;
    return written.load() && ioctl(slave, FIONREAD, &waiting) == 0 && waiting == 0;
  }, {});
  peer.join();
  r.sent = data.size();
  port.close();
  ::close(master);
  ::close(slave);
  return r;
}

Result inProcessFeed(bool chunked, size_t piece = 4096) {
  auto line = InProcessLine::attach(9);
  SerialPort port;
  port.setCommPort(9);
  port.setPortOpen(true);
  const std::string data = payload(kBurst);
  size_t sent = 0;
  std::function<void()> feed;
  if (chunked) {
    feed = [&] {
      if (sent >= data.size()) return;
      const size_t n = std::min<size_t>(piece, data.size() - sent);
      line->send(data.substr(sent, n));
      sent += n;
    };
  } else {
    line->send(data);  // all of it waits before the loop starts: only the port's work is timed
    sent = data.size();
  }
  Result r = run(!chunked ? "burst" : piece > kTakePerEvent ? "chunked" : "paced", port, [&] { return sent >= data.size(); }, feed);
  r.sent = data.size();
  port.close();
  return r;
}

void print(const Result& r) {
  const double through = static_cast<double>(r.taken + r.dropped);
  std::printf(
      "%-8s sent %zu  taken %llu  dropped %llu  time %.3f s  drain %.2f M chars/s (taken %.2f "
      "M/s)  longest stall %.1f ms  longest handler %.2f ms\n",
      r.name, r.sent, static_cast<unsigned long long>(r.taken),
      static_cast<unsigned long long>(r.dropped), r.seconds, through / r.seconds / 1e6,
      static_cast<double>(r.taken) / r.seconds / 1e6, r.longestStallMs, r.longestHandlerMs);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  char tmpl[] = "/tmp/tsst-serial-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  tsst::fs::setHomeFolder(tmpl);
  print(ptyFeed());
  print(inProcessFeed(true));
  print(inProcessFeed(true, kTakePerEvent));
  print(inProcessFeed(false));
  std::filesystem::remove_all(tmpl);
  return 0;
}
