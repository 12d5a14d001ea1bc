// echo_sim: a line that sends back what the station writes, on a pseudo-terminal linked as
// TSST_HOME/ports/COMn.
//
//   echo_sim [--port N] [--upper] [--delay MS]
//
// Every chunk received is printed with its time; operator commands (type "help") are read from
// standard input. "quit", SIGINT or SIGTERM ends the program and removes the link.
#include <cstdlib>

#include "tools/sim_common/echo_sim/echo_peer.h"
#include "tools/sim_common/simulator_program.h"

int main(int argc, char** argv) {
  bool upper = false;
  int delay = 0;

  tsst::sim::SimulatorSpec spec;
  spec.name = "echo_sim";
  spec.defaultPort = 1;
  spec.initialBaud = 9600;
  spec.options = {
      {"--upper", "", [&](const std::string&) { return upper = true; }},
      {"--delay", "MS", [&](const std::string& v) { return (delay = std::atoi(v.c_str())) >= 0; }},
  };
  spec.makePeer = [&] {
    auto peer = std::make_unique<tsst::echosim::EchoPeer>(upper);
    peer->setAnswerDelay(delay);
    return peer;
  };
  spec.describe = [&] { return upper ? "(upper case)" : ""; };
  return tsst::sim::runSimulatorProgram(argc, argv, spec);
}
