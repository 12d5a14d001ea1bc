#include "app/station_builder.h"

#include "cutlist/frm_parms.h"
#include "cutlist/frm_parts_configuration.h"
#include "cutlist/frm_stock_def_error.h"
#include "cutlist/frm_stock_definition.h"
#include "keyboards/frm_keyboard.h"
#include "keyboards/frm_label_designer.h"
#include "shell/parent_form.h"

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
  return options;
}

std::unique_ptr<Station> BuildStation(StationHooks hooks) {
  return std::make_unique<Station>(ProductionOptions(std::move(hooks)));
}

}  // namespace tsst
