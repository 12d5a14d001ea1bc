// remote_sim: the remote operator station on a pseudo-terminal linked as TSST_HOME/ports/COMn.
//
//   remote_sim [--port N]
//
// Every line received is printed with its time; commands are typed on standard input ("send
// G=12.5", "id", "help"). "quit", SIGINT or SIGTERM ends the program and removes the link.
#include "tools/remote_sim/remote_simulator.h"
#include "tools/sim_common/simulator_program.h"

int main(int argc, char** argv) {
  tsst::sim::SimulatorSpec spec;
  spec.name = "remote_sim";
  spec.defaultPort = 4;
  spec.initialBaud = 9600;
  spec.makePeer = [] { return std::make_unique<tsst::remotesim::RemoteSimulator>(); };
  spec.describe = [] { return "(9600 8N1)"; };
  return tsst::sim::runSimulatorProgram(argc, argv, spec);
}
