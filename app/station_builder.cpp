#include "app/station_builder.h"

#include "keyboards/frm_keyboard.h"
#include "keyboards/frm_label_designer.h"
#include "shell/parent_form.h"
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
  return options;
}

std::unique_ptr<Station> BuildStation(StationHooks hooks) {
  return std::make_unique<Station>(ProductionOptions(std::move(hooks)));
}

}  // namespace tsst
