#pragma once
// A termination request from outside (SIGTERM, SIGHUP): the handler runs later on the event
// loop, never inside the signal handler.
#include <functional>

namespace tsst {

// Ends the program at once, without the frame's unload handling (an incompatible drive program,
// a refused settings file). The handler is the program's (tests install their own); without
// one the event loop is told to exit.
void endProgramNow();
void setEndProgramHandler(std::function<void()> handler);

// Installs the handler for the program's run (the last call wins). interruptToo: SIGINT (Ctrl-C
// at a terminal) ends the program the same way.
void onTerminationSignal(std::function<void()> handler, bool interruptToo = false);

// A termination request from the session (its end): handled as a signal's, on the loop.
void requestTermination();

// A termination request has arrived and its handler has been run: the program is ending. Long
// work still running then is abandoned (runOffLoop), and every wait of the host ends (pumpUntil,
// whether or not what it waited for came), since nothing would wait for its result.
bool terminationRequested();

}  // namespace tsst
