#pragma once
// The setup and service screens as the rest of the station reaches them.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class SetupApi : public SubsystemApi {
 public:
  // The pendant test screen frmJoystickTest: the analog input and the two inputs the drive
  // reported.
  virtual void ShowAnalog(double value) = 0;
  virtual void ShowInputs(double a, double b) = 0;
  // The pendant test screen is open: the pendant's buttons only light its lamps.
  virtual bool PendantTestMode() = 0;
  // A lamp of the pendant test screen (3, 4 or 5: saw button 2, saw button 1, red button):
  // green while its button is held, dark grey otherwise.
  virtual void SetPendantTestLamp(int shape, bool lit) = 0;
  // Whether the setup screen is opened from the cut-list settings (its return leads there).
  virtual void SetOpenedFromCutQueue(bool fromCutQueue) = 0;
  // Enables "Trigger Loader" on the controls test screen and on the set-up screen, each when
  // it shows.
  virtual void EnableLoaderButtons() = 0;
  // frmMDEncoder.Display: the MDrive set-up screen (units, encoder, I/O option).
  virtual void DisplayMDEncoder() = 0;
  // frmMLEncoder.Display: the MicroLynx set-up screen.
  virtual void DisplayMLEncoder() = 0;
  // The MDrive set-up was saved since the last homing (the home screen then sends command 52
  // with "2" before homing), and its clearing.
  virtual bool MDriveSetupSaved() = 0;
  virtual void ClearMDriveSetupSaved() = 0;
  // Makes the "MITER NOTCHES" button cmdDoubleMiterNotchSettings of frmParms visible.
  virtual void ShowDoubleMiterNotchSettings() = 0;
  // The set-up screen's home direction follows the stored setting ("Home Right" when the
  // direction is inverted, "Home Left" otherwise).
  virtual void ShowHomeDirection(bool invert) = 0;
  // The set-up screen's break-in routine: it runs the stop from limit to limit, one leg a
  // completed move, until the wait screen's CANCEL ends it.
  virtual bool BreakInRunning() = 0;
  virtual void BreakInNextLeg() = 0;
  virtual void CancelBreakIn() = 0;
  // frmParms' OPEN PLP: the processor's menu (or its import screen while it is unavailable);
  // true when the menu opened.
  virtual bool cmdPLP_Click() = 0;
};

// Until the setup screens are built: nothing shows and no routine runs.
class SetupStandIn : public SetupApi {
 public:
  void ShowAnalog(double) override {}
  void ShowInputs(double, double) override {}
  bool PendantTestMode() override { return false; }
  void SetPendantTestLamp(int, bool) override {}
  void SetOpenedFromCutQueue(bool) override {}
  void EnableLoaderButtons() override {}
  void DisplayMDEncoder() override {}
  void DisplayMLEncoder() override {}
  bool MDriveSetupSaved() override { return false; }
  void ClearMDriveSetupSaved() override {}
  void ShowDoubleMiterNotchSettings() override {}
  void ShowHomeDirection(bool) override {}
  bool BreakInRunning() override { return false; }
  void BreakInNextLeg() override {}
  void CancelBreakIn() override {}
  bool cmdPLP_Click() override { return false; }
};

}  // namespace tsst
