// drive_sim: the stop's drive on a pseudo-terminal linked as TSST_HOME/ports/COMn.
//
//   drive_sim [--port N] [--speed UNITS_PER_S] [--travel UNITS] [--microlynx]
//             [--io N] [--version N] [--flags LETTERS] [--interval MS] [--mode MODE]
//
// Every line received is printed with its time; operator commands (type "help") are read from
// standard input. "quit", SIGINT or SIGTERM ends the program and removes the link.
#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/sim_common/console.h"
#include "tools/drive_sim/drive_simulator.h"

namespace {

void usage() {
  std::cerr << "usage: drive_sim [--port N] [--speed UNITS_PER_S] [--travel UNITS] [--microlynx]\n"
               "                 [--io N] [--version N] [--flags LETTERS] [--interval MS]\n"
               "                 [--mode normal|setup|incompatible|factory]\n";
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  tsst::drivesim::Options options;
  int port = 3;
  bool versionGiven = false, travelGiven = false, speedGiven = false;
  std::string mode;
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
    else if (a == "--speed") options.speed = std::atof(next().c_str()), speedGiven = true;
    else if (a == "--travel") options.travel = std::atof(next().c_str()), travelGiven = true;
    else if (a == "--microlynx") options.microLynx = true;
    else if (a == "--io") options.ioOption = std::atoi(next().c_str());
    else if (a == "--version") options.version = std::atof(next().c_str()), versionGiven = true;
    else if (a == "--flags") options.flags = next();
    else if (a == "--interval") options.reportIntervalMs = std::atoi(next().c_str());
    else if (a == "--mode") mode = next();
    else {
      usage();
      return 2;
    }
  }
  if (port < 1 || port > 255 || options.speed <= 0 || options.reportIntervalMs <= 0) {
    usage();
    return 2;
  }
  if (options.microLynx && !versionGiven) options.version = 4.5;
  // The MicroLynx works in inches: the default travel and speed are the MDrive's in inches.
  if (options.microLynx && !travelGiven) options.travel = 48;
  if (options.microLynx && !speedGiven) options.speed = options.speed / 3466;

  tsst::drivesim::DriveSimulator sim(options);
  auto stamp = [] { return QDateTime::currentDateTime().toString("hh:mm:ss.zzz").toStdString(); };
  sim.setLog([&](const std::string& line) {
    std::string shown;
    for (unsigned char c : line)
      shown += (c < 32 || c == 127) ? "<" + std::to_string(c) + ">" : std::string(1, char(c));
    std::cout << stamp() << " " << shown << std::endl;
  });
  if (!mode.empty() && !sim.command("mode " + mode)) {
    usage();
    return 2;
  }
  tsst::drivesim::PtyLink link(sim);
  std::string error;
  if (!link.open(port, &error)) {
    std::cerr << "drive_sim: " << error << std::endl;
    return 1;
  }
  std::cout << "drive_sim: COM" << port << " -> " << link.devicePath() << " ("
            << (options.microLynx ? "MicroLynx" : "MDrive") << ")" << std::endl;

  return tsst::sim::runConsole(app, [&sim](const std::string& line, std::string* reply) {
    return sim.command(line, reply);
  });
}
