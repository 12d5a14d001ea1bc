#pragma once
// A termination request from outside (SIGTERM, SIGHUP): the handler runs later on the event
// loop, never inside the signal handler.
#include <functional>

namespace tsst {

// Installs the handler for the program's run (the last call wins). interruptToo: SIGINT (Ctrl-C
// at a terminal) ends the program the same way.
void onTerminationSignal(std::function<void()> handler, bool interruptToo = false);

}  // namespace tsst
