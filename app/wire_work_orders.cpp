// The work orders: their shared values, the work-order screen (the work-orders slot) and the
// batch screen made before the screens, and the entry screens and keypads over them.
#include "app/wiring.h"
#include "config/screen_names.h"
#include "shell/follow.h"
#include "shell/parent_form.h"
#include "work_orders/frm_batch_load.h"
#include "work_orders/frm_batch_screen.h"
#include "work_orders/frm_new_work_order.h"
#include "work_orders/frm_part_entry.h"
#include "work_orders/frm_work_order.h"
#include "work_orders/frm_work_order_load_entry.h"
#include "work_orders/work_order_state.h"

namespace tsst {

void wireWorkOrders(Station& s, StationApis& apis, const BuiltPtr& built) {
  // The work orders' shared values, and the work-order screen over them.
  auto workOrderState = std::make_shared<work_orders::WorkOrderState>();
  apis.subsystems.push_back(workOrderState);
  built->workOrder = new work_orders::frmWorkOrder(
      s.parentForm(), s.services(), s.runs(), s.drive(),
      work_orders::frmWorkOrder::Calls{apis.shell, apis.drive, apis.offsets, apis.printing},
      *workOrderState,
      work_orders::frmWorkOrder::Follows{s.shellState().incremental(), s.shellState().english(),
                                         s.shellState().positionTexts()});
  FollowLanguage(*built->workOrder, s.shellState(), s.settings());
  apis.workOrders.wire(*built->workOrder);
  built->batch = new work_orders::frmBatchScreen(
      s.parentForm(), s.services(), s.runs(), s.notices(),
      work_orders::frmBatchScreen::Calls{apis.shell, apis.drive, apis.printing, apis.defecting,
                                         apis.cutListRun, apis.pusher},
      *workOrderState, [&s] { return s.parentForm().BatchPartsFolder(); },
      s.shellState().positionTexts());
  built->batch->setPartEntry([&s] {
    return s.screens().get<work_orders::frmPartEntry>(screen::frmPartEntry);
  });
  built->workOrder->setBatchScreen(built->batch);
}

void registerWorkOrderScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built) {
  // The work-order screen is also the work orders' interface: made by the wiring.
  options.screens[screen::frmWorkOrder] = [built](Station&) -> ui::Screen* { return built->workOrder; };
  // The work-order entry screen, and the LOAD keypad over the work-order screen.
  options.screens[screen::frmNewWorkOrder] = [&apis](Station& s) -> ui::Screen* {
    return new work_orders::frmNewWorkOrder(s.parentForm(), s.services(), apis.shell);
  };
  options.screens[screen::frmWorkOrderLoadEntry] = [built](Station& s) -> ui::Screen* {
    return new work_orders::frmWorkOrderLoadEntry(s.parentForm(), s.services(), built->workOrder->state(),
                                                  *built->workOrder);
  };
  // The batch screen answers the work orders' batch side: made by the wiring; its keypad and
  // part entry screen are made on first use.
  options.screens[screen::frmBatchScreen] = [built](Station&) -> ui::Screen* { return built->batch; };
  options.screens[screen::frmBatchLoad] = [built](Station& s) -> ui::Screen* {
    return new work_orders::frmBatchLoad(s.parentForm(), s.services(), built->workOrder->state(),
                                         *built->batch);
  };
  options.screens[screen::frmPartEntry] = [built](Station& s) -> ui::Screen* {
    return new work_orders::frmPartEntry(s.parentForm(), *built->batch);
  };
}

}  // namespace tsst
