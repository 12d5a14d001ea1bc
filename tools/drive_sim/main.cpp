// drive_sim: the stop's drive on a pseudo-terminal linked as TSST_HOME/ports/COMn.
//
//   drive_sim [--port N] [--speed UNITS_PER_S] [--travel UNITS] [--microlynx]
//             [--io N] [--version N] [--flags LETTERS] [--interval MS] [--mode MODE] [--fast]
//
// --fast: every move is done the moment its line arrives (a short stop on a fast drive).
//
// Every line received is printed with its time; operator commands (type "help") are read from
// standard input. "quit", SIGINT or SIGTERM ends the program and removes the link.
#include <cstdlib>

#include "tools/drive_sim/drive_simulator.h"
#include "tools/sim_common/simulator_program.h"

int main(int argc, char** argv) {
  tsst::drivesim::Options options;
  bool versionGiven = false, travelGiven = false, speedGiven = false;
  std::string mode;
  auto number = [](const std::string& v) { return std::atof(v.c_str()); };
  auto whole = [](const std::string& v) { return std::atoi(v.c_str()); };

  tsst::sim::SimulatorSpec spec;
  spec.name = "drive_sim";
  spec.defaultPort = 3;
  spec.options = {
      {"--speed", "UNITS_PER_S",
       [&](const std::string& v) {
         options.speed = number(v);
         speedGiven = true;
         return options.speed > 0;
       }},
      {"--travel", "UNITS",
       [&](const std::string& v) {
         options.travel = number(v);
         return travelGiven = true;
       }},
      {"--microlynx", "", [&](const std::string&) { return options.microLynx = true; }},
      {"--io", "N", [&](const std::string& v) { return options.ioOption = whole(v), true; }},
      {"--version", "N",
       [&](const std::string& v) {
         options.version = number(v);
         return versionGiven = true;
       }},
      {"--flags", "LETTERS", [&](const std::string& v) { return options.flags = v, true; }},
      {"--interval", "MS",
       [&](const std::string& v) { return (options.reportIntervalMs = whole(v)) > 0; }},
      {"--fast", "", [&](const std::string&) { return options.fast = true; }},
      {"--mode", "normal|setup|incompatible|factory",
       [&](const std::string& v) { return mode = v, true; }},
  };
  spec.makePeer = [&]() -> std::unique_ptr<tsst::sim::SimulatedPeer> {
    if (options.microLynx && !versionGiven) options.version = 4.5;
    // The MicroLynx works in inches: the default travel and speed are the MDrive's in inches.
    if (options.microLynx && !travelGiven) options.travel = 48;
    if (options.microLynx && !speedGiven) options.speed = options.speed / 3466;
    auto sim = std::make_unique<tsst::drivesim::DriveSimulator>(options);
    if (!mode.empty() && !sim->command("mode " + mode)) return nullptr;
    return sim;
  };
  spec.describe = [&] { return options.microLynx ? "(MicroLynx)" : "(MDrive)"; };
  return tsst::sim::runSimulatorProgram(argc, argv, spec);
}
