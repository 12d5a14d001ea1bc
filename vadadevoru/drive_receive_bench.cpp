// The drive link's receive path under a 10 MB burst, on Qt's event loop with the real clock.
// Built with -DTSST_BENCHMARKS=ON; run by hand: build/vadadevoru/drive_receive_bench
//
// A drive link of its own (no report handling listens: each report is parsed, typed and
// dropped) with its port on an in-process line, the running link's settings (receive events and the 5 ms receive timer). Two feeds of
// 10 MB each, handed to the line 4 KiB per loop turn:
//   reports  position reports "PA<counts>" of a streaming drive, each dispatched;
//   garbage  bytes without a line end, which the bounded reply line drops.
// Reported: the characters the link took, the drain rate, the longest stall of the event loop
// (the longest gap between two ticks of a 1 ms timer) and the time per character.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>

#include "config/device_ports.h"
#include "config/services.h"
#include "labels/api/printing_api.h"
#include "platform/serial/serial_port.h"
#include "tests/support/scripted_notices.h"
#include "vadadevoru/drive_link.h"

namespace {

constexpr size_t kBurst = 10u * 1000u * 1000u;
constexpr size_t kPiece = 4096;

void run(const char* name, const std::string& data) {
  tsst::Services services;
  services.units.useForTests(3466, 3466);
  services.settings.setDriveType("MDRIVE");
  tsst::PrintingStandIn printing;
  tsst::Slot<tsst::PrintingApi> printingSlot{printing};
  tsst::DevicePorts ports{services.settings, printingSlot};
  tsst::test::ScriptedNotices notices;
  tsst::DriveLink link(services, ports, notices);
  auto line = tsst::serial::InProcessLine::attach(9);
  link.Comm1.setCommPort(9);
  link.Comm1.setPortOpen(true);
  link.Comm1.setInputLen(1);
  link.Comm1.setRThreshold(1);
  link.tmrCommRead.setEnabled(true);

  size_t sent = 0;
  uint64_t taken = 0;
  double longestStallMs = 0;
  QElapsedTimer clock, sinceTick;
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    longestStallMs = std::max(longestStallMs, sinceTick.nsecsElapsed() / 1e6);
    sinceTick.restart();
  });
  QTimer turn;
  turn.setInterval(0);
  QObject::connect(&turn, &QTimer::timeout, [&] {
    if (sent < data.size()) {
      const size_t n = std::min(kPiece, data.size() - sent);
      // The next piece once the link has taken the last one, as a line at speed delivers it.
      if (link.Comm1.inBufferCount() < static_cast<int>(kPiece)) {
        line->send(data.substr(sent, n));
        sent += n;
        taken += n;
      }
    } else if (link.Comm1.inBufferCount() == 0) {
      QCoreApplication::quit();
    }
  });
  clock.start();
  sinceTick.start();
  ticker.start();
  turn.start();
  QCoreApplication::exec();
  const double seconds = clock.nsecsElapsed() / 1e9;
  std::printf("%-8s %10llu characters  %8.2f M/s  longest stall %6.2f ms  %6.1f ns/character"
              "  overruns %llu\n",
              name, static_cast<unsigned long long>(taken), taken / seconds / 1e6, longestStallMs,
              seconds * 1e9 / static_cast<double>(taken),
              static_cast<unsigned long long>(link.Comm1.overrunCount()));
  link.Comm1.close();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::string reports;
  for (int i = 0; reports.size() < kBurst; ++i) reports += "PA" + std::to_string(100000 + i % 5000) + "\r\n";
  reports.resize(kBurst);
  std::string garbage(kBurst, 'x');
  for (int k = 0; k < 2; ++k) {
    run("reports", reports);
    run("garbage", garbage);
  }
  return 0;
}
