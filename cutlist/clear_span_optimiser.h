#pragma once
// Choosing which parts to cut from one clear span of material.
//
// cSubParts is the list of part lengths still to cut: one entry per length (as the caller adds
// them), its cut length (part plus kerf) and its quantities still to place and already placed.
//
// cAllOpt takes one clear span and a set of sizes and chooses how many pieces of each to cut so
// that the least length is left over, preferring fewer pieces when two choices leave exactly the
// same. Candidates are tried in this order: every size at its maximum (all-fit); the best fit
// from the last size added down to the first; then, unless FirstFit, a bounded enumeration of the
// counts of sizes 2..N, size 1 filling what each candidate leaves. A later candidate replaces the
// saved one only when it leaves strictly less, or exactly as much with no more pieces.
//
// The arithmetic is deliberately plain IEEE double in a fixed order (the library is built without
// fused multiply-add), so every machine chooses the same pieces. The rounding of each step is
// part of the behaviour: the maximum count truncates with 0.000001 inch of tolerance on the
// quotient; a candidate fits when its total is within 0.00001 inch over the span (the all-fit
// test, also applied to the best fit and the enumeration so that an exact fill whose double sum
// lands a hair over the span is not lost); the best fit's counts and the enumeration's fill of
// size 1 are the most pieces that fit by that same test, so that a remainder of exactly k cut
// lengths that divides to a hair under k still takes k.
//
// Lengths are in display units; tolerances are given per inch and scaled by UnitsPerInch.
// Counts and iteration numbers are 64-bit. After the first few spans a search allocates nothing:
// Reset keeps the storage for the next span.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tsst::cutlist {

class cSubParts {
 public:
  // Adds a quantity of one length: to the last entry when its part length is exactly equal,
  // else as a new entry. Quantities are not tested; sums beyond the 64-bit range stay at its
  // end.
  void AddLength(int64_t quantity, double partLength, double cutLength);
  int64_t NumLengths() const { return static_cast<int64_t>(entries_.size()); }
  // Entries are numbered from 1; another number is error 9 "Subscript out of range".
  int64_t Quantity(int64_t i) const { return entry(i).Quantity; }
  int64_t QuantityUsed(int64_t i) const { return entry(i).QuantityUsed; }
  double PartLength(int64_t i) const { return entry(i).PartLength; }
  double CutLength(int64_t i) const { return entry(i).CutLength; }
  // The smallest cut length among entries with a quantity left; 1,000,000,000 when none has.
  double SmallestLengthLeft() const;
  // Books pieces of entry i as placed. Nothing is tested: the caller books what it placed.
  void LengthUsed(int64_t i, int64_t quantity);
  int64_t TotalQuantityLeft() const { return totalQuantityLeft_; }

 private:
  struct LengthEntry {
    double PartLength = 0;
    double CutLength = 0;
    int64_t Quantity = 0;
    int64_t QuantityUsed = 0;
  };
  const LengthEntry& entry(int64_t i) const;
  LengthEntry& entry(int64_t i);

  std::vector<LengthEntry> entries_;
  int64_t totalQuantityLeft_ = 0;
};

// What the optimiser reads of the station's settings, handed in by its caller.
struct OptimiserSettings {
  double UnitsPerInch = 1.0;  // display units in one inch: 1, or 25.4 in millimetres
  bool FirstFit = true;       // stop after the best fit
  int64_t MaxIter = 10000;    // enumeration passes allowed beyond the first
  // Told of every size AddASize leaves out because its cut length is unusable.
  std::function<void(const std::string&)> log;
};

// The shortest cut length the optimiser accepts, in inches. Anything shorter (zero, negative,
// a kerf typed as the length) would make the table of piece totals enormous.
inline constexpr double kMinCutLengthInches = 0.01;

class cAllOpt {
 public:
  explicit cAllOpt(OptimiserSettings settings = {});

  double ClearSpan() const { return clearSpan_; }
  void setClearSpan(double value) { clearSpan_ = value; }

  // Offers one size. Ignored when the quantity is below 1 or the cut length is longer than the
  // span; also ignored (and logged) when the cut length or the span is not a finite number or
  // the cut length is shorter than kMinCutLengthInches.
  void AddASize(int64_t quantity, double cutLength, double partLength, int64_t lengthIndex);

  // Runs the search over the sizes added. Calling it again starts the search afresh.
  void FindOptimalSolution();

  // Results, read when IsSolution; sizes are numbered from 1 in the order they were accepted.
  int64_t NumSizes() const { return numSizes_; }
  int64_t OptQuantity(int64_t i) const { return size(i).BestCount; }
  double PartLength(int64_t i) const { return size(i).PartLength; }
  double PartCutLength(int64_t i) const { return size(i).CutLength; }
  // The caller's own number of the size, as a Double.
  double LengthIndex(int64_t i) const { return static_cast<double>(size(i).LengthIndex); }
  double OptResidual() const { return bestResidual_; }
  int64_t NumberOfIterations() const { return iterations_; }
  bool IsSolution() const { return solutionFound_; }

  // Removes every size; the span and the last results stay as they were.
  void Reset();

 private:
  struct SizeEntry {
    int64_t MaxCount = 0;
    double PartLength = 0;
    double CutLength = 0;
    size_t LengthsAt = 0;  // Lengths(k) is lengths_[LengthsAt + k], k = 0 .. MaxCount
    int64_t LengthIndex = 0;
    int64_t Count = 0;
    int64_t BestCount = 0;
  };

  const SizeEntry& size(int64_t i) const;
  void dropEndMarker();

  // The steps of the search.
  void Initialize();
  bool AllFit();
  void BestFitDecreasing();
  void ComputeTotalPartsLength();
  void Increment();
  bool IsLessParts() const;
  void SaveBetterSolution();

  OptimiserSettings settings_;
  double clearSpan_ = 0;
  double fitLimit_ = 0;  // ClearSpan + the all-fit tolerance, for the current search
  std::vector<SizeEntry> sizes_;  // sizes 1..N, then the end marker during a search
  std::vector<double> lengths_;
  int64_t numSizes_ = 0;
  double bestResidual_ = 0;
  bool solutionFound_ = false;
  int64_t iterations_ = 0;
};

}  // namespace tsst::cutlist
