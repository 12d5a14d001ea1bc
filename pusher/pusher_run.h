#pragma once
// The pusher run's sequencer: turns a board's positions table into its saw plan, then runs the
// plan stop by stop (post-processing the stop just sawn, sending the next), follows the drive's
// move-complete reports and ends the run. It is the station's pusher-run interface; the auto
// pusher's trim and load offset it answers from the auto pusher. It owns what a run is: its
// state (PusherRunState), the board it works on (PusherBoard, handed over by the board
// optimisation) and the saw plan; the others read them here and ask the run for each change.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "config/api/subsystem_api.h"
#include "config/runs.h"
#include "config/services.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "devices/api/bin_lights_api.h"
#include "devices/api/inkjet_api.h"
#include "labels/api/printing_api.h"
#include "pusher/api/auto_pusher_api.h"
#include "pusher/api/pusher_run_api.h"
#include "pusher/defecting_screen.h"
#include "pusher/pusher_board.h"
#include "pusher/pusher_moves.h"
#include "pusher/pusher_run_state.h"
#include "pusher/run_screen.h"
#include "pusher/saw_plan.h"
#include "pusher/saw_positions.h"
#include "vadadevoru/api/drive_api.h"
#include "work_orders/api/work_orders_api.h"

namespace tsst {

struct PusherRunCalls {
  Slot<DriveApi>& drive;
  Slot<PrintingApi>& printing;
  Slot<InkJetApi>& inkJet;
  Slot<BinLightsApi>& binLights;
  Slot<CutListRunApi>& cutListRun;
  Slot<WorkOrdersApi>& workOrders;
  Slot<AutoPusherApi>& autoPusher;
};

// The run's dialogs as it shows them (each empty until its screen is built).
struct RunDialogs {
  std::function<void(int mode)> motionError;  // mode 1 run, 2 move to the defect start
  std::function<void(int mode)> lockOut;
  std::function<void(int code)> toolSafe;
  std::function<void()> autoRunPaused;  // RUN PAUSED, modeless
  std::function<bool()> confirmCut;     // the cut question, modal: true when sawing was done
  std::function<void(int openedFrom)> kerfAdjust;  // 0 from the run screen, 1 from RUN PAUSED
};

class PusherRun : public PusherRunApi {
 public:
  PusherRun(Services& services, Runs& runs, PusherRunCalls calls,
            std::function<void(const std::string&)> queueMessage);

  // The run screen (none: nothing is shown).
  void setScreen(PusherRunScreen* screen) { screen_ = screen; }
  // What a move-complete report does while the defecting screen shows (the defect input's).
  void setDefectStartReached(std::function<void()> f) { defectStartReached_ = std::move(f); }
  // The defecting screen (none until it is built) and the stop-all path.
  void setDefectingScreen(DefectingScreen* screen) { defecting_ = screen; }
  void setCancelAllRuns(std::function<void()> f) { cancelAllRuns_ = std::move(f); }
  // The defect marks dropped when pusher mode is left during defecting.
  void setResetDefects(std::function<void()> f) { resetDefects_ = std::move(f); }
  RunDialogs& dialogs() { return dialogs_; }
  PusherRunScreen* screen() const { return screen_; }
  SawPositions& positions() { return positions_; }
  PusherMoves& moves() { return moves_; }

  // ---- What the run is ----
  const PusherRunState& state() const { return state_; }
  const PusherBoard& board() const { return board_; }
  // The saw plan of the board being run (none between runs).
  const cSawBoard* plan() const { return plan_.get(); }
  // The boards released so far: the optimisation gives up a board released while it was
  // being filled.
  long boardsReleased() const { return boardsReleased_; }
  // For tests only: a state, a plan, or a run put back as the station made it.
  void setFlagForTests(RunFlag flag, bool on) { state_.setForTests(flag, on); }
  void setPlanForTests(std::unique_ptr<cSawBoard> plan) { plan_ = std::move(plan); }
  void resetForTests();

  // ---- The board optimisation's steps ----
  // A new board: nothing loaded or running (see PusherRunState::NewBoard).
  void NewBoard() { state_.NewBoard(); }
  void RunAutomatically() { state_.RunAutomatically(); }
  void StackPieces(int16_t pieces) { state_.StackPieces(pieces); }
  // A new cut-list board is read: the rows of the last one are dropped.
  void DropRunRows() { board_.RowsDropped(); }
  // The board built: the run works on it from now on.
  void TakeBoard(PusherBoard board) { board_ = std::move(board); }
  // The board is on the run screen; the first move's check of where it lies.
  void BoardStarted() { state_.BoardStarted(); }
  void LoadChecked(bool atLoadPosition) { state_.LoadChecked(atLoadPosition); }

  // ---- The defect input's and the run screen's ----
  void MarkingStarted() { state_.MarkingStarted(); }
  void MarkingReset() { state_.MarkingReset(); }
  void DefectingShown() { state_.DefectingShown(); }
  // The end of a finished run shown (DONE awaited or not); DONE given.
  void RunEnded(bool awaitingDone) { state_.RunEnded(awaitingDone); }
  void RunDoneGiven() { state_.RunDoneGiven(); }
  // A cancelled run: the next bar is neither the last of its grouping nor the rest of this one.
  void ForgetBar();

  // ---- The sequencer ----
  void BuildSawBoard();
  void DoNextSawAction();
  void CountPartCut(long autoIdNum);
  void ReleasePusherBoard();
  void ShowPositionSent(long index);
  void PlotBoardAndEstimate();
  // The run screen's LOAD OUT: the move to the load position (the bundle loader refuses one
  // beyond the high limit and ends the run).
  void LoadOut();

  // ---- PusherRunApi ----
  void SetAutoRunPaused(bool paused) override { paused ? state_.Paused() : state_.Resumed(); }
  void ConfirmCutAfterCancel() override;
  void EndPusherRun(bool cancelled) override;
  void PusherMoveComplete() override;
  void AbortPusherMode() override;
  bool WaitingForSawCycle() override;
  void SawComplete() override;
  void ShowActivatingLoader() override;
  bool PusherBoardActive() override { return state_.boardActive(); }
  void ShowFinishBarAndStop() override;
  double AutoPusherTrim() override;
  double AutoPusherLoadOffset() override;
  // The auto pusher's "Print Labels" as it was at its LOAD (the bar's labels are printed).
  bool AutoPusherPrintLabels() const;
  int16_t StackedPieces() override { return state_.stackedPieces(); }
  bool UsingRemainingStock() override { return state_.usingRemainingStock(); }
  bool ShowPusherLockOut() override;
  bool ShowPusherMotionError() override;
  bool PusherToolSafeError(int code) override;
  bool PressLoadOut() override { return screen_ && screen_->PressLoadOut(); }
  LoadOutButton AvailableLoadOut() override {
    return screen_ ? screen_->LoadOutOffered() : LoadOutButton::None;
  }
  void UpdateBatchInfo() override {
    if (screen_) screen_->UpdateBatchInfo();
  }

  // ---- The auto run ----
  void StartAutoRun();
  void PauseAutoRun();
  void ResumeAutoRun();

  // ---- Recovery after a motion error ----
  void ResendLastPusherMove();
  // Six inches back, kept 0.1 inch inside the high limit; its move-complete report is swallowed.
  void BackPusherUp();
  void RestoreAfterMotionError();
  // The dialogs' buttons: the motion error's RE-SEND and cancel, the lock-out's OK.
  void MotionErrorResend();
  void MotionErrorCancel(int mode);
  void MotionLockOutDone(int mode);

  // ---- The run-time kerf adjustment (display units) ----
  bool CurrentStopIsEndOfPart() const;
  std::string CurrentPartLength() const;
  void AdjustRunKerf(double oldKerf, double newKerf, int& removedParts);
  // The kerf screen, from the run screen (0) or the RUN PAUSED dialog (1).
  void ShowRunTimeKerfAdjust(int openedFrom);

 private:
  void postProcess(int p);
  void clampPulse();
  // 1: a board on the run screen, 2: the move to the defect start, 0: neither (not ours).
  int motionErrorMode() const;
  // The stop the cut question is about (0: none): a part end reached and not yet post-processed.
  int stopAwaitingCutAnswer() const;

  Services& services_;
  Runs& runs_;
  PusherRunState state_;
  PusherBoard board_;
  std::unique_ptr<cSawBoard> plan_;
  std::unique_ptr<cBoardStats> stats_;
  long boardsReleased_ = 0;
  PusherRunCalls calls_;
  std::function<void(const std::string&)> queueMessage_;
  PusherRunScreen* screen_ = nullptr;
  DefectingScreen* defecting_ = nullptr;
  std::function<void()> cancelAllRuns_;
  std::function<void()> resetDefects_;
  RunDialogs dialogs_;
  std::function<void()> defectStartReached_;
  SawPositions positions_;
  PusherMoves moves_;
};

}  // namespace tsst
