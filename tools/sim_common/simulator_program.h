#pragma once
// The program around a simulated peer, the same for every simulator: it reads --port N, --help
// and the simulator's own options, makes the peer, links its pseudo-terminal as
// TSST_HOME/ports/COMn, prints every log line with its time (control characters as <n>) and
// reads operator commands from standard input until "quit" or "exit", SIGINT, SIGTERM or
// SIGHUP; at the input's end it keeps running, as when it is started in the background. Ending
// removes the link. A simulator's main() is its spec and one call.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/sim_common/simulated_peer.h"

namespace tsst::sim {

struct ProgramOption {
  std::string name;   // "--speed"
  std::string value;  // what the usage calls its value ("UNITS_PER_S"); empty for a switch
  // Takes the value ("" for a switch); false when it does not fit.
  std::function<bool(const std::string& value)> take;
};

struct SimulatorSpec {
  std::string name;  // "drive_sim": the usage's and the messages' first word
  int defaultPort = 1;
  int initialBaud = 0;  // the pseudo-terminal's speed until the station sets one (0: as it comes)
  std::vector<ProgramOption> options;  // besides --port N and --help
  // Makes the peer once every option is read; nullptr when the options do not fit together.
  std::function<std::unique_ptr<SimulatedPeer>()> makePeer;
  // What the start-up line "drive_sim: COM3 -> /dev/pts/4" goes on to say (may be empty).
  std::function<std::string()> describe;
};

// Runs the program. Returns 0 when the operator ends it, 2 for options that do not fit (the
// usage on standard error; --help prints it on standard output and returns 0), 1 when the
// port cannot be linked.
int runSimulatorProgram(int argc, char** argv, const SimulatorSpec& spec);

}  // namespace tsst::sim
