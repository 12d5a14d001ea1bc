// binlight_sim: one bin-light array on a pseudo-terminal linked as TSST_HOME/ports/COMn (run
// one per array).
//
//   binlight_sim [--port N]
//
// Every lamp line is printed with its time and the lamp it lights; operator commands (type
// "help") press NEXT or send other frames. "quit", SIGINT or SIGTERM ends the program and
// removes the link.
#include "tools/binlight_sim/binlight_peer.h"
#include "tools/sim_common/simulator_program.h"

int main(int argc, char** argv) {
  tsst::sim::SimulatorSpec spec;
  spec.name = "binlight_sim";
  spec.defaultPort = 5;
  spec.initialBaud = 9600;
  spec.makePeer = [] { return std::make_unique<tsst::binlightsim::BinLightPeer>(); };
  spec.describe = [] { return "(8 x 8 lamps, 9600 8N1)"; };
  return tsst::sim::runSimulatorProgram(argc, argv, spec);
}
