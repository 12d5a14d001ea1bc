// The operator station: the frame, its screens and the start-up sequence.
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include "platform/ui/frame.h"
#include "shell/parent_form.h"
#include "shell/station.h"

namespace {

int signalPipe[2] = {-1, -1};

void onTerminate(int) {
  const char c = 1;
  [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The frame ends the program itself (after its unload handling), not the last window.
  app.setQuitOnLastWindowClosed(false);

  // PLACEHOLDERS until their parts arrive: the drive link's supervision timers and window,
  // the preset pages file, the pendant count and the device connection. Each StationHooks
  // entry left empty does nothing (the message queue and the stop-all path default to their
  // own).
  tsst::StationHooks hooks;
  hooks.endProgram = [] { QCoreApplication::exit(0); };
  tsst::Station station(std::move(hooks));

  // A close by the system (session end, termination signal) closes the frame without the
  // exit dialog, saving the settings on the way.
  auto closeBySystem = [&station] { station.parentForm().closeFrom(tsst::ui::vbAppWindows); };
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                   [closeBySystem](QSessionManager&) { closeBySystem(); });
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [closeBySystem] {
      char c;
      [[maybe_unused]] auto n = ::read(signalPipe[0], &c, 1);
      closeBySystem();
    });
    struct sigaction sa {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
  }

  station.Start();
  return app.exec();
}
