#pragma once
// The pusher run's sequencer: turns a board's positions table into its saw plan, then runs the
// plan stop by stop (post-processing the stop just sawn, sending the next), follows the drive's
// move-complete reports and ends the run. It is the station's pusher-run interface; what the
// run screen, the defecting control and the motion-error dialogs do until they are built stays
// with the placeholder it was handed.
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

class PusherRun : public PusherRunApi {
 public:
  // placeholder: what answered before the run was built (asked at each call; may be null).
  PusherRun(Services& services, PusherModeState& state, PusherRunCalls calls,
            std::function<PusherRunApi*()> placeholder,
            std::function<void(const std::string&)> queueMessage);

  // The run screen (none: nothing is shown).
  void setScreen(PusherRunScreen* screen) { screen_ = screen; }
  // What a move-complete report does while the defecting screen shows (the defect input's).
  void setDefectStartReached(std::function<void()> f) { defectStartReached_ = std::move(f); }
  PusherRunScreen* screen() const { return screen_; }
  SawPositions& positions() { return positions_; }
  PusherMoves& moves() { return moves_; }

  // ---- The sequencer ----
  void BuildSawBoard();
  void DoNextSawAction();
  void CountPartCut(long autoIdNum);
  void ReleasePusherBoard();
  bool IsPusherBoardActive() const { return state_.PusherBoardActive; }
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
  double AutoPusherTrim() override;
  double AutoPusherLoadOffset() override;
  int16_t StackedPieces() override { return state_.StackedPieces; }
  bool UsingRemainingStock() override { return state_.UsingRemainingStock; }
  bool ShowPusherLockOut() override;
  bool ShowPusherMotionError() override;
  bool PusherToolSafeError(int code) override;

 private:
  void postProcess(int p);
  void clampPulse();
  PusherRunApi& before();

  Services& services_;
  PusherModeState& state_;
  PusherRunCalls calls_;
  std::function<PusherRunApi*()> placeholder_;
  std::function<void(const std::string&)> queueMessage_;
  PusherRunStandIn none_;
  PusherRunScreen* screen_ = nullptr;
  std::function<void()> defectStartReached_;
  SawPositions positions_;
  PusherMoves moves_;
};

}  // namespace tsst
