#pragma once
// The defect-marking button board and the defect input dispatcher, before they are built.
#include <string>

#include "config/api/subsystem_api.h"
#include "platform/vb/vb.h"

namespace tsst {

class DefectingApi : public SubsystemApi {
 public:
  // frmDefectingBR.OpenComm: opens the button board's port.
  virtual bool OpenComm() { return false; }
  // A defect input (the pendant's red button sends "KE" with the display units of one inch).
  virtual void ProcessDefectInput(const std::string& message, double value) {
    note("ProcessDefectInput:" + message + ":" + vb::CStr(value));
  }
};

}  // namespace tsst
