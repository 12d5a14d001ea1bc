#pragma once
// The saw plan of one pusher board: the stops the run visits in order, each a drive target with
// its action and what is done once it is sawn, and the run's cursor over them. Indexes are
// 1-based and checked (Error 9 outside the list).
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/vb/vb.h"

namespace tsst {

// One stop. Lengths are display units unless said otherwise.
class cSawAction {
 public:
  double PrintSpaceAvailable = 0;  // inches
  double Position = 0;             // from the board's start; -1 for the loader's return stop
  double TSPosition = 0;           // the drive target
  bool EndOfPart = false;
  bool CutMade = false;
  int EOPIDNum = 0;
  int Action = 0;
  bool PrintNotUsed = false;
  bool IsPrintPos = false;
  int PrintIDNum = 0;
  double PieceLength = 0;
  int TalArrayBinNumber = 0;
  bool PostProcessingDone = false;
  bool MoveCompleted = false;
  double PartLength = 0;
  bool StartOfPart = false;

  // The label lines 1 to 4 and the bar codes 1 and 2 (element 0 exists and is not used).
  std::string& PrintField(int i) { return element(printField_, i); }
  std::string& EOPPrintField(int i) { return element(eopPrintField_, i); }
  std::string& BarCodeField(int i) { return element(barCodeField_, i); }

 private:
  static constexpr int NumFields = 4;
  template <std::size_t N>
  static std::string& element(std::array<std::string, N>& fields, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= N) throw vb::subscriptError();
    return fields[static_cast<std::size_t>(i)];
  }

  std::array<std::string, NumFields + 1> printField_;
  std::array<std::string, NumFields + 1> eopPrintField_;
  std::array<std::string, NumFields / 2 + 1> barCodeField_;
};

class cSawBoard {
 public:
  void Add(std::shared_ptr<cSawAction> action);
  cSawAction& Item(int i) const;
  int Count() const { return static_cast<int>(actions_.size()); }
  // NumPositions stays as it was.
  void Remove(int i);
  // One stop on; past the last stop the cursor rests at NumPositions + 1 with OutOfParts.
  void IncrementPosition();
  int CurrPos() const { return currPos_; }
  bool OutOfParts() const { return outOfParts_; }
  int NumPositions() const { return numPositions_; }
  cSawAction& ASawAction(int i) const { return Item(i); }
  bool IsPanel() const { return false; }
  double PanelBoardWidth = 0;
  int opMode = 0;
  bool ArePocketHoles = false;
  bool FirstMoveSent = false;
  bool RunSpeedSent = false;
  bool ShiftClampUnClampSent = false;
  double TotalBoardLength = 0;
  double MaximumPosition = 0;
  // The stops beyond n stay in the list but are no longer visited.
  void ChangeNumPosition(int n) { numPositions_ = n; }

 private:
  std::vector<std::shared_ptr<cSawAction>> actions_;
  int currPos_ = 0;
  bool outOfParts_ = false;
  int numPositions_ = 0;
};

}  // namespace tsst
