#pragma once
// The pusher run (its sequencer, run screen and auto-pusher screen) as the rest of the station
// reaches it before it is built.
#include <cstdint>
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

class PusherRunApi : public SubsystemApi {
 public:
  // The stop-all steps: hold the auto run, ask whether the last cut was made, end the run.
  virtual void SetAutoRunPaused(bool paused) {
    note(std::string("SetAutoRunPaused(") + (paused ? "True" : "False") + ")");
  }
  virtual void ConfirmCutAfterCancel() { note("ConfirmCutAfterCancel"); }
  virtual void EndPusherRun(bool cancelled) {
    note(std::string("EndPusherRun(") + (cancelled ? "True" : "False") + ")");
  }
  // The drive finished a move ("RM").
  virtual void PusherMoveComplete() { note("PusherMoveComplete"); }
  // Ends the auto-pusher mode (before homing).
  virtual void AbortPusherMode() { note("AbortPusherMode"); }
  // The run screen waits for the saw: its automatic next step is on and the saw-done step is
  // the one due (the saw-cycled report then completes it).
  virtual bool WaitingForSawCycle() { return false; }
  virtual void SawComplete() { note("frmPusherBoardRun.cmdSawComplete_Click"); }
  // The bundle loader was triggered: the run screen shows it is busy.
  virtual void ShowActivatingLoader() { note("ShowActivatingLoader"); }
  // The auto-pusher screen's trim and load offset (display units), read by the settings.
  virtual double AutoPusherTrim() { return 0; }
  virtual double AutoPusherLoadOffset() { return 0; }
  // Pieces stacked in the current bar; the next bar is the rest of the last one.
  virtual int16_t StackedPieces() { return 1; }
  virtual bool UsingRemainingStock() { return false; }
  // The drive's fault reports go to a running pusher or defecting run first: each shows the
  // run's own dialog and answers true when the run took the fault.
  virtual bool ShowPusherLockOut() {
    note("ShowPusherLockOut");
    return false;
  }
  virtual bool ShowPusherMotionError() {
    note("ShowPusherMotionError");
    return false;
  }
  virtual bool PusherToolSafeError(int code) {
    note("PusherToolSafeError(" + std::to_string(code) + ")");
    return false;
  }
};

}  // namespace tsst
