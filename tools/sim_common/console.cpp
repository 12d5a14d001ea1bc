/*
 * Runs the Qt event loop with a notifier on standard input, gathers the bytes read in a buffer,
 * and hands each complete line to the command callback, printing its reply. Everything happens on
 * the event loop's thread, so a command that blocks also holds up the rest of the program.
 */
#include "tools/sim_common/console.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <iostream>

#include "platform/host/termination.h"

namespace tsst::sim {

int runConsole(QCoreApplication& app,
               const std::function<bool(const std::string& line, std::string* reply)>& command) {
  onTerminationSignal([&app] { app.quit(); }, true);
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  std::string pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buf[512];
    const ssize_t r = ::read(STDIN_FILENO, buf, sizeof buf);
    if (r <= 0) {
      // Input at its end stays readable, so an enabled notifier would fire again and again.
      input.setEnabled(false);
      return;
    }
    pending.append(buf, static_cast<size_t>(r));
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
      std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line == "quit" || line == "exit") {
        app.quit();
        return;
      }
      if (line.empty()) continue;
      std::string reply;
      if (!command(line, &reply))
        std::cout << "unknown command (try help)" << std::endl;
      else if (!reply.empty())
        std::cout << reply << std::endl;
    }
  });
  const int code = app.exec();
  // The first handler refers to app, which the caller may destroy once this returns.
  onTerminationSignal({});
  return code;
}

}  // namespace tsst::sim
