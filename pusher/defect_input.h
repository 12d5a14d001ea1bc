#pragma once
// The one owner of every defect and red-button message ("KS" defect start, "KE" defect end and
// the red button), whatever its source (the defect-marking board, the pendant, the screens'
// test buttons): it hands each to the one screen in charge, or takes it as a defect mark of the
// board being marked. It also holds the marking steps the defecting screen drives and the two
// entries that start a board without marking, and owns what they make: the defect list of the
// board being marked, its marks in progress, and the parts of a batch or auto-pusher bar.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boards/api/defecting_api.h"
#include "boards/defect_board.h"
#include "boards/knots.h"
#include "config/services.h"
#include "cutlist/api/optimize_api.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "pusher/bar_part.h"
#include "pusher/defecting_screen.h"
#include "pusher/pusher_run.h"
#include "shell/api/shell_api.h"
#include "vadadevoru/api/drive_api.h"
#include "vadadevoru/api/drive_reports_api.h"

namespace tsst {

struct DefectInputCalls {
  Slot<DriveApi>& drive;
  Slot<OptimizeApi>& optimize;
  Slot<CutListRunApi>& cutListRun;
  // Whether a window stands over the work (it holds the red button).
  Slot<ShellApi>& shell;
  // Whether the stop is homed since the last start-up (until then the red button is held too).
  Slot<DriveReportsApi>& driveReports;
};

class DefectInput : public DefectingApi {
 public:
  // The board optimisation of a marked board: its defect list (start and end set) and the
  // parts of a bar.
  using Optimise = std::function<void(std::shared_ptr<cKnots> knots,
                                      const std::vector<BarPart>& barParts)>;
  DefectInput(Services& services, PusherRun& run, DefectInputCalls calls, Optimise optimise,
              std::function<void(const std::string&)> queueMessage);

  // The defecting screen and the defect board (none: nothing answers).
  void setDefectingScreen(DefectingScreen* screen) { defecting_ = screen; }
  void setDefectBoard(DefectBoard* board) { board_ = board; }
  // Where a list started from the defecting screen echoes its marks (none: nowhere).
  void setDefectEcho(DefectEcho* echo) { echo_ = echo; }

  // ---- DefectingApi ----
  // The start-up opens the board's port through here (closed while no board is set).
  bool OpenComm() override { return board_ && board_->OpenComm(); }
  bool ReopenComm() override { return board_ && board_->ReopenComm(); }
  void ProcessDefectInput(const std::string& message, double position) override;
  void RunPusherBoard(double length) override;
  void AddBarPart(int index, double length, const std::string& label1, const std::string& label2,
                  const std::string& label3, const std::string& label4) override;

  // ---- What it made ----
  // The defect list of the board being marked or worked (none before the first marking).
  const std::shared_ptr<cKnots>& knots() const { return knots_; }
  // The parts of the last batch or auto-pusher bar.
  const std::vector<BarPart>& barParts() const { return barParts_; }
  // A "KS" waits for its "KE".
  bool defectStartPending() const { return defectStartPending_; }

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
  // The marked board optimised and run (the defecting screen's end of the board).
  void OptimiseMarkedBoard();

 private:
  Services& services_;
  PusherRun& run_;
  DefectInputCalls calls_;
  Optimise optimise_;
  std::function<void(const std::string&)> queueMessage_;
  DefectingScreen* defecting_ = nullptr;
  DefectBoard* board_ = nullptr;
  DefectEcho* echo_ = nullptr;
  std::shared_ptr<cKnots> knots_;
  std::vector<BarPart> barParts_;
  // The marks: the beginning of board was set; a "KS" waits for its "KE" at this place.
  bool beginningOfBoardSet_ = false;
  bool defectStartPending_ = false;
  double pendingDefectStart_ = 0;
};

}  // namespace tsst
