#pragma once
// The one owner of every defect and red-button message ("KS" defect start, "KE" defect end and
// the red button), whatever its source (the defect-marking board, the pendant, the screens'
// test buttons): it hands each to the one screen in charge, or takes it as a defect mark of the
// board being marked. It also holds the marking steps the defecting screen drives and the two
// entries that start a board without marking.
#include <functional>
#include <string>

#include "boards/api/defecting_api.h"
#include "boards/defect_board.h"
#include "config/services.h"
#include "cutlist/api/optimize_api.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "pusher/defecting_screen.h"
#include "pusher/pusher_mode.h"
#include "pusher/pusher_run.h"
#include "vadadevoru/api/drive_api.h"

namespace tsst {

struct DefectInputCalls {
  Slot<DriveApi>& drive;
  Slot<OptimizeApi>& optimize;
  Slot<CutListRunApi>& cutListRun;
};

class DefectInput : public DefectingApi {
 public:
  // optimise: the board optimisation of the marked board (its start and end set).
  DefectInput(Services& services, PusherModeState& state, PusherRun& run, DefectInputCalls calls,
              std::function<void()> optimise,
              std::function<void(const std::string&)> queueMessage);

  // The defecting screen and the defect board (none: nothing answers).
  void setDefectingScreen(DefectingScreen* screen) { defecting_ = screen; }
  void setDefectBoard(DefectBoard* board) { board_ = board; }
  // Where a list started from the defecting screen echoes its marks (none: nowhere).
  void setDefectEcho(DefectEcho* echo) { echo_ = echo; }

  // ---- DefectingApi ----
  // The start-up opens the board's port through here (closed while no board is set).
  bool OpenComm() override { return board_ && board_->OpenComm(); }
  void ProcessDefectInput(const std::string& message, double position) override;
  void RunPusherBoard(double length) override;
  void AddBarPart(int index, double length, const std::string& label1, const std::string& label2,
                  const std::string& label3, const std::string& label4) override;

  // ---- The marking steps ----
  void StartDefecting(bool optimize);
  void ResetDefects();
  void SetBeginningOfBoard(double position);
  void PassEndOfBoard(double position);
  void DeleteDefect(long index);
  bool AtDefectStart() const;
  // The drive reported the move complete while the defecting screen shows: its start buttons
  // follow where the stop now is (Start Defecting pressed at once when it is at the start).
  void DefectStartMoveComplete();
  void RestartDefecting();
  void MoveToDefectStart();
  void SetDefectMode(bool on);
  void ResetDefectBoard();

 private:
  Services& services_;
  PusherModeState& state_;
  PusherRun& run_;
  DefectInputCalls calls_;
  std::function<void()> optimise_;
  std::function<void(const std::string&)> queueMessage_;
  DefectingScreen* defecting_ = nullptr;
  DefectBoard* board_ = nullptr;
  DefectEcho* echo_ = nullptr;
};

}  // namespace tsst
