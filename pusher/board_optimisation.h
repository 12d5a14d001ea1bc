#pragma once
// Turns a marked board into a run: splits it into clear boards and sections, gathers the parts
// wanted (the cut list's current grouping, or the bar part list of the batch screen or the auto
// pusher), fills every clear section with the best mix of them, lays the cuts out along the
// board and hands over to the run (positions table, the board, saw plan, run screen). A part of
// the run: the board it builds becomes the run's, and the run's state changes through the run.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/services.h"
#include "cutlist/clear_span_optimiser.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "boards/board.h"
#include "boards/knots.h"
#include "cutlist/layout.h"
#include "pusher/bar_part.h"
#include "pusher/kept_part_list.h"
#include "pusher/pusher_board.h"
#include "pusher/pusher_run.h"

namespace tsst {

class PusherBoardOptimiser {
 public:
  PusherBoardOptimiser(Services& services, const Runs& runs, PusherRun& run,
                       Slot<CutListRunApi>& cutListRun,
                       std::function<void(const std::string&)> queueMessage);

  // knots: the board's defect list with its start and end set (none: no board); barParts: the
  // parts of a batch or auto-pusher bar. offLoop: the clear spans are filled on a worker with
  // the wait screen up (a board a screen starts); the rest stays on the loop.
  void OptimizePusherBoard(std::shared_ptr<cKnots> knots, const std::vector<BarPart>& barParts,
                           bool offLoop = false);
  // The wait screen shown (true) and hidden around the work off the loop.
  std::function<void(bool)> waitScreen;
  // A board from the defecting screen that nothing fits goes back there (the defecting screen's
  // Display, once it is built).
  std::function<void()> showDefecting;

  // The steps, each answering whether it succeeded (its failure was shown). The part list takes
  // the grouping's ids, quantities and lengths only, from the rows kept for the run.
  void OpenCutQueueConnection();
  bool BuildBarPartList(const std::vector<BarPart>& barParts);
  bool BuildCutQueuePartList();
  // Fills the board's open sections. False when the spans were not filled: another long work
  // was running, or the board was released (or another begun) while they were.
  bool FillClearSpans(const std::shared_ptr<cBoard>& board, bool& nothingFits,
                      bool offLoop = false);
  bool LayOutBoardCuts();

  const cutlist::cSubParts& subParts() const { return subParts_; }
  // What the last cut-list part list left in the grouping, and the ids of the parts laid out
  // on the last board, in board order.
  long groupingQtyLeft() const { return groupingQtyLeft_; }
  const std::vector<long>& runPartIds() const { return runPartIds_; }
  // The layout and the grouping's rows as kept for the run.
  const KeptLayout& keptLayout() const { return layouts_; }
  const KeptPartList& keptParts() const { return *keptParts_; }

 private:
  void firstMoveButtons();
  // The cut list's rows of the parts laid out on the board, every column, for the run.
  bool openRunRows();

  Services& services_;
  const Runs& runs_;
  PusherRun& run_;
  Slot<CutListRunApi>& cutListRun_;
  std::function<void(const std::string&)> queueMessage_;
  cutlist::cSubParts subParts_;
  // The parts the board is filled from, in part-list order, until the cuts have their parts.
  std::shared_ptr<const WantedParts> parts_;
  // The board being built, until it is handed to the run.
  PusherBoard next_;
  // Names the list's quantity and length columns; the layout kept while its file and the
  // secondary-operation column stay as they were.
  std::shared_ptr<const cutlist::Layout> layout_;
  KeptLayout layouts_;
  // The grouping's rows with parts left, kept from one cut-list board to the next; the boards
  // built from them share them, so the run's counts follow.
  std::shared_ptr<KeptPartList> keptParts_ = std::make_shared<KeptPartList>();
  long groupingQtyLeft_ = 0;
  bool fromDefecting_ = false;
  std::vector<long> runPartIds_;
};

}  // namespace tsst
