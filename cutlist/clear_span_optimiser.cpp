#include "cutlist/clear_span_optimiser.h"

#include <cmath>
#include <utility>

#include "cutlist/counts.h"
#include "platform/vb/vb.h"

namespace tsst::cutlist {

namespace {

constexpr const char* kSource = "TSST optimiser";
constexpr double kNoLengthLeft = 1000000000.0;
constexpr double kWorstResidual = 10000000.0;  // longer than any span
constexpr int64_t kEndMarkerMaxCount = 5;
// Tolerances per inch: on the quotient of the maximum count, and over the span for a fit.
constexpr double kMaxCountTolerance = 0.000001;
constexpr double kFitTolerance = 0.00001;

[[noreturn]] void subscriptError() { throw vb::Error(9, "Subscript out of range", kSource); }

// The whole part of a non-negative quotient, limited to max (the quotient may be huge).
int64_t wholeUpTo(double quotient, int64_t max) {
  if (quotient >= static_cast<double>(max)) return max;
  if (!(quotient > 0)) return 0;
  return static_cast<int64_t>(quotient);
}

}  // namespace

// cSubParts

const cSubParts::LengthEntry& cSubParts::entry(int64_t i) const {
  if (i < 1 || i > NumLengths()) subscriptError();
  return entries_[static_cast<size_t>(i - 1)];
}

cSubParts::LengthEntry& cSubParts::entry(int64_t i) {
  if (i < 1 || i > NumLengths()) subscriptError();
  return entries_[static_cast<size_t>(i - 1)];
}

void cSubParts::AddLength(int64_t quantity, double partLength, double cutLength) {
  if (!entries_.empty() && entries_.back().PartLength == partLength) {
    entries_.back().Quantity = SaturatedSum(entries_.back().Quantity, quantity);
  } else {
    LengthEntry e;
    e.PartLength = partLength;
    e.CutLength = cutLength;
    e.Quantity = quantity;
    entries_.push_back(e);
  }
  totalQuantityLeft_ = SaturatedSum(totalQuantityLeft_, quantity);
}

double cSubParts::SmallestLengthLeft() const {
  double smallest = kNoLengthLeft;
  for (const LengthEntry& e : entries_) {
    if (e.Quantity > 0 && e.CutLength < smallest) smallest = e.CutLength;
  }
  return smallest;
}

void cSubParts::LengthUsed(int64_t i, int64_t quantity) {
  LengthEntry& e = entry(i);
  e.Quantity = SaturatedDifference(e.Quantity, quantity);
  e.QuantityUsed = SaturatedSum(e.QuantityUsed, quantity);
  totalQuantityLeft_ = SaturatedDifference(totalQuantityLeft_, quantity);
}

// cAllOpt

cAllOpt::cAllOpt(OptimiserSettings settings) : settings_(std::move(settings)) {}

const cAllOpt::SizeEntry& cAllOpt::size(int64_t i) const {
  if (i < 1 || i > numSizes_) subscriptError();
  return sizes_[static_cast<size_t>(i - 1)];
}

void cAllOpt::dropEndMarker() {
  sizes_.resize(static_cast<size_t>(numSizes_));
}

void cAllOpt::Reset() {
  sizes_.clear();
  lengths_.clear();
  numSizes_ = 0;
}

void cAllOpt::AddASize(int64_t quantity, double cutLength, double partLength,
                       int64_t lengthIndex) {
  if (cutLength > clearSpan_ || quantity < 1) return;
  const double floor = kMinCutLengthInches * settings_.UnitsPerInch;
  if (!std::isfinite(cutLength) || !std::isfinite(clearSpan_) || !(cutLength >= floor)) {
    if (settings_.log) {
      settings_.log("Optimiser: size " + std::to_string(lengthIndex) + " left out, cut length " +
                    vb::CStr(cutLength) + " on a span of " + vb::CStr(clearSpan_));
    }
    return;
  }
  dropEndMarker();

  SizeEntry s;
  s.PartLength = partLength;
  s.CutLength = cutLength;
  s.LengthIndex = lengthIndex;
  // The tolerance is added to the quotient, so a span of exactly k cut lengths gives k pieces
  // even where the division rounds a little low.
  s.MaxCount = wholeUpTo(clearSpan_ / cutLength + kMaxCountTolerance * settings_.UnitsPerInch,
                         quantity);
  s.LengthsAt = lengths_.size();
  // Totals of k pieces by repeated addition, as the search reads them.
  double total = 0;
  lengths_.push_back(total);
  for (int64_t k = 1; k <= s.MaxCount; ++k) {
    total = total + cutLength;
    lengths_.push_back(total);
  }
  sizes_.push_back(s);
  ++numSizes_;
}

void cAllOpt::FindOptimalSolution() {
  iterations_ = 0;
  const int64_t maxIter = settings_.MaxIter;
  solutionFound_ = false;
  dropEndMarker();
  if (numSizes_ == 0) return;
  if (sizes_[0].CutLength > clearSpan_) return;

  Initialize();
  if (AllFit()) return;
  BestFitDecreasing();
  if (settings_.FirstFit) return;

  const SizeEntry& endMarker = sizes_[static_cast<size_t>(numSizes_)];
  while (endMarker.Count == 0) {
    ComputeTotalPartsLength();
    Increment();
    ++iterations_;
    if (iterations_ > maxIter) break;
  }
}

void cAllOpt::Initialize() {
  SizeEntry marker;
  marker.MaxCount = kEndMarkerMaxCount;
  sizes_.push_back(marker);
  bestResidual_ = kWorstResidual;
  fitLimit_ = clearSpan_ + kFitTolerance * settings_.UnitsPerInch;
}

bool cAllOpt::AllFit() {
  double total = 0;
  for (int64_t i = 0; i < numSizes_; ++i) {
    const SizeEntry& s = sizes_[static_cast<size_t>(i)];
    total += lengths_[s.LengthsAt + static_cast<size_t>(s.MaxCount)];
  }
  if (!(fitLimit_ >= total)) return false;
  for (int64_t i = 0; i < numSizes_; ++i) {
    SizeEntry& s = sizes_[static_cast<size_t>(i)];
    s.Count = s.MaxCount;
  }
  bestResidual_ = clearSpan_ - total;
  SaveBetterSolution();
  return true;
}

void cAllOpt::BestFitDecreasing() {
  const double tolerance = kFitTolerance * settings_.UnitsPerInch;
  double remaining = clearSpan_;
  for (int64_t i = numSizes_ - 1; i >= 0; --i) {
    SizeEntry& s = sizes_[static_cast<size_t>(i)];
    // Counted with the all-fit test's tolerance: a remainder of exactly k cut lengths may
    // divide to a hair under k.
    const double quotient = std::floor((remaining + tolerance) / s.CutLength);
    int64_t k = wholeUpTo(quotient, s.MaxCount);
    while (k > 0 && remaining - static_cast<double>(k) * s.CutLength < -tolerance) --k;
    s.Count = k;
    remaining = remaining - static_cast<double>(k) * s.CutLength;
  }
  // An exact fit may leave a hair below zero; it fits as the all-fit test would take it.
  if (remaining >= -tolerance) {
    bestResidual_ = remaining;
    SaveBetterSolution();
  }
  for (SizeEntry& s : sizes_) s.Count = 0;
}

// One pass of the enumeration. This runs up to MaxIter + 1 times per span: no allocation, one
// walk over the sizes.
void cAllOpt::ComputeTotalPartsLength() {
  SizeEntry* const s = sizes_.data();
  const double* const lengths = lengths_.data();
  double total = 0;
  for (int64_t i = numSizes_ - 1; i >= 1; --i) {
    total += lengths[s[i].LengthsAt + static_cast<size_t>(s[i].Count)];
    if (total > fitLimit_) {
      // Carry past every remaining combination in which sizes N..i take at least this much.
      for (int64_t j = i; j >= 1; --j) s[j].Count = s[j].MaxCount;
      s[0].Count = 0;
      return;
    }
  }
  s[0].Count = 0;
  if (total < clearSpan_) {
    // Counted with the all-fit test's tolerance: what is left may be exactly k cut lengths and
    // divide to a hair under k. The table's total of k pieces decides, as the fit test reads it.
    int64_t k = wholeUpTo((fitLimit_ - total) / s[0].CutLength, s[0].MaxCount);
    while (k > 0 && total + lengths[s[0].LengthsAt + static_cast<size_t>(k)] > fitLimit_) --k;
    s[0].Count = k;
    total += lengths[s[0].LengthsAt + static_cast<size_t>(k)];
  }
  if (total > fitLimit_) return;
  const double r = clearSpan_ - total;
  if (r > bestResidual_) return;
  if (r == bestResidual_ && !IsLessParts()) return;
  bestResidual_ = r;
  SaveBetterSolution();
}

void cAllOpt::Increment() {
  SizeEntry* const s = sizes_.data();
  for (int64_t i = 1; i <= numSizes_; ++i) {
    if (++s[i].Count <= s[i].MaxCount) return;
    s[i].Count = 0;
  }
}

bool cAllOpt::IsLessParts() const {
  int64_t pieces = 0;
  int64_t best = 0;
  for (int64_t i = 0; i < numSizes_; ++i) {
    pieces += sizes_[static_cast<size_t>(i)].Count;
    best += sizes_[static_cast<size_t>(i)].BestCount;
  }
  return pieces <= best;
}

void cAllOpt::SaveBetterSolution() {
  solutionFound_ = true;
  for (int64_t i = 0; i < numSizes_; ++i) {
    SizeEntry& s = sizes_[static_cast<size_t>(i)];
    s.BestCount = s.Count;
  }
}

}  // namespace tsst::cutlist
