#pragma once
// A termination request from outside (SIGTERM, SIGHUP): the handler runs later on the event
// loop, never inside the signal handler.
#include <functional>

namespace tsst {

// Installs the handler for the program's run (the last call wins).
void onTerminationSignal(std::function<void()> handler);

}  // namespace tsst
