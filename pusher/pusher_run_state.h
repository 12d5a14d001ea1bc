#pragma once
// Where the pusher run stands with its board: loaded, run automatically, started, paused; which
// speeds and moves went out and which report is awaited; which of its dialogs is up; the
// defecting screen's phase; the pieces stacked; the move kept for a resend. Only the run changes
// it, by the transitions below, each named for what happened; everyone else reads it through
// the run (PusherRun::state()) and asks the run for a change.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace tsst {

// The run's yes-or-no values, for reading them by name in one place and for the tests that put
// a run in a given state.
enum class RunFlag {
  BoardActive,            // a board is on the run screen
  BoardLoaded,            // it reached the load position (or came from the defecting screen)
  AutoRunMode,            // the I/O option runs it automatically (GO, PAUSE RUN)
  AutoRunStarted,         // GO was pressed
  AutoRunPaused,          // PAUSE RUN holds the run: the next report only ends the hold
  FirstMoveSpeedSent,     // the first-move speed went out for this board
  RunSpeedSent,           // the run speed went out for this board
  PositioningMoveSent,    // a move to the load position or the defect start is under way
  BackUpMovePending,      // the back-up move's report is to be swallowed
  DefectingScreenActive,  // the defecting screen is in charge of the move-complete reports
  DefectingStarted,       // Start Defecting was pressed: marks are being taken
  MotionErrorShown,       // the stall dialog is up: defect and red-button messages are dropped
  MotionLockOutShown,     // the lock-out dialog is up: the same
  RunDoneAwaited,         // a finished run waits for DONE (button or red button)
  UsingRemainingStock,    // the bundle loader's bar is the rest of the last one
  OmitReturnToLowLimit,   // the last bar of the grouping ends without the loader's return
  KeptMoveValid,          // a move was kept for its resend
  CutQuestionAsked,       // "Cancel Run" asks whether the part was sawn: its asker ends the run
  Count
};

class PusherRunState {
 public:
  bool boardActive() const { return is(RunFlag::BoardActive); }
  bool boardLoaded() const { return is(RunFlag::BoardLoaded); }
  bool autoRunMode() const { return is(RunFlag::AutoRunMode); }
  bool autoRunStarted() const { return is(RunFlag::AutoRunStarted); }
  bool autoRunPaused() const { return is(RunFlag::AutoRunPaused); }
  bool firstMoveSpeedSent() const { return is(RunFlag::FirstMoveSpeedSent); }
  bool runSpeedSent() const { return is(RunFlag::RunSpeedSent); }
  bool positioningMoveSent() const { return is(RunFlag::PositioningMoveSent); }
  bool backUpMovePending() const { return is(RunFlag::BackUpMovePending); }
  bool defectingScreenActive() const { return is(RunFlag::DefectingScreenActive); }
  bool defectingStarted() const { return is(RunFlag::DefectingStarted); }
  bool motionErrorShown() const { return is(RunFlag::MotionErrorShown); }
  bool motionLockOutShown() const { return is(RunFlag::MotionLockOutShown); }
  bool runDoneAwaited() const { return is(RunFlag::RunDoneAwaited); }
  bool usingRemainingStock() const { return is(RunFlag::UsingRemainingStock); }
  bool omitReturnToLowLimit() const { return is(RunFlag::OmitReturnToLowLimit); }
  // A running automatic board after GO: what PAUSE RUN, RESUME and the tool-safe fault ask.
  bool autoRunGoing() const { return boardActive() && autoRunMode() && autoRunStarted(); }
  int16_t stackedPieces() const { return stackedPieces_; }
  // The move kept for its resend (display units), and its stop's action.
  bool keptMoveValid() const { return is(RunFlag::KeptMoveValid); }
  bool cutQuestionAsked() const { return is(RunFlag::CutQuestionAsked); }
  double keptMovePosition() const { return keptMovePosition_; }
  long keptMoveAction() const { return keptMoveAction_; }

  // ---- A board ----
  // A new board is being optimised: nothing loaded, running or paused, one piece, marking over.
  void NewBoard();
  // The I/O option runs the boards automatically.
  void RunAutomatically() { set(RunFlag::AutoRunMode, true); }
  void StackPieces(int16_t pieces) { stackedPieces_ = pieces; }
  // The plan of a bundle loader's last bar of its grouping ends without the return stop.
  void PlanBuilt(bool omitReturnToLowLimit) {
    set(RunFlag::OmitReturnToLowLimit, omitReturnToLowLimit);
  }
  // The board is on the run screen: the defecting screen no longer in charge, no DONE awaited,
  // both speeds still to send.
  void BoardStarted();
  void BoardLoaded() { set(RunFlag::BoardLoaded, true); }
  // The first move's check: the board lies at the load position, or not.
  void LoadChecked(bool atLoadPosition) { set(RunFlag::BoardLoaded, atLoadPosition); }
  void FirstMoveSpeedSent() { set(RunFlag::FirstMoveSpeedSent, true); }
  void RunSpeedSent() { set(RunFlag::RunSpeedSent, true); }
  // The bundle loader's bar is the rest of the last one: its first stops are skipped, so the
  // run speed goes out again.
  void RemainingStockTaken();
  // The run ended (or its board went): one piece, no board, no hold, no positioning move.
  void BoardReleased();
  // A cancelled run leaves no bar for the next one to carry on.
  void BarForgotten();
  // A finished run shown with its end: DONE awaited, or not.
  // The cut question of a cancelled run stands until the operator answers it.
  void CutQuestionAsked() { set(RunFlag::CutQuestionAsked, true); }
  void CutQuestionAnswered() { set(RunFlag::CutQuestionAsked, false); }
  void RunEnded(bool awaitingDone) { set(RunFlag::RunDoneAwaited, awaitingDone); }
  void RunDoneGiven() { set(RunFlag::RunDoneAwaited, false); }

  // ---- The automatic run ----
  void AutoRunStarted() { set(RunFlag::AutoRunStarted, true); }
  void Paused() { set(RunFlag::AutoRunPaused, true); }
  void Resumed() { set(RunFlag::AutoRunPaused, false); }

  // ---- Moves ----
  void KeepMove(double position, long action);
  void PositioningMoveSent() { set(RunFlag::PositioningMoveSent, true); }
  void BackingUp() { set(RunFlag::BackUpMovePending, true); }
  // The back-up move did not go (held by the E-stop, a stop not homed): no report to swallow.
  void BackUpNotSent() { set(RunFlag::BackUpMovePending, false); }
  // The drive reported a move complete: no positioning move is under way any more. True when it
  // was the back-up move's report, which nothing else takes.
  bool MoveCompleted();
  // The moves under way are given up (a cancelled dialog, pusher mode left): no positioning or
  // back-up move awaited, no motion error up.
  void MovesAbandoned();

  // ---- The drive's alarms ----
  // A stall was reported: no back-up report awaited, and no motion error up until one is shown.
  void StallReported();
  void MotionErrorShown() { set(RunFlag::MotionErrorShown, true); }
  void MotionErrorClosed() { set(RunFlag::MotionErrorShown, false); }
  void LockOutReported() { set(RunFlag::MotionLockOutShown, false); }
  void LockOutShown() { set(RunFlag::MotionLockOutShown, true); }
  void LockOutClosed() { set(RunFlag::MotionLockOutShown, false); }
  // The lock-out stopped the move under way: no positioning move is awaited.
  void PositioningMoveStopped() { set(RunFlag::PositioningMoveSent, false); }

  // ---- Defecting ----
  // Start Defecting: marks are taken and no board runs.
  void MarkingStarted();
  void MarkingReset() { set(RunFlag::DefectingStarted, false); }
  void DefectingShown() { set(RunFlag::DefectingScreenActive, true); }

  // For tests only: puts the run in a state no sequence of the operator's reaches quickly.
  void setForTests(RunFlag flag, bool on) { set(flag, on); }

 private:
  bool is(RunFlag f) const { return flags_[static_cast<std::size_t>(f)]; }
  void set(RunFlag f, bool on) { flags_[static_cast<std::size_t>(f)] = on; }
  void clear(std::initializer_list<RunFlag> flags);

  std::array<bool, static_cast<std::size_t>(RunFlag::Count)> flags_{};
  int16_t stackedPieces_ = 1;
  double keptMovePosition_ = 0;
  long keptMoveAction_ = 0;
};

}  // namespace tsst
