// plc_sim: the saw's PLC on a pseudo-terminal linked as TSST_HOME/ports/COMn.
//
//   plc_sim [--port N] [--baud 9600|19200] [--delay MS]
//
// Every frame is printed with its time; operator commands (type "help") are read from standard
// input. "quit", SIGINT or SIGTERM ends the program and removes the link.
#include <QCoreApplication>
#include <QDateTime>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/sim_common/console.h"
#include "tools/plc_sim/plc_simulator.h"

namespace {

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

  return tsst::sim::runConsole(app, [&sim](const std::string& line, std::string* reply) {
    return sim.command(line, reply);
  });
}
