#pragma once
// The pusher run's sequencer: turns a board's positions table into its saw plan, then runs the
// plan stop by stop (post-processing the stop just sawn, sending the next), follows the drive's
// move-complete reports and ends the run. It is the station's pusher-run interface; the auto
// pusher's trim and load offset it answers from the auto pusher.
#include <functional>
#include <string>

#include "config/api/subsystem_api.h"
#include "config/services.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "devices/api/bin_lights_api.h"
#include "devices/api/inkjet_api.h"
#include "labels/api/printing_api.h"
#include "pusher/api/auto_pusher_api.h"
#include "pusher/api/pusher_run_api.h"
#include "pusher/defecting_screen.h"
#include "pusher/pusher_mode.h"
#include "pusher/pusher_moves.h"
#include "pusher/run_screen.h"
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
  PusherRun(Services& services, PusherModeState& state, PusherRunCalls calls,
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

  // ---- The sequencer ----
  void BuildSawBoard();
  void DoNextSawAction();
  void CountPartCut(long autoIdNum);
  void ReleasePusherBoard();
  void SetPusherBoardLoaded(bool loaded) { state_.PusherBoardLoaded = loaded; }
  bool AwaitingRunDone() const { return state_.RunDoneAwaited; }
  void SetAwaitingRunDone(bool awaited) { state_.RunDoneAwaited = awaited; }
  void ShowPositionSent(long index);
  void PlotBoardAndEstimate();
  // The run screen's LOAD OUT: the move to the load position (the bundle loader refuses one
  // beyond the high limit and ends the run).
  void LoadOut();

  // ---- PusherRunApi ----
  void SetAutoRunPaused(bool paused) override { state_.AutoRunPaused = paused; }
  void ConfirmCutAfterCancel() override;
  void EndPusherRun(bool cancelled) override;
  void PusherMoveComplete() override;
  void AbortPusherMode() override;
  bool WaitingForSawCycle() override;
  void SawComplete() override;
  void ShowActivatingLoader() override;
  bool PusherBoardActive() override { return state_.PusherBoardActive; }
  void ShowFinishBarAndStop() override;
  double AutoPusherTrim() override;
  double AutoPusherLoadOffset() override;
  int16_t StackedPieces() override { return state_.StackedPieces; }
  bool UsingRemainingStock() override { return state_.UsingRemainingStock; }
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
  bool IsKeptMoveValid() const { return state_.KeptMoveValid; }
  void SetKeptMoveValid(bool f) { state_.KeptMoveValid = f; }
  void SetPositioningMoveSent(bool f) { state_.PositioningMoveSent = f; }
  void SetBackUpMovePending(bool f) { state_.BackUpMovePending = f; }
  void SetMotionErrorShown(bool f) { state_.MotionErrorShown = f; }
  void SetMotionLockOutShown(bool f) { state_.MotionLockOutShown = f; }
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
  PusherModeState& state_;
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
