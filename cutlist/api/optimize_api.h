#pragma once
// The optimise screen as the drive's saw-cycled report reaches it before it is built.
#include "config/api/subsystem_api.h"

namespace tsst {

class OptimizeApi : public SubsystemApi {
 public:
  // Its automatic part cut is ticked and PART CUT is available.
  virtual bool AutoPartCutArmed() { return false; }
  virtual void PartCut() { note("frmOptimize.cmdPartCut_Click"); }
};

}  // namespace tsst
