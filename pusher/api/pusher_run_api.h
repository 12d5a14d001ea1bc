#pragma once
// The pusher run (its sequencer, run screen and auto-pusher screen) as the rest of the station
// reaches it.
#include <cstdint>
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {

// The LOAD OUT button of the pusher run screen that may be pressed now: none, the one of
// "Running a Bar" or the one of "Auto Run a Bar".
enum class LoadOutButton { None, RunningBar, AutoRun };

class PusherRunApi : public SubsystemApi {
 public:
  // The stop-all steps: hold the auto run, ask whether the last cut was made, end the run. While
  // that question stands, asking again and ending the run wait for its answer: its asker counts
  // the part the operator says was sawn, then ends the run.
  virtual void SetAutoRunPaused(bool paused) = 0;
  virtual void ConfirmCutAfterCancel() = 0;
  virtual void EndPusherRun(bool cancelled) = 0;
  // The drive finished a move ("RM").
  virtual void PusherMoveComplete() = 0;
  // Ends the auto-pusher mode (before homing).
  virtual void AbortPusherMode() = 0;
  // The run screen waits for the saw: its automatic next step is on and the saw-done step is
  // the one due (the saw-cycled report then completes it).
  virtual bool WaitingForSawCycle() = 0;
  virtual void SawComplete() = 0;
  // The bundle loader was triggered: the run screen shows it is busy.
  virtual void ShowActivatingLoader() = 0;
  // A board is under way; the bundle loader dropped the next bar: its FINISH BAR AND STOP.
  virtual bool PusherBoardActive() = 0;
  virtual void ShowFinishBarAndStop() = 0;
  // The auto-pusher screen's trim and load offset (display units), read by the settings.
  virtual double AutoPusherTrim() = 0;
  virtual double AutoPusherLoadOffset() = 0;
  // Pieces stacked in the current bar; the next bar is the rest of the last one.
  virtual int16_t StackedPieces() = 0;
  virtual bool UsingRemainingStock() = 0;
  // The drive's fault reports go to a running pusher or defecting run first: each shows the
  // run's own dialog and answers true when the run took the fault.
  virtual bool ShowPusherLockOut() = 0;
  virtual bool ShowPusherMotionError() = 0;
  virtual bool PusherToolSafeError(int code) = 0;
  // The batch screen: presses the run screen's available LOAD OUT (false when none is), and
  // has it show the batch counts again.
  virtual bool PressLoadOut() = 0;
  virtual void UpdateBatchInfo() = 0;
  // The LOAD OUT that PressLoadOut would press now (its frame shown and the button enabled),
  // "Auto Run a Bar" before "Running a Bar".
  virtual LoadOutButton AvailableLoadOut() = 0;
};

// Until the pusher run is built: no run is under way, so none waits or takes a fault.
class PusherRunStandIn : public PusherRunApi {
 public:
  void SetAutoRunPaused(bool) override {}
  void ConfirmCutAfterCancel() override {}
  void EndPusherRun(bool) override {}
  void PusherMoveComplete() override {}
  void AbortPusherMode() override {}
  bool WaitingForSawCycle() override { return false; }
  void SawComplete() override {}
  void ShowActivatingLoader() override {}
  bool PusherBoardActive() override { return false; }
  void ShowFinishBarAndStop() override {}
  double AutoPusherTrim() override { return 0; }
  double AutoPusherLoadOffset() override { return 0; }
  int16_t StackedPieces() override { return 1; }
  bool UsingRemainingStock() override { return false; }
  bool ShowPusherLockOut() override { return false; }
  bool ShowPusherMotionError() override { return false; }
  bool PusherToolSafeError(int) override { return false; }
  bool PressLoadOut() override { return false; }
  void UpdateBatchInfo() override {}
  LoadOutButton AvailableLoadOut() override { return LoadOutButton::None; }
};

}  // namespace tsst
