#include "config/runs.h"

#include "platform/host/termination.h"
#include "platform/ui/screen.h"
#include "pusher/api/pusher_run_api.h"
#include "work_orders/api/work_orders_api.h"

namespace tsst {

Runs::Runs(Slot<PusherRunApi>& pusher, Slot<WorkOrdersApi>& workOrders)
    : pusher_(pusher), workOrders_(workOrders) {}

void Runs::set(Run run, bool on) {
  if (active_[index(run)] == on) return;
  active_[index(run)] = on;
  emit changed(run, on);
}

void Runs::follow(ui::Screen& screen, Run run) {
  set(run, screen.Visible());
  connect(&screen, &ui::Screen::shownChanged, this, [this, run](bool shown) { set(run, shown); });
  // A screen that goes away takes its run with it.
  connect(&screen, &QObject::destroyed, this, [this, run] { set(run, false); });
}

void Runs::setRunSource(RunSource source) {
  if (runSource_ == source) return;
  runSource_ = source;
  emit runSourceChanged(source);
}

void Runs::CancelAllRuns() {
  // Once the program is ending nothing is stopped for it, nor asked: what the end broke off
  // stays as the end found it.
  if (programEnding()) return;
  // Hold the auto run first: the next step may wait for the operator, and a move-complete
  // report arriving meanwhile must not carry the run on.
  pusher_->SetAutoRunPaused(true);
  pusher_->ConfirmCutAfterCancel();
  // The program ended while the cut question stood: nothing more is sent or ended for it.
  if (programEnding()) return;
  pusher_->EndPusherRun(true);
  workOrders_->Cancel();
}

}  // namespace tsst
