#pragma once
// The program's end, however it comes: a stop request from outside (SIGTERM, SIGHUP, the
// session's end), whose handler runs later on the event loop, never inside the signal handler,
// or the program's own end (the operator's exit, an incompatible drive program, a refused
// settings file). Both are one end, which every wait hears.
#include <functional>

namespace tsst {

// Ends the program at once, without the frame's unload handling (an incompatible drive program,
// a refused settings file), or as the last step of the frame's close. From here on the program is
// ending (programEnding). The handler is the program's (tests install their own); without one
// the event loop is told to exit.
void endProgramNow();
void setEndProgramHandler(std::function<void()> handler);

// Hears SIGTERM and SIGHUP from here on, even where the program was started with them blocked: the
// program's first step, so that a request is never lost to a default action taken later. A
// request is the program's end from its arrival (programEnding), whatever the loop is busy with;
// its handler runs once the loop turns.
void catchTerminationSignals();

// Installs the handler for the program's run (the last call wins), hearing the signals as above.
// interruptToo: SIGINT (Ctrl-C at a terminal) ends the program the same way.
void onTerminationSignal(std::function<void()> handler, bool interruptToo = false);

// On the loop's thread: a request that has arrived, its handler not yet run, is handled now (long
// work abandoned for it ends the program only once the station is closed).
void answerPendingRequest();

// A termination request from the session (its end): handled as a signal's, on the loop.
void requestTermination();

// The program is ending: a stop request arrived (set as it arrives, before its handler runs, so
// nothing the handler or anything after it waits for is awaited), or endProgramNow was called. It never
// turns back. Every wait of the host ends at once (pumpUntil, whether or not what it waited for
// came), long work is abandoned or not begun (runOffLoop), a message box or file dialog answers
// as broken off, and a caller whose wait ended so writes, sends and moves nothing for it: the end
// is nobody's answer, cancel or close.
bool programEnding();

// Tests: a fresh process's state, for the next test run in the same process.
void resetProgramEndForTests();

}  // namespace tsst
