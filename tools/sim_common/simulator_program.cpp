/*
 * Turns a simulator's spec into a running program: it reads the options, makes the peer, links it
 * to a pseudo-terminal and serves the console until the event loop is told to quit. Exit code 2
 * means wrong usage and 1 a port that could not be opened.
 */
#include "tools/sim_common/simulator_program.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QSocketNotifier>
#include <cstdlib>
#include <iostream>

#include "platform/host/termination.h"

namespace tsst::sim {

namespace {

std::string usageOf(const SimulatorSpec& spec) {
  std::vector<std::string> words{"[--port N]"};
  for (const ProgramOption& o : spec.options)
    words.push_back("[" + o.name + (o.value.empty() ? "" : " " + o.value) + "]");
  words.push_back("[--help]");
  const std::string lead = "usage: " + spec.name;
  std::string text = lead, line = lead;
  for (const std::string& w : words) {
    // Wraps before a word that would take the line past 90 characters and indents the next line to
    // the width of the lead. With "usage: echo_sim" (15) and "[--port N]" (10) the line is 26
    // long, so no wrap is needed there.
    if (line.size() + 1 + w.size() > 90) {
      text += "\n" + std::string(lead.size(), ' ');
      line = std::string(lead.size(), ' ');
    }
    text += " " + w;
    line += " " + w;
  }
  return text + "\n";
}

// A log line as the operator reads it: its time first, control characters as <n>.
void printLog(const std::string& line) {
  std::string shown;
  // The unsigned type keeps bytes from 128 up out of the "< 32" test, where a signed char would be
  // negative. CR is shown as <13>.
  for (unsigned char c : line)
    shown += (c < 32 || c == 127) ? "<" + std::to_string(c) + ">" : std::string(1, char(c));
  std::cout << QDateTime::currentDateTime().toString("hh:mm:ss.zzz").toStdString() << " " << shown
            << std::endl;
}

// Commands read line by line from standard input until "quit" or "exit"; at the input's end
// the program keeps running. Runs the event loop.
int runConsole(QCoreApplication& app, SimulatedPeer& peer) {
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  std::string pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buf[512];
    const ssize_t r = ::read(STDIN_FILENO, buf, sizeof buf);
    if (r <= 0) {
      input.setEnabled(false);
      return;
    }
    pending.append(buf, static_cast<size_t>(r));
    // One read may bring several lines or part of one; what follows the last LF waits in pending
    // for the next read.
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
      if (!peer.command(line, &reply))
        std::cout << "unknown command (try help)" << std::endl;
      else if (!reply.empty())
        std::cout << reply << std::endl;
    }
  });
  return app.exec();
}

}  // namespace

int runSimulatorProgram(int argc, char** argv, const SimulatorSpec& spec) {
  QCoreApplication app(argc, argv);
  const std::string usage = usageOf(spec);
  auto misused = [&] {
    std::cerr << usage;
    return 2;
  };
  int port = spec.defaultPort;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") {
      std::cout << usage;
      return 0;
    }
    // Stays null for "--port" unless the spec defines that name itself, so below a null option
    // means the port number.
    const ProgramOption* option = nullptr;
    for (const ProgramOption& o : spec.options)
      if (o.name == a) option = &o;
    if (a != "--port" && !option) return misused();
    std::string value;
    // An option without a value name is a plain flag: nothing is taken from the arguments, and
    // take() gets an empty string.
    if (!option || !option->value.empty()) {
      if (i + 1 >= argc) return misused();
      value = argv[++i];
    }
    // Text that is no number gives 0, which the range check after the loop refuses.
    if (!option) port = std::atoi(value.c_str());
    else if (!option->take(value)) return misused();
  }
  if (port < 1 || port > 255) return misused();
  // Called only after the loop, because makePeer may read variables that the options' take()
  // functions have set.
  const std::unique_ptr<SimulatedPeer> peer = spec.makePeer();
  if (!peer) return misused();
  peer->setLog(printLog);

  // Taken before the port is linked, so that a signal at any moment still removes the link.
  onTerminationSignal([&app] { app.quit(); }, true);
  // Declared after the peer, so it is destroyed first and can still clear the peer's callbacks.
  PtyLink link(*peer, spec.initialBaud);
  std::string error;
  if (!link.open(port, &error)) {
    // The handler refers to app, which ends with this function, so it is withdrawn on this path as
    // well as after the console.
    onTerminationSignal({});
    std::cerr << spec.name << ": " << error << std::endl;
    return 1;
  }
  const std::string about = spec.describe ? spec.describe() : std::string();
  std::cout << spec.name << ": COM" << port << " -> " << link.devicePath()
            << (about.empty() ? "" : " " + about) << std::endl;
  const int code = runConsole(app, *peer);
  onTerminationSignal({});
  return code;
}

}  // namespace tsst::sim
