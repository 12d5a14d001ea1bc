#pragma once
// The operator console of a simulator program: commands read line by line from standard input
// ("quit" or "exit" ends the program; at the input's end the simulator keeps running, as when
// it is started in the background), SIGINT, SIGTERM and SIGHUP end it. Runs the event loop.
#include <functional>
#include <string>

class QCoreApplication;

namespace tsst::sim {

// command: false for an unknown command; *reply gets a short answer to print.
int runConsole(QCoreApplication& app,
               const std::function<bool(const std::string& line, std::string* reply)>& command);

}  // namespace tsst::sim
