// defect_sim: the defect-marking button board on a pseudo-terminal linked as TSST_HOME/ports/COMn.
//
//   defect_sim [--port N]
//
// What the station sends is printed with its time; marks are typed on standard input ("ks 12345",
// "mark 100 200", "noise on", "help"). "quit", SIGINT or SIGTERM ends the program and removes
// the link.
#include "tools/defect_sim/defect_peer.h"
#include "tools/sim_common/simulator_program.h"

int main(int argc, char** argv) {
  tsst::sim::SimulatorSpec spec;
  spec.name = "defect_sim";
  spec.defaultPort = 6;
  spec.initialBaud = 9600;
  spec.makePeer = [] { return std::make_unique<tsst::defectsim::DefectBoardPeer>(); };
  spec.describe = [] { return "(9600 8N1)"; };
  return tsst::sim::runSimulatorProgram(argc, argv, spec);
}
