#pragma once
// The defect-marking button board and the defect input dispatcher, before they are built.
#include "config/api/subsystem_api.h"

namespace tsst {

class DefectingApi : public SubsystemApi {
 public:
  // frmDefectingBR.OpenComm: opens the button board's port.
  virtual bool OpenComm() { return false; }
};

}  // namespace tsst
