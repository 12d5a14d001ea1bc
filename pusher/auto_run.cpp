// The auto run's control (GO, pause and resume), leaving pusher mode for homing, and the
// question whether the part at the current stop was sawn before a run is cancelled.
#include "platform/host/termination.h"
#include "pusher/pusher_run.h"

namespace tsst {

void PusherRun::StartAutoRun() {
  if (!state_.autoRunMode()) return;
  state_.AutoRunStarted();
  if (screen_) screen_->AutoRunGoneOn();
  DoNextSawAction();
}

void PusherRun::ShowFinishBarAndStop() {
  if (state_.autoRunMode() && services_.settings.BundleLoaderEdition() && screen_) {
    screen_->ShowFinishBarAndStop();
  }
}

void PusherRun::PauseAutoRun() {
  if (!state_.autoRunGoing()) return;
  state_.Paused();
  if (dialogs_.autoRunPaused) dialogs_.autoRunPaused();
}

void PusherRun::ResumeAutoRun() {
  if (!state_.autoRunGoing()) return;
  if (state_.autoRunPaused()) {
    // The move under way has not reported: its report continues the run.
    state_.Resumed();
    return;
  }
  DoNextSawAction();
}

void PusherRun::AbortPusherMode() {
  runs_.setRunSource(RunSource::CutList);
  CutListRunApi& cutList = calls_.cutListRun.get();
  if (!cutList.AutoRunActive()) return;
  cutList.ClearRunFlags();
  if (state_.boardActive()) {
    state_.MovesAbandoned();
    EndPusherRun(true);
    cutList.SetOwnsRedButton(true);
    if (screen_) screen_->HideRunScreen();
  } else if (state_.defectingScreenActive()) {
    if (resetDefects_) resetDefects_();
    cutList.SetOwnsRedButton(true);
    if (defecting_) defecting_->Hide();
  }
}

int PusherRun::stopAwaitingCutAnswer() const {
  const cSawBoard* plan = plan_.get();
  if (!plan) return 0;
  if (services_.settings.IOOption() != 0) return 0;
  const int i = plan->CurrPos();
  if (i < 1 || i > plan->NumPositions()) return 0;
  const cSawAction& stop = plan->Item(i);
  if (!stop.EndOfPart || !stop.MoveCompleted || stop.PostProcessingDone) return 0;
  return i;
}

void PusherRun::ConfirmCutAfterCancel() {
  // Asked already (CANCEL RUN, then the E-stop, a lock-out, a lost drive): the question stands
  // for the operator's answer, which its asker counts; a second asking would hold the stop's
  // alarm back until that answer, then count nothing.
  if (state_.cutQuestionAsked()) return;
  // Nor is it asked once the program is ending: nobody is left to answer it.
  if (programEnding()) return;
  const int asked = stopAwaitingCutAnswer();
  if (asked == 0 || !dialogs_.confirmCut) return;
  state_.CutQuestionAsked();
  bool sawn = false;
  try {
    sawn = dialogs_.confirmCut();
  } catch (...) {
    state_.CutQuestionAnswered();
    throw;
  }
  state_.CutQuestionAnswered();
  // The program ended under the question: no answer, nothing counted.
  if (programEnding()) return;
  // Events ran while the question waited: the red button may have stepped the run on and
  // counted this part already; only a stop still waiting for its answer is counted now.
  if (!sawn || stopAwaitingCutAnswer() != asked) return;
  cSawAction& stop = plan_->Item(asked);
  stop.CutMade = true;
  if (plan_->opMode == 0) {
    CountPartCut(stop.EOPIDNum);
    if (screen_) screen_->PartCut(stop.EOPIDNum);
  }
}

}  // namespace tsst
