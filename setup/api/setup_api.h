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
  // Makes the "MITER NOTCHES" button cmdDoubleMiterNotchSettings of frmParms visible.
  virtual void ShowDoubleMiterNotchSettings() {
    note("frmParms.cmdDoubleMiterNotchSettings.Visible");
  }
};

}  // namespace tsst
