// plc_sim: the saw's PLC on a pseudo-terminal linked as TSST_HOME/ports/COMn.
//
//   plc_sim [--port N] [--baud 9600|19200] [--delay MS]
//
// Every frame is printed with its time; operator commands (type "help") are read from standard
// input. "quit", SIGINT or SIGTERM ends the program and removes the link.
#include <cstdlib>

#include "tools/plc_sim/plc_simulator.h"
#include "tools/sim_common/simulator_program.h"

int main(int argc, char** argv) {
  tsst::plcsim::Options options;
  int delay = 0;

  tsst::sim::SimulatorSpec spec;
  spec.name = "plc_sim";
  spec.defaultPort = 2;
  spec.initialBaud = 19200;
  spec.options = {
      {"--baud", "9600|19200",
       [&](const std::string& v) {
         options.baud = std::atoi(v.c_str());
         return options.baud == 9600 || options.baud == 19200;
       }},
      {"--delay", "MS", [&](const std::string& v) { return (delay = std::atoi(v.c_str())) >= 0; }},
  };
  spec.makePeer = [&] {
    auto sim = std::make_unique<tsst::plcsim::PlcSimulator>(options);
    sim->setAnswerDelay(delay);
    return sim;
  };
  spec.describe = [&] {
    return "at " + std::to_string(options.baud) +
           " baud (a pseudo-terminal carries no CTS: the E-stop input is not seen)";
  };
  return tsst::sim::runSimulatorProgram(argc, argv, spec);
}
