#include "app/station_builder.h"

#include "cutlist/frm_optimize.h"
#include "keyboards/frm_keyboard.h"
#include "keyboards/frm_label_designer.h"
#include "shell/parent_form.h"

namespace tsst {

namespace {

// The optimise screen is also the optimise interface: made once (by the wiring, before the
// screen table is built), parented to the frame, and pointed at by the station's table. A fake
// a test puts in the table afterwards takes its place there.
cutlist::frmOptimize* optimizeScreen(Station& s) {
  auto* screen = s.parentForm().findChild<cutlist::frmOptimize*>("frmOptimize");
  if (!screen)
    screen = new cutlist::frmOptimize(s.parentForm(), s.services(), s.apis(), s.notices());
  if (s.apis().optimize == &s.standIns().optimize) s.apis().optimize = screen;
  return screen;
}

}  // namespace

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
  // The optimise screen of the cut-list run.
  options.wireApis = [](Station& s) { optimizeScreen(s); };
  options.screens["frmOptimize"] = [](Station& s) -> ui::Screen* { return optimizeScreen(s); };
  return options;
}

std::unique_ptr<Station> BuildStation(StationHooks hooks) {
  return std::make_unique<Station>(ProductionOptions(std::move(hooks)));
}

}  // namespace tsst
