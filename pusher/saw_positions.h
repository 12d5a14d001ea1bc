#pragma once
// The positions table of a pusher board: one row per stop the pusher makes (the cuts' starts
// and ends, print, notch, secondary-operation, clamp and loader stops), ordered by position
// along the board, each with its drive target. The saw plan is built from it.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "boards/board_cuts.h"
#include "config/api/subsystem_api.h"
#include "config/runs.h"
#include "config/services.h"
#include "devices/api/bin_lights_api.h"
#include "devices/api/inkjet_api.h"
#include "labels/api/printing_api.h"
#include "platform/db/database.h"

namespace tsst {

struct BarPart;

// Action codes of a stop.
namespace action {
inline constexpr long PlainMove = 0;
inline constexpr long SawCut = 5;
inline constexpr long InBoardClamp = 12;
inline constexpr long ClampShift = 13;
inline constexpr long Notch = 41;
inline constexpr long SecondaryOperation = 42;
inline constexpr long BarLoader = 45;
}  // namespace action

struct SawPosition {
  double Position = 0;    // along the board, display units
  double TSPosition = 0;  // the drive target of the k-th stop in position order (see Order)
  bool StartOfPart = false;
  bool EndOfPart = false;
  long EOPIDNum = 0;
  long Action = 0;
  bool PrintNotUsed = false;
  bool IsPrintPos = false;
  long PrintIDNum = 0;
  double PieceLength = 0;
  double PartLength = 0;
  double PrintSpaceAvailable = 0;  // inches
  std::array<std::string, 4> PrintField;
  std::string BarCode1;
  std::string BarCode2;
  std::array<std::string, 4> EOPPrintField;
  long TalArrayBinNumber = 0;
};

// What the table is built from: the board and its laid-out cuts, the parts they come from.
struct SawPositionSource {
  double eob = 0;        // the board's length
  double effectEOB = 0;  // its usable end
  cBoardCuts& cuts;
  // The cut list's rows of the grouping and its connection (cut-list source); may be empty.
  db::Recordset* parts = nullptr;
  std::shared_ptr<db::Connection> connection;
  long groupingQtyLeft = 0;
  // The bar part list (batch and auto-pusher sources) and the auto pusher's "Print Labels".
  const std::vector<BarPart>* barParts = nullptr;
  bool autoPusherPrintLabels = false;
};

class SawPositions {
 public:
  SawPositions(Services& services, const Runs& runs, Slot<PrintingApi>& printing,
               Slot<InkJetApi>& inkJet, Slot<BinLightsApi>& binLights);

  // Builds the table anew. An error is shown in the red message box ("Error #: ...") and
  // answers false: the table is then not fit to become a saw plan.
  bool BuildSawPositions(const SawPositionSource& source);
  // Each cut's notch and secondary-operation location lists from tblParts (cut-list source).
  void LoadNotches(const SawPositionSource& source);
  void LoadSecondaryOperations(const SawPositionSource& source);
  // The target (display units) lies inside the clamp switch-over zone.
  bool InClampSwitchoverZone(double target) const;

  // Rows 1 to SawPositionCount (checked; Error 9 outside).
  int SawPositionCount() const { return static_cast<int>(rows_.size()); }
  const SawPosition& Row(int i) const;
  // Element k (1 to count) is the row of the k-th stop in ascending position; element 0 is 0.
  int Order(int k) const;
  double PusherBoardLength() const { return boardLength_; }
  bool LastBarOfGrouping() const { return lastBarOfGrouping_; }
  void setLastBarOfGrouping(bool last) { lastBarOfGrouping_ = last; }

 private:
  SawPosition& append();
  void build(const SawPositionSource& source);
  void loadLists(const SawPositionSource& source, const std::string& columnSetting, bool notches);
  void cutTexts(const SawPositionSource& source, bool inkJet);
  void startPrint(SawPosition& row, const SawCut& cut, bool inkJet);
  void listStops(const SawPositionSource& source, bool notches);

  Services& services_;
  const Runs& runs_;
  Slot<PrintingApi>& printing_;
  [[maybe_unused]] Slot<InkJetApi>& inkJet_;
  Slot<BinLightsApi>& binLights_;
  std::vector<SawPosition> rows_;
  std::vector<int> order_{0};
  double boardLength_ = 0;
  bool lastBarOfGrouping_ = false;
  double headOffset_ = 0;
  double labelOffset_ = 0;
};

}  // namespace tsst
