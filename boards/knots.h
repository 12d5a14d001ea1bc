#pragma once
// The defect list of one board: the beginning and end of the board as marked, the defects
// (each kept twice: as marked and measured from the beginning of the board), the end settings
// (trims and the tail the stop cannot push past the saw) and the merged hard defects the clear
// boards are cut around. Positions and lengths are display units; inch constants are converted
// when used, so one list serves both display units. Lists are 1-based.
#include <memory>
#include <utility>
#include <vector>

#include "config/run_source.h"

namespace tsst {

class Services;

// One defect: start and end; nothing is checked (an end below the start stays as given).
struct cKnot {
  double KS = 0;
  double KE = 0;
};

// Where a list made on the defecting screen shows what was marked. insertMode 1: insert after
// grid row `row`; 2: insert before it.
class DefectEcho {
 public:
  virtual ~DefectEcho() = default;
  virtual void AddKnotToGrid(const cKnot& marked, const cKnot& measured, int row,
                             int insertMode) = 0;
  virtual void ShowBB(double bb) = 0;
  virtual void ShowEOB(double eobFromBB, double eobAsMarked) = 0;
};

class cKnots {
 public:
  // echo: the defecting screen, called only while DefectOptimize; may be none.
  explicit cKnots(Services& services, DefectEcho* echo = nullptr);

  // Adds one defect in start order; bGrade is not used (every defect is hard).
  void AddAKnot(double dKS, double dKE, bool bGrade = false);
  void PassEOB(double dEOB);
  void Reset();
  int NumHardKnots() const { return static_cast<int>(hardKnots_.size()); }
  double EOB() const { return eob_; }
  double HardKnotStart(int i) const;
  double HardKnotEnd(int i) const;
  // Merges DefectPairs into HardKnotPairs and LengthHardKnots.
  void ProcessHardKnots();
  // Merges the defects into the hard knots.
  void ProcessHardKnots2();
  double LengthHardKnots() const { return lengthHardKnots_; }
  void ProcessTheKnots();
  void ProcessBKnots();
  int NumBKnots() const { return static_cast<int>(bKnotPairs_.size()); }
  double BKnotStart(int i) const;
  double BKnotEnd(int i) const;
  void SetBB(double bbValue);
  double BB() const { return bb_; }
  // The start and end trims of a board from that source, and the tail the stop cannot push.
  void AdjustEndSettings(RunSource source);
  double EffectiveEOB() const { return effectiveEOB_; }
  // Out of range: does nothing.
  void DeleteAKnot(int knotNum);
  bool DefectOptimize() const { return defectOptimize_; }
  void setDefectOptimize(bool on) { defectOptimize_ = on; }

  // Read by tests and the defecting screen.
  double RawEOB() const { return rawEOB_; }
  double LengthBKnots() const { return lengthBKnots_; }
  const std::vector<cKnot>& BoardKnots() const { return boardKnots_; }
  const std::vector<cKnot>& MarkedKnots() const { return markedKnots_; }
  // The pair lists' inputs; nothing in the station fills them.
  std::vector<std::pair<double, double>>& DefectPairs() { return defectPairs_; }
  std::vector<std::pair<double, double>>& BDefectPairs() { return bDefectPairs_; }
  int NumHardKnotPairs() const { return static_cast<int>(hardKnotPairs_.size()); }

 private:
  double inchesToDisplay(double inches) const;

  Services& services_;
  DefectEcho* echo_;
  bool defectOptimize_ = false;
  double bb_ = 0;
  double eob_ = 0;
  double rawEOB_ = 0;
  double effectiveEOB_ = 0;
  double lengthHardKnots_ = 0;
  double lengthBKnots_ = 0;
  std::vector<cKnot> boardKnots_;
  std::vector<cKnot> markedKnots_;
  std::vector<cKnot> hardKnots_;
  std::vector<std::pair<double, double>> defectPairs_;
  std::vector<std::pair<double, double>> hardKnotPairs_;
  std::vector<std::pair<double, double>> bDefectPairs_;
  std::vector<std::pair<double, double>> bKnotPairs_;
};

}  // namespace tsst
