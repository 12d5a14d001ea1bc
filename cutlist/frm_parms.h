#pragma once
// The cut-list configuration screen, as far as the cut-list settings screens need it until the
// machine-setup screens are built: CUTLIST CONFIGURE opens the parts-list display settings,
// GROUPING CRITERIA the stock definition, and DONE closes it and has the cut-list run reload
// its layout (which it does only when a settings screen marked the settings as changed).
// MITER NOTCHES (shown only when the drive's set-up asks for it, with the miter-saw option) opens
// the double-miter notch settings; SECONDARY OPERATIONS the secondary-operation settings, which
// cannot be changed while a manual parts list is open. PRINT LABELS opens the label settings.
// OPEN PLP opens the parts-list processor (through the setup's way in, which asks its password),
// or its import screen while it is unavailable; it is hidden in single cut-list mode. MACHINE
// SETUP opens the setup screen, which comes back here; the bar-code reader's calibration and
// test and (with the bin-light feature) the bin-light arrays' settings open over this screen.
// DONE checks the maximum iterations, saves the settings and hands the run screen back its
// refreshed layout, an empty move queue, no selection and the red button.
#include <string>

#include "config/api/subsystem_api.h"
#include "config/ui/form_resize.h"
#include "platform/ui/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tsst {
class BinLightsApi;
class CutListRunApi;
class Notices;
class ProcessorApi;
class Services;
class SetupApi;
class ShellApi;
}  // namespace tsst

namespace tsst::cutlist {

class frmParms : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    Slot<ShellApi>& shell;
    Slot<CutListRunApi>& run;
    Slot<SetupApi>& setup;
    Slot<ProcessorApi>& processor;
    Slot<BinLightsApi>& binLights;
  };
  frmParms(ui::MdiFrame& frame, Services& services, Calls calls, Notices& notices);
  void Display() override;

  void cmdCutlistConfigure_Click();
  void cmdGroupingCriteria_Click();
  void cmdDone_Click();
  // What DONE does, also when the parts-list processor hands a saved list to the run screen:
  // the maximum iterations checked (the screen stays when they are refused), the settings
  // saved, the screen hidden, and the run screen shown with its refreshed layout, an empty move
  // queue, no selection and the red button.
  void SaveAndShowRunScreen();
  void cmdDoubleMiterNotchSettings_Click();
  void cmdSecondaryOperations_Click();
  void cmdLabels_Click();
  // OPEN PLP: true when the processor's menu opened.
  bool cmdPLP_Click();
  void cmdSetup_Click();
  void cmdScannerSetup_Click();
  void cmdScannerTest_Click();
  void cmdTalArray_Click();
  // The miter-saw option's MITER NOTCHES button shows.
  void ShowMiterNotchButton();

  QLabel* Label1;
  QPushButton* cmdCutlistConfigure;
  QPushButton* cmdGroupingCriteria;
  QPushButton* cmdDone;
  QPushButton* cmdDoubleMiterNotchSettings;
  QPushButton* cmdSecondaryOperations;
  QPushButton* cmdLabels;
  QPushButton* cmdPLP;
  QPushButton* cmdSetup;
  QPushButton* cmdScannerSetup;
  QPushButton* cmdScannerTest;
  QPushButton* cmdTalArray;
  QLabel* lblMaxIter;
  QLineEdit* txtMaxIter;

 private:
  Services& services_;
  Calls calls_;
  Notices& notices_;
  // Places, sizes and type follow the screen's size in proportion to the designed ones.
  clsFormResize cFormResize;
};

// The maximum iterations as typed on the configuration screen: the value, or the message when
// it is refused (not a whole number of at least 1000), and whether the warning is due.
struct MaxIterCheck {
  long value = 0;
  std::string refused;
  bool warn = false;
};
MaxIterCheck CheckMaxIterations(const std::string& typed);
inline constexpr const char* kMaxIterWarning = "WOULD RECOMMEND MAXIMUM ITERATIONS BE LESS THAN 50000.";

}  // namespace tsst::cutlist
