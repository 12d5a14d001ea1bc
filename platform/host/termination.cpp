#include "platform/host/termination.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace tsst {

namespace {

// The signal handler may only write to a file descriptor; the event loop reads the other end.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
  const char c = 1;
  [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
}

std::function<void()>& terminationHandler() {
  static std::function<void()> h;
  return h;
}

bool ending = false;  // on the loop's thread only

std::function<void()>& endHandler() {
  static std::function<void()> h;
  return h;
}

void runEndHandler() {
  if (endHandler())
    endHandler()();
  else
    QCoreApplication::exit(0);
}

void runTerminationHandler() {
  if (!terminationHandler()) return;
  if (ending) {
    // A second request while the end is under way: the close ran already; only the loop's end
    // is asked for again.
    runEndHandler();
    return;
  }
  // Set first: whatever the close waits for, and whatever was waiting when it came, ends
  // unanswered, and nothing the request broke off begins anew.
  ending = true;
  terminationHandler()();
}

}  // namespace

bool programEnding() { return ending; }

void resetProgramEndForTests() { ending = false; }

void requestTermination() { runTerminationHandler(); }

void setEndProgramHandler(std::function<void()> handler) { endHandler() = std::move(handler); }

void endProgramNow() {
  ending = true;
  runEndHandler();
}

void onTerminationSignal(std::function<void()> handler, bool interruptToo) {
  terminationHandler() = std::move(handler);
  if (interruptToo) {
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    if (signalPipe[0] >= 0) sigaction(SIGINT, &sa, nullptr);
  }
  if (signalPipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
  auto* notifier =
      new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    char c;
    [[maybe_unused]] auto n = ::read(signalPipe[0], &c, 1);
    runTerminationHandler();
  });
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  if (interruptToo) sigaction(SIGINT, &sa, nullptr);
}

}  // namespace tsst
