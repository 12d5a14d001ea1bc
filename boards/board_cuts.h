#pragma once
// The cuts laid out along one pusher board, one record per part in board order, and the
// board's yield figures. Indexes are 1-based and checked (Error 9 outside the count).
#include <string>
#include <vector>

namespace tsst {

struct SawCut {
  double CutStart = 0;
  double CutEnd = 0;  // CutStart + CutLength, as the layout writes it; never recomputed here
  double PartLength = 0;
  double CutLength = 0;  // part length plus kerf
  int IDNum = 0;
  std::string Grade;
  std::string Scribes;
  std::string PocketHoles;
  std::string SpaceBalls;
  std::string Notches;
  std::string SecondaryOperation_0;
  std::string IJField1;
  std::string IJField2;
  std::string IJField3;
  std::string IJField4;
  std::string BarCode1;
  std::string BarCode2;
  double MaxIJLength = 0;
  bool PrintThePart = false;
};

class cBoardCuts {
 public:
  int NumSawCuts() const { return static_cast<int>(cuts_.size()); }
  // Appends an empty record; the caller fills record NumSawCuts().
  void AddACut() { cuts_.emplace_back(); }
  // Record i, to read or replace its fields.
  SawCut& Cut(int i);
  const SawCut& Cut(int i) const;

 private:
  std::vector<SawCut> cuts_;
};

// Every length written is kept rounded to two decimals, and so is every percentage.
class cBoardStats {
 public:
  double BoardLength() const { return boardLength_; }
  void setBoardLength(double v);
  double LengthPartsCut() const { return lengthPartsCut_; }
  void setLengthPartsCut(double v);
  double NetBoardLength() const { return netBoardLength_; }
  void setNetBoardLength(double v);
  double ClearLength() const { return clearLength_; }
  void setClearLength(double v);
  // The three percentages; one whose base length is 0 is 0.
  void Compute();
  double TotalYieldPer() const { return totalYieldPer_; }
  double ClearPer() const { return clearPer_; }
  double ClearYieldPer() const { return clearYieldPer_; }
  const std::string& Operator() const { return operator_; }
  void setOperator(const std::string& v) { operator_ = v; }
  const std::string& Supplier() const { return supplier_; }
  void setSupplier(const std::string& v) { supplier_ = v; }

 private:
  double boardLength_ = 0;
  double lengthPartsCut_ = 0;
  double totalYieldPer_ = 0;
  double netBoardLength_ = 0;
  double clearLength_ = 0;
  double clearPer_ = 0;
  double clearYieldPer_ = 0;
  std::string operator_;
  std::string supplier_;
};

}  // namespace tsst
