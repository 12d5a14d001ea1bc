#pragma once
// The work-order and batch screens as the rest of the station reaches them.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class WorkOrdersApi : public SubsystemApi {
 public:
  // frmWorkOrder.cmdCancel_Click: the buttons back to idle; sends nothing.
  virtual void Cancel() = 0;
  // The work order runs automatically (its Auto box).
  virtual bool AutoRun() = 0;
  // A work order is being loaded: the saw-cycled report is taken and does nothing else.
  virtual bool LoadPending() = 0;
  // The "machine safe" notice after a saw cycle.
  virtual void ShowSawCycledNotice(bool shown) = 0;
  // The drive reported on target: a move the work order sent to end with a saw cycle shows
  // the "machine safe" notice now (once).
  virtual void DriveOnTarget() = 0;
  virtual void AutoGo() = 0;
  virtual void AutoMove() = 0;
  // Sends the last work-order move again (the stall screen's RESEND).
  virtual void ReSend() = 0;
  // The drive is ready for the next move ("L1").
  virtual void EnableGo() = 0;
  // The batch screen's start and end trim captions.
  virtual std::string BatchTrimCut() = 0;
  virtual std::string BatchEndTrimCut() = 0;
  // The batch screen: one bar's parts of a pusher run cut.
  virtual void BatchPartCut() = 0;
  // ---- What the pusher run screen shows and asks of the batch screen ----
  // Its counts as it shows them: pieces loaded a bar, part number, cut length, material, the
  // quantity wanted ("0" when none) and done.
  struct BatchCounts {
    std::string numLoaded, partNo, cutLength, millLength, qty, completed;
  };
  virtual BatchCounts BatchInfo() = 0;
  // After a batch run that was not cancelled: the quantity reached, or the next bar.
  virtual void CheckIfReachedQty() = 0;
};

// Until the work orders are built: no work order runs; the batch trims are their design values.
class WorkOrdersStandIn : public WorkOrdersApi {
 public:
  void Cancel() override {}
  bool AutoRun() override { return false; }
  bool LoadPending() override { return false; }
  void ShowSawCycledNotice(bool) override {}
  void DriveOnTarget() override {}
  void AutoGo() override {}
  void AutoMove() override {}
  void ReSend() override {}
  void EnableGo() override {}
  std::string BatchTrimCut() override { return ".500"; }
  std::string BatchEndTrimCut() override { return "0"; }
  void BatchPartCut() override {}
  BatchCounts BatchInfo() override { return {"1", "", "", "", "0", "0"}; }
  void CheckIfReachedQty() override {}
};

}  // namespace tsst
