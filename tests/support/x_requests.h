#pragma once
// What the program itself asks of the X server, counted inside it: every configure (a place, a
// size, a place in the stack) and every event it sends (a request to the window manager), on the
// connection the program's windows are on. A test executable counts them only when it is linked
// with TSST_COUNTS_X_REQUESTS (tests/CMakeLists.txt), which puts these counters in front of the
// X library's own functions; elsewhere nothing is counted (Counting() says so).

namespace tsst::test::xrequests {

struct Counts {
  long configures = 0;
  long sent = 0;
  long maps = 0;  // maps and unmaps
  long total() const { return configures + sent + maps; }
};

// Whether this executable counts them.
bool Counting();
// The program's own requests since it started.
Counts Now();
// Those since a moment (Now() then).
Counts Since(const Counts& then);

}  // namespace tsst::test::xrequests
