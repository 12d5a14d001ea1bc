#include "cutlist/frm_parms.h"

#include <QLabel>
#include <QPushButton>

#include "config/screen_names.h"
#include "config/settings.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "shell/api/shell_api.h"

namespace tsst::cutlist {

namespace {
constexpr uint32_t kDarkRed = 0x0000C0;
}

frmParms::frmParms(ui::MdiFrame& frame, Slot<ShellApi>& shell, Slot<CutListRunApi>& run,
                   const Settings& settings)
    : ui::Screen(frame, screen::frmParms, {1, 1, 11910, 7770}),
      shell_(shell),
      run_(run),
      settings_(settings) {
  setCaptionText("Cutlist Configuration");
  ui::setBackColor(this, ui::vbBlack);
  Label1 = ui::addLabel(this, "Label1", "CUTLIST CONFIGURATION", {60, 60, 11835, 375},
                        ui::Align::Centre);
  ui::setFont(Label1, "Arial", 14.25);
  ui::setForeColor(Label1, ui::vbYellow);
  ui::setBackColor(Label1, kDarkRed);
  cmdCutlistConfigure =
      ui::addButton(this, "cmdCutlistConfigure", "CUTLIST CONFIGURE", {4005, 960, 3900, 840});
  cmdGroupingCriteria =
      ui::addButton(this, "cmdGroupingCriteria", "GROUPING CRITERIA", {4005, 1920, 3900, 840});
  cmdDone = ui::addButton(this, "cmdDone", "DONE", {4005, 6720, 3900, 840});
  cmdSecondaryOperations =
      ui::addButton(this, "cmdSecondaryOperations", "SECONDARY OPERATIONS", {4005, 2880, 3900, 840});
  cmdLabels = ui::addButton(this, "cmdLabels", "PRINT LABELS", {4005, 3840, 3900, 840});
  // Shown only when the drive's set-up asks for it (the miter-saw option).
  cmdDoubleMiterNotchSettings =
      ui::addButton(this, "cmdDoubleMiterNotchSettings", "MITER NOTCHES", {4005, 4800, 3900, 840});
  cmdDoubleMiterNotchSettings->hide();
  for (QPushButton* b : {cmdCutlistConfigure, cmdGroupingCriteria, cmdSecondaryOperations, cmdLabels,
                         cmdDoubleMiterNotchSettings, cmdDone}) {
    ui::setBackColor(b, ui::vbYellow);
    ui::setForeColor(b, ui::vbBlack);
    ui::setFont(b, "Arial", 12, true);
  }

  connect(cmdCutlistConfigure, &QPushButton::clicked, this, [this] { cmdCutlistConfigure_Click(); });
  connect(cmdGroupingCriteria, &QPushButton::clicked, this, [this] { cmdGroupingCriteria_Click(); });
  connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
  connect(cmdDoubleMiterNotchSettings, &QPushButton::clicked, this,
          [this] { cmdDoubleMiterNotchSettings_Click(); });
  connect(cmdSecondaryOperations, &QPushButton::clicked, this,
          [this] { cmdSecondaryOperations_Click(); });
  connect(cmdLabels, &QPushButton::clicked, this, [this] { cmdLabels_Click(); });
}

void frmParms::Display() {
  Show();
  ZOrder();
  placeInFrame(frame().Width(), frame().Height());
  centreOn(Width(), {Label1, cmdCutlistConfigure, cmdGroupingCriteria, cmdSecondaryOperations, cmdLabels,
                     cmdDoubleMiterNotchSettings, cmdDone});
  // The secondary operations are read with the open manual list: not changed under it.
  cmdSecondaryOperations->setEnabled(!settings_.ManualPartsListOpen());
}

void frmParms::cmdCutlistConfigure_Click() { shell_->DisplayScreen(screen::frmPartsConfiguration); }

void frmParms::cmdGroupingCriteria_Click() { shell_->DisplayScreen(screen::frmStockDefinition); }

void frmParms::cmdDoubleMiterNotchSettings_Click() {
  shell_->DisplayScreen(screen::frmDoubleMiterNotchSettings);
}

void frmParms::cmdSecondaryOperations_Click() {
  shell_->DisplayScreen(screen::frmSecondaryOperation);
}

void frmParms::cmdLabels_Click() { shell_->DisplayScreen(screen::frmCQLabels); }

void frmParms::cmdDone_Click() {
  Hide();
  run_->ReloadUpdatedLayout();
}

}  // namespace tsst::cutlist
