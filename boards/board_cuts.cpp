/*
 * Keeps the cut records of one board behind a checked 1-based index and works out its yield
 * figures. Compute reads the lengths as already rounded by the setters, so it has to run after
 * them and again after a later change.
 */
#include "boards/board_cuts.h"

#include <cstddef>

#include "platform/vb/vb.h"

namespace tsst {

namespace {

// Two decimals the way the figures have always been kept: formatted "0.00" and read back.
double twoDecimals(double v) { return vb::CDbl(vb::Format(v, "0.00")); }

// The whole arrives rounded to two decimals, so a length such as 0.001 is exactly 0 here.
double percent(double part, double whole) {
  return whole == 0 ? 0 : twoDecimals(part * 100 / whole);
}

}  // namespace

const SawCut& cBoardCuts::Cut(int i) const {
  if (i < 1 || static_cast<std::size_t>(i) > cuts_.size()) throw vb::subscriptError();
  return cuts_[static_cast<std::size_t>(i - 1)];
}

SawCut& cBoardCuts::Cut(int i) {
  if (i < 1 || static_cast<std::size_t>(i) > cuts_.size()) throw vb::subscriptError();
  return cuts_[static_cast<std::size_t>(i - 1)];
}

void cBoardStats::setBoardLength(double v) { boardLength_ = twoDecimals(v); }
void cBoardStats::setLengthPartsCut(double v) { lengthPartsCut_ = twoDecimals(v); }
void cBoardStats::setNetBoardLength(double v) { netBoardLength_ = twoDecimals(v); }
void cBoardStats::setClearLength(double v) { clearLength_ = twoDecimals(v); }

void cBoardStats::Compute() {
  totalYieldPer_ = percent(lengthPartsCut_, boardLength_);
  clearPer_ = percent(clearLength_, netBoardLength_);
  clearYieldPer_ = percent(lengthPartsCut_, clearLength_);
}

}  // namespace tsst
