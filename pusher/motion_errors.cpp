// The pusher run's answers to the drive's alarms: a stall or lock-out while a board runs or
// while the stop moves to the defect start, a tool-safe fault during a started auto run, and
// the ways back (resend the kept move, back the pusher up, set the run screen's buttons again).
#include "pusher/pusher_run.h"

namespace tsst {

int PusherRun::motionErrorMode() const {
  if (!calls_.cutListRun->AutoRunActive()) return 0;
  if (state_.boardActive()) return 1;
  // Before Start Defecting the stop can only have been on its way to the defect start.
  if (state_.defectingScreenActive() && !state_.defectingStarted()) return 2;
  return 0;
}

bool PusherRun::ShowPusherMotionError() {
  // A stall ends the wait for the back-up move's report: the next report is a run's again.
  state_.StallReported();
  const int mode = motionErrorMode();
  if (mode == 0) return false;
  state_.MotionErrorShown();
  if (dialogs_.motionError) dialogs_.motionError(mode);
  // The drive clears the stall only once the operator has been shown it.
  moves_.send(22, "0");
  return true;
}

bool PusherRun::ShowPusherLockOut() {
  state_.LockOutReported();
  const int mode = motionErrorMode();
  if (mode == 0) return false;
  state_.LockOutShown();
  // Every run stops before the operator reads why.
  if (cancelAllRuns_) cancelAllRuns_();
  if (dialogs_.lockOut) dialogs_.lockOut(mode);
  return true;
}

bool PusherRun::PusherToolSafeError(int code) {
  if (!state_.autoRunGoing()) return false;
  EndPusherRun(true);
  if (dialogs_.toolSafe) dialogs_.toolSafe(code);
  return true;
}

void PusherRun::ResendLastPusherMove() {
  if (!state_.keptMoveValid()) return;
  moves_.SendPusherMove(state_.keptMovePosition(), state_.keptMoveAction(), true);
}

void PusherRun::BackPusherUp() {
  const Settings& s = services_.settings;
  const double unitsFactor = services_.units.UnitsFactor();
  double t = (unitsFactor != 0 ? calls_.drive->CurrentPositionCounts() / unitsFactor : 0) +
             6 * s.UnitsPerInch();
  t *= s.InchesPerUnit();
  if (t >= s.HiLimit(0)) t = s.HiLimit(0) - 0.1;
  t *= s.UnitsPerInch();
  state_.BackingUp();
  if (!moves_.SendPusherMove(t, 0, false)) state_.BackUpNotSent();
}

void PusherRun::RestoreAfterMotionError() {
  if (!state_.boardActive()) return;
  if (!state_.boardLoaded()) {
    if (services_.settings.DemoMode() || moves_.AtLoadPosition(positions_.PusherBoardLength())) {
      state_.BoardLoaded();
      if (screen_) {
        screen_->EnableLoadOut(0);
        screen_->SetMoveButton(true, 0);
      }
    } else if (screen_) {
      screen_->EnableLoadOut(2);
      screen_->SetMoveButton(false, 5);
    }
    return;
  }
  const cSawBoard* plan = plan_.get();
  if (!plan) return;
  const int i = plan->CurrPos();
  if (i < 1 || i > plan->NumPositions()) return;
  if (screen_) screen_->SetMoveButton(true, i == 1 ? 0 : 1);
}

void PusherRun::MotionErrorResend() {
  // Cleared before the send: the resent move's own stall may be handled within it.
  state_.MotionErrorClosed();
  ResendLastPusherMove();
}

void PusherRun::MotionErrorCancel(int mode) {
  state_.MovesAbandoned();
  if (mode == 1) {
    EndPusherRun(true);
  } else if (mode == 2 && defecting_) {
    defecting_->Display();
  }
}

void PusherRun::MotionLockOutDone(int mode) {
  state_.PositioningMoveStopped();
  if (mode == 1) {
    RestoreAfterMotionError();
  } else if (mode == 2 && defecting_) {
    defecting_->Display();
  }
  state_.LockOutClosed();
}

}  // namespace tsst
