/*
 * Converts display-unit lengths into drive targets and sends them with a command code. Cutting and
 * positioning moves share one send routine that checks the low limit, notes the move in the shared
 * state, then calls the drive and undoes the note if the drive declines. Incremental targets start
 * from that noted value, so the note has to match what the drive really took.
 */
#include "work_orders/work_order_moves.h"

#include "config/services.h"
#include "platform/vb/vb.h"
#include "presets/api/offsets_api.h"
#include "vadadevoru/api/drive_api.h"
#include "work_orders/work_order_state.h"

namespace tsst::work_orders {

namespace {

// Commands of the drive's command set the screen sends.
constexpr long kMove = 0;
constexpr long kTrimCut = 1;
constexpr long kTrimCutWithSaw = 2;
constexpr long kUnload = 9;
constexpr long kLoad = 11;
constexpr long kMoveThenSaw = 38;

// Rounds by way of text: 12.34567 becomes 12.3457.
double FourDecimals(double target) { return vb::Val(vb::Format(target, "####.####")); }

}  // namespace

WorkOrderMoves::WorkOrderMoves(WorkOrderState& state, Services& services, Slot<DriveApi>& drive,
                               Slot<OffsetsApi>& offsets)
    : state_(state), services_(services), drive_(drive), offsets_(offsets) {}

double WorkOrderMoves::Kerf() const {
  const Units& u = services_.units;
  // For a kerf of 0.125, a factor of 100 and 1000 drive units per inch this gives 1.25.
  return services_.settings.SawKerf(0) / u.UnitsFactor() * u.DriveUnitsPerInch(0);
}

double WorkOrderMoves::LowLimitCounts() const {
  return services_.settings.LowLimit(0) * services_.units.UnitsFactor();
}

double WorkOrderMoves::NextIncrementalTarget(double length) const {
  const double uf = services_.units.UnitsFactor();
  // With a last value of 10000, factor 100, length 20 and kerf 1.25: (100 - 20 - 1.25) * 100 =
  // 7875.
  return (vb::Val(state_.LastCommandValue) / uf - length - Kerf()) * uf;
}

MoveResult WorkOrderMoves::send(long code, double target, bool cyclesSaw) {
  if (target < LowLimitCounts()) return MoveResult::Refused;
  // Copied before NoteSent changes the state, since TakeBackNote needs the old values.
  const WorkOrderState before = state_;
  state_.NoteSent(code, vb::CStr(target));
  if (cyclesSaw) state_.ShowMachineSafeWait = true;
  // A copy: the command set leaves the corrected target in what it is handed.
  if (drive_->SendCommand(code, std::string(state_.LastCommandValue))) return MoveResult::Sent;
  state_.TakeBackNote(before);
  // Back to its earlier value rather than to false, so a notice already due is kept.
  if (cyclesSaw) state_.ShowMachineSafeWait = before.ShowMachineSafeWait;
  return MoveResult::NotSent;
}

MoveResult WorkOrderMoves::MoveAbsolute(double length) {
  const double target = FourDecimals((length + offsets_->ActiveOffset()) * services_.units.UnitsFactor());
  return send(kMove, target);
}

MoveResult WorkOrderMoves::MoveIncremental(double length) {
  return send(kMove, NextIncrementalTarget(length));
}

MoveResult WorkOrderMoves::MoveCut(double length) {
  return send(kMoveThenSaw, NextIncrementalTarget(length), true);
}

MoveResult WorkOrderMoves::TrimCut(bool cycleSaw) {
  const bool pending = state_.WorkOrderLoadPending;
  state_.WorkOrderLoadPending = false;
  const double uf = services_.units.UnitsFactor();
  // Stock 240, trim 2 and factor 100 give 23800.
  const double target = FourDecimals(state_.LoadStockLength * uf - state_.LoadTrimLength * uf);
  const MoveResult result = send(cycleSaw ? kTrimCutWithSaw : kTrimCut, target, cycleSaw);
  // The trim cut did not go: the bar is loaded as it was, and GO makes the cut again.
  if (result == MoveResult::NotSent) state_.WorkOrderLoadPending = pending;
  return result;
}

// Does not go through send, so the low limit is not checked here; only the high limit is applied.
bool WorkOrderMoves::Load(double stockLength) {
  const Settings& s = services_.settings;
  const double perInch = s.UnitsPerInch();
  double target = stockLength + offsets_->ActiveOffset() + s.LoadPositionOffsetInches() * perInch;
  const double high = s.HiLimit(0) * perInch;
  if (target > high) target = high;
  const WorkOrderState before = state_;
  state_.NoteSent(kLoad, vb::Format(target * services_.units.UnitsFactor(), "####.####"));
  if (drive_->SendCommand(kLoad, std::string(state_.LastCommandValue))) return true;
  state_.TakeBackNote(before);
  return false;
}

void WorkOrderMoves::Unload() {
  state_.NoteSent(kUnload, "1");
  drive_->SendCommand(kUnload, std::string("1"));
}

void WorkOrderMoves::ReSend() {
  const auto& move = state_.ResendMove();
  if (!move) return;
  // Sends the noted value without noting it again, and as a copy, so the drive cannot alter the
  // note.
  drive_->SendCommand(move->code, std::string(move->value));
}

}  // namespace tsst::work_orders
