// The operator station: the frame, its screens and the start-up sequence.
#include <QApplication>
#include <QSessionManager>

#include "app/station_builder.h"
#include "platform/host/termination.h"
#include "platform/ui/application.h"
#include "platform/ui/frame.h"
#include "shell/parent_form.h"

int main(int argc, char** argv) {
  tsst::ui::Application app(argc, argv);
  // The frame ends the program itself (after its unload handling), not the last window.
  app.setQuitOnLastWindowClosed(false);

  tsst::StationHooks hooks;
  hooks.endProgram = [] { QCoreApplication::exit(0); };
  std::unique_ptr<tsst::Station> station = tsst::BuildStation(std::move(hooks));

  // A close by the system (session end, termination signal) closes the frame without the
  // exit dialog, saving the settings on the way; whatever waits meanwhile (a keypad, a
  // question) ends unanswered.
  auto closeBySystem = [s = station.get()] { s->parentForm().closeFrom(tsst::ui::vbAppWindows); };
  tsst::onTerminationSignal(closeBySystem);
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                   [](QSessionManager&) { tsst::requestTermination(); });

  station->Start();
  // An end that came before the loop ran (a stop request while the frame was shown) has closed
  // the station already; the loop's exit asked then was lost, as no loop was running.
  const int code = tsst::programEnding() ? 0 : app.exec();
  tsst::onTerminationSignal({});
  return code;
}
