// plc_sim: the saw's PLC on a pseudo-terminal linked as TSST_HOME/ports/COMn.
//
//   plc_sim [--port N] [--baud 9600|19200] [--delay MS]
//
// Every frame is printed with its time; operator commands (type "help") are read from standard
// input. "quit", SIGINT or SIGTERM ends the program and removes the link.
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/plc_sim/plc_simulator.h"

namespace {

volatile sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

void usage() { std::cerr << "usage: plc_sim [--port N] [--baud 9600|19200] [--delay MS]\n"; }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  tsst::plcsim::Options options;
  int port = 2, delay = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--port") port = std::atoi(next().c_str());
    else if (a == "--baud") options.baud = std::atoi(next().c_str());
    else if (a == "--delay") delay = std::atoi(next().c_str());
    else {
      usage();
      return 2;
    }
  }
  if (port < 1 || port > 255 || (options.baud != 9600 && options.baud != 19200) || delay < 0) {
    usage();
    return 2;
  }

  tsst::plcsim::PlcSimulator sim(options);
  auto stamp = [] { return QDateTime::currentDateTime().toString("hh:mm:ss.zzz").toStdString(); };
  sim.setLog([&](const std::string& line) { std::cout << stamp() << " " << line << std::endl; });
  tsst::plcsim::PtyLink link(sim);
  link.setAnswerDelay(delay);
  std::string error;
  if (!link.open(port, &error)) {
    std::cerr << "plc_sim: " << error << std::endl;
    return 1;
  }
  std::cout << "plc_sim: COM" << port << " -> " << link.devicePath() << " at " << options.baud
            << " baud (a pseudo-terminal carries no CTS: the E-stop input is not seen)" << std::endl;

  signal(SIGINT, onSignal);
  signal(SIGTERM, onSignal);
  QTimer stopper;
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    if (stopRequested) app.quit();
  });
  stopper.start(100);

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  std::string pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buf[512];
    ssize_t r = ::read(STDIN_FILENO, buf, sizeof buf);
    if (r <= 0) {
      input.setEnabled(false);
      return;
    }
    pending.append(buf, static_cast<size_t>(r));
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
      std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line == "quit" || line == "exit") {
        app.quit();
        return;
      }
      if (line.empty()) continue;
      std::string reply;
      if (!sim.command(line, &reply)) std::cout << "unknown command (try help)" << std::endl;
      else if (!reply.empty()) std::cout << reply << std::endl;
    }
  });
  return app.exec();
}
