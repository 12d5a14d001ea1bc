/*
 * Changes the run's flags in groups, one method for each event in the life of a board or a move. A
 * flag that a method does not name keeps its value, so the order of events matters: the speed
 * flags survive NewBoard and are cleared by BoardStarted.
 */
#include "pusher/pusher_run_state.h"

namespace tsst {

void PusherRunState::clear(std::initializer_list<RunFlag> flags) {
  for (RunFlag f : flags) set(f, false);
}

void PusherRunState::NewBoard() {
  stackedPieces_ = 1;
  clear({RunFlag::DefectingStarted, RunFlag::BoardActive, RunFlag::BoardLoaded,
         RunFlag::AutoRunMode, RunFlag::AutoRunStarted, RunFlag::AutoRunPaused});
}

void PusherRunState::BoardStarted() {
  set(RunFlag::BoardActive, true);
  clear({RunFlag::DefectingScreenActive, RunFlag::RunDoneAwaited, RunFlag::FirstMoveSpeedSent,
         RunFlag::RunSpeedSent});
}

void PusherRunState::RemainingStockTaken() {
  clear({RunFlag::UsingRemainingStock, RunFlag::RunSpeedSent});
}

// BoardLoaded and the automatic-run flags other than the pause stay set until NewBoard clears
// them.
void PusherRunState::BoardReleased() {
  stackedPieces_ = 1;
  clear({RunFlag::BoardActive, RunFlag::AutoRunPaused, RunFlag::PositioningMoveSent});
}

void PusherRunState::BarForgotten() {
  clear({RunFlag::OmitReturnToLowLimit, RunFlag::UsingRemainingStock});
}

void PusherRunState::KeepMove(double position, long action) {
  keptMoveAction_ = action;
  keptMovePosition_ = position;
  set(RunFlag::KeptMoveValid, true);
}

bool PusherRunState::MoveCompleted() {
  set(RunFlag::PositioningMoveSent, false);
  // The pending flag is cleared as it is read, so one back-up move swallows exactly one report.
  if (!is(RunFlag::BackUpMovePending)) return false;
  set(RunFlag::BackUpMovePending, false);
  return true;
}

void PusherRunState::MovesAbandoned() {
  clear({RunFlag::PositioningMoveSent, RunFlag::BackUpMovePending, RunFlag::MotionErrorShown});
}

void PusherRunState::StallReported() {
  // PositioningMoveSent is left alone here, unlike in MovesAbandoned, so a stalled positioning
  // move can still be recognised.
  clear({RunFlag::MotionErrorShown, RunFlag::BackUpMovePending});
}

void PusherRunState::MarkingStarted() {
  set(RunFlag::DefectingStarted, true);
  set(RunFlag::BoardActive, false);
}

}  // namespace tsst
