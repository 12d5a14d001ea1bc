// The auto run's control (GO, pause and resume), leaving pusher mode for homing, and the
// question whether the part at the current stop was sawn before a run is cancelled.
#include "pusher/pusher_run.h"

namespace tsst {

void PusherRun::StartAutoRun() {
  if (!state_.PusherAutoRunMode) return;
  state_.AutoRunStarted = true;
  if (screen_) screen_->AutoRunGoneOn();
  DoNextSawAction();
}

void PusherRun::ShowFinishBarAndStop() {
  if (state_.PusherAutoRunMode && services_.settings.BundleLoaderEdition() && screen_) {
    screen_->ShowFinishBarAndStop();
  }
}

void PusherRun::PauseAutoRun() {
  if (!(state_.PusherBoardActive && state_.PusherAutoRunMode && state_.AutoRunStarted)) return;
  state_.AutoRunPaused = true;
  if (dialogs_.autoRunPaused) dialogs_.autoRunPaused();
}

void PusherRun::ResumeAutoRun() {
  if (!(state_.PusherBoardActive && state_.PusherAutoRunMode && state_.AutoRunStarted)) return;
  if (state_.AutoRunPaused) {
    // The move under way has not reported: its report continues the run.
    state_.AutoRunPaused = false;
    return;
  }
  DoNextSawAction();
}

void PusherRun::AbortPusherMode() {
  runs_.setRunSource(RunSource::CutList);
  CutListRunApi& cutList = calls_.cutListRun.get();
  if (!cutList.AutoRunActive()) return;
  cutList.ClearRunFlags();
  if (state_.PusherBoardActive) {
    state_.PositioningMoveSent = false;
    state_.BackUpMovePending = false;
    state_.MotionErrorShown = false;
    EndPusherRun(true);
    cutList.SetOwnsRedButton(true);
    if (screen_) screen_->HideRunScreen();
  } else if (state_.DefectingScreenActive) {
    if (resetDefects_) resetDefects_();
    cutList.SetOwnsRedButton(true);
    if (defecting_) defecting_->Hide();
  }
}

int PusherRun::stopAwaitingCutAnswer() const {
  const cSawBoard* plan = state_.CurrentSawBoard.get();
  if (!plan) return 0;
  if (services_.settings.IOOption() != 0) return 0;
  const int i = plan->CurrPos();
  if (i < 1 || i > plan->NumPositions()) return 0;
  const cSawAction& stop = plan->Item(i);
  if (!stop.EndOfPart || !stop.MoveCompleted || stop.PostProcessingDone) return 0;
  return i;
}

void PusherRun::ConfirmCutAfterCancel() {
  const int asked = stopAwaitingCutAnswer();
  if (asked == 0 || !dialogs_.confirmCut) return;
  const bool sawn = dialogs_.confirmCut();
  // Events ran while the question waited: the red button may have stepped the run on and
  // counted this part already; only a stop still waiting for its answer is counted now.
  if (!sawn || stopAwaitingCutAnswer() != asked) return;
  cSawAction& stop = state_.CurrentSawBoard->Item(asked);
  stop.CutMade = true;
  if (state_.CurrentSawBoard->opMode == 0) {
    CountPartCut(stop.EOPIDNum);
    if (screen_) screen_->PartCut(stop.EOPIDNum);
  }
}

}  // namespace tsst
