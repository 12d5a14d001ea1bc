#include "cutlist/frm_parms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "config/config_store.h"
#include "config/messages.h"
#include "config/screen_names.h"
#include "config/services.h"
#include "config/settings.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "devices/api/bin_lights_api.h"
#include "parts_processor/api/processor_api.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"
#include "setup/api/setup_api.h"
#include "shell/api/shell_api.h"

namespace tsst::cutlist {

namespace {
constexpr uint32_t kDarkRed = 0x0000C0;
constexpr const char* kPlpAvailableCaption = "OPEN PLP\nCREATE/MANAGE CUTLISTS";
constexpr const char* kPlpImportCaption = "IMPORT PLP FILES";
}  // namespace

MaxIterCheck CheckMaxIterations(const std::string& typed) {
  MaxIterCheck c;
  const std::string refused = "MAXIMUM ITERATIONS MUST BE A WHOLE NUMBER OF AT LEAST 1000.";
  if (!vb::IsNumeric(typed)) {
    c.refused = refused;
    return c;
  }
  const double v = vb::CDbl(typed);
  if (!std::isfinite(v) || v != std::floor(v) || v < 1000 || v > 2147483647.0) {
    c.refused = refused;
    return c;
  }
  c.value = static_cast<long>(v);
  c.warn = c.value >= 50000;
  return c;
}

frmParms::frmParms(ui::MdiFrame& frame, Services& services, Calls calls, Notices& notices)
    : ui::Screen(frame, screen::frmParms, {1, 1, 11910, 7770}),
      services_(services),
      calls_(calls),
      notices_(notices) {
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
  // The left column: the processor, the machine setup, the bar-code reader, the bin lights.
  cmdPLP = ui::addButton(this, "cmdPLP", kPlpImportCaption, {120, 960, 3600, 840});
  cmdSetup = ui::addButton(this, "cmdSetup", "MACHINE SETUP", {120, 1920, 3600, 840});
  cmdScannerSetup = ui::addButton(this, "cmdScannerSetup", "BARCODE READER SETUP", {120, 2880, 3600, 840});
  cmdScannerTest = ui::addButton(this, "cmdScannerTest", "BARCODE READER TEST", {120, 3840, 3600, 840});
  cmdTalArray = ui::addButton(this, "cmdTalArray", "TALARRAY SETTINGS", {120, 4800, 3600, 840});
  for (QPushButton* b : {cmdCutlistConfigure, cmdGroupingCriteria, cmdSecondaryOperations, cmdLabels,
                         cmdDoubleMiterNotchSettings, cmdDone, cmdPLP, cmdSetup, cmdScannerSetup,
                         cmdScannerTest, cmdTalArray}) {
    ui::setBackColor(b, ui::vbYellow);
    ui::setForeColor(b, ui::vbBlack);
    ui::setFont(b, "Arial", 12, true);
  }
  // The right column: the optimiser's search limit.
  lblMaxIter = ui::addLabel(this, "lblMaxIter", "MAXIMUM ITERATIONS", {8190, 960, 3600, 375});
  ui::setForeColor(lblMaxIter, ui::vbWhite);
  ui::setFont(lblMaxIter, "Arial", 12, true);
  txtMaxIter = ui::addTextBox(this, "txtMaxIter", {}, {8190, 1440, 3600, 495});
  ui::setFont(txtMaxIter, "Arial", 12, true);
  ui::setBackColor(txtMaxIter, ui::vbWhite);
  ui::setForeColor(txtMaxIter, ui::vbBlack);
  ui::selectAllOnFocus(txtMaxIter);

  connect(cmdCutlistConfigure, &QPushButton::clicked, this, [this] { cmdCutlistConfigure_Click(); });
  connect(cmdGroupingCriteria, &QPushButton::clicked, this, [this] { cmdGroupingCriteria_Click(); });
  connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
  connect(cmdDoubleMiterNotchSettings, &QPushButton::clicked, this,
          [this] { cmdDoubleMiterNotchSettings_Click(); });
  connect(cmdSecondaryOperations, &QPushButton::clicked, this,
          [this] { cmdSecondaryOperations_Click(); });
  connect(cmdLabels, &QPushButton::clicked, this, [this] { cmdLabels_Click(); });
  connect(cmdPLP, &QPushButton::clicked, this, [this] { cmdPLP_Click(); });
  connect(cmdSetup, &QPushButton::clicked, this, [this] { cmdSetup_Click(); });
  connect(cmdScannerSetup, &QPushButton::clicked, this, [this] { cmdScannerSetup_Click(); });
  connect(cmdScannerTest, &QPushButton::clicked, this, [this] { cmdScannerTest_Click(); });
  connect(cmdTalArray, &QPushButton::clicked, this, [this] { cmdTalArray_Click(); });
  cFormResize.setFormx(this);
}

void frmParms::Display() {
  const Settings& settings = services_.settings;
  Show();
  ZOrder();
  // The frame's size: the resizer spreads the designed columns over it, across and down.
  placeInFrame(frame().Width(), frame().Height());
  // The secondary operations are read with the open manual list: not changed under it.
  cmdSecondaryOperations->setEnabled(!settings.ManualPartsListOpen());
  ui::setCaption(cmdPLP, calls_.processor->PLPAvailable() ? kPlpAvailableCaption : kPlpImportCaption);
  ui::fitCaption(cmdPLP);
  cmdPLP->setVisible(!settings.SingleCutlistMode());
  cmdTalArray->setVisible(settings.TalArrayFeature());
  txtMaxIter->setText(QString::number(settings.MaxIter()));
}

void frmParms::ShowMiterNotchButton() { cmdDoubleMiterNotchSettings->show(); }

void frmParms::cmdCutlistConfigure_Click() { calls_.shell->DisplayScreen(screen::frmPartsConfiguration); }

void frmParms::cmdGroupingCriteria_Click() { calls_.shell->DisplayScreen(screen::frmStockDefinition); }

void frmParms::cmdDoubleMiterNotchSettings_Click() {
  calls_.shell->DisplayScreen(screen::frmDoubleMiterNotchSettings);
}

void frmParms::cmdSecondaryOperations_Click() {
  calls_.shell->DisplayScreen(screen::frmSecondaryOperation);
}

void frmParms::cmdLabels_Click() { calls_.shell->DisplayScreen(screen::frmCQLabels); }

bool frmParms::cmdPLP_Click() { return calls_.setup->cmdPLP_Click(); }

void frmParms::cmdSetup_Click() {
  calls_.setup->SetOpenedFromCutQueue(true);
  Hide();
  calls_.shell->DisplayScreen(screen::frmSetup);
}

void frmParms::cmdScannerSetup_Click() { calls_.shell->DisplayScreen(screen::frmScannerSetup); }

void frmParms::cmdScannerTest_Click() { calls_.shell->DisplayScreen(screen::frmScannerTest); }

void frmParms::cmdTalArray_Click() { calls_.binLights->TalArrayDisplay(); }

void frmParms::cmdDone_Click() { SaveAndShowRunScreen(); }

void frmParms::SaveAndShowRunScreen() {
  const MaxIterCheck check = CheckMaxIterations(txtMaxIter->text().toStdString());
  if (!check.refused.empty()) {
    notices_.QueueMessage(check.refused);
    return;
  }
  services_.settings.setMaxIter(static_cast<int32_t>(check.value));
  SaveConfig(services_);
  Hide();
  CutListRunApi& run = *calls_.run;
  run.ResetMoveArray();
  run.ReloadUpdatedLayout();
  run.ClearSelectedRow();
  if (check.warn) notices_.QueueMessage(kMaxIterWarning);
  run.SetOwnsRedButton(true);
  run.ShowRunScreen();
}

}  // namespace tsst::cutlist
