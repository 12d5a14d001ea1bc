#pragma once
// The moves of the work-order screen, in drive units. Absolute moves go to the line's length
// plus the active offset; incremental moves step from the last target towards the saw by the
// length plus the kerf, and GO after a LOAD makes the trim cut at stock length less trim. A
// target below the low limit is refused and nothing is sent.
//
// The chain of incremental targets runs on the uncorrected targets: the drive's command set
// corrects each target as it sends it, so handing it the corrected value again would add the
// correction once more at every step.
#include <string>

#include "config/api/subsystem_api.h"

namespace tsst {
class DriveApi;
class OffsetsApi;
class Services;
}  // namespace tsst

namespace tsst::work_orders {

class WorkOrderState;

// Refused: the target lies below the low limit. NotSent: the drive did not take the move (held
// by the E-stop or a stop not homed, a closed port); the stop stands where it stood and nothing
// is noted for it.
enum class MoveResult { Nothing, Sent, Refused, NotSent };

class WorkOrderMoves {
 public:
  WorkOrderMoves(WorkOrderState& state, Services& services, Slot<DriveApi>& drive,
                 Slot<OffsetsApi>& offsets);

  // The kerf in display units and the low limit in drive units.
  double Kerf() const;
  double LowLimitCounts() const;
  // The next incremental target from the last one: (last / factor - length - kerf) * factor.
  double NextIncrementalTarget(double length) const;

  // Absolute look: (length + offset) * factor, four decimals, command 0.
  MoveResult MoveAbsolute(double length);
  // Incremental look without saw cycle: command 0 to the next incremental target.
  MoveResult MoveIncremental(double length);
  // Incremental move with saw cycle: command 38; the machine-safe notice is due on target.
  MoveResult MoveCut(double length);
  // GO after a LOAD: the load is no longer pending (also when refused; still pending when the
  // drive did not take the move); stock less trim, four decimals, command 2 with the saw cycle
  // (the notice due) or 1 without.
  MoveResult TrimCut(bool cycleSaw);
  // LOAD: the stop to the bar's load position, the stock length (display units) plus the
  // offset and the load-position offset, capped at the high limit, command 11 ("####.####").
  // The two limits are kept in inches and are converted to the display unit first. False when
  // the drive did not take it (nothing noted).
  bool Load(double stockLength);
  // UNLOAD: command 9 with "1".
  void Unload();
  // RESEND: the last move sent again; nothing when none is noted.
  void ReSend();

 private:
  // A move that cycles the saw arms the machine-safe notice before its line goes: a fast
  // drive is on target before the send returns. A move the drive does not take is noted for
  // nothing and arms nothing: the next incremental move steps from the last one that went.
  MoveResult send(long code, double target, bool cyclesSaw = false);

  WorkOrderState& state_;
  Services& services_;
  Slot<DriveApi>& drive_;
  Slot<OffsetsApi>& offsets_;
};

}  // namespace tsst::work_orders
