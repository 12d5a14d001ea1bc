#include "platform/host/termination.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>

namespace tsst {

namespace {

// The signal handler may only write to a file descriptor and set a lock-free flag; the event
// loop reads the other end.
int signalPipe[2] = {-1, -1};

// Set by the signal handler itself, as the request arrives: the program is ending from that
// moment, though its handler runs only once the loop turns, which on a busy machine may be
// seconds later (the station still being built, a start-up step under way). No step begins
// after the request, and no file is written for one.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void onSignal(int) {
  requested.store(true, std::memory_order_relaxed);
  const int saved = errno;
  const char c = 1;
  [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
  errno = saved;
}

std::function<void()>& terminationHandler() {
  static std::function<void()> h;
  return h;
}

bool ending = false;   // on the loop's thread only
bool answered = false;  // the request's handler ran (on the loop's thread)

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
  if (answered || ending) {
    // A second request while the end is under way: the close ran already; only the loop's end
    // is asked for again.
    runEndHandler();
    return;
  }
  // Set first: whatever the close waits for, and whatever was waiting when it came, ends
  // unanswered, and nothing the request broke off begins anew.
  answered = true;
  ending = true;
  terminationHandler()();
}

void catchSignal(int signal) {
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(signal, &sa, nullptr);
  // Heard even when the program was started with it blocked (a mask is inherited across exec).
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

bool programEnding() { return ending || requested.load(std::memory_order_relaxed); }

void resetProgramEndForTests() {
  ending = false;
  answered = false;
  requested.store(false);
}

void requestTermination() { runTerminationHandler(); }

void setEndProgramHandler(std::function<void()> handler) { endHandler() = std::move(handler); }

void endProgramNow() {
  ending = true;
  runEndHandler();
}

void catchTerminationSignals() {
  if (signalPipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
  // A handler never waits: should the loop not read for a long time, a further byte is dropped
  // (the request is heard already).
  ::fcntl(signalPipe[1], F_SETFL, ::fcntl(signalPipe[1], F_GETFL) | O_NONBLOCK);
  catchSignal(SIGTERM);
  catchSignal(SIGHUP);
}

void answerPendingRequest() {
  if (!requested.load(std::memory_order_relaxed) || answered || ending) return;
  // Its byte is taken here, so that the loop does not hear it as a second request.
  char c;
  [[maybe_unused]] auto n = ::recv(signalPipe[0], &c, 1, MSG_DONTWAIT);
  runTerminationHandler();
}

void onTerminationSignal(std::function<void()> handler, bool interruptToo) {
  terminationHandler() = std::move(handler);
  catchTerminationSignals();
  if (signalPipe[0] < 0) return;
  if (interruptToo) catchSignal(SIGINT);
  // The loop hears the requests once there is an application; one that came before (written
  // to the pipe already) is heard as the loop first turns.
  static QPointer<QSocketNotifier> notifier;
  if (notifier || !QCoreApplication::instance()) return;
  notifier =
      new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    char c;
    [[maybe_unused]] auto n = ::read(signalPipe[0], &c, 1);
    runTerminationHandler();
  });
}

}  // namespace tsst
