#pragma once
// The bin-light arrays (frmTalArray) as start-up and the home screen reach them.
#include "config/api/subsystem_api.h"

namespace tsst {

class BinLightsApi : public SubsystemApi {
 public:
  // Opens bin-light array 1 or 2; True when its port is open.
  virtual bool TalArrayInitialize(int array) = 0;
  // The bin-light array options screen.
  virtual void TalArrayDisplay() = 0;
};

// Without the bin-light link: no array opens.
class BinLightsStandIn : public BinLightsApi {
 public:
  bool TalArrayInitialize(int) override { return false; }
  void TalArrayDisplay() override {}
};

}  // namespace tsst
