#pragma once
// The board a pusher run works on: its clear boards, the cuts laid out along it with their
// totals, and for a cut-list board the list's rows of its parts with the connection (borrowed
// from the cut-list run), the layout that names their quantity and length columns and the
// grouping's rows the board was filled from, which follow the run's counts. The board
// optimisation builds it step by step and hands it to the run, which holds it until the board
// is released; the run screen reads it through the run.
#include <memory>
#include <utility>

#include "boards/board.h"
#include "boards/board_cuts.h"
#include "cutlist/layout.h"
#include "platform/db/database.h"
#include "pusher/kept_part_list.h"

namespace tsst {

class PusherBoard {
 public:
  const cBoard* clearBoards() const { return clearBoards_.get(); }
  const cBoardCuts* cuts() const { return cuts_.get(); }
  // The cuts as the positions table fills in their texts while the board is built.
  cBoardCuts* cuts() { return cuts_.get(); }
  // The length of all clear boards, and the length the laid-out cuts take (display units).
  double clearLength() const { return clearLength_; }
  double partsCutLength() const { return partsCutLength_; }
  long partsOnBoard() const { return cuts_ ? cuts_->NumSawCuts() : 0; }
  // The rows move their cursor and filter as they are read.
  db::Recordset* rows() const { return rows_.get(); }
  const std::shared_ptr<db::Connection>& connection() const { return connection_; }
  const cutlist::Layout* layout() const { return layout_.get(); }
  // The grouping's rows kept for the run (cut-list source; none otherwise): a part count is
  // written through them, so that the next board finds them as the list holds them.
  KeptPartList* keptParts() const { return keptParts_.get(); }

  // ---- The steps of its build ----
  void Made(std::shared_ptr<cBoard> clearBoards) { clearBoards_ = std::move(clearBoards); }
  void ListOpened(std::shared_ptr<db::Connection> connection) {
    connection_ = std::move(connection);
  }
  void LayoutRead(std::shared_ptr<const cutlist::Layout> layout) { layout_ = std::move(layout); }
  void PartsListed(std::shared_ptr<KeptPartList> parts) { keptParts_ = std::move(parts); }
  void LaidOut(std::unique_ptr<cBoardCuts> cuts, double clearLength, double partsCutLength) {
    cuts_ = std::move(cuts);
    clearLength_ = clearLength;
    partsCutLength_ = partsCutLength;
  }
  void RowsRead(std::unique_ptr<db::Recordset> rows) { rows_ = std::move(rows); }
  // A new cut-list board is being read: the rows of the last one are let go.
  void RowsDropped() { rows_.reset(); }

  // The run let the board go: its boards, cuts, rows, connection and kept part rows are
  // dropped; the layout and the totals stay until the next board.
  void Released() {
    clearBoards_.reset();
    cuts_.reset();
    rows_.reset();
    connection_.reset();
    keptParts_.reset();
  }

 private:
  std::shared_ptr<cBoard> clearBoards_;
  std::unique_ptr<cBoardCuts> cuts_;
  double clearLength_ = 0;
  double partsCutLength_ = 0;
  std::unique_ptr<db::Recordset> rows_;
  std::shared_ptr<db::Connection> connection_;
  std::shared_ptr<const cutlist::Layout> layout_;
  std::shared_ptr<KeptPartList> keptParts_;
};

}  // namespace tsst
