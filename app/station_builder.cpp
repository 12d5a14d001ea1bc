#include "app/station_builder.h"

#include <QLabel>
#include <memory>

#include "cutlist/frm_optimize.h"
#include "cutlist/frm_parms.h"
#include "cutlist/frm_parts_configuration.h"
#include "cutlist/frm_stock_def_error.h"
#include "cutlist/frm_stock_definition.h"
#include "keyboards/frm_keyboard.h"
#include "keyboards/frm_label_designer.h"
#include "shell/frm_wait.h"
#include "shell/parent_form.h"
#include "shell/shell_screens.h"
#include "vadadevoru/alarm_screens.h"
#include "vadadevoru/drive_reports.h"
#include "vadadevoru/frm_plc.h"

namespace tsst {

StationOptions ProductionOptions(StationHooks hooks) {
  StationOptions options;
  options.hooks = std::move(hooks);
  // Touch keyboards: the bar program's file name and a pusher cut's label texts.
  options.screens["frmKeyboard"] = [](Station& s) -> ui::Screen* {
    return new keyboards::frmKeyboard(s.parentForm(), *s.apis().autoPusher);
  };
  options.screens["frmLabelDesigner"] = [](Station& s) -> ui::Screen* {
    return new keyboards::frmLabelDesigner(s.parentForm(), *s.apis().autoPusher);
  };
  // The PLC's window, which carries the PLC link's port.
  options.screens["frmPLC"] = [](Station& s) -> ui::Screen* {
    return new frmPLC(s.parentForm(), s.plc());
  };
  // The cut-list settings screens, their message window, and the configuration screen that
  // opens them.
  auto messages = [](Station& s) {
    return [&s]() -> cutlist::frmStockDefError& {
      return *static_cast<cutlist::frmStockDefError*>(s.screens().find("frmStockDefError"));
    };
  };
  options.screens["frmStockDefError"] = [](Station& s) -> ui::Screen* {
    return new cutlist::frmStockDefError(s.parentForm());
  };
  options.screens["frmStockDefinition"] = [messages](Station& s) -> ui::Screen* {
    return new cutlist::frmStockDefinition(s.parentForm(), s.services(), *s.apis().cutListRun,
                                           messages(s));
  };
  options.screens["frmPartsConfiguration"] = [messages](Station& s) -> ui::Screen* {
    return new cutlist::frmPartsConfiguration(s.parentForm(), s.services(),
                                              *s.apis().cutListRun, messages(s));
  };
  options.screens["frmParms"] = [](Station& s) -> ui::Screen* {
    return new cutlist::frmParms(s.parentForm(), *s.apis().shell, *s.apis().cutListRun);
  };
  // The optimise screen is also the optimise interface: made by the wiring (before the screen
  // table is built) and handed to the table under its name. A fake a test wires afterwards
  // takes its place in the interface table.
  auto optimize = std::make_shared<cutlist::frmOptimize*>(nullptr);
  options.screens["frmOptimize"] = [optimize](Station&) -> ui::Screen* { return *optimize; };
  // The drive's start-up, set-up and fault reports, and its alarm screens.
  options.screens["frmError"] = [](Station& s) -> ui::Screen* {
    return new frmError(s.parentForm(), s.services(), s.drive());
  };
  options.screens["frmStall"] = [](Station& s) -> ui::Screen* {
    return new frmStall(s.parentForm(), s.services(), s.apis());
  };
  options.screens["frmTemp"] = [](Station& s) -> ui::Screen* { return new frmTemp(s.parentForm()); };
  options.screens["frmMDDead"] = [](Station& s) -> ui::Screen* {
    return new frmMDDead(s.parentForm());
  };
  options.screens["frmEStop"] = [](Station& s) -> ui::Screen* {
    return new frmEStop(s.parentForm(), s.services(), s.apis(), s.notices());
  };
  options.screens["frmUnload"] = [](Station& s) -> ui::Screen* {
    return new frmUnload(s.parentForm(), s.services(), s.apis());
  };
  options.screens["frmUpdater"] = [](Station& s) -> ui::Screen* {
    return new frmUpdater(s.parentForm());
  };
  options.screens["frmIndexMsg"] = [](Station& s) -> ui::Screen* {
    return new frmIndexMsg(s.parentForm());
  };
  options.wireApis = [optimize](Station& s) {
    *optimize = new cutlist::frmOptimize(s.parentForm(), s.services(), s.apis(), s.notices());
    s.apis().optimize = *optimize;
    auto* reports = new DriveReports(s.services(), s.apis(), s.drive(), s.notices(), s.parentForm());
    reports->setWaitStatus = [&s](const std::string& text) {
      ui::setCaption(s.wait().lblStatus, QString::fromStdString(text));
    };
    reports->hideHome = [&s] { s.home().Hide(); };
    s.apis().driveReports = reports;
  };
  return options;
}

std::unique_ptr<Station> BuildStation(StationHooks hooks) {
  return std::make_unique<Station>(ProductionOptions(std::move(hooks)));
}

}  // namespace tsst
