#pragma once
// The cut-list configuration screen, as far as the cut-list settings screens need it until the
// machine-setup screens are built: CUTLIST CONFIGURE opens the parts-list display settings,
// GROUPING CRITERIA the stock definition, and DONE closes it and has the cut-list run reload
// its layout (which it does only when a settings screen marked the settings as changed).
// MITER NOTCHES (shown only when the drive's set-up asks for it, with the miter-saw option) opens
// the double-miter notch settings; SECONDARY OPERATIONS the secondary-operation settings, which
// cannot be changed while a manual parts list is open. PRINT LABELS opens the label settings.
#include "config/api/subsystem_api.h"
#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace tsst {
class CutListRunApi;
class Settings;
class ShellApi;
}  // namespace tsst

namespace tsst::cutlist {

class frmParms : public ui::Screen {
  Q_OBJECT
 public:
  frmParms(ui::MdiFrame& frame, Slot<ShellApi>& shell, Slot<CutListRunApi>& run,
           const Settings& settings);
  void Display() override;

  void cmdCutlistConfigure_Click();
  void cmdGroupingCriteria_Click();
  void cmdDone_Click();
  void cmdDoubleMiterNotchSettings_Click();
  void cmdSecondaryOperations_Click();
  void cmdLabels_Click();

  QLabel* Label1;
  QPushButton* cmdCutlistConfigure;
  QPushButton* cmdGroupingCriteria;
  QPushButton* cmdDone;
  QPushButton* cmdDoubleMiterNotchSettings;
  QPushButton* cmdSecondaryOperations;
  QPushButton* cmdLabels;

 private:
  Slot<ShellApi>& shell_;
  Slot<CutListRunApi>& run_;
  const Settings& settings_;
};

}  // namespace tsst::cutlist
