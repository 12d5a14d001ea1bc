#pragma once
// The work-order and batch screens as the rest of the station reaches them before they are
// built.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class WorkOrdersApi : public SubsystemApi {
 public:
  // frmWorkOrder.cmdCancel_Click: the buttons back to idle; sends nothing.
  virtual void Cancel() { note("frmWorkOrder.cmdCancel_Click"); }
  // The work order runs automatically (its Auto box).
  virtual bool AutoRun() { return false; }
  // The "machine safe" notice after a saw cycle.
  virtual void ShowSawCycledNotice(bool shown) {
    note(std::string("frmWorkOrder.lblSawCycled.Visible = ") + (shown ? "True" : "False"));
  }
  virtual void AutoGo() { note("frmWorkOrder.AutoGo"); }
  virtual void AutoMove() { note("frmWorkOrder.AutoMove"); }
  // Sends the last work-order move again (the stall screen's RESEND).
  virtual void ReSend() { note("frmWorkOrder.ReSend"); }
  // The drive is ready for the next move ("L1").
  virtual void EnableGo() { note("frmWorkOrder.cmdGo.Enabled = True"); }
  // The batch screen's start and end trim captions.
  virtual std::string BatchTrimCut() { return ".500"; }
  virtual std::string BatchEndTrimCut() { return "0"; }
};

}  // namespace tsst
