#pragma once
// The setup and service screens as the drive's reports reach them before they are built.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class SetupApi : public SubsystemApi {
 public:
  // The pendant test screen frmJoystickTest: the analog input and the two inputs the drive
  // reported.
  virtual void ShowAnalog(double value) { note("frmJoystickTest.Analog:" + std::to_string(value)); }
  virtual void ShowInputs(double a, double b) {
    note("frmJoystickTest.Inputs:" + std::to_string(a) + "," + std::to_string(b));
  }
  // Whether the setup screen is opened from the cut-list settings (its return leads there).
  virtual void SetOpenedFromCutQueue(bool fromCutQueue) {
    note(std::string("frmSetup.blnFromCQ = ") + (fromCutQueue ? "True" : "False"));
  }
  // Enables "Trigger Loader" on the controls test screen and on the set-up screen, each when
  // it shows.
  virtual void EnableLoaderButtons() { note("EnableLoaderButtons"); }
  // frmMDEncoder.Display: the MDrive set-up screen (units, encoder, I/O option); it marks that
  // set-up is needed and forgets a home request.
  virtual void DisplayMDEncoder() { note("frmMDEncoder.Display"); }
  // The MDrive set-up was saved since the last homing (the home screen then sends command 52
  // with "2" before homing), and its clearing.
  virtual bool MDriveSetupSaved() { return false; }
  virtual void ClearMDriveSetupSaved() { note("MDriveSetupSaved = False"); }
  // Makes the "MITER NOTCHES" button cmdDoubleMiterNotchSettings of frmParms visible.
  virtual void ShowDoubleMiterNotchSettings() {
    note("frmParms.cmdDoubleMiterNotchSettings.Visible");
  }
  // A lamp of the pendant test screen (3, 4 or 5: saw button 2, saw button 1, red button):
  // green while its button is held, dark grey otherwise.
  virtual void SetPendantTestLamp(int shape, bool lit) {
    note("frmJoystickTest.Shape" + std::to_string(shape) + (lit ? ":green" : ":grey"));
  }
  // The set-up screen's home direction follows the stored setting ("Home Right" when the
  // direction is inverted, "Home Left" otherwise).
  virtual void ShowHomeDirection(bool invert) {
    note(std::string("frmSetup.HomeDirection:") + (invert ? "Right" : "Left"));
  }
  // frmMLEncoder.Display: the MicroLynx set-up screen.
  virtual void DisplayMLEncoder() { note("frmMLEncoder.Display"); }
};

}  // namespace tsst
