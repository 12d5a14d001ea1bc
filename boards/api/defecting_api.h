#pragma once
// The defect-marking button board and the defect input dispatcher.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class DefectingApi : public SubsystemApi {
 public:
  // frmDefectingBR.OpenComm: opens the button board's port.
  virtual bool OpenComm() = 0;
  // A defect input (the pendant's red button sends "KE" with the display units of one inch).
  virtual void ProcessDefectInput(const std::string& message, double value) = 0;
};

// Until the board is built: no board answers and a defect input goes nowhere.
class DefectingStandIn : public DefectingApi {
 public:
  bool OpenComm() override { return false; }
  void ProcessDefectInput(const std::string&, double) override {}
};

}  // namespace tsst
