#pragma once
// What pusher mode keeps for the whole program while a board goes from its defect marks to its
// last cut: one set, owned by the station and handed to the parts of pusher mode that read or
// write it. The board's objects live here from the defect input until the run releases them;
// "Nothing" is an empty pointer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boards/board.h"
#include "boards/board_cuts.h"
#include "boards/knots.h"
#include "cutlist/layout.h"
#include "platform/db/database.h"
#include "pusher/saw_plan.h"

namespace tsst {

// One part of a bar's part list (the batch screen's and the auto pusher's boards): its length
// (display units) and its four label texts.
struct BarPart {
  double Length = 0;
  std::string Label1, Label2, Label3, Label4;
  int Index = 0;  // the caller's cut number
};

struct PusherModeState {
  // The defect list of the board being marked or worked; the board built from it shares it.
  std::shared_ptr<cKnots> CurrentKnots;
  // The saw plan of the board being run.
  std::unique_ptr<cSawBoard> CurrentSawBoard;
  // The parts wanted of a batch or auto-pusher board, and the auto pusher's "Print Labels".
  std::vector<BarPart> BarPartList;
  bool AutoPusherPrintLabels = false;

  // The board being built and run: its clear boards, laid-out cuts and yield, the cut list's
  // rows of the grouping with its connection (borrowed from the cut-list run), and the totals.
  std::shared_ptr<cBoard> CurrentBoard;
  std::unique_ptr<cBoardCuts> CurrentBoardCuts;
  std::unique_ptr<cBoardStats> CurrentBoardStats;
  std::unique_ptr<db::Recordset> PusherPartsRecordset;
  std::shared_ptr<db::Connection> PusherConnection;
  std::shared_ptr<cutlist::Layout> PusherLayout;  // names the quantity and length columns
  long PusherGroupingNum = 0;
  long GroupingQtyLeft = 0;
  bool BoardFromDefecting = false;
  double BoardClearLength = 0;
  double EstimateClearLength = 0;
  double BoardPartsCutLength = 0;
  long PartsOnBoard = 0;
  std::vector<long> RunPartIDs;

  // The run's flags.
  bool PusherBoardActive = false;
  bool PusherBoardLoaded = false;
  bool PusherAutoRunMode = false;
  bool AutoRunStarted = false;
  bool AutoRunPaused = false;
  bool FirstMoveSpeedSent = false;
  bool RunSpeedSent = false;
  bool PositioningMoveSent = false;
  bool BackUpMovePending = false;
  bool DefectingScreenActive = false;
  bool DefectingStarted = false;
  // The defect marks: the beginning of board was set, a "KS" waits for its "KE" at this place.
  bool BeginningOfBoardSet = false;
  bool DefectStartPending = false;
  double PendingDefectStart = 0;
  // A motion-error or lock-out dialog is up: defect and red-button messages are dropped.
  bool MotionErrorShown = false;
  bool MotionLockOutShown = false;
  bool RunDoneAwaited = false;
  bool UsingRemainingStock = false;
  bool OmitReturnToLowLimit = false;
  int16_t StackedPieces = 1;
  // The last move sent to be kept, for its resend (display units).
  double KeptMovePosition = 0;
  long KeptMoveAction = 0;
  bool KeptMoveValid = false;
};

}  // namespace tsst
