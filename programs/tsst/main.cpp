// The operator station: the frame, its screens and the start-up sequence.
#include <QApplication>
#include <QSessionManager>

#include "app/station_builder.h"
#include "platform/host/termination.h"
#include "platform/ui/application.h"
#include "shell/parent_form.h"

int main(int argc, char** argv) {
  // A stop request is heard from the first moment, before the application is built (which takes
  // seconds on a busy machine): from its arrival the program is ending, and each step below that
  // has not begun is not begun.
  tsst::catchTerminationSignals();
  tsst::ui::Application app(argc, argv);
  // The frame ends the program itself (after its unload handling), not the last window.
  app.setQuitOnLastWindowClosed(false);

  // A close by the system (session end, termination signal) closes the frame without the
  // exit dialog, saving the settings on the way; whatever waits meanwhile (a keypad, a
  // question) ends unanswered. One that comes while the station is being built ends the program
  // before anything of it begins.
  std::unique_ptr<tsst::Station> station;
  tsst::onTerminationSignal([&station] {
    if (station)
      station->parentForm().CloseForTheSystem();
    else
      tsst::endProgramNow();
  });
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                   [](QSessionManager&) { tsst::requestTermination(); });
  if (tsst::programEnding()) return 0;

  tsst::StationHooks hooks;
  hooks.endProgram = [] { QCoreApplication::exit(0); };
  station = tsst::BuildStation(std::move(hooks));

  // An end that came before the loop ran (a stop request while the station was built or the
  // frame shown) leaves the station as it stands, started or not: the loop's exit asked then
  // was lost, as no loop was running.
  if (!tsst::programEnding()) station->Start();
  const int code = tsst::programEnding() ? 0 : app.exec();
  tsst::onTerminationSignal({});
  return code;
}
