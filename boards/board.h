#pragma once
// The clear boards of the board being run: the spans between hard defects long enough to cut
// parts from, each divided into sections (A sections free of B defects, B sections around
// them) holding the cuts placed there. Positions are display units from the beginning of the
// board; indexes are 1-based and checked (Error 9 outside the counts).
#include <memory>
#include <string>
#include <vector>

#include "boards/knots.h"
#include "platform/vb/vb.h"

namespace tsst {

class Services;

struct SectionCut {
  double BoardLength = 0;  // the part length
  double CutLength = 0;    // what the cut takes from the section: part length plus kerf
  std::string Grade;
};

struct BoardSection {
  double SectionStart = 0;
  double SectionEnd = 0;
  double SectionLength = 0;
  double LenLeft = 0;  // may go below 0: a cut longer than the room left is accepted
  double LenUsed = 0;
  bool TypeA = false;
  std::vector<SectionCut> Cuts;
};

struct ClearBoard {
  double bstart = 0;
  double bend = 0;  // one kerf beyond the clear span
  std::vector<BoardSection> Sections;
};

class cBoard {
 public:
  explicit cBoard(Services& services);

  void ResetBoard() { knots_.reset(); }
  void DetermineTheBoards();
  const std::shared_ptr<cKnots>& Knots() const { return knots_; }
  void setKnots(std::shared_ptr<cKnots> knots) { knots_ = std::move(knots); }
  void AddACut(int ib, int isec, double dCutLength, double dBoardLength, const std::string& sGrade);
  int NumBoards() const { return static_cast<int>(boards_.size()); }
  double LenLeft(int ib, int isec) const { return section(ib, isec).LenLeft; }
  double bstart(int ib) const { return board(ib).bstart; }
  double bend(int ib) const { return board(ib).bend; }
  int NumCuts(int ib, int isec) const { return static_cast<int>(section(ib, isec).Cuts.size()); }
  double CutLength(int ib, int isec, int icut) const { return cut(ib, isec, icut).CutLength; }
  double BoardLength(int ib, int isec, int icut) const { return cut(ib, isec, icut).BoardLength; }
  double EOB() const { return eob_; }
  double LengthOfKnots() const { return lengthOfKnots_; }
  double EffectEOB() const { return effectEOB_; }
  const std::string& Operator() const { return operator_; }
  void setOperator(const std::string& text);
  const std::string& Supplier() const { return supplier_; }
  void setSupplier(const std::string& text);
  void SectionTheBoards();
  int NumSections(int ib) const { return static_cast<int>(board(ib).Sections.size()); }
  bool TypeA(int ib, int isec) const { return section(ib, isec).TypeA; }
  // The room B-grade cuts of B section isec may use, running into neighbouring A sections
  // that hold no cuts.
  double GetBSectionLengthLeft(int ib, int isec);
  double SectionStart(int ib, int isec) const { return section(ib, isec).SectionStart; }
  double SectionEnd(int ib, int isec) const { return section(ib, isec).SectionEnd; }
  const std::string& Grade(int ib, int isec, int icut) const { return cut(ib, isec, icut).Grade; }

 private:
  const ClearBoard& board(int ib) const;
  const BoardSection& section(int ib, int isec) const;
  const SectionCut& cut(int ib, int isec, int icut) const;
  BoardSection& section(int ib, int isec);
  void report(const vb::Error& e) const;

  Services& services_;
  std::shared_ptr<cKnots> knots_;
  double lengthOfKnots_ = 0;
  double eob_ = 0;
  double effectEOB_ = 0;
  std::string operator_;
  std::string supplier_;
  std::vector<ClearBoard> boards_;
};

}  // namespace tsst
