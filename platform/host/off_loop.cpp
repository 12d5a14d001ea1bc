#include "platform/host/off_loop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdio>
#include <cstdlib>

namespace tsst {

namespace {
// Touched on the loop's thread only.
bool running = false;
}  // namespace

bool longWorkRunning() { return running; }

namespace offloop {

bool begin() {
  if (running) return false;
  running = true;
  return true;
}

void end() { running = false; }

void wakeLoop() {
  // Posting is safe from any thread; an empty call is enough to end the loop's wait.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
}

void abandon() {
  // The termination handler closes the station (its settings saved) and asks the loop to end,
  // which would return 0: at once, should the request have ended the wait before the loop heard
  // it. Nothing below the caller may run while the work holds its data.
  answerPendingRequest();
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace offloop
}  // namespace tsst
