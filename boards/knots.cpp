/*
 * Records one board's defects in two parallel lists, as marked and as measured from the board's
 * beginning, and merges close or overlapping ones into hard knots. SetBB and PassEOB come first,
 * since AddAKnot and AdjustEndSettings work from the positions they store. AdjustEndSettings puts
 * the trims and the tail in through AddAKnot, so they merge like marked defects. ProcessTheKnots
 * then builds the results the 1-based getters read; a defect added or deleted later shows there
 * after another run. The pair lists go a separate way, through mergePairs.
 */
#include "boards/knots.h"

#include <cmath>
#include <cstddef>

#include "config/services.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

// Defects closer than this (inches) join one hard knot.
constexpr double kMergeGapInches = 0.25;
// Taken off the usable end besides the stop allowance and the kerf (inches).
constexpr double kTailMarginInches = 0.0005;

using Pairs = std::vector<std::pair<double, double>>;

template <typename T>
const T& at1(const std::vector<T>& list, int i) {
  // Testing i < 1 first keeps a negative index from reaching the unsigned cast.
  if (i < 1 || static_cast<std::size_t>(i) > list.size()) throw vb::subscriptError();
  return list[static_cast<std::size_t>(i - 1)];
}

// Sorts by start (the earlier pair wins on equal starts) and merges pairs closer than gap.
double mergePairs(const Pairs& input, Pairs& output, double gap) {
  output.clear();
  if (input.empty()) return 0;
  std::vector<bool> taken(input.size(), false);
  Pairs ordered;
  for (std::size_t k = 0; k < input.size(); ++k) {
    double smallest = 1e8;
    std::size_t pick = input.size();
    for (std::size_t j = 0; j < input.size(); ++j) {
      // While nothing is picked yet, the first untaken pair is accepted whatever its start, so
      // starts of 1e8 or more still give a valid pick.
      if (!taken[j] && (pick == input.size() || input[j].first < smallest)) {
        smallest = input[j].first;
        pick = j;
      }
    }
    taken[pick] = true;
    ordered.push_back(input[pick]);
  }
  auto current = ordered.front();
  for (std::size_t i = 1; i < ordered.size(); ++i) {
    // A gap equal to the limit does not join: with 0.25, {1, 2} and {2.25, 3} stay apart, while
    // {1, 2} and {2.2, 3} become {1, 3}.
    if (ordered[i].first < current.second + gap) {
      if (ordered[i].second > current.second) current.second = ordered[i].second;
    } else {
      output.push_back(current);
      current = ordered[i];
    }
  }
  output.push_back(current);
  double length = 0;
  for (const auto& p : output) length += std::fabs(p.second - p.first);
  return length;
}

}  // namespace

cKnots::cKnots(Services& services, DefectEcho* echo) : services_(services), echo_(echo) {
  Reset();
}

double cKnots::inchesToDisplay(double inches) const {
  return inches * services_.settings.UnitsPerInch();
}

void cKnots::AddAKnot(double dKS, double dKE, bool /*bGrade*/) {
  const cKnot marked{dKS, dKE};
  const cKnot measured{dKS - bb_, dKE - bb_};
  std::size_t insertAt = 0;  // 0-based place of the new entry
  int row = 1;
  int mode = 2;
  // Looks from the end for the last marked start not above dKS. With starts 30 and 50, adding 40
  // stops at i = 1: index 1, echoed as row 1, mode 1. If none is found, the defaults put the entry
  // in front.
  for (std::size_t i = markedKnots_.size(); i >= 1; --i) {
    if (dKS >= markedKnots_[i - 1].KS) {
      insertAt = i;
      row = static_cast<int>(i);
      mode = 1;
      break;
    }
  }
  const auto where = static_cast<std::ptrdiff_t>(insertAt);
  // Both lists take the entry at the same index, which DeleteAKnot relies on to remove the
  // matching two.
  markedKnots_.insert(markedKnots_.begin() + where, marked);
  boardKnots_.insert(boardKnots_.begin() + where, measured);
  if (defectOptimize_ && echo_) echo_->AddKnotToGrid(marked, measured, row, mode);
}

void cKnots::PassEOB(double dEOB) {
  try {
    rawEOB_ = dEOB;
    eob_ = dEOB - bb_;
    if (defectOptimize_ && echo_) echo_->ShowEOB(eob_, rawEOB_);
  } catch (const vb::Error& e) {
    // Both ends are already stored when the echo raises an error, so they stay valid.
    services_.ShowRedMessage(e.report());
  }
}

// The raw and effective ends, the merged lengths and the DefectOptimize switch keep their values.
void cKnots::Reset() {
  markedKnots_.clear();
  boardKnots_.clear();
  hardKnots_.clear();
  defectPairs_.clear();
  hardKnotPairs_.clear();
  bDefectPairs_.clear();
  bKnotPairs_.clear();
  bb_ = 0;
  eob_ = 0;
}

double cKnots::HardKnotStart(int i) const { return at1(hardKnots_, i).KS; }
double cKnots::HardKnotEnd(int i) const { return at1(hardKnots_, i).KE; }
double cKnots::BKnotStart(int i) const { return at1(bKnotPairs_, i).first; }
double cKnots::BKnotEnd(int i) const { return at1(bKnotPairs_, i).second; }

void cKnots::ProcessHardKnots() {
  lengthHardKnots_ = mergePairs(defectPairs_, hardKnotPairs_, inchesToDisplay(kMergeGapInches));
}

void cKnots::ProcessBKnots() {
  lengthBKnots_ = mergePairs(bDefectPairs_, bKnotPairs_, inchesToDisplay(kMergeGapInches));
}

void cKnots::ProcessHardKnots2() {
  hardKnots_.clear();
  // Leaves lengthHardKnots_ as the last merge set it, whereas mergePairs answers 0 for an empty
  // list.
  if (boardKnots_.empty()) return;
  const double gap = inchesToDisplay(kMergeGapInches);
  cKnot current = boardKnots_.front();
  for (std::size_t i = 1; i < boardKnots_.size(); ++i) {
    const cKnot& k = boardKnots_[i];
    if (k.KS < current.KE + gap) {
      if (k.KE > current.KE) current.KE = k.KE;  // an enclosed defect never shortens it
    } else {
      hardKnots_.push_back(current);
      current = k;
    }
  }
  hardKnots_.push_back(current);
  lengthHardKnots_ = 0;
  for (const auto& k : hardKnots_) lengthHardKnots_ += std::fabs(k.KE - k.KS);
}

void cKnots::ProcessTheKnots() {
  ProcessHardKnots2();
  ProcessBKnots();
}

// Defects and an end already stored are not measured again from the new beginning.
void cKnots::SetBB(double bbValue) {
  bb_ = bbValue;
  if (defectOptimize_ && echo_) echo_->ShowBB(bbValue);
}

void cKnots::AdjustEndSettings(RunSource source) {
  const Settings& settings = services_.settings;
  const double startTrim = settings.StartTrimIn(source);
  // bb_ is added here and below because AddAKnot subtracts it again.
  if (startTrim > 0) AddAKnot(bb_, bb_ + startTrim);
  const double endTrim = settings.EndTrimIn(source);
  if (endTrim > 0) AddAKnot(bb_ + eob_ - endTrim, bb_ + eob_);

  // The stop cannot push the board's tail past the saw: the low limit, or the in-board clamp
  // when a clamp is fitted further out.
  double allowance = inchesToDisplay(settings.LowLimit(0));
  const int io = settings.IOOption();
  if (io != 0 && io != 1 && settings.InBoardClampPosition() > allowance) {
    allowance = settings.InBoardClampPosition();
  }
  if (allowance != 0) {
    // In inches, an end of 96 with a low limit of 2 and a kerf of 0.162 gives 96 - 2.162 - 0.0005
    // = 93.8375.
    effectiveEOB_ = eob_ - (allowance + inchesToDisplay(settings.SawKerf(0))) -
                    inchesToDisplay(kTailMarginInches);
  } else {
    effectiveEOB_ = eob_;
  }
  // Added even without an allowance, then as a zero-length defect at the board's end.
  AddAKnot(bb_ + effectiveEOB_, bb_ + eob_);
}

void cKnots::DeleteAKnot(int knotNum) {
  if (knotNum < 1 || static_cast<std::size_t>(knotNum) > boardKnots_.size()) return;
  const auto where = static_cast<std::ptrdiff_t>(knotNum - 1);
  markedKnots_.erase(markedKnots_.begin() + where);
  boardKnots_.erase(boardKnots_.begin() + where);
}

}  // namespace tsst
