#pragma once
// What the pusher run's logic asks of its run screen: button states, the board plot, the
// run's end. The screen implements it; until it is built, and in tests, a stand-in does.
#include <string>
#include <vector>

#include "pusher/api/pusher_run_api.h"

namespace tsst {

class PusherRunScreen {
 public:
  virtual ~PusherRunScreen() = default;
  // The ink-jet printer is still building: the 200 ms wait whose end resends the kept move.
  virtual void StartWaitingForBuildComplete() {}
  // "Position n sent." in demonstration mode.
  virtual void ShowPositionSent(const std::string&) {}
  // A command the drive link did not send.
  virtual void ShowSendFailed(const std::string&) {}
  // The move button (0 first position, 1 saw done and next, 2 saw done, 5 please wait) and the
  // load-out and GO buttons (0 hidden, 1 shown disabled, 2 shown enabled).
  virtual void SetMoveButton(bool, int) {}
  virtual void EnableLoadOut(int) {}
  virtual void EnableAutoRunLoadOut(int) {}
  virtual void EnableAutoRunGoButton(int) {}
  virtual void ShowManualOp(bool /*autoRun*/, const std::string& /*caption*/) {}
  // The bundle loader's load position is beyond the high limit: the automatic GO stops.
  virtual void StopAutoGo() {}
  // The batch screen's ways in: its available LOAD OUT, and the batch counts shown again.
  virtual bool PressLoadOut() { return false; }
  // The LOAD OUT PressLoadOut would press.
  virtual LoadOutButton LoadOutOffered() const { return LoadOutButton::None; }
  virtual void UpdateBatchInfo() {}
  // The plot.
  virtual void ResetPlot() {}
  virtual void Plot_BoardLength(double) {}
  virtual void Plot_ClearSpan(double, double) {}
  virtual void Plot_Parts(double, double, const std::string&) {}
  virtual void Plot_SawPos(double) {}
  virtual void Plot_SecondaryOperation0(double) {}
  virtual void Plot_SawDone(int) {}
  virtual void PartCut(long) {}
  virtual void SetTotalEstimation(const std::string&) {}
  // The run's start and end.
  virtual void Display(bool /*autoRun*/, bool /*fromDefectBoard*/) {}
  virtual void ShowStackNote(const std::string&) {}
  // The run grid of the cut list's parts (the ids laid out), or hidden.
  virtual void ShowPartsGrid(bool /*shown*/, const std::vector<long>& /*ids*/) {}
  virtual void RunComplete(bool /*cancelled*/) {}
  // The red button of a manual run; DONE of a finished run (button or red button).
  virtual void GotRedButtonPress() {}
  virtual void UserOrRedButtonDone() {}
  // The saw-cycled report may press the move button (its automatic part cut is ticked and a
  // saw-done step is due); pressing it.
  virtual bool WaitingForSawCycle() const { return false; }
  virtual void SawComplete() {}
  // The bundle loader was triggered.
  virtual void ShowActivatingLoader() {}
  // GO started the auto run: its CANCEL RUN and GO hidden, PAUSE RUN offered.
  virtual void AutoRunGoneOn() {}
  // The bundle loader's FINISH BAR AND STOP offered.
  virtual void ShowFinishBarAndStop() {}
  // Pusher mode was left for homing.
  virtual void HideRunScreen() {}
};

}  // namespace tsst
