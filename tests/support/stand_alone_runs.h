#pragma once
// The runs under way for a test without a station: where the boards come from, and a stop-all
// that finds no run to end.
#include "config/runs.h"
#include "pusher/api/pusher_run_api.h"
#include "work_orders/api/work_orders_api.h"

namespace tsst::test {

class StandAloneRuns {
 public:
  Runs& runs() { return runs_; }

 private:
  PusherRunStandIn pusher_;
  WorkOrdersStandIn workOrders_;
  Slot<PusherRunApi> pusherSlot_{pusher_};
  Slot<WorkOrdersApi> workOrdersSlot_{workOrders_};
  Runs runs_{pusherSlot_, workOrdersSlot_};
};

}  // namespace tsst::test
