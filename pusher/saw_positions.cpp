/*
 * Turns a board's laid-out cuts into a table of pusher stops with drive targets. BuildSawPositions
 * clears the table and runs build, which first puts location lists and label texts into the cuts
 * and then makes rows from them, so that order matters. Rows stay in the order they were appended;
 * a separate 1-based index holds their order along the board. The head and label offsets are read
 * once per build and shared by the steps that place ink-jet text.
 */
#include "pusher/saw_positions.h"

#include "labels/inkjet_text.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "pusher/bar_part.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

constexpr std::size_t kInkJetLineMax = 48;

// The "|"-separated entries of a location list.
std::vector<std::string> splitEntries(const std::string& text) {
  // Empty entries are kept: "2||4" gives three entries and an empty text gives one, so the result
  // is never an empty list.
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t bar = text.find('|', from);
    out.push_back(text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos) return out;
    from = bar + 1;
  }
}

}  // namespace

SawPositions::SawPositions(Services& services, const Runs& runs, Slot<PrintingApi>& printing,
                           Slot<InkJetApi>& inkJet, Slot<BinLightsApi>& binLights)
    : services_(services),
      runs_(runs),
      printing_(printing),
      inkJet_(inkJet),
      binLights_(binLights) {}

const SawPosition& SawPositions::Row(int i) const {
  if (i < 1 || i > SawPositionCount()) throw vb::subscriptError();
  return rows_[static_cast<std::size_t>(i - 1)];
}

int SawPositions::Order(int k) const {
  if (k < 0 || k >= static_cast<int>(order_.size())) throw vb::subscriptError();
  return order_[static_cast<std::size_t>(k)];
}

// The reference holds only until the next append, which may move the rows in memory. build
// finishes with one row before it adds another.
SawPosition& SawPositions::append() { return rows_.emplace_back(); }

bool SawPositions::InClampSwitchoverZone(double target) const {
  const Settings& s = services_.settings;
  // Rounding comes before scaling, and the limit itself is outside the zone: where both scales
  // match and the switch-over is 4, a target of 3.9996 becomes 4.000 and is not in it.
  const double counts = vb::Round(target, 3) * services_.units.UnitsFactor();
  return counts < s.ClampSwitchover() * s.DriveScale(0);
}

bool SawPositions::BuildSawPositions(const SawPositionSource& source) {
  rows_.clear();
  // Element 0 is a filler that lets Order count stops from 1. Resetting it here also keeps a
  // failed build from showing the previous board's order.
  order_.assign(1, 0);
  // Rows appended before an error stay in the table with their targets still 0, so the caller must
  // go by the result and not by the row count. Exceptions other than vb::Error pass through.
  try {
    build(source);
    return true;
  } catch (const vb::Error& e) {
    services_.ShowRedMessage(e.report());
    return false;
  }
}

void SawPositions::LoadNotches(const SawPositionSource& source) {
  const Settings& s = services_.settings;
  if (!s.EnableDoubleMiterNotches()) return;
  loadLists(source, s.DoubleMiterNotchDBName(), true);
}

void SawPositions::LoadSecondaryOperations(const SawPositionSource& source) {
  const Settings& s = services_.settings;
  if (!s.SecondaryOperationEnable()) return;
  loadLists(source, s.SecondaryOperationDBName(), false);
}

// The column comes from Config.ini: it is checked against tblParts and quoted, and the id is
// bound, so a setting can only ever name a column of the list.
void SawPositions::loadLists(const SawPositionSource& source, const std::string& columnSetting,
                             bool notches) {
  // NONE, in upper or lower case, means that no column is assigned; the cuts then keep the list
  // text they already hold.
  if (vb::EqualsNoCase(columnSetting, "NONE")) return;
  if (!source.connection) return;
  const std::string column = source.connection->column("tblParts", columnSetting);
  const std::string sql = "SELECT AutoIDNum, " + db::quoteIdentifier(column) +
                          " FROM tblParts WHERE AutoIDNum = ?";
  for (int i = 1; i <= source.cuts.NumSawCuts(); ++i) {
    SawCut& cut = source.cuts.Cut(i);
    db::Recordset rs = db::Recordset::query(source.connection, sql, {db::Value(long{cut.IDNum})});
    // A cut whose id is not found in tblParts keeps its present list.
    if (rs.eof()) continue;
    std::string text = vb::Trim(rs.value(1).toText());
    // Double quotes after the numbers are dropped, so 2"|4" is stored as 2|4 and its entries can
    // be read as numbers.
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    (notches ? cut.Notches : cut.SecondaryOperation_0) = text;
  }
}

// Stores the texts in the cuts, from which startPrint and the end-of-part stops copy them later. A
// cut list gets them from the printing service and the auto pusher from the bar list; in other
// cases the texts are cleared and PrintThePart stays false.
void SawPositions::cutTexts(const SawPositionSource& source, bool inkJet) {
  const RunSource runSource = runs_.runSource();
  const double upi = services_.settings.UnitsPerInch();
  for (int i = 1; i <= source.cuts.NumSawCuts(); ++i) {
    SawCut& cut = source.cuts.Cut(i);
    cut.PrintThePart = false;
    std::string l1, l2, l3, l4, o1, o2;
    bool printed = false;
    if (runSource == RunSource::CutList) {
      // The printing calls take a recordset by reference, so an empty one in memory stands in when
      // the source has no parts.
      db::Recordset none = db::Recordset::inMemory({{"AutoIDNum", db::FieldType::Long}});
      db::Recordset& parts = source.parts ? *source.parts : none;
      if (inkJet) {
        printing_->BuildInkJetLines(parts, static_cast<int32_t>(cut.IDNum), l1, l2);
      } else {
        printing_->BuildPusherLabelText(parts, cut.IDNum, l1, l2, l3, l4, o1, o2);
      }
      printed = true;
    } else if (runSource == RunSource::AutoPusher && source.autoPusherPrintLabels &&
               source.barParts) {
      // The labels belong to the part the cut was laid out for (its place in the bar list),
      // not to the cut's place on the board: a dropped cut must not shift them.
      const auto& bars = *source.barParts;
      // IDNum serves as a 0-based index here, so 0 is a valid part. An id outside the list leaves
      // both lines empty and the cut unprinted.
      if (cut.IDNum >= 0 && static_cast<std::size_t>(cut.IDNum) < bars.size()) {
        const BarPart& bar = bars[static_cast<std::size_t>(cut.IDNum)];
        // Trim also removes the two joining spaces when both labels are empty, so a bar without
        // labels gives empty lines and is not marked for printing.
        l1 = vb::Trim(bar.Label1 + "  " + bar.Label2);
        l2 = vb::Trim(bar.Label3 + "  " + bar.Label4);
      }
      printed = !l1.empty() || !l2.empty();
    }
    if (inkJet) {
      // The lines are shortened before they are measured, so MaxIJLength describes the text that
      // is really stored.
      if (l1.size() > kInkJetLineMax) l1.resize(kInkJetLineMax);
      if (l2.size() > kInkJetLineMax) l2.resize(kInkJetLineMax);
      cut.IJField1 = l1;
      cut.IJField2 = l2;
      // The longer line decides. The text length is in inches and is scaled to display units to be
      // comparable with PartLength.
      cut.MaxIJLength = std::max(InkJetTextLength(l1), InkJetTextLength(l2)) * upi;
    } else {
      cut.IJField1 = l1, cut.IJField2 = l2, cut.IJField3 = l3, cut.IJField4 = l4;
      cut.BarCode1 = o1, cut.BarCode2 = o2;
    }
    cut.PrintThePart = printed;
  }
}

// Marks a row as the print stop of the part that starts there. Ink-jet text must fit in the part
// together with both offsets: with 6 and 0.75, a text of 10 needs a part of at least 16.75.
// Otherwise the row stays unmarked and build may add a separate print stop. Label texts have no
// length check.
void SawPositions::startPrint(SawPosition& row, const SawCut& cut, bool inkJet) {
  if (!cut.PrintThePart) return;
  if (inkJet) {
    if (cut.MaxIJLength + headOffset_ + labelOffset_ > cut.PartLength) return;
    row.IsPrintPos = true;
    row.PrintIDNum = cut.IDNum;
    row.PrintSpaceAvailable = (cut.PartLength - headOffset_ - labelOffset_) *
                              services_.settings.InchesPerUnit();
    row.PrintField[0] = cut.IJField1;
    row.PrintField[1] = cut.IJField2;
    return;
  }
  row.IsPrintPos = true;
  row.PrintIDNum = cut.IDNum;
  row.PrintField = {cut.IJField1, cut.IJField2, cut.IJField3, cut.IJField4};
  row.BarCode1 = cut.BarCode1;
  row.BarCode2 = cut.BarCode2;
}

// The notch (or secondary-operation) stops of every cut: each numeric entry is a location from
// the part's start (absolute) or from the previous location (incremental).
void SawPositions::listStops(const SawPositionSource& source, bool notches) {
  const Settings& s = services_.settings;
  const bool incremental =
      notches ? s.DoubleMiterNotchPosIncremental() : s.SecondaryOperationPosIncremental();
  for (int i = 1; i <= source.cuts.NumSawCuts(); ++i) {
    const SawCut& cut = source.cuts.Cut(i);
    const std::string& list = notches ? cut.Notches : cut.SecondaryOperation_0;
    if (list.empty()) continue;
    double p = cut.CutStart;
    for (const std::string& entry : splitEntries(list)) {
      // Entries that are not numbers are skipped and do not move the incremental location.
      if (!vb::IsNumeric(entry)) continue;
      const double v = vb::Val(entry);
      // A secondary operation needs a positive entry, while a notch may use 0, the part's start,
      // or a negative step back from the previous location.
      if (!notches && v <= 0) continue;
      // For 2|4|9 in a part from 10 to 20, incremental locations are 12, 16 and 25, and absolute
      // ones 12, 14 and 19.
      p = incremental ? p + v : cut.CutStart + v;
      // Both ends of the part are allowed. In incremental mode a location outside the part gets no
      // stop, but the next entry still counts on from it. The offset is applied after this check,
      // so the stop itself may lie outside the part.
      if (p < cut.CutStart || p > cut.CutStart + cut.PartLength) continue;
      SawPosition& row = append();
      if (notches) {
        row.Position = p + s.DoubleMiterNotchOffsetIn();
        row.Action = action::Notch;
      } else {
        row.Position = p - s.SecondaryOperationOffsetIn();
        row.Action = action::SecondaryOperation;
      }
    }
  }
}

void SawPositions::build(const SawPositionSource& source) {
  const Settings& s = services_.settings;
  const double upi = s.UnitsPerInch();
  const RunSource runSource = runs_.runSource();
  cBoardCuts& cuts = source.cuts;

  // 1. Preparation.
  if (runSource == RunSource::CutList) {
    LoadNotches(source);
    LoadSecondaryOperations(source);
  }
  const double tolerance = printing_->NotBeingUsedGap();
  headOffset_ = printing_->InkJetHeadOffset();
  labelOffset_ = printing_->InkJetLabelOffset();
  boardLength_ = source.eob;
  const int n = cuts.NumSawCuts();
  // The bar is the last one when the quantity left in the grouping equals the number of cuts on
  // this board.
  lastBarOfGrouping_ =
      s.BundleLoaderEdition() && runSource == RunSource::CutList && source.groupingQtyLeft == n;
  const bool inkJet = printing_->InkJetPrinterSelected();

  // 2. Texts of each cut.
  cutTexts(source, inkJet);

  auto binOf = [&](const SawCut& cut) -> long {
    // With the feature off the bin is 0 and the bin lights are not asked.
    if (!s.TalArrayFeature()) return 0;
    db::Recordset none = db::Recordset::inMemory({{"AutoIDNum", db::FieldType::Long}});
    return binLights_->GetPartBinNumber(source.parts ? *source.parts : none, cut.IDNum);
  };
  // Fills only the end-of-part side of a row. The start side belongs to startPrint, so one row can
  // carry the finished part's texts and the next part's as well.
  auto endOf = [&](SawPosition& row, const SawCut& cut) {
    row.Position = cut.CutEnd;
    row.EndOfPart = true;
    row.PartLength = cut.PartLength;
    row.EOPPrintField = {cut.IJField1, cut.IJField2, cut.IJField3, cut.IJField4};
    row.EOPIDNum = cut.IDNum;
    row.TalArrayBinNumber = binOf(cut);
    row.Action = action::SawCut;
  };

  if (n >= 1) {
    // 3. First stop.
    {
      const SawCut& first = cuts.Cut(1);
      SawPosition& row = append();
      row.Position = first.CutStart;
      row.StartOfPart = true;
      row.Action = action::SawCut;
      startPrint(row, first, inkJet);
      // With the label printer, waste ahead of the first cut is flagged once it is longer than the
      // tolerance; a piece of exactly that length is not.
      if (!inkJet && first.CutStart > tolerance) {
        row.PrintNotUsed = true;
        row.PieceLength = first.CutStart;
      }
    }
    // 4. Between cuts.
    for (int i = 1; i <= n - 1; ++i) {
      const SawCut& cut = cuts.Cut(i);
      const SawCut& next = cuts.Cut(i + 1);
      SawPosition& end = append();
      endOf(end, cut);
      const double gap = next.CutStart - cut.CutEnd;
      // The difference of two stored positions carries their rounding: 0.004 apart is apart.
      if (gap < 0.004 * upi * (1 - 1e-9)) {
        // One row serves as the end of this part and the start of the next. The EOP fields keep
        // this part's texts, and the print fields are filled only if the next part prints here.
        end.IsPrintPos = false;
        startPrint(end, next, inkJet);
        end.StartOfPart = true;
        continue;
      }
      SawPosition& start = append();
      start.Position = next.CutStart;
      start.StartOfPart = true;
      start.Action = action::SawCut;
      startPrint(start, next, inkJet);
      if (!inkJet && gap > tolerance) {
        start.PrintNotUsed = true;
        start.PieceLength = gap;
      }
    }
    // 5. Last stop.
    {
      const SawCut& last = cuts.Cut(n);
      SawPosition& row = append();
      endOf(row, last);
      // The trailing piece is measured to the usable end, whereas the drive targets are measured
      // from the full board length.
      const double trailing = source.effectEOB - last.CutEnd;
      if (!inkJet && trailing > tolerance) {
        row.PrintNotUsed = true;
        row.PieceLength = trailing;
      }
    }
  }

  // 6. Clamp switch-over stop: beyond the last cut stop before the zone, when there is room.
  if (s.IOOption() == 1) {
    const int count = SawPositionCount();
    // Only cut stops are in the table at this point, so row r - 1 is the stop before row r. In
    // inches, with a switch-over of 12 and a board of 100, stops at 60 and 90 are 30 apart, more
    // than 12 + 2, and the new stop goes to 72.
    for (int r = 2; r <= count; ++r) {
      if (!InClampSwitchoverZone(boardLength_ - rows_[r - 1].Position)) continue;
      const double previous = rows_[r - 2].Position;
      if (rows_[r - 1].Position - previous > s.ClampSwitchover() * upi + 2 * upi) {
        SawPosition& row = append();
        row.Position = previous + s.ClampSwitchover() * upi;
        row.Action = action::ClampShift;
      }
      // The first stop found in the zone settles the matter, even when there was no room for a
      // clamp stop.
      break;
    }
  }

  // 7. Notch and secondary-operation stops.
  if (runSource == RunSource::CutList) {
    if (s.EnableDoubleMiterNotches()) listStops(source, true);
    if (s.SecondaryOperationEnable() && !vb::EqualsNoCase(s.SecondaryOperationDBName(), "NONE")) {
      listStops(source, false);
    }
  }

  // 8. Separate ink-jet print stops for texts that did not fit at their start stop.
  if (inkJet && printing_->LabelPrintingEnabled()) {
    for (int k = 1; k <= n; ++k) {
      const SawCut& cut = cuts.Cut(k);
      // The exact reverse of the length check in startPrint, so a text is printed either at its
      // start stop or here, not at both.
      if (!cut.PrintThePart || cut.MaxIJLength + headOffset_ + labelOffset_ <= cut.PartLength) {
        continue;
      }
      SawPosition& row = append();
      // The position may lie before the board's start: a cut at 0 with offsets 6 and 0.75 gives
      // -5.25.
      row.Position = cut.CutStart - headOffset_ + labelOffset_;
      row.IsPrintPos = true;
      row.PrintIDNum = cut.IDNum;
      row.PrintSpaceAvailable = (cut.PartLength - 2 * labelOffset_) * s.InchesPerUnit();
      row.PrintField[0] = cut.IJField1;
      row.PrintField[1] = cut.IJField2;
      row.Action = action::PlainMove;
    }
  }

  // 9. Fixed extra stops.
  if (s.BundleLoaderEdition()) {
    // Negative positions become targets beyond the board length: -200 on a board of 40 gives 240.
    append().Position = -200;
    rows_.back().Action = action::BarLoader;
    // Lies half a drive unit beyond the low limit, converted from drive units to display units.
    append().Position =
        -(s.LowLimit(0) + 0.5) * services_.units.DriveUnitsPerInch(0) / services_.units.UnitsFactor();
    rows_.back().Action = action::PlainMove;
  }
  if (s.IOOption() == 1) {
    append().Position = -s.InBoardClampPosition();
    rows_.back().Action = action::InBoardClamp;
  }

  // 10. Order (stable: equal positions keep their row order) and targets.
  std::vector<int> order(rows_.size());
  // Row numbers are sorted instead of the rows, so Row(i) still follows the order of appending.
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return rows_[a - 1].Position < rows_[b - 1].Position;
  });
  order_.assign(1, 0);
  order_.insert(order_.end(), order.begin(), order.end());
  // TSPosition is stored by place in the visiting order and not with the row it was computed from.
  // With rows at 10, 30 and -200 on a board of 40, row 1 gets 240, the target of row 3. Pair
  // Row(k).TSPosition with Row(Order(k)).
  for (int k = 1; k <= SawPositionCount(); ++k) {
    rows_[k - 1].TSPosition = boardLength_ - rows_[order_[k] - 1].Position;
  }
}

}  // namespace tsst
