#include "cutlist/frm_parms.h"

#include <QLabel>
#include <QPushButton>

#include "config/screen_names.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "shell/api/shell_api.h"

namespace tsst::cutlist {

namespace {
constexpr uint32_t kDarkRed = 0x0000C0;
}

frmParms::frmParms(ui::MdiFrame& frame, Slot<ShellApi>& shell, Slot<CutListRunApi>& run)
    : ui::Screen(frame, screen::frmParms, {1, 1, 11910, 7770}), shell_(shell), run_(run) {
  setCaptionText("Cutlist Configuration");
  ui::setBackColor(this, ui::vbBlack);
  Label1 = ui::addLabel(this, "Label1", "CUTLIST CONFIGURATION", {60, 60, 11835, 375},
                        ui::Align::Centre);
  ui::setFont(Label1, "Arial", 14.25);
  ui::setForeColor(Label1, ui::vbYellow);
  ui::setBackColor(Label1, kDarkRed);
  cmdCutlistConfigure =
      ui::addButton(this, "cmdCutlistConfigure", "CUTLIST CONFIGURE", {4005, 1200, 3900, 900});
  cmdGroupingCriteria =
      ui::addButton(this, "cmdGroupingCriteria", "GROUPING CRITERIA", {4005, 2400, 3900, 900});
  cmdDone = ui::addButton(this, "cmdDone", "DONE", {4005, 3600, 3900, 900});
  for (QPushButton* b : {cmdCutlistConfigure, cmdGroupingCriteria, cmdDone}) {
    ui::setBackColor(b, ui::vbYellow);
    ui::setForeColor(b, ui::vbBlack);
    ui::setFont(b, "Arial", 12, true);
  }
  // The notch settings' button of the full screen, which other parts of the station look for.
  ui::addButton(this, "cmdDoubleMiterNotchSettings", {}, {})->hide();

  connect(cmdCutlistConfigure, &QPushButton::clicked, this, [this] { cmdCutlistConfigure_Click(); });
  connect(cmdGroupingCriteria, &QPushButton::clicked, this, [this] { cmdGroupingCriteria_Click(); });
  connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
}

void frmParms::Display() {
  Show();
  ZOrder();
  placeInFrame(frame().Width(), frame().Height());
  centreOn(Width(), {Label1, cmdCutlistConfigure, cmdGroupingCriteria, cmdDone});
}

void frmParms::cmdCutlistConfigure_Click() { shell_->DisplayScreen(screen::frmPartsConfiguration); }

void frmParms::cmdGroupingCriteria_Click() { shell_->DisplayScreen(screen::frmStockDefinition); }

void frmParms::cmdDone_Click() {
  Hide();
  run_->ReloadUpdatedLayout();
}

}  // namespace tsst::cutlist
