// inkjet_sim: the ink-jet marking printer on a pseudo-terminal linked as TSST_HOME/ports/COMn.
//
//   inkjet_sim [--port N]
//
// Every frame received is printed with its time; commands are typed on standard input
// ("silent on", "cartridge 8", "help"). "quit", SIGINT or SIGTERM ends the program and removes
// the link.
#include "tools/inkjet_sim/inkjet_peer.h"
#include "tools/sim_common/simulator_program.h"

int main(int argc, char** argv) {
  tsst::sim::SimulatorSpec spec;
  spec.name = "inkjet_sim";
  spec.defaultPort = 6;
  spec.initialBaud = 115200;
  spec.makePeer = [] { return std::make_unique<tsst::inkjetsim::InkJetPeer>(); };
  spec.describe = [] { return "(115200,E,7,1)"; };
  return tsst::sim::runSimulatorProgram(argc, argv, spec);
}
